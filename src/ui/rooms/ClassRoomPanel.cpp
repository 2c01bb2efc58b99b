// The shop-room window's room half: the show step, the level, seat and time
// displays and purchases, the arrows, the task pointer and the refresh.
#include "ui/rooms/ClassRoomPanel.hpp"

#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomSit.hpp"
#include "tables/gen/ClassRoomStage.hpp"
#include "tables/gen/Task.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "ui/rooms/ClassRoomDetailsPanel.hpp"

namespace Tovik {

namespace {

// Highest zero-based position the arrow handler will step to, so 0 to 8 are reachable. The handler
// also requires a save record at the target, so the bound alone never opens a room.
constexpr int kLastRoomIndex = 8;

// The pairs are the two numbers passed to LanguageMgr for this window's fixed captions, for
// example {25, 4} and {25, 11} for the seat count. A caption added below with a new pair belongs
// here too; ids read from table rows at run time, such as the room and stage names, are not
// listed.
const bool kTextsDeclared = FixedTexts::Declare(
    "ClassRoomPanel", {{1, 4},  {1, 8},  {1, 9},  {25, 1}, {25, 2},  {25, 4},  {25, 5},  {25, 9},  {25, 11},
                       {38, 2}, {38, 3}, {38, 7}, {38, 8}, {38, 9},  {38, 10}, {42, 1},  {42, 2},  {42, 3},
                       {68, 6}, {68, 7}, {68, 8}, {68, 9}, {68, 10}, {68, 11}, {68, 12}, {68, 13}, {68, 21}});

// Turns a widget entry into a comma and the field's name as a string, dropping the type. The
// leading comma is why no comma stands between "skillTabs" and the widget list in the call below.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  // The names come from the same widget list that declares the fields, so adding an entry there
  // updates both. starList and skillTabs are vectors outside that list and must be spelled by
  // hand.
  engine::DeclareTemplateNeeds(engine::TypeOf<ClassRoomPanel>(),
                               {{"starList", "skillTabs" PLAZA_CLASSROOM_PANEL_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Looks the window up anew on every call, so the service entries never keep a pointer to it.
// Callers must accept null, which comes back when there is no UI manager or the lookup finds no
// window.
ClassRoomPanel* ShownPanel() {
  UIMgr* ui = UIMgr::Ins();
  return ui ? ui->GetUIByAllUIDic<ClassRoomPanel>() : nullptr;
}

// The tutorial opens and points into the window through the systems' table.
const bool kInstalled = [] {
  SystemsServices& s = SystemsServices::Get();
  s.ClassRoomPanel_Show = [](int index) {
    UIMgr::Ins()->ShowUI<ClassRoomPanel>(std::make_shared<ClassRoomPanelData>(index));
  };
  s.ClassRoomPanel_Guide_GetUI1 = []() -> engine::Button* {
    ClassRoomPanel* p = ShownPanel();
    return p ? p->Guide_GetUI1() : nullptr;
  };
  s.ClassRoomPanel_Guide_GetUI2 = []() -> engine::Button* {
    ClassRoomPanel* p = ShownPanel();
    return p ? p->Guide_GetUI2() : nullptr;
  };
  return true;
}();

void Play(MusicEffType type) { MusicMgr::Ins()->PlayMusicEff(type); }

void Fill(engine::Image* img, float value) {
  if (img) img->SetFillAmount(value);
}

// True when the task type the pointer currently serves is one of those given. It reads shared
// static state, so the answer can change between two clicks.
bool IsTask(std::initializer_list<TaskType> types) {
  for (TaskType t : types)
    if (TaskTipsState::taskTipsType == t) return true;
  return false;
}

void HideTips() { TipsMgr::Ins()->HideTaskTipsUi(); }

// The listener stores a Ref instead of the raw panel pointer and resolves it at click time, so a
// click that arrives after the panel is gone does nothing. A button the layout does not supply is
// skipped without an error.
template <class F>
void Wire(engine::Button* button, ClassRoomPanel* panel, F action) {
  if (!button) return;
  const engine::Ref<ClassRoomPanel> self(panel);
  button->onClick.AddListener([self, action] {
    if (ClassRoomPanel* p = self.Resolve()) action(*p);
  });
}
template <class F>
void Wire(ComButton* button, ClassRoomPanel* panel, F action) {
  if (button) Wire(button->button(), panel, action);
}

}  // namespace

int ClassRoomPanel::Index() const { return mPanelData ? mPanelData->index : -1; }

// The bonus counts whole percent: a bonus of 20 gives 1 - 20 / 100 = 0.8, so the player pays 80%
// of the stored price.
float ClassRoomPanel::Discount() { return 1.0f - PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill5) / 100.0f; }

// Both the price labels and the purchase checks go through here. Using the stored price directly
// in one of them would make the shown price differ from the one tested.
engine::BigInteger ClassRoomPanel::Price(const engine::BigInteger& stored) const {
  return GlobalFunction::Multiplication(stored, Discount());
}

// Sets the captions that do not depend on the room and attaches the click handlers. Because
// handlers are added and never removed here, running this twice on one panel would make a click
// act twice.
void ClassRoomPanel::OnInit() {
  LanguageMgr::SetTranstion(timeBtn_Text.Resolve(), 1, 4);
  LanguageMgr::SetTranstion(sitBtn_Text.Resolve(), 1, 9);
  LanguageMgr::SetTranstion(revenueCaption_Text.Resolve(), 25, 1);
  LanguageMgr::SetTranstion(timeCaption_Text.Resolve(), 25, 5);
  LanguageMgr::SetTranstion(workerToggle_Text.Resolve(), 25, 9);
  LanguageMgr::SetTranstion(stageCaption_Text.Resolve(), 38, 3);
  LanguageMgr::SetTranstion(nextStageCaption_Text.Resolve(), 25, 2);
  LanguageMgr::SetTranstion(charmCaption_Text.Resolve(), 38, 2);
  LanguageMgr::SetTranstion(skillBuy_Text.Resolve(), 1, 9);

  Wire(level_btn.Resolve(), this, [](ClassRoomPanel& p) { p.UpRoomEvent(); });
  Wire(sit_btn.Resolve(), this, [](ClassRoomPanel& p) { p.UnlockSit(); });
  Wire(time_btn.Resolve(), this, [](ClassRoomPanel& p) { p.UpTime(); });
  Wire(close_btn.Resolve(), this, [](ClassRoomPanel&) {
    Play(MusicEffType::M_Return);
    UIMgr::Ins()->HideUI<ClassRoomPanel>();
  });
  // On the worker half, the pointer for a worker task has done its work once the player leaves for
  // the room half, so it is taken down. The worker toggle below does the same for the three room
  // tasks.
  Wire(roomToggle_btn.Resolve(), this, [](ClassRoomPanel& p) {
    if (IsTask({TaskType::unlockWorker, TaskType::upWorker})) HideTips();
    Play(MusicEffType::M_Click);
    p.ShowUI();
  });
  Wire(workerToggle_btn.Resolve(), this, [](ClassRoomPanel& p) {
    if (IsTask({TaskType::UpShoopRoom, TaskType::UnlockSit, TaskType::upRoomTime})) HideTips();
    Play(MusicEffType::M_Click);
    p.ShowWorker();
  });
  // The arrows re-run the show in place; towards a room that is not built they do nothing.
  auto arrow = [](int step) {
    // Returns a handler bound to one step. At position 0 the left arrow gives -1 and at position 8
    // the right arrow gives 9; both fail the range test, so only the click sound and the pointer
    // removal happen.
    return [step](ClassRoomPanel& p) {
      Play(MusicEffType::M_Click);
      const int next = p.Index() + step;
      if (next >= 0 && next <= kLastRoomIndex && PlayerDataMgr::Ins()->GetClassRoomData_toIndex(next, -1))
        p.OnShow(std::make_shared<ClassRoomPanelData>(next));
      // OnShow ends in PointTask, which may have just placed the pointer. Coming after it, this
      // call removes it again, so a room reached by arrow shows no pointer even when the task is
      // about that room.
      HideTips();
    };
  };
  Wire(left_btn.Resolve(), this, arrow(-1));
  Wire(right_btn.Resolve(), this, arrow(1));
  Wire(roomIcon_btn.Resolve(), this, [](ClassRoomPanel& p) {
    Play(MusicEffType::M_Click);
    if (p.roomSave)
      UIMgr::Ins()->ShowUI<ClassRoomDetailsPanel>(std::make_shared<ClassRoomDetailsPanelData>(p.roomSave));
  });
  // Forwards to the room icon's own click, so both buttons run the same handler, sound included,
  // and open the same details window.
  Wire(info_btn.Resolve(), this, [](ClassRoomPanel& p) {
    if (engine::Button* icon = p.roomIcon_btn.Resolve()) icon->onClick.Invoke("info");
  });
  Wire(worker_btn.Resolve(), this, [](ClassRoomPanel& p) { p.UpWorker(); });
  auto closePopup = [](ClassRoomPanel& p) {
    Play(MusicEffType::M_Return);
    kit::SetShown(p.skillPopup_obj, false);
  };
  Wire(popupClose_btn.Resolve(), this, closePopup);
  Wire(popupBg_btn.Resolve(), this, closePopup);
  Wire(skillBuy_btn.Resolve(), this, [](ClassRoomPanel& p) { p.BuySkill(); });

  // The icon in the layout serves only as the pattern for the seat rows and is switched off
  // itself. ShowSitLevel switches on the rows it takes from the list.
  if (engine::Object* icon = sitIcon_obj.Resolve()) {
    sitIcons.SetTemplate(icon);
    icon->SetActive(false);
  }
  // The worker half is built once so its rows exist before the first switch to it.
  kit::SetShown(workerHalf_obj, true);
  kit::SetShown(workerHalf_obj, false);
}

void ClassRoomPanel::OnShow(const UIData& uiDataBase) {
  // A null argument keeps the room shown last time. Data of another type casts to null, which the
  // next line turns into room 0, as it does for a first show without data.
  if (uiDataBase) mPanelData = std::dynamic_pointer_cast<ClassRoomPanelData>(uiDataBase);
  if (!mPanelData) mPanelData = std::make_shared<ClassRoomPanelData>(0);
  Play(MusicEffType::M_panelClick);
  const int index = mPanelData->index;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  roomSave = data->GetClassRoomData_toIndex(index, -1);
  // Leaving here keeps roomSave null. The drawing methods, the purchases and Update test for that,
  // so none of them touches the table rows, which have not been loaded for this room.
  if (!roomSave) {
    engine::Log::Error("商店面板：找不到店铺存档，下标 " + std::to_string(index));
    UIMgr::Ins()->HideUI<ClassRoomPanel>();
    return;
  }
  // Table rows are found by the id in the save record, not by the list position. They must all be
  // set before ShowUI, because the drawing methods dereference these pointers without a null
  // check.
  ShopRoomBasic_Proper = &ClassRoomBasic_DataGetter::GetDataByID(roomSave->id);
  ShopsRoomSit_Proper = &ClassRoomSit_DataGetter::GetDataByID(roomSave->id);
  LoadStage();
  worker_proper = &Worker_DataGetter::GetDataByID(roomSave->id);
  // Level rows are counted from 0 while worker levels start at 1: level 3 reads row 2. A missing
  // worker and level 0 fall back to row 0, the same row as level 1.
  const int lv = roomSave->worker ? roomSave->worker->lv : 0;
  workerLevel_proper = &WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv > 0 ? lv - 1 : 0);

  const int count = static_cast<int>(data->GetAllClassRoomData(-1) ? data->GetAllClassRoomData(-1)->size() : 0);
  // An arrow is shown only when the neighbouring position has a save record. The right one must
  // also stay inside the room list, whose size counts as 0 when there is no list.
  kit::SetShown(left_btn, index > 0 && data->GetClassRoomData_toIndex(index - 1, -1));
  kit::SetShown(right_btn, index + 1 < count && data->GetClassRoomData_toIndex(index + 1, -1));
  kit::SetShown(skillPopup_obj, false);

  // The camera moves only when a look position exists for this index; otherwise it stays where it
  // is and the window still opens.
  if (EffectMgr* eff = EffectMgr::Ins()) {
    SceneModelEffertPos* pos = eff->ModelEffPos();
    if (pos && index >= 0 && static_cast<size_t>(index) < pos->LookShopRoomPos.size())
      CameraExcursion::Ins()->MoveCameOnPanel(pos->LookShopRoomPos[static_cast<size_t>(index)].Resolve());
  }
  // The window opens on the room half whichever half was visible before. The pointer is placed
  // afterwards, when the halves and toggles have their final visibility.
  ShowUI();
  PointTask();
}

// Works in two steps: first the pointer is put on the widget that fits the task type, then it is
// hidden again if the task concerns another room. Worker tasks point at the toggle, since the
// worker half is hidden at this moment.
void ClassRoomPanel::PointTask() {
  TipsMgr* tips = TipsMgr::Ins();
  auto imageOf = [](const engine::Ref<ComButton>& b) -> engine::Image* {
    ComButton* c = b.Resolve();
    return c ? c->_image() : nullptr;
  };
  switch (TaskTipsState::taskTipsType) {
    case TaskType::UpShoopRoom:
      tips->SetTaskTipsUiPos(imageOf(level_btn));
      break;
    case TaskType::UnlockSit:
      tips->SetTaskTipsUiPos(imageOf(sit_btn));
      break;
    case TaskType::upRoomTime:
      tips->SetTaskTipsUiPos(imageOf(time_btn));
      break;
    case TaskType::unlockWorker:
    case TaskType::upWorker:
      if (engine::Button* toggle = workerToggle_btn.Resolve()) {
        engine::Transform* t = toggle->transform();
        if (t->childCount() > 0) tips->SetTaskTipsUiPos(t->GetChild(0)->object()->GetComponent<engine::Image>());
        tips->SetTaskTipsUiPos(t);
      }
      break;
    default:
      tips->HideTaskTipsUi();
      break;
  }
  // The pointer stays only in the room the task is about.
  const SaveRef<TaskDataSave> task = PlayerDataMgr::Ins()->GetTaskData(-1);
  // Without a task, or with an empty condition list, this stays -1 and the comparison below hides
  // the pointer. The first condition is compared with the room's id, not with its list position.
  int roomOfTask = -1;
  if (task) {
    const Task_PropertyBase& row = Task_DataGetter::GetDataByID(task->id);
    if (row.ConditionId && !row.ConditionId->empty()) roomOfTask = row.ConditionId->front();
  }
  if (roomSave->id != roomOfTask) tips->HideTaskTipsUi();
}

void ClassRoomPanel::OnHide() { TipsMgr::Ins()->HideTaskTipsUi(); }

void ClassRoomPanel::Update() {
  // The room test comes first, so the ticker gathers time only while a room is loaded. On a tick
  // only the visible half is redrawn, which keeps the affordable look of the buttons in step with
  // the player's gold without a click.
  if (!roomSave || !refresh.Add(engine::Time::deltaTime())) return;
  engine::Object* room = roomHalf_obj.Resolve();
  if (room && room->activeSelf())
    ShowBtn();
  else
    InitWorker();
}

// The row is cached, so it must be loaded again whenever the level enters a new stage; UpRoomEvent
// does so at multiples of ten. Skipping that would leave the old stage's name, icon and next-stage
// bonus on screen.
void ClassRoomPanel::LoadStage() {
  ShopRoomStage_Proper = &ClassRoomStage_DataGetter::GetDataBySameID(roomSave->id, rooms::StageOf(roomSave->roomLevel));
}

// Only the toggle leading to the other half is visible, so the room toggle is hidden here. Also
// the handler of that toggle, so it redraws everything from the save record.
void ClassRoomPanel::ShowUI() {
  if (!roomSave) return;
  kit::SetShown(roomHalf_obj, true);
  kit::SetShown(workerHalf_obj, false);
  kit::SetShown(roomToggle_btn, false);
  kit::SetShown(workerToggle_btn, true);
  ShowRoomLevel();
  ShowSitLevel();
  ShowTimeLevel();
  ShowBtn();
}

void ClassRoomPanel::ShowRoomLevel() {
  if (!roomSave) return;
  const ClassRoomStage_PropertyBase& stage = *ShopRoomStage_Proper;
  if (engine::HorizontalLayoutGroup* row = revenue_obj.Resolve()) row->object()->SetActive(true);
  if (engine::Image* icon = roomIcon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("RoomLevelIcon" + std::to_string(kit::CurChapter()), stage.TextureName);
  if (ShopRoomBasic_Proper->ShopNameID)
    LanguageMgr::SetTranstion(roomToggle_Text.Resolve(), *ShopRoomBasic_Proper->ShopNameID);
  if (stage.StageNameID) LanguageMgr::SetTranstion(stageName_Text.Resolve(), *stage.StageNameID);
  // Needed only as an argument of the revenue call; its value is not used afterwards.
  float percent = 0.0f;
  kit::SetText(revenue_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(
                                           SkillBonusMgr::Ins()->GetShopRoomRevenue(roomSave->id, percent, false)));
  const int level = roomSave->roomLevel;
  // The bar shows progress inside a block of ten levels: level 37 gives 7 / 10 = 0.7, and level 40
  // starts again at 0.
  Fill(levelFill_img.Resolve(), static_cast<float>(level % 10) / 10.0f);
  kit::SetText(level_Text.Resolve(), "Lv." + std::to_string(level));
  kit::SetShown(charm_obj, false);
  // From level 50 the success rate shares the line with the revenue, which therefore moves from
  // the centre to the right.
  kit::SetShown(successRate_obj, level >= 50);
  if (engine::HorizontalLayoutGroup* row = revenue_obj.Resolve())
    row->childAlignment = level >= 50 ? engine::TextAnchor::MiddleRight : engine::TextAnchor::MiddleCenter;
  // The fraction is cut before the colour is chosen, so 50.9 becomes 50 and is drawn red; green
  // starts at 51.
  const int p = engine::num::TruncToInt(SkillBonusMgr::Ins()->GetShoppingProb(ShopRoomBasic_Proper->ShopRoomID));
  kit::SetText(successRate_Text.Resolve(),
               LanguageMgr::Format(p <= 50 ? "<color=#FD4B33>{0}%</color>" : "<color=#30CE30>{0}%</color>",
                                   {std::to_string(p)}));
  // At the cap there is no further stage to announce. The fill is set again because a level
  // divisible by ten would otherwise leave the bar empty.
  if (level >= rooms::kMaxRoomLevel) {
    Fill(levelFill_img.Resolve(), 1.0f);
    kit::SetShown(nextStage_obj, false);
  } else {
    kit::SetShown(nextStage_obj, true);
    kit::SetText(nextStage_Text.Resolve(), "+" + GlobalFunction::Ins()->NumberExtension(stage.PromoteTuition));
  }
}

void ClassRoomPanel::ShowSitLevel() {
  if (!roomSave) return;
  const int seats = roomSave->CurSitCount;
  // One seat takes text 4 and any other count takes text 11, the singular and plural wording.
  kit::SetText(sit_Text.Resolve(), std::to_string(seats) + LanguageMgr::GetTranstion(25, seats == 1 ? 4 : 11));
  const int max = ShopsRoomSit_Proper->MaxSitCount;
  kit::ArrangeSeatGrid(sitGrid.Resolve(), max);
  // Rows are hidden first because the previous room may have used more of them. Then one icon per
  // possible seat is shown, its first child marking the owned ones: with 3 of 6 seats, icons 0 to
  // 2 have the mark.
  sitIcons.HideAll();
  for (int i = 0; i < max; ++i) {
    engine::Object* icon = sitIcons.Get(static_cast<size_t>(i));
    if (!icon) break;
    icon->SetActive(true);
    engine::Transform* t = icon->transform();
    if (t->childCount() > 0) t->GetChild(0)->object()->SetActive(i < seats);
  }
}

void ClassRoomPanel::ShowTimeLevel() {
  if (!roomSave) return;
  // A room without time steps has a maximum of 0; the test avoids the division and shows an empty
  // dial.
  Fill(timeFill_img.Resolve(), roomSave->maxTimeLev > 0
                                   ? static_cast<float>(roomSave->TimeLevel) / static_cast<float>(roomSave->maxTimeLev)
                                   : 0.0f);
  // The bonus shortens the displayed time by a percentage: 10 with a bonus of 20 becomes 10 * 0.8,
  // shown as 8.0. The saved time is not changed.
  const float time = roomSave->curTime * (1.0f - PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill9) / 100.0f);
  kit::SetText(time_Text.Resolve(), engine::numtext::F1(time));
}

// Redraws prices and button looks only, which is why Update can call it repeatedly. It passes
// false to CheckGold, whereas the purchase handlers pass true.
void ClassRoomPanel::ShowBtn() {
  if (!roomSave) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  const int level = roomSave->roomLevel;
  if (level < rooms::kMaxRoomLevel) {
    // A level ending in 9 takes a different caption, because the next purchase, such as 19 to 20,
    // enters a new stage.
    LanguageMgr::SetTranstion(levelBtn_Text.Resolve(), 1, level % 10 == 9 ? 8 : 4);
    const engine::BigInteger price = Price(roomSave->upRoomGold);
    kit::SetText(levelPrice_Text.Resolve(), g->NumberExtension(price));
    kit::SetBuyLook(level_btn.Resolve(), false, data->CheckGold(price, false));
  } else {
    kit::SetBuyLook(level_btn.Resolve(), true, false);
  }
  const int seats = roomSave->CurSitCount;
  const int seatPrices = rooms::Length(ShopsRoomSit_Proper->UnlockCost);
  // Entry seats - 1 prices the next seat, so a room with 1 seat reads entry 0. A count below 1 or
  // past the end of the price list is drawn like a full room; UnlockSit applies the same limits
  // and must be changed together with this.
  if (seats < ShopsRoomSit_Proper->MaxSitCount && seats >= 1 && seats - 1 < seatPrices) {
    const engine::BigInteger price = Price((*ShopsRoomSit_Proper->UnlockCost)[static_cast<size_t>(seats - 1)]);
    kit::SetText(sitPrice_Text.Resolve(), g->NumberExtension(price));
    kit::SetBuyLook(sit_btn.Resolve(), false, data->CheckGold(price, false));
  } else {
    kit::SetBuyLook(sit_btn.Resolve(), true, false);
  }
  if (roomSave->TimeLevel >= roomSave->maxTimeLev) {
    kit::SetBuyLook(time_btn.Resolve(), true, false);
  } else {
    const engine::BigInteger price = Price(roomSave->UpTimeGold);
    kit::SetText(timePrice_Text.Resolve(), g->NumberExtension(price));
    kit::SetBuyLook(time_btn.Resolve(), false, data->CheckGold(price, false));
  }
}

void ClassRoomPanel::UpRoomEvent() {
  Play(MusicEffType::M_Up);
  if (TaskTipsState::taskTipsType == TaskType::UpShoopRoom) HideTips();
  // The tutorial and the hold repeat press hidden buttons: the cap comes first.
  if (!roomSave || roomSave->roomLevel >= rooms::kMaxRoomLevel) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // Must stay ahead of the upgrade: a failed check leaves the room untouched. The price is taken
  // from the record before the level rises.
  if (!data->CheckGold(Price(roomSave->upRoomGold), true)) return;
  const int index = Index();
  data->UpClassRoomLevel(index, -1);
  // This call takes the room's id less one, while the save data call above takes the list position
  // shown.
  RoomMgrController::Ins()->UpdateRoomLevel(RoomType::ShopRoom, roomSave->id - 1);
  // Read again after the upgrade, so everything below works with the new level. At 20, for
  // instance, the stars are granted and the new stage row is loaded before ShowRoomLevel draws
  // from it.
  const int level = roomSave->roomLevel;
  if (level % 10 == 0) {
    data->SetMallStar(ShopRoomBasic_Proper->StageUpAddStart, -1);
    LoadStage();
    if (engine::ParticleSystem* eff = stageUpEff.Resolve()) eff->Play();
  }
  ShowRoomLevel();
  ShowBtn();
  if (EffectMgr* eff = EffectMgr::Ins()) eff->UpShopRoomEff(index, *roomSave);
  if (level % 10 != 0) {
    // Each level moves the effect 29.4 units along a bar centred on 0: level 5 gives 147 - 147 =
    // 0, and level 7 gives 205.8 - 147 = 58.8. Multiples of ten play the stage effect instead.
    if (engine::ParticleSystem* eff = levelEff.Resolve()) {
      // Over the filled part of the level bar.
      eff->transform()->SetLocalPosition(engine::Vec3(static_cast<float>(level % 10) * 29.4f - 147.0f, 0.0f, 0.0f));
      eff->Play();
    }
  }
}

void ClassRoomPanel::UnlockSit() {
  Play(MusicEffType::M_upSit);
  if (TaskTipsState::taskTipsType == TaskType::UnlockSit) HideTips();
  if (!roomSave) return;
  const int seats = roomSave->CurSitCount;
  // Repeats the limits of ShowBtn, since a press can arrive while the button looks sold out. It
  // also keeps the price index below inside the list.
  if (seats >= ShopsRoomSit_Proper->MaxSitCount || seats < 1 ||
      seats - 1 >= rooms::Length(ShopsRoomSit_Proper->UnlockCost))
    return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (!data->CheckGold(Price((*ShopsRoomSit_Proper->UnlockCost)[static_cast<size_t>(seats - 1)]), true)) return;
  const int index = Index();
  data->UnlockClassRoomSit(index, -1);
  RoomMgrController::Ins()->UnlockRoomSit(RoomType::ShopRoom, roomSave->id - 1);
  data->SetMallStar(ShopRoomBasic_Proper->UnlockSitAddStart, -1);
  ShowSitLevel();
  ShowBtn();
  if (EffectMgr* eff = EffectMgr::Ins()) eff->UnlockRoomSitEff(index, roomSave->CurSitCount);
  // Played after ShowSitLevel has laid out and switched on the icons. The newest seat is the last
  // owned one, so with 4 seats the effect goes to icon 3.
  if (engine::ParticleSystem* eff = sitEff.Resolve()) {
    if (engine::Object* icon = sitIcons.Get(static_cast<size_t>(roomSave->CurSitCount - 1)))
      eff->transform()->SetPosition(icon->transform()->position());
    eff->Play();
  }
}

void ClassRoomPanel::UpTime() {
  if (TaskTipsState::taskTipsType == TaskType::upRoomTime) HideTips();
  Play(MusicEffType::M_upTime);
  // The cap is tested before the gold check, so a press on a finished dial ends here after the
  // sound.
  if (!roomSave || roomSave->TimeLevel >= roomSave->maxTimeLev) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (!data->CheckGold(Price(roomSave->UpTimeGold), true)) return;
  data->UpClassRoomTime(Index(), -1);
  ShowTimeLevel();
  ShowBtn();
  // Both values are read after the purchase. Step 3 of 4 turns the effect's parent to -(3 / 4) *
  // 360 = -270 degrees.
  const float max = static_cast<float>(roomSave->maxTimeLev);
  const float level = static_cast<float>(roomSave->TimeLevel);
  // The effect travels along the dial to the new fill.
  if (engine::Transform* dial = timeEffParent.Resolve())
    dial->SetLocalEulerAngles(engine::Vec3(0.0f, 0.0f, max > 0.0f ? -(level / max) * 360.0f : 0.0f));
  if (engine::ParticleSystem* eff = timeEff.Resolve()) eff->Play();

  // A short or missing flag list (an old save) grows to the four flags, keeping what it held.
  if (!roomSave->upTimeAddStar || roomSave->upTimeAddStar->size() < 4) {
    // The list being replaced has fewer than four flags, so the copy stays within the new array,
    // and stars already granted are not granted again.
    auto flags = std::make_shared<engine::nrbf::Array<bool>>(std::initializer_list<bool>{false, false, false, false});
    if (roomSave->upTimeAddStar)
      for (size_t i = 0; i < roomSave->upTimeAddStar->size(); ++i) (*flags)[i] = (*roomSave->upTimeAddStar)[i];
    roomSave->upTimeAddStar = flags;
  }
  // Runs on the raised level and the completed flag list. The flag is set before the stars are
  // added, so the same share cannot pay twice.
  const int award = TimeStarToAward(*roomSave->upTimeAddStar, roomSave->TimeLevel, roomSave->maxTimeLev);
  if (award < 0) return;
  (*roomSave->upTimeAddStar)[static_cast<size_t>(award)] = true;
  data->SetMallStar(ShopRoomBasic_Proper->UpTimeAdStar, -1);
}

int ClassRoomPanel::TimeStarToAward(const std::vector<bool>& flags, int timeLevel, int maxTimeLev) {
  static constexpr float kShares[] = {0.25f, 0.5f, 0.75f, 1.0f};
  const float level = static_cast<float>(timeLevel);
  const float max = static_cast<float>(maxTimeLev);
  // With a maximum of 10 the thresholds are 2.5, 5, 7.5 and 10. Level 3 with no flags gives 0;
  // level 5 with the first flag set gives 1. Level 8 with no flags still gives 0, leaving the
  // later shares to later purchases. The four shares are exact in binary, so the last one is met
  // precisely at the maximum.
  for (size_t i = 0; i < 4 && i < flags.size(); ++i)
    if (!flags[i] && level >= max * kShares[i]) return static_cast<int>(i);
  return -1;
}

// Gives the inner button, so a press on it runs the same handler as a player's click, with the
// same cap and gold checks. Null means the layout has no such button.
engine::Button* ClassRoomPanel::Guide_GetUI1() {
  ComButton* b = level_btn.Resolve();
  return b ? b->button() : nullptr;
}

engine::Button* ClassRoomPanel::Guide_GetUI2() {
  ComButton* b = sit_btn.Resolve();
  return b ? b->button() : nullptr;
}

ENGINE_COMPONENT_DEFINE(ClassRoomPanel, UIBase, "Tovik")

}  // namespace Tovik
