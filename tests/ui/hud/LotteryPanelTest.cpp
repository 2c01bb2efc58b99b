// The prize wheel on the real chapter: the daily reset, the spin's price by
// ads-free status, the three-spin bonus, the seeded draw, the wheel on the
// fixed step and the prize it stops on.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Lottery.hpp"
#include "ui/hud/EventFixture.hpp"
#include "ui/hud/LotteryPanel.hpp"

namespace {

using engine::DateTime;
using Tovik::LanguageMgr;
using Tovik::Lottery_PropertyBase;
using Tovik::LotteryPanel;
using Tovik::RollState;

// A clock that stands where the test puts it.
class FixedClock : public engine::IClock {
 public:
  DateTime now = DateTime::FromCalendar(2026, 3, 10, 12);
  DateTime TrustedNow() override { return now; }
  DateTime DeviceNow() override { return now; }
  DateTime UtcNow() override { return now; }
};

DateTime At(int day, int hour) { return DateTime::FromCalendar(2026, 3, day, hour); }

Lottery_PropertyBase Row(int id, int weight, int type, int num) {
  Lottery_PropertyBase r;
  r.ID = id;
  r.rewardPropor = weight;
  r.rewardType = type;
  r.rewardNum = num;
  r.icon = "lottery_gold";
  return r;
}

// Sets the generator so that the next Range(0, total + 1) draws r.
void SeedFor(int r, int total) {
  for (uint64_t seed = 0; seed < 100000; ++seed) {
    engine::Random::InitState(seed);
    if (engine::Random::Range(0, total + 1) == r) {
      engine::Random::InitState(seed);
      return;
    }
  }
  FAIL() << "no seed draws " << r;
}

class Wheel : public hudtest::EventGame {
 protected:
  Wheel() : clock(std::make_shared<FixedClock>()) {
    Tovik::TimeHelp::SetClock(clock);
    auto& c = Writable(Tovik::Const_DataGetter::Data());
    c.LotteryMaxTimesEvery = 5;
    c.LotteryNeedJewel = 10;
    c.LotteryResetTime = 5;
    c.playLotter3GetJewel = 10;
    auto& s = *Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
    s.eventType = Tovik::SpecialEventType::ST_Event1;
    s.waitDisposeTime = 1000;
    Save().LotteryTime = clock->now;
    Save().LotteryCount = 5;
    Save().isReceive = false;
    Tovik::PlayerDataMgr::Ins()->GetLotteryHasRewardList()->clear();
  }
  ~Wheel() override { engine::Time::SetTimeScale(1.0f); }

  Tovik::LotterySave& Save() { return *Tovik::PlayerDataMgr::Ins()->GetLotteryDataSave(); }
  void PutRows(std::vector<Lottery_PropertyBase> rows) {
    Rows(Tovik::Lottery_DataGetter::GetArray(-1)) = std::move(rows);
  }
  // Only the row of that type wins (the others stay out of the draw).
  void OnlyRow(int winner, int type, int num) {
    std::vector<Lottery_PropertyBase> rows;
    for (int id = 1; id <= 6; ++id) rows.push_back(Row(id, 10, id == winner ? type : -1, num));
    PutRows(rows);
  }
  LotteryPanel& Open() {
    Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1)->eventState = Tovik::EventState::ES_Start;
    Tovik::SpecialEventMgr::Ins()->OpenUIPanel();
    ui.Tick();
    Watch("LotteryPanel");
    LotteryPanel& p = *Mgr().GetUIByAllUIDic<LotteryPanel>();
    // The table is read once, when the window is made.
    p.Lottery_ProperArr = Tovik::Lottery_DataGetter::GetArray(-1);
    return p;
  }
  void Roll() {
    Pass(1.2f);  // past the advert gate's debounce
    ASSERT_TRUE(ui.Tap("Frame/Roll_Nbtn"));
  }
  // Fixed steps until the wheel rests (at most a minute of game time).
  void RunWheel(LotteryPanel& p) {
    for (int i = 0; i < 3600 && p.curState != RollState::None; ++i) ui.Tick();
  }
  std::string Caption(LotteryPanel& p) { return p.btn_Text.Resolve()->text; }
  float WheelZ(LotteryPanel& p) { return p.wheel_trans.Resolve()->localEulerAngles().z; }

  std::shared_ptr<FixedClock> clock;
};

// Weights 0, 5, 5: r = 0 takes the first row (its weight notwithstanding),
// 1-5 the second, 6-10 the third.
TEST_F(Wheel, TheSeededDrawWalksTheRunningSums) {
  const std::vector<Lottery_PropertyBase> rows = {Row(1, 0, 1, 1), Row(2, 5, 1, 1), Row(3, 5, 1, 1)};
  for (int r = 0; r <= 10; ++r) {
    SeedFor(r, 10);
    EXPECT_EQ(LotteryPanel::GetRanId(rows, {}), r == 0 ? 1 : r <= 5 ? 2 : 3) << "r = " << r;
  }
  EXPECT_NE(log.Describe().find("随机数：10,随机id：3"), std::string::npos);
  // Won rows and negative types stay out: only row 3 is left.
  SeedFor(0, 5);
  EXPECT_EQ(LotteryPanel::GetRanId({Row(1, 4, -1, 1), Row(2, 5, 1, 1), Row(3, 5, 2, 1)}, {2}), 3);
  SeedFor(0, 0);
  EXPECT_EQ(LotteryPanel::GetRanId({Row(1, 4, -1, 1)}, {}), -1);
  EXPECT_NE(log.Describe().find("没有随机到"), std::string::npos);
}

TEST_F(Wheel, TheDailyResetFollowsTheResetHour) {
  struct Case {
    DateTime last, now;
    int hour;
    bool reset;
  };
  const Case cases[] = {
      {At(10, 23), At(11, 4), 5, false},  // before the reset hour of the next day
      {At(10, 23), At(11, 5), 5, true},   // at it
      {At(10, 3), At(10, 6), 5, true},    // the hour passed the same day
      {At(10, 6), At(10, 23), 5, false},  // after it, the same day
      {At(10, 23), At(12, 1), 5, true},   // two days on
      {At(10, 4), At(11, 3), 5, true},    // the stamp before the hour, the next day
      {At(10, 23), At(10, 23), 0, false}, {At(10, 23), At(11, 0), 0, true}, {At(10, 1), At(20, 9), -1, false},
  };
  for (const Case& c : cases) {
    bool logged = false;
    EXPECT_EQ(LotteryPanel::NeedsReset(c.last, c.now, c.hour, &logged), c.reset)
        << c.last.Day() << " " << c.last.Hour() << " -> " << c.now.Day() << " " << c.now.Hour() << " h " << c.hour;
    EXPECT_EQ(logged, c.reset && c.hour > 0);
  }

  // In the window: a 23:00 count is kept at 04:00 the next day and reset at 05:00.
  Save().LotteryCount = 2;
  Save().LotteryTime = At(10, 23);
  clock->now = At(11, 4);
  LotteryPanel& p = Open();
  EXPECT_EQ(Save().LotteryCount, 2);
  EXPECT_EQ(p.count_Text.Resolve()->text, LanguageMgr::GetTranstion(8, 2, {std::string("<color=yellow>2</color>")}));
  Tovik::UIMgr::Ins()->HideUI<LotteryPanel>();
  ui.Tick();
  clock->now = At(11, 5);
  Open();
  EXPECT_EQ(Save().LotteryCount, 5);
  EXPECT_NE(log.Describe().find("每日占卜跨点"), std::string::npos);
}

TEST_F(Wheel, AnAdsFreePlayerSpinsFreeWhileThreeAreLeftAndForJewelsAfter) {
  SetAdsFree(true);
  OnlyRow(1, 1, 3);
  SetJewels(100);
  Save().LotteryCount = 4;
  Save().isReceive = true;  // the bonus is another case
  LotteryPanel& p = Open();
  EXPECT_EQ(Caption(p), LanguageMgr::GetTranstion(1, 19));
  EXPECT_FALSE(ui.IsVisible("Frame/Roll_Nbtn/adIcon_obj"));
  Save().LotteryCount = 3;
  Roll();
  EXPECT_EQ(Jewels(), 100) << "free with three left";
  EXPECT_EQ(Save().LotteryCount, 2);
  EXPECT_TRUE(p.playRota);
  EXPECT_EQ(adverts, 0);

  // The next showing, with two left: the price.
  p.playRota = false;
  p.curState = RollState::None;
  Tovik::UIMgr::Ins()->HideUI<LotteryPanel>();
  ui.Tick();
  Open();
  EXPECT_EQ(Caption(p), "10");
  EXPECT_TRUE(ui.IsVisible("Frame/Roll_Nbtn/jewelIcon_obj"));
  EXPECT_FALSE(ui.LookOf("Frame/Roll_Nbtn").grey);
  Roll();
  EXPECT_EQ(Jewels(), 90);
  EXPECT_EQ(Save().LotteryCount, 1);
}

TEST_F(Wheel, AnAdsFreeSpinWithoutTheJewelsDoesNothing) {
  SetAdsFree(true);
  SetJewels(9);
  Save().LotteryCount = 2;
  Save().isReceive = true;
  LotteryPanel& p = Open();
  EXPECT_TRUE(ui.LookOf("Frame/Roll_Nbtn").grey);
  Roll();
  EXPECT_EQ(Save().LotteryCount, 2);
  EXPECT_EQ(Jewels(), 9);
  EXPECT_FALSE(p.playRota);

  Save().LotteryCount = 0;
  Tovik::UIMgr::Ins()->HideUI<LotteryPanel>();
  ui.Tick();
  Open();
  EXPECT_EQ(Caption(p), LanguageMgr::GetTranstion(1, 18));
  EXPECT_TRUE(ui.LookOf("Frame/Roll_Nbtn").grey);
}

TEST_F(Wheel, NoSpinsLeftTipsAndAsksNoAdvert) {
  Save().LotteryCount = 0;
  Save().isReceive = true;
  LotteryPanel& p = Open();
  EXPECT_EQ(Caption(p), LanguageMgr::GetTranstion(8, 3));
  EXPECT_TRUE(ui.LookOf("Frame/Roll_Nbtn").grey);
  Roll();
  EXPECT_EQ(tips, std::vector<std::string>{LanguageMgr::GetTranstion(8, 5)});
  EXPECT_EQ(adverts, 0);
  EXPECT_FALSE(p.playRota);
}

// The third spin of a day pays the bonus once; a fourth, by advert or for
// jewels, pays nothing more.
TEST_F(Wheel, TheThirdSpinPaysTheBonusOnce) {
  OnlyRow(2, 1, 0);
  SetJewels(50);
  Save().LotteryCount = 3;
  LotteryPanel& p = Open();
  Roll();
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(Save().LotteryCount, 2);
  EXPECT_TRUE(Save().isReceive);
  EXPECT_EQ(Jewels(), 60);
  RunWheel(p);
  ASSERT_TRUE(ui.IsVisible("prize_obj"));
  ASSERT_TRUE(ui.Tap("prize_obj/Card/prize_btn"));
  ui.Tick();
  EXPECT_FALSE(Mgr().CheckUIIsShow<LotteryPanel>());

  Open();
  Roll();
  EXPECT_EQ(adverts, 2);
  EXPECT_EQ(Save().LotteryCount, 1);
  EXPECT_EQ(Jewels(), 60);
  RunWheel(p);
  ASSERT_TRUE(ui.Tap("prize_obj/Card/prize_btn"));
  ui.Tick();

  SetAdsFree(true);
  Open();
  Roll();
  EXPECT_EQ(Save().LotteryCount, 0);
  EXPECT_EQ(Jewels(), 50) << "the price, and no bonus";
}

TEST_F(Wheel, TheWheelStandsAtTimeScaleZeroAndStopsOnTheDrawnSectorWithThePrize) {
  OnlyRow(4, 1, 7);
  LotteryPanel& p = Open();
  engine::Time::SetTimeScale(0.0f);
  Roll();
  ASSERT_EQ(p.rollID, 4);
  EXPECT_GE(p.endAngle, 60.0f * 4 - 50);
  EXPECT_LE(p.endAngle, 60.0f * 4 - 10);
  ui.Tick(120);
  EXPECT_EQ(p.curState, RollState::SpeedUp);
  EXPECT_FLOAT_EQ(p.allTime, 0.0f);
  EXPECT_NEAR(WheelZ(p), 0.0f, 1e-3);

  engine::Time::SetTimeScale(1.0f);
  ui.Tick(60);
  EXPECT_NE(WheelZ(p), 0.0f) << "turning";
  // Closing is refused while it turns.
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  ui.Tick();
  EXPECT_TRUE(Mgr().CheckUIIsShow<LotteryPanel>());

  RunWheel(p);
  EXPECT_EQ(p.curState, RollState::None);
  float z = std::fmod(WheelZ(p) - p.endAngle + 540.0f, 360.0f) - 180.0f;
  EXPECT_LE(std::fabs(z), 5.0f) << WheelZ(p) << " vs " << p.endAngle;
  EXPECT_TRUE(ui.IsVisible("prize_obj"));
  EXPECT_EQ(p.prizeNum_Text.Resolve()->text, "7");
  EXPECT_NE(log.Describe().find("rollID: 4"), std::string::npos);

  const int64_t jewels = Jewels();
  ASSERT_TRUE(ui.Tap("prize_obj/Card/prize_btn"));
  ui.Tick();
  EXPECT_EQ(Jewels(), jewels + 7);
  EXPECT_FALSE(p.playRota);
  EXPECT_FALSE(Mgr().CheckUIIsShow<LotteryPanel>());
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1)->eventState, Tovik::EventState::ES_Over);
}

TEST_F(Wheel, TheCollectedPrizeIsGrantedByItsType) {
  for (int type : {2, 3}) {
    OnlyRow(1, type, 4);
    Save().LotteryCount = 5;
    LotteryPanel& p = Open();
    const engine::BigInteger sector = p.ItemArr.at(0).Resolve()->rewardNum;
    const engine::BigInteger gold = Gold();
    const int fruit = Tovik::PlayerDataMgr::Ins()->GetfashionFruit();
    Roll();
    RunWheel(p);
    ASSERT_TRUE(ui.Tap("prize_obj/Card/prize_btn"));
    ui.Tick();
    if (type == 2) {
      EXPECT_EQ(sector, Tovik::PlayerDataMgr::Ins()->CalculatingTuitionBenefits(-1) * engine::BigInteger(4));
      EXPECT_EQ(Gold(), gold + sector);
    } else {
      EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetfashionFruit(), fruit + 4);
    }
  }
}

TEST_F(Wheel, ADrawWithNothingToWinGivesTheSpinBack) {
  OnlyRow(9, 1, 1);  // no row is eligible
  Save().isReceive = true;
  LotteryPanel& p = Open();
  Roll();
  EXPECT_EQ(Save().LotteryCount, 5);
  EXPECT_FALSE(p.playRota);
  EXPECT_FALSE(Mgr().CheckUIIsShow<LotteryPanel>());
  EXPECT_NE(log.Describe().find("没有随机到"), std::string::npos);
}

}  // namespace
