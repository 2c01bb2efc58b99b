#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/MainThread.hpp"

namespace Tovik {

enum class EType { Test1 = 0 };

// The member's name ("Test1"), or its number for a value outside the enumeration.
std::string ETypeName(EType eventType);

// What the bus raises when a code is used with another handler signature or
// a removal finds nothing to remove from.
class EventException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A static typed publish-subscribe table: each code carries one handler
// signature (up to five arguments) and a fire calls every handler of the code
// in registration order. Main thread only.
class EventMgr {
 public:
  // One handler. Two callbacks made from the same plain function are equal;
  // one made from any other callable is equal only to its own copies, so keep
  // the callback to unregister it later.
  template <class... Args>
  class EventCallBack {
    static_assert(sizeof...(Args) <= 5, "an event handler takes at most five arguments");

   public:
    EventCallBack() = default;
    EventCallBack(void (*function)(Args...)) : function_(function) {}
    template <class F>
    requires(!std::same_as<F, EventCallBack> && std::invocable<F&, Args...>) EventCallBack(F callable)
        : callable_(std::make_shared<const std::function<void(Args...)>>(std::move(callable))) {}

    explicit operator bool() const { return function_ != nullptr || callable_ != nullptr; }
    void operator()(Args... args) const {
      if (function_ != nullptr) {
        function_(std::forward<Args>(args)...);
      } else if (callable_) {
        (*callable_)(std::forward<Args>(args)...);
      }
    }
    friend bool operator==(const EventCallBack& a, const EventCallBack& b) {
      return a.function_ == b.function_ && a.callable_ == b.callable_;
    }

   private:
    void (*function_)(Args...) = nullptr;
    std::shared_ptr<const std::function<void(Args...)>> callable_;
  };

  // Appends the handler. A code that already holds handlers of another
  // signature raises and stays unchanged. An empty callback adds nothing.
  // The signature comes from an EventCallBack or a plain function; for any
  // other callable give it: Register<int>(code, [](int) {}).
  template <class... Args, class F>
  static void Register(EType eventType, F&& handler) {
    ENGINE_ASSERT_MAIN();
    using CallBack = CallBackFor<F, Args...>;
    static_assert(sizeof...(Args) == 0 || std::is_same_v<CallBack, EventCallBack<Args...>>,
                  "the given argument types differ from the handler's");
    Entry& entry = OnListenerAdding(eventType, typeid(CallBack), TypeName<CallBack>());
    if (!entry.handlers) {
      entry.type = &typeid(CallBack);
      entry.handlers = std::make_unique<HandlersOf<CallBack>>();
    }
    CallBack callBack(std::forward<F>(handler));
    if (callBack) static_cast<HandlersOf<CallBack>&>(*entry.handlers).list.push_back(std::move(callBack));
    OnListenerRemoved(eventType);  // drops the entry again when nothing was added
  }

  // Removes the most recently added equal handler (nothing when it is not
  // there); the code's entry goes with its last handler. Raises when the code
  // has no handlers or they are of another signature.
  template <class... Args, class F>
  static void UnRegistered(EType eventType, F&& handler) {
    ENGINE_ASSERT_MAIN();
    using CallBack = CallBackFor<F, Args...>;
    static_assert(sizeof...(Args) == 0 || std::is_same_v<CallBack, EventCallBack<Args...>>,
                  "the given argument types differ from the handler's");
    Entry& entry = OnListenerRemoving(eventType, typeid(CallBack), TypeName<CallBack>());
    const CallBack callBack(std::forward<F>(handler));
    auto& list = static_cast<HandlersOf<CallBack>&>(*entry.handlers).list;
    auto found = std::find(list.rbegin(), list.rend(), callBack);
    if (found != list.rend()) list.erase(std::next(found).base());
    OnListenerRemoved(eventType);
  }

  // Calls the code's handlers in registration order; nothing when the code
  // has none. Raises, calling none, when the arguments do not match the
  // code's signature. Handlers registered or removed by a handler take effect
  // from the next fire. Give the types when they would not deduce to the
  // signature: Fire<std::string>(code, "text").
  template <class... Args>
  static void Fire(EType eventType, Args... args) {
    ENGINE_ASSERT_MAIN();
    using CallBack = EventCallBack<Args...>;
    const Entry* entry = FindEntry(eventType);
    if (entry == nullptr) return;
    if (entry->type == nullptr || *entry->type != typeid(CallBack)) ThrowFireMismatch(eventType);
    const std::vector<CallBack> snapshot = static_cast<const HandlersOf<CallBack>&>(*entry->handlers).list;
    for (const CallBack& handler : snapshot) handler(args...);
  }

 private:
  // The handler type a Register or UnRegistered call means.
  template <class F, class... Args>
  struct CallBackOf {
    using type = EventCallBack<Args...>;
  };
  template <class... X, class... Args>
  struct CallBackOf<EventCallBack<X...>, Args...> {
    using type = EventCallBack<X...>;
  };
  template <class... X, class... Args>
  struct CallBackOf<void (*)(X...), Args...> {
    using type = EventCallBack<X...>;
  };
  template <class F, class... Args>
  using CallBackFor = typename CallBackOf<std::decay_t<F>, Args...>::type;

  struct HandlersBase {
    virtual ~HandlersBase() = default;
    virtual size_t Count() const = 0;
  };
  template <class CallBack>
  struct HandlersOf final : HandlersBase {
    std::vector<CallBack> list;
    size_t Count() const override { return list.size(); }
  };
  struct Entry {
    const std::type_info* type = nullptr;
    std::string typeName;
    std::unique_ptr<HandlersBase> handlers;
  };

  // Readable handler type for the error texts ("Tovik::EventMgr::EventCallBack<int>").
  template <class CallBack>
  static const std::string& TypeName() {
    static const std::string name = Demangle(typeid(CallBack).name());
    return name;
  }
  static std::string Demangle(const char* mangled);

  static Entry& OnListenerAdding(EType eventType, const std::type_info& type, const std::string& typeName);
  static Entry& OnListenerRemoving(EType eventType, const std::type_info& type, const std::string& typeName);
  static void OnListenerRemoved(EType eventType);
  static const Entry* FindEntry(EType eventType);
  [[noreturn]] static void ThrowFireMismatch(EType eventType);

  static std::map<EType, Entry>& m_EventTable();
};

}  // namespace Tovik
