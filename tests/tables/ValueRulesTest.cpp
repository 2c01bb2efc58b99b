// The value rules of table texts, through the generated readers: which cell
// values each column kind accepts, and what a refused value does to the text.

#include <gtest/gtest.h>

#include "tables/TableRegistry.hpp"
#include "tables/gen/AllTables.hpp"

using namespace Tovik;

namespace {

// One cell test: the row is parsed as the only row of the named table, and accepted is the result
// expected from parseRows.
struct Case {
  const char* table;
  // Written without the outer braces, which the test adds, so one entry can hold several members
  // or repeat a key.
  const char* row;  // the members of one row object
  bool accepted;
};

// GoogleTest finds this overload by argument lookup and uses it to show the parameter; without it
// a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.table << " {" << c.row << "}"; }

class ValueRules : public ::testing::TestWithParam<Case> {};

// An unknown name throws, so a mistyped table in a Case fails its test instead of being skipped.
// The reference points into the registry.
const tables::TableInfo& Find(std::string_view name) {
  for (const tables::TableInfo& t : tables::AllTables())
    if (t.name == name) return t;
  throw std::runtime_error("no table " + std::string(name));
}

TEST_P(ValueRules, CellIsAcceptedOrTheTextRefused) {
  const Case& c = GetParam();
  std::string error;
  // Starts at -1, a value no check below accepts, so parseRows must write the count itself, on
  // failure too.
  int rows = -1;
  const bool ok = Find(c.table).parseRows(std::string("[{") + c.row + "}]", &error, &rows);
  EXPECT_EQ(ok, c.accepted) << c.table << " {" << c.row << "}: " << error;
  // A refused cell refuses the whole text, so the count is 0 and not the number of rows read so
  // far.
  EXPECT_EQ(rows, ok ? 1 : 0);
  if (!ok) {
    // Rows are counted from 0, and each case has just one.
    EXPECT_NE(error.find("row 0: column"), std::string::npos) << error;
  }
}

// The limits are those of a 32-bit signed integer: 2147483647 passes and 2147483648 does not. The
// spelling matters as well, since 5.0 and 1e3 are refused although their values are whole.
INSTANTIATE_TEST_SUITE_P(
    Int, ValueRules,
    ::testing::Values(Case{"Task", R"("RewardGold": 5)", true}, Case{"Task", R"("RewardGold": -2147483648)", true},
                      Case{"Task", R"("RewardGold": 2147483647)", true},
                      Case{"Task", R"("RewardGold": 2147483648)", false},
                      Case{"Task", R"("RewardGold": -2147483649)", false}, Case{"Task", R"("RewardGold": 5.5)", false},
                      Case{"Task", R"("RewardGold": 5.0)", false}, Case{"Task", R"("RewardGold": 1e3)", false},
                      Case{"Task", R"("RewardGold": "5")", false}, Case{"Task", R"("RewardGold": null)", false},
                      Case{"Task", R"("RewardGold": true)", false}, Case{"Task", R"("RewardGold": [5])", false}));

// An integer is fine for a float column, but an exponent is not, even for a modest value such as
// 1e2.
INSTANTIATE_TEST_SUITE_P(
    Float, ValueRules,
    ::testing::Values(
        Case{"FruitLevelData", R"("SkillEffect": 5)", true}, Case{"FruitLevelData", R"("SkillEffect": -0.125)", true},
        Case{"FruitLevelData", R"("SkillEffect": 1e2)", false}, Case{"FruitLevelData", R"("SkillEffect": 1E-2)", false},
        Case{"FruitLevelData", R"("SkillEffect": "1.5")", false},
        Case{"FruitLevelData", R"("SkillEffect": null)", false},
        Case{"FruitLevelData", R"("SkillEffect": 1000000000000000000000000000000000000000000000000000000)", false}));

// Digits may come as a number or as a string. Inside a string only an optional minus and digits
// pass, so "-12" is accepted while "+12", " 12" and an empty string are refused.
INSTANTIATE_TEST_SUITE_P(
    BigInteger, ValueRules,
    ::testing::Values(Case{"ChapterMap", R"("InitGold": 1234567890123456789012345678901234567890)", true},
                      Case{"ChapterMap", R"("InitGold": "1234567890123456789012345678901234567890")", true},
                      Case{"ChapterMap", R"("InitGold": "-12")", true}, Case{"ChapterMap", R"("InitGold": -12)", true},
                      Case{"ChapterMap", R"("InitGold": 12.0)", false},
                      Case{"ChapterMap", R"("InitGold": 1e40)", false},
                      Case{"ChapterMap", R"("InitGold": "12.5")", false},
                      Case{"ChapterMap", R"("InitGold": "+12")", false},
                      Case{"ChapterMap", R"("InitGold": " 12")", false}, Case{"ChapterMap", R"("InitGold": "")", false},
                      Case{"ChapterMap", R"("InitGold": null)", false}));

// null may stand for a whole text or array, but not for an element: [1, null] is refused.
INSTANTIATE_TEST_SUITE_P(
    TextAndArrays, ValueRules,
    ::testing::Values(Case{"Task", R"("Beizhu": "备注")", true}, Case{"Task", R"("Beizhu": null)", true},
                      Case{"Task", R"("Beizhu": 5)", false}, Case{"Task", R"("ConditionId": [1, -2, 3])", true},
                      Case{"Task", R"("ConditionId": null)", true}, Case{"Task", R"("ConditionId": [])", true},
                      Case{"Task", R"("ConditionId": [1, null])", false},
                      Case{"Task", R"("ConditionId": [1.5])", false}, Case{"Task", R"("ConditionId": 1)", false},
                      Case{"WishHouse", R"("Award": [1, 2.5])", true},
                      Case{"WishHouse", R"("Award": [1, "2.5"])", false},
                      Case{"ClassRoomSit", R"("UnlockCost": [100, "99999999999999999999999"])", true},
                      Case{"ClassRoomSit", R"("UnlockCost": [1.5])", false},
                      Case{"ClassRoomSit", R"("UnlockCost": [[1]])", false}));

// In the first case 5.5 would be refused for the Int column TaskID, so acceptance proves that
// "taskid" did not match it. In the last, the second value is checked although the first was
// valid.
INSTANTIATE_TEST_SUITE_P(Keys, ValueRules,
                         ::testing::Values(Case{"Task", R"("taskid": 5.5)",
                                                true},  // keys are case-sensitive; unknown ones are skipped
                                           Case{"Task", R"("NoSuchColumn": {"deep": [1, 2]})", true},
                                           Case{"Task", R"("TaskID": 1, "TaskID": 2.5)", false}));

TEST(TableText, MustBeAnArrayOfObjects) {
  const tables::TableInfo& task = Find("Task");
  struct Shape {
    const char* text;
    const char* why;
  };
  // The 7 is the second element and is reported as row 1. An unclosed array and an empty text both
  // fail as JSON errors, before any row rule applies.
  const Shape shapes[] = {
      {R"({"TaskID": 1})", "expected an array of rows, found an object"},
      {"[null]", "row 0: expected an object, found null"},
      {R"([{"TaskID": 1}, 7])", "row 1: expected an object, found 7"},
      {R"([{"TaskID": 1})", "JSON error"},
      {"", "JSON error"},
  };
  for (const Shape& s : shapes) {
    std::string error;
    EXPECT_FALSE(task.parseRows(s.text, &error, nullptr)) << s.text;
    EXPECT_NE(error.find(s.why), std::string::npos) << s.text << ": " << error;
  }
  int rows = 0;
  // An empty array is a valid table with no rows, unlike the empty text above.
  EXPECT_TRUE(task.parseRows("[]", nullptr, &rows));
  EXPECT_EQ(rows, 0);
}

TEST(TableText, LaterDuplicateKeysWin) {
  // Parses into the row type itself, because parseRows reports only success and a count, not the
  // values.
  auto rows = ExcleJson::ParseText<std::vector<Task_PropertyBase>>(R"([{"RewardGold": 1, "RewardGold": 2}])");
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->at(0).RewardGold, 2);
}

}  // namespace
