/*
 * Runs a live room's window, from its row of tabs to the single upgrade button. OnShow finds the
 * room's save, lets each tab load its table rows and markers, and shows the first tab. A tap goes
 * from LiveProbTab::OnTap to ChoseTab and ShowProbMsg, which fills the details and has Bind attach
 * the purchase if it is affordable. A paid click runs UpGradeTab, which raises the saved level,
 * updates the scene and stars, and reloads all tabs. Tabs and panel read levels from the save, so
 * a tab must be initialised again after a change before its rows are used.
 */
#include "ui/rooms/LiveRoomPanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/LiveRoomSeat.hpp"
#include "tables/gen/LiveRoomServerTime.hpp"
#include "tables/gen/LiveRoom_DressConfig.hpp"
#include "tables/gen/LiveRoom_DressItem.hpp"

namespace Tovik {

namespace {

// The two button labels ShowProbMsg hands to sell: 4 for a further level, 9 for unlocking a prop.
const bool kTextsDeclared = FixedTexts::Declare("LiveRoomPanel", {{1, 4}, {1, 9}});

#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  // Tabs and panel are separate components, so each declares its own needs. The names written out
  // first are those kept outside the widget macros, which supply a comma before every entry.
  engine::DeclareTemplateNeeds(engine::TypeOf<LiveRoomPanel>(),
                               {{"close_btn", "liveProbTab" PLAZA_LIVE_ROOM_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<LiveProbTab>(),
                               {{"lv_text" PLAZA_LIVE_TAB_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

bool TipIs(TaskType t) { return TaskTipsState::taskTipsType == t; }

// A missing save or a missing entry reads as level 0, which the callers treat as locked.
int LevelAt(const SaveRef<LiveRoomSave>& save, int i) {
  const int32_t* l = save ? rooms::At(save->Level, i) : nullptr;
  return l ? *l : 0;
}

// Entry i of a table list, or the fallback past its end.
int EntryOr(const std::optional<std::vector<int32_t>>& list, int i, int fallback) {
  const int32_t* v = rooms::At(list, i);
  return v ? *v : fallback;
}

// The price of the next seat when `seats` stand; null past the table.
const engine::BigInteger* SeatPrice(const LiveRoomSeat_PropertyBase& row, int seats) {
  // The count doubles as the index: with 3 seats standing, entry 3 prices the fourth.
  return rooms::At(row.UnlockSeatCost, seats);
}

PlayerDataMgr& Data() { return *PlayerDataMgr::Ins(); }
std::string Money(const engine::BigInteger& amount) { return GlobalFunction::Ins()->NumberExtension(amount); }

}  // namespace

// Tab 1 at level 3 gives row 2, but at level 4 gives row 0; tab 4 at level 5 gives row 4.
int LiveTabRow(int index, int level) {
  if (index == 0 || level <= 0) return 0;
  if (index == 1) return level <= 3 ? level - 1 : 0;
  return level - 1;
}

// Entry 0 of the list is not consulted. With change levels {0, 5, 10}, level 4 gives stage 0,
// level 5 gives 1 and level 10 gives 2. A missing entry counts as 0, a threshold that any level
// from 0 up has already reached.
int LiveTimeIconRow(const LiveRoomBase_PropertyBase& base, int level) {
  if (level < EntryOr(base.changeSitTimelv, 1, 0)) return 0;
  if (level < EntryOr(base.changeSitTimelv, 2, 0)) return 1;
  return 2;
}

// ---------------------------------------------------------------- tab

int LiveProbTab::Level() const { return LevelAt(liveRoomSave, index); }
// Tab 0 has no predecessor, so it reports 1 and is not held back by the unlock order.
int LiveProbTab::PreviousLevel() const { return index > 0 ? LevelAt(liveRoomSave, index - 1) : 1; }

void LiveProbTab::OnEnable() { Wire(); }

// wired_ prevents a second listener when the tab is enabled again. It stays false while the button
// cannot be resolved, so a later enable tries once more.
void LiveProbTab::Wire() {
  if (wired_) return;
  engine::Button* b = click_btn.Resolve();
  if (!b) return;
  const engine::Ref<LiveProbTab> self(this);
  b->onClick.AddListener([self] {
    if (LiveProbTab* tab = self.Resolve()) tab->OnTap();
  });
  wired_ = true;
}

// Runs on every show and again after every upgrade, so it must rebuild the tab completely from the
// save. It also drops the guide flag, which setTaskTips has to set afterwards.
void LiveProbTab::OnInit(int _index, int _roomid) {
  guide = false;
  index = _index;
  roomId = _roomid;
  // Room ids count from 1 and saves from 0, hence the minus one.
  liveRoomSave = Data().GetLiveRoomData_toIndex(roomId - 1, -1);
  liveRoomBase_Proper = &LiveRoomBase_DataGetter::GetDataByID(roomId);
  const LiveRoomBase_PropertyBase& base = *liveRoomBase_Proper;
  const int32_t* prop = rooms::At(base.PropsId, index);
  // Without a save or a prop id the rows and markers are left untouched; ShowProbMsg tests the
  // pointers for that reason.
  if (!liveRoomSave || !prop) return;
  LiveRoom_DressConfig_Proper = &LiveRoom_DressConfig_DataGetter::GetDataByID(*prop);
  const int L = Level();
  LiveRoom_DressItem_Proper = &LiveRoom_DressItem_DataGetter::GetDataBySameID(*prop, LiveTabRow(index, L));
  // The time tab picks its icon by the room's change levels, while its star requirement still
  // comes from the row chosen by LiveTabRow.
  const LiveRoom_DressItem_PropertyBase& iconRow =
      index == 1 ? LiveRoom_DressItem_DataGetter::GetDataBySameID(*prop, LiveTimeIconRow(base, L))
                 : *LiveRoom_DressItem_Proper;
  LiveRoomTime_Proper = &LiveRoomServerTime_DataGetter::GetDataByIndex(roomId - 1);
  engine::Image* icon = icon_img.Resolve();
  if (icon)
    icon->sprite =
        AssetMgr::Ins()->LoadTexture("liveRoomIcon" + std::to_string(kit::CurChapter()), iconRow.DressItemIcon);

  // Start from a neutral look, because the tab may carry markers from its previous level; the
  // branches below switch on what applies now.
  kit::SetShown(up_obj, false);
  kit::SetShown(chose_obj, false);
  kit::SetShown(canUnlock_obj, false);
  kit::SetText(lv_text.Resolve(), std::to_string(L));
  kit::SetShown(lv_text, true);
  kit::SetShown(lock_obj, L <= 0);
  kit::SetShown(lockTips_obj, index > 0 && PreviousLevel() < 1);
  kit::SetShown(max_obj, false);
  // Undoes the grey that a locked prop received in an earlier call.
  if (icon) ImageExtension::SetSpriteNormal(icon);

  PlayerDataMgr& data = Data();
  auto atTop = [&] {
    kit::SetShown(up_obj, false);
    kit::SetShown(max_obj, true);
    kit::SetShown(lv_text, false);
  };
  if (index == 0) {
    liveRoomSeat_Proper = &LiveRoomSeat_DataGetter::GetDataByID(roomId);
    if (L < base.MaxSeatCount) {
      // Gold only: the seat purchase asks for nothing else.
      const engine::BigInteger* price = SeatPrice(*liveRoomSeat_Proper, L);
      // A null price means the cost list ends before MaxSeatCount; the arrow then stays hidden.
      kit::SetShown(up_obj, price && data.CheckGold(*price, false));
    } else {
      atTop();
    }
  } else if (index == 1) {
    if (L < base.MaxSleepTime)
      kit::SetShown(up_obj, data.CheckGold(liveRoomSave->upTimeGold, false) &&
                                data.CheckMallStar(LiveRoom_DressItem_Proper->UpgradeNeedStar));
    else
      atTop();
  } else if (L >= LiveRoom_DressConfig_Proper->MaxLevel && L >= 1) {
    // The L >= 1 part of the test keeps a locked prop out of this branch even if its MaxLevel were
    // 0.
    atTop();
  } else if (L >= 1) {
    kit::SetShown(up_obj, data.CheckGold(LiveRoom_DressItem_Proper->GoldCost, false) &&
                              data.CheckMallStar(LiveRoom_DressItem_Proper->UpgradeNeedStar));
  } else {
    // Props open in order. With tab 3 at level 0, tab 4 shows the lock and its hint; once tab 3
    // reaches level 1, gold and stars decide whether tab 4 is marked as unlockable.
    if (PreviousLevel() < 1) {
      kit::SetShown(canUnlock_obj, false);
      kit::SetShown(lock_obj, true);
      kit::SetShown(lockTips_obj, true);
    } else {
      const LiveRoom_DressConfig_PropertyBase& config = *LiveRoom_DressConfig_Proper;
      kit::SetShown(canUnlock_obj,
                    data.CheckGold(config.UnlockCost, false) && data.CheckMallStar(config.UnlockNeedStar));
      if (icon) ImageExtension::SetSpriteGray(icon);
      kit::SetShown(up_obj, false);
    }
    kit::SetShown(lv_text, false);
  }
}

void LiveProbTab::ChoseUI(bool isChoole) { kit::SetShown(chose_obj, isChoole); }

void LiveProbTab::OnTap() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // A locked tab can still be opened when the one before it is unlocked, since that is where it is
  // bought.
  if (Level() <= 0 && PreviousLevel() <= 0) return;
  // The pointer goes away when the player leaves the seat tab during the seat task, or taps the
  // very tab it marks during the prop task.
  if ((TipIs(TaskType::unlockLive_sit) && index != 0) || (TipIs(TaskType::unlockLive_prob) && guide))
    TipsMgr::Ins()->HideTaskTipsUi();
  if (LiveRoomPanel* panel = UIMgr::Ins()->GetUIByAllUIDic<LiveRoomPanel>()) panel->ChoseTab(this);
}

// ---------------------------------------------------------------- panel

int LiveRoomPanel::ID() const { return mPanelData ? mPanelData->ID : 1; }

void LiveRoomPanel::OnInit() {
  // The template's own tab serves as the first one and the rest are copies under the same parent.
  // If the template tab cannot be resolved the list stays empty, which the other methods allow
  // for.
  liveProbTabList.clear();
  LiveProbTab* first = liveProbTab.Resolve();
  if (first) {
    liveProbTabList.push_back(liveProbTab);
    first->object()->name = "Tab0";
    for (int i = 1; i < kit::kRowItemCount; ++i) {
      engine::Object* copy = engine::Instantiate(first->object(), first->transform()->parent());
      if (!copy) break;
      // Named by position, so the layout (and a pointer) can tell the tabs apart.
      copy->name = "Tab" + std::to_string(i);
      liveProbTabList.emplace_back(copy->GetComponent<LiveProbTab>());
    }
  }
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<LiveRoomPanel>();
    });
}

void LiveRoomPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<LiveRoomPanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  const int id = ID();
  // Fetched before the tabs are set up, because ShowProbMsg and ShowOccupancy read levels from
  // this reference.
  liveRoomSave = Data().GetLiveRoomData_toIndex(id - 1, -1);
  if (!liveRoomSave) {
    // Only a built room is tapped; a show before it exists has nothing to read.
    engine::Log::Error("直播间面板：没有直播间存档 " + std::to_string(id));
    UIMgr::Ins()->HideUI<LiveRoomPanel>();
    return;
  }
  // Tabs must load first: ShowProbMsg below returns early unless the tab already holds its table
  // rows.
  for (size_t i = 0; i < liveProbTabList.size(); ++i)
    if (LiveProbTab* tab = liveProbTabList[i].Resolve()) tab->OnInit(static_cast<int>(i), id);
  if (!liveProbTabList.empty()) ShowProbMsg(liveProbTabList.front().Resolve());
  const LiveRoomBase_PropertyBase& base = LiveRoomBase_DataGetter::GetDataByID(id);
  LanguageMgr::SetTranstion(LvName_Text.Resolve(), base.name ? &*base.name : nullptr);
  if (EffectMgr* eff = EffectMgr::Ins())
    if (SceneModelEffertPos* pos = eff->ModelEffPos()) {
      // Positions are stored from 0 for ids from 1. With 4 positions, ids 1 to 4 read entries 0 to
      // 3, and any other id leaves the camera where it is.
      const engine::Ref<engine::Transform>* look =
          id >= 1 && static_cast<size_t>(id) <= pos->LookLiveRoomPos.size() ? &pos->LookLiveRoomPos[id - 1] : nullptr;
      if (look) CameraExcursion::Ins()->MoveCameOnPanel(look->Resolve());
    }
  const engine::Ref<LiveRoomPanel> self(this);
  // The panel may be gone when the delay ends, so the callback keeps a Ref and resolves it then.
  kit::DelayedCall(object(), 0.2f, [self] {
    if (LiveRoomPanel* p = self.Resolve()) p->setTaskTips();
  });
}

void LiveRoomPanel::OnHide() {
  // Only pointers of the two tasks this window handles are removed; one belonging to another task
  // stays.
  if (TipIs(TaskType::unlockLive_prob) || TipIs(TaskType::unlockLive_sit)) TipsMgr::Ins()->HideTaskTipsUi();
}

// Any missing link on the way from the manager to the room's path counts as nobody inside.
int LiveRoomPanel::Occupants() const {
  if (LiveRoomMgr* mgr = LiveRoomMgr::Ins())
    if (LiveRoom* room = mgr->Room(ID() - 1))
      if (RoomPathBase* path = room->GetPath()) return path->CurAiCount;
  return 0;
}

// The level of tab 0 is the number of seats. With 3 seats, 2 people show as plain 2/3, while 3
// people colour the first number and show the hint.
void LiveRoomPanel::ShowOccupancy() {
  const int inRoom = Occupants();
  const int seats = LevelAt(liveRoomSave, 0);
  const bool full = inRoom == seats;
  kit::SetText(Num3_Text.Resolve(), LanguageMgr::Format(full ? "<color=#FF673E>{0}</color>/{1}" : "{0}/{1}",
                                                        {std::to_string(inRoom), std::to_string(seats)}));
  kit::SetShown(peopleTips_obj, full);
}

void LiveRoomPanel::Update() {
  // Repeated each frame because the number of people changes without any event reaching this
  // window.
  if (liveRoomSave) ShowOccupancy();
}

void LiveRoomPanel::ChoseTab(LiveProbTab* tab) {
  // Every marker is cleared first, so at most the tab passed in ends up marked.
  for (const engine::Ref<LiveProbTab>& ref : liveProbTabList)
    if (LiveProbTab* t = ref.Resolve()) t->ChoseUI(false);
  ShowProbMsg(tab);
  if (tab) tab->ChoseUI(true);
}

// Expects ShowProbMsg to have removed earlier listeners, otherwise one click would buy twice. When
// gold or stars are short, the button turns grey and gets no action.
void LiveRoomPanel::Bind(LiveProbTab* tab, const engine::BigInteger& price, int stars) {
  ComButton* button = Upgrad_Nbtn.Resolve();
  if (!button) return;
  PlayerDataMgr& data = Data();
  if (!data.CheckGold(price, false) || !data.CheckMallStar(stars)) {
    button->SetGray();
    return;
  }
  button->SetNormal();
  const engine::Ref<LiveRoomPanel> self(this);
  const engine::Ref<LiveProbTab> target(tab);
  // Price and stars are captured by value, since the row or save they came from may change before
  // the click.
  button->onClick().AddListener([self, target, price, stars] {
    LiveRoomPanel* p = self.Resolve();
    LiveProbTab* t = target.Resolve();
    if (!p || !t) return;
    // Bound while it could be paid; the balance may have moved since.
    PlayerDataMgr& d = Data();
    // The order matters: stars are tested before the call that takes the gold, so a star shortage
    // costs nothing.
    if (!d.CheckMallStar(stars) || !d.CheckGold(price, true)) return;
    p->UpGradeTab(t);
  });
}

void LiveRoomPanel::ShowProbMsg(LiveProbTab* tab) {
  ComButton* button = Upgrad_Nbtn.Resolve();
  // Done before the early return, so a purchase bound for the previous tab cannot survive when
  // this one has nothing to show.
  if (button) button->onClick().RemoveAllListeners();
  if (!tab || !liveRoomSave || !tab->LiveRoom_DressItem_Proper || !tab->LiveRoom_DressConfig_Proper ||
      !tab->liveRoomBase_Proper)
    return;
  const LiveRoomBase_PropertyBase& base = *tab->liveRoomBase_Proper;
  const LiveRoom_DressItem_PropertyBase& row = *tab->LiveRoom_DressItem_Proper;
  const int i = tab->index;
  const int L = LevelAt(liveRoomSave, i);
  kit::SetText(Lv_Text.Resolve(), "LV." + std::to_string(L));
  LanguageMgr::SetTranstion(Name_Text.Resolve(), row.PropNae ? &*row.PropNae : nullptr);
  LanguageMgr::SetTranstion(Dec_Text.Resolve(), row.PropDesc ? &*row.PropDesc : nullptr);
  float bonus = 0.0f;
  kit::SetText(Num1_Text.Resolve(),
               Money(SkillBonusMgr::Ins()->GetLiveRoomRevenue(liveRoomSave->id - 1, bonus, false)));
  kit::SetText(Num2_Text.Resolve(), LanguageMgr::Format("{0}s", {engine::numtext::G7(liveRoomSave->curTime)}));
  ShowOccupancy();
  if (engine::Image* icon = icon_img.Resolve())
    if (engine::Image* from = tab->icon_img.Resolve()) icon->sprite = from->sprite;
  kit::SetShown(Star_obj, false);

  ComButton* state = state_Nbtn.Resolve();
  PlayerDataMgr& data = Data();
  // Shared by every purchasable case. The star requirement appears only when it is set and not
  // met; Bind then decides whether the button works.
  auto sell = [&](const engine::BigInteger& price, int label, int stars) {
    LanguageMgr::SetTranstion(Up_text.Resolve(), 1, label);
    kit::SetText(UpGold_text.Resolve(), Money(price));
    if (stars > 0 && !data.CheckMallStar(stars)) {
      kit::SetText(star_Text.Resolve(), std::to_string(stars));
      kit::SetShown(Star_obj, true);
    }
    Bind(tab, price, stars);
  };
  auto atTop = [&] {
    if (button) button->SetMaxLevSprite();
  };
  if (i == 0) {
    if (state) state->SetGray();
    const LiveRoomSeat_PropertyBase& seat = LiveRoomSeat_DataGetter::GetDataByID(tab->roomId);
    // At the seat limit, or where the cost list has run out, there is no price and the seats are
    // shown as complete. With 2 of 4 seats the price is entry 2.
    const engine::BigInteger* price = L < base.MaxSeatCount ? SeatPrice(seat, L) : nullptr;
    if (price) {
      kit::SetText(upNum_Text.Resolve(), "+1");
      sell(*price, 4, 0);
    } else {
      kit::SetText(upNum_Text.Resolve(), std::to_string(base.MaxSeatCount));
      atTop();
    }
  } else if (i == 1) {
    if (state) state->SetYellowBtn();
    if (L >= base.MaxSleepTime) {
      kit::SetText(upNum_Text.Resolve(), LanguageMgr::Format("{0}s", {engine::numtext::G7(liveRoomSave->curTime)}));
      atTop();
    } else {
      // Without a time row the shown reduction is 0.
      const float step = tab->LiveRoomTime_Proper ? tab->LiveRoomTime_Proper->ReduceTime1 : 0.0f;
      kit::SetText(upNum_Text.Resolve(), LanguageMgr::Format("-{0}s", {engine::numtext::G7(step)}));
      sell(liveRoomSave->upTimeGold, 4, row.UpgradeNeedStar);
    }
  } else {
    if (state) state->SetNormal();
    const LiveRoom_DressConfig_PropertyBase& config = *tab->LiveRoom_DressConfig_Proper;
    const int prop = config.PropId;
    if (L <= 0) {
      // Unlocking starts from no income, so the gain is the whole of row 0 rather than a
      // difference.
      kit::SetText(upNum_Text.Resolve(),
                   "+" + Money(LiveRoom_DressItem_DataGetter::GetDataBySameID(prop, 0).GoldIncome));
      sell(config.UnlockCost, 9, config.UnlockNeedStar);
    } else if (L >= config.MaxLevel) {
      kit::SetText(upNum_Text.Resolve(), "+" + Money(row.GoldIncome));
      atTop();
    } else {
      // Level L reads row L - 1, so index L is the next level. At level 3 with incomes 50 in row 2
      // and 80 in row 3, the text is +30.
      const LiveRoom_DressItem_PropertyBase& next = LiveRoom_DressItem_DataGetter::GetDataBySameID(prop, L);
      kit::SetText(upNum_Text.Resolve(), "+" + Money(next.GoldIncome - row.GoldIncome));
      sell(row.GoldCost, 4, row.UpgradeNeedStar);
    }
  }
}

// Does not charge anything itself; the click handler in Bind has already paid.
void LiveRoomPanel::UpGradeTab(LiveProbTab* tab) {
  if (!tab || !liveRoomSave) return;
  const int id = ID();
  const int i = tab->index;
  // The stars of a prop's level step are those of the row it leaves.
  const int stepStars = tab->LiveRoom_DressItem_Proper ? tab->LiveRoom_DressItem_Proper->upstar : 0;
  PlayerDataMgr& data = Data();
  // The level is raised before the rest, because the code below reads the new level back from the
  // save.
  data.UpLiveRoomLevel(id - 1, i, -1);
  const LiveRoomBase_PropertyBase& base = LiveRoomBase_DataGetter::GetDataByID(id);
  if (i >= 1) {
    RoomMgrController::Ins()->UpdateRoomLevel(RoomType::liveRoom, id - 1);
    if (EffectMgr* eff = EffectMgr::Ins()) eff->UpLiveRoomEff(id - 1, i, *liveRoomSave);
    // A prop going from 0 to 1 has just been unlocked and earns the room's unlock stars; from 3 to
    // 4 it earns stepStars, read before the tabs reload. The time tab adds none here.
    if (i >= 2) data.SetMallStar(LevelAt(liveRoomSave, i) == 1 ? base.UnlockFoodAddStar : stepStars, -1);
  } else {
    // Buying a seat is what this task asked for, so its pointer is no longer needed.
    if (TipIs(TaskType::unlockLive_sit)) TipsMgr::Ins()->HideTaskTipsUi();
    RoomMgrController::Ins()->UnlockRoomSit(RoomType::liveRoom, id - 1);
    if (EffectMgr* eff = EffectMgr::Ins()) eff->UnlockLiveRoomSitEff(id - 1, LevelAt(liveRoomSave, 0));
    data.SetMallStar(base.UnlockSitAddStar, -1);
  }
  // All tabs reload, not just the upgraded one: gold was spent, stars may have changed, and a
  // first level can open the next tab.
  for (size_t k = 0; k < liveProbTabList.size(); ++k)
    if (LiveProbTab* t = liveProbTabList[k].Resolve()) t->OnInit(static_cast<int>(k), id);
  // Has to follow the reload, which hides the chosen markers and replaces the rows that
  // ShowProbMsg prices from.
  ChoseTab(tab);
}

void LiveRoomPanel::setTaskTips() {
  TipsMgr* tips = TipsMgr::Ins();
  if (TipIs(TaskType::unlockLive_sit)) {
    // The seat task points at the upgrade button, as OnShow opens on the seat tab. The flag goes
    // on that tab, although OnTap reads it only for the prop task.
    tips->SetTaskTipsUiPos(Upgrad_Nbtn.Resolve());
    if (!liveProbTabList.empty())
      if (LiveProbTab* tab = liveProbTabList.front().Resolve()) tab->guide = true;
    return;
  }
  if (TipIs(TaskType::unlockLive_prob)) {
    for (const engine::Ref<LiveProbTab>& ref : liveProbTabList) {
      LiveProbTab* tab = ref.Resolve();
      // Skips what is already open, so the pointer lands on the first tab still at level 0; if
      // there is none, the loop ends and the pointer is hidden.
      if (!tab || tab->Level() >= 1) continue;
      tips->SetTaskTipsUiPos(tab->icon_img.Resolve());
      tab->guide = true;
      return;
    }
  }
  tips->HideTaskTipsUi();
}

ENGINE_COMPONENT_DEFINE(LiveProbTab, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(LiveRoomPanel, UIBase, "Tovik")

}  // namespace Tovik
