// The cheat buttons: the eleven actions in their order, the buttons made
// from them, and what each does to the live save.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleFixture.hpp"
#include "devconsole/DevelopBtnPanel.hpp"
#include "engine/base/Log.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace devconsole {
namespace {

using Tovik::ChapterData;
using Tovik::DevelopBtnResgiter;
using Tovik::PlayerData;

// Serves both as the expected order of the registry and as the expected button labels, so a cheat
// added or moved has to be changed here too.
const std::vector<std::string> kCheats = {"加金币",    "加星",         "加钻石",       "加进阶药水",
                                          "加VIP人数", "商店满级",     "切换语言",     "重置内购",
                                          "货币清空",  "重置挑战次数", "竞技场层数+10"};

// A small save of chapter 1 on the player-data manager.
class CheatTest : public ConsoleTest {
 protected:
  // The chapter is stored under key 1 to match curChapter, which is how the cheats reach it. The
  // fixture keeps its own references to the save and the chapter, so a test can still read both
  // after the manager's pointer is dropped.
  CheatTest() {
    auto save = std::make_shared<PlayerData>();
    save->curChapter = 1;
    save->chapterData = std::make_shared<engine::OrderedMap<int32_t, Tovik::SaveRef<ChapterData>>>();
    chapter = std::make_shared<ChapterData>();
    save->chapterData->InsertOrAssign(1, chapter);
    save->arenaTowerSave = std::make_shared<Tovik::ArenaTowerSave>();
    save->storeDataSave = std::make_shared<Tovik::StoreDataSave>();
    data = save;
    Tovik::PlayerDataMgr::Ins()->data = save;
  }
  // The manager is shared by the tests of this process, so the save is taken off it before the
  // next test starts.
  ~CheatTest() override { Tovik::PlayerDataMgr::Ins()->data = nullptr; }

  void Press(const std::string& label) {
    // Runs the registered action directly, without opening a window or tapping a button. An
    // unknown label fails here instead of calling through null.
    const std::function<void()>* action = DevelopBtnResgiter::GetDevelopResgiterBtnDic().Find(label);
    ASSERT_NE(action, nullptr) << label;
    (*action)();
  }

  Tovik::SaveRef<PlayerData> data;
  Tovik::SaveRef<ChapterData> chapter;
};

TEST(DevelopBtnResgiter, HoldsTheElevenCheatsInOrderAndRefusesARepeatedLabel) {
  EXPECT_EQ(DevelopBtnResgiter::GetDevelopResgiterBtnDic().Keys(), kCheats);
  engine::LogCapture log;
  // The label is already taken, so the call has to log an error and leave the registry at eleven
  // entries.
  DevelopBtnResgiter::ResgiterBtn("加金币", [] {});
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "按钮名字重复:加金币"));
  EXPECT_EQ(DevelopBtnResgiter::GetDevelopResgiterBtnDic().size(), kCheats.size());
}

TEST_F(CheatTest, TheCheatWindowHasOneLabelledButtonPerCheatInOrder) {
  Open(1);
  std::vector<std::string> labels;
  const engine::Transform* grid = ui.Find("FullPanel/Windows/Cheats/Grid")->transform();
  for (size_t i = 0; i < grid->childCount(); ++i) {
    const engine::Object* button = grid->GetChild(i)->object();
    // A hidden child sits ahead of the buttons and must not be counted; because of it the fourth
    // cheat is child 4, not child 3.
    if (button->activeSelf()) labels.push_back(button->GetComponentInChildren<engine::Text>(true)->text);
  }
  EXPECT_EQ(labels, kCheats);
  // A tap runs the cheat: the fourth button adds fruit.
  grid->GetChild(4)->object()->name = "Fruit";
  // The button was renamed so that the path leads to it alone. The save starts with no fruit, so
  // one run of the cheat gives exactly 100000.
  ASSERT_TRUE(ui.Tap("FullPanel/Windows/Cheats/Grid/Fruit"));
  EXPECT_EQ(data->fashionFruit, 100000);
}

TEST_F(CheatTest, TheGoldCheatMakesElevenTimesTheGold) {
  // The cheat adds ten times what is there: 0 stays 0, 7 becomes 77 and 123456789 becomes
  // 1358024679.
  for (const int before : {0, 7, 123456789}) {
    chapter->gold = before;
    Press("加金币");
    EXPECT_EQ(chapter->gold, engine::BigInteger(before) * 11) << before;
  }
}

TEST_F(CheatTest, EachCheatChangesItsSaveFields) {
  struct Case {
    const char* label;
    std::function<void()> before;
    std::function<void()> check;
  };
  // Gold and language have tests of their own. Some cheats add and others set: 5 jewels become
  // 100005, while 12 stars become 2500 and not 2512. The case with empty functions checks just
  // that the cheat runs on this small save.
  const Case cases[] = {
      {"加星", [&] { chapter->mallStar = 12; }, [&] { EXPECT_EQ(chapter->mallStar, 2500); }},
      {"加钻石", [&] { data->Jewel = 5; }, [&] { EXPECT_EQ(data->Jewel, 100005); }},
      {"加进阶药水", [&] { data->fashionFruit = 1; }, [&] { EXPECT_EQ(data->fashionFruit, 100001); }},
      {"加VIP人数", [&] { chapter->VIP_Num = 3; }, [&] { EXPECT_EQ(chapter->VIP_Num, 103); }},
      {"商店满级", [] {}, [] {}},
      {"重置内购", [&] { data->storeDataSave->buyAdsFree = data->storeDataSave->buyDirector = true; },
       [&] {
         EXPECT_FALSE(data->storeDataSave->buyAdsFree);
         EXPECT_FALSE(data->storeDataSave->buyDirector);
       }},
      {"货币清空",
       [&] {
         chapter->gold = 900;
         data->Jewel = 8;
         data->fashionFruit = 9;
       },
       [&] {
         EXPECT_EQ(chapter->gold, 0);
         EXPECT_EQ(data->Jewel, 0);
         EXPECT_EQ(data->fashionFruit, 0);
       }},
      {"重置挑战次数", [&] { data->arenaTowerSave->challengesNum = 0; },
       [&] { EXPECT_EQ(data->arenaTowerSave->challengesNum, 5); }},
      {"竞技场层数+10", [&] { data->arenaTowerSave->TowerLayer = 4; },
       [&] { EXPECT_EQ(data->arenaTowerSave->TowerLayer, 14); }},
  };
  // The cases share one save, so each sets the fields it checks before pressing; what an earlier
  // case left behind does not matter.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.before();
    Press(c.label);
    c.check();
  }
}

TEST_F(CheatTest, TheLanguageCheatSwitchesBetweenOneAndSixteen) {
  // 5 is neither of the two languages, and the first press leads to 1. From there the presses
  // alternate: 5, 1, 16, 1.
  data->playerGameLanguageID = 5;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    Press("切换语言");
    seen.push_back(data->playerGameLanguageID);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 16, 1}));
}

TEST_F(CheatTest, WithoutASaveEveryCheatDoesNothing) {
  // This drops just the manager's pointer. The fixture still holds the save and the chapter, so
  // the checks below can tell that no cheat touched them.
  Tovik::PlayerDataMgr::Ins()->data = nullptr;
  for (const std::string& label : kCheats) Press(label);
  EXPECT_EQ(chapter->gold, 0);
  EXPECT_EQ(data->Jewel, 0);
}

}  // namespace
}  // namespace devconsole
