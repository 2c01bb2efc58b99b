/*
 * Checks how the arena's robots are created, refreshed each day and ranked against the player. The
 * fixture writes small tables for bands, names and avatars and seeds the shared random generator.
 * The creation and next-day tests copy the generator's state, replay the expected draws in the
 * same order and compare the outcome with what RobotMgr::OnInit made, so adding, dropping or
 * reordering a draw in the manager breaks them. The ranking test skips creation and sets the robot
 * list by hand.
 */
#include "systems/Arena/RobotMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Random.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/PlayerDataFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace {

using Tovik::RobotData;
using Tovik::RobotMgr;

// A robot is placed around floor within robotFloat, weight is the band's share of the draws, and
// dailyChange is the exclusive upper limit of a day's climb. On later days floor also serves as
// the band's upper edge.
struct Band {
  int floor, robotFloat, weight, dailyChange;
};

// Three bands (the first never climbs), 105 names, six avatars of which 11
// and 12 are the defaults, and a fixed seed.
class Robots : public pdtest::PlayerDataFixture {
 protected:
  // The seed is set after the new game is made, so draws during setup cannot shift the sequence,
  // and the log is cleared last, so Lines holds what the test itself caused.
  Robots() {
    SetBands({{10, 5, 3, 0}, {30, 5, 5, 3}, {60, 10, 2, 10}});
    std::string names;
    for (int i = 1; i <= 105; ++i)
      names += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) + R"(, "EnglishName": "Bot)" +
               std::to_string(i) + "\"}";
    PutTable("RankName_1", "[" + names + "]");
    PutTable("ChooseAvatar", R"([{"ID": 11, "AcquiescentIcon": 1}, {"ID": 12, "AcquiescentIcon": 1}, {"ID": 13},
                                 {"ID": 14}, {"ID": 15}, {"ID": 16}])");
    Mgr().data = NewGame();
    engine::Random::InitState(20250314);
    log.Clear();
  }

  // Writes the table the manager reads and keeps the same rows in bands_ for the replays; changing
  // one without the other would make the expected values wrong. Row IDs start at 1.
  void SetBands(const std::vector<Band>& bands) {
    bands_ = bands;
    std::string rows;
    for (size_t i = 0; i < bands.size(); ++i)
      rows += std::string(i ? "," : "") + R"({"ID": )" + std::to_string(i + 1) + R"(, "floor": )" +
              std::to_string(bands[i].floor) + R"(, "RobotFloat": )" + std::to_string(bands[i].robotFloat) +
              R"(, "weight": )" + std::to_string(bands[i].weight) + R"(, "DailyChange": )" +
              std::to_string(bands[i].dailyChange) + "}";
    PutTable("Arena_1", "[" + rows + "]");
  }

  // Copies the robots, because the list holds shared objects that OnInit changes in place; a list
  // of references would show the new values on both sides.
  std::vector<RobotData> Snapshot() {
    std::vector<RobotData> robots;
    for (const auto& r : *Mgr().data->RobotDataList) robots.push_back(*r);
    return robots;
  }
  // The upper bound is exclusive, so this gives 11 to 16, the six IDs of the avatar table.
  static int Avatar(engine::Pcg32& g) { return 11 + g.Range(0, 6); }

  std::vector<Band> bands_;
};

using Robot = std::tuple<int, std::string, int>;  // floor, name, avatar

// Results are compared as a multiset because robots on the same floor may end up in either order
// after sorting.
TEST_F(Robots, CreationDrawsBandFloorNameAndAvatarInThatOrderAndSortsHighestFirst) {
  // The same draws, replayed on a copy of the generator.
  engine::Pcg32 g;
  g.SetState(engine::Random::State());
  std::vector<std::string> pool;
  for (int i = 1; i <= 105; ++i) pool.push_back("Bot" + std::to_string(i));
  std::multiset<Robot> want;
  for (int n = 0; n < 100; ++n) {
    // 10 is the sum of the weights 3, 5 and 2. The running sums are 3, 8 and 10, so 2.9 takes the
    // first band, 3.0 the second and 8.0 the third; a draw of exactly 10 matches none and keeps
    // the last band set above.
    const float r = g.Range(0.0f, 10.0f);
    int sum = 0;
    Band band = bands_.back();
    for (const Band& b : bands_)
      if (r < static_cast<float>(sum += b.weight)) {
        band = b;
        break;
      }
    // The integer range leaves out its upper end, so the band at 30 with a float of 5 gives floors
    // 25 to 34.
    const int floor = band.floor + g.Range(-band.robotFloat, band.robotFloat);
    const int k = g.Range(0, static_cast<int>(pool.size()));
    const int avatar = Avatar(g);
    want.insert({floor, pool[static_cast<size_t>(k)], avatar});
    // A used name leaves the pool, which changes the range of the next draw. With 105 names for
    // 100 robots there are no repeats.
    pool.erase(pool.begin() + k);
  }

  RobotMgr::OnInit();
  ASSERT_TRUE(Mgr().data->RobotDataList);
  const std::vector<RobotData> robots = Snapshot();
  ASSERT_EQ(robots.size(), 100u);
  std::multiset<Robot> got;
  std::set<std::string> names;
  for (const RobotData& r : robots) {
    got.insert({r.TowerLayer, *r.name, r.avatarID});
    names.insert(*r.name);
  }
  EXPECT_EQ(got, want);
  EXPECT_EQ(names.size(), 100u);
  EXPECT_TRUE(std::is_sorted(robots.begin(), robots.end(),
                             [](const RobotData& a, const RobotData& b) { return a.TowerLayer > b.TowerLayer; }));
  // Equal end states show that the manager made exactly the replayed draws and no extra one.
  EXPECT_EQ(engine::Random::State(), g.State());

  const Tovik::ArenaTowerSave& arena = *Mgr().GetArenaTowerSave();
  EXPECT_EQ(arena.RenovateRobotTime, Tovik::TimeHelp::Now());
  EXPECT_EQ(Mgr().data->rankingAwardTime, Tovik::TimeHelp::Now());
  EXPECT_EQ(arena.challengesNum, 7);
  // The two default avatars are unlocked for the player as part of the same start.
  const auto& unlocked = *Mgr().GetUnlockAvatarID();
  EXPECT_EQ(std::vector<int32_t>(unlocked.begin(), unlocked.end()), (std::vector<int32_t>{11, 12}));
}

TEST_F(Robots, ASecondStartTheSameDayOnlyRepairsMissingAvatars) {
  RobotMgr::OnInit();
  auto& list = *Mgr().data->RobotDataList;
  // Zero and a negative ID both count as missing. The snapshot is taken after this damage, so the
  // comparison below covers just what the second start changed.
  list[3]->avatarID = 0;
  list[70]->avatarID = -2;
  std::vector<RobotData> before = Snapshot();
  engine.clock().Jump(3600);
  log.Clear();
  RobotMgr::OnInit();
  const std::vector<RobotData> after = Snapshot();
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].TowerLayer, before[i].TowerLayer) << i;
    EXPECT_EQ(after[i].name, before[i].name) << i;
    if (i == 3 || i == 70) {
      EXPECT_GE(after[i].avatarID, 11);
    } else {
      EXPECT_EQ(after[i].avatarID, before[i].avatarID) << i;
    }
  }
  // No log line means that the daily refresh, which writes one, did not run.
  EXPECT_TRUE(Lines().empty());
}

TEST_F(Robots, TheNextDayEachRobotClimbsWithinItsBandsDailyChange) {
  RobotMgr::OnInit();
  const std::vector<RobotData> before = Snapshot();
  engine.clock().Jump(24 * 3600);
  // Replayed: for each robot in list order a climb, then the avatar roll.
  engine::Pcg32 g;
  g.SetState(engine::Random::State());
  std::map<std::string, std::pair<int, int>> want;  // name -> floor, avatar
  for (const RobotData& r : before) {
    // The band is the first whose floor is at or above the robot's, and the last one if there is
    // none. A robot on 14 therefore uses the band at 30 and climbs 0 to 2, one on 31 uses the band
    // at 60 and climbs 0 to 9, and one on 10 or lower stays.
    auto band = std::find_if(bands_.begin(), bands_.end(), [&](const Band& b) { return b.floor >= r.TowerLayer; });
    const Band& b = band == bands_.end() ? bands_.back() : *band;
    const int climb = g.Range(0, b.dailyChange);
    // For the first band the range is empty and has to give 0, which the second half of the
    // condition allows.
    EXPECT_TRUE(climb >= 0 && (climb < b.dailyChange || climb == 0)) << *r.name;
    // The values 0 to 4 out of 100 give a 5 percent chance of a new avatar. The avatar draw is
    // made just in that case, so the replay has to branch in the same way.
    const int avatar = g.Range(0, 100) <= 4 ? Avatar(g) : r.avatarID;
    // Keyed by name, because climbing can change the order of the list and names are unique here.
    want[*r.name] = {r.TowerLayer + climb, avatar};
  }
  RobotMgr::OnInit();
  const std::vector<RobotData> after = Snapshot();
  int unchangedFirstBand = 0;
  for (const RobotData& r : after) {
    EXPECT_EQ(std::make_pair(r.TowerLayer, r.avatarID), want[*r.name]) << *r.name;
    if (r.TowerLayer <= 10) ++unchangedFirstBand;
  }
  // Makes sure the seed really produced robots in the band that does not climb; otherwise that
  // case would pass untested.
  EXPECT_GT(unchangedFirstBand, 0);
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end(),
                             [](const RobotData& a, const RobotData& b) { return a.TowerLayer > b.TowerLayer; }));
  EXPECT_EQ(Mgr().GetArenaTowerSave()->RenovateRobotTime, Tovik::TimeHelp::Now());
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "I 刷新一次排行"), 1);
}

TEST_F(Robots, TheRankingPlacesThePlayerAmongTheRobotsOrByTheBandBelowThem) {
  // Rows 0-9 on floors 10, 20, .. 100; robots on floors 200 down to 101.
  std::vector<Band> bands;
  for (int i = 1; i <= 10; ++i) bands.push_back({10 * i, 0, 1, 0});
  SetBands(bands);
  auto list = std::make_shared<engine::nrbf::List<Tovik::SaveRef<RobotData>>>();
  // Index i stands on floor 200 - i, so the list is sorted highest first without running OnInit.
  for (int i = 0; i < 100; ++i) {
    auto r = std::make_shared<RobotData>();
    r->TowerLayer = 200 - i;
    list->push_back(r);
  }
  Mgr().data->RobotDataList = list;
  struct Case {
    int layer, ranking;
    const char* what;
  };
  // Among the robots the place is one more than the index of the first robot below the player: on
  // 150 that is index 51, on floor 149, which gives 52. Below the robots the first row whose floor
  // reaches the player decides: 35 is reached by row 3, on floor 40, which gives 3000.
  const std::vector<Case> cases = {
      {101, 100, "on the lowest robot's floor"},
      {102, 100, "above only the lowest"},
      {150, 52, "above the robots from index 51 down"},
      {201, 1, "above every robot"},
      {5, 5000, "below all, reached by row 0"},
      {35, 3000, "reached by row 3"},
      {75, 500, "reached by row 7"},
      {95, 100, "reached only by row 9"},
  };
  for (const Case& c : cases) {
    Mgr().GetArenaTowerSave()->TowerLayer = c.layer;
    EXPECT_EQ(RobotMgr::SetPlayerRanking(), c.ranking) << c.what;
    EXPECT_EQ(Mgr().GetArenaTowerSave()->ranking, c.ranking) << c.what;
  }
  // Without a list the answer is 100, even on floor 5, where the same table gave 5000 while robots
  // existed.
  Mgr().data->RobotDataList = nullptr;
  Mgr().GetArenaTowerSave()->TowerLayer = 5;
  EXPECT_EQ(RobotMgr::SetPlayerRanking(), 100) << "no robots";
}

// With no weight there is nothing to draw from, so the list has to stay unset, not empty, with a
// single error line.
TEST_F(Robots, WeightsSummingToZeroMakeNoRobotsAndSayWhy) {
  SetBands({{10, 5, 0, 1}, {20, 5, 0, 1}});
  RobotMgr::OnInit();
  EXPECT_FALSE(Mgr().data->RobotDataList);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("E ", 0), 0u);
}

TEST_F(Robots, ADrawEqualToTheTotalTakesTheLastBand) {
  // The last band weighs nothing, so only a draw of exactly the total reaches it.
  SetBands({{10, 0, 2, 0}, {99, 0, 0, 0}});
  // A state whose next output is all ones: the float draw's upper end.
  engine::Random::SetState({0x07FFFE0000000000ULL, 109});
  RobotMgr::OnInit();
  const std::vector<RobotData> robots = Snapshot();
  ASSERT_EQ(robots.size(), 100u);
  // The first draw equals the total of 2 and is not below either running sum, so that robot takes
  // the last band and sorts to the front. The next one on floor 10 shows that the other draws fell
  // in the first band.
  EXPECT_EQ(robots.front().TowerLayer, 99);
  EXPECT_EQ(robots[1].TowerLayer, 10);
}

// Two names cannot cover 100 robots, so repeats are expected, and the shortage must be logged
// once, not for each robot.
TEST_F(Robots, AShortNamePoolIsRefilledOnceWithOneError) {
  PutTable("RankName_1", R"([{"id": 1, "EnglishName": "A"}, {"id": 2, "EnglishName": "B"}])");
  RobotMgr::OnInit();
  const std::vector<RobotData> robots = Snapshot();
  ASSERT_EQ(robots.size(), 100u);
  for (const RobotData& r : robots) EXPECT_TRUE(*r.name == "A" || *r.name == "B");
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("E ", 0) == 0; }), 1);
}

}  // namespace

namespace {

// The player data reaches the robots through its table of parts: asking for
// the list of a save without robots makes them.
TEST_F(Robots, ThePlayerDataMakesTheRobotsWhenAskedForThem) {
  // The test does not call OnInit itself; the list is filled by asking for it.
  const Tovik::SaveList<Tovik::SaveRef<RobotData>> robots = Mgr().GetRobotDataList();
  ASSERT_TRUE(robots);
  EXPECT_EQ(robots->size(), 100u);
}

}  // namespace
