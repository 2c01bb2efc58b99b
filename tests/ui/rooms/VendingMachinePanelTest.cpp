// The vending machine's window on a started game with an unlocked machine:
// unlocks and level-ups charge gold behind a star threshold that is never
// spent, the jewel expansion shows the last five slots.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/VendingPropsLevelData.hpp"
#include "tables/gen/VendingPropsUnlock.hpp"
#include "ui/rooms/RoomsFixture.hpp"
#include "ui/rooms/VendingMachinePanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::PlayerDataMgr;
using Tovik::VendingMachinePanel;
using Tovik::VendingMachineSave;

const Tovik::VendingPropsUnlock_PropertyBase& Unlock(int slot) {
  return Tovik::VendingPropsUnlock_DataGetter::GetDataByIndex(slot);
}
// Slots count from 0 and IDs from 1. Row r holds the income of level r + 1 and the price of the
// step from there to level r + 2, so row 0 serves level 1 and its step to 2.
const Tovik::VendingPropsLevelData_PropertyBase& PropsRow(int slot, int row) {
  return Tovik::VendingPropsLevelData_DataGetter::GetDataBySameID(slot + 1, row);
}
// Writes through this reference change the level alone; totals such as the shop income have to be
// recomputed separately.
int& Lv(VendingMachineSave& s, int i) { return *Tovik::rooms::At(s.Level, i); }
std::string SlotPath(int i) { return "Body/PropLayout_trans/Item" + std::to_string(i); }
int ExpandJewels() { return Tovik::Const_DataGetter::Data().MachineExpandJewel; }

class VendingWindow : public roomstest::RoomsGame {
 public:
  // Unlocks the machine if it has no record yet and otherwise returns the existing one, so
  // repeated calls do not reset levels or the expansion.
  VendingMachineSave& Machine() {
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    if (!data->GetVendingMachineData(-1)) data->UnlocVendingMachineSave(-1);
    return *data->GetVendingMachineData(-1);
  }
  // Each call hides and shows again, so the window is redrawn from the current gold, stars and
  // jewels before the test looks at it.
  VendingMachinePanel& OpenMachine() {
    Mgr().HideUI<VendingMachinePanel>();
    Mgr().ShowUI<VendingMachinePanel>(std::make_shared<Tovik::VendingMachinePanelData>());
    ui.Tick();
    Watch("VendingMachinePanel");
    return *Mgr().GetUIByAllUIDic<VendingMachinePanel>();
  }
};

TEST_F(VendingWindow, UnlockAndLevelUpChargeTheShownPriceBehindTheStarThreshold) {
  struct Case {
    const char* name;
    int slot;
    int level;  // before the step
    BigInteger price;
    int stars;  // the threshold
  };
  const Case cases[] = {
      {"slot 1 unlock", 1, 0, Unlock(1).UnlockGold, Unlock(1).UnlockNeedStar},
      {"slot 0 level 1 to 2", 0, 1, PropsRow(0, 0).UpGold, PropsRow(0, 0).UpgradeNeedStar},
      {"slot 0 level 2 to 3", 0, 2, PropsRow(0, 1).UpGold, PropsRow(0, 1).UpgradeNeedStar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VendingMachineSave& s = Machine();
    Lv(s, c.slot) = c.level;
    // The level was written directly, so the income is brought in line first. Otherwise the
    // comparison after the purchase could pass merely because the old total was stale.
    s.ComputeShopIncome();
    const BigInteger income = s.ShopIncome;
    // Gold one short, then stars one short: nothing either time.
    for (const auto& [gold, stars] : {std::pair{c.price - 1, c.stars}, std::pair{c.price, c.stars - 1}}) {
      SetGold(gold);
      SetStars(stars);
      // Reopened for each pair so that the grey look reflects both values just set, whichever of
      // them is short.
      OpenMachine();
      ASSERT_TRUE(ui.Tap(SlotPath(c.slot)));
      ASSERT_TRUE(ui.Tap("@GreenButton_Nbtn"));
      EXPECT_EQ(Gold(), gold);
      EXPECT_EQ(Lv(s, c.slot), c.level);
      EXPECT_TRUE(ui.LookOf("@GreenButton_Nbtn").grey);
    }
    EXPECT_EQ(Tovik::LanguageMgr::GetTranstion(1, c.level == 0 ? 9 : 4), ui.TextOf("@GreenBtn_Text"));
    // The last round of the loop left the window open with the stars one short, so the count must
    // still be red.
    if (c.stars > 0) {
      EXPECT_EQ(ui.Find("@star_Text")->GetComponent<engine::Text>()->color, engine::Color(1, 0, 0, 1));
    }
    // Stars go before gold because the gold change is the refresh this test relies on. In the
    // other order that refresh would run with the stars still one short.
    SetStars(c.stars);
    SetGold(c.price);
    EXPECT_FALSE(ui.LookOf("@GreenButton_Nbtn").grey) << "the gold slot refreshed the button";
    EXPECT_EQ(ui.Find("@star_Text")->GetComponent<engine::Text>()->color, engine::Color::white);
    EXPECT_EQ(ui.TextOf("@GreenBtnCount_Text"), Money(c.price));
    EXPECT_EQ(ui.TextOf("@star_Text"), std::to_string(c.stars));
    ASSERT_TRUE(ui.Tap("@GreenButton_Nbtn"));
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(Stars(), c.stars) << "stars are a threshold";
    EXPECT_EQ(Lv(s, c.slot), c.level + 1);
    EXPECT_EQ(ui.TextOf("@allPrice_Text"), Money(s.ShopIncome));
    EXPECT_NE(s.ShopIncome, income);
    // The purchase raised the level to c.level + 1, whose income is in row c.level: after 1 to 2,
    // row 1.
    EXPECT_EQ(ui.TextOf("@GoldCount_Text"), "+" + Money(PropsRow(c.slot, c.level).Income));
  }
}

TEST_F(VendingWindow, ANewMachineOffersSlotOneAndTheExpansionShowsTheRestAtOnce) {
  Machine();
  SetGold(BigInteger(1000000000));
  SetStars(1000);
  // One jewel short, so the first press on the expansion must be refused, while gold and stars are
  // ample for the slots.
  SetJewels(ExpandJewels() - 1);
  VendingMachinePanel& panel = OpenMachine();
  ASSERT_EQ(panel.itemList.size(), 10u);
  // Slots 0 to 4 show from the start; 5 to 9 stay hidden until the expansion is bought.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ui.IsVisible(SlotPath(i)), i <= 4) << i;
  EXPECT_TRUE(ui.IsVisible(SlotPath(1) + "/CanUnlock_obj"));
  EXPECT_FALSE(ui.IsVisible(SlotPath(2) + "/CanUnlock_obj"));
  ASSERT_TRUE(ui.Tap(SlotPath(2)));
  // The tap lands but the selection stays on slot 0, where the window opened.
  EXPECT_EQ(panel.curChooseIndex, 0) << "slot 2 waits for slot 1";
  ASSERT_TRUE(ui.Tap(SlotPath(1)));
  EXPECT_EQ(panel.curChooseIndex, 1);

  EXPECT_EQ(ui.TextOf("@ExpandGlod_Text"), std::to_string(ExpandJewels()));
  EXPECT_TRUE(ui.LookOf("@Expand_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("@Expand_Nbtn"));
  EXPECT_FALSE(Machine().isUnlock);
  EXPECT_EQ(Jewels(), ExpandJewels() - 1);

  SetJewels(ExpandJewels());
  // The window is shown again after the jewels change, so the check does not depend on an open
  // panel noticing it.
  OpenMachine();
  EXPECT_FALSE(ui.LookOf("@Expand_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("@Expand_Nbtn"));
  EXPECT_TRUE(Machine().isUnlock);
  // Jewels are spent, unlike the stars, which only have to be reached.
  EXPECT_EQ(Jewels(), 0);
  for (int i = 5; i < 10; ++i) EXPECT_TRUE(ui.IsVisible(SlotPath(i))) << i;
  EXPECT_FALSE(ui.IsVisible("@Expand_Nbtn"));
  EXPECT_EQ(ui.TextOf("@Profit1_Text"), Tovik::LanguageMgr::GetTranstion(1, 21) + ":");
  Snapshot("VendingMachinePanel", "VendingMachinePanel");
}

TEST_F(VendingWindow, TheTopLevelSellsNothingAndTheGoldSlotGoesWithTheWindow) {
  VendingMachineSave& s = Machine();
  // Puts slot 0 at its maximum directly. With huge gold and 1000 stars, that maximum is what the
  // test expects to stop the sale.
  Lv(s, 0) = Unlock(0).MaxLevel;
  SetGold(BigInteger(1000000000) * BigInteger(1000000000));
  SetStars(1000);
  const BigInteger gold = Gold();
  VendingMachinePanel& panel = OpenMachine();
  EXPECT_TRUE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(panel));
  EXPECT_FALSE(ui.IsVisible("@GreenButton_Nbtn"));
  EXPECT_FALSE(ui.IsVisible("@star_obj"));
  // A hidden button cannot be tapped, so the handler is invoked to prove that it refuses by itself
  // and not just through the button's absence.
  ASSERT_TRUE(ui.Invoke("@GreenButton_Nbtn"));
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(Lv(s, 0), Unlock(0).MaxLevel);
  EXPECT_FALSE(ui.IsVisible(SlotPath(0) + "/Up_obj"));

  Mgr().HideUI<VendingMachinePanel>();
  ui.Tick();
  // The panel reference taken before the hide is used again here to ask whether that same panel
  // still holds the slot.
  EXPECT_FALSE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(panel));
}

TEST_F(VendingWindow, AWindowMadeBeforeTheMachineTakesItsRecordOnceItExists) {
  expectedErrors.push_back("贩卖机面板：没有贩卖机存档");
  Mgr().ShowUI<VendingMachinePanel>(std::make_shared<Tovik::VendingMachinePanelData>());
  ui.Tick();
  VendingMachinePanel* panel = Mgr().GetUIByAllUIDic<VendingMachinePanel>();
  // The panel has to exist although it is hidden, because the same pointer is checked again after
  // the second show.
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->object()->activeSelf());
  Machine();
  OpenMachine();
  // Compares addresses, not contents: the panel made before the machine must now point at the
  // player data's own record, or its purchases would go to another object.
  EXPECT_EQ(panel->vendingSave.get(), PlayerDataMgr::Ins()->GetVendingMachineData(-1).get());
  EXPECT_TRUE(ui.IsVisible(SlotPath(4)));
}

}  // namespace
