#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.hpp"

namespace engine {

// Application events a script asks for; the engine installs the handler.
struct ScriptAppEvent {
  enum class Kind { Focus, Quit };
  Kind kind = Kind::Quit;
  bool focused = false;  // for Focus
};

struct ScriptEvent {
  enum class Command { Tap, Down, Move, Up, Key, KeyDown, KeyUp, Focus, Quit };
  int64_t frame = 0;  // due in this frame
  int line = 0;
  Command command = Command::Quit;
  int fingerId = 0;
  Vec2 position;
  KeyCode key = KeyCode::Space;
  bool on = false;  // focus on|off
};

// A schedule of input, one event per line:
//   <time> <command> <args>     # comment
// time: seconds of unscaled game time ("12.5", due in the first frame that
// reaches it at 60 frames a second) or a frame number ("f:750"); never going
// backwards. Commands: tap X Y, down ID X Y, move ID X Y, up ID X Y, key NAME,
// keydown NAME, keyup NAME, focus on|off, quit. tap and key release in the
// next frame; a tap uses the lowest finger id the script is not holding.
class InputScript {
 public:
  using AppEventHandler = std::function<void(const ScriptAppEvent&)>;

  // Empty with *error naming the line and the fault when the text is not a valid script.
  static std::optional<InputScript> Parse(std::string_view text, std::string* error = nullptr);
  static std::optional<InputScript> Load(const std::filesystem::path& file, std::string* error = nullptr);

  void SetAppEventHandler(AppEventHandler handler) { appHandler_ = std::move(handler); }

  // Injects everything due at or before this frame that was not fed yet, in
  // file order (releases of earlier taps and keys first). Call it just before
  // Input::ApplyPending for the same frame.
  void Feed(Input& input, int64_t frame);
  // Every event fed and every tap and key released.
  bool finished() const { return next_ >= events_.size() && releases_.empty(); }
  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  struct Release {
    int64_t frame;
    bool isKey;
    int fingerId;
    Vec2 position;
    KeyCode key;
  };

  int FreeFinger(int64_t frame) const;

  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  std::vector<Release> releases_;
  std::set<int> held_;                 // fingers the script holds down
  std::map<int, int64_t> releasedAt_;  // finger -> frame it was last released in
  AppEventHandler appHandler_;
};

}  // namespace engine
