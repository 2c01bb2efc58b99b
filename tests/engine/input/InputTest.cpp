/*
 * Feeds key, touch and mouse events to an Input, then checks the state it reports and the pointer
 * events it sends out. Injected events only queue up: they show once Step calls ApplyPending with
 * the next frame number, so a test injects, steps and then looks. The fixture's listener appends
 * outgoing events to a list, and Describe turns them into short strings that can be compared as a
 * whole history. Two plain tests at the end cover key names and the screen size, which is static
 * state.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/Screen.hpp"

using engine::Input;
using engine::KeyCode;
using engine::LogCapture;
using engine::LogType;
using engine::PointerEvent;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

namespace {

// An Input stepped frame by frame, recording the pointer events it hands out.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.SetPointerListener([this](const PointerEvent& e) { events.push_back(e); });
  }
  // Raises the number before passing it, so the first frame applied is 1 and each Step stands for
  // exactly one frame.
  void Step() { input.ApplyPending(++frame); }

  Input input;
  int64_t frame = 0;
  std::vector<PointerEvent> events;
};

// Gives text such as "down 3 100,200". The kind's numeric value indexes the array, so the words
// must stay in the enum's order. The casts cut fractions off: 1.9 prints as 1.
std::string Describe(const PointerEvent& e) {
  const char* kinds[] = {"down", "move", "up", "cancel"};
  return std::string(kinds[static_cast<int>(e.kind)]) + " " + std::to_string(e.pointerId) + " " +
         std::to_string(static_cast<int>(e.position.x)) + "," + std::to_string(static_cast<int>(e.position.y));
}

std::vector<std::string> Describe(const std::vector<PointerEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(Describe(e));
  return out;
}

}  // namespace

TEST_F(InputTest, KeyStatesFollowTheFrames) {
  struct Frame {
    std::vector<std::pair<bool, KeyCode>> inject;  // true = down
    bool down, held, up;
  };
  // The rows run on one Input without a reset, so each starts from the key state the row before
  // left behind. In the last row the key is already held, then released and pressed again, so
  // down, held and up are all true.
  const std::vector<Frame> frames = {
      {{{true, KeyCode::Space}}, true, true, false},
      {{}, false, true, false},
      {{{true, KeyCode::Space}}, false, true, false},  // a second press while held is no new press
      {{{false, KeyCode::Space}}, false, false, true},
      {{}, false, false, false},
      {{{false, KeyCode::Space}}, false, false, false},  // releasing a key that is up does nothing
      {{{true, KeyCode::Space}, {false, KeyCode::Space}}, true, false, true},  // pressed and released in one frame
      {{{true, KeyCode::Space}}, true, true, false},
      {{{false, KeyCode::Space}, {true, KeyCode::Space}}, true, true, true},
  };
  for (size_t i = 0; i < frames.size(); ++i) {
    for (auto [isDown, key] : frames[i].inject) isDown ? input.KeyDown(key) : input.KeyUp(key);
    // Injecting alone must change nothing: until Step runs, the query still answers for the
    // previous row, or false before row 0.
    EXPECT_EQ(input.GetKeyDown(KeyCode::Space), i > 0 && frames[i - 1].down) << "visible before the frame, #" << i;
    Step();
    EXPECT_EQ(input.GetKeyDown(KeyCode::Space), frames[i].down) << "frame #" << i;
    EXPECT_EQ(input.GetKey(KeyCode::Space), frames[i].held) << "frame #" << i;
    EXPECT_EQ(input.GetKeyUp(KeyCode::Space), frames[i].up) << "frame #" << i;
    EXPECT_EQ(input.anyKeyDown(), frames[i].down) << "frame #" << i;
    EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  }
}

TEST_F(InputTest, TouchLifecycleAndDeltas) {
  input.TouchBegin(3, {100, 200});
  input.TouchBegin(7, {10, 10});
  Step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3) << "touches in the order they began";
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).tapCount, 1);
  EXPECT_TRUE(input.anyKeyDown());

  input.TouchMove(3, {110, 200});
  input.TouchMove(3, {115, 205});
  input.TouchMove(7, {10, 10});  // not a movement
  Step();
  Touch t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, Vec2(115, 205));
  EXPECT_EQ(t.deltaPosition, Vec2(15, 5)) << "moves within a frame add up";
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_FALSE(input.anyKeyDown());

  Step();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary) << "held still";
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0, 0));

  // An end brings its own position, so it still adds 120 - 115 = 5 to x. A cancel brings none, and
  // its event below repeats the finger's last place, 10,10.
  input.TouchEnd(3, {120, 205});
  input.TouchCancel(7);
  Step();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(5, 0));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
  Step();
  EXPECT_EQ(input.touchCount(), 0) << "ended and canceled touches are gone the next frame";

  // Begun and ended within one frame: seen as ended, still counts as a press.
  input.TouchBegin(1, {5, 5});
  input.TouchEnd(1, {5, 5});
  Step();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.anyKeyDown());

  // Both moves of finger 3 are sent one by one although the touch state merged them; finger 7's
  // move to the same spot sends nothing.
  EXPECT_EQ(Describe(events),
            (std::vector<std::string>{"down 3 100,200", "down 7 10,10", "move 3 110,200", "move 3 115,205",
                                      "up 3 120,205", "cancel 7 10,10", "down 1 5,5", "up 1 5,5"}));
}

TEST_F(InputTest, QuickRepeatTapsCountUp) {
  struct Tap {
    int framesSinceLast;
    Vec2 at;
    int tapCount;
  };
  const std::vector<Tap> taps = {
      {0, {100, 100}, 1}, {5, {110, 100}, 2}, {30, {100, 110}, 3}, {31, {100, 100}, 1},  // too late
      {2, {200, 100}, 1},                                                                // too far
      {2, {200, 100}, 2},
  };
  for (const auto& tap : taps) {
    // With a gap of n, n - 1 empty Steps plus the one that applies the new press put it n frames
    // after the previous release. So 30 frames still continues the series and 31 starts again at
    // 1.
    for (int i = 1; i < tap.framesSinceLast; ++i) Step();
    input.TouchBegin(0, tap.at);
    Step();
    EXPECT_EQ(input.GetTouch(0).tapCount, tap.tapCount) << tap.at.x << "," << tap.at.y;
    input.TouchEnd(0, tap.at);
    Step();
  }
}

// Many fingers at once: each event finds its own finger, the list keeps the order the
// touches began in, and a finger lifted and put down again in one frame is one touch.
TEST_F(InputTest, ManyHeldFingersEachKeepTheirOwnTouch) {
  constexpr int kFingers = 20000;
  for (int id = 0; id < kFingers; ++id) input.TouchBegin(kFingers - id, {float(id), 0});
  Step();
  ASSERT_EQ(input.touchCount(), kFingers);
  for (int id = 1; id <= kFingers; ++id) input.TouchMove(id, {float(id), 5});
  // Finger 7 ends and begins again before the Step, so it loses its old slot and moves to the end.
  // Finger 9 only ends and stays listed for this frame, which keeps the total at 20000 until the
  // next Step.
  input.TouchEnd(7, {7, 5});
  input.TouchBegin(7, {1, 1});
  input.TouchEnd(9, {9, 5});
  Step();
  ASSERT_EQ(input.touchCount(), kFingers);
  EXPECT_EQ(input.GetTouch(0).fingerId, kFingers) << "the first finger down stays first";
  const Touch last = input.GetTouch(kFingers - 1);
  EXPECT_EQ(last.fingerId, 7) << "a finger down again is a new touch at the end";
  EXPECT_EQ(last.phase, TouchPhase::Began);
  int ended = 0;
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch t = input.GetTouch(i);
    if (t.fingerId == 9) {
      ++ended;
      EXPECT_EQ(t.phase, TouchPhase::Ended);
    }
    if (t.fingerId == 100) {
      EXPECT_EQ(t.position.y, 5.0f);
    }
  }
  EXPECT_EQ(ended, 1);
  Step();
  EXPECT_EQ(input.touchCount(), kFingers - 1);
  input.TouchMove(9, {0, 0});  // gone: ignored with a warning
  input.TouchMove(7, {2, 2});
  Step();
  EXPECT_EQ(input.GetTouch(kFingers - 2).position.x, 2.0f);
}

TEST_F(InputTest, MouseButtonsAndTheLeftButtonPointer) {
  input.MouseMove({1, 1});  // hovering sends no pointer event
  input.MouseDown(0, {10, 20});
  input.MouseDown(1, {10, 20});
  Step();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(1));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0)) << "Mouse0 mirrors button 0";
  EXPECT_TRUE(input.anyKeyDown());
  EXPECT_EQ(input.touchCount(), 0) << "the mouse makes no touches";

  input.MouseMove({30, 40});
  input.MouseUp(0, {31, 41});
  input.MouseUp(1, {31, 41});
  Step();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), Vec2(31, 41));

  // Mouse0 as a key presses where the mouse is.
  input.KeyDown(KeyCode::Mouse0);
  Step();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.KeyUp(KeyCode::Mouse0);
  Step();

  EXPECT_FALSE(input.GetMouseButton(7));
  // The key has no position of its own, so its down and up carry 31,41, where the last MouseUp
  // left the mouse.
  EXPECT_EQ(Describe(events), (std::vector<std::string>{"down -1 10,20", "move -1 30,40", "up -1 31,41",
                                                        "down -1 31,41", "up -1 31,41"}));
}

// Script files feed these, so nonsense is logged and dropped instead of corrupting the state.
TEST_F(InputTest, ImpossibleEventsAreIgnoredWithAWarning) {
  LogCapture capture;
  // These three name a finger that never began. The negative finger id, button 5, the second begin
  // of finger 2 and the move after its end bring the warnings to 7, and none of the seven sends a
  // pointer event.
  input.TouchMove(4, {1, 1});
  input.TouchEnd(4, {1, 1});
  input.TouchCancel(4);
  input.TouchBegin(-1, {1, 1});
  input.MouseDown(5, {1, 1});
  input.TouchBegin(2, {1, 1});
  input.TouchBegin(2, {9, 9});
  Step();
  input.TouchEnd(2, {1, 1});
  input.TouchMove(2, {3, 3});  // after its end
  Step();
  EXPECT_EQ(capture.Count(LogType::Warning), 7u) << capture.Describe();
  EXPECT_EQ(Describe(events), (std::vector<std::string>{"down 2 1,1", "up 2 1,1"}));
  // An index past the end gives a Touch with fingerId -1 and logs the one error counted next.
  EXPECT_EQ(input.GetTouch(5).fingerId, -1);
  EXPECT_EQ(capture.Count(LogType::Error), 1u);
}

TEST_F(InputTest, ListenerSeesTheWholeFrameAndItsInjectionsWaitForTheNext) {
  std::vector<int> touchCounts;
  bool injected = false;
  // The listener holds references to locals of this test while input belongs to the fixture, so
  // nothing may apply events once the body has returned. Its first call queues an end for finger
  // 1.
  input.SetPointerListener([&](const PointerEvent& e) {
    touchCounts.push_back(input.touchCount());
    events.push_back(e);
    if (!injected) {
      injected = true;
      input.TouchEnd(1, {0, 0});
      input.ApplyPending(frame);  // re-entry is refused
    }
  });
  LogCapture capture;
  input.TouchBegin(1, {0, 0});
  input.TouchBegin(2, {0, 0});
  Step();
  EXPECT_EQ(touchCounts, (std::vector<int>{2, 2})) << "both touches applied before the first event went out";
  // The one waiting event is the TouchEnd the listener injected; the refused re-entry did not
  // consume it.
  EXPECT_EQ(input.pendingCount(), 1u);
  EXPECT_EQ(capture.Count(LogType::Error), 1u);

  // A listener replaced while events go out: the rest go to the new one.
  std::vector<std::string> second;
  // The next Step applies two ends. "up 1" reaches this listener, which installs another, and "up
  // 2" goes to that one, so second holds a single entry.
  input.SetPointerListener([&](const PointerEvent& e) {
    input.SetPointerListener([&](const PointerEvent& e2) { second.push_back(Describe(e2)); });
  });
  input.TouchEnd(2, {0, 0});
  Step();
  EXPECT_EQ(second, std::vector<std::string>{"up 2 0,0"});
}

TEST_F(InputTest, PointerOverUIAsksTheHook) {
  EXPECT_FALSE(input.IsPointerOverUI(0));
  input.SetPointerOverUIHook([](int id) { return id == Input::kMousePointerId; });
  EXPECT_TRUE(input.IsPointerOverUI(-1));
  EXPECT_FALSE(input.IsPointerOverUI(0));
}

TEST(KeyCode, NamesRoundTripAndReadInAnyCase) {
  std::set<std::string_view> seen;
  // Relies on the codes running without gaps from 0. The set catches two codes sharing a name,
  // which could not both be read back.
  for (int i = 0; i < engine::kKeyCodeCount; ++i) {
    auto key = static_cast<KeyCode>(i);
    std::string_view name = engine::KeyCodeName(key);
    EXPECT_TRUE(seen.insert(name).second) << name;
    EXPECT_EQ(engine::KeyCodeFromName(name), key) << name;
  }
  EXPECT_EQ(engine::KeyCodeFromName("escape"), KeyCode::Escape);
  EXPECT_EQ(engine::KeyCodeFromName("f12"), KeyCode::F12);
  EXPECT_FALSE(engine::KeyCodeFromName("Esc").has_value());
  EXPECT_FALSE(engine::KeyCodeFromName("").has_value());
}

TEST(Screen, DefaultsAndRefusedSizes) {
  // These defaults hold only if any earlier test in the process that changed the size put it back.
  EXPECT_EQ(engine::Screen::width(), 720);
  EXPECT_EQ(engine::Screen::height(), 1280);
  EXPECT_TRUE(engine::Screen::SetSize(1080, 1920));
  EXPECT_EQ(engine::Screen::safeArea().width, 1080.0f);
  LogCapture capture;
  EXPECT_FALSE(engine::Screen::SetSize(0, 100));
  EXPECT_FALSE(engine::Screen::SetSize(100, -1));
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(capture.Count(LogType::Error), 2u);
  // Restores the shared size for later tests. The checks above are EXPECTs, which do not leave the
  // test, so this runs even when one fails.
  engine::Screen::ResetSize();
  EXPECT_EQ(engine::Screen::dpi(), 320.0f);
}
