// The lookup rules, fallbacks and messages that every generated table family
// shares, on small fixture tables of each kind (single, per chapter, same-id
// runs, no key column, empty).

#include <gtest/gtest.h>

#include <type_traits>

#include "TableResources.hpp"
#include "engine/base/Log.hpp"
#include "tables/TableContext.hpp"
#include "tables/gen/AllTables.hpp"

using engine::LogCapture;
using engine::LogType;
using namespace Tovik;

namespace {

// Tests rely on an empty cache at the start, as several replace or remove a text before its first
// load.
class TableFamily : public ::testing::Test {
 protected:
  tabletest::TableResources resources;
  LogCapture log;
};

TEST_F(TableFamily, ByIdTakesTheFirstMatchAndFallsBackToRowZeroWithTheMessage) {
  struct Case {
    int id;
    int expectedGold;
    const char* message;  // logged at error level, or none
  };
  const Case cases[] = {
      {1, 100, nullptr},
      {2, 200, nullptr},  // two rows carry id 2: the earlier one answers
      {3, 300, nullptr},
      {99, 100, "表格：Task 中找不到ID： 99"},
      {-1, 100, "表格：Task 中找不到ID： -1"},
  };
  for (const Case& c : cases) {
    // The log is compared as a whole list, so messages of the previous case must go first.
    log.Clear();
    const Task_PropertyBase& row = Task_DataGetter::GetDataByID(c.id);
    // The fallback is a real row: id 99 answers with row zero's 100 gold, and only the logged
    // message tells it apart from a hit on id 1.
    EXPECT_EQ(row.RewardGold, c.expectedGold) << "id " << c.id;
    if (c.message) {
      EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
    }
  }
}

TEST_F(TableFamily, SameIdCountsOnlyTheFirstRunOfTheKey) {
  // Keys in row order: 5, 5, 6, 5.
  struct Case {
    int id, lev;
    int expectedLevel;
    const char* message;
  };
  // The second number counts from 0 within the run. For key 5 the run is rows 0 and 1, so 1 gives
  // level 2, while 2 would land on the row of key 6 and falls back to row zero.
  const Case cases[] = {
      {5, 0, 1, nullptr},
      {5, 1, 2, nullptr},
      {5, 2, 1, "表格：FruitLevelData 中找不到ID： 5_lev:2"},  // the last row is never reached
      {6, 0, 1, nullptr},
      {6, 1, 1, "表格：FruitLevelData 中找不到ID： 6_lev:1"},
      {5, -1, 1, "表格：FruitLevelData 中找不到ID： 5_lev:-1"},
      {7, 0, 1, "表格：FruitLevelData 中找不到ID： 7_lev:0"},
  };
  for (const Case& c : cases) {
    log.Clear();
    const FruitLevelData_PropertyBase& row = FruitLevelData_DataGetter::GetDataBySameID(c.id, c.lev);
    EXPECT_EQ(row.level, c.expectedLevel) << c.id << "/" << c.lev;
    // Row zero also has level 1, so the level alone cannot tell a hit on key 6 from the fallback;
    // the water amount can.
    if (c.id == 6 && !c.message) {
      EXPECT_EQ(row.UpNeedWater, 30);
    }
    if (c.message) {
      EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
    }
  }
}

TEST_F(TableFamily, ByIndexOutsideTheRowsLogsTheIndexAndGivesRowZero) {
  const int length = Task_DataGetter::GetArrayLenth();
  ASSERT_EQ(length, 4);
  // With four rows, `length` is the first index past the end, the case an off-by-one check would
  // let through.
  for (int index : {-1, length, 1000}) {
    log.Clear();
    EXPECT_EQ(Task_DataGetter::GetDataByIndex(index).TaskID, 1);
    EXPECT_EQ(log.Messages(LogType::Error),
              std::vector<std::string>{"表格：Task 中下标越界： " + std::to_string(index)});
  }
  EXPECT_EQ(Task_DataGetter::GetDataByIndex(3).Beizhu, "店铺升级");
}

TEST_F(TableFamily, ArrayIsTheCachedObjectAndLengthIsItsSize) {
  const auto& first = Task_DataGetter::GetArray();
  const auto& second = Task_DataGetter::GetArray();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(&first, &Task_DataGetter::GetData().DataArray);
  EXPECT_EQ(static_cast<size_t>(Task_DataGetter::GetArrayLenth()), first.size());
  // Callers may hold the row's address, which belongs to the cached table.
  EXPECT_EQ(&Task_DataGetter::GetDataByIndex(2), &first[2]);  // rows are served by reference, never copied
}

TEST_F(TableFamily, CurrentChapterIsReadAtEveryCallAndEachVariantLoadsOnce) {
  int chapter = 1;
  // The lambda holds `chapter` by reference, so assigning the variable below changes what the next
  // table call sees.
  TableContext::SetCurrentChapterProvider([&] { return chapter; });
  const auto* chapterOne = &Task_DataGetter::GetArray();
  EXPECT_EQ(Task_DataGetter::GetDataByID(1).RewardGold, 100);
  // A chapter is loaded at its first use, not together with the others.
  EXPECT_FALSE(Task_DataGetter::IsLoaded(2));

  chapter = 2;
  EXPECT_EQ(Task_DataGetter::GetDataByID(1).RewardGold, 7000);
  EXPECT_EQ(Task_DataGetter::GetArrayLenth(), 1);

  // Both variants stay cached: with the texts gone, nothing is read again.
  resources.Remove("Task_1");
  resources.Remove("Task_2");
  chapter = 1;
  // The same address proves that switching chapters and back did not rebuild the first table.
  EXPECT_EQ(&Task_DataGetter::GetArray(), chapterOne);
  EXPECT_EQ(Task_DataGetter::GetDataByID(1).RewardGold, 100);
  EXPECT_EQ(Task_DataGetter::GetDataByID(1, 2).RewardGold, 7000);  // an explicit chapter needs no provider
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TableFamily, AChapterWithoutVariantLogsAndServesChapterOne) {
  // Values below, above and far from the two existing chapters 1 and 2 all take the same fallback,
  // with exactly one message.
  for (int chapter : {0, 3, -2}) {
    log.Clear();
    EXPECT_EQ(Task_DataGetter::GetDataByID(1, chapter).RewardGold, 100) << chapter;
    EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"找不到数据"});
  }
  // A provider answering a chapter that does not exist is treated the same way.
  TableContext::SetCurrentChapterProvider([] { return 7; });
  log.Clear();
  // Only the left call logs: it asks the provider, gets 7 and falls back. The right one names
  // chapter 1 and finds it, so the count is 1.
  EXPECT_EQ(&Task_DataGetter::GetArray(), &Task_DataGetter::GetArray(1));
  EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(TableFamily, AnEmptyVariantAnswersTheDefaultRowWithTheMessages) {
  EXPECT_EQ(Lottery_DataGetter::GetArrayLenth(), 0);
  // A table with no rows is still a successful load, which is why the log below holds only the two
  // lookup messages.
  EXPECT_TRUE(Lottery_DataGetter::IsLoaded());
  const Lottery_PropertyBase& byId = Lottery_DataGetter::GetDataByID(1);
  const Lottery_PropertyBase& byIndex = Lottery_DataGetter::GetDataByIndex(0);
  // With no row zero to fall back to, both lookups return one shared default row.
  EXPECT_EQ(&byId, &byIndex);
  EXPECT_EQ(byId.ID, 0);
  EXPECT_EQ(byId.rewardNum, 0);
  EXPECT_TRUE(byId.icon.empty());
  EXPECT_EQ(log.Messages(LogType::Error),
            (std::vector<std::string>{"表格：Lottery 中找不到ID： 1", "表格：Lottery 中下标越界： 0"}));
}

TEST_F(TableFamily, AFailedLoadLeavesNoCacheAndTheNextCallTriesAgain) {
  // 5.5 does not fit an int column, and the load fails instead of cutting it to 5.
  resources.Put("Task_1", R"([{"TaskID": 1, "RewardGold": 5.5}])");
  const Task_PropertyBase& row = Task_DataGetter::GetDataByID(1);
  // Id 0 marks the default row; a fallback to a loaded row zero would have given 1.
  EXPECT_EQ(row.TaskID, 0);  // no table: the default row
  EXPECT_FALSE(Task_DataGetter::IsLoaded());
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error,
                                    "config table Task not loaded: Task_1_JsonData: row 0: column "
                                    "\"RewardGold\" (int): cannot take 5.5"))
      << log.Describe();

  // Unlike the constants record, a table does not remember its failure, so the corrected text is
  // read without clearing any cache.
  resources.Put("Task_1", R"([{"TaskID": 1, "RewardGold": 5}])");
  EXPECT_EQ(Task_DataGetter::GetDataByID(1).RewardGold, 5);
  EXPECT_TRUE(Task_DataGetter::IsLoaded());
}

TEST_F(TableFamily, AMissingTextIsLoggedAndNotCached) {
  resources.Remove("Task_1");
  // A missing text and an empty table both give length 0; IsLoaded tells them apart, false here
  // and true for the empty one.
  EXPECT_EQ(Task_DataGetter::GetArrayLenth(), 0);
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error,
                                    "no text asset \"AutoGeneratedCode/GameDatas/Task_1_JsonData\" in the built-in "
                                    "resources"))
      << log.Describe();
  EXPECT_FALSE(Task_DataGetter::IsLoaded());
}

TEST_F(TableFamily, SingleAndKeylessTablesAnswerWithoutAChapter) {
  const ChapterMap_PropertyBase& two = ChapterMap_DataGetter::GetDataByID(2);
  EXPECT_EQ(two.CoudStar, 300);
  EXPECT_EQ(ChapterMap_DataGetter::GetDataByIndex(0).ID, 1);

  EXPECT_EQ(vipRoom_DataGetter::GetArrayLenth(), 2);
  EXPECT_EQ(vipRoom_DataGetter::GetDataByIndex(1).probability, 45);
  EXPECT_EQ(vipRoom_DataGetter::GetDataByIndex(1).UpNeedGold, engine::BigInteger(25000));

  EXPECT_EQ(CustomerFlow_DataGetter::GetDataByIndex(1).upNeedGold, engine::BigInteger(2500));
  // The number has 30 digits, far beyond 64 bits, so it is compared as text.
  EXPECT_EQ(CustomerFlow_DataGetter::GetDataByIndex(0, 2).upNeedGold.ToString(), "123456789012345678901234567890");
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TableFamily, RowsKeepEveryValueExactly) {
  const ChapterMap_PropertyBase& one = ChapterMap_DataGetter::GetDataByID(1);
  // Forty digits would be rounded by a double and would overflow a 64-bit integer, so this passes
  // only if the digits reach BigInteger untouched.
  EXPECT_EQ(one.InitGold.ToString(), "1234567890123456789012345678901234567890");
  EXPECT_EQ(ChapterMap_DataGetter::GetDataByID(2).InitGold.ToString(), "-9876543210987654321098765432109876543210");
  EXPECT_EQ(one.MapNae, (std::vector<int32_t>{42, 1}));
  EXPECT_FALSE(one.wisdomTip.has_value());  // null stays "no array"
  ASSERT_TRUE(one.peopleNae.has_value());   // [] is an array without elements
  EXPECT_TRUE(one.peopleNae->empty());
  EXPECT_TRUE(one.mapJumpSceneBg.empty());                                         // a null text reads as empty
  EXPECT_FALSE(ChapterMap_DataGetter::GetDataByID(2).AchievementNae.has_value());  // key missing: default
  EXPECT_EQ(ChapterMap_DataGetter::GetDataByID(2).MaxStarLev, 0);

  EXPECT_EQ(FruitLevelData_DataGetter::GetDataByIndex(1).SkillEffect, 3.0f);  // an integer in a float column
  // 0.25 is exact in binary, so the float can be compared directly.
  EXPECT_EQ(FruitLevelData_DataGetter::GetDataByIndex(2).SkillEffect, 0.25f);
  EXPECT_EQ(Task_DataGetter::GetDataByIndex(2).RewarDiamond, 0);  // missing key keeps 0
}

TEST_F(TableFamily, PlainAndScrambledTextsLoadAlike) {
  // LanguageConfig is stored plain, RankName_1 scrambled (the list names "RankName", not the asset).
  EXPECT_EQ(LanguageConfig_DataGetter::GetDataByID(11).CountryName, "ไทย");
  EXPECT_EQ(RankName_DataGetter::GetDataByID(1).ChineseName, "小明");
  EXPECT_EQ(RankName_DataGetter::GetDataByID(1, 2).PlayerRandNameEN, "Lisa");
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TableFamily, ColumnListsFollowTheRowOrder) {
  // The repeated 2 stays: column lists have one entry per row, not per key.
  EXPECT_EQ(Task_DataGetter::GetTaskIDProptyList(), (std::vector<int32_t>{1, 2, 2, 3}));
  // The 999 belongs to the second row of id 2, which GetDataByID never returns; the list still
  // shows it.
  EXPECT_EQ(Task_DataGetter::GetData().GetRewardGoldProptyList(), (std::vector<int32_t>{100, 200, 999, 300}));
  const auto stars = vipRoom_DataGetter::GetNeedStarProptyList();
  EXPECT_EQ(stars, (std::vector<int32_t>{10, 40}));
}

// Shapes that the declarations' deviations give the classes.
template <class G>
concept HasDescList = requires {
  G::GetDescProptyList();
};
// Asks only whether the call compiles, so a table without a key column can be checked without
// running anything.
template <class G>
concept HasById = requires {
  G::GetDataByID(1);
};
template <class G>
concept HasSameId = requires {
  G::GetDataBySameID(1, 0);
};

// For this table the list exists on the data class but not as a static shortcut on the getter, as
// this line and the next pin down. A change to either stops the build.
static_assert(!HasDescList<TouchAd_DataGetter>);
static_assert(requires(const TouchAd_DataBase& d) { d.GetDescProptyList(); });
static_assert(HasDescList<ChooseAvatar_DataGetter>);
// The chapter variants share one base, so code can serve either through a reference to it.
static_assert(std::is_base_of_v<ArenaTower_DataBase, ArenaTower_1_Data>);
static_assert(std::is_base_of_v<ArenaTower_DataBase, ArenaTower_2_Data>);
static_assert(!HasById<vipRoom_DataGetter> && !HasById<TStageUp_DataGetter> && HasById<Worker_DataGetter>);
// Lookup by run exists only where the table is declared with repeated ids.
static_assert(HasSameId<WorkerLevel_DataGetter> && !HasSameId<Worker_DataGetter>);
// The getter is used through its static functions and cannot be created without arguments.
static_assert(!std::is_constructible_v<Worker_DataGetter>);

}  // namespace
