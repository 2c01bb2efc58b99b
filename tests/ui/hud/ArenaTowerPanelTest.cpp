// The arena tower through its window: the refill catch-up, the shown floors,
// the fight's outcome and rewards, and what a player without challenges or
// with a fight running can and cannot do.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "support/RandomPeek.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ArenaTower.hpp"
#include "ui/hud/ArenaFixture.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/TowerItem.hpp"

namespace {

using Tovik::ArenaTower_DataGetter;
using Tovik::ArenaTower_PropertyBase;
using Tovik::ArenaTowerPanel;
using Tovik::TowerItem;

// Plays tower fights with controlled power, rewards and chance: a test adjusts a floor's row in
// the cached table, opens the window, presses a challenge button and advances game time through
// the fight. Table rows and the player's floor are set before Open(), and balances are read before
// the tap so that the difference can be checked. A fight changes the save in stages, with the
// challenge spent at the tap, the rewards paid with the result and the floor raised at the end, so
// the checks sit between the time steps.
class Tower : public hudtest::ArenaGame {
 protected:
  Tovik::ArenaTowerSave& Save() { return *Tovik::PlayerDataMgr::Ins()->GetArenaTowerSave(); }
  const Tovik::AppConst_Property& Const() { return Tovik::Const_DataGetter::Data(); }
  ArenaTowerPanel* Open() {
    Mgr().ShowUI<ArenaTowerPanel>();
    Watch("ArenaTowerPanel");
    return Mgr().GetUIByAllUIDic<ArenaTowerPanel>();
  }
  ArenaTowerPanel& Panel() { return *Mgr().GetUIByAllUIDic<ArenaTowerPanel>(); }
  // The shown row of a floor, null when none shows it.
  TowerItem* Row(int floor) {
    // An inactive row is passed over even if its curFloor matches, so null means that the floor is
    // not on screen.
    for (const auto& ref : Panel().towerItemList)
      if (TowerItem* item = ref.Resolve(); item && item->object()->activeSelf() && item->curFloor == floor) return item;
    return nullptr;
  }
  // The widget path of a floor's row.
  std::string RowPath(int floor) {
    // The first row has the bare name and later ones a number: with minFloorItem_index 4, floor 6
    // is "TowerItem (2)". The minimum is read from the panel as it stands, so a path has to be
    // built again once the window shows other floors.
    const int i = floor - Panel().minFloorItem_index;
    return "Scroll/Viewport/Content_trans/TowerItem" + (i == 0 ? std::string() : " (" + std::to_string(i) + ")");
  }
  std::string Challenge(int floor) { return RowPath(floor) + "/Opponent_obj/Challenge_btn"; }
  // The floor's row of the cached table, to change for one test.
  ArenaTower_PropertyBase& Floor(int floor) {
    // Above floor 500 the rows repeat, so a change made for floor 501 also changes floor 401.
    return Rows(ArenaTower_DataGetter::GetArray())[static_cast<size_t>(ArenaTowerPanel::RowIndexOfFloor(floor))];
  }
  int Power() { return Tovik::PlayerDataMgr::Ins()->GetAllConbatPower(); }
  // Seeds the game generator so that its next draw of [0, 100) is value.
  static void ForceDraw(int value) {
    // Tries seeds from 1 upwards and leaves the generator on the first one whose peeked draw
    // matches. Only a match ends the loop, so value must lie in 0 to 99, and the draw under test
    // must be the next one taken.
    for (uint64_t seed = 1;; ++seed) {
      engine::Random::InitState(seed);
      if (testpeek::NextRange(0, 100) == value) return;
    }
  }
  // Runs the fight's remaining steps and the list's scroll.
  void FinishFight() { ui.Advance(7.0); }
};

TEST_F(Tower, OpenedThreePeriodsLateWithTwoMissingTheCountIsFullAndTheClockMovedThreePeriods) {
  const int cd = Const().RenovateCD;
  const int full = Const().maxChallengesNum;
  ASSERT_GT(cd, 0);
  const engine::DateTime started = Tovik::TimeHelp::Now().AddSeconds(-(3.0 * cd + 10.0));
  Save().challengesNum = full - 2;
  Save().RenovateTime = started;
  Open();
  EXPECT_EQ(Save().challengesNum, full) << "three periods refill two, capped at the full count";
  // The clock moves by whole periods, not to the present, so the extra 10 s stay on it. It takes
  // all three periods although two were enough to fill the count.
  EXPECT_EQ(Save().RenovateTime, started.AddSeconds(3.0 * cd));
  EXPECT_EQ(ui.TextOf("Header/Count_Text"), std::to_string(full) + "/" + std::to_string(full));
}

TEST_F(Tower, OneMissingChallengeCountsDownAndRefillsWhileShown) {
  const int cd = Const().RenovateCD;
  Save().challengesNum = Const().maxChallengesNum - 1;
  // Leaves 100 s of the period: too early for a refill at the opening, but the 102 s advanced
  // below go past it.
  Save().RenovateTime = Tovik::TimeHelp::Now().AddSeconds(-(cd - 100.0));
  Open();
  ui.Tick();
  const std::string shown = ui.TextOf("Header/DownTime_Text");
  EXPECT_NE(shown.find("(+1)"), std::string::npos) << shown;
  // The expected time is worked out from the clock after the tick, as the frames run since the
  // opening have already used some of the 100 s.
  EXPECT_EQ(shown, Tovik::GlobalFunction::Ins()->TimeToString(
                       cd - Tovik::TimeHelp::TimeDuration(Save().RenovateTime, Tovik::TimeHelp::Now(), INT32_MAX)) +
                       "(+1)");
  ui.Advance(102.0);
  EXPECT_EQ(Save().challengesNum, Const().maxChallengesNum);
  EXPECT_EQ(ui.TextOf("Header/DownTime_Text"), "");
}

TEST_F(Tower, TheHeaderShowsRankingWithAPlusFrom100AndTheEmptyCountInRed) {
  struct Case {
    int ranking;
    std::string text;
  } const cases[] = {{99, "99"}, {100, "100+"}, {5000, "5000+"}};
  for (const Case& c : cases) {
    Save().ranking = c.ranking;
    Open();
    EXPECT_EQ(ui.TextOf("Header/Ranking_btn/Ranking_Text"), c.text);
    Mgr().HideUI<ArenaTowerPanel>();
  }
  Save().challengesNum = 0;
  // Starting the refill clock now keeps the opening from refilling a challenge, which would take
  // the count off 0.
  Save().RenovateTime = Tovik::TimeHelp::Now();
  Open();
  EXPECT_EQ(ui.TextOf("Header/Count_Text"), "<color=#FF0C00>0</color>/" + std::to_string(Const().maxChallengesNum));
}

TEST_F(Tower, TheWindowShowsFloorsAroundThePlayerAndPlacesTheListByTheCurrentRow) {
  // The first floor is three below the player's but at least 1. The positions follow 335 x (1 -
  // i), where i is the player's distance from the first floor shown: floor 10 in the window 7 to
  // 11 has i = 3, which gives -670.
  struct Case {
    int layer;
    int first, last;  // floors shown
    float list;       // the list's position at the opening
  } const cases[] = {{1, 1, 3, 335.0f}, {2, 1, 3, 0.0f}, {3, 1, 4, -335.0f}, {4, 1, 5, -670.0f}, {10, 7, 11, -670.0f}};
  for (const Case& c : cases) {
    Save().TowerLayer = c.layer;
    ArenaTowerPanel* panel = Open();
    EXPECT_FLOAT_EQ(panel->ListPosition(), c.list) << c.layer;
    // Goes one floor past both ends, so a row too many fails as well as a missing one.
    for (int f = c.first - 1; f <= c.last + 1; ++f)
      EXPECT_EQ(Row(f) != nullptr, f >= c.first && f <= c.last) << "L " << c.layer << " floor " << f;
    ASSERT_NE(Row(c.layer), nullptr);
    EXPECT_EQ(panel->curItem.Resolve(), Row(c.layer));
    EXPECT_EQ(ui.TextOf(RowPath(c.layer) + "/Opponent_obj/OppFloor_Text"),
              Tovik::LanguageMgr::GetTranstion(71, 4, {c.layer}));
    // The guards keep RowPath from being asked for floor 0 or lower.
    if (c.layer > 1) EXPECT_TRUE(ui.IsVisible(RowPath(c.layer - 1) + "/Player_obj")) << "the player's own card";
    if (c.layer > 2) EXPECT_TRUE(ui.IsVisible(RowPath(c.layer - 2) + "/Beaten_obj"));
    EXPECT_FALSE(ui.LookOf(Challenge(c.layer)).grey);
    EXPECT_TRUE(ui.LookOf(Challenge(c.layer + 1)).grey) << "floors above are locked";
    Mgr().HideUI<ArenaTowerPanel>();
  }
}

TEST_F(Tower, FloorsAbove500RepeatRows400To499AndAFloorBeyondTheTableIsPulledBack) {
  // Past 500 the expected rows fit 400 + (floor - 501) % 100: floor 601 gives 400 + 0 and floor
  // 750 gives 400 + 49.
  struct Case {
    int floor, row;
  } const cases[] = {{1, 0}, {500, 499}, {501, 400}, {600, 499}, {601, 400}, {750, 449}};
  for (const Case& c : cases) EXPECT_EQ(ArenaTowerPanel::RowIndexOfFloor(c.floor), c.row) << c.floor;

  Save().TowerLayer = 501;
  Open();
  ASSERT_NE(Row(501), nullptr);
  EXPECT_EQ(Row(501)->arenaTower_proper.NeedCombat, ArenaTower_DataGetter::GetDataByIndex(400).NeedCombat);
  EXPECT_EQ(ui.TextOf(RowPath(501) + "/Opponent_obj/NeedPower_Text"),
            Tovik::GlobalFunction::Ins()->NumberExtension(ArenaTower_DataGetter::GetDataByIndex(400).NeedCombat));
  Mgr().HideUI<ArenaTowerPanel>();

  const int rows = ArenaTower_DataGetter::GetArrayLenth();
  Save().TowerLayer = rows + 7;
  Open();
  EXPECT_EQ(Save().TowerLayer, rows + 1);
  // The first floor shown still comes from the floor before the pull-back.
  for (int f = rows - 4; f <= rows + 8; ++f) EXPECT_EQ(Row(f), nullptr) << f;
  Mgr().HideUI<ArenaTowerPanel>();
  // Now the window is worked out from floor rows + 1 and begins at rows - 2, so the last three
  // floors of the table appear.
  Open();
  EXPECT_NE(Row(rows), nullptr);
  EXPECT_NE(Row(rows - 2), nullptr);
  EXPECT_EQ(Row(rows + 1), nullptr) << "rows above the table are hidden";
}

TEST_F(Tower, ARowWithoutGoldRewardShowsAndPaysNoGold) {
  // A need of 0 makes the win certain whatever the draw, which leaves only the rewards to be
  // tested.
  Floor(1).NeedCombat = 0;
  Floor(1).RewardCoin = 0.0f;
  Floor(1).RewardDiamonds = 3;
  Save().TowerLayer = 1;
  Open();
  EXPECT_FALSE(ui.IsVisible(RowPath(1) + "/Opponent_obj/Gold_obj"));
  EXPECT_FALSE(ui.IsVisible(RowPath(1) + "/Opponent_obj/Gold_Text"));
  EXPECT_EQ(ui.TextOf(RowPath(1) + "/Opponent_obj/Jewel_Text"), "3");
  const engine::BigInteger gold = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
  const int64_t jewels = Tovik::PlayerDataMgr::Ins()->GetJewel();
  ASSERT_TRUE(ui.Tap(Challenge(1)));
  ui.Advance(4.0);  // to the result view
  EXPECT_FALSE(ui.IsVisible("PKPanel_trans/Result_obj/RewardGroup_obj/ResultGold_obj"));
  FinishFight();
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetJewel(), jewels + 3);
  EXPECT_EQ(Save().TowerLayer, 2);
}

TEST_F(Tower, AWinFromFloorOneClimbsPaysRanksAndLeavesTheListAtZero) {
  // A need equal to the player's own power is the lowest power that wins without luck.
  Floor(1).NeedCombat = Power();
  Save().TowerLayer = 1;
  const int full = Const().maxChallengesNum;
  Save().challengesNum = full;
  ArenaTowerPanel* panel = Open();
  const engine::BigInteger gold = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
  // RewardCoin is a factor, not an amount: the prize is the mall's revenue multiplied by it.
  const engine::BigInteger prize = Tovik::GlobalFunction::Multiplication(
      Tovik::PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1), Floor(1).RewardCoin);
  ASSERT_TRUE(ui.Tap(Challenge(1)));
  EXPECT_EQ(Save().challengesNum, full - 1) << "spent at the start";
  EXPECT_EQ(Save().RenovateTime, Tovik::TimeHelp::Now()) << "spending from the full count starts the refill clock";
  EXPECT_TRUE(ui.IsVisible("Content2_trans")) << "the fight cover";
  TowerItem* row = Row(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->fight_animator.Resolve()->CurrentState(), "PkAnimation");
  EXPECT_EQ(row->fight_skeleton.Resolve()->CurrentAnimation(), "PK");
  EXPECT_TRUE(ui.IsVisible("PKPanel_trans/Fight_obj")) << "the fight view moved onto the fight layer";
  // The outcome animation is already playing 2.6 s after the tap; the next step brings the total
  // to 4.2 s, when the result view is up and the floor has not risen yet.
  ui.Advance(2.6);
  EXPECT_EQ(row->fight_animator.Resolve()->CurrentState(), "PKwin");
  EXPECT_EQ(row->fight_skeleton.Resolve()->CurrentAnimation(), "PK lan win");
  ui.Advance(1.6);
  EXPECT_TRUE(ui.IsVisible("PKPanel_trans/Result_obj/Crown_obj"));
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold + prize) << "paid with the result";
  EXPECT_EQ(Save().TowerLayer, 1) << "the floor rises at the end";
  FinishFight();
  EXPECT_EQ(Save().TowerLayer, 2);
  EXPECT_EQ(Save().ranking, Tovik::PlayerDataMgr::Ins()->GetArenaTowerSave()->ranking);
  EXPECT_FALSE(ui.IsVisible("Content2_trans"));
  EXPECT_FALSE(ui.IsVisible("PKPanel_trans"));
  // Floor 2 is the second row of a window that still begins at floor 1, so the list rests at 0,
  // just as it does when opened there.
  EXPECT_FLOAT_EQ(panel->ListPosition(), 0.0f);
  EXPECT_EQ(row->beginIndex, -1) << "the refresh shows every row anew";
  EXPECT_NE(Row(2), nullptr);
  EXPECT_EQ(Row(4), nullptr);
}

TEST_F(Tower, AWinHigherUpScrollsTheListOneRow) {
  Save().TowerLayer = 6;
  Floor(6).NeedCombat = Power();
  ArenaTowerPanel* panel = Open();
  ASSERT_TRUE(ui.Tap(Challenge(6)));
  FinishFight();
  ASSERT_EQ(Save().TowerLayer, 7);
  // min 4 for floor 7: put at 680 - 3 x 340 and moved to -2 x 340.
  EXPECT_FLOAT_EQ(panel->ListPosition(), -680.0f);
}

TEST_F(Tower, TheOutcomeIsAWinFromTheNeededPowerAndALuckyDrawFrom100Short) {
  // Up to 100 short, a draw below 10 still wins: 9 does and 10 does not. At 101 short even a draw
  // of 0 loses, and with no shortfall the highest draw, 99, wins. A negative shortBy means power
  // to spare, so -50 is 1050 against 1000.
  struct Case {
    int shortBy;
    int draw;
    bool win;
  } const cases[] = {{0, 99, true}, {-50, 99, true}, {100, 9, true},  {100, 10, false},
                     {60, 0, true}, {101, 0, false}, {5000, 0, false}};
  for (const Case& c : cases) {
    // Seeded again for each case, since a draw taken by the case before would move the generator
    // on.
    ForceDraw(c.draw);
    EXPECT_EQ(TowerItem::DecideWin(1000 - c.shortBy, 1000), c.win) << c.shortBy << " short, draw " << c.draw;
  }
}

TEST_F(Tower, ALossSpendsTheChallengeAndKeepsTheFloor) {
  Save().TowerLayer = 3;
  // One past the 100 that luck can bridge, so the loss is certain without forcing a draw.
  Floor(3).NeedCombat = Power() + 101;
  Open();
  const engine::BigInteger gold = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
  const int before = Save().challengesNum;
  ASSERT_TRUE(ui.Tap(Challenge(3)));
  ui.Advance(4.1);
  TowerItem* row = Row(3);
  ASSERT_NE(row, nullptr);
  EXPECT_FALSE(row->isWin);
  EXPECT_EQ(row->fight_skeleton.Resolve()->CurrentAnimation(), "PK hong win");
  EXPECT_FALSE(ui.IsVisible("PKPanel_trans/Result_obj/Crown_obj"));
  EXPECT_TRUE(ui.LookOf("PKPanel_trans/Result_obj/ResultAvatar_img").grey);
  FinishFight();
  EXPECT_EQ(Save().TowerLayer, 3);
  EXPECT_EQ(Save().challengesNum, before - 1);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold);
}

TEST_F(Tower, WithoutChallengesEveryFloorsButtonShowsTheTipAndSpendsNothing) {
  Save().TowerLayer = 4;
  Save().challengesNum = 0;
  Save().RenovateTime = Tovik::TimeHelp::Now();
  Open();
  // Floor 4 is the player's own and floor 5 is locked; with no challenges left both give the same
  // tip.
  for (int floor : {4, 5}) {
    tips.clear();
    ASSERT_TRUE(ui.Tap(Challenge(floor)));
    EXPECT_EQ(tips, std::vector<std::string>{Tovik::LanguageMgr::GetTranstion(62, 27)}) << floor;
    EXPECT_FALSE(ui.IsVisible("Content2_trans"));
    // A beginIndex of -1 shows that the tap started no fight on this row.
    EXPECT_EQ(Row(floor)->beginIndex, -1);
  }
  EXPECT_EQ(Save().challengesNum, 0);
  // A grey floor with challenges left does nothing.
  Save().challengesNum = 2;
  tips.clear();
  ASSERT_TRUE(ui.Tap(Challenge(5)));
  EXPECT_TRUE(tips.empty());
  EXPECT_EQ(Save().challengesNum, 2);
}

TEST_F(Tower, ASecondPressDuringAFightChangesNothing) {
  Save().TowerLayer = 2;
  Floor(2).NeedCombat = Power();
  Floor(2).RewardDiamonds = 4;
  Open();
  const int before = Save().challengesNum;
  const int64_t jewels = Tovik::PlayerDataMgr::Ins()->GetJewel();
  ASSERT_TRUE(ui.Tap(Challenge(2)));
  ui.Advance(1.0);
  // Replayed under the cover, as a script or the tutorial would press it.
  ASSERT_TRUE(ui.Invoke(Challenge(2)));
  ui.Advance(1.0);
  ASSERT_TRUE(ui.Invoke(Challenge(2)));
  FinishFight();
  // One challenge, one payment of 4 jewels and one floor climbed show that neither of the extra
  // presses, 1 s and 2 s into the fight, started or paid a second one.
  EXPECT_EQ(Save().challengesNum, before - 1);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetJewel(), jewels + 4);
  EXPECT_EQ(Save().TowerLayer, 3);
}

}  // namespace
