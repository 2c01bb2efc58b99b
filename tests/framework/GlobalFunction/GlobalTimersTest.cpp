// The global chores: save and play-time timers, the play-time events, the
// idle watch, the review rule and counter, the bubble maps and the camera helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"

namespace {

using engine::LogType;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Tovik::GlobalFunction;

// The review record's four fields, as the save keeps them.
struct Review {
  // In seconds: the review rule asks for 1800 in the Release model and 180 in Debug.
  float playerGameTime = 0;
  bool isReviewed = false;
  // The number of refusals so far. Init leaves it alone, and at 3 the prompt stays shut.
  int32_t cancleTime = 0;
  // A refusal in the current login only: it blocks the prompt while set, and Init clears it for
  // the next run.
  bool isCancle = false;
};

// A save with a play-time counter and an optional review record.
struct FakeSave {
  // False stands for no player data: the services below then hand out null or nullopt.
  bool exists = true;
  int32_t playGameTime = 0;
  std::optional<Review> review;
};

// The fixture points the manager's services at plain members, so a test sets up a save, lets
// engine time pass and then reads what was counted, sent, saved or shown. Services can be replaced
// in the middle of a test, and several tests do so to change a limit.
class GlobalChores : public fwtest::FrameworkFixture {
 protected:
  GlobalChores() {
    // The manager gets a pointer into the fixture's save, so what it adds can be read straight
    // from save.playGameTime.
    services().PlayGameTime = [this] { return save.exists ? &save.playGameTime : nullptr; };
    // Without a save there is no record even when create is true; with one, a missing record is
    // made only on create. The four pointers aim into the optional's own storage, so a ref must
    // not be used after save.review.reset().
    services().ReviewRecord = [this](bool create) -> std::optional<Tovik::ReviewRecordRef> {
      if (!save.exists) return std::nullopt;
      if (!save.review && !create) return std::nullopt;
      if (!save.review) save.review.emplace();
      auto& r = *save.review;
      return Tovik::ReviewRecordRef{&r.playerGameTime, &r.isReviewed, &r.cancleTime, &r.isCancle};
    };
    services().SendEvent = [this](const std::string& name, const std::string& key, const std::string& value) {
      events.push_back(name + "/" + key + "/" + value);
    };
    services().SaveData = [this] { mainSaves.push_back(Now()); };
    services().SaveBackUpData = [this] { backupSaves.push_back(Now()); };
    // Five minutes, so the idle tests below expect the panel at 300 s.
    services().MaxHangUpTime = [] { return std::optional<int>(5); };
    services().ShowHangUpPanel = [this] {
      ++hangUpShown;
      return hangUpOpens;
    };
    services().ShowInAppReview = [this] { ++reviewShown; };
  }

  // Rounded to the nearest second, because a time summed from 1/60 s frames can end just beside
  // the whole second at which a timer fired.
  static long Now() { return std::lround(engine::Time::timeAsDouble()); }
  GlobalFunction& gf() { return *GlobalFunction::Ins(); }

  FakeSave save;
  std::vector<std::string> events;
  std::vector<long> mainSaves, backupSaves;
  int hangUpShown = 0;
  bool hangUpOpens = true;
  int reviewShown = 0;
};

// The same game time in frames of 1/60 s and, at time scale 60, of 1 s.
class SaveTimers : public GlobalChores, public ::testing::WithParamInterface<float> {};

// Both frame lengths must give the same saves, so the timers depend on game time and not on the
// number of frames. To reach 310 s takes 18600 frames of 1/60 s, within the cap of 20000, but only
// 310 frames of 1 s.
TEST_P(SaveTimers, MainSavesAt60ThenEvery120AndBackupsAt12ThenEvery61) {
  services().MaxHangUpTime = nullptr;  // no idle panel slowing the clock at 300 s
  engine::Time::SetTimeScale(GetParam());
  gf().Init();
  // The small tolerance stops a sum that lands just under 310 from running one more frame, which
  // at time scale 60 would add a whole second to the play time.
  engine.RunUntil([] { return engine::Time::timeAsDouble() >= 310.0 - 1e-6; }, 20000);
  // 60, then 60 + 120 = 180 and 180 + 120 = 300; the next would be 420. The backups run 12, 12 +
  // 61 = 73 and so on up to 256, and the next, at 317, lies past the end of the run.
  EXPECT_THAT(mainSaves, ElementsAre(60, 180, 300));
  EXPECT_THAT(backupSaves, ElementsAre(12, 73, 134, 195, 256));
  EXPECT_EQ(save.playGameTime, 310);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, SaveTimers, ::testing::Values(1.0f, 60.0f));

// The stop comes at 11 s, one second before the first backup. If the 30 s at scale zero counted, a
// backup would appear during them; if the scene change reset the timers, the one at 12 s would be
// missing.
TEST_F(GlobalChores, TheTimersStopAtTimeScaleZeroAndSurviveASceneChange) {
  engine::SceneManager::RegisterScene("Chapter_1", [] {});
  gf().Init();
  engine.RunFor(11.0);
  engine::Time::SetTimeScale(0.0f);
  engine.RunFor(30.0);
  EXPECT_TRUE(backupSaves.empty());
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadScene("Chapter_1");
  engine.RunFor(1.0);
  EXPECT_THAT(backupSaves, ElementsAre(12));
  EXPECT_EQ(save.playGameTime, 12);
}

// The call adds one second first and then looks at the new total, so each row gives the value just
// before: 599 becomes 600 s, which is 10 minutes, and sends; 600 becomes 601 and does not.
TEST_F(GlobalChores, EachPlayTimeEventIsSentOnceAtItsMinute) {
  struct Case {
    int32_t before;
    std::vector<std::string> sent;
  } const cases[] = {
      {599, {"OnlineGameTime_10_New/EmptyKey/EmptyValue"}},
      {600, {}},
      {899, {}},  // 15 minutes is not in the list
      {1199, {"OnlineGameTime_20_New/EmptyKey/EmptyValue"}},
      {3599, {"OnlineGameTime_60_New/EmptyKey/EmptyValue"}},
      {14399, {"OnlineGameTime_240_New/EmptyKey/EmptyValue"}},
      {17999, {}},  // 300 minutes: past the list
      {INT32_MAX, {}},
  };
  for (const Case& c : cases) {
    save.playGameTime = c.before;
    events.clear();
    engine::LogCapture log;
    gf().RendEventOnlineGameTime();
    EXPECT_EQ(events, c.sent) << c.before;
    // One log line goes with each event sent, and none when nothing is sent.
    EXPECT_EQ(log.Count(LogType::Log), c.sent.size()) << c.before;
  }
  // Back at 599 the same minute is reported again: the event follows from the counter's value, not
  // from a memory of what was sent.
  save.playGameTime = 599;
  engine::LogCapture log;
  gf().RendEventOnlineGameTime();
  EXPECT_TRUE(log.Contains(LogType::Log, "在线时长打点-10"));
  EXPECT_EQ(save.playGameTime, 600);
  save.exists = false;
  gf().RendEventOnlineGameTime();  // no player data: nothing
}

TEST_F(GlobalChores, TheIdlePanelOpensAfterMaxHangUpTimeMinutesWithoutAPress) {
  // Asking for the instance is enough to have the idle watch run with the frames; Init is not
  // called in this test.
  GlobalFunction& g = gf();
  engine.RunFor(299.0);
  engine.input().TouchBegin(0, {10, 10});
  engine.RunFor(1.0);  // the press restarts the count
  engine.input().TouchEnd(0, {10, 10});
  // At most about 299 s have passed since the press, still under the 300 s limit, though about 598
  // s have passed since the start. The two seconds after this cross the limit.
  engine.RunFor(298.0);
  EXPECT_EQ(hangUpShown, 0);
  engine.RunFor(2.0);
  EXPECT_EQ(hangUpShown, 1);
  EXPECT_TRUE(GlobalFunction::isOpenHangPanel);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  EXPECT_EQ(g.HangUpTime, 0.0f);
  engine.RunFor(600.0);  // counting stops while the panel is open
  EXPECT_EQ(g.HangUpTime, 0.0f);
  EXPECT_EQ(hangUpShown, 1);
}

TEST_F(GlobalChores, AKeyPressRestartsTheIdleCountAndNoLimitMeansNoPanel) {
  GlobalFunction& g = gf();
  engine.RunFor(100.0);
  engine.input().KeyDown(engine::KeyCode::Space);
  engine.Step();
  // At most one frame of 1/60 s, about 0.0167, may have been counted since the key went down.
  EXPECT_LT(g.HangUpTime, 0.02f);
  services().MaxHangUpTime = [] { return std::optional<int>(); };  // constants missing
  // Longer than the 300 s of the fixture's limit, so a panel would show here if a missing limit
  // fell back to five minutes.
  engine.RunFor(400.0);
  EXPECT_EQ(hangUpShown, 0);
}

// A screen that cannot open (its bundle or the UI root damaged) leaves no 1 % speed behind:
// full speed at once, and the watch counts anew; a limit of zero or less turns it off.
TEST_F(GlobalChores, AnIdleScreenThatCannotOpenRestoresTheSpeedAndRearms) {
  GlobalFunction& g = gf();
  hangUpOpens = false;
  // The attempt comes at 300 s and fails, which leaves about half a second on the new count.
  engine.RunFor(300.5);
  EXPECT_EQ(hangUpShown, 1);
  EXPECT_FALSE(GlobalFunction::isOpenHangPanel);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_LT(g.HangUpTime, 1.0f);
  // The total is now about 601.5 s, so the second attempt at about 600 s has been made and a third
  // is not yet due.
  engine.RunFor(301.0);
  EXPECT_EQ(hangUpShown, 2) << "the next idle stretch tries again";
  services().ShowHangUpPanel = nullptr;
  engine.RunFor(300.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "nothing to show it: the same";

  // Taken literally, a limit of zero or less would be reached at once and the panel would open on
  // the first frame.
  for (int limit : {0, -3}) {
    SCOPED_TRACE(limit);
    services().ShowHangUpPanel = [this] {
      ++hangUpShown;
      return true;
    };
    services().MaxHangUpTime = [limit] { return std::optional<int>(limit); };
    hangUpShown = 0;
    engine.RunFor(30.0);
    EXPECT_EQ(hangUpShown, 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  }
  // In 32-bit arithmetic this many minutes times 60 wraps round to -60 seconds, a limit that any
  // idle time has already passed.
  services().MaxHangUpTime = [] { return std::optional<int>(std::numeric_limits<int>::max()); };
  engine.RunFor(30.0);
  EXPECT_EQ(hangUpShown, 0) << "a huge limit does not overflow into a small one";
}

TEST_F(GlobalChores, ReviewPlayTimeCountsGameTimeUntilReviewedOrThirtyDays) {
  gf();
  engine.Step();  // the record is made when missing
  ASSERT_TRUE(save.review);
  engine::Time::SetTimeScale(60.0f);
  // Run counts frames, and at scale 60 each frame is one second of game time, so ten frames add
  // 10.
  engine.Run(10);
  EXPECT_FLOAT_EQ(save.review->playerGameTime, 10.0f);
  save.review->isReviewed = true;
  engine.Run(10);
  EXPECT_FLOAT_EQ(save.review->playerGameTime, 10.0f);
  save.review->isReviewed = false;
  // Starting exactly at the limit shows that the limit itself already stops the count.
  save.review->playerGameTime = GlobalFunction::kReviewPlayTimeLimit;
  engine.Run(10);
  EXPECT_FLOAT_EQ(save.review->playerGameTime, GlobalFunction::kReviewPlayTimeLimit);
}

// The first row breaks several rules at once, and only the message of the first rule may appear.
// The order is: already reviewed, too little play time, three refusals, refused in this login.
// Rows such as 1799 against 1800 sit on both sides of a threshold.
TEST_F(GlobalChores, TheReviewRuleRefusesInItsOrder) {
  struct Case {
    Tovik::GameModel model;
    Review record;
    const char* refusal;  // null: the prompt opens
  } const cases[] = {
      {Tovik::GameModel::Release, {5000, true, 3, true}, "显示好评失败，玩家已经评价过！"},
      {Tovik::GameModel::Release, {1799, false, 0, false}, "显示好评失败，玩家游戏时长不够！"},
      {Tovik::GameModel::Debug, {179, false, 0, false}, "显示好评失败，玩家游戏时长不够！"},
      {Tovik::GameModel::Release, {1800, false, 3, true}, "显示好评失败，玩家已经决绝超过3次，不再显示评价"},
      {Tovik::GameModel::Release, {1800, false, 2, true}, "显示好评失败，玩家本次登录已拒绝，本次登录不再显示评价"},
      {Tovik::GameModel::Release, {1800, false, 2, false}, nullptr},
      {Tovik::GameModel::Debug, {180, false, 0, false}, nullptr},
  };
  for (const Case& c : cases) {
    // The model has to be set before the call, since it decides whether 1800 or 180 seconds are
    // needed.
    UseModel(c.model);
    save.review = c.record;
    reviewShown = 0;
    engine::LogCapture log;
    gf().ShowInAppReview();
    if (c.refusal) {
      EXPECT_EQ(log.Messages(LogType::Log), std::vector<std::string>{c.refusal});
      EXPECT_EQ(reviewShown, 0) << c.refusal;
    } else {
      // When the prompt opens nothing is logged, so any entry here means that a refusal branch
      // ran.
      EXPECT_TRUE(log.Entries().empty()) << log.Describe();
      EXPECT_EQ(reviewShown, 1);
    }
  }
}

TEST_F(GlobalChores, InitKeepsTheManagerFillsTheBubbleMapAndClearsLastRunsRefusal) {
  // Three rows give four keys, 0 to 3: the map runs from zero up to and including the row count.
  services().EvaluationRowCount = [] { return 3; };
  save.review = Review{100, false, 1, true};
  GlobalFunction::bubbleDialogueCD[{1, 1}] = {};
  gf().Init();
  EXPECT_TRUE(gf().object()->scene()->isKeepAlive());
  std::vector<GlobalFunction::BubbleKey> keys;
  for (const auto& [key, when] : GlobalFunction::bubbleTypeTimeCD) {
    keys.push_back(key);
    // The exact comparison needs a clock that stands still between Init and this line.
    EXPECT_EQ(when, Tovik::TimeHelp::Now());
  }
  EXPECT_THAT(keys, ElementsAreArray(std::vector<GlobalFunction::BubbleKey>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_TRUE(GlobalFunction::bubbleDialogueCD.empty());
  EXPECT_FALSE(save.review->isCancle);
  EXPECT_EQ(save.review->cancleTime, 1);

  save.review.reset();  // an old save without the record gets one
  gf().Init();
  ASSERT_TRUE(save.review);
  EXPECT_EQ(save.review->playerGameTime, 0.0f);
}

TEST_F(GlobalChores, TheCameraTargetPutsATargetUnderTheScreenCentreAtHeight30) {
  engine::Object* camObj = engine::Object::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<engine::Camera>();
  camObj->transform()->SetPosition({4.0f, 30.0f, -6.0f});
  // Looking straight down, the centre of the view lies right below the camera, so the expected x
  // and z are simply the camera's own.
  camObj->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});  // straight down
  engine::Object* target = engine::Object::Create("Target");
  const engine::Vec3 centre = gf().CalcScreenCenterPosOnPanel();
  EXPECT_NEAR(centre.x, 4.0f, 1e-4f);
  EXPECT_NEAR(centre.z, -6.0f, 1e-4f);

  target->transform()->SetPosition(centre);
  // The target already lies under the centre, so the camera must be told to stay where it is.
  const engine::Vec3 same = gf().GetCameraMovePos(target->transform());
  EXPECT_NEAR(same.x, 4.0f, 1e-4f);
  EXPECT_EQ(same.y, 30.0f);
  EXPECT_NEAR(same.z, -6.0f, 1e-4f);

  target->transform()->SetPosition({10.0f, 0.0f, 2.0f});
  const engine::Vec3 moved = gf().GetCameraMovePos(target->transform());
  EXPECT_NEAR(moved.x, 10.0f, 1e-4f);
  EXPECT_NEAR(moved.z, 2.0f, 1e-4f);
  // The last result is also kept in camMovePos. This has to be checked before GetCameraMovePos2 is
  // called.
  EXPECT_EQ(gf().camMovePos, moved);
  // Three quarters up the screen: the camera stands further back (towards -z on screen-down).
  const engine::Vec3 above = gf().GetCameraMovePos2(target->transform());
  EXPECT_NEAR(above.x, 10.0f, 1e-4f);
  EXPECT_LT(above.z, moved.z);
}

}  // namespace
