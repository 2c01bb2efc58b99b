// The shipped facility tables keep the windows off their fallbacks: the
// runway has a star threshold for every step it sells, and the one global
// fountain level means the same row count in every chapter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/gen/Fountain.hpp"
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
}

}  // namespace
