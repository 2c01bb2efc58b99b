/*
 * Shows the state of the two advancers in the scene, driven by their save records. PromoteLvMgr
 * collects one view per child and initialises them; a view with a record loads its model, looks up
 * the parts by child position and then shows the ones that fit the current levels. Later unlocks
 * and upgrades come back through UnlockSit and UpdateRoom, which read the record again before
 * switching parts. During a service the rooms call the views for effects, doors and score texts.
 * The child order of the model prefabs is therefore part of the contract.
 */
#include "facilities/Promote/PromoteLvMgr.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteMgr.hpp"
#include "facilities/Promote/PromotePath.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AdcancerUpMsg.hpp"
#include "tables/gen/Advancer.hpp"

namespace Tovik {

namespace {

void SetShown(engine::Object* obj, bool on) {
  if (obj) obj->SetActive(on);
}

// Accepts a null parent, so lookups can be chained and a missing level simply gives null.
engine::Transform* Child(const engine::Transform* t, size_t i) {
  return t && i < t->childCount() ? t->GetChild(i) : nullptr;
}

engine::Object* Copy(const std::string& asset, engine::Transform* parent) {
  engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab(asset);
  return prefab ? engine::Instantiate(prefab, parent) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lane effects

engine::ParticleSystem* PromoteEff::Effect(int lv, int index) const {
  // The per-lane lists come from scene fields and may be shorter than the layout, so an index
  // outside the list gives no effect.
  auto at = [index](const std::vector<engine::Ref<engine::ParticleSystem>>& list) -> engine::ParticleSystem* {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Resolve()
                                                                  : nullptr;
  };
  // lv is the number of lanes. With one lane the index is ignored; with two or three it picks the
  // lane's entry. Other values, such as 0 without a record, have no effect to play.
  switch (lv) {
    case 1:
      return eff1.Resolve();
    case 2:
      return at(eff2);
    case 3:
      return at(eff3);
    default:
      return nullptr;
  }
}

void PromoteEff::BeginAdvance(int lv, int index) {
  if (engine::ParticleSystem* p = Effect(lv, index)) p->Play();
}

void PromoteEff::StopAdvance(int lv, int index) {
  if (engine::ParticleSystem* p = Effect(lv, index)) p->Stop();
}

// ---------------------------------------------------------------- the views

int PromoteLvCol::BoothModel(const std::vector<int32_t>& c, int lv) {
  // A threshold the row lacks is never reached.
  auto at = [&c](size_t i) { return i < c.size() ? c[i] : INT_MAX; };
  // Thresholds are tested from the highest down, so the last one reached wins. With {1, 10, 20},
  // level 12 gives model 1 and level 0 gives -1. With just {1, 10}, the third counts as INT_MAX
  // and level 12 still gives 1.
  if (lv >= at(2)) return 2;
  if (lv >= at(1)) return 1;
  if (lv >= at(0)) return 0;
  return -1;
}

// Levels 2-3, 4-5 and 6 put the wall at three spots about 13 units apart along z. At 1 and 7 it is
// hidden. When moved comes back false, at has not been written and must not be used.
bool PromoteLvCol::WallPlace(int peoplelv, engine::Vec3& at, bool& moved) {
  moved = true;
  switch (peoplelv) {
    case 1:
    case 7:
      moved = false;
      return false;
    case 2:
    case 3:
      at = {17.95f, -13.0f, -29.23f};
      return true;
    case 4:
    case 5:
      at = {17.95f, -13.0f, -42.32f};
      return true;
    case 6:
      at = {17.95f, -13.0f, -55.4f};
      return true;
    default:
      moved = false;
      return true;
  }
}

// View index 0 or 1 stands for advancer id 1 or 2. The record is read on each call, while the
// table rows and the room are looked up once. A view without a record loads no model and is
// switched off at the end.
void PromoteLvCol::OnInit(int index) {
  _index = index;
  promoteSave = PlayerDataMgr::Ins()->GetPromoteSave(index + 1, -1);
  if (!PromoteUpgrade_proper) {
    PromoteUpgrade_proper = &AdcancerUpMsg_DataGetter::GetDataByID(index + 1);
    PromoteBase_proper = &Advancer_DataGetter::GetDataByID(index + 1);
    Promote_ = PromoteMgr::Ins()->Room(index);
  }
  if (index == 1) {
    // Emptied first so that a repeated OnInit does not list the seats twice.
    SitList.clear();
    decorationList.clear();
    if (const engine::Transform* seats = Child(transform(), 1))
      for (size_t i = 0; i < seats->childCount(); ++i) SitList.emplace_back(seats->GetChild(i)->object());
    if (promoteSave) LoadBoothRoom();
  } else if (index == 0 && promoteSave) {
    LoadLanes();
  }
  object()->SetActive(promoteSave != nullptr);
}

// Needs a record, which OnInit checks before calling. The booth model has fixed children: 0 holds
// the walls, 1-3 the three booth sets and 4 the seat effects.
void PromoteLvCol::LoadBoothRoom() {
  level = promoteSave->lv;
  Promote_ = PromoteMgr::Ins()->Room(PromoteMgr::queueLineNum1);
  // An existing model is kept, so running this again rebinds the parts without making a second
  // copy.
  if (!model.Resolve()) {
    engine::Transform* parent = Child(transform(), 0);
    if (!parent) parent = engine::Object::Create("model", transform())->transform();
    model = Copy("Promote2_" + std::to_string(PlayerDataMgr::Ins()->GetGameChaperId()), parent);
    if (engine::Object* m = model.Resolve()) {
      m->transform()->SetLocalPosition({3.88f, -1.72f, 24.87f});
      m->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
    }
  }
  const engine::Object* m = model.Resolve();
  if (!m) return;
  const engine::Transform* t = m->transform();
  for (size_t i = 0; i < 3; ++i) {
    const engine::Transform* booths = Child(t, i + 1);
    sitArr[i] = booths ? booths->object() : nullptr;
    // Slot k is the same seat in all three sets, which lets SetDoors address a seat without
    // knowing which set is shown.
    for (size_t k = 0; k < kBooths; ++k) {
      const engine::Transform* booth = Child(booths, k);
      animatorArr[i][k] = booth ? booth->object()->GetComponentInChildren<engine::Animator>(true) : nullptr;
    }
  }
  const engine::Transform* walls = Child(t, 0);
  // The movable back wall is the last child of the walls group, so a child added after it in the
  // prefab would be moved instead.
  Wall2 = walls && walls->childCount() > 0 ? walls->GetChild(walls->childCount() - 1)->object() : nullptr;
  // Has to follow the loops above, because it works on the booth sets and the wall found there.
  UpdateRoom();
  const engine::Transform* effects = Child(t, 4);
  for (size_t k = 0; k < kBooths; ++k) {
    const engine::Transform* e = Child(effects, k);
    wcEff[k] = e ? e->object() : nullptr;
    // Effects start hidden and are turned on by ShowBoothEffect when a service begins.
    SetShown(wcEff[k].Resolve(), false);
  }
}

void PromoteLvCol::LoadLanes() {
  if (!model.Resolve()) {
    engine::Transform* parent = Child(transform(), 0);
    if (!parent) parent = engine::Object::Create("model", transform())->transform();
    model = Copy("Promote1_1", parent);
    if (engine::Object* m = model.Resolve()) m->transform()->SetLocalPosition(engine::Vec3::zero);
  }
  const engine::Object* m = model.Resolve();
  if (!m) return;
  const engine::Transform* t = m->transform();
  // In the lane model, children 0-2 are the layouts for one, two and three lanes, and child 3
  // holds the score texts in lane order.
  for (size_t i = 0; i < 3; ++i) {
    const engine::Transform* layout = Child(t, i);
    sitArr[i] = layout ? layout->object() : nullptr;
    const engine::Transform* text = Child(Child(t, 3), i);
    scoreText[i] = text ? text->object()->GetComponent<engine::Text>() : nullptr;
  }
  promoteEff = m->GetComponent<PromoteEff>();
  // Called last to leave visible the layout that matches the record.
  UnlockSit();
}

void PromoteLvCol::ShowBooths() {
  promoteSave = PlayerDataMgr::Ins()->GetPromoteSave(_index + 1, -1);
  // Booths are switched in all three sets, the hidden ones included, so the right number is
  // already showing when a level-up changes the set. A people level of 3 shows booths 0, 1 and 2.
  const int people = PeopleLv();
  for (const auto& booths : sitArr)
    if (const engine::Object* b = booths.Resolve())
      for (size_t k = 0; k < b->transform()->childCount(); ++k)
        SetShown(b->transform()->GetChild(k)->object(), static_cast<int>(k) < people);
  // A local empty list keeps the reference below valid when the row has no thresholds; BoothModel
  // then returns -1 and all sets are hidden.
  const std::vector<int32_t> none;
  const std::vector<int32_t>& c =
      PromoteBase_proper && PromoteBase_proper->sitChangeLv ? *PromoteBase_proper->sitChangeLv : none;
  const int shown = BoothModel(c, promoteSave ? promoteSave->lv : 0);
  for (size_t i = 0; i < sitArr.size(); ++i) SetShown(sitArr[i].Resolve(), static_cast<int>(i) == shown);
}

void PromoteLvCol::PlaceWall() {
  engine::Object* wall = Wall2.Resolve();
  if (!wall) return;
  engine::Vec3 at;
  bool moved = false;
  const bool shown = WallPlace(PeopleLv(), at, moved);
  wall->SetActive(shown);
  // The position is applied just when WallPlace supplied one; otherwise the wall stays where it
  // was.
  if (moved) wall->transform()->SetLocalPosition(at);
}

// Lanes get the raw level. Booths are clamped to 1-7, so a stored 0 counts as 1 and a stored 9 as
// 7.
int PromoteLvCol::PeopleLv() const {
  if (!promoteSave) return 0;
  return _index == 0 ? promoteSave->peoplelv : std::clamp(promoteSave->peoplelv, 1, kBooths);
}

void PromoteLvCol::UpdateRoom() {
  if (_index != 1) return;
  ShowBooths();
  PlaceWall();
}

void PromoteLvCol::UnlockSit() {
  promoteSave = PlayerDataMgr::Ins()->GetPromoteSave(_index + 1, -1);
  if (_index == 0) {
    // Layout i serves i + 1 lanes: at level 2, sitArr[1] is shown and the other two are hidden. At
    // level 0 none is shown.
    for (size_t i = 0; i < sitArr.size(); ++i) SetShown(sitArr[i].Resolve(), static_cast<int>(i) + 1 == PeopleLv());
    return;
  }
  ShowBooths();
  if (Promote* r = PromoteMgr::Ins()->Room(PromoteMgr::queueLineNum1))
    if (RoomPathBase* path = r->GetPath()) {
      // The room gets the fresh record before its path unlocks seats, so both work from the same
      // people level.
      r->promoteSave = promoteSave;
      path->UnlockSit();
    }
  PlaceWall();
}

void PromoteLvCol::ShowBoothEffect(int seat, bool on) {
  // The seat comes straight from the customer's queueIndex, so a value outside the seven booths is
  // ignored.
  if (seat >= 0 && seat < kBooths) SetShown(wcEff[static_cast<size_t>(seat)].Resolve(), on);
}

void PromoteLvCol::SetDoors(int seat, bool open) {
  if (seat < 0 || seat >= kBooths) return;
  for (const auto& row : animatorArr) {
    engine::Animator* anim = row[static_cast<size_t>(seat)].Resolve();
    // Animators in the hidden sets are skipped, so the "open" value reaches just the set on
    // display.
    if (anim && anim->object()->activeInHierarchy()) anim->SetBool("open", open);
  }
}

engine::Text* PromoteLvCol::ScoreText(int lane) const {
  return lane >= 0 && lane < 3 ? scoreText[static_cast<size_t>(lane)].Resolve() : nullptr;
}

void PromoteLvMgr::OnInit() {
  allRoom.clear();
  engine::Transform* t = transform();
  for (size_t i = 0; i < t->childCount(); ++i)
    allRoom.emplace_back(t->GetChild(i)->object()->GetComponent<PromoteLvCol>());
  // Runs after all children have been collected, so View already works while a view initialises. A
  // child without the component keeps an empty entry, which holds the later indices in step with
  // the child order.
  for (size_t i = 0; i < allRoom.size(); ++i)
    if (PromoteLvCol* view = allRoom[i].Resolve()) view->OnInit(static_cast<int>(i));
  PromoteSave_ = PlayerDataMgr::Ins()->GetAllPromoteSave(-1);
}

// Returns null for an index out of range or an empty entry, so callers must check the result.
PromoteLvCol* PromoteLvMgr::View(int index) const {
  return index >= 0 && static_cast<size_t>(index) < allRoom.size() ? allRoom[static_cast<size_t>(index)].Resolve()
                                                                   : nullptr;
}

ENGINE_COMPONENT_DEFINE(PromoteEff, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(PromoteLvCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(PromoteLvMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PromoteLvMgr)

}  // namespace Tovik
