/*
 * Runs the toilets window, where a row of items selects what to buy: more stalls (item 0), a
 * shorter time (item 1) or the facilities from item 2 on. OnShow loads the save and the basic row,
 * and ShowUI then creates or rebinds the items and ends in ShowBtn. A tap on an item goes through
 * ChooseItem to ShowBtn, which draws the details, the buy button and the state of every item for
 * curChooseIndex. The buy button calls UnlockSit, which acts on that same index and finishes with
 * ShowUI. Panel and items share one ToiletSave, in which Level[i] belongs to item i.
 */
#include "ui/rooms/ToiletsPanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/ToiletsBasic.hpp"
#include "tables/gen/ToiletsUp.hpp"

namespace Tovik {

namespace {

// The first two pairs are the buy button's labels, picked by number in ShowBtn; the last is the
// title set in OnInit.
const bool kTextsDeclared = FixedTexts::Declare("ToiletsPanel", {{1, 4}, {1, 9}, {24, 1}});

#define PLAZA_PANEL_NAME(T, n) , #n
// Panel and item are separate components, so each declares its own list of names.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ToiletsPanel>(),
                               {{"close_btn", "toletsItem" PLAZA_TOILETS_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<ToiletsItem>(),
                               {{"toiletsPanel" PLAZA_TOILETS_ITEM_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

bool TipIs(TaskType t) { return TaskTipsState::taskTipsType == t; }

// A missing save or entry reads as level 0, the same as not yet bought, so callers need no null
// check of their own.
int LevelAt(const SaveRef<ToiletSave>& save, int i) {
  const int32_t* l = save ? rooms::At(save->Level, i) : nullptr;
  return l ? *l : 0;
}

// The price of the next stall when `stalls` stand; null past the table.
const engine::BigInteger* StallPrice(const ToiletsBasic_PropertyBase& basic, int stalls) {
  // The table holds no price for the first stall: with 3 standing, entry 2 is the price of the
  // fourth.
  return rooms::At(basic.UnlockCost, stalls - 1);
}

}  // namespace

// Table IDs count from 1, and level n sits at position n - 1: index 2 at level 3 reads ID 3,
// position 2. Levels 0 and 1 share position 0, which gives the unlock price at level 0 and the
// upgrade price at level 1. Index 0 stays on position 0, because stall prices come from StallPrice
// instead.
const ToiletsUp_PropertyBase& ToiletsItemRow(int index, int level) {
  return ToiletsUp_DataGetter::GetDataBySameID(index + 1, index == 0 || level <= 0 ? 0 : level - 1);
}

// ---------------------------------------------------------------- item

int ToiletsItem::Level() const { return LevelAt(roomSave, index); }
// Item 0 has no predecessor and answers 1, so it counts as following an unlocked one.
int ToiletsItem::PreviousLevel() const { return index > 0 ? LevelAt(roomSave, index - 1) : 1; }

// Runs again for every item on each ShowUI, so it must stand repetition: data is rebound each
// time, the tap listener is added once.
void ToiletsItem::OnInit(const SaveRef<ToiletSave>& room, int i) {
  guide = false;
  roomSave = room;
  index = i;
  toiletsBasic_Proper = &ToiletsBasic_DataGetter::GetDataByID(1);
  // Level() reads roomSave and index, so both have to be set before this row is looked up.
  ToiletsUp_Proper = &ToiletsItemRow(index, Level());
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("wcIcon", ToiletsUp_Proper->icon);
  // wired_ is set only once a button was found. Without it, each refresh would add another
  // listener and one tap would run OnTap several times.
  if (!wired_) {
    if (engine::Button* b = choose_btn.Resolve()) {
      const engine::Ref<ToiletsItem> self(this);
      b->onClick.AddListener([self] {
        if (ToiletsItem* item = self.Resolve()) item->OnTap();
      });
      wired_ = true;
    }
  }
}

void ToiletsItem::OnTap() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // For wcNum the pointer sits on the buy button and is right only while item 0 is chosen, so a
  // tap on another item removes it. For wc_prob it has done its work once the marked item is
  // tapped.
  if ((TipIs(TaskType::wcNum) && index != 0) || (TipIs(TaskType::wc_prob) && guide)) TipsMgr::Ins()->HideTaskTipsUi();
  // A refused tap leaves the panel's selection as it was, though the sound has already played.
  if (!kit::RowItemChoosable(index >= 2, PreviousLevel())) return;
  if (ToiletsPanel* panel = toiletsPanel.Resolve()) panel->ChooseItem(index);
}

void ToiletsItem::CheckBtn(int chooseIndex) {
  if (!roomSave || !toiletsBasic_Proper || !ToiletsUp_Proper) return;
  const ToiletsBasic_PropertyBase& basic = *toiletsBasic_Proper;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  kit::RowItemState s;
  s.chosen = chooseIndex == index;
  s.level = Level();
  s.top = index == 0 ? basic.MaxSitCount : index == 1 ? basic.timeMaxLv : basic.probMaxLv;
  s.previousLevel = PreviousLevel();
  if (index == 0) {
    // Stalls are priced by their count from the basic table, the other items by their own row. A
    // null price, past the table, counts as not affordable.
    const engine::BigInteger* price = StallPrice(basic, LevelAt(roomSave, 0));
    s.nextAffordable = price && data->CheckGold(*price, false);
  } else {
    // Uses the row stored by the last OnInit, so after a level change the item must be initialized
    // again before this price is current.
    s.nextAffordable = data->CheckGold(ToiletsUp_Proper->UpNeedGold, false);
  }
  s.unlockAffordable = data->CheckGold(ToiletsUp_Proper->unlockGold, false);
  kit::ShowRowItem(
      {choose_obj.Resolve(), up_obj.Resolve(), lv_obj.Resolve(), lv_text.Resolve(), canUnlock_obj.Resolve(),
       lock_obj.Resolve(), lovkIcon_obj.Resolve(), max_obj.Resolve(), icon_img.Resolve()},
      s);
}

// ---------------------------------------------------------------- panel

int ToiletsPanel::TopOf(int i) const {
  // Until OnShow has set the basic row the top is 0, so no level lies below it and UnlockSit sells
  // nothing.
  if (!toiletsBasic_Proper) return 0;
  return i == 0   ? toiletsBasic_Proper->MaxSitCount
         : i == 1 ? toiletsBasic_Proper->timeMaxLv
                  : toiletsBasic_Proper->probMaxLv;
}

void ToiletsPanel::OnInit() {
  LanguageMgr::SetTranstion(title_Text.Resolve(), 24, 1);
  const engine::Ref<ToiletsPanel> self(this);
  if (ComButton* b = UpSit_Nbtn.Resolve())
    b->onClick().AddListener([self] {
      if (ToiletsPanel* p = self.Resolve()) p->UnlockSit();
    });
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<ToiletsPanel>();
    });
  // The list starts with the item already in the template; ShowUI copies it to fill the remaining
  // places.
  SitIconList.clear();
  if (toletsItem.Resolve()) SitIconList.push_back(toletsItem);
}

void ToiletsPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<ToiletsPanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  roomSave = PlayerDataMgr::Ins()->GetWcData(-1);
  // Every show starts on the stalls, whatever was chosen last time.
  curChooseIndex = 0;
  if (!roomSave) {
    // Only a built block is tapped; a show before it exists has nothing to read.
    engine::Log::Error("厕所面板：没有厕所存档");
    UIMgr::Ins()->HideUI<ToiletsPanel>();
    return;
  }
  // Must precede ShowUI: ShowBtn returns without drawing while this is null.
  toiletsBasic_Proper = &ToiletsBasic_DataGetter::GetDataByIndex(0);
  if (EffectMgr* eff = EffectMgr::Ins())
    if (SceneModelEffertPos* pos = eff->ModelEffPos()) CameraExcursion::Ins()->MoveCameOnPanel(pos->Lookwc.Resolve());
  ShowUI();
  const engine::Ref<ToiletsPanel> self(this);
  // Gold can change while the window is open, so each change redraws which prices are affordable.
  // The subscription is keyed to this panel and OnHide clears it.
  GlobalFunction::GameGoldChangeEvent.Assign(*this, [self] {
    if (ToiletsPanel* p = self.Resolve()) p->ShowBtn();
  });
  // setTaskTips has to come after ShowUI, which creates the items it walks through and resets
  // their guide marks.
  kit::DelayedCall(object(), 0.2f, [self] {
    if (ToiletsPanel* p = self.Resolve()) p->setTaskTips();
  });
}

void ToiletsPanel::OnHide() {
  GlobalFunction::GameGoldChangeEvent.Clear(*this);
  // Only the two tasks this window serves are cleared; a pointer for another task stays.
  if (TipIs(TaskType::wc_prob) || TipIs(TaskType::wcNum)) TipsMgr::Ins()->HideTaskTipsUi();
}

void ToiletsPanel::ShowUI() {
  if (!roomSave) return;
  engine::Transform* parent = SitIconLayout_trans.Resolve();
  for (int i = 0; i < kit::kRowItemCount; ++i) {
    // Copies are made only for missing places, so later calls reuse the items and just bind them
    // to the current save.
    if (static_cast<int>(SitIconList.size()) <= i) {
      // Without a first item there is nothing to copy; the loop ends, but ShowBtn below still
      // draws the details.
      ToiletsItem* first = SitIconList.empty() ? nullptr : SitIconList.front().Resolve();
      if (!first) break;
      engine::Object* copy = engine::Instantiate(first->object(), parent ? parent : first->transform()->parent());
      // Named by position, so the layout (and a pointer) can tell the items apart.
      copy->name = "Item" + std::to_string(i);
      SitIconList.emplace_back(copy->GetComponent<ToiletsItem>());
    }
    if (ToiletsItem* item = SitIconList[static_cast<size_t>(i)].Resolve()) item->OnInit(roomSave, i);
  }
  ShowBtn();
}

void ToiletsPanel::ChooseItem(int index) {
  curChooseIndex = index;
  ShowBtn();
}

// Needs a non-null roomSave, which ShowBtn checks before calling. It also sets ToiletsUp_Proper,
// from which ShowBtn then takes its prices, so it has to run first.
void ToiletsPanel::ShowDetails(int i, int level) {
  kit::SetShown(tab1_obj, i == 0);
  kit::SetShown(tab2_obj, i == 1);
  kit::SetShown(tab3_obj, i >= 2);
  kit::SetShown(tab4_obj, i >= 2);
  GlobalFunction* g = GlobalFunction::Ins();
  kit::SetText(tapNum1_text.Resolve(), g->NumberExtension(roomSave->curRoomEarning));
  kit::SetText(tapNum2_text.Resolve(), engine::numtext::G7(roomSave->curTime) + "s");
  // Stays 0 when the room or its path does not exist yet.
  int inBlock = 0;
  if (Toilets* room = ToiletsMgr::Ins()->Room())
    if (RoomPathBase* path = room->GetPath()) inBlock = path->CurAiCount;
  const int stalls = LevelAt(roomSave, 0);
  // With 4 stalls and 4 visitors the count reads 4/4 with the first number coloured, and the hint
  // is shown; with 3 visitors it is a plain 3/4.
  const bool full = inBlock == stalls;
  kit::SetText(tapNum3_text.Resolve(), LanguageMgr::Format(full ? "<color=#FF673E>{0}</color>/{1}" : "{0}/{1}",
                                                           {std::to_string(inBlock), std::to_string(stalls)}));
  kit::SetShown(tips_obj, full);
  ToiletsUp_Proper = &ToiletsItemRow(i, level);
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("wcIcon", ToiletsUp_Proper->icon);
  kit::SetText(Lv_Text.Resolve(), LanguageMgr::Format("LV.{0}", {std::to_string(level)}));
  // The name and description are optional in the table; a row without one passes null.
  LanguageMgr::SetTranstion(Name_Text.Resolve(), ToiletsUp_Proper->PropNae ? &*ToiletsUp_Proper->PropNae : nullptr);
  LanguageMgr::SetTranstion(Dec_Text.Resolve(), ToiletsUp_Proper->PropDesc ? &*ToiletsUp_Proper->PropDesc : nullptr);
}

void ToiletsPanel::ShowBtn() {
  if (!roomSave || !toiletsBasic_Proper) return;
  const ToiletsBasic_PropertyBase& basic = *toiletsBasic_Proper;
  const int i = curChooseIndex;
  const int level = LevelAt(roomSave, i);
  ShowDetails(i, level);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  ComButton* button = UpSit_Nbtn.Resolve();
  // Draws a purchase that can be made: price, label and look. label is the second number of the
  // text pair, 4 for an upgrade and 9 for an unlock, and orange selects the unlock look. CheckGold
  // gets false here, while the purchase in UnlockSit passes true.
  auto sell = [&](const engine::BigInteger& price, int label, bool orange) {
    kit::SetText(UpSitGold_text.Resolve(), g->NumberExtension(price));
    LanguageMgr::SetTranstion(UpSit_text.Resolve(), 1, label);
    const bool affordable = data->CheckGold(price, false);
    if (orange)
      kit::SetUnlockLook(button, affordable);
    else
      kit::SetBuyLook(button, false, affordable);
  };
  auto atTop = [&] {
    if (button) button->SetMaxLevSprite();
  };
  if (i == 0) {
    // A null price stands for both ends, all stalls built or no further table entry, and either
    // way the button gets the max look. UnlockSit repeats this test, so change the two together.
    const engine::BigInteger* price = level < basic.MaxSitCount ? StallPrice(basic, level) : nullptr;
    if (price) {
      kit::SetText(num1_Text.Resolve(), "+1");
      sell(*price, 4, false);
    } else {
      kit::SetText(num1_Text.Resolve(), std::to_string(basic.MaxSitCount));
      atTop();
    }
  } else if (i == 1) {
    if (level < basic.timeMaxLv) {
      // Below the top the text is the seconds the next step takes off; at the top it is the time
      // reached.
      kit::SetText(num2_Text.Resolve(), LanguageMgr::Format("-{0}s", {engine::numtext::G7(basic.upLessenTime)}));
      sell(ToiletsUp_Proper->UpNeedGold, 4, false);
    } else {
      kit::SetText(num2_Text.Resolve(), LanguageMgr::Format("{0}s", {engine::numtext::G7(roomSave->curTime)}));
      atTop();
    }
  } else {
    const ToiletsUp_PropertyBase& row = *ToiletsUp_Proper;
    if (level <= 0) {
      // Nothing is earned from a locked facility, so the first row's full values are the gain.
      kit::SetText(num3_Text.Resolve(), "+" + row.price.ToString());
      kit::SetText(num4_Text.Resolve(), "+" + std::to_string(row.moodvalue));
      sell(row.unlockGold, 9, true);
    } else if (level < basic.probMaxLv) {
      // The current level sits at position level - 1, so position level is the next one. At level
      // 2 with a price of 30, and 45 in the next row, the text is "+15". The test against
      // probMaxLv keeps this lookup below the top level.
      const ToiletsUp_PropertyBase& next = ToiletsUp_DataGetter::GetDataBySameID(i + 1, level);
      kit::SetText(num3_Text.Resolve(), "+" + (next.price - row.price).ToString());
      kit::SetText(num4_Text.Resolve(), "+" + std::to_string(next.moodvalue - row.moodvalue));
      sell(row.UpNeedGold, 4, false);
    } else {
      // No gain is left to show, so the totals appear without a plus sign.
      kit::SetText(num3_Text.Resolve(), row.price.ToString());
      kit::SetText(num4_Text.Resolve(), std::to_string(row.moodvalue));
      atTop();
    }
  }
  // All items are refreshed, not just the chosen one: the previous choice has to lose its mark,
  // and a purchase can change what the others can afford or unlock.
  for (const engine::Ref<ToiletsItem>& ref : SitIconList)
    if (ToiletsItem* item = ref.Resolve()) item->CheckBtn(i);
}

void ToiletsPanel::UnlockSit() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_upSit);
  if (!roomSave || !toiletsBasic_Proper) return;
  const ToiletsBasic_PropertyBase& basic = *toiletsBasic_Proper;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int i = curChooseIndex;
  const int level = LevelAt(roomSave, i);
  if (i == 0) {
    if (TipIs(TaskType::wcNum)) TipsMgr::Ins()->HideTaskTipsUi();
    const engine::BigInteger* price = level < basic.MaxSitCount ? StallPrice(basic, level) : nullptr;
    // The null test guards the dereference and comes first, so the gold check is skipped when no
    // stall is left to buy.
    if (price && data->CheckGold(*price, true)) {
      data->UpWcLevel(0, -1);
      ShowBtn();
      RoomMgrController::Ins()->UnlockRoomSit(RoomType::Wc, 0);
      if (EffectMgr* eff = EffectMgr::Ins()) eff->UnlockToiletSitEff(*roomSave);
      data->SetMallStar(basic.UnlockSitAddStart, -1);
    }
  } else if (rooms::At(roomSave->Level, i) && level < TopOf(i)) {
    // Row, price and stars are taken at the old level, before UpWcLevel raises it. From level 0
    // the price is unlockGold and the stars come from the basic row; from level 1 the same table
    // row supplies UpNeedGold and its own stars.
    const ToiletsUp_PropertyBase& before = ToiletsItemRow(i, level);
    const engine::BigInteger price = level == 0 ? before.unlockGold : before.UpNeedGold;
    const int stars = level == 0 ? basic.UnlockProbAddStart : before.UpProbAddStart;
    if (data->CheckGold(price, true)) {
      data->UpWcLevel(i, -1);
      RoomMgrController::Ins()->UpdateRoomLevel(RoomType::Wc, i);
      data->SetMallStar(stars, -1);
      ShowBtn();
      if (EffectMgr* eff = EffectMgr::Ins()) eff->UnlockWcProb(i, *roomSave);
    }
  }
  // ShowBtn alone would not do after a purchase: it leaves each item's stored row and icon at the
  // old level, and only OnInit, run from ShowUI, renews them.
  ShowUI();
}

void ToiletsPanel::setTaskTips() {
  TipsMgr* tips = TipsMgr::Ins();
  if (TipIs(TaskType::wcNum)) {
    tips->SetTaskTipsUiPos(UpSit_Nbtn.Resolve());
    if (!SitIconList.empty())
      if (ToiletsItem* item = SitIconList.front().Resolve()) item->guide = true;
    return;
  }
  if (TipIs(TaskType::wc_prob)) {
    for (const engine::Ref<ToiletsItem>& ref : SitIconList) {
      ToiletsItem* item = ref.Resolve();
      // The first item still at level 0 gets the pointer and the mark that OnTap looks for.
      if (!item || item->Level() >= 1) continue;
      tips->SetTaskTipsUiPos(item->icon_img.Resolve());
      item->guide = true;
      return;
    }
  }
  // Reached when neither task is current, or when every item is already unlocked and there is
  // nothing to point at.
  tips->HideTaskTipsUi();
}

ENGINE_COMPONENT_DEFINE(ToiletsItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ToiletsPanel, UIBase, "Tovik")

}  // namespace Tovik
