// The shop-room window's worker half: hire and raise conditions, prices by
// gold or jewels, the level stars and the worker's two skills.
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomLvCol.hpp"
#include "mall/ShopRooms/ClassRoomLvMgr.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/RoomSkill.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "tables/gen/WorkerSkill.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/ClassRoomUnlockSkillPanel.hpp"
#include "ui/rooms/WorkerRules.hpp"

namespace Tovik {

namespace {

engine::Text* T(const engine::Ref<engine::Text>& t) { return t.Resolve(); }
void Fill(const engine::Ref<engine::Image>& img, float value) {
  if (engine::Image* i = img.Resolve()) i->SetFillAmount(value);
}
// A need of 0 or less counts as met and avoids the division. The result is not capped: 12 of 10
// gives 1.2.
float Ratio(int have, int need) { return need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f; }
void Interactable(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.Resolve()) p->interactable = on;
}
std::string Percent(float value) { return "+" + engine::numtext::G7(value) + "%"; }

// The fifth skill's bonus of the room: its RoomSkill row when slot 4 holds one.
const RoomSkill_PropertyBase* FifthSkill(const ClassRoomSave& save) {
  // The size is tested before slot 4 is read, and a value below 1 means that no skill is held
  // there.
  if (!save.skillId || save.skillId->size() < 5 || (*save.skillId)[4] < 1) return nullptr;
  return &RoomSkill_DataGetter::GetDataByID((*save.skillId)[4]);
}

}  // namespace

// Type 1 stays 1 and any other type is tested as 2. The calls in InitWorker and UpWorker pass
// spend as false and use this as a test only; UpWorker charges through WorkerRules::Pay.
bool ClassRoomPanel::CanPay(int recruitType, const engine::BigInteger& price, bool spend) {
  // This window prices every type but gold in jewels.
  return WorkerRules::CanPay(recruitType == 1 ? 1 : 2, price, spend);
}

// Also serves as the refresh after a purchase: UpWorker calls it to redraw prices, conditions and
// skills from the changed save.
void ClassRoomPanel::ShowWorker() {
  kit::SetShown(workerHalf_obj, true);
  kit::SetShown(roomHalf_obj, false);
  kit::SetShown(roomToggle_btn, true);
  kit::SetShown(workerToggle_btn, false);
  InitWorker();
  ShowWorkerSkillText();
  TipsMgr* tips = TipsMgr::Ins();
  // During a hire or raise task the hint is anchored to the worker button; for any other task it
  // is hidden.
  if (TaskTipsState::taskTipsType == TaskType::unlockWorker || TaskTipsState::taskTipsType == TaskType::upWorker) {
    tips->SetTaskTipsUiPos(worker_btn.Resolve());
    tips->HideTaskTipsHand();
  } else {
    tips->HideTaskTipsUi();
  }
}

// Draws one of three states: not hired, at the top level, or open to a raise. The first two return
// early, so widgets common to all states must be set before the level is tested.
// ShopRoomBasic_Proper has to be set before this runs.
void ClassRoomPanel::InitWorker() {
  const int index = Index();
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  roomSave = data->GetClassRoomData_toIndex(index, -1);
  if (!roomSave) return;
  GlobalFunction* g = GlobalFunction::Ins();
  worker_proper = &Worker_DataGetter::GetDataByIndex(index);
  workerSkill_proper = &WorkerSkill_DataGetter::GetArray();
  const Worker_PropertyBase& worker = *worker_proper;
  WorkerRules::ShowFace(worker, T(workerName_Text), avatar_img.Resolve(), avatarGray_img.Resolve());
  // Defaults for every state. The star cost is turned on again only when a raise lacks stars, and
  // the +0% stays for a worker not yet hired.
  kit::SetShown(starCost_obj, false);
  kit::SetShown(workerPrice_btn, true);
  kit::SetText(T(charm_Text), "+0%");
  const std::vector<int32_t> roomName = ShopRoomBasic_Proper->ShopNameID.value_or(std::vector<int32_t>{});
  const int stars = data->GetMallStar(-1);
  const int roomLevel = roomSave->roomLevel;
  // A room without a worker record counts as level 0, which is the not-hired state.
  const int lv = roomSave->worker ? roomSave->worker->lv : 0;

  if (lv < 1) {
    kit::SetShown(lockCover_obj, true);
    kit::SetShown(lockedSkill_obj, true);
    kit::SetShown(levelCond_obj, false);
    kit::SetShown(skill_obj, false);
    for (const engine::Ref<engine::Object>& star : starList) kit::SetShown(star, false);
    LanguageMgr::SetTranstion(T(workerBtn_Text), 1, 9);
    // The text row is the room id plus 5, so room 3 uses row 8; room 9 is the exception and uses
    // row 21 instead of 14.
    LanguageMgr::SetTranstion(T(lockedSkill_Text), 68, roomSave->id == 9 ? 21 : roomSave->id + 5);
    kit::SetText(T(workerPrice_Text), g->NumberExtension(worker.RecruitCount));
    // Only a type 1 price, the one CanPay treats as gold, leaves the price button active.
    Interactable(workerPrice_btn, worker.RecruitType == 1);
    LanguageMgr::SetTranstion(T(cond1_Text), 42, 1, {worker.unlockProm1});
    kit::SetText(T(cond1Count_Text), std::to_string(stars) + "/" + std::to_string(worker.unlockProm1));
    Fill(cond1Fill_img, Ratio(stars, worker.unlockProm1));
    LanguageMgr::SetTranstion(T(cond2_Text), 42, 2, {roomName, worker.unlockProm2});
    kit::SetText(T(cond2Count_Text), std::to_string(roomLevel) + "/" + std::to_string(worker.unlockProm2));
    Fill(cond2Fill_img, Ratio(roomLevel, worker.unlockProm2));
    // A condition's button can be pressed only while that condition is unmet.
    Interactable(cond1_btn, stars < worker.unlockProm1);
    Interactable(cond2_btn, roomLevel < worker.unlockProm2);
    // Decides only the look of the button. UpWorker tests the conditions again before it hires.
    const bool met = roomLevel >= worker.unlockProm2 && stars >= worker.unlockProm1;
    kit::SetBuyLook(worker_btn.Resolve(), false, met && CanPay(worker.RecruitType, worker.RecruitCount, false));
    return;
  }

  // One star per level: level 3 shows stars 0, 1 and 2 and hides the rest.
  for (size_t i = 0; i < starList.size(); ++i) kit::SetShown(starList[i], static_cast<int>(i) < lv);
  kit::SetShown(lockCover_obj, false);
  kit::SetShown(lockedSkill_obj, false);
  kit::SetShown(skill_obj, true);
  // Level rows are counted from 0, so a worker at level 3 uses row 2 and the next level is row 3.
  workerLevel_proper = &WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv - 1);
  if (workerSkill_proper->size() >= 2) {
    if ((*workerSkill_proper)[0].SkillDesc)
      LanguageMgr::SetTranstion(T(skill1Title_Text), *(*workerSkill_proper)[0].SkillDesc);
    if ((*workerSkill_proper)[1].SkillDesc)
      LanguageMgr::SetTranstion(T(skill2Title_Text), *(*workerSkill_proper)[1].SkillDesc, {roomName});
  }
  kit::SetShown(levelCond_obj, false);
  const RoomSkill_PropertyBase* fifth = FifthSkill(*roomSave);
  const float fifthRate = fifth ? fifth->successRate : 0.0f;
  const float fifthIncome = fifth ? fifth->RoomIncome : 0.0f;
  // The table effect is cut to a whole number before the fifth skill's bonus is added, while the
  // bonus keeps its fraction: 12.7 and 2.5 give 12 + 2.5 and show as +14.5%.
  auto skill1 = [&](const WorkerLevel_PropertyBase& row) {
    return Percent(static_cast<float>(engine::num::TruncToInt(row.Skill1Effect)) + fifthRate);
  };
  auto skill2 = [&](const WorkerLevel_PropertyBase& row) {
    return Percent(static_cast<float>(engine::num::TruncToInt(row.Skill2Effect)) + fifthIncome);
  };
  const WorkerLevel_PropertyBase& cur = *workerLevel_proper;
  kit::SetText(T(skill1_Text), skill1(cur));
  kit::SetText(T(skill2_Text), skill2(cur));
  kit::SetText(T(charm_Text), skill2(cur));

  // Has to return before the lookup of the next row below, since the top level has none.
  if (lv >= worker.maxLevel) {
    kit::SetBuyLook(worker_btn.Resolve(), true, false);
    kit::SetShown(upValues_obj, false);
    return;
  }
  kit::SetShown(upValues_obj, true);
  const WorkerLevel_PropertyBase& next = WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv);
  LanguageMgr::SetTranstion(T(workerBtn_Text), 1, 4);
  // The price and conditions of a raise stand in the row of the level being left, not in the row
  // of the level to come.
  kit::SetText(T(workerPrice_Text), g->NumberExtension(cur.RecruitCount));
  Interactable(workerPrice_btn, cur.RecruitType == 1);
  kit::SetText(T(skill1Next_Text), skill1(next));
  kit::SetText(T(skill2Next_Text), skill2(next));

  bool met = false;
  // Stars come first: while they are short only their cost is shown, and met stays false so that
  // the button cannot look ready.
  if (stars < cur.UpProm1) {
    kit::SetShown(starCost_obj, true);
    kit::SetText(T(starCost_Text), std::to_string(cur.UpProm1));
  } else {
    kit::SetShown(levelCond_obj, true);
    int have = roomLevel;
    int need = cur.UpProm2;
    int row = 2;
    // One condition is shown at a time, the room level before succNum. With needs of 30 and 50,
    // level 20 shows 20/30; level 30 with a succNum of 10 shows 10/50. Once both are met the room
    // level is shown again.
    if (roomLevel >= cur.UpProm2 && roomSave->succNum < cur.UpProm3) {
      have = roomSave->succNum;
      need = cur.UpProm3;
      row = 3;
    }
    met = roomLevel >= cur.UpProm2 && roomSave->succNum >= cur.UpProm3;
    LanguageMgr::SetTranstion(T(levelCond_Text), 42, row, {roomName, need});
    kit::SetText(T(levelCondCount_Text),
                 LanguageMgr::Format("(<color=#33FDFB>{0}</color>/{1})", {std::to_string(have), std::to_string(need)}));
    // A full bar is set directly when all is met, because a room level of 40 against a need of 30
    // would give a ratio above 1.
    Fill(levelCondFill_img, met ? 1.0f : Ratio(have, need));
  }
  kit::SetBuyLook(worker_btn.Resolve(), false, met && CanPay(cur.RecruitType, cur.RecruitCount, false));
}

// Sets up the skill tabs from the room's skill ids, position by position; if the two lists differ
// in length, the surplus is left alone. BuySkill calls it too, after filling the fifth slot.
void ClassRoomPanel::ShowWorkerSkillText() {
  kit::SetShown(revenue_obj, false);
  kit::SetShown(successRate_obj, true);
  kit::SetShown(charm_obj, true);
  if (!ShopRoomBasic_Proper || !ShopRoomBasic_Proper->skillID) return;
  const std::vector<int32_t>& ids = *ShopRoomBasic_Proper->skillID;
  for (size_t i = 0; i < ids.size() && i < skillTabs.size(); ++i)
    if (ClassSkillTab* tab = skillTabs[i].Resolve()) tab->OnInit(ids[i], static_cast<int>(i));
}

// The room number in the event counts from 1: chapter 1, index 2 and level 4 give teacher_1_3_4.
void ClassRoomPanel::SendWorkerEvent(int newLv) {
  const std::string v =
      "teacher_" + std::to_string(kit::CurChapter()) + "_" + std::to_string(Index() + 1) + "_" + std::to_string(newLv);
  engine::Log::Info("升级老师打点-" + v);
  GlobalFunction::Ins()->FireBaseSendEvent("other_teacher", "teacher_lv", v);
}

// Hires at level 0 and raises above it. In both branches the tests come first, then the change to
// the save, the camera move, the payment and the event. A refusal returns before the save changes,
// though the sound has already played and a task hint is already hidden.
void ClassRoomPanel::UpWorker() {
  if (TaskTipsState::taskTipsType == TaskType::unlockWorker || TaskTipsState::taskTipsType == TaskType::upWorker)
    TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_upRole);
  if (!roomSave || !worker_proper) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int index = Index();
  const Worker_PropertyBase& worker = *worker_proper;
  const int lv = roomSave->worker ? roomSave->worker->lv : 0;
  const int stars = data->GetMallStar(-1);
  ClassRoom* room = ClassRoomMgr::Ins()->Room(index);
  // Finds the worker when called, not when defined, so after a hire it sees what Hire has left. A
  // missing room or worker simply means no camera move.
  auto lookAtWorker = [room] {
    if (WorkerBase_Col* w = room ? room->GetWorker() : nullptr) CameraExcursion::Ins()->MoveCameOnPanel(w->transform());
  };
  if (lv == 0) {
    if (!WorkerRules::HireMet(worker, stars, roomSave->roomLevel)) return;
    // Tested before Hire, because the hire is applied ahead of Pay and nothing in between can call
    // it off.
    if (!CanPay(worker.RecruitType, worker.RecruitCount, false)) return;
    WorkerRules::Hire(index, *roomSave);
    lookAtWorker();
    WorkerRules::Pay(worker.RecruitType, worker.RecruitCount);
    workerLevel_proper = &WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, 0);
    data->UnlockAvatarID(2, roomSave->id, 0);
    SendWorkerEvent(1);
  } else {
    // A raise at the top level is refused: there is no row past it.
    if (lv >= worker.maxLevel) return;
    // Taken with the old level before Raise changes it, so that Pay charges the price that was
    // tested: going from 3 to 4 uses row 2.
    const WorkerLevel_PropertyBase& cur = WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv - 1);
    if (!CanPay(cur.RecruitType, cur.RecruitCount, false)) return;
    if (!WorkerRules::RaiseMet(cur, stars, roomSave->roomLevel, roomSave->succNum)) return;
    WorkerRules::Raise(index, *roomSave);
    lookAtWorker();
    WorkerRules::Pay(cur.RecruitType, cur.RecruitCount);
    // Read back from the save after the raise, so the level row, the event and the skill slot all
    // follow the stored level.
    const int newLv = roomSave->worker->lv;
    workerLevel_proper = &WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, newLv - 1);
    SendWorkerEvent(newLv);
    // Slots 0..3 follow the worker level; slot 4 is the jewel skill.
    const int k = newLv - 2;
    const std::vector<int32_t> ids = ShopRoomBasic_Proper->skillID.value_or(std::vector<int32_t>{});
    // The slot is the new level minus 2: level 2 fills slot 0 and level 5 fills slot 3, while
    // level 6 gives 4 and unlocks nothing. Both lists are checked for length, since either may be
    // missing or short.
    if (k >= 0 && k <= 3 && static_cast<size_t>(k) < ids.size() && roomSave->skillId &&
        static_cast<size_t>(k) < roomSave->skillId->size()) {
      (*roomSave->skillId)[static_cast<size_t>(k)] = ids[static_cast<size_t>(k)];
      engine::Log::Error("解锁新技能");
      UIMgr::Ins()->ShowUI<ClassRoomUnlockSkillPanel>(
          std::make_shared<ClassRoomUnlockSkillPanelData>((*roomSave->skillId)[static_cast<size_t>(k)]));
    }
  }
  // Reached only after a successful hire or raise, as each refusal has returned above.
  if (engine::ParticleSystem* eff = workerEff.Resolve()) eff->Play();
  // Reads the save again and, if the task is still a worker task, brings back the hint hidden at
  // the start.
  ShowWorker();
  // ShowWorkerSkillText makes this figure's object visible but does not write this text itself, so
  // the chance is fetched again here after the change.
  kit::SetText(T(successRate_Text),
               LanguageMgr::Format(
                   "<color=#30CE30>{0}%</color>",
                   {engine::numtext::G7(SkillBonusMgr::Ins()->GetShoppingProb(ShopRoomBasic_Proper->ShopRoomID))}));
}

}  // namespace Tovik
