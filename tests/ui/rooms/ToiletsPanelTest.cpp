// The toilet block's window on a started game with a built block: the ten
// items, what the one button sells for each, and the gold slot it holds
// while shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/ToiletsBasic.hpp"
#include "tables/gen/ToiletsUp.hpp"
#include "ui/rooms/RoomsFixture.hpp"
#include "ui/rooms/ToiletsPanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::PlayerDataMgr;
using Tovik::ToiletSave;
using Tovik::ToiletsPanel;

const Tovik::ToiletsBasic_PropertyBase& Basic() { return Tovik::ToiletsBasic_DataGetter::GetDataByID(1); }
// Items count from 0 and table IDs from 1, so item 3 reads ID 4. Rows count from 0 within an ID:
// row 0 prices the step from level 1 to 2, row 3 the step from 4 to 5.
const Tovik::ToiletsUp_PropertyBase& Row(int item, int row) {
  return Tovik::ToiletsUp_DataGetter::GetDataBySameID(item + 1, row);
}
// Gives a reference into the save's level list, so a test can put an item at a chosen level
// without buying its way there. The index must exist, as the result is dereferenced unchecked.
int& Lv(ToiletSave& s, size_t i) { return *Tovik::rooms::At(s.Level, static_cast<int>(i)); }
std::string ItemPath(int i) { return "Body/SitIconLayout_trans/Item" + std::to_string(i); }

class ToiletsWindow : public roomstest::RoomsGame {
 public:
  // The block is unlocked just once. Later calls return the existing record, so levels written by
  // one case are still there in the next.
  ToiletSave& Block() {
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    if (!data->GetWcData(-1)) data->UnlockWcSave(-1);
    return *data->GetWcData(-1);
  }
  // The hide forces a new show even when the window is already open, so the panel is filled from
  // the current save and gold.
  ToiletsPanel& OpenBlock() {
    Mgr().HideUI<ToiletsPanel>();
    Mgr().ShowUI<ToiletsPanel>(std::make_shared<Tovik::ToiletsPanelData>());
    ui.Tick();
    Watch("ToiletsPanel");
    return *Mgr().GetUIByAllUIDic<ToiletsPanel>();
  }
  ToiletsPanel* Shown() { return Mgr().GetUIByAllUIDic<ToiletsPanel>(); }
};

TEST_F(ToiletsWindow, EveryPurchaseChargesTheShownPriceAndOneShortChangesNothing) {
  struct Case {
    const char* name;
    int item;
    int level;  // the item's level before the step
    BigInteger price;
    int stars;
  };
  // Stalls are priced by the level before the step: level 1 reads UnlockCost[0], level 3 reads
  // UnlockCost[2]. An item at level 0 is an unlock and takes unlockGold from its row 0, with its
  // stars from the basic row.
  const Case cases[] = {
      {"second stall", 0, 1, (*Basic().UnlockCost)[0], Basic().UnlockSitAddStart},
      {"fourth stall", 0, 3, (*Basic().UnlockCost)[2], Basic().UnlockSitAddStart},
      // The time item and the fittings award the stars of the row before the step.
      {"time 1 to 2", 1, 1, Row(1, 0).UpNeedGold, Row(1, 0).UpProbAddStart},
      {"time 4 to 5", 1, 4, Row(1, 3).UpNeedGold, Row(1, 3).UpProbAddStart},
      {"fitting unlock", 3, 0, Row(3, 0).unlockGold, Basic().UnlockProbAddStart},
      {"fitting 1 to 2", 2, 1, Row(2, 0).UpNeedGold, Row(2, 0).UpProbAddStart},
      {"fitting 3 to 4", 2, 3, Row(2, 2).UpNeedGold, Row(2, 2).UpProbAddStart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToiletSave& s = Block();
    Lv(s, static_cast<size_t>(c.item)) = c.level;
    SetGold(c.price - 1);
    OpenBlock();
    ASSERT_TRUE(ui.Tap(ItemPath(c.item)));
    // Stars carry over from case to case, so the award is measured as a difference from this
    // reading rather than as a total.
    const int stars = Stars();
    ASSERT_TRUE(ui.Tap("@UpSit_Nbtn"));
    EXPECT_EQ(Gold(), c.price - 1);
    EXPECT_EQ(Lv(s, static_cast<size_t>(c.item)), c.level);
    EXPECT_EQ(Stars(), stars);
    EXPECT_TRUE(ui.LookOf("@UpSit_Nbtn").grey);

    SetGold(c.price);
    // The window was not reopened after the gold was set, so the grey look can clear only if the
    // open panel reacts to the gold change.
    EXPECT_FALSE(ui.LookOf("@UpSit_Nbtn").grey) << "the gold slot refreshed the button";
    EXPECT_EQ(ui.TextOf("@UpSitGold_text"), Money(c.price));
    EXPECT_EQ(ui.TextOf("@UpSit_text"), Tovik::LanguageMgr::GetTranstion(1, c.level == 0 ? 9 : 4));
    ASSERT_TRUE(ui.Tap("@UpSit_Nbtn"));
    EXPECT_EQ(Gold(), BigInteger(0));
    // The level rises by exactly one, and the gold, set to the exact price, ends at zero, so a
    // double charge or a double step would show.
    EXPECT_EQ(Lv(s, static_cast<size_t>(c.item)), c.level + 1);
    EXPECT_EQ(Stars() - stars, c.stars);
  }
  // The second time step shortened the visit by the table's step.
  EXPECT_FLOAT_EQ(Block().curTime, Basic().baseTime - Basic().upLessenTime * 4);
}

TEST_F(ToiletsWindow, ANewBlockOffersTheFirstLockedFittingAndRefusesTheNext) {
  Block();
  // Gold is plentiful, so whatever is refused below is refused because of the unlock order and not
  // the price.
  SetGold(BigInteger(1000000000));
  ToiletsPanel& panel = OpenBlock();
  EXPECT_EQ(panel.curChooseIndex, 0);
  EXPECT_EQ(panel.SitIconList.size(), 10u);
  EXPECT_TRUE(ui.IsVisible(ItemPath(0) + "/Choose_obj"));

  ASSERT_TRUE(ui.Tap(ItemPath(3)));
  EXPECT_EQ(panel.curChooseIndex, 3);
  EXPECT_EQ(ui.TextOf("@UpSit_text"), Tovik::LanguageMgr::GetTranstion(1, 9));
  // A locked fitting adds nothing yet, so its gain is the whole price of row 0. For an owned
  // fitting, further down, the gain is the difference between two rows.
  EXPECT_EQ(ui.TextOf("@num3_Text"), "+" + Row(3, 0).price.ToString());
  EXPECT_TRUE(ui.IsVisible(ItemPath(3) + "/CanUnlock_obj"));
  EXPECT_FALSE(ui.IsVisible(ItemPath(3) + "/LockIcon_obj"));

  // Item 4 waits for item 3: greyed, with the lock symbol, and not selectable.
  EXPECT_TRUE(ui.LookOf(ItemPath(4) + "/Icon_img").grey);
  EXPECT_TRUE(ui.IsVisible(ItemPath(4) + "/LockIcon_obj"));
  EXPECT_FALSE(ui.IsVisible(ItemPath(4) + "/CanUnlock_obj"));
  // The tap itself must land; what is refused is the selection, which stays on item 3.
  ASSERT_TRUE(ui.Tap(ItemPath(4)));
  EXPECT_EQ(panel.curChooseIndex, 3);

  ASSERT_TRUE(ui.Tap("@UpSit_Nbtn"));
  EXPECT_EQ(Lv(Block(), 3), 1);
  // Buying item 3 opens item 4 in the same window, without a new show.
  EXPECT_TRUE(ui.IsVisible(ItemPath(4) + "/CanUnlock_obj"));
  ASSERT_TRUE(ui.Tap(ItemPath(4)));
  EXPECT_EQ(panel.curChooseIndex, 4);

  // A fitting's step shows the gains of the next row in plain decimals.
  ASSERT_TRUE(ui.Tap(ItemPath(2)));
  EXPECT_EQ(ui.TextOf("@num3_Text"), "+" + (Row(2, 1).price - Row(2, 0).price).ToString());
  EXPECT_EQ(ui.TextOf("@num4_Text"), "+" + std::to_string(Row(2, 1).moodvalue - Row(2, 0).moodvalue));
  EXPECT_EQ(ui.TextOf("@Lv_Text"), "LV.1");
  Snapshot("ToiletsPanel", "ToiletsPanel");
}

TEST_F(ToiletsWindow, EveryTopPressedChangesNothing) {
  ToiletSave& s = Block();
  // The third maximum is shared by items 2 to 9, which is why the index is capped at 2: item 9
  // reads tops[2].
  const int tops[] = {Basic().MaxSitCount, Basic().timeMaxLv, Basic().probMaxLv};
  for (size_t i = 0; i < 10; ++i) Lv(s, i) = tops[std::min<size_t>(i, 2)];
  // The product is 10 to the power of 18, enough gold that only the maximum can stop a purchase.
  SetGold(BigInteger(1000000000) * BigInteger(1000000000));
  const BigInteger gold = Gold();
  const int stars = Stars();
  OpenBlock();
  // Covers the stalls, the time item, and the first and last fittings.
  for (int i : {0, 1, 2, 9}) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(ui.Tap(ItemPath(i)));
    EXPECT_TRUE(ui.IsVisible(ItemPath(i) + "/Max_obj"));
    EXPECT_FALSE(ui.IsVisible(ItemPath(i) + "/Up_obj"));
    // Two looks are accepted at the top: the maximum object in place of the button, or no visible
    // button.
    EXPECT_TRUE(ui.IsVisible("UpSit_NbtnMax_obj") || !ui.IsVisible("@UpSit_Nbtn"));
    // The button may be hidden here, so the handler is called directly instead of through a tap.
    ASSERT_TRUE(ui.Invoke("@UpSit_Nbtn"));
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(Stars(), stars);
    EXPECT_EQ(Lv(s, static_cast<size_t>(i)), tops[std::min(i, 2)]);
  }
  ASSERT_TRUE(ui.Tap(ItemPath(0)));
  EXPECT_EQ(ui.TextOf("@num1_Text"), std::to_string(Basic().MaxSitCount));
}

TEST_F(ToiletsWindow, TheGoldSlotIsHeldWhileShownAndClearedWhenHidden) {
  ToiletSave& s = Block();
  // The next stall's price sits at the current level minus one, the same indexing as in the
  // purchase cases.
  const BigInteger stall = (*Basic().UnlockCost)[static_cast<size_t>(Lv(s, 0) - 1)];
  SetGold(stall - 1);
  ToiletsPanel& panel = OpenBlock();
  EXPECT_FALSE(ui.IsVisible(ItemPath(0) + "/Up_obj"));
  EXPECT_TRUE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(panel));
  // Only the gold changes here; the marker has to appear without a tap or a new show.
  SetGold(stall);
  EXPECT_TRUE(ui.IsVisible(ItemPath(0) + "/Up_obj")) << "a gain elsewhere refreshes the markers at once";

  Mgr().HideUI<ToiletsPanel>();
  ui.Tick();
  // The slot must be released on hiding, or a later gold change would still call into a hidden
  // panel.
  EXPECT_FALSE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(panel));
}

TEST_F(ToiletsWindow, TheTaskPointersLandAfterAFifthOfASecondAndGoAtThePress) {
  Tovik::TipsMgr* tips = Tovik::TipsMgr::Ins();
  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj(Tovik::TipsMgr::kMarkerAsset);
  ASSERT_NE(marker, nullptr);
  marker->SetParent(Mgr().TipsTrans.Resolve(), false);
  tips->taskTipsUI = marker->object();
  Block();
  SetGold(BigInteger(1000000000));
  struct Case {
    Tovik::TaskType type;
    // A function rather than a stored image, because the panel is fetched anew in each round and
    // its images can be resolved only then.
    std::function<engine::Image*(ToiletsPanel&)> target;
    std::string press;
  };
  const Case cases[] = {
      {Tovik::TaskType::wcNum, [](ToiletsPanel& p) { return p.UpSit_Nbtn.Resolve()->_image(); }, "@UpSit_Nbtn"},
      {Tovik::TaskType::wc_prob, [](ToiletsPanel& p) { return p.SitIconList[3].Resolve()->icon_img.Resolve(); },
       ItemPath(3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Mgr().HideUI<ToiletsPanel>();
    // The task is set while the window is hidden, so the next show is the one that finds it.
    Tovik::TaskTipsState::taskTipsByteStr = "ToiletsPanel";
    Tovik::TaskTipsState::taskTipsType = c.type;
    ToiletsPanel& panel = OpenBlock();
    EXPECT_EQ(tips->Custom_img.Resolve(), nullptr) << "not before 0.2 s";
    // Moves the clock past the 0.2 s delay; the single tick inside OpenBlock was not enough.
    ui.Advance(0.25);
    ASSERT_NE(tips->Custom_img.Resolve(), nullptr);
    EXPECT_EQ(tips->Custom_img.Resolve(), c.target(panel));
    ASSERT_TRUE(ui.Tap(c.press));
    // The press must clear the pointer, and the next round depends on that: it starts by expecting
    // none.
    EXPECT_EQ(tips->Custom_img.Resolve(), nullptr);
  }
}

TEST_F(ToiletsWindow, AShowBeforeTheBlockExistsLogsAndHides) {
  // Registered before the show, because the error is logged while the window opens without a
  // record.
  expectedErrors.push_back("厕所面板：没有厕所存档");
  Mgr().ShowUI<ToiletsPanel>(std::make_shared<Tovik::ToiletsPanelData>());
  ui.Tick();
  ToiletsPanel* panel = Shown();
  EXPECT_TRUE(!panel || !panel->object()->activeSelf());
}

}  // namespace
