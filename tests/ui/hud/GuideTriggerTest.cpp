// The tutorial's controller and step engine on the packed chapter 1 with a
// recording overlay: when trigger lessons wait, start and end, how the step
// engine numbers lines and speakers, and its two timers on the fixed step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "tables/gen/GuideMsg.hpp"
#include "tables/gen/TechTreeFruit.hpp"
#include "ui/hud/GuideFixture.hpp"
#include "ui/hud/TaskPanel.hpp"

namespace {

using Tovik::GuideMgr;
using Tovik::GuideStep;
using Tovik::PlayerDataMgr;

// Each test starts with the first chapter's main steps over, because requests made during those
// steps are refused. Helpers that write flags directly skip the normal end of a lesson, so they
// send no event and do not raise lessonEnds.
class GuideTrigger : public hudtest::GuideGame {
 protected:
  GuideTrigger() {
    SetRate(GuideStep::guideOver);
    // Rich enough for every build a lesson presses, set quietly: a gold
    // refresh of the top bar would ask for the second shop room's lesson.
    PlayerDataMgr::Ins()->GetChapterData(-1)->gold = engine::BigInteger(int64_t{1000000000000});
    PlayerDataMgr::Ins()->GetChapterData(-1)->mallStar = 500;
  }
  // The lessons' own builds refresh the gold: the shop-room lesson counts as given.
  void ShopRoomLessonGiven() { SetFlag(GuideStep::BuildShopRoom, true); }
  // InsertOrAssign covers both a step with no entry yet and one whose flag is already set, so a
  // test can also turn a finished lesson back to not done.
  void SetFlag(GuideStep step, bool done) {
    PlayerDataMgr::Ins()->GetGuideRateDic()->InsertOrAssign(static_cast<int>(step), done);
  }
  void Request(GuideStep step, std::function<void()> action = nullptr) {
    GuideMgr::Ins()->CheckTriggerGuide(step, action);
  }
  bool Done(GuideStep step) { return PlayerDataMgr::Ins()->CheckGuideRate(step); }
  // Both parts are needed: the flag does not tell which lesson runs, and the step alone does not
  // tell whether that lesson is still going.
  bool Running(GuideStep step) { return GuideMgr::isBeginTrgGuide && GuideMgr::curTriggerGuide == step; }
  std::vector<std::string> TriggerLines() {
    std::vector<std::string> out;
    for (const auto& l : overlay.lines)
      if (l.trigger) out.push_back(l.text);
    return out;
  }
  // k counts pairs from 0, so Line(8, 1) takes values 2 and 3 of the row at position 8. The caller
  // must keep k within the row, as nothing is checked here.
  static std::string Line(int position, int k) {
    const Tovik::GuideMsg_PropertyBase& row = Tovik::GuideMsg_DataGetter::GetDataByIndex(position);
    return Tovik::LanguageMgr::GetTranstion((*row.Dec)[2 * k], (*row.Dec)[2 * k + 1]);
  }
  // The first live room's construction sign, as the fifth shop room puts it up.
  void LiveRoomWaitsToBeBuilt() { Tovik::RoomKinds::Get(Tovik::RoomType::liveRoom)->SetWaitOpen(0); }
};

TEST_F(GuideTrigger, ARequestMadeWithAPanelOpenStartsWithinASecondOfItsClosing) {
  // The panel has to be open before the request, because with a free screen a lesson starts inside
  // the request call itself.
  Mgr().ShowUI<Tovik::TaskPanel>();
  Request(GuideStep::BuildShopRoom);
  engine().RunFor(3.0);
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide) << "an ordinary panel shows";
  EXPECT_TRUE(GuideMgr::triggerGuideQue.Contains(GuideStep::BuildShopRoom));
  Mgr().HideUI<Tovik::TaskPanel>();
  EXPECT_TRUE(engine().RunUntil([this] { return Running(GuideStep::BuildShopRoom); }, 61));
  ASSERT_TRUE(RunToPrompt());
  EXPECT_EQ(TriggerLines(), std::vector<std::string>{Line(4, 0)});
}

TEST_F(GuideTrigger, TwoRequestsRunOneAfterTheOther) {
  Request(GuideStep::BuildShopRoom);
  Request(GuideStep::unlockTechnical);
  // No frame has run yet, so this also shows that the first request starts at once instead of
  // waiting for the next periodic check.
  ASSERT_TRUE(Running(GuideStep::BuildShopRoom));
  engine().RunFor(3.0);
  EXPECT_TRUE(Running(GuideStep::BuildShopRoom)) << "the second waits while the first runs";
  // The lesson's hand builds the second shop room through its sign.
  ASSERT_TRUE(PlayUntil([this] { return Running(GuideStep::unlockTechnical); }));
  EXPECT_TRUE(Done(GuideStep::BuildShopRoom));
  EXPECT_EQ(overlay.lessonEnds, 1);
  // The first shop is there from the start, and the lesson's hand press adds the second.
  EXPECT_EQ(PlayerDataMgr::Ins()->GetAllClassRoomData(-1)->size(), 2u);
  EXPECT_EQ(GuideEvents(), std::vector<std::string>{"guide_1_5"});
}

TEST_F(GuideTrigger, AStepQueuedAfterAnEndTakesTheFreedSlotAheadOfOlderOnes) {
  Request(GuideStep::BuildShopRoom);
  ASSERT_TRUE(Running(GuideStep::BuildShopRoom));
  // The panel opens after the first lesson has started. It does not interrupt that lesson, but it
  // keeps the next one from starting when the first ends.
  Mgr().ShowUI<Tovik::TaskPanel>();
  Request(GuideStep::unlockTechnical);
  GuideMgr::Ins()->TriggerGuideOver(GuideStep::BuildShopRoom);
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide) << "the open panel holds the next one back";
  EXPECT_FALSE(overlay.shown);
  // The queue is a keyed table and not a first-in, first-out list. Ending BuildShopRoom frees its
  // slot, unlockPromote is put into that slot, and the search for the next lesson meets it before
  // unlockTechnical, which was asked for earlier.
  Request(GuideStep::unlockPromote);
  Mgr().HideUI<Tovik::TaskPanel>();
  ASSERT_TRUE(engine().RunUntil([] { return GuideMgr::isBeginTrgGuide; }, 61));
  EXPECT_EQ(GuideMgr::curTriggerGuide, GuideStep::unlockPromote);
  EXPECT_TRUE(GuideMgr::triggerGuideQue.Contains(GuideStep::unlockTechnical));
}

TEST_F(GuideTrigger, RequestsWaitForTheFirstChaptersMainStepsOnly) {
  struct Case {
    GuideStep rate;
    bool taken;
  };
  for (const Case c : {Case{GuideStep::GuideTask, false}, Case{GuideStep::guideOver, true},
                       Case{GuideStep::FirstSigninGame_2, true}}) {
    // A request left waiting or a lesson left running by the previous case could decide the
    // outcome of this one, so both are cleared before the rate changes.
    GuideMgr::triggerGuideQue.Clear();
    GuideMgr::isBeginTrgGuide = false;
    SetRate(c.rate);
    Request(GuideStep::UpParking);
    // The car-park lesson ends the moment it starts, so a taken request leaves its flag.
    EXPECT_EQ(Done(GuideStep::UpParking), c.taken) << static_cast<int>(c.rate);
    // With the flag left set, the next case would read as taken whether or not its request was
    // accepted.
    SetFlag(GuideStep::UpParking, false);
  }
}

TEST_F(GuideTrigger, ADoneLessonRunsItsActionAtOnceAndOthersAreNeverQueued) {
  SetFlag(GuideStep::unlockTechnical, true);
  int ran = 0;
  // The action runs inside the request, with no frame in between: a finished lesson has nothing to
  // wait for, and its caller still gets its continuation.
  Request(GuideStep::unlockTechnical, [&ran] { ++ran; });
  EXPECT_EQ(ran, 1);
  Request(GuideStep::GuideTask, [&ran] { ++ran; });
  EXPECT_EQ(ran, 1) << "a flag still false: the action is only handed on";
  EXPECT_TRUE(GuideMgr::triggerGuideQue.empty()) << "only 100-104 wait";
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide);
}

TEST_F(GuideTrigger, LessonsWhoseGoalIsMetEndAtOnceShowingNothing) {
  // Index 1 is the second shop room, the one this lesson would have had the player build, so its
  // goal is met before it starts.
  PlayerDataMgr::Ins()->UnlockClassRoomSave(1, -1);
  Request(GuideStep::BuildShopRoom);
  EXPECT_TRUE(Done(GuideStep::BuildShopRoom));
  EXPECT_EQ(GuideEvents(), std::vector<std::string>{"guide_1_5"});

  const auto tech = static_cast<Tovik::TechType>(Tovik::TechTreeFruit_DataGetter::GetDataByID(1).Effect);
  // The effect of the first tree entry is written straight into the skill list, which meets the
  // lesson's goal without a purchase in the tree.
  Tovik::TechSkillEff::skillEffList->InsertOrAssign(tech, 5.0f);
  Request(GuideStep::unlockTechnical);
  EXPECT_TRUE(Done(GuideStep::unlockTechnical));
  EXPECT_EQ(GuideEvents(), std::vector<std::string>{"guide_1_5"}) << "no analytics for the tree";
  EXPECT_TRUE(overlay.lines.empty());
  // Each lesson that ends at once still goes through the overlay's end, so two of them count as
  // two although no line was shown.
  EXPECT_EQ(overlay.lessonEnds, 2);
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide);
  EXPECT_FALSE(overlay.shown);
}

TEST_F(GuideTrigger, ThePromoteRequestGivesTheLiveRoomLessonFromItsSecondLine) {
  GuideMgr::StepEngine()->Init();
  GuideMgr::StepEngine()->_guideProper[8].role = std::vector<int32_t>{10, 11, 12, 13};
  // The build pressed in this lesson refreshes the gold, which would ask for the shop-room lesson
  // and leave it in the queue that the end of the test expects to be empty.
  ShopRoomLessonGiven();
  LiveRoomWaitsToBeBuilt();
  Request(GuideStep::unlockPromote);
  ASSERT_TRUE(Running(GuideStep::unlockPromote));
  EXPECT_FALSE(overlay.dialogTrg) << "the first line is taken and removed at once";
  ASSERT_TRUE(PlayUntil([this] { return !GuideMgr::isBeginTrgGuide; }));
  // The first line is recorded even though its tap is removed at once, so three lines are counted
  // while the player taps from the second one on.
  ASSERT_EQ(overlay.lines.size(), 3u);
  EXPECT_EQ(overlay.lines[1].text, Line(8, 1));
  EXPECT_EQ(overlay.lines[2].text, Line(8, 2));
  EXPECT_EQ(overlay.lines[1].speaker, 11);
  EXPECT_EQ(overlay.lines[2].speaker, 12);
  EXPECT_EQ(PlayerDataMgr::Ins()->GetAllLiveRoomData(-1)->size(), 1u) << "the hand's press built it";
  EXPECT_EQ(GuideEvents(), std::vector<std::string>{"guide_1_9"});
  EXPECT_EQ(overlay.lessonEnds, 1);
  // The request came in as unlockPromote, but the flag is stored under unlockLiveRoom. Code that
  // asks whether this lesson was given has to look at the second step.
  EXPECT_TRUE(Done(GuideStep::unlockLiveRoom));
  EXPECT_FALSE(Done(GuideStep::unlockPromote)) << "the live-room lesson may come again";
  EXPECT_TRUE(GuideMgr::triggerGuideQue.empty());
}

TEST_F(GuideTrigger, WithTheLiveRoomBuiltThePromoteRequestEndsOnceAndLeavesTheNextLessonAlone) {
  PlayerDataMgr::Ins()->UnlockLiveRoomSave(0, -1);
  ShopRoomLessonGiven();
  // The open panel holds both requests in the queue, so closing it lets them follow each other
  // directly: the first ends without showing anything and the second takes over.
  Mgr().ShowUI<Tovik::TaskPanel>();
  Request(GuideStep::unlockPromote);
  Request(GuideStep::unlockTechnical);
  Mgr().HideUI<Tovik::TaskPanel>();
  ASSERT_TRUE(engine().RunUntil([this] { return Running(GuideStep::unlockTechnical); }, 61));
  EXPECT_EQ(overlay.lessonEnds, 1);
  EXPECT_TRUE(Done(GuideStep::unlockLiveRoom));
  // A second end for the promote request would hit the lesson that has just started. A count still
  // at 1, a single recorded line and a single lesson end together rule that out.
  EXPECT_EQ(GuideMgr::StepEngine()->GuideCount_trg, 1) << "the tree lesson is on its first sub-step";
  EXPECT_EQ(TriggerLines(), std::vector<std::string>{Line(6, 0)});
  EXPECT_TRUE(GuideEvents().empty());
}

TEST_F(GuideTrigger, WithTheTutorialSwitchedOffANewGameReadsFiveAndEveryLessonDone) {
  Tovik::InputTestMgr::Ins()->isCloseGuide = true;
  // The rate and the missing flag table imitate a new game. The reads that follow come before
  // OnInit, so they already have to give the switched-off values.
  Data().CurGameGuide = 1;
  Data().gameGuideRate = nullptr;
  EXPECT_EQ(Rate(), 5);
  for (int step = 100; step <= 104; ++step) EXPECT_TRUE(Done(static_cast<GuideStep>(step))) << step;
  GuideMgr::Ins()->OnInit();
  EXPECT_FALSE(overlay.shown);
}

TEST_F(GuideTrigger, AThreeChapterSaveAtRateFiveMovesToTwentyAndRunsNothing) {
  // Chapters 2 and 3 are added before the log capture starts, so the log check covers what OnInit
  // does and not the set-up.
  Tovik::GameMgr::Ins()->AddNewChapter(2);
  Tovik::GameMgr::Ins()->AddNewChapter(3);
  engine::LogCapture log;
  GuideMgr::Ins()->OnInit();
  EXPECT_EQ(Rate(), 20);
  EXPECT_FALSE(overlay.shown);
  EXPECT_TRUE(overlay.lines.empty());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// ---- the step engine's building blocks

class GuideEngine : public hudtest::GuideGame {
 protected:
  Tovik::GuideBegin& Steps() { return *GuideMgr::StepEngine(); }
};

TEST_F(GuideEngine, LinesTakeTheStepsPairsInOrderAndEachLayerItsOwnSpeaker) {
  struct Case {
    bool trigger;
    std::vector<int> speakers;
  };
  // On the main layer the speakers alternate between the first two roles, whatever the row holds
  // after them. The trigger layer takes the role at the line's own position, so four lines give
  // 10, 11, 12 and 13.
  for (const Case& c : {Case{false, {10, 11, 10, 11}}, Case{true, {10, 11, 12, 13}}}) {
    overlay.lines.clear();
    Tovik::GuideBegin& steps = Steps();
    steps.Init();
    // The row is found at the step's number minus one: trigger step 5 uses position 4 and main
    // step 1 uses position 0. The edits come after Init and must match the two step numbers set
    // below.
    Tovik::GuideMsg_PropertyBase& row = steps._guideProper[c.trigger ? 4 : 0];
    row.Dec = std::vector<int32_t>{1, 1, 1, 2, 1, 3, 1, 4};
    row.role = std::vector<int32_t>{10, 11, 12, 13};
    steps.curGuide = 1;
    steps.curTriggerGuide = 5;
    // The counters hold the line last shown, so -1 makes the first line number 0. They run on over
    // several dialogs of one step, which is why the second dialog begins with the third pair.
    steps.GuideDescCount = steps.GuideDescCount_trg = -1;
    Tovik::GuideProcess two;
    two.AddDialogBoxGuide(2);
    bool done = false;
    auto show = [&](const std::function<void()>& next) {
      if (c.trigger)
        steps.SetDialogBoxText_trig(&two, next);
      else
        steps.SetDialogBoxText(&two, next);
    };
    // The second dialog is opened from the end of the first. The callbacks hold references to
    // local variables, which is sound because the taps that run them happen in this same loop
    // pass.
    show([&] { show([&] { done = true; }); });
    for (int i = 0; i < 4; ++i) overlay.TapDialog(c.trigger);
    EXPECT_TRUE(done);
    ASSERT_EQ(overlay.lines.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(overlay.lines[k].text, Tovik::LanguageMgr::GetTranstion(1, k + 1)) << k;
      EXPECT_EQ(overlay.lines[k].speaker, c.speakers[k]) << c.trigger << " line " << k;
    }
  }
}

TEST_F(GuideEngine, AnEmptyDialogOrWalkStopsWithItsMessage) {
  engine::LogCapture log;
  Tovik::GuideProcess empty;
  bool ran = false;
  Steps().SetDialogBoxText(&empty, [&] { ran = true; });
  Steps().SetHandPosAndEvent_trig(
      nullptr, [&] { ran = true; }, GuideStep::BuildShopRoom);
  // One flag serves both calls: neither a process without dialogs nor a null walk may run its
  // continuation, so the step stays where it is.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "对话框步骤有误"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "手指点击步骤有误"));
}

TEST_F(GuideEngine, TimersFireOnTheFixedStepStrictlyAfterTheirDelay) {
  struct Case {
    float delay;
    int step;
  };
  // The counts fit a fixed step of 0.02 seconds. Delays of 0.2 and 1.0 are 10 and 50 steps long
  // and fire one step later, on 11 and 51, while 0.5 fires on step 25 itself. Exact multiples
  // depend on float rounding, so a change in how time is summed can move these numbers.
  for (const Case c : {Case{0.2f, 11}, Case{0.5f, 25}, Case{1.0f, 51}}) {
    for (bool hand : {false, true}) {
      const float armedAt = engine::Time::fixedTime();
      float firedAt = -1.0f;
      auto fire = [&firedAt] { firedAt = engine::Time::fixedTime(); };
      if (hand)
        Steps().AddWaitEvent_hand(c.delay, fire);
      else
        Steps().AddWaitEvent(c.delay, fire);
      ASSERT_TRUE(engine().RunUntil([&] { return firedAt >= 0.0f; }, 120));
      // The difference of two float times is rarely a whole multiple of the step, so it is rounded
      // to the nearest count before comparing.
      EXPECT_EQ(std::lround((firedAt - armedAt) / engine::Time::fixedDeltaTime()), c.step) << c.delay;
    }
  }
  bool fired = false;
  Steps().AddWaitEvent(0.2f, [&fired] { fired = true; });
  engine::Time::SetTimeScale(0.0f);
  // At normal speed 300 frames would be far more than the 0.2 second delay needs, so a timer that
  // counted frames or real time would have fired.
  engine().Run(300);
  EXPECT_FALSE(fired) << "nothing counts at time scale 0";
  engine::Time::SetTimeScale(1.0f);
  // The wait is paused and not lost: once the scale is back at 1 it finishes within a few frames.
  EXPECT_TRUE(engine().RunUntil([&fired] { return fired; }, 20));
}

TEST_F(GuideEngine, ReArmingATimerRunsThePendingActionOnceFirst) {
  engine::LogCapture log;
  int first = 0;
  int second = 0;
  Steps().AddWaitEvent(0.5f, [&first] { ++first; });
  // Arming again does not drop the waiting action. It runs inside this call, before any frame, and
  // the new action then waits out its own full delay.
  Steps().AddWaitEvent(0.5f, [&second] { ++second; });
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "引导延迟事件有误,当前已有一个延迟事件"));
  engine().RunFor(1.0);
  // The first action must not be left in the timer as well, or it would run a second time when the
  // delay ends.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);

  // The manager's own wait refuses a second one instead.
  int kept = 0;
  int dropped = 0;
  GuideMgr::Ins()->AddWaitEvent(0.1f, [&kept] { ++kept; });
  // Here the earlier wait is kept and the later action is lost, so a caller of the manager's wait
  // cannot count on its action running while another one is pending.
  GuideMgr::Ins()->AddWaitEvent(0.1f, [&dropped] { ++dropped; });
  engine().RunFor(0.5);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 0);
}

}  // namespace

namespace {

// The timers, the customer wait and the running lesson belong to the scene's
// panels and anchors: a scene load, with no tutorial set up again, drops them.
TEST_F(GuideEngine, ASceneLoadDropsThePendingTimersAndTheRunningLesson) {
  // With the main steps over, the loaded scene starts no step that could arm these timers again
  // and hide whether the old ones were dropped.
  SetRate(GuideStep::guideOver);
  int fired = 0;
  Steps().AddWaitEvent(0.5f, [&fired] { ++fired; });
  Steps().AddWaitEvent_hand(0.5f, [&fired] { ++fired; });
  Steps().WaitUpdateGuideProcess([&fired] { ++fired; });
  // The running lesson is set up by hand, together with its queue entry, because a lesson keeps
  // that entry until it ends. No real lesson is started, so the three waits above are the ones
  // being tested.
  GuideMgr::isBeginTrgGuide = true;
  GuideMgr::curTriggerGuide = GuideStep::unlockTechnical;
  GuideMgr::triggerGuideQue.TryEmplace(GuideStep::unlockTechnical, {GuideStep::unlockTechnical, nullptr});
  engine::SceneManager::LoadScene("Chapter_1");
  engine().RunFor(2.0);
  // The two timers and the customer wait share one counter, and two seconds is four times the
  // delay, so a single survivor among the timers would show here.
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(Steps().delay || Steps().delay_hand || Steps().beginUpdate);
  // (The new scene's top bar may ask for a lesson of its own.)
  EXPECT_NE(GuideMgr::curTriggerGuide, GuideStep::unlockTechnical) << "a lesson of the gone scene can never end";
  EXPECT_FALSE(GuideMgr::triggerGuideQue.Contains(GuideStep::unlockTechnical));
}

}  // namespace
