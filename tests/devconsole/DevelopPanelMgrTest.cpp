// The overlay's frame: the capture into at most 99 entries with duplicate
// collapse and capped counters, the icon, the tabs and the five-finger toggle.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ConsoleFixture.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"

namespace devconsole {
namespace {

using engine::Log;
using engine::LogType;
using Tovik::ConsoleLogRef;
using Tovik::ConsoleLogType;
using Tovik::DevelopPanelMgr;

// The first five copies each get an entry. The sixth adds none and raises OnLogCollapse once, with
// the oldest entry's count already at 5, one for each repeat after the first.
TEST_F(ConsoleTest, SixRepeatsGiveFiveEntriesAndOneCollapseAtCountFive) {
  ClearCaptured();
  std::vector<int> collapses;
  Mgr().OnLogCollapse = [&](const ConsoleLogRef& e) { collapses.push_back(e->count); };
  for (int i = 0; i < 6; ++i) Log::Info("again");
  ASSERT_EQ(Mgr().GetConsoleLogDic().size(), 5u);
  EXPECT_EQ(collapses, std::vector<int>{5});
  // The count grows on the oldest copy only.
  EXPECT_EQ(Mgr().GetConsoleLogDic().front()->count, 5);
  EXPECT_EQ(Mgr().GetConsoleLogDic().back()->count, 0);
}

// The two callbacks split the messages between them. The first 99 raise OnLogReceive, and the
// other 51 (150 - 99) raise OnDiSpawn, which hands over the entry pushed out together with the one
// that takes its place. So m99 pushes out m0, and m51 to m149 remain at the end.
TEST_F(ConsoleTest, OneHundredFiftyDistinctMessagesKeepTheNewest99) {
  ClearCaptured();
  std::vector<std::pair<std::string, std::string>> dropped;  // (dropped, added) messages
  int received = 0;
  Mgr().OnLogReceive = [&](const ConsoleLogRef&) { ++received; };
  Mgr().OnDiSpawn = [&](const ConsoleLogRef& old, const ConsoleLogRef& added) {
    dropped.emplace_back(old->message, added->message);
  };
  for (int i = 0; i < 150; ++i) Log::Info("m" + std::to_string(i));
  const auto& list = Mgr().GetConsoleLogDic();
  ASSERT_EQ(list.size(), 99u);
  EXPECT_EQ(list.front()->message, "<color=white>m51</color>");
  EXPECT_EQ(list.back()->message, "<color=white>m149</color>");
  EXPECT_EQ(received, 99);
  ASSERT_EQ(dropped.size(), 51u);  // from the 100th message on
  EXPECT_EQ(dropped.front(),
            std::make_pair(std::string("<color=white>m0</color>"), std::string("<color=white>m99</color>")));
}

// The key is the hash of the type name followed by the raw text, without the colour tags. Equal
// texts of different types therefore get different keys. Ids are compared with the first entry's
// id, so the test does not depend on where the numbering starts.
TEST_F(ConsoleTest, AnEntryKeepsItsColouredTextsDuplicateKeyAndRunningId) {
  ClearCaptured();
  Log::Warning("low stock");
  Log::Info("opened");
  const auto& list = Mgr().GetConsoleLogDic();
  ASSERT_EQ(list.size(), 2u);
  const ConsoleLogRef w = list[0];
  EXPECT_EQ(w->logType, ConsoleLogType::Warning);
  EXPECT_EQ(w->message, "<color=yellow>low stock</color>");
  // Log calls pass an empty stack here, and the entry still wraps it in white tags.
  EXPECT_EQ(w->stackTrace, "<color=white></color>");
  EXPECT_EQ(w->md5, Tovik::EncryptHelp::GetMD5HashFromString("Warninglow stock"));
  EXPECT_EQ(list[1]->id, w->id + 1);
  EXPECT_EQ(Mgr().GetConsoleLogParm(w->id), w);

  // The capture has to exist before the lookup, because a missing id is reported through the log
  // as well as by the null result.
  engine::LogCapture log;
  EXPECT_EQ(Mgr().GetConsoleLogParm(w->id + 100), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "找不到ID: " + std::to_string(w->id + 100)));
  // For this cast value the result is an empty string, not the text without colour.
  EXPECT_EQ(DevelopPanelMgr::GetColorStr("x", static_cast<ConsoleLogType>(7)), "");
}

// Assert and Exception count as errors, and plain Log messages move neither counter. The 1000
// distinct texts run one past the limit, so the last of them must leave the counter at 999.
TEST_F(ConsoleTest, WarningAndErrorCountersCountNewEntriesUpTo999) {
  struct Case {
    LogType type;
    uint64_t warnings;
    uint64_t errors;
  };
  for (const Case c : {Case{LogType::Log, 0, 0}, Case{LogType::Warning, 999, 0}, Case{LogType::Error, 0, 999},
                       Case{LogType::Assert, 0, 999}, Case{LogType::Exception, 0, 999}}) {
    SCOPED_TRACE(engine::LogTypeName(c.type));
    // Together these two calls must bring both counters back to zero: the Error case expects 0
    // warnings right after the Warning case has reached 999.
    MakeConsole();
    ClearCaptured();
    for (int i = 0; i < 1000; ++i) Log::Emit(c.type, "n" + std::to_string(i));
    // Repeats past the collapse are not new entries.
    for (int i = 0; i < 10; ++i) Log::Emit(c.type, "n999");
    EXPECT_EQ(Mgr().WarningCount, c.warnings);
    EXPECT_EQ(Mgr().ErrorCount, c.errors);
    EXPECT_EQ(ui.TextOf("FullPanel/TopBar/Warning"), std::to_string(c.warnings));
    EXPECT_EQ(ui.TextOf("FullPanel/TopBar/Error"), std::to_string(c.errors));
  }
}

// Either way the message must wait for the next tick before it becomes an entry, whether the log
// posts it or calls the console on the worker.
TEST_F(ConsoleTest, WorkerThreadMessagesAreCapturedOnTheMainThread) {
  for (const bool enginePosts : {true, false}) {
    SCOPED_TRACE(enginePosts ? "posted by the log" : "delivered on the worker");
    // This also has to reset ErrorCount, since the second pass expects 1 again on the same
    // console.
    ClearCaptured();
    // Without the engine's poster the log calls subscribers on the worker itself.
    if (!enginePosts) Log::SetPoster(nullptr);
    std::thread worker([] { Log::Error("from a worker"); });
    // After the join the message has surely been emitted, so the empty list shows that it is
    // waiting, not that it is late.
    worker.join();
    EXPECT_TRUE(Mgr().GetConsoleLogDic().empty());
    ui.Tick();
    ASSERT_EQ(Mgr().GetConsoleLogDic().size(), 1u);
    EXPECT_EQ(Mgr().GetConsoleLogDic().front()->message, "<color=red>from a worker</color>");
    EXPECT_EQ(Mgr().ErrorCount, 1u);
  }
}

TEST_F(ConsoleTest, CaptureEndsWhenTheApplicationQuits) {
  ClearCaptured();
  Log::Info("before");
  // The log can still be called after this, but the console takes no more entries from it, so the
  // list stays at one.
  ui.engine().Quit();
  Log::Info("after");
  ASSERT_EQ(Mgr().GetConsoleLogDic().size(), 1u);
  EXPECT_EQ(Mgr().GetConsoleLogDic().front()->message, "<color=white>before</color>");
}

TEST_F(ConsoleTest, TheIconOpensThePanelWhoseTabsShowOneWindowEach) {
  EXPECT_TRUE(ui.IsVisible("Icon"));
  EXPECT_FALSE(ui.IsVisible("FullPanel"));
  ASSERT_TRUE(ui.Tap("Icon"));
  EXPECT_FALSE(ui.IsVisible("Icon"));
  EXPECT_TRUE(ui.IsVisible("FullPanel"));
  const char* windows[] = {"Console", "Cheats", "Memory", "System"};
  EXPECT_TRUE(ui.IsVisible("FullPanel/Windows/Console"));
  // The Console window is open at the start, so the order 2, 1, 3, 0 makes each tap change the
  // window. Starting with tab 0 would pass even if that tap did nothing.
  for (int tab : {2, 1, 3, 0}) {
    ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Tab" + std::to_string(tab)));
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(ui.IsVisible(std::string("FullPanel/Windows/") + windows[k]), k == tab) << tab << " " << k;
  }
  ASSERT_TRUE(ui.Tap("FullPanel/TopBar/Close"));
  EXPECT_TRUE(ui.IsVisible("Icon"));
  EXPECT_FALSE(ui.IsVisible("FullPanel"));
}

// An accepted gesture blocks the next for two seconds. The try after 1.0 s is refused and does not
// restart the wait: the one 1.5 s later, about 2.5 s after the accepted gesture, works. What comes
// back is the icon, not the panel that was open before.
TEST_F(ConsoleTest, FiveFingersHideEverythingAndTheNextTwoSecondsLaterBringTheIconBack) {
  auto fiveFingers = [&] {
    // All five touches begin before the tick, so they are down together within one frame.
    for (int f = 0; f < 5; ++f) ui.input().TouchBegin(10 + f, {600.0f + 10.0f * f, 1000.0f});
    ui.Tick();
    for (int f = 0; f < 5; ++f) ui.input().TouchEnd(10 + f, {600.0f + 10.0f * f, 1000.0f});
    ui.Tick();
  };
  ASSERT_TRUE(ui.Tap("Icon"));
  // Not in the first two seconds of the game.
  fiveFingers();
  EXPECT_TRUE(ui.IsVisible("FullPanel"));
  ui.Advance(2.0);
  fiveFingers();
  EXPECT_FALSE(ui.IsVisible("FullPanel"));
  EXPECT_FALSE(ui.IsVisible("Icon"));
  ui.Advance(1.0);
  fiveFingers();
  EXPECT_FALSE(ui.IsVisible("Icon"));
  ui.Advance(1.5);
  fiveFingers();
  EXPECT_TRUE(ui.IsVisible("Icon"));
  EXPECT_FALSE(ui.IsVisible("FullPanel"));
}

TEST_F(ConsoleTest, DraggingTheIconMovesItWithTheFingerAndOpensNothing) {
  const engine::Vec2 start = ui.CentreOf("Icon");
  // The finger takes the icon off its centre, so an icon that snapped to the finger would miss the
  // expected end position.
  const engine::Vec2 grab = start + engine::Vec2{20.0f, -10.0f};
  ui.input().TouchBegin(0, grab);
  ui.Tick();
  for (int step = 1; step <= 5; ++step) {
    ui.input().TouchMove(0, grab + engine::Vec2{30.0f * step, -40.0f * step});
    ui.Tick();
  }
  ui.input().TouchEnd(0, grab + engine::Vec2{150.0f, -200.0f});
  ui.Tick();
  // The grab is taken where the drag begins (the first move, past the
  // threshold); from there the icon keeps its offset to the finger.
  const engine::Vec2 end = ui.CentreOf("Icon");
  // The first move, (30, -40), begins the drag and moves nothing. Of the finger's (150, -200) the
  // icon therefore follows (120, -160).
  EXPECT_NEAR(end.x - start.x, 150.0f - 30.0f, 0.01f);
  EXPECT_NEAR(end.y - start.y, -200.0f + 40.0f, 0.01f);
  EXPECT_FALSE(ui.IsVisible("FullPanel"));

  // A click reported while a drag is under way is not a tap either.
  auto* icon = ui.Find("Icon")->GetComponent<Tovik::DevelopUIDrag>();
  // The handlers are called directly to place a click between the begin and the end of a drag. The
  // same click after OnEndDrag opens the panel, which shows that the block ends with the drag.
  engine::PointerEventData e;
  e.position = ui.CentreOf("Icon");
  icon->OnBeginDrag(e);
  icon->OnDrag(e);
  icon->OnPointerClick(e);
  EXPECT_FALSE(ui.IsVisible("FullPanel"));
  icon->OnEndDrag(e);
  icon->OnPointerClick(e);
  EXPECT_TRUE(ui.IsVisible("FullPanel"));
}

// The finger lands (30, -20) from the centre, and this offset is dropped once the drag starts: the
// centre ends exactly where the finger does.
TEST_F(ConsoleTest, WithoutPrecisionTheIconsCentreFollowsTheFinger) {
  ui.Find("Icon")->GetComponent<Tovik::DevelopUIDrag>()->m_isPrecision = false;
  const engine::Vec2 grab = ui.CentreOf("Icon") + engine::Vec2{30.0f, -20.0f};
  ui.input().TouchBegin(0, grab);
  ui.Tick();
  ui.input().TouchMove(0, grab + engine::Vec2{100.0f, -100.0f});
  ui.Tick();
  ui.input().TouchEnd(0, grab + engine::Vec2{100.0f, -100.0f});
  ui.Tick();
  const engine::Vec2 centre = ui.CentreOf("Icon");
  EXPECT_NEAR(centre.x, grab.x + 100.0f, 0.01f);
  EXPECT_NEAR(centre.y, grab.y - 100.0f, 0.01f);
}

// One second is long enough for the half-second counter to renew, so the text shows a measured
// rate and not the initial 0.
TEST_F(ConsoleTest, TheIconShowsTheFrameRate) {
  ui.Advance(1.0);
  EXPECT_EQ(ui.TextOf("Icon/Fps"), "60");
}

// The padding counts characters, not bytes. The three Chinese characters take nine bytes in UTF-8,
// so counting bytes would add three spaces instead of nine. A label of exactly twelve characters
// gets none, and the 22-character one stays whole.
TEST(DevelopPanelMgrText, LabelsArePaddedToTwelveCharacters) {
  struct Case {
    const char* label;
    const char* line;
  };
  const Case cases[] = {
      {"游戏名", "游戏名         :      v"},  // three characters, nine spaces
      {"BundleID", "BundleID    :      v"},
      {"Used Heap Si", "Used Heap Si:      v"},
      {"Total Allocated Memory", "Total Allocated Memory:      v"},  // never cut
      {"", "            :      v"},
  };
  for (const Case& c : cases) EXPECT_EQ(DevelopPanelMgr::GetInserSpaceString(c.label, "v"), c.line) << c.label;
}

}  // namespace
}  // namespace devconsole
