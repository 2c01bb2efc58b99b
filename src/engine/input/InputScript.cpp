/*
 * Turns a text schedule into input injected frame by frame. Parsing cuts the text into lines and
 * tokens, converts each time to a frame number and keeps the events in file order with frames that
 * never decrease; the first bad line rejects the whole script. Feeding relies on that order: a
 * cursor walks the events up to the current frame, while a second list holds the releases that
 * taps and key presses owe to a later frame. Held and just released fingers are tracked alongside,
 * so that a tap can pick an id not in use.
 */
#include "engine/input/InputScript.hpp"

#include <charconv>
#include <cmath>

#include "engine/platform/Files.hpp"

namespace engine {

namespace {

// Far beyond any run, and small enough that frame + 1 never overflows.
constexpr int64_t kMaxFrame = int64_t{1} << 53;
constexpr double kFramesPerSecond = 60.0;
// Files and pipes alike: a script is a few lines, never a flood.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;
// The due-time tolerance of every clock test.
constexpr double kTolerance = 1e-6;

struct Command {
  std::string_view name;
  ScriptEvent::Command command;
  const char* args;  // for the message when the arguments are wrong
  // Exact number of tokens after the command name. Parse checks it before the switch indexes the
  // arguments, so it must cover each index used there.
  size_t count;
};

constexpr Command kCommands[] = {
    {"tap", ScriptEvent::Command::Tap, "X Y", 2},
    {"down", ScriptEvent::Command::Down, "ID X Y", 3},
    {"move", ScriptEvent::Command::Move, "ID X Y", 3},
    {"up", ScriptEvent::Command::Up, "ID X Y", 3},
    {"key", ScriptEvent::Command::Key, "NAME", 1},
    {"keydown", ScriptEvent::Command::KeyDown, "NAME", 1},
    {"keyup", ScriptEvent::Command::KeyUp, "NAME", 1},
    {"focus", ScriptEvent::Command::Focus, "on|off", 1},
    {"quit", ScriptEvent::Command::Quit, "no arguments", 0},
};

// The tokens are views into the caller's text, so that text must outlive them.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave start equal to i, so no empty token comes out: "  tap  5 " gives "tap"
    // and "5".
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

template <typename T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole token must be consumed: "12abc" stops after 12 and is refused, and so is a value out
  // of T's range.
  if (ec != std::errc() || ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars reads "inf" and "nan" as valid numbers, so they are turned away here.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Quotes outside text for a message, cut short and without control characters.
// Bytes of the well-formed UTF-8 sequence that starts text, 0 when it is not one.
size_t Utf8SequenceAt(std::string_view text) {
  // Needs at least one byte; Shown asks only at an index inside its token.
  const auto lead = static_cast<unsigned char>(text[0]);
  // Leads below 0xC2 are ASCII, continuation bytes or the overlong 0xC0 and 0xC1; those from 0xF5
  // up would pass U+10FFFF.
  const size_t size = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  if (size == 0 || text.size() < size) return 0;
  for (size_t i = 1; i < size; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  // Reading the second byte is in bounds, because size is 2 or more from here on.
  const auto second = static_cast<unsigned char>(text[1]);
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return size;
}

// A token of the script for an error message: cut, with control characters and
// bytes that are not UTF-8 written as \xNN, so a message is one printable line.
std::string Shown(std::string_view text) {
  constexpr size_t kMaxShown = 40;
  std::string out = "'";
  size_t i = 0;
  // The limit counts bytes read, not characters written. A sequence that starts at byte 39 is
  // still copied whole, so the cut never splits a character.
  while (i < text.size() && i < kMaxShown) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A backslash is escaped too, as \x5c, so a literal "\x41" in the script can't be mistaken for
    // an escaped byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
      ++i;
    } else if (size_t n = c >= 0x80 ? Utf8SequenceAt(text.substr(i)) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    }
  }
  if (i < text.size()) out += "...";
  return out + "'";
}

std::optional<int64_t> ParseTime(std::string_view token, std::string& why) {
  if (token.starts_with("f:")) {
    // A bare "f:" leaves no digits and fails here.
    auto frame = ParseNumber<int64_t>(token.substr(2));
    if (!frame || *frame < 0) {
      why = "bad frame number " + Shown(token);
      return std::nullopt;
    }
    if (*frame > kMaxFrame) {
      why = "time " + Shown(token) + " is too far";
      return std::nullopt;
    }
    return *frame;
  }
  auto seconds = ParseNumber<double>(token);
  if (!seconds || *seconds < 0) {
    why = "bad time " + Shown(token) + " (seconds like 12.5 or a frame like f:750)";
    return std::nullopt;
  }
  // The same limit in seconds; it also keeps the cast below within int64_t.
  if (*seconds > static_cast<double>(kMaxFrame) / kFramesPerSecond) {
    why = "time " + Shown(token) + " is too far";
    return std::nullopt;
  }
  // Rounds up to the first frame that reaches the time: 0.11 seconds is 6.6 frames, so frame 7.
  // With the tolerance taken off first, 12.5 gives ceil(749.99994) = 750, and a product that
  // rounding puts a hair above a whole frame doesn't slip to the next one. Time 0 comes out just
  // below zero and is brought back to 0.
  double frames = std::ceil((*seconds - kTolerance) * kFramesPerSecond);
  return frames <= 0 ? 0 : static_cast<int64_t>(frames);
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string* error) {
  InputScript script;
  int lineNumber = 0;
  int64_t lastFrame = 0;
  std::string lastTime = "the start";
  auto fail = [&](const std::string& why) -> std::optional<InputScript> {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };

  size_t pos = 0;
  // With <=, an empty text or one ending in a newline gets one more pass over an empty line, which
  // is skipped. The last line sets pos to size + 1, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string_view> tokens = Tokens(line);
    if (tokens.empty()) continue;

    std::string why;
    auto frame = ParseTime(tokens[0], why);
    if (!frame) return fail(why);
    // Equal frames are allowed; such events are fed in the same frame, in file order.
    if (*frame < lastFrame) {
      return fail("time " + Shown(tokens[0]) + " goes backwards (frame " + std::to_string(*frame) + " after frame " +
                  std::to_string(lastFrame) + " of " + lastTime + ")");
    }
    if (tokens.size() < 2) return fail("a command must follow the time");

    const Command* command = nullptr;
    for (const Command& c : kCommands) {
      if (c.name == tokens[1]) command = &c;
    }
    if (!command) return fail("unknown command " + Shown(tokens[1]));
    // At least two tokens exist here, so the subtraction can't wrap. "down 0 10 20" has five
    // tokens, which leaves the three that down takes.
    if (tokens.size() - 2 != command->count) {
      return fail(std::string(command->name) + " takes " + command->args + ", got " +
                  std::to_string(tokens.size() - 2) + " argument(s)");
    }

    ScriptEvent event;
    event.frame = *frame;
    event.line = lineNumber;
    event.command = command->command;
    std::span<const std::string_view> args(tokens.begin() + 2, tokens.end());
    // Reads X and Y from two neighbouring arguments, starting at 0 for a tap and at 1 where a
    // finger id comes first. On failure it leaves the message in why, naming X when both are bad.
    auto readPosition = [&](size_t first) -> bool {
      auto x = ParseNumber<float>(args[first]);
      auto y = ParseNumber<float>(args[first + 1]);
      if (!x || !y) {
        why = "bad number " + Shown(!x ? args[first] : args[first + 1]);
        return false;
      }
      event.position = {*x, *y};
      return true;
    };
    switch (event.command) {
      case ScriptEvent::Command::Tap:
        if (!readPosition(0)) return fail(why);
        break;
      case ScriptEvent::Command::Down:
      case ScriptEvent::Command::Move:
      case ScriptEvent::Command::Up: {
        auto id = ParseNumber<int>(args[0]);
        if (!id || *id < 0) return fail("bad finger id " + Shown(args[0]) + " (0 or more)");
        event.fingerId = *id;
        if (!readPosition(1)) return fail(why);
        break;
      }
      case ScriptEvent::Command::Key:
      case ScriptEvent::Command::KeyDown:
      case ScriptEvent::Command::KeyUp: {
        auto key = KeyCodeFromName(args[0]);
        if (!key) return fail("unknown key " + Shown(args[0]));
        event.key = *key;
        break;
      }
      case ScriptEvent::Command::Focus:
        if (args[0] != "on" && args[0] != "off") return fail("focus takes on or off, not " + Shown(args[0]));
        event.on = args[0] == "on";
        break;
      case ScriptEvent::Command::Quit:
        break;
    }
    script.events_.push_back(event);
    lastFrame = *frame;
    lastTime = "line " + std::to_string(lineNumber);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string* error) {
  std::string why;
  auto text = files::ReadTextStream(file, kMaxScriptBytes, &why);
  if (!text) {
    if (error) *error = "cannot read " + file.string() + ": " + why;
    return std::nullopt;
  }
  auto script = Parse(*text, &why);
  if (!script && error) *error = file.string() + ": " + why;
  return script;
}

// Ends because only finitely many ids are held or remembered. With finger 0 held and finger 1
// released in this frame, the result is 2.
int InputScript::FreeFinger(int64_t frame) const {
  for (int id = 0;; ++id) {
    if (held_.count(id)) continue;
    // A finger released in this frame stays busy until the next, so its end is seen.
    auto released = releasedAt_.find(id);
    if (released != releasedAt_.end() && released->second >= frame) continue;
    return id;
  }
}

void InputScript::Feed(Input& input, int64_t frame) {
  // Releases of taps and keys pressed in an earlier frame.
  std::vector<Release> due;
  // Due releases leave the list before new events are fed. A tap fed in frame 100 ends in frame
  // 101, ahead of that frame's own events; another tap in 101 then gets finger 1, and finger 0 is
  // free again in 102.
  std::erase_if(releases_, [&](const Release& r) {
    if (r.frame > frame) return false;
    due.push_back(r);
    return true;
  });
  for (const Release& r : due) {
    if (r.isKey) {
      input.KeyUp(r.key);
    } else {
      input.TouchEnd(r.fingerId, r.position);
      held_.erase(r.fingerId);
      releasedAt_[r.fingerId] = frame;
    }
  }

  // Stopping at the first future event is enough because Parse keeps frames in order. If frames
  // were skipped, all overdue events go out in this call.
  for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_) {
    const ScriptEvent& e = events_[next_];
    switch (e.command) {
      case ScriptEvent::Command::Tap: {
        int id = FreeFinger(frame);
        input.TouchBegin(id, e.position);
        held_.insert(id);
        // The release counts from the frame being fed, not from the event's own: a tap due in 12
        // but fed in 15 ends in 16. The key is a filler that isn't read when isKey is false.
        releases_.push_back({frame + 1, false, id, e.position, KeyCode::Space});
        break;
      }
      case ScriptEvent::Command::Down:
        input.TouchBegin(e.fingerId, e.position);
        held_.insert(e.fingerId);
        break;
      case ScriptEvent::Command::Move:
        input.TouchMove(e.fingerId, e.position);
        break;
      case ScriptEvent::Command::Up:
        input.TouchEnd(e.fingerId, e.position);
        held_.erase(e.fingerId);
        releasedAt_[e.fingerId] = frame;
        break;
      case ScriptEvent::Command::Key:
        input.KeyDown(e.key);
        releases_.push_back({frame + 1, true, 0, {}, e.key});
        break;
      case ScriptEvent::Command::KeyDown:
        input.KeyDown(e.key);
        break;
      case ScriptEvent::Command::KeyUp:
        input.KeyUp(e.key);
        break;
      case ScriptEvent::Command::Focus:
      case ScriptEvent::Command::Quit: {
        // Calls a copy, so a handler that installs another one doesn't destroy the function while
        // it runs. next_ hasn't advanced yet, so finished() is still false inside the call.
        AppEventHandler handler = appHandler_;
        if (handler) {
          handler({e.command == ScriptEvent::Command::Quit ? ScriptAppEvent::Kind::Quit : ScriptAppEvent::Kind::Focus,
                   e.on});
        }
        break;
      }
    }
  }
  // Only the last release per finger matters for choosing a free one.
  std::erase_if(releasedAt_, [&](const auto& entry) { return entry.second < frame; });
}

}  // namespace engine
