// The shipped facility tables keep the windows off their fallbacks: the
// runway has a star threshold for every step it sells, the one global
// fountain level means the same row count in every chapter, an advancer's
// clerk steps open no more lanes or seats than it has, and a live room names
// one item for each of its ten tabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "facilities/Promote/PromoteMgr.hpp"
#include "tables/gen/Advancer.hpp"
#include "tables/gen/Fountain.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/LiveRoom_DressConfig.hpp"
#include "tables/gen/TStageUp.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

// What breaks the rules, one line each; empty when the tables hold.
std::vector<std::string> RunwayProblems(const Tovik::TStageUp_PropertyBase& row) {
  std::vector<std::string> out;
  const size_t stars = row.addSuccRateStar ? row.addSuccRateStar->size() : 0;
  if (static_cast<int>(stars) < row.maxSuccRate)
    out.push_back("addSuccRateStar has " + std::to_string(stars) + " entries for " + std::to_string(row.maxSuccRate) +
                  " steps");
  return out;
}
std::vector<std::string> FountainProblems(const std::vector<int>& rowsByChapter) {
  std::vector<std::string> out;
  for (size_t i = 1; i < rowsByChapter.size(); ++i)
    if (rowsByChapter[i] != rowsByChapter[0])
      out.push_back("chapter " + std::to_string(i + 1) + " has " + std::to_string(rowsByChapter[i]) +
                    " fountain rows, chapter 1 " + std::to_string(rowsByChapter[0]));
  if (!rowsByChapter.empty() && rowsByChapter[0] <= 0) out.push_back("no fountain rows");
  return out;
}

// places: the lanes or seats the advancer has; its clerk level starts at 1
// and each price opens one more.
std::vector<std::string> ClerkProblems(const Tovik::Advancer_PropertyBase& row, int places) {
  std::vector<std::string> out;
  const int steps = row.UpClerkCountCoudGold ? static_cast<int>(row.UpClerkCountCoudGold->size()) : 0;
  if (steps + 1 > places)
    out.push_back("advancer " + std::to_string(row.ID) + " sells " + std::to_string(steps) + " clerk steps for " +
                  std::to_string(places) + " places");
  return out;
}
// The places of advancer id: its people cap, and for the lanes also their count.
int Places(const Tovik::Advancer_PropertyBase& row) {
  return row.ID == 1 ? std::min(row.maxPeople, Tovik::PromoteMgr::queueLineNum1) : row.maxPeople;
}
// hasConfig: whether a dress item id has its config row.
std::vector<std::string> LiveRoomProblems(const Tovik::LiveRoomBase_PropertyBase& row,
                                          const std::function<bool(int)>& hasConfig) {
  std::vector<std::string> out;
  const size_t items = row.PropsId ? row.PropsId->size() : 0;
  if (items != 10)
    out.push_back("live room " + std::to_string(row.LiveRoomID) + " names " + std::to_string(items) + " items");
  if (row.PropsId)
    for (int32_t id : *row.PropsId)
      if (!hasConfig(id)) out.push_back("item " + std::to_string(id) + " has no dress config");
  return out;
}

using FacilityTables = roomstest::RoomsGame;

TEST_F(FacilityTables, TheShippedTablesHoldEveryRule) {
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    ASSERT_GT(Tovik::TStageUp_DataGetter::GetArrayLenth(chapter), 0);
    EXPECT_EQ(RunwayProblems(Tovik::TStageUp_DataGetter::GetDataByIndex(0, chapter)), std::vector<std::string>{});
  }
  EXPECT_EQ(
      FountainProblems({Tovik::Fountain_DataGetter::GetArrayLenth(1), Tovik::Fountain_DataGetter::GetArrayLenth(2)}),
      std::vector<std::string>{});
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    ASSERT_GE(Tovik::Advancer_DataGetter::GetArrayLenth(chapter), 2);
    for (const Tovik::Advancer_PropertyBase& row : Tovik::Advancer_DataGetter::GetArray(chapter))
      EXPECT_EQ(ClerkProblems(row, Places(row)), std::vector<std::string>{});
    const auto& configs = Tovik::LiveRoom_DressConfig_DataGetter::GetArray(chapter);
    auto hasConfig = [&](int id) {
      return std::any_of(configs.begin(), configs.end(), [id](const auto& c) { return c.PropId == id; });
    };
    ASSERT_GT(Tovik::LiveRoomBase_DataGetter::GetArrayLenth(chapter), 0);
    for (const Tovik::LiveRoomBase_PropertyBase& row : Tovik::LiveRoomBase_DataGetter::GetArray(chapter))
      EXPECT_EQ(LiveRoomProblems(row, hasConfig), std::vector<std::string>{});
  }
}

TEST(FacilityTableRules, EachBrokenFixtureIsCaught) {
  Tovik::TStageUp_PropertyBase runway;
  runway.maxSuccRate = 5;
  runway.addSuccRateStar = std::vector<int32_t>{1, 2, 3, 4};
  EXPECT_EQ(RunwayProblems(runway).size(), 1u) << "one threshold short";
  runway.addSuccRateStar->push_back(5);
  EXPECT_TRUE(RunwayProblems(runway).empty());
  runway.addSuccRateStar.reset();
  EXPECT_EQ(RunwayProblems(runway).size(), 1u) << "no thresholds at all";

  EXPECT_EQ(FountainProblems({10, 9}).size(), 1u);
  EXPECT_EQ(FountainProblems({0, 0}).size(), 1u);
  EXPECT_TRUE(FountainProblems({10, 10}).empty());

  Tovik::Advancer_PropertyBase lanes;
  lanes.ID = 1;
  lanes.maxPeople = 3;
  lanes.UpClerkCountCoudGold = std::vector<engine::BigInteger>(2, engine::BigInteger(1));
  EXPECT_TRUE(ClerkProblems(lanes, Places(lanes)).empty()) << "two steps open lanes 2 and 3";
  lanes.UpClerkCountCoudGold->push_back(engine::BigInteger(1));
  EXPECT_EQ(ClerkProblems(lanes, Places(lanes)).size(), 1u) << "a step to a fourth lane";
  lanes.maxPeople = 5;
  EXPECT_EQ(ClerkProblems(lanes, Places(lanes)).size(), 1u) << "the lanes are three whatever the cap";
  Tovik::Advancer_PropertyBase station = lanes;
  station.ID = 2;
  EXPECT_TRUE(ClerkProblems(station, Places(station)).empty()) << "the station's seats go to its cap";
  station.maxPeople = 3;
  EXPECT_EQ(ClerkProblems(station, Places(station)).size(), 1u);

  Tovik::LiveRoomBase_PropertyBase live;
  live.LiveRoomID = 1;
  live.PropsId = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  auto all = [](int) { return true; };
  EXPECT_TRUE(LiveRoomProblems(live, all).empty());
  EXPECT_EQ(LiveRoomProblems(live, [](int id) { return id != 7; }).size(), 1u) << "an item without its config";
  live.PropsId->pop_back();
  EXPECT_EQ(LiveRoomProblems(live, all).size(), 1u) << "nine items for ten tabs";
  live.PropsId.reset();
  EXPECT_EQ(LiveRoomProblems(live, all).size(), 1u) << "no items at all";
}

}  // namespace
