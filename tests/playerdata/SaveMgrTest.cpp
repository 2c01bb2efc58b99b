#include <gtest/gtest.h>

#include "PlayerDataFixture.hpp"
#include "engine/platform/Files.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/SaveMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace {

// The screens around the focus handler, recorded.
class FocusHandler : public pdtest::PlayerDataFixture {
 protected:
  FocusHandler() {
    Tovik::SaveMgrScreens screens;
    screens.IsGameBegin = [this] { return gameBegin; };
    screens.IsOfflinePanelShowing = [this] { return offlineShowing; };
    screens.IsHangUpShowing = [this] { return hangUpShowing; };
    screens.IsLoadingScene = [this] { return loading; };
    screens.ShowOfflinePanel = [this] { calls.push_back("show offline"); };
    screens.AgainShowOfflinePanel = [this] { calls.push_back("again offline"); };
    screens.ShowCovering = [this] { calls.push_back("show blocker"); };
    screens.HideCovering = [this] { calls.push_back("hide blocker"); };
    Tovik::SaveMgr::SetScreens(screens);
    Mgr().CreateNewData();
    Flush();
    engine::files::Remove(MainPath());
    Tovik::SaveMgr::Ins();  // made at chapter start: focus changes reach it from the first frame
  }

  Tovik::PlayerData& data() { return *Mgr().data; }
  engine::DateTime OfflineTime() { return Mgr().GetOfflineTime(-1); }
  void AwayFor(double seconds) { engine.clock().Jump(seconds); }

  bool gameBegin = true;
  bool offlineShowing = false;
  bool hangUpShowing = false;
  bool loading = false;
  std::vector<std::string> calls;
};

}  // namespace

// Focus lost stamps the start of the time away only while the chapter's game runs with
// neither the offline window nor the idle screen up; it saves in every case.
TEST_F(FocusHandler, FocusLostStampsTheOfflineTimeAndSaves) {
  struct Case {
    bool gameBegin, offlineShowing, hangUpShowing, stamped;
  } const cases[] = {
      {true, false, false, true},
      {false, false, false, false},
      {true, true, false, false},
      {true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameBegin) + std::to_string(c.offlineShowing) + std::to_string(c.hangUpShowing));
    gameBegin = c.gameBegin;
    offlineShowing = c.offlineShowing;
    hangUpShowing = c.hangUpShowing;
    engine::files::Remove(MainPath());
    const engine::DateTime before = OfflineTime();
    engine.RunFor(1);
    engine.Focus(false);
    Flush();
    EXPECT_EQ(OfflineTime(), c.stamped ? Tovik::TimeHelp::Now() : before);
    ASSERT_TRUE(engine::files::Exists(MainPath()));
    EXPECT_EQ(ReadSave(MainPath())->chapterData->Find(1)->get()->OfflineSave->LastOfflineTime, OfflineTime());
  }
  EXPECT_TRUE(calls.empty());
}

// In the first tutorial the time away is stamped and saved, but coming back shows nothing.
TEST_F(FocusHandler, FirstTutorialStampsButOffersNothing) {
  data().CurGameGuide = 1;
  engine.Focus(false);
  Flush();
  EXPECT_EQ(OfflineTime(), Tovik::TimeHelp::Now());
  EXPECT_TRUE(engine::files::Exists(MainPath()));
  AwayFor(3600);
  engine.Focus(true);
  engine.RunFor(1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(FocusHandler, ComingBackAfterTheOfflineTimeShowsTheBlockerThenTheWindow) {
  data().CurGameGuide = 5;
  engine.Focus(false);
  AwayFor(299);  // OfflineTime is 300 s
  engine.Focus(true);
  engine.RunFor(1);
  EXPECT_TRUE(calls.empty()) << "too early";

  AwayFor(1);
  engine.Focus(true);
  EXPECT_EQ(calls, std::vector<std::string>{"show blocker"});
  engine.Run(11);
  EXPECT_EQ(calls.size(), 1u) << "the window waits 0.2 s";
  engine.Run(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"show blocker", "hide blocker", "show offline"}));
}

TEST_F(FocusHandler, AnOpenWindowIsRefreshedInPlace) {
  data().CurGameGuide = 5;
  engine.Focus(false);
  AwayFor(600);
  offlineShowing = true;
  engine.Focus(true);
  engine.RunFor(1);
  EXPECT_EQ(calls, std::vector<std::string>{"again offline"});
}

TEST_F(FocusHandler, NothingWhileASceneLoads) {
  data().CurGameGuide = 5;
  engine.Focus(false);
  AwayFor(600);
  loading = true;
  engine.Focus(true);
  engine.RunFor(1);
  EXPECT_TRUE(calls.empty());
}

// Outside chapter 1 the tutorial gate is at the delayed step: the blocker comes and goes,
// the window stays closed while the tutorial rate is 4 or less.
TEST_F(FocusHandler, DelayedStepStillRespectsTheTutorial) {
  data().AddChapter(2);
  data().curChapter = 2;
  data().CurGameGuide = 3;
  engine.Focus(false);
  AwayFor(600);
  engine.Focus(true);
  engine.RunFor(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"show blocker", "hide blocker"}));
}

// A device clock set back while away is no time away: nothing is offered, however far back.
TEST_F(FocusHandler, ClockSetBackWhileAwayOffersNothing) {
  data().CurGameGuide = 5;
  engine.Focus(false);
  AwayFor(-3600);
  engine.Focus(true);
  engine.RunFor(1);
  EXPECT_TRUE(calls.empty());
}
