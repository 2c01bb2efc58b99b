#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/input/InputScript.hpp"
#include "engine/platform/Files.hpp"
#include "support/TempDir.hpp"

using engine::Input;
using engine::InputScript;
using engine::KeyCode;
using engine::PointerEvent;
using engine::ScriptAppEvent;
using engine::ScriptEvent;
using engine::TouchPhase;
using Cmd = ScriptEvent::Command;

namespace {

// One line per event, enough to compare a parse with what the text meant.
std::string Summary(const ScriptEvent& e) {
  std::string s = std::to_string(e.frame) + "@" + std::to_string(e.line) + " ";
  switch (e.command) {
    case Cmd::Tap:
      return s + "tap " + std::to_string(e.position.x) + " " + std::to_string(e.position.y);
    case Cmd::Down:
      return s + "down " + std::to_string(e.fingerId) + " " + std::to_string(e.position.x);
    case Cmd::Move:
      return s + "move " + std::to_string(e.fingerId) + " " + std::to_string(e.position.x);
    case Cmd::Up:
      return s + "up " + std::to_string(e.fingerId) + " " + std::to_string(e.position.x);
    case Cmd::Key:
      return s + "key " + std::string(engine::KeyCodeName(e.key));
    case Cmd::KeyDown:
      return s + "keydown " + std::string(engine::KeyCodeName(e.key));
    case Cmd::KeyUp:
      return s + "keyup " + std::string(engine::KeyCodeName(e.key));
    case Cmd::Focus:
      return s + (e.on ? "focus on" : "focus off");
    case Cmd::Quit:
      return s + "quit";
  }
  return s;
}

std::vector<std::string> Summaries(const InputScript& script) {
  std::vector<std::string> out;
  for (const auto& e : script.events()) out.push_back(Summary(e));
  return out;
}

}  // namespace

TEST(InputScriptParse, ValidScripts) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"comments and blank lines only", "# a script\n\n   \t\n# end\n", {}},
      {"seconds become the first frame that reaches them",
       "0 tap 1 2\n0.01 key Space\n1 keydown escape\n12.5 keyup Escape\n",
       {"0@1 tap 1.000000 2.000000", "1@2 key Space", "60@3 keydown Escape", "750@4 keyup Escape"}},
      {"frames and seconds mix, equal times keep file order",
       "f:60 down 0 10 20\n1 move 0 15.5 20\nf:61 up 0 -3 1e3\n",
       {"60@1 down 0 10.000000", "60@2 move 0 15.500000", "61@3 up 0 -3.000000"}},
      {"trailing comments, tabs and CRLF",
       "f:5\ttap 1 2   # press\r\n\r\nf:6 focus off\r\nf:7 focus on\r\nf:8 quit#bye",
       {"5@1 tap 1.000000 2.000000", "6@3 focus off", "7@4 focus on", "8@5 quit"}},
      {"a time just short of a frame still lands on it", "0.0166666 tap 0 0\n", {"1@1 tap 0.000000 0.000000"}},
  };
  for (const auto& c : cases) {
    std::string error;
    auto script = InputScript::Parse(c.text, &error);
    ASSERT_TRUE(script.has_value()) << c.name << ": " << error;
    EXPECT_EQ(Summaries(*script), c.events) << c.name;
  }
}

TEST(InputScriptParse, ErrorsNameTheLineAndTheFault) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"1 tapp 1 2", "line 1: unknown command 'tapp'"},
      {"# ok\n\n1 TAP 1 2", "line 3: unknown command 'TAP'"},
      {"1", "line 1: a command must follow the time"},
      {"1 tap 1", "line 1: tap takes X Y, got 1 argument(s)"},
      {"1 quit now", "line 1: quit takes no arguments, got 1 argument(s)"},
      {"1 tap 1 y", "line 1: bad number 'y'"},
      {"1 tap 1,5 2", "line 1: bad number '1,5'"},
      {"1 tap nan 2", "line 1: bad number 'nan'"},
      {"1 tap 1 1e50", "line 1: bad number '1e50'"},
      {"1 down -1 0 0", "line 1: bad finger id '-1' (0 or more)"},
      {"1 down 1.5 0 0", "line 1: bad finger id '1.5' (0 or more)"},
      {"1 key Esc", "line 1: unknown key 'Esc'"},
      {"1 focus yes", "line 1: focus takes on or off, not 'yes'"},
      {"abc tap 1 2", "line 1: bad time 'abc' (seconds like 12.5 or a frame like f:750)"},
      {"-1 tap 1 2", "line 1: bad time '-1' (seconds like 12.5 or a frame like f:750)"},
      {"inf tap 1 2", "line 1: bad time 'inf' (seconds like 12.5 or a frame like f:750)"},
      {"f:x tap 1 2", "line 1: bad frame number 'f:x'"},
      {"f:-2 tap 1 2", "line 1: bad frame number 'f:-2'"},
      {"f:99999999999999999999 quit", "line 1: bad frame number 'f:99999999999999999999'"},
      {"1e300 quit", "line 1: time '1e300' is too far"},
      {"2 tap 1 2\n1.5 tap 1 2", "line 2: time '1.5' goes backwards (frame 90 after frame 120 of line 1)"},
      {"f:100 quit\n1 quit", "line 2: time '1' goes backwards (frame 60 after frame 100 of line 1)"},
      {"1 tap 1 2\n1 key \x01\x02", "line 2: unknown key '\\x01\\x02'"},
      // Not UTF-8 (a lone continuation byte, a cut sequence, an overlong form) and DEL are
      // escaped; well-formed characters stay as they are.
      {"1 key \x80\xe4\xb8\x7f\xc0\xaf", "line 1: unknown key '\\x80\\xe4\\xb8\\x7f\\xc0\\xaf'"},
      {"1 key \xe4\xb8\xad\\", "line 1: unknown key '\xe4\xb8\xad\\x5c'"},
      {"1 key " + std::string(50, 'k'), "line 1: unknown key '" + std::string(40, 'k') + "...'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, &error).has_value()) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

namespace {

// A script fed frame by frame into an Input, as the frame loop does.
struct Runner {
  explicit Runner(const char* text) : script(InputScript::Parse(text).value()) {
    input.SetPointerListener([this](const PointerEvent& e) {
      const char* kinds[] = {"down", "move", "up", "cancel"};
      log.push_back(std::to_string(frame) + " " + kinds[static_cast<int>(e.kind)] + " " + std::to_string(e.pointerId));
    });
    script.SetAppEventHandler([this](const ScriptAppEvent& e) {
      log.push_back(std::to_string(frame) + (e.kind == ScriptAppEvent::Kind::Quit ? " quit"
                                             : e.focused                          ? " focus on"
                                                                                  : " focus off"));
    });
  }
  void Step() {
    ++frame;
    script.Feed(input, frame);
    input.ApplyPending(frame);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }

  InputScript script;
  Input input;
  int64_t frame = 0;
  std::vector<std::string> log;
};

}  // namespace

TEST(InputScriptFeed, TapsAndKeysReleaseInTheNextFrame) {
  Runner r("f:2 tap 100 200\nf:2 key Return\nf:3 tap 5 5\n");
  r.Run(2);
  ASSERT_EQ(r.input.touchCount(), 1);
  EXPECT_EQ(r.input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(r.input.GetKeyDown(KeyCode::Return));
  EXPECT_FALSE(r.script.finished());
  r.Step();
  EXPECT_TRUE(r.input.GetKeyUp(KeyCode::Return));
  ASSERT_EQ(r.input.touchCount(), 2);
  EXPECT_EQ(r.input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(r.input.GetTouch(1).fingerId, 1) << "finger 0 is still ending in this frame";
  r.Run(2);
  EXPECT_TRUE(r.script.finished());
  EXPECT_EQ(r.log, (std::vector<std::string>{"2 down 0", "3 up 0", "3 down 1", "4 up 1"}));
}

TEST(InputScriptFeed, TapsAvoidHeldFingersAndAppEventsKeepTheirPlace) {
  Runner r(
      "f:1 down 0 10 10\n"
      "f:1 focus off\n"
      "f:2 tap 50 50\n"
      "f:2 move 0 30 10\n"
      "f:4 up 0 30 10\n"
      "f:4 focus on\n"
      "f:6 tap 60 60\n"
      "f:6 quit\n");
  r.Run(7);
  EXPECT_TRUE(r.script.finished());
  EXPECT_EQ(r.log, (std::vector<std::string>{"1 focus off", "1 down 0", "2 down 1", "2 move 0", "3 up 1", "4 focus on",
                                             "4 up 0", "6 quit", "6 down 0", "7 up 0"}));
}

TEST(InputScriptFeed, LateFeedCatchesUpInOrder) {
  auto script = InputScript::Parse("f:2 keydown A\nf:5 keyup A\nf:9 keydown B\n").value();
  Input input;
  script.Feed(input, 6);
  input.ApplyPending(6);
  EXPECT_FALSE(input.GetKey(KeyCode::A));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::A) && input.GetKeyUp(KeyCode::A));
  EXPECT_FALSE(input.GetKey(KeyCode::B));
  EXPECT_FALSE(script.finished());
}

TEST(InputScriptLoad, ReadsAFileAndNamesItInErrors) {
  testsupport::TempDir dir;
  const auto file = dir.path() / "run.txt";
  ASSERT_TRUE(engine::files::WriteAtomic(file, std::string_view("1 tap 1 2\n2 jump\n")));
  std::string error;
  EXPECT_FALSE(InputScript::Load(file, &error).has_value());
  EXPECT_EQ(error, file.string() + ": line 2: unknown command 'jump'");
  EXPECT_FALSE(InputScript::Load(dir.path() / "missing.txt", &error).has_value());
  EXPECT_EQ(error,
            "cannot read " + (dir.path() / "missing.txt").string() + ": cannot open it: No such file or directory");
  ASSERT_TRUE(engine::files::WriteAtomic(file, std::string_view("1 tap 1 2\n")));
  EXPECT_TRUE(InputScript::Load(file, &error).has_value());
  EXPECT_FALSE(InputScript::Load(dir.path(), &error).has_value());
  EXPECT_EQ(error, "cannot read " + dir.path().string() + ": it is neither a file nor a pipe");
}

// A script may come through a pipe (the shell's <(...)): it is read as a stream to its
// end. A FIFO nobody writes to is an empty script, not a hang.
TEST(InputScriptLoad, ReadsAPipeAsAStream) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  std::thread writer([fd = fds[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the reader waits for the first bytes
    const std::string text = "1 tap 1 2\n" + std::string(100000, '#') + "\n2 quit\n";
    for (size_t done = 0; done < text.size();) {
      ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  });
  std::string error;
  std::optional<InputScript> script = InputScript::Load("/dev/fd/" + std::to_string(fds[0]), &error);
  writer.join();
  ::close(fds[0]);
  ASSERT_TRUE(script.has_value()) << error;
  EXPECT_EQ(script->events().size(), 2u);

  testsupport::TempDir dir;
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  script = InputScript::Load(fifo, &error);
  ASSERT_TRUE(script.has_value()) << error;
  EXPECT_TRUE(script->events().empty());
}
