/*
 * Runs a shop window in which a row of slots is unlocked and levelled against the vending
 * machine's save. ShowUI builds or refills the slots, then calls ShowPropData, which picks the
 * chosen slot's level row and calls ShowBtn, which sets the buy button and lets each slot redraw
 * its markers. A tap on a slot enters the chain at ShowPropData, a gold change enters at ShowBtn,
 * and a purchase or expansion restarts it at ShowUI. Panel and slots share one save record, which
 * a slot takes from the panel in OnBegin, so the panel must have it first.
 */
#include "ui/rooms/VendingMachinePanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/VendingPropsLevelData.hpp"
#include "tables/gen/VendingPropsUnlock.hpp"

namespace Tovik {

namespace {

// These are the text ids passed to LanguageMgr below; an id newly used in this panel belongs in
// the list too.
const bool kTextsDeclared = FixedTexts::Declare("VendingMachinePanel", {{1, 4}, {1, 9}, {1, 13}, {1, 21}, {2, 4}});

// The leading comma lets the list follow the names written by hand: "close_btn", "Item" is
// continued by , "close2_btn" , "title_Text" and so on.
#define PLAZA_PANEL_NAME(T, n) , #n
// The lambda exists to run the two declarations during static initialisation; the bool itself
// carries no information.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<VendingMachinePanel>(),
                               {{"close_btn", "Item" PLAZA_VENDING_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<VendingItem>(),
                               {{"VendingPanel" PLAZA_VENDING_ITEM_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// A missing save and a slot beyond the stored levels both read as 0, which the rest of the file
// treats as locked.
int LevelAt(const SaveRef<VendingMachineSave>& save, int i) {
  const int32_t* l = save ? rooms::At(save->Level, i) : nullptr;
  return l ? *l : 0;
}

int ExpandPrice() { return Const_DataGetter::Data().MachineExpandJewel; }

// Gold and the star threshold (stars are not spent).
bool CanPay(const engine::BigInteger& gold, int stars) {
  // The false makes this a query: the gold is compared but not taken. Both limits are inclusive,
  // so 20 stars meet a threshold of 20.
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  return data->CheckGold(gold, false) && data->GetMallStar(-1) >= stars;
}

}  // namespace

const VendingPropsLevelData_PropertyBase& VendingLevelRow(int slot, int level) {
  // Table ids start at 1 and rows at 0: slot 3 at level 5 reads id 4, row 4. Levels 0 and 1 share
  // row 0, so a locked slot already shows what its first level earns. The row of the current level
  // also holds the price of the next one.
  return VendingPropsLevelData_DataGetter::GetDataBySameID(slot + 1, level <= 0 ? 0 : level - 1);
}

// ---------------------------------------------------------------- slot

int VendingItem::Level() const { return LevelAt(vendingSave, index_); }
// The first slot has no predecessor and reports 1, so it counts as following an unlocked slot.
int VendingItem::PreviousLevel() const { return index_ > 0 ? LevelAt(vendingSave, index_ - 1) : 1; }

void VendingItem::Awake() {
  // The listener captures a Ref instead of this and resolves it on each click, so a click after
  // the slot is gone does nothing.
  const engine::Ref<VendingItem> self(this);
  if (engine::Button* b = choose_btn.Resolve())
    b->onClick.AddListener([self] {
      if (VendingItem* item = self.Resolve()) item->OnTap();
    });
}

void VendingItem::OnTap() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // A slot is tested by the level of the one before it, not by its own. The click sound has
  // already played when the choice is refused.
  if (!kit::RowItemChoosable(true, index_ == 0 ? 1 : PreviousLevel())) return;
  if (VendingMachinePanel* panel = VendingPanel.Resolve()) panel->ChooseItem(index_);
}

void VendingItem::OnBegin(int i) {
  VendingMachinePanel* panel = VendingPanel.Resolve();
  // Taken on every call, even for an unchanged index, because the panel may have found its save
  // only after the slot was first filled.
  if (panel) vendingSave = panel->vendingSave;
  // Icons and table rows depend on the position, so they are loaded only when it changes. The
  // initial -1 matches no real position and forces the first fill.
  if (i != index_) {
    index_ = i;
    propdata = &VendingLevelRow(i, Level());
    if (engine::Image* img = icon.Resolve())
      img->sprite = AssetMgr::Ins()->LoadTexture("VendingMachine", propdata->Icon);
    if (engine::Image* img = icon_bg.Resolve())
      img->sprite = AssetMgr::Ins()->LoadTexture("VendingMachine", propdata->Icon + "_bg");
    propdUnlockData = panel ? panel->UnlockRow(i) : nullptr;
  }
  // Slots 0 to 4 are always visible; from slot 5 on they wait for the expansion flag. This runs on
  // every ShowUI, which is how Expand reveals them.
  kit::SetShown(object(), i <= 4 || (vendingSave && vendingSave->isUnlock));
}

void VendingItem::CheckState(int chooseIndex) {
  kit::SetShown(choose_obj, chooseIndex == index_);
  // The choice mark above needs no data, so it is right even for a slot that lacks a save or an
  // unlock row.
  if (!vendingSave || !propdUnlockData) return;
  const int level = Level();
  if (level > 0) {
    kit::SetShown(canUnlock_obj, false);
    kit::SetShown(lock_obj, false);
    kit::SetShown(lockIcon_obj, false);
    // With MaxLevel 10, level 9 still shows the level and upgrade marks, while level 10 hides
    // both.
    const bool atTop = level >= propdUnlockData->MaxLevel;
    kit::SetShown(up_obj, !atTop);
    kit::SetShown(lv_obj, !atTop);
    if (atTop) return;
    // The marker follows the slot's current level, not the row of its first fill.
    const VendingPropsLevelData_PropertyBase& row = VendingLevelRow(index_, level);
    if (engine::Button* b = lv_btn.Resolve()) b->interactable = CanPay(row.UpGold, row.UpgradeNeedStar);
    kit::SetText(lv_text.Resolve(), std::to_string(level));
    return;
  }
  kit::SetShown(up_obj, false);
  kit::SetShown(lv_obj, false);
  kit::SetShown(lock_obj, true);
  kit::SetShown(lockIcon_obj, true);
  // Slots open in order: the hint needs the previous slot unlocked as well as enough gold and
  // stars. With slot 2 at level 0, slot 3 shows no hint however rich the player is.
  kit::SetShown(canUnlock_obj, (index_ == 0 || PreviousLevel() != 0) &&
                                   CanPay(propdUnlockData->UnlockGold, propdUnlockData->UnlockNeedStar));
}

// ---------------------------------------------------------------- panel

const VendingPropsUnlock_PropertyBase* VendingMachinePanel::UnlockRow(int slot) const {
  // The sign is tested before the cast, since a negative slot would turn into a huge size_t.
  if (!VendingPropsUnlock_proper || slot < 0 || static_cast<size_t>(slot) >= VendingPropsUnlock_proper->size())
    return nullptr;
  return &(*VendingPropsUnlock_proper)[static_cast<size_t>(slot)];
}

void VendingMachinePanel::OnInit() {
  const engine::Ref<VendingMachinePanel> self(this);
  if (ComButton* b = GreenButton_Nbtn.Resolve())
    b->onClick().AddListener([self] {
      if (VendingMachinePanel* p = self.Resolve()) p->UnlockGoods();
    });
  if (ComButton* b = Expand_Nbtn.Resolve())
    b->onClick().AddListener([self] {
      if (VendingMachinePanel* p = self.Resolve()) p->Expand();
    });
  // Captures nothing, so both close buttons can share it without a lifetime check.
  auto close = [] {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    UIMgr::Ins()->HideUI<VendingMachinePanel>();
  };
  if (engine::Button* b = close_btn.Resolve()) b->onClick.AddListener(close);
  if (engine::Button* b = close2_btn.Resolve()) b->onClick.AddListener(close);
  LanguageMgr::SetTranstion(title_Text.Resolve(), 2, 4);
  LanguageMgr::SetTranstion(Hand_Text.Resolve(), 1, 13);
  LanguageMgr::SetTranstion(Expand_Text.Resolve(), 1, 9);
  // The caption is a translated text plus a colon, so it is bound as a function that composes it,
  // not as a plain text id.
  kit::BindComposed(Profit1_Text.Resolve(), [] { return LanguageMgr::GetTranstion(1, 21) + ":"; });
  kit::SetText(ExpandGlod_Text.Resolve(), std::to_string(ExpandPrice()));
  VendingPropsUnlock_proper = &VendingPropsUnlock_DataGetter::GetArray();
  vendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  itemList.clear();
  // The template from the layout becomes slot 0 itself; ShowUI clones the other slots from it.
  // Without a template the list stays empty and no slot is built.
  if (Item.Resolve()) itemList.push_back(Item);
}

void VendingMachinePanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<VendingMachinePanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  // Each opening starts at the first slot, whatever was chosen before.
  curChooseIndex = 0;
  // Created before the machine existed: take the record now it does.
  if (!vendingSave) vendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  if (!vendingSave) {
    engine::Log::Error("贩卖机面板：没有贩卖机存档");
    UIMgr::Ins()->HideUI<VendingMachinePanel>();
    return;
  }
  if (EffectMgr* eff = EffectMgr::Ins())
    if (SceneModelEffertPos* pos = eff->ModelEffPos())
      CameraExcursion::Ins()->MoveCameOnPanel(pos->LookVendingPos.Resolve());
  ShowUI();
  const engine::Ref<VendingMachinePanel> self(this);
  // Gold can change while the window is open, and only affordability depends on it, so the light
  // ShowBtn is enough. OnHide clears the handler registered for this panel.
  GlobalFunction::GameGoldChangeEvent.Assign(*this, [self] {
    if (VendingMachinePanel* p = self.Resolve()) p->ShowBtn();
  });
}

void VendingMachinePanel::OnHide() { GlobalFunction::GameGoldChangeEvent.Clear(*this); }

void VendingMachinePanel::ShowUI() {
  if (!vendingSave) return;
  engine::Transform* parent = propLayout_trans.Resolve();
  for (int i = 0; i < kit::kRowItemCount; ++i) {
    // Slots are cloned only where the list is too short. The first ShowUI builds them, and later
    // calls just refill the existing ones.
    if (static_cast<int>(itemList.size()) <= i) {
      VendingItem* first = itemList.empty() ? nullptr : itemList.front().Resolve();
      if (!first) break;
      engine::Object* copy = engine::Instantiate(first->object(), parent ? parent : first->transform()->parent());
      // Named by position, so the layout can tell the slots apart.
      copy->name = "Item" + std::to_string(i);
      VendingItem* item = copy->GetComponent<VendingItem>();
      // Resets the position so that OnBegin sees a change and loads the clone's own icons and rows
      // in place of the template's.
      item->set_index(-1);
      itemList.emplace_back(item);
    }
    if (VendingItem* item = itemList[static_cast<size_t>(i)].Resolve()) item->OnBegin(i);
  }
  kit::SetText(allPrice_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(vendingSave->ShopIncome));
  ShowPropData();
}

void VendingMachinePanel::ChooseItem(int index) {
  curChooseIndex = index;
  ShowPropData();
}

void VendingMachinePanel::ShowPropData() {
  if (!vendingSave) return;
  kit::SetShown(Expand_Nbtn, !vendingSave->isUnlock);
  // ShowBtn reads its upgrade price from this pointer, so it has to be renewed whenever the choice
  // or the level changes; that is why purchases go back through ShowUI.
  PropsLevelData_proper = &VendingLevelRow(curChooseIndex, LevelAt(vendingSave, curChooseIndex));
  kit::SetText(GoldCount_Text.Resolve(), "+" + GlobalFunction::Ins()->NumberExtension(PropsLevelData_proper->Income));
  LanguageMgr::SetTranstion(Name_Text.Resolve(),
                            PropsLevelData_proper->PropName ? &*PropsLevelData_proper->PropName : nullptr);
  LanguageMgr::SetTranstion(Desc_Text.Resolve(),
                            PropsLevelData_proper->PropDesc ? &*PropsLevelData_proper->PropDesc : nullptr);
  ShowBtn();
}

void VendingMachinePanel::ShowBtn() {
  if (!vendingSave || !PropsLevelData_proper) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  // The expansion button matters only until the expansion is bought; afterwards ShowPropData keeps
  // it hidden.
  if (!vendingSave->isUnlock)
    if (ComButton* b = Expand_Nbtn.Resolve()) {
      if (data->GetJewel() >= ExpandPrice())
        b->SetNormal();
      else
        b->SetGray();
    }
  const int i = curChooseIndex;
  const int level = LevelAt(vendingSave, i);
  const VendingPropsUnlock_PropertyBase* unlock = UnlockRow(i);
  ComButton* buy = GreenButton_Nbtn.Resolve();
  // Shows the threshold in red while the mall has fewer stars than needed: 12 stars against 15 is
  // red, 15 against 15 is white.
  auto starsNeeded = [&](int stars) {
    kit::SetShown(star_obj, true);
    if (engine::Text* t = star_Text.Resolve()) {
      t->SetText(std::to_string(stars));
      t->color = data->GetMallStar(-1) < stars ? engine::Color(1, 0, 0, 1) : engine::Color::white;
    }
  };
  // A slot without an unlock row is treated like one at its top level, so nothing is offered for
  // sale.
  if (!unlock || level >= unlock->MaxLevel) {
    if (buy) buy->SetMaxLevSprite();
    kit::SetShown(star_obj, false);
  } else if (level == 0) {
    starsNeeded(unlock->UnlockNeedStar);
    kit::SetText(GreenBtnCount_Text.Resolve(), g->NumberExtension(unlock->UnlockGold));
    LanguageMgr::SetTranstion(GreenBtn_Text.Resolve(), 1, 9);
    kit::SetUnlockLook(buy, CanPay(unlock->UnlockGold, unlock->UnlockNeedStar));
  } else {
    // This is the row of the current level, which ShowPropData selected: at level 3 it is row 2,
    // and its UpGold buys level 4.
    const VendingPropsLevelData_PropertyBase& row = *PropsLevelData_proper;
    starsNeeded(row.UpgradeNeedStar);
    kit::SetText(GreenBtnCount_Text.Resolve(), g->NumberExtension(row.UpGold));
    LanguageMgr::SetTranstion(GreenBtn_Text.Resolve(), 1, 4);
    kit::SetBuyLook(buy, false, CanPay(row.UpGold, row.UpgradeNeedStar));
  }
  // Slots are redrawn last and together, since a change of gold, level or choice can alter the
  // marks of several of them.
  for (const engine::Ref<VendingItem>& ref : itemList)
    if (VendingItem* item = ref.Resolve()) item->CheckState(i);
}

void VendingMachinePanel::UnlockGoods() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!vendingSave) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int i = curChooseIndex;
  // Level and price are read afresh from the save, so the purchase doesn't depend on what the
  // button last showed.
  const int level = LevelAt(vendingSave, i);
  const VendingPropsUnlock_PropertyBase* unlock = UnlockRow(i);
  if (unlock && level == 0) {
    if (CanPay(unlock->UnlockGold, unlock->UnlockNeedStar)) {
      // Here true takes the gold, after CanPay has checked both gold and stars.
      data->CheckGold(unlock->UnlockGold, true);
      data->VendingPropUpAndUnlock(i, -1);
    }
  } else if (unlock && level < unlock->MaxLevel) {
    const VendingPropsLevelData_PropertyBase& row = VendingLevelRow(i, level);
    if (CanPay(row.UpGold, row.UpgradeNeedStar)) {
      // The price belongs to the level held before the raise: going from level 2 to 3 costs the
      // UpGold of row 1.
      const engine::BigInteger price = row.UpGold;
      data->VendingPropUpAndUnlock(i, -1);
      data->CheckGold(price, true);
    }
  }
  // Runs after a refused purchase too, which simply redraws the same state.
  ShowUI();
}

void VendingMachinePanel::Expand() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!vendingSave || vendingSave->isUnlock) return;
  // The jewels are taken in the same call that tests them, so the flag below is set only once they
  // are paid.
  if (!PlayerDataMgr::Ins()->CheckJewel(ExpandPrice(), true)) return;
  vendingSave->isUnlock = true;
  ShowUI();
}

ENGINE_COMPONENT_DEFINE(VendingItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(VendingMachinePanel, UIBase, "Tovik")

}  // namespace Tovik
