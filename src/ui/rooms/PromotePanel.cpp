/*
 * Runs the window of the two promotion advancers, with ids 1 and 2, and sells three upgrades:
 * success rate, time and number of people. The id comes from the data passed at opening and
 * selects table rows, texts, icons, camera target and save. Fetch reads rows and save again before
 * each redraw and each purchase, so the methods do not rely on what an earlier call loaded. A
 * purchase hides its task tip, checks limit and gold, raises the level and redraws through
 * SetButton. A separate tips box lists the advancer's roles, one row per role.
 */
#include "ui/rooms/PromotePanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Promote/PromoteMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/AdcancerUpMsg.hpp"
#include "tables/gen/Advancer.hpp"
#include "tables/gen/PictorialBook.hpp"

namespace Tovik {

namespace {

// Tables 57 and 46 hold the texts of advancers 1 and 2, of which OnShow picks one; the remaining
// pairs are the same for both.
const bool kTextsDeclared = FixedTexts::Declare("PromotePanel", {{1, 4},
                                                                 {46, 1},
                                                                 {46, 2},
                                                                 {46, 3},
                                                                 {46, 4},
                                                                 {57, 1},
                                                                 {57, 2},
                                                                 {57, 3},
                                                                 {57, 4},
                                                                 {57, 5},
                                                                 {57, 6},
                                                                 {57, 7},
                                                                 {68, 4},
                                                                 {68, 5}});

// Produces a comma and a quoted name per widget, to follow the two names written by hand below.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<PromotePanel>(),
                               {{"close_btn", "tipsItem" PLAZA_PROMOTE_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<PromoteTipsItem>(), {{"icon_img", "succRota_Text"}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

bool TipIs(TaskType t) { return TaskTipsState::taskTipsType == t; }

// Picks one end of the role list: for {3, 5, 7} it gives 7 when the last is wanted and 3
// otherwise. A missing or empty list gives 0, so the caller needs no test of its own.
int RoleOf(const Advancer_PropertyBase& row, bool last) {
  if (!row.CanAdvancerMagcian || row.CanAdvancerMagcian->empty()) return 0;
  return last ? row.CanAdvancerMagcian->back() : row.CanAdvancerMagcian->front();
}

// Takes the advancer's position counted from 0, while the panel's ids count from 1, so its callers
// pass id - 1.
std::string Rate(int advancerIndex, int role) {
  return engine::numtext::G7(SkillBonusMgr::Ins()->GetPromoteProb(advancerIndex, role)) + "%";
}

std::string Money(const engine::BigInteger& amount) { return GlobalFunction::Ins()->NumberExtension(amount); }

void Point(const engine::Ref<ComButton>& button) { TipsMgr::Ins()->SetTaskTipsUiPos(button.Resolve()); }

}  // namespace

// ---------------------------------------------------------------- tips row

void PromoteTipsItem::OnInit(int index, int id) {
  // The id is a role's id and selects the small icon from the pictorial book; the index is the
  // advancer's position, counted from 0.
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("RoleIcon", PictorialBook_DataGetter::GetDataByID(id).smallIcon);
  const int role = index == 0 ? RoleOf(Advancer_DataGetter::GetDataByIndex(0), true)
                              : RoleOf(Advancer_DataGetter::GetDataByIndex(index), false);
  kit::SetText(succRota_Text.Resolve(), Rate(index, role));
}

// ---------------------------------------------------------------- panel

engine::BigInteger PromotePanel::FeePrice(const AdcancerUpMsg_PropertyBase& row, int lv) {
  // Grows by an equal amount per level, starting from the plain base price at level 1. With base
  // 100, step 20 and factor 1.5, level 4 costs 100 + (20 x 3) x 1.5 = 190.
  return row.FeeUpCoudGold +
         GlobalFunction::Multiplication(row.FeeUpAddGold * engine::BigInteger(lv - 1), row.FeeUpAddFactor);
}

engine::BigInteger PromotePanel::TimePrice(const AdcancerUpMsg_PropertyBase& row, int timelv) {
  // The same shape as FeePrice over the time columns, so the first step again costs just the base
  // price.
  return row.TimeUpBaseCoudGold +
         GlobalFunction::Multiplication(row.TimeUpAddGold * engine::BigInteger(timelv - 1), row.TimeUpAddFactor);
}

const engine::BigInteger* PromotePanel::ClerkPrice(const Advancer_PropertyBase& row, int peoplelv) {
  // Levels count from 1, so level 2 reads entry 1. The callers take a null result to mean that no
  // further step is sold.
  return rooms::At(row.UpClerkCountCoudGold, peoplelv - 1);
}

// Advancer 1 is represented by its last role and advancer 2 by its first.
int PromotePanel::PanelRole(const Advancer_PropertyBase& row, int id) { return RoleOf(row, id == 1); }

// Falls back to advancer 1 when the window was opened without data of its own type.
int PromotePanel::ID() const { return mPanelData ? mPanelData->ID : 1; }

void PromotePanel::OnInit() {
  // The list starts with the row from the layout, if there is one. OnShow clones that first row
  // when it needs more.
  tipsItemList.clear();
  if (tipsItem.Resolve()) tipsItemList.push_back(tipsItem);
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<PromotePanel>();
    });
  const engine::Ref<PromotePanel> self(this);
  // The helper may capture by reference because it is used only inside this method. The listener
  // outlives it, and therefore copies the panel reference and the method pointer.
  auto wire = [&](const engine::Ref<ComButton>& ref, void (PromotePanel::*action)()) {
    if (ComButton* b = ref.Resolve())
      b->onClick().AddListener([self, action] {
        if (PromotePanel* p = self.Resolve()) (p->*action)();
      });
  };
  wire(Up1_Nbtn, &PromotePanel::UpLevel);
  wire(Up2_Nbtn, &PromotePanel::UpTime);
  wire(Up3_Nbtn, &PromotePanel::UpPeopleNum);
  for (engine::Text* t : {Up1_text.Resolve(), Up2_text.Resolve(), Up3_text.Resolve()})
    LanguageMgr::SetTranstion(t, 1, 4);
  LanguageMgr::SetTranstion(Lv1_Text.Resolve(), 57, 5);
  LanguageMgr::SetTranstion(Lv2_Text.Resolve(), 57, 6);
  LanguageMgr::SetTranstion(Lv3_Text.Resolve(), 57, 7);
  LanguageMgr::SetTranstion(NumDec_Text.Resolve(), 68, 4);
  LanguageMgr::SetTranstion(tipsTitle_Text.Resolve(), 68, 4);
  LanguageMgr::SetTranstion(tipsDesc_Text.Resolve(), 68, 5);
  // Opens the tips box inside the window, and the next button closes it. OnShow hides it too, so
  // the window always starts with the box shut.
  if (engine::Button* b = tips_btn.Resolve())
    b->onClick.AddListener([self] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      if (PromotePanel* p = self.Resolve()) kit::SetShown(p->tips_obj, true);
    });
  if (engine::Button* b = tipsClose_btn.Resolve())
    b->onClick.AddListener([self] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      if (PromotePanel* p = self.Resolve()) kit::SetShown(p->tips_obj, false);
    });
}

void PromotePanel::ShowIcons(int sprite, float scale) {
  auto show = [&](engine::Image* image, const std::vector<engine::Ref<engine::Sprite>>& sprites) {
    if (!image) return;
    // An index past the end of the sprite list leaves the present picture in place, while the
    // scale below is still applied.
    if (static_cast<size_t>(sprite) < sprites.size()) image->sprite = sprites[static_cast<size_t>(sprite)].Resolve();
    image->transform()->SetLocalScale(engine::Vec3(scale, scale, scale));
  };
  show(btn1_img.Resolve(), btn1Icon);
  // The third icon has no widget of its own, so the image is taken from the button's object.
  engine::Button* b3 = btn3_btn.Resolve();
  show(b3 ? b3->object()->GetComponent<engine::Image>() : nullptr, btn3Icon);
}

void PromotePanel::OnShow(const UIData& uiDataBase) {
  // Has to run before ID() is read below, since the id comes from this data. If the cast fails,
  // the data of an earlier show stays in force.
  if (auto data = std::dynamic_pointer_cast<PromotePanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  const int id = ID();
  // The id is tested before Fetch, because Fetch looks up table rows by it. On failure the window
  // hides itself and draws nothing.
  if ((id != 1 && id != 2) || !Fetch()) {
    // Only a built advancer is tapped; a show before it exists has nothing to read.
    engine::Log::Error("推广面板：没有推广存档 " + std::to_string(id));
    UIMgr::Ins()->HideUI<PromotePanel>();
    return;
  }
  const bool lanes = id == 1;
  // The camera moves only if the scene lists a position for this advancer; a shorter list skips
  // the move.
  if (EffectMgr* eff = EffectMgr::Ins())
    if (SceneModelEffertPos* pos = eff->ModelEffPos())
      if (static_cast<size_t>(id) <= pos->CamTo_promote.size())
        CameraExcursion::Ins()->MoveCameOnPanel(pos->CamTo_promote[static_cast<size_t>(id - 1)].Resolve());
  // Both tables use the same text numbers 1 to 4 for title and names, so choosing the table is
  // enough to switch the window between advancers.
  const int table = lanes ? 57 : 46;
  LanguageMgr::SetTranstion(title_Text.Resolve(), table, 1);
  ShowIcons(lanes ? 0 : 1, lanes ? 1.0f : 1.4f);
  // The third icon can be pressed for advancer 1 only; for advancer 2 it is just a picture.
  if (engine::Button* b3 = btn3_btn.Resolve()) b3->interactable = lanes;
  LanguageMgr::SetTranstion(name1_Text.Resolve(), table, 2);
  LanguageMgr::SetTranstion(name2_Text.Resolve(), table, 3);
  LanguageMgr::SetTranstion(name3_Text.Resolve(), table, 4);

  SetButton();
  kit::SetShown(tips_obj, false);
  // Rows survive from one show to the next, so they are hidden first. Otherwise an advancer with
  // fewer roles would still show rows of the other one.
  for (const engine::Ref<PromoteTipsItem>& ref : tipsItemList)
    if (PromoteTipsItem* row = ref.Resolve()) kit::SetShown(row->object(), false);
  // A missing row or role list becomes an empty vector, so the loop below simply shows no rows.
  const std::vector<int32_t> roles = PromoteBase_proper && PromoteBase_proper->CanAdvancerMagcian
                                         ? *PromoteBase_proper->CanAdvancerMagcian
                                         : std::vector<int32_t>{};
  for (size_t k = 0; k < roles.size(); ++k) {
    // The list grows only as far as needed: with 1 row and 3 roles two copies are made, and they
    // are kept for later shows. Without a first row to copy the loop stops.
    if (tipsItemList.size() <= k) {
      PromoteTipsItem* first = tipsItemList.empty() ? nullptr : tipsItemList.front().Resolve();
      if (!first) break;
      engine::Object* copy = engine::Instantiate(first->object(), first->transform()->parent());
      if (!copy) break;
      tipsItemList.emplace_back(copy->GetComponent<PromoteTipsItem>());
    }
    if (PromoteTipsItem* row = tipsItemList[k].Resolve()) {
      row->OnInit(id - 1, roles[k]);
      kit::SetShown(row->object(), true);
    }
  }

  // The tip is moved to the button of the current task if that task belongs to this window, and is
  // hidden for any other task.
  if (TipIs(TaskType::promote_lv1))
    Point(Up1_Nbtn);
  else if (TipIs(TaskType::promote_lv2))
    Point(Up2_Nbtn);
  else if (TipIs(TaskType::promote_lv3))
    Point(Up3_Nbtn);
  else
    TipsMgr::Ins()->HideTaskTipsUi();
}

void PromotePanel::OnHide() {
  // Only the three tips of this window are taken down, so another task keeps its own.
  if (TipIs(TaskType::promote_lv1) || TipIs(TaskType::promote_lv2) || TipIs(TaskType::promote_lv3))
    TipsMgr::Ins()->HideTaskTipsUi();
}

// Needs an id that both tables know. The result speaks for the save alone: the row pointers are
// set even when it is false, so callers return before reading promoteSave.
bool PromotePanel::Fetch() {
  const int id = ID();
  Promotelv_proper = &AdcancerUpMsg_DataGetter::GetDataByID(id);
  PromoteBase_proper = &Advancer_DataGetter::GetDataByID(id);
  promoteSave = PlayerDataMgr::Ins()->GetPromoteSave(id, -1);
  return static_cast<bool>(promoteSave);
}

void PromotePanel::SetButton() {
  if (!Fetch()) return;
  const AdcancerUpMsg_PropertyBase& up = *Promotelv_proper;
  const Advancer_PropertyBase& base = *PromoteBase_proper;
  const PromoteSave& s = *promoteSave;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int id = ID();
  // The headline rate uses the role from PanelRole, that is the last one for advancer 1 and the
  // first for advancer 2.
  kit::SetText(Num_Text.Resolve(), Rate(id - 1, PanelRole(base, id)));
  kit::SetText(lvnum1_Text.Resolve(), "LV." + std::to_string(s.lv));
  kit::SetText(lvnum2_Text.Resolve(), "LV." + std::to_string(s.timelv));
  kit::SetText(lvnum3_Text.Resolve(), "LV." + std::to_string(s.peoplelv));

  // Below the limit the button shows the price and the text shows the gain of the next step. At
  // the limit the gain gives way to a rate.
  if (s.lv < up.MaxFeeLv) {
    const engine::BigInteger price = FeePrice(up, s.lv);
    kit::SetText(UpGold1_text.Resolve(), Money(price));
    kit::SetBuyLook(Up1_Nbtn.Resolve(), false, data->CheckGold(price, false));
    kit::SetText(time1_text.Resolve(),
                 LanguageMgr::Format(" <color=#22d851><size=24>+{0}%</size></color>", {std::to_string(up.addRate)}));
  } else {
    kit::SetBuyLook(Up1_Nbtn.Resolve(), true, false);
    // The last role's rate for either advancer.
    kit::SetText(time1_text.Resolve(), Rate(id - 1, RoleOf(base, true)));
  }

  if (s.timelv < up.MaxTimeLv) {
    const engine::BigInteger price = TimePrice(up, s.timelv);
    kit::SetText(UpGold2_text.Resolve(), Money(price));
    kit::SetBuyLook(Up2_Nbtn.Resolve(), false, data->CheckGold(price, false));
    // Shows the present time and, in green, what the next step takes off: a time of 12 with a
    // reduction of 0.5 reads as 12s -0.5s. At the limit only the time remains.
    kit::SetText(time2_text.Resolve(),
                 LanguageMgr::Format("{0}s <color=#22d851><size=24>-{1}s</size></color>",
                                     {engine::numtext::G7(s.time), engine::numtext::G7(up.TimeReduse)}));
  } else {
    kit::SetBuyLook(Up2_Nbtn.Resolve(), true, false);
    kit::SetText(time2_text.Resolve(), LanguageMgr::Format("{0}s", {engine::numtext::G7(s.time)}));
  }

  // This upgrade has no level limit column; it ends where the price list does, so the pointer
  // decides between price and maximum look.
  if (const engine::BigInteger* price = ClerkPrice(base, s.peoplelv)) {
    kit::SetText(UpGold3_text.Resolve(), Money(*price));
    kit::SetBuyLook(Up3_Nbtn.Resolve(), false, data->CheckGold(*price, false));
    kit::SetText(time3_text.Resolve(),
                 LanguageMgr::Format("{0} <color=#22d851><size=24>+1</size></color>", {std::to_string(s.peoplelv)}));
  } else {
    kit::SetBuyLook(Up3_Nbtn.Resolve(), true, false);
    kit::SetText(time3_text.Resolve(), std::to_string(s.peoplelv));
  }
}

void PromotePanel::UpLevel() {
  // Comes before the checks, so pressing the button clears the tip even if the step cannot be
  // bought.
  if (TipIs(TaskType::promote_lv1)) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!Fetch()) return;
  // Taken before the upgrade, so the limit, the price and the star test all refer to the level
  // being left.
  const int lv = promoteSave->lv;
  if (lv >= Promotelv_proper->MaxFeeLv) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (!data->CheckGold(FeePrice(*Promotelv_proper, lv), true)) return;
  // The award comes with the steps out of 10, 20, ...
  if (lv % 10 == 0) data->SetMallStar(PromoteBase_proper->UpTenLevelAddStar, -1);
  // Fee and people steps go through PromoteMgr, whereas the time step is written straight to the
  // player data.
  PromoteMgr::Ins()->UpdateRoomLevel_lv(ID());
  SetButton();
}

void PromotePanel::UpTime() {
  if (TipIs(TaskType::promote_lv2)) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!Fetch()) return;
  const int timelv = promoteSave->timelv;
  // Tested before the price is asked for, so a click at the limit never reaches CheckGold.
  if (timelv >= Promotelv_proper->MaxTimeLv) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (!data->CheckGold(TimePrice(*Promotelv_proper, timelv), true)) return;
  data->UpPromoteSave_time(ID(), -1);
  SetButton();
}

void PromotePanel::UpPeopleNum() {
  if (TipIs(TaskType::promote_lv3)) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!Fetch()) return;
  const engine::BigInteger* price = ClerkPrice(*PromoteBase_proper, promoteSave->peoplelv);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // The null test must come first, as the price is dereferenced right after it.
  if (!price || !data->CheckGold(*price, true)) return;
  const int id = ID();
  data->SetMallStar(PromoteBase_proper->upNumAddStar, -1);
  PromoteMgr::Ins()->UpdateRoomLevel_people(id);
  // Fetches again and so replaces promoteSave, which is why the save is tested once more before
  // the effect reads it.
  SetButton();
  EffectMgr* eff = EffectMgr::Ins();
  SceneModelEffertPos* pos = eff ? eff->ModelEffPos() : nullptr;
  // From here on only the effect is left, so a missing scene position ends the method with the
  // purchase already complete.
  if (!pos || static_cast<size_t>(id) > pos->promoteSitParent.size() || !promoteSave) return;
  engine::Transform* parent = pos->promoteSitParent[static_cast<size_t>(id - 1)].Resolve();
  // Uses the count after the step: the third person belongs to child 2.
  const int child = promoteSave->peoplelv - 1;
  // The anchor set is scene data: a level past its seats has no point to mark.
  if (!parent || child < 0 || static_cast<size_t>(child) >= parent->childCount()) return;
  engine::Transform* at = parent->GetChild(static_cast<size_t>(child));
  PoolMgr::Ins()->Spawn(EffectMgr::kBurst, nullptr, at->position());
  // Only advancer 2 has the camera follow to the new place; for advancer 1 it stays where OnShow
  // sent it.
  if (id == 2) CameraExcursion::Ins()->MoveCameOnPanel(at);
}

ENGINE_COMPONENT_DEFINE(PromoteTipsItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(PromotePanel, UIBase, "Tovik")

}  // namespace Tovik
