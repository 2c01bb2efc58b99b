// The leaderboard, the reward countdown, the reward table and the claim,
// through their windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Arena.hpp"
#include "ui/hud/ArenaFixture.hpp"
#include "ui/hud/ArenaRankingPanel.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"

namespace {

using Tovik::ArenaRankAwardPanel;
using Tovik::ArenaRankingPanel;
using Tovik::ArenaReceiveAwardPanel;
using Tovik::RankingItem;

// Drives the arena's ranking, reward table and claim windows from prepared data: a test writes the
// robots, the player's floor, the last reward time or a constant first, opens a window through
// Mgr(), and then reads widgets or panel fields. Paths given to ui belong to the window last
// passed to Watch, so a change of window needs a new Watch before the next path. Data changed
// while a window is shown is brought in by hiding that window and opening it again.
class Ranking : public hudtest::ArenaGame {
 protected:
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  // A hundred robots: the given floors first, the rest on floor 1.
  void SetRobots(const std::vector<int>& floors) {
    auto list = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::RobotData>>>();
    for (int i = 0; i < 100; ++i) {
      auto robot = std::make_shared<Tovik::RobotData>();
      // SetRobots({10, 8, 8, 5}) puts Bot0 to Bot3 on those floors and Bot4 to Bot99 on floor 1.
      // The order is kept as given, so callers pass the floors from the highest down.
      robot->TowerLayer = i < static_cast<int>(floors.size()) ? floors[static_cast<size_t>(i)] : 1;
      robot->name = "Bot" + std::to_string(i);
      robot->avatarID = 1;
      list->push_back(robot);
    }
    Data().RobotDataList = list;
  }
  ArenaRankingPanel* OpenRanking() {
    Mgr().ShowUI<ArenaRankingPanel>();
    Watch("ArenaRankingPanel");
    return Mgr().GetUIByAllUIDic<ArenaRankingPanel>();
  }
  RankingItem& Row(int i) {
    return *Mgr().GetUIByAllUIDic<ArenaRankingPanel>()->itemList[static_cast<size_t>(i)].Resolve();
  }
  std::string Name(int i) { return Row(i).name_Text.Resolve()->text; }
  std::string Score(int i) { return Row(i).score_Text.Resolve()->text; }
  std::string RankText(int i) { return Row(i).rank_Text.Resolve()->text; }
  bool PlayerRow(int i) { return !Row(i).bg_btn.Resolve()->interactable; }
  // Drops the const so that a test can set a value in the shared constants, such as
  // rankingAwardCD, before it opens the panel.
  Tovik::AppConst_Property& Const() { return const_cast<Tovik::AppConst_Property&>(Tovik::Const_DataGetter::Data()); }
  // Moves the game clock on to the next hour:minute of its day.
  engine::DateTime ClockTo(int hour) {
    const engine::DateTime now = Tovik::TimeHelp::Now();
    double ahead = hour * 3600.0 - now.TimeOfDay().TotalSeconds();
    // At 23:00 a call for 22 gives 79200 - 82800 = -3600, and the added day turns it into 82800 s,
    // which is 22:00 of the next day. The clock is therefore never moved back.
    if (ahead < 0) ahead += 86400.0;
    engine().clock().Jump(ahead);
    return Tovik::TimeHelp::Now();
  }
};

// Bot0 on floor 10 stays above floor 8 and Bot1 on floor 8 does not, so the player goes between
// them at rank 2, and Bot1 to Bot48 move down one row.
TEST_F(Ranking, ThePlayerStandsAboveTheFirstRobotNotHigherAndTheRobotsBelowMoveDown) {
  SetRobots({10, 8, 8, 5});
  Player().GetArenaTowerSave()->TowerLayer = 8;
  ArenaRankingPanel* panel = OpenRanking();
  ASSERT_EQ(panel->itemList.size(), 50u);
  // The rank text is expected empty in the first three rows, where a medal takes its place; the
  // fourth row is the first to show a number.
  struct Want {
    std::string name, score, rank;
    bool player;
  } const want[] = {{"Bot0", "10", "", false},
                    {"Tester", "8", "", true},
                    {"Bot1", "8", "", false},
                    {"Bot2", "8", "4", false},
                    {"Bot3", "5", "5", false}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Name(i), want[i].name) << i;
    EXPECT_EQ(Score(i), want[i].score) << i;
    EXPECT_EQ(RankText(i), want[i].rank) << i;
    EXPECT_EQ(PlayerRow(i), want[i].player) << i;
    EXPECT_EQ(Row(i).medalBg_btn.Resolve()->object()->activeSelf(), i < 3) << "medals for ranks 1 to 3";
  }
  // A grey image carries a material and a normal one has none, so IsAlive() tells the two looks
  // apart.
  EXPECT_FALSE(Row(0).medalBg_btn.Resolve()->image.Resolve()->material().IsAlive()) << "rank 1 normal";
  EXPECT_TRUE(Row(2).medalBg_btn.Resolve()->image.Resolve()->material().IsAlive()) << "rank 3 grey";
  EXPECT_EQ(Name(49), "Bot48") << "the robot at 49 drops out";
}

TEST_F(Ranking, APlayerAboveEveryRobotTakesRankOneAndOneBelowRobot49HasNoRow) {
  SetRobots({10, 8, 8, 5});
  Player().GetArenaTowerSave()->TowerLayer = 11;
  OpenRanking();
  EXPECT_TRUE(PlayerRow(0));
  EXPECT_EQ(RankText(0), "");
  EXPECT_FALSE(Row(0).medalFrame_btn.Resolve()->image.Resolve()->material().IsAlive()) << "the normal look";
  EXPECT_EQ(Name(1), "Bot0");
  EXPECT_FALSE(Row(1).medalFrame_btn.Resolve()->image.Resolve()->material().IsAlive()) << "rank 2 is not grey";
  Mgr().HideUI<ArenaRankingPanel>();

  // On floor 8 the player comes after all sixty robots on floor 9, at index 60, which is past the
  // 50 rows.
  SetRobots(std::vector<int>(60, 9));
  Player().GetArenaTowerSave()->TowerLayer = 8;
  OpenRanking();
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(PlayerRow(i)) << i;
}

TEST_F(Ranking, TheCountdownKeepsFractionalDaysSoAPeriodOfOneDayIsDueAtTenInTheEvening) {
  Const().rankingAwardCD = 1;
  const engine::DateTime now = ClockTo(22);
  Data().rankingAwardTime = now.AddHours(-12);
  ArenaRankingPanel* panel = OpenRanking();
  // Half a day has passed: (1 - 0.5) x 86400 s less the 79200 s since midnight gives -36000, so
  // the reward is due. Were the half day cut to 0, the result would be 86400 - 79200 = 7200 and
  // the reward would still be pending.
  EXPECT_FLOAT_EQ(panel->downTime, -36000.0f);
  ui.Tick();
  EXPECT_EQ(ui.TextOf("Body/Award_btn/Award_Text"), Tovik::LanguageMgr::GetTranstion(62, 17));
  EXPECT_EQ(ui.TextOf("Body/DownTime_Text"), "");

  // Not yet due: the countdown and the reward table.
  Const().rankingAwardCD = 2;
  Mgr().HideUI<ArenaRankingPanel>();
  // The panel pointer from the first opening is read again below, so this relies on hiding the
  // panel without destroying it.
  OpenRanking();
  // The frames since 22:00 count twice: in D and in S.
  EXPECT_NEAR(panel->downTime, 86400.0f - 36000.0f, 3.0f);
  ui.Tick();
  EXPECT_EQ(ui.TextOf("Body/Award_btn/Award_Text"), Tovik::LanguageMgr::GetTranstion(62, 10));
  // A result of 0 from rfind(text, 0) means "starts with"; the remaining time after the caption
  // varies and is left out.
  EXPECT_EQ(ui.TextOf("Body/DownTime_Text").rfind(Tovik::LanguageMgr::GetTranstion(62, 9), 0), 0u);
  ASSERT_TRUE(ui.Tap("Body/Award_btn"));
  EXPECT_TRUE(Mgr().CheckUIIsShow<ArenaRankAwardPanel>());
  EXPECT_FALSE(Mgr().CheckUIIsShow<ArenaReceiveAwardPanel>());
}

TEST_F(Ranking, AOneEntryBonusHidesTheFruitLineInTheTableAndTheClaim) {
  const std::vector<Tovik::Arena_PropertyBase>& rows = Tovik::Arena_DataGetter::GetArray();
  ASSERT_GE(rows.size(), 6u);
  ASSERT_EQ(rows[0].BonusPeriod->size(), 1u);
  ASSERT_GE(rows[5].BonusPeriod->size(), 2u);
  Mgr().ShowUI<ArenaRankAwardPanel>();
  Watch("ArenaRankAwardPanel");
  EXPECT_EQ(ui.TextOf("Body/Dec_Text"),
            Tovik::LanguageMgr::GetTranstion(62, 16, {Tovik::Const_DataGetter::Data().rankingAwardCD}));
  // Visited from the last row: line k shows row n - 1 - k.
  const size_t n = rows.size();
  const std::string first = "Body/AwardItem_" + std::to_string(n - 1);
  const std::string sixth = "Body/AwardItem_" + std::to_string(n - 6);
  // substr(5) cuts off "Body/", because the child widgets repeat the line's own name as their
  // prefix.
  EXPECT_EQ(ui.TextOf(first + "/" + first.substr(5) + "_Jewel_Text"),
            Tovik::GlobalFunction::Ins()->NumberExtension((*rows[0].BonusPeriod)[0]));
  EXPECT_FALSE(ui.IsVisible(first + "/" + first.substr(5) + "_fruit_obj"));
  EXPECT_FALSE(ui.IsVisible(first + "/" + first.substr(5) + "_Fruit_Text"));
  EXPECT_TRUE(ui.IsVisible(sixth + "/" + sixth.substr(5) + "_fruit_obj"));
  EXPECT_EQ(ui.TextOf(sixth + "/" + sixth.substr(5) + "_Fruit_Text"), std::to_string((*rows[5].BonusPeriod)[1]));
  Mgr().HideUI<ArenaRankAwardPanel>();

  // maxRanking is exclusive: floor rows[0].maxRanking already belongs to row 1, while one less
  // than rows[5].maxRanking still belongs to row 5. Floor 100000 expects the fallback to row 0.
  struct Case {
    int floor;
    size_t row;
  } const cases[] = {{1, 0}, {rows[0].maxRanking, 1}, {rows[5].maxRanking - 1, 5}, {100000, 0}};
  for (const Case& c : cases) {
    Player().GetArenaTowerSave()->TowerLayer = c.floor;
    Mgr().ShowUI<ArenaReceiveAwardPanel>();
    Watch("ArenaReceiveAwardPanel");
    EXPECT_EQ(Mgr().GetUIByAllUIDic<ArenaReceiveAwardPanel>()->Arena_proper, static_cast<int>(c.row)) << c.floor;
    EXPECT_EQ(ui.TextOf("Body/JewelLine/Jewel_Text"), std::to_string((*rows[c.row].BonusPeriod)[0]));
    EXPECT_EQ(ui.IsVisible("Body/Fruit_obj"), rows[c.row].BonusPeriod->size() >= 2) << c.floor;
    Mgr().HideUI<ArenaReceiveAwardPanel>();
  }
}

TEST_F(Ranking, ClosingTheClaimPanelPaysAndOpensTheTowerOrRefreshesTheRanking) {
  const std::vector<Tovik::Arena_PropertyBase>& rows = Tovik::Arena_DataGetter::GetArray();
  Player().GetArenaTowerSave()->TowerLayer = rows[5].maxRanking - 1;
  Data().rankingAwardTime = Tovik::TimeHelp::Now().AddDays(-30);
  const int64_t jewels = Player().GetJewel();
  const int fruit = Player().GetfashionFruit();
  Mgr().ShowUI<ArenaReceiveAwardPanel>();
  Watch("ArenaReceiveAwardPanel");
  ASSERT_TRUE(ui.Tap("Body/Close_btn"));
  EXPECT_EQ(Player().GetJewel(), jewels + (*rows[5].BonusPeriod)[0]);
  EXPECT_EQ(Player().GetfashionFruit(), fruit + (*rows[5].BonusPeriod)[1]);
  EXPECT_EQ(Data().rankingAwardTime, Tovik::TimeHelp::Now());
  EXPECT_FALSE(Mgr().CheckUIIsShow<ArenaReceiveAwardPanel>());
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::ArenaTowerPanel>()) << "the ranking panel is not open";
  Tovik::HomePagePanel* home = Mgr().GetUIByAllUIDic<Tovik::HomePagePanel>();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->ArenaAward_btn.Resolve()->object()->activeSelf()) << "the HUD hides its reward button";

  // From the due ranking panel: the claim refreshes its countdown.
  Mgr().HideUI<Tovik::ArenaTowerPanel>();
  Data().rankingAwardTime = Tovik::TimeHelp::Now().AddDays(-30);
  ArenaRankingPanel* panel = OpenRanking();
  // A negative downTime is what makes the button open the claim; with time left the same button
  // opens the reward table.
  ASSERT_LT(panel->downTime, 0.0f);
  ASSERT_TRUE(ui.Tap("Body/Award_btn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<ArenaReceiveAwardPanel>());
  Watch("ArenaReceiveAwardPanel");
  ASSERT_TRUE(ui.Tap("Body/Reward_btn"));
  EXPECT_GT(panel->downTime, 0.0f);
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::ArenaTowerPanel>());
  EXPECT_TRUE(Mgr().CheckUIIsShow<ArenaRankingPanel>());
}

}  // namespace
