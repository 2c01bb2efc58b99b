/*
 * Fills one card of the worker list and sells the hire or the next level from it. OnInit reads the
 * room's save and the worker's row, then hands over to ShowHired when the worker has a level and
 * to ShowLocked when not. A tap runs OnClickBtn, which checks price and conditions anew instead of
 * relying on how the button was drawn, and then has the panel refill its cards. OnInit has to come
 * before a sale, because roomSave and Worker_proper are set there.
 */
#include "ui/hud/WorkerItem.hpp"

#include <string>

#include "engine/base/Numbers.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "tables/gen/WorkerSkill.hpp"
#include "ui/hud/WorkerPanel.hpp"
#include "ui/rooms/WorkerRules.hpp"

namespace Tovik {

namespace {

// The ninth card's tip has its own row; cards 0 to 7 take rows 6 to 13.
constexpr int kLastTipCard = 8;
constexpr int kLastTipRow = 21;

engine::Text* T(const engine::Ref<engine::Text>& t) { return t.Resolve(); }
void Fill(const engine::Ref<engine::Image>& img, float value) {
  if (engine::Image* i = img.Resolve()) i->SetFillAmount(value);
}
// A need of zero or less counts as met and gives a full bar, which also avoids a division by zero.
// Having 3 of 4 gives 0.75; the result is not capped, so 6 of 4 gives 1.5.
float Ratio(int have, int need) { return need > 0 ? static_cast<float>(have) / static_cast<float>(need) : 1.0f; }
void Interactable(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* p = b.Resolve()) p->interactable = on;
}
std::string Percent(float value) { return "+" + std::to_string(engine::num::TruncToInt(value)) + "%"; }
std::string Count(int have, int need) { return std::to_string(have) + "/" + std::to_string(need); }

}  // namespace

void WorkerItem::Awake() {
  // The listener keeps a Ref and resolves it on each click, so a card that no longer resolves is
  // skipped instead of being reached through a stale pointer.
  const engine::Ref<WorkerItem> self(this);
  if (ComButton* button = worker_btn.Resolve())
    if (engine::Button* b = button->button())
      b->onClick.AddListener([self] {
        if (WorkerItem* item = self.Resolve()) item->OnClickBtn();
      });
}

// Runs again on each refresh of the panel, so whatever an earlier pass hid or showed has to be set
// back here or in the two Show methods.
void WorkerItem::OnInit(int cardIndex, WorkerPanel* panel) {
  index = cardIndex;
  workerPanel = engine::Ref<WorkerPanel>(panel);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  roomSave = data.GetClassRoomData_toIndex(index, -1);
  Worker_proper = &Worker_DataGetter::GetDataByIndex(index);
  const Worker_PropertyBase& worker = *Worker_proper;
  WorkerRules::ShowFace(worker, T(name_Text), avatar_img.Resolve(), avatarGray_img.Resolve());
  AssetMgr* assets = AssetMgr::Ins();
  // The star branch of ShowHired swaps the price for the star cost; both return to their default
  // here before the card is filled again.
  kit::SetShown(starCost_obj, false);
  kit::SetShown(price_btn, true);
  // The room's row is found by the worker's ID while the save above is found by card position, so
  // the tables have to line up for name, icon and save to belong together.
  const ClassRoomBasic_PropertyBase& room = ClassRoomBasic_DataGetter::GetDataByID(worker.ID);
  if (engine::Image* img = roomIcon_img.Resolve())
    img->sprite = assets->LoadTexture("RoomIcon" + std::to_string(kit::CurChapter()), room.icon);
  kit::SetText(T(lockedSkill_Text), "");
  const std::vector<int32_t> roomName = room.ShopNameID.value_or(std::vector<int32_t>{});
  // Level 0 stands for a missing save, a save without a worker record and a worker not yet hired
  // alike.
  const int lv = roomSave && roomSave->worker ? roomSave->worker->lv : 0;
  if (roomSave && lv > 0)
    ShowHired(lv, roomName);
  else
    ShowLocked(roomName);
}

void WorkerItem::ShowHired(int lv, const std::vector<int32_t>& roomName) {
  const Worker_PropertyBase& worker = *Worker_proper;
  // At level 3 the stars 0, 1 and 2 are lit and the rest are hidden.
  for (size_t i = 0; i < starList.size(); ++i) kit::SetShown(starList[i], static_cast<int>(i) < lv);
  kit::SetShown(lockCover_obj, false);
  // Level rows count from 0 within the room's id, so level 1 reads row 0. The row of the present
  // level also holds the price and conditions of the step to the next one.
  WorkerLevel_proper = &WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv - 1);
  const std::vector<WorkerSkill_PropertyBase>& skills = WorkerSkill_DataGetter::GetArray();
  if (skills.size() >= 2) {
    if (skills[0].SkillDesc) LanguageMgr::SetTranstion(T(skill1Title_Text), *skills[0].SkillDesc);
    if (skills[1].SkillDesc) LanguageMgr::SetTranstion(T(skill2Title_Text), *skills[1].SkillDesc, {roomName});
  }
  kit::SetShown(levelCond_obj, false);
  const WorkerLevel_PropertyBase& cur = *WorkerLevel_proper;
  ComButton* button = worker_btn.Resolve();
  // The top level has no next row, so this has to return before the lookup below. The current
  // effects go into the "next" texts, since the current-value widgets are hidden.
  if (lv >= worker.maxLevel) {
    kit::SetBuyLook(button, true, false);
    kit::SetShown(curValues_obj, false);
    kit::SetText(T(skill1Next_Text), Percent(cur.Skill1Effect));
    kit::SetText(T(skill2Next_Text), Percent(cur.Skill2Effect));
    return;
  }
  const WorkerLevel_PropertyBase& next = WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv);
  kit::SetShown(curValues_obj, true);
  LanguageMgr::SetTranstion(T(workerBtn_Text), 1, 4);
  kit::SetText(T(price_Text), GlobalFunction::Ins()->NumberExtension(cur.RecruitCount));
  Interactable(price_btn, cur.RecruitType == 1);
  kit::SetText(T(skill1_Text), Percent(cur.Skill1Effect));
  kit::SetText(T(skill1Next_Text), Percent(next.Skill1Effect));
  kit::SetText(T(skill2_Text), Percent(cur.Skill2Effect));
  kit::SetText(T(skill2Next_Text), Percent(next.Skill2Effect));

  const int stars = PlayerDataMgr::Ins()->GetMallStar(-1);
  const int roomLevel = roomSave->roomLevel;
  const int sales = roomSave->succNum;
  // The conditions are tested in the order stars, room level, sales, and only the first unmet one
  // is shown. Missing stars take the place of the price and leave levelCond_obj hidden.
  if (stars < cur.UpProm1) {
    kit::SetText(T(price_Text), std::to_string(cur.UpProm1));
    kit::SetShown(starCost_obj, true);
    kit::SetShown(price_btn, false);
    kit::SetBuyLook(button, false, false);
    return;
  }
  kit::SetShown(levelCond_obj, true);
  // Fills the single condition line: row picks the sentence in text group 42, have and need form
  // the count, and fill is passed in so that a met condition can force a full bar.
  auto condition = [&](int row, int have, int need, float fill) {
    LanguageMgr::SetTranstion(T(levelCond_Text), 42, row, {roomName, need});
    kit::SetText(T(levelCondCount_Text),
                 LanguageMgr::Format("(<color=#33FDFB>{0}</color>/{1})", {std::to_string(have), std::to_string(need)}));
    Fill(levelCondFill_img, fill);
  };
  if (roomLevel < cur.UpProm2) {
    condition(2, roomLevel, cur.UpProm2, Ratio(roomLevel, cur.UpProm2));
    kit::SetBuyLook(button, false, false);
  } else if (sales < cur.UpProm3) {
    condition(3, sales, cur.UpProm3, Ratio(sales, cur.UpProm3));
    kit::SetBuyLook(button, false, false);
  } else {
    // Everything is met, so the room level is shown with a full bar whatever the ratio, and the
    // price alone decides whether the button looks ready.
    condition(2, roomLevel, cur.UpProm2, 1.0f);
    kit::SetBuyLook(button, false, WorkerRules::CanPay(cur.RecruitType, cur.RecruitCount, false));
  }
}

// Serves a room without a save as well as a built one whose worker is not hired, so roomSave may
// be empty here and its level then counts as 0.
void WorkerItem::ShowLocked(const std::vector<int32_t>& roomName) {
  const Worker_PropertyBase& worker = *Worker_proper;
  for (const engine::Ref<engine::Object>& star : starList) kit::SetShown(star, false);
  kit::SetShown(lockCover_obj, true);
  LanguageMgr::SetTranstion(T(workerBtn_Text), 1, 9);
  // Card 7 takes row 7 + 6 = 13; card 8 would come to 14 and takes row 21 instead.
  LanguageMgr::SetTranstion(T(lockedSkill_Text), 68, index >= kLastTipCard ? kLastTipRow : index + 6);
  kit::SetText(T(price_Text), GlobalFunction::Ins()->NumberExtension(worker.RecruitCount));
  Interactable(price_btn, worker.RecruitType == 1);
  const int stars = PlayerDataMgr::Ins()->GetMallStar(-1);
  const int roomLevel = roomSave ? roomSave->roomLevel : 0;
  LanguageMgr::SetTranstion(T(cond1_Text), 42, 1, {worker.unlockProm1});
  kit::SetText(T(cond1Count_Text), Count(stars, worker.unlockProm1));
  Fill(cond1Fill_img, Ratio(stars, worker.unlockProm1));
  LanguageMgr::SetTranstion(T(cond2_Text), 42, 2, {roomName, worker.unlockProm2});
  kit::SetText(T(cond2Count_Text), Count(roomLevel, worker.unlockProm2));
  // Without a room the bar is forced empty, because Ratio would return a full one for a need of
  // zero.
  Fill(cond2Fill_img, roomSave ? Ratio(roomLevel, worker.unlockProm2) : 0.0f);
  // Each condition button works only while its condition is unmet; a missing room counts as unmet.
  Interactable(cond1_btn, stars < worker.unlockProm1);
  Interactable(cond2_btn, !roomSave || roomLevel < worker.unlockProm2);
  const bool ready = roomSave && WorkerRules::HireMet(worker, stars, roomLevel) &&
                     WorkerRules::CanPay(worker.RecruitType, worker.RecruitCount, false);
  kit::SetBuyLook(worker_btn.Resolve(), false, ready);
}

void WorkerItem::OnClickBtn() {
  // A card without its room sells nothing.
  if (!roomSave || !Worker_proper) return;
  const Worker_PropertyBase& worker = *Worker_proper;
  const int stars = PlayerDataMgr::Ins()->GetMallStar(-1);
  const int lv = roomSave->worker ? roomSave->worker->lv : 0;
  // WorkerRules is given a position counted from 0, while the save's id counts from 1: id 3
  // becomes 2.
  const int roomIndex = roomSave->id - 1;
  if (lv == 0) {
    if (!WorkerRules::CanPay(worker.RecruitType, worker.RecruitCount, false)) return;
    if (!WorkerRules::HireMet(worker, stars, roomSave->roomLevel)) return;
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    WorkerRules::Hire(roomIndex, *roomSave);
    WorkerRules::Pay(worker.RecruitType, worker.RecruitCount);
  } else {
    if (lv >= worker.maxLevel) return;
    // The row is looked up by the level now in the save. The reference stays on that old level
    // after Raise, so Pay charges the same price that CanPay checked.
    const WorkerLevel_PropertyBase& cur = WorkerLevel_DataGetter::GetDataBySameID(roomSave->id, lv - 1);
    if (!WorkerRules::CanPay(cur.RecruitType, cur.RecruitCount, false)) return;
    if (!WorkerRules::RaiseMet(cur, stars, roomSave->roomLevel, roomSave->succNum)) return;
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    WorkerRules::Raise(roomIndex, *roomSave);
    WorkerRules::Pay(cur.RecruitType, cur.RecruitCount);
  }
  // The refresh runs OnInit on this card too, so the new level and the next price are drawn before
  // the effect plays.
  if (WorkerPanel* panel = workerPanel.Resolve()) panel->RefreshItem();
  engine::ParticleSystem* eff = workerEff.Resolve();
  engine::Image* portrait = avatar_img.Resolve();
  if (eff && portrait) {
    // The effect is hung under the portrait and its local position zeroed, so it plays at the
    // portrait's origin.
    eff->transform()->SetParent(portrait->transform(), false);
    eff->transform()->SetLocalPosition({0, 0, 0});
    eff->Play();
  }
}

ENGINE_COMPONENT_DEFINE(WorkerItem, engine::Component, "Tovik")

}  // namespace Tovik
