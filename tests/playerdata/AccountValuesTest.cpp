#include <gtest/gtest.h>

#include "ProgressFixture.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameMgr.hpp"

namespace {

using pdtest::ProgressFixture;
using Strings = std::vector<std::string>;
using Tovik::GuideStep;

class AccountValues : public ProgressFixture {
 protected:
  void CloseGuide(bool closed) { Tovik::InputTestMgr::Ins()->isCloseGuide = closed; }
  void Jump(double seconds) { engine.clock().Jump(seconds); }
};

// A new game reads step 1 and stores it; the test switch reads (and stores) the finished tutorial.
TEST_F(AccountValues, GuideRate) {
  EXPECT_EQ(mgr().GetCurGuideRate(), GuideStep::FirstSigninGame);
  EXPECT_EQ(data().CurGameGuide, 1);
  mgr().SetCurGuideRate(GuideStep::GuideTask, 2);
  EXPECT_EQ(mgr().GetCurGuideRate(), GuideStep::GuideTask);
  data().CurGameGuide = -3;
  EXPECT_EQ(mgr().GetCurGuideRate(), GuideStep::FirstSigninGame);
  CloseGuide(true);
  EXPECT_EQ(mgr().GetCurGuideRate(), GuideStep::guideOver);
  EXPECT_EQ(data().CurGameGuide, 5);
}

TEST_F(AccountValues, OnGuideUntilAChapterTutorialIsOver) {
  const std::pair<int, bool> cases[] = {{1, true},  {2, true},   {3, true},  {4, true}, {5, false},
                                        {10, true}, {11, false}, {20, true}, {21, true}};
  for (const auto& [rate, on] : cases) {
    SCOPED_TRACE(rate);
    data().CurGameGuide = rate;
    EXPECT_EQ(mgr().IsOnGuide(), on);
  }
}

// The done-flag map is made on first use with the trigger steps at the test switch's value,
// then a missing key is added as not done.
TEST_F(AccountValues, GuideFlagsMadeOnFirstUse) {
  for (bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    CloseGuide(closed);
    data().gameGuideRate = nullptr;
    EXPECT_EQ(mgr().CheckGuideRate(GuideStep::unlockPromote), closed);
    EXPECT_FALSE(mgr().CheckGuideRate(GuideStep::GuideTask));
    EXPECT_EQ(data().gameGuideRate->Keys(), (std::vector<int32_t>{100, 101, 102, 103, 104, 4}));
    Tovik::SaveDict<int32_t, bool> flags = mgr().GetGuideRateDic();
    EXPECT_EQ(flags, data().gameGuideRate);
    ASSERT_NE(flags->Find(0), nullptr);
    EXPECT_FALSE(*flags->Find(0));
  }
}

// Spins stay within 0..LotteryMaxTimesEvery (5) and every change stamps now; a reset refills and
// clears without moving the stamp.
TEST_F(AccountValues, LotterySpins) {
  struct Case {
    int count, add, after;
  } const cases[] = {{2, -5, 0}, {2, 10, 5}, {2, 1, 3}, {5, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " + " + std::to_string(c.add));
    data().lotterySave->LotteryCount = c.count;
    Jump(10);
    mgr().SetLotteryTimes(c.add);
    EXPECT_EQ(data().lotterySave->LotteryCount, c.after);
    EXPECT_EQ(mgr().GetLotteryTime(), Tovik::TimeHelp::Now());
  }
  const engine::DateTime stamp = mgr().GetLotteryTime();
  data().lotterySave->LotteryCount = 1;
  data().lotterySave->isReceive = true;
  mgr().GetLotteryHasRewardList()->push_back(3);
  Jump(60);
  mgr().ResetLotteryTimes();
  EXPECT_EQ(data().lotterySave->LotteryCount, 5);
  EXPECT_FALSE(data().lotterySave->isReceive);
  EXPECT_TRUE(data().lotterySave->LotteryHasRewardList->empty());
  EXPECT_EQ(mgr().GetLotteryTime(), stamp);
}

// A record without its list gets one that is kept, so rows added to it are saved.
TEST_F(AccountValues, WonRowsListIsStoredWhenMissing) {
  data().lotterySave->LotteryHasRewardList = nullptr;
  mgr().GetLotteryHasRewardList()->push_back(4);
  ASSERT_NE(data().lotterySave->LotteryHasRewardList, nullptr);
  EXPECT_EQ(*data().lotterySave->LotteryHasRewardList, (engine::nrbf::List<int32_t>{4}));
  data().lotterySave = nullptr;
  mgr().ResetLotteryTimes();
  EXPECT_EQ(data().lotterySave->LotteryCount, 5);
}

TEST_F(AccountValues, FountainCapacityAndMissingRecord) {
  PutTable("Fountain_1", R"([{"levID": 1, "MaxCapaity": 50}, {"levID": 2, "MaxCapaity": 80}])");
  const std::pair<int, int> cases[] = {{30, 30}, {50, 50}, {51, 50}, {-4, -4}};
  for (const auto& [jewel, stored] : cases) {
    mgr().SetCurCapaityJewel(jewel);
    EXPECT_EQ(mgr().GetCurCapaityJewel(), stored) << jewel;
  }
  mgr().SetFountainLevel(2);
  mgr().SetCurCapaityJewel(70);
  EXPECT_EQ(mgr().GetCurCapaityJewel(), 70);
  Jump(5);
  mgr().SetLastFountainTime();
  EXPECT_EQ(mgr().GetLastFountainTime(), Tovik::TimeHelp::Now());

  data().fountainSave = nullptr;
  log.Clear();
  mgr().SetFountainLevel(3);
  mgr().SetCurCapaityJewel(1);
  mgr().SetLastFountainTime();
  EXPECT_EQ(mgr().GetLastFountainTime(), Tovik::TimeHelp::Now());
  EXPECT_EQ(Errors(), Strings(4, "未获取 数据"));
  EXPECT_EQ(data().fountainSave, nullptr);
}

// Time since a stamp: a clock set back since is no time away, never a long absence.
TEST_F(AccountValues, DurationsSinceStampsNeverCountABackwardClock) {
  mgr().SetLastWishTime(-1);
  mgr().SetLotteryTimes(0);
  Jump(90);
  EXPECT_EQ(mgr().GetWishElapsedSeconds(-1, 3600), 90);
  EXPECT_EQ(mgr().GetLotteryElapsedSeconds(60), 60);
  Jump(-3600);
  EXPECT_EQ(mgr().GetWishElapsedSeconds(-1, 3600), 0);
  EXPECT_EQ(mgr().GetLotteryElapsedSeconds(3600), 0);
  EXPECT_EQ(Tovik::TimeHelp::SecondsSince(Tovik::TimeHelp::Now().AddDays(2), INT32_MAX), 0);
}

TEST_F(AccountValues, WishStampOfAChapterWithoutRecord) {
  mgr().SetLastWishTime(4);
  EXPECT_EQ(mgr().GetLastWishTime(4), Tovik::TimeHelp::Now());
  EXPECT_EQ(Errors(), Strings(2, "未获取数据"));
}

// The daily gift counts as claimed today only on the same calendar date, not on the same day of
// another month.
TEST_F(AccountValues, DailyGiftComparesWholeDates) {
  EXPECT_FALSE(mgr().IsDailyGiftClaimedToday()) << "a new game's claim is yesterday";
  EXPECT_EQ(mgr().SetDailyGiftPack(), Tovik::TimeHelp::Now());
  EXPECT_TRUE(mgr().IsDailyGiftClaimedToday());
  const engine::DateTime now = Tovik::TimeHelp::Now();
  data().DailyGiftPack = engine::DateTime::FromCalendar(now.Year(), now.Month() == 1 ? 12 : now.Month() - 1, now.Day(),
                                                        now.Hour(), 0, 0, 0, now.Kind());
  EXPECT_FALSE(mgr().IsDailyGiftClaimedToday());
  EXPECT_EQ(mgr().SetDailyGiftPack_adsNum(2), 2);
  EXPECT_EQ(mgr().SetDailyGiftPack_adsNum(1), 3);
}

}  // namespace
