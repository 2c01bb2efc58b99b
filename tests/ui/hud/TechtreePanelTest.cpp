// The technology tree: the chain of unlocks, the looks of a node by its
// level, the three currencies, and what an unlock or a level-up pays, saves
// and reports.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/FruitLevelData.hpp"
#include "tables/gen/TechTreeFruit.hpp"
#include "ui/hud/FruitItem.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/TechtreePanel.hpp"

namespace {

using Tovik::FruitItem;
using Tovik::TechtreePanel;

// Fixture for the technology tree. Levels and balances are set in the save, and the nodes follow
// when the panel opens or InitFruit runs.
class TechTree : public hudtest::HudGame {
 protected:
  Tovik::PlayerDataMgr& Player() { return *Tovik::PlayerDataMgr::Ins(); }
  // The extra tick is required before a node is touched, because the rows do not exist in place
  // until the list has been laid out.
  void Open() {
    Mgr().ShowUI<TechtreePanel>();
    Watch("TechtreePanel");
    ui.Tick();  // the list lays its rows out
  }
  TechtreePanel& Panel() { return *Mgr().GetUIByAllUIDic<TechtreePanel>(); }
  // Uses a checked index, so a missing row ends the test with an exception instead of reading past
  // the list.
  FruitItem& Node(size_t i) { return *Panel().fruitItemList.at(i).Resolve(); }
  // Answers in words so that a failed comparison reads plainly. It looks at the whole hierarchy,
  // so a button under a hidden parent counts as hidden, as does an unresolved reference.
  static std::string Visible(const engine::Ref<Tovik::ComButton>& b) {
    const Tovik::ComButton* c = b.Resolve();
    return c && c->object()->activeInHierarchy() ? "shown" : "hidden";
  }
  // Writes the level straight into the save, past the unlock chain and the price.
  void SetLevel(int index, int level) { Player().GetTechSkillSave()->skillList->InsertOrAssign(index, level); }
  std::vector<std::string> BuffEvents() {
    std::vector<std::string> out;
    // Keeps the buff events and joins their parameter name and value with a space, as in "buff_lv
    // buff_1_1_2", where the last number is the new level.
    for (const Tovik::Local::BridgeCall& c :
         Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent"))
      if (c.args.at(0) == "other_buff") out.push_back(c.args[1] + " " + c.args[2]);
    return out;
  }
};

TEST_F(TechTree, TheSecondNodeStaysLockedUntilTheFirstIsUnlockedAndAFreeUnlockCostsNothing) {
  Open();
  ASSERT_EQ(Panel().fruitItemList.size(), static_cast<size_t>(Tovik::TechTreeFruit_DataGetter::GetArrayLenth()));
  const Tovik::TechTreeFruit_PropertyBase& first = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(0);
  // The free unlock is a property of the shipped table. If that price changes, the test stops here
  // instead of failing later on balances.
  ASSERT_EQ(first.UnlockNeedWater, 0) << "the shipped first node is free";
  FruitItem& node0 = Node(0);
  FruitItem& node1 = Node(1);
  // The value 1 means the node offers its unlock, 2 that it still waits for the node before it.
  EXPECT_EQ(node0.isUnlock, 1);
  EXPECT_EQ(node0.price_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(1, 19));
  EXPECT_EQ(node1.isUnlock, 2);
  EXPECT_EQ(Visible(node1.up_btn), "hidden");
  EXPECT_TRUE(node1.lock_obj.Resolve()->activeSelf());

  // Pressing the hidden button of a chained node (the tutorial presses buttons) unlocks nothing.
  node1.up_btn.Resolve()->button()->onClick.Invoke("test");
  EXPECT_EQ(Player().GetTechSkillLv(1), 0);

  // All three balances are recorded, since a free unlock must leave each of them alone.
  const engine::BigInteger gold = Player().GetGold(-1);
  const int64_t jewels = Player().GetJewel();
  const int fruit = Player().GetfashionFruit();
  ASSERT_TRUE(ui.Tap("Frame/Scroll/Viewport/Content_trans/FruitItem/Up_btn"));
  EXPECT_EQ(Player().GetTechSkillLv(0), 1);
  EXPECT_EQ(Player().GetGold(-1), gold);
  EXPECT_EQ(Player().GetJewel(), jewels);
  EXPECT_EQ(Player().GetfashionFruit(), fruit);
  EXPECT_TRUE(Panel().unlockEff.Resolve()->isPlaying());
  // There is one unlock effect for the panel, and it is moved under the icon of the node just
  // unlocked.
  EXPECT_EQ(Panel().unlockEff.Resolve()->transform()->parent(), node0.icon_img.Resolve()->transform());
  EXPECT_EQ(BuffEvents(), std::vector<std::string>{"buff_lv buff_1_1_1"});

  // Now the second node offers its unlock, for jewels.
  const Tovik::TechTreeFruit_PropertyBase& second = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(1);
  // The test does not redraw the tree here, so the unlock itself must have refreshed the node that
  // follows.
  EXPECT_FALSE(node1.lock_obj.Resolve()->activeSelf());
  EXPECT_EQ(Visible(node1.up_btn), "shown");
  EXPECT_EQ(node1.price_Text.Resolve()->text, std::to_string(second.UnlockNeedWater));
}

TEST_F(TechTree, ALevelUpPaysItsRowsCurrencyAndReportsTheNewLevel) {
  SetLevel(0, 1);
  // Steps count from zero, so step 0 leads from level 1 to level 2.
  const Tovik::FruitLevelData_PropertyBase& row = Tovik::FruitLevelData_DataGetter::GetDataBySameID(1, 0);
  ASSERT_EQ(row.UnlockNeedID, 3) << "the shipped first step costs fashion fruit";
  // SetfashionFruit adds to the balance, so this leaves it one short of the price: with a price of
  // 20 and 5 in hand the change is 20 - 5 - 1 = 14, giving 19.
  Player().SetfashionFruit(row.UpNeedWater - Player().GetfashionFruit() - 1, false);
  Open();
  FruitItem& node0 = Node(0);
  EXPECT_EQ(Visible(node0.up_btn), "hidden") << "one fruit short";
  node0.up_btn.Resolve()->button()->onClick.Invoke("test");
  EXPECT_EQ(Player().GetTechSkillLv(0), 1) << "a press while short changes nothing";

  Player().SetfashionFruit(1, false);
  // Redraws the nodes, so that the button reflects the fruit just added.
  Panel().InitFruit();
  EXPECT_EQ(Visible(node0.up_btn), "shown");
  const int64_t jewels = Player().GetJewel();
  ASSERT_TRUE(ui.Tap("Frame/Scroll/Viewport/Content_trans/FruitItem/Up_btn"));
  EXPECT_EQ(Player().GetTechSkillLv(0), 2);
  // The balance was exactly the price, so paying leaves zero; the jewels must not move.
  EXPECT_EQ(Player().GetfashionFruit(), 0);
  EXPECT_EQ(Player().GetJewel(), jewels);
  // The effect sits at the end of the filled bar: level 2 of 10 on a length of 248 gives 49.6. The
  // comparison is exact, so the panel must reach the same float.
  EXPECT_EQ(Panel().levelBarEff.Resolve()->transform()->localPosition().x, 2.0f / 10.0f * 248.0f);
  EXPECT_EQ(BuffEvents(), std::vector<std::string>{"buff_lv buff_1_1_2"});
  EXPECT_EQ(node0.level_Text.Resolve()->text, "2");
}

TEST_F(TechTree, TheEffectTextAndTheButtonByKindAndLevel) {
  // Node 4 has kind 5, which lowers a value.
  ASSERT_EQ(Tovik::TechTreeFruit_DataGetter::GetDataByIndex(4).Effect, 5);
  // Node 0 is put at its top level, and node 4 at level 2 with node 3 before it unlocked.
  SetLevel(0, 10);
  SetLevel(3, 1);
  SetLevel(4, 2);
  Open();
  // Level 2 reads step 1, because steps count from zero.
  const float lowered = Tovik::FruitLevelData_DataGetter::GetDataBySameID(5, 1).SkillEffect;
  EXPECT_EQ(Node(4).effect_Text.Resolve()->text, FruitItem::EffectText(lowered, 5));
  // Position 0 means the text starts with this prefix, whose minus sign is what sets a lowering
  // kind apart from the "+3%" of kind 1.
  EXPECT_EQ(FruitItem::EffectText(lowered, 5).find("<size=27><color=#1DF673>-"), 0u);
  EXPECT_EQ(FruitItem::EffectText(3.0f, 1), "<size=27><color=#1DF673>+3%</color></size>");
  EXPECT_EQ(Visible(Node(0).up_btn), "hidden") << "at MaxLevel";
  EXPECT_TRUE(Node(0).up_btn.Resolve()->m_MaxLevSprite.Resolve()->activeSelf());
  // The hidden button is pressed directly, so the handler must enforce the top level by itself.
  Node(0).up_btn.Resolve()->button()->onClick.Invoke("test");
  EXPECT_EQ(Player().GetTechSkillLv(0), 10) << "no level past the top";
}

// Each kind pays from its own balance and leaves the others.
TEST_F(TechTree, EachCurrencyKindPaysFromItsOwnBalance) {
  // Kinds 1, 2 and 3 take from gold, jewels and fashion fruit. Kind 4 is no currency: Pay must
  // refuse it and take nothing.
  struct Case {
    int kind;
    bool pays;
    int goldSpent, jewelsSpent, fruitSpent;
  } const cases[] = {{1, true, 5, 0, 0}, {2, true, 0, 5, 0}, {3, true, 0, 0, 5}, {4, false, 0, 0, 0}};
  // Each call adds 100, so the balances cover the price of 5 whatever the save began with.
  Player().SetGold(engine::BigInteger(100), false, -1);
  Player().SetJewel(100, false);
  Player().SetfashionFruit(100, false);
  for (const Case& c : cases) {
    // Read anew for each case, because the earlier cases have already spent from these balances.
    const engine::BigInteger gold = Player().GetGold(-1);
    const int64_t jewels = Player().GetJewel();
    const int fruit = Player().GetfashionFruit();
    EXPECT_EQ(FruitItem::Pay(c.kind, 5, true), c.pays) << c.kind;
    EXPECT_EQ(gold - Player().GetGold(-1), engine::BigInteger(c.goldSpent)) << c.kind;
    EXPECT_EQ(jewels - Player().GetJewel(), c.jewelsSpent) << c.kind;
    EXPECT_EQ(fruit - Player().GetfashionFruit(), c.fruitSpent) << c.kind;
  }
  // One jewel more than the balance is refused.
  EXPECT_FALSE(FruitItem::Pay(2, static_cast<int>(Player().GetJewel()) + 1, false));
}

// The home page's red dot lights exactly when some node of the open tree
// offers its unlock or its next level, whatever the kinds and balances.
TEST_F(TechTree, TheHomePagesDotAgreesWithTheNodesButtons) {
  // Both panels are open together, since each case compares the dot of one with the buttons of the
  // other.
  Mgr().ShowUI<Tovik::HomePagePanel>();
  Open();
  const Tovik::TechTreeFruit_PropertyBase& second = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(1);
  const Tovik::TechTreeFruit_PropertyBase& third = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(2);
  const Tovik::FruitLevelData_PropertyBase& fruitStep = Tovik::FruitLevelData_DataGetter::GetDataBySameID(1, 0);
  const Tovik::FruitLevelData_PropertyBase& jewelStep = Tovik::FruitLevelData_DataGetter::GetDataBySameID(1, 1);
  // These checks pin the currencies in the shipped table. The case list below names fruit and
  // jewels outright and would test something else if they changed.
  ASSERT_EQ(Tovik::TechTreeFruit_DataGetter::GetDataByIndex(0).UnlockNeedID, 1) << "the first node asks gold";
  ASSERT_EQ(second.UnlockNeedID, 2);
  ASSERT_EQ(third.UnlockNeedID, 3);
  ASSERT_EQ(fruitStep.UnlockNeedID, 3);
  ASSERT_EQ(jewelStep.UnlockNeedID, 2);
  const int top = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(0).MaxLevel;
  struct Case {
    const char* what;
    // Pairs of node index and level. Nodes not listed have no entry in the save.
    std::vector<std::pair<int, int>> levels;
    int64_t gold, jewels;
    int fruit;
    bool lit;
  } const cases[] = {
      {"a new game: the free first unlock", {}, 0, 0, 0, true},
      {"a first level with nothing to pay", {{0, 1}}, 1000000, 0, 0, false},
      {"the first's next level in fruit", {{0, 1}}, 0, 0, fruitStep.UpNeedWater, true},
      {"fruit short by one", {{0, 1}}, 0, 0, fruitStep.UpNeedWater - 1, false},
      {"the level after in jewels", {{0, 2}}, 0, jewelStep.UpNeedWater, 0, true},
      {"jewels do not pay a fruit step", {{0, 1}, {1, top}}, 0, 1000000, 0, false},
      {"the second's unlock in jewels", {{0, top}}, 0, second.UnlockNeedWater, 0, true},
      {"gold pays no jewel unlock", {{0, top}}, 1000000, second.UnlockNeedWater - 1, 0, false},
      {"a level past the top", {{0, top + 3}}, 0, 0, 1000000, false},
      {"the third once the second is unlocked", {{0, top}, {1, top}}, 0, 0, third.UnlockNeedWater, true},
      {"a node unlocked out of the chain", {{0, top}, {5, 1}}, 0, 0, 1000000, true},
      {"a spoiled negative level", {{0, top}, {1, -1}}, 0, second.UnlockNeedWater, 0, true},
      {"a spoiled negative level, short", {{0, top}, {1, -1}}, 0, second.UnlockNeedWater - 1, 0, false},
  };
  // Balances are assigned here, not added to, so each case starts from exact amounts and nothing
  // carries over.
  for (const Case& c : cases) {
    Tovik::ChapterData& chapter = *Player().GetChapterData(-1);
    chapter.gold = engine::BigInteger(c.gold);
    Data().Jewel = c.jewels;
    Data().fashionFruit = c.fruit;
    auto& skills = *Player().GetTechSkillSave()->skillList;
    // Without the clear, a node levelled by an earlier case would stay unlocked in the later ones.
    skills.Clear();
    for (auto [t, v] : c.levels) skills.InsertOrAssign(t, v);
    Panel().InitFruit();
    bool offered = false;
    for (size_t i = 0; i < Panel().fruitItemList.size(); ++i) {
      FruitItem& node = Node(i);
      // An unlocked node offers its next level through a visible button; a node at zero or below
      // offers its unlock through isUnlock. A spoiled level of -1 takes the second way, so it must
      // behave like a locked node.
      const bool offers =
          Player().GetTechSkillLv(node.index) > 0 ? Visible(node.up_btn) == "shown" : node.isUnlock == 1;
      offered = offered || offers;
    }
    Mgr().GetUIByAllUIDic<Tovik::HomePagePanel>()->CheckTrchTree();
    const bool dot = Mgr().GetUIByAllUIDic<Tovik::HomePagePanel>()->TechtreeUpIcon_obj.Resolve()->activeSelf();
    // Two separate checks: the nodes must match the expected result of the case, and the dot must
    // match the nodes. Comparing the dot alone would not tell which side is wrong.
    EXPECT_EQ(offered, c.lit) << c.what;
    EXPECT_EQ(dot, offered) << c.what;
  }
}

}  // namespace

namespace {

// Goes through real taps on both windows, so it covers the wiring of the two buttons and not just
// the panel calls.
TEST_F(TechTree, TheHomePagesScienceButtonOpensTheTreeAndItsCloseButtonHidesIt) {
  Mgr().ShowUI<Tovik::HomePagePanel>();
  Watch("HomePagePanel");
  ASSERT_TRUE(ui.Tap("Science_btn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<TechtreePanel>());
  // The ui paths move to the tree here, since the title and the close button are looked up from
  // its root.
  Watch("TechtreePanel");
  EXPECT_EQ(ui.TextOf("Frame/Title_Text"), Tovik::LanguageMgr::GetTranstion(9, 1));
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<TechtreePanel>());
}

}  // namespace
