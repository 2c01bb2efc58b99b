#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.hpp"

namespace engine {

using ListenerId = int;

// An ordered list of listeners (a widget's onClick, onValueChanged). Each
// invocation runs a snapshot taken when it starts: a listener added meanwhile
// runs from the next invocation, one removed meanwhile still runs this time.
// A throwing listener is logged and the rest still run. Templates carry none.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  ListenerId AddListener(Listener fn) {
    const ListenerId id = nextId_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  // False when no listener has that id.
  bool RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // context names the event in error messages: "Button.onClick on 'Panel/Ok'".
  void Invoke(const std::string& context, Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) {
      try {
        entry.second(args...);
      } catch (const std::exception& e) {
        Log::Error("Exception in " + context + ": " + e.what());
      } catch (...) {
        Log::Error("Exception in " + context + ": unknown exception");
      }
    }
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
