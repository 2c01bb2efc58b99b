/*
 * Dresses the toilets' model to match the save: which stalls stand, which variant each prop slot
 * shows, and which doors and effects are on. Build instantiates the chapter's model once and
 * caches references by child position; later calls only switch those cached objects. OnInit,
 * UpdateRoom and UnlockSit fetch the save again before reading levels from it. ToiletsLevelMgr
 * finds the view on its child 0 and forwards calls to it, so its OnInit must come before its other
 * calls have any effect.
 */
#include "facilities/Toilets/ToiletsLevelMgr.hpp"

#include <climits>
#include <string>

#include "engine/media/Animation.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/ToiletsBasic.hpp"

namespace Tovik {

namespace {

void SetShown(engine::Object* obj, bool on) {
  if (obj) obj->SetActive(on);
}

engine::Object* ChildObj(const engine::Transform* t, size_t i) {
  return t && i < t->childCount() ? t->GetChild(i)->object() : nullptr;
}

// Shows exactly the variant `look` of a slot (-1: none).
void ShowVariant(const std::vector<engine::Ref<engine::Object>>& variants, int look) {
  for (size_t v = 0; v < variants.size(); ++v) SetShown(variants[v].Resolve(), static_cast<int>(v) == look);
}

// A look outside 0 to N - 1 matches nothing, so level 0, passed as -1, hides the whole set.
template <size_t N>
void ShowVariant(const std::array<engine::Ref<engine::Object>, N>& variants, int look) {
  for (size_t v = 0; v < N; ++v) SetShown(variants[v].Resolve(), static_cast<int>(v) == look);
}

}  // namespace

// Up to 3 stalls give variant 0, 4 to 6 give 1, and 7 or more give 2.
int ToiletsLevelCol::StallLook(int stalls) {
  if (stalls >= 7) return 2;
  return stalls >= 4 ? 1 : 0;
}

// t2 is tested first: with t1 at 5 and t2 at 10, level 7 gives 1 and level 10 gives 2.
int ToiletsLevelCol::TimeLook(int level, int t1, int t2) {
  if (level >= t2) return 2;
  return level >= t1 ? 1 : 0;
}

// Entry 0 is used as the number of stalls, entry 1 as the visit-time level and the later ones as
// item levels. A missing save or entry reads as 0.
int ToiletsLevelCol::Level(int k) const {
  const int32_t* l = WcSave ? rooms::At(WcSave->Level, k) : nullptr;
  return l ? *l : 0;
}

// The model is built even without a save; the object is then hidden and no look is chosen.
void ToiletsLevelCol::OnInit(int index) {
  _index = index;
  if (!built_) Build();
  WcSave = PlayerDataMgr::Ins()->GetWcData(-1);
  object()->SetActive(WcSave != nullptr);
  if (!WcSave) return;
  ShowStallSlots();
  ShowItems(2);
  ShowItems(4);
  // A level of 3 shows stalls 0, 1 and 2 and hides the rest.
  for (size_t i = 0; i < SitList.size(); ++i) SetShown(SitList[i].Resolve(), static_cast<int>(i) < Level(0));
}

void ToiletsLevelCol::Build() {
  // Set before loading, so a failed load is not tried again. It also guards sitProbArr, which is
  // only appended to: a second run would double its variants.
  built_ = true;
  toilets = ToiletsMgr::Ins()->Room();
  const ToiletsBasic_PropertyBase& row = ToiletsBasic_DataGetter::GetDataByID(1);
  engine::Transform* t = transform();
  while (t->childCount() < 1) engine::Object::Create("model", t);
  const std::string asset = row.abName + std::to_string(PlayerDataMgr::Ins()->GetGameChaperId());
  engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab(asset);
  engine::Object* obj = prefab ? engine::Instantiate(prefab, t->GetChild(0)) : nullptr;
  model = obj;
  SitList.clear();
  if (!obj) return;
  engine::Transform* m = obj->transform();
  m->SetLocalPosition(engine::Vec3::zero);
  for (size_t s = 0; s < kStalls && s < m->childCount(); ++s) {
    engine::Transform* stall = m->GetChild(s);
    SitList.emplace_back(stall->object());
    // Child 0 serves twice: its Animator drives the door, and its own children are the variants of
    // slot 0.
    if (engine::Object* door = ChildObj(stall, 0)) doorAnim[s] = door->GetComponent<engine::Animator>();
    for (size_t k = 0; k < kSlots && k < stall->childCount(); ++k) {
      const engine::Transform* slot = stall->GetChild(k);
      for (size_t v = 0; v < slot->childCount(); ++v) sitProbArr[s][k].emplace_back(slot->GetChild(v)->object());
    }
  }
  for (size_t v = 0; v < kVariants; ++v) {
    prob3[v] = ChildObj(m->childCount() > 8 ? m->GetChild(8) : nullptr, v);
    prob5[v] = ChildObj(m->childCount() > 9 ? m->GetChild(9) : nullptr, v);
  }
  const engine::Transform* effects = m->childCount() > 11 ? m->GetChild(11) : nullptr;
  for (size_t s = 0; s < kStalls; ++s) {
    wcEff[s] = ChildObj(effects, s);
    // Effects stay off until a visit begins and BeginCd asks for one.
    SetShown(wcEff[s].Resolve(), false);
  }
}

void ToiletsLevelCol::ShowSlot0() {
  const int look = StallLook(Level(0));
  for (const auto& stall : sitProbArr) ShowVariant(stall[0], look);
}

void ToiletsLevelCol::ShowStallSlots() {
  ShowSlot0();
  // A threshold the row lacks is never reached.
  const ToiletsBasic_PropertyBase& row = ToiletsBasic_DataGetter::GetDataByID(1);
  const int32_t* t1 = rooms::At(row.changeSitTimelv, 1);
  const int32_t* t2 = rooms::At(row.changeSitTimelv, 2);
  const int timeLook = TimeLook(Level(1), t1 ? *t1 : INT_MAX, t2 ? *t2 : INT_MAX);
  for (const auto& stall : sitProbArr) {
    ShowVariant(stall[1], timeLook);
    // Levels count from 1 and variants from 0, so level 2 shows variant 1 and level 0 shows none.
    for (int k = 2; k < kSlots; ++k) ShowVariant(stall[static_cast<size_t>(k)], Level(k) - 1);
  }
}

void ToiletsLevelCol::ShowItems(int item) {
  if (item == 2) ShowVariant(prob3, Level(2) - 1);
  if (item == 4) ShowVariant(prob5, Level(4) - 1);
}

void ToiletsLevelCol::UpdateRoom(int index) {
  WcSave = PlayerDataMgr::Ins()->GetWcData(-1);
  if (!WcSave) return;
  if (index == 2 || index == 4)
    ShowItems(index);
  else
    ShowStallSlots();
}

// Stalls already standing are left alone. Slot 0 is redone in every stall because the count alone
// picks its look: buying the fourth stall moves them all from variant 0 to variant 1.
void ToiletsLevelCol::UnlockSit() {
  WcSave = PlayerDataMgr::Ins()->GetWcData(-1);
  for (size_t i = 0; i < SitList.size(); ++i)
    if (engine::Object* stall = SitList[i].Resolve(); stall && !stall->activeSelf() && static_cast<int>(i) < Level(0))
      stall->SetActive(true);
  ShowSlot0();
}

// The sign is checked before the cast, which would turn -1 into a huge index; a stall out of range
// is ignored.
void ToiletsLevelCol::ShowEffect(int stall, bool on) {
  if (stall >= 0 && stall < kStalls) SetShown(wcEff[static_cast<size_t>(stall)].Resolve(), on);
}

void ToiletsLevelCol::SetDoor(int stall, bool open) {
  if (stall < 0 || stall >= kStalls) return;
  if (engine::Animator* anim = doorAnim[static_cast<size_t>(stall)].Resolve()) anim->SetBool("open", open);
}

void ToiletsLevelMgr::OnInit() {
  engine::Transform* t = transform();
  allRoom = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<ToiletsLevelCol>() : nullptr;
  if (ToiletsLevelCol* view = View()) view->OnInit(0);
  toiltesSave = PlayerDataMgr::Ins()->GetWcData(-1);
}

// There is a single view, so the room index is dropped here. In UpdateRoomLevel the number is the
// upgraded item instead and is passed on.
void ToiletsLevelMgr::UnlockRoom(int) {
  if (ToiletsLevelCol* view = View()) view->UnlockRoom();
}

void ToiletsLevelMgr::UpdateRoomLevel(int index) {
  if (ToiletsLevelCol* view = View()) view->UpdateRoom(index);
}

void ToiletsLevelMgr::UnlockRoomSit(int) {
  if (ToiletsLevelCol* view = View()) view->UnlockSit();
}

ENGINE_COMPONENT_DEFINE(ToiletsLevelCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(ToiletsLevelMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(ToiletsLevelMgr)

}  // namespace Tovik
