/*
 * Builds the robot ladder once, moves it upward on later days and places the player on it. OnInit
 * picks between CreateRobots and RenovateRankingLing by whether the save already has a list, and
 * both finish by sorting through CompareToRobot_floos. SetPlayerRanking relies on that order,
 * since it reads the last entry as the lowest robot and walks up from there. The list and the
 * arena record in the save are the shared state, so any code that changes a robot's floor must
 * sort again before a ranking is asked for.
 */
#include "systems/Arena/RobotMgr.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Arena.hpp"
#include "tables/gen/ChooseAvatar.hpp"
#include "tables/gen/RankName.hpp"

namespace Tovik {

namespace {

// The ranking of a player below every robot, by the first Arena row (of the
// first nine) whose floor the player's floor reaches.
constexpr std::array<int, 9> kBandRanking = {5000, 5000, 5000, 3000, 1000, 1000, 500, 500, 500};
constexpr int kUnranked = 100;
// Out of 100: the chance of a robot changing its avatar at a refresh.
constexpr int kNewAvatarChance = 4;

// The ID of a ChooseAvatar row at a random index (0 without rows; the draw is made either way).
int RandomAvatar() {
  const std::vector<ChooseAvatar_PropertyBase>& rows = ChooseAvatar_DataGetter::GetArray();
  const int32_t k = engine::Random::Range(0, static_cast<int32_t>(rows.size()));
  return rows.empty() ? 0 : rows[static_cast<size_t>(k)].ID;
}

bool SameDay(const engine::DateTime& a, const engine::DateTime& b) {
  // All three fields are compared, so the same day number in another month or year counts as a new
  // day.
  return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

}  // namespace

void RobotMgr::OnInit() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  mgr.GetArenaTowerSave();
  if (!mgr.data) return;
  // A null list decides, not an empty one: a list that exists but has no entries goes to the
  // refresh.
  if (!mgr.data->RobotDataList) {
    CreateRobots();
  } else {
    RenovateRankingLing();
  }
}

void RobotMgr::CreateRobots() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const std::vector<Arena_PropertyBase>& bands = Arena_DataGetter::GetArray();
  int64_t total = 0;
  for (const Arena_PropertyBase& band : bands) total += band.weight;
  // Returning before the list is assigned leaves it null, so the next OnInit tries the creation
  // again.
  if (total <= 0) {
    engine::Log::Error("排行机器人：竞技场权重之和不大于 0，没有生成机器人");
    return;
  }
  const std::vector<RankName_PropertyBase>& names = RankName_DataGetter::GetArray();
  // A working copy: each name drawn is removed from it, so names drawn from table rows do not
  // repeat a row until the pool has run dry.
  std::vector<RankName_PropertyBase> pool(names.begin(), names.end());
  bool refilled = false;

  auto list = std::make_shared<engine::nrbf::List<SaveRef<RobotData>>>();
  mgr.data->RobotDataList = list;
  for (int n = 0; n < kRobotCount; ++n) {
    const float r = engine::Random::Range(0.0f, static_cast<float>(total));
    // A draw equal to the total passes every band: it takes the last.
    const Arena_PropertyBase* chosen = &bands.back();
    int64_t sum = 0;
    // Weighted choice by running sum. With weights 10, 30 and 60, a draw of 25 is not below 10 but
    // is below 40, so the second band is taken.
    for (const Arena_PropertyBase& band : bands) {
      sum += band.weight;
      if (r < static_cast<float>(sum)) {
        chosen = &band;
        break;
      }
    }
    auto robot = std::make_shared<RobotData>();
    // The spread lies on both sides of the band's floor: a floor of 50 with a RobotFloat of 5
    // keeps the robot within 45 to 55.
    robot->TowerLayer = chosen->floor + engine::Random::Range(-chosen->RobotFloat, chosen->RobotFloat);
    list->push_back(robot);

    if (pool.empty() && !names.empty()) {
      if (!refilled) engine::Log::Error("排行机器人：名字表不足 100 行，名字将重复");
      refilled = true;
      pool.assign(names.begin(), names.end());
    }
    // The draws for one robot run in the order band, floor, name, avatar. Swapping them would give
    // different robots from the same random sequence.
    const int32_t k = engine::Random::Range(0, static_cast<int32_t>(pool.size()));
    robot->avatarID = RandomAvatar();
    if (!pool.empty()) {
      robot->name = pool[static_cast<size_t>(k)].EnglishName;
      pool.erase(pool.begin() + k);
    } else {
      robot->name = std::string();
    }
  }
  CompareToRobot_floos();

  SaveRef<ArenaTowerSave> arena = mgr.GetArenaTowerSave();
  const engine::DateTime now = TimeHelp::Now();
  // Stamping today here keeps a second OnInit on the same day from moving the new robots.
  arena->RenovateRobotTime = now;
  arena->challengesNum = Const_DataGetter::Data().maxChallengesNum;
  mgr.data->rankingAwardTime = now;
  mgr.UnlockAvatarID(0, 0, 0);
}

void RobotMgr::RenovateRankingLing() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (!mgr.data || !mgr.data->RobotDataList) return;
  SaveRef<ArenaTowerSave> arena = mgr.GetArenaTowerSave();
  auto& robots = *mgr.data->RobotDataList;
  // Older saves kept robots without an avatar.
  for (SaveRef<RobotData>& robot : robots)
    if (robot && robot->avatarID <= 0) robot->avatarID = RandomAvatar();

  const engine::DateTime now = TimeHelp::Now();
  // The avatar repair above stands before this test on purpose of order: it also reaches robots on
  // a day that has already had its refresh.
  if (SameDay(now, arena->RenovateRobotTime)) return;
  // The stamp jumps straight to today, so a player who returns after a week gets one climb, not
  // seven.
  arena->RenovateRobotTime = now;
  engine::Log::Info("刷新一次排行");
  const std::vector<Arena_PropertyBase>& bands = Arena_DataGetter::GetArray();
  for (SaveRef<RobotData>& robot : robots) {
    if (!robot) continue;
    int32_t dailyChange = 0;
    if (!bands.empty()) {
      // Takes the first row whose floor is at least the robot's, which relies on rows in rising
      // order. With floors 10, 20 and 30, a robot on 15 uses the second row and one on 35 falls
      // back to the last.
      auto band = std::find_if(bands.begin(), bands.end(),
                               [&](const Arena_PropertyBase& row) { return row.floor >= robot->TowerLayer; });
      dailyChange = (band == bands.end() ? bands.back() : *band).DailyChange;
    }
    robot->TowerLayer += engine::Random::Range(0, dailyChange);
    if (engine::Random::Range(0, 100) <= kNewAvatarChance) robot->avatarID = RandomAvatar();
  }
  // Robots climb by different amounts and can overtake each other, so the order has to be rebuilt.
  CompareToRobot_floos();
}

void RobotMgr::CompareToRobot_floos() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (!mgr.data || !mgr.data->RobotDataList) return;
  auto& robots = *mgr.data->RobotDataList;
  // A null entry of a damaged save sorts lowest.
  auto floor = [](const SaveRef<RobotData>& r) { return r ? r->TowerLayer : INT32_MIN; };
  // Stable, so equal floors come out the same on every standard library.
  std::stable_sort(robots.begin(), robots.end(),
                   [&](const SaveRef<RobotData>& a, const SaveRef<RobotData>& b) { return floor(a) < floor(b); });
  // Puts the highest floor first and also turns equal floors round: A then B, both on 12, come out
  // as B then A.
  std::reverse(robots.begin(), robots.end());
}

int RobotMgr::SetPlayerRanking() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  SaveRef<ArenaTowerSave> arena = mgr.GetArenaTowerSave();
  if (!arena) return kUnranked;
  auto store = [&](int ranking) {
    arena->ranking = ranking;
    return ranking;
  };
  if (!mgr.data->RobotDataList || mgr.data->RobotDataList->empty()) return store(kUnranked);
  const auto& robots = *mgr.data->RobotDataList;
  auto floor = [](const SaveRef<RobotData>& r) { return r ? r->TowerLayer : INT32_MIN; };
  const int layer = arena->TowerLayer;
  // Below the lowest robot the ranking is an estimate from the band table: when the fifth row is
  // the first to reach the player's floor, the result is 1000. If none of the rows looked at
  // reaches it, the code goes on to the loop below, which leaves kUnranked.
  if (layer < floor(robots.back())) {
    const std::vector<Arena_PropertyBase>& bands = Arena_DataGetter::GetArray();
    for (size_t i = 0; i < kBandRanking.size() && i < bands.size(); ++i)
      if (bands[i].floor >= layer) return store(kBandRanking[i]);
  }
  int ranking = kUnranked;
  // Climbs from the lowest robot while the player is strictly higher, taking over each beaten
  // robot's place. Against floors 40, 30 and 20, a player on 35 passes two robots and ranks 2,
  // while one on 30 only ties with the middle robot and ranks 3.
  for (size_t i = robots.size(); i-- > 0 && floor(robots[i]) < layer;) ranking = static_cast<int>(i) + 1;
  return store(ranking);
}

}  // namespace Tovik
