/*
 * Builds the stage's visible model and connects the score texts, judge effects and light show that
 * TStage switches on and off. TStageLvMgr collects the views from its children and hands them out
 * by index; each view loads its model once and then looks up the nodes by name. A node or model
 * that is not found leaves an empty reference, which the methods here test before use. OnInit of
 * the manager must run before View can return anything from the children.
 */
#include "facilities/TStage/TStageLvMgr.hpp"

#include <string>
#include <string_view>

#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/TStageBasic.hpp"

namespace Tovik {

namespace {

// The node at a path below root, else the first node of the path's last name anywhere below it.
engine::Transform* Named(engine::Transform* root, std::string_view path) {
  // The search goes depth first, each child before its own children. For "Canvas/text1" the exact
  // path is tried first, then any node called "text1", so a model with a different nesting still
  // works. A null root gives null.
  if (!root) return nullptr;
  if (engine::Transform* t = root->Find(path)) return t;
  const std::string_view name = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
  for (size_t i = 0; i < root->childCount(); ++i) {
    engine::Transform* c = root->GetChild(i);
    if (c->object()->name == name) return c;
    if (engine::Transform* deeper = Named(c, name)) return deeper;
  }
  return nullptr;
}

// The first node found decides: if it lacks the component, no further node of that name is tried.
template <class T>
T* NamedComponent(engine::Transform* root, std::string_view path) {
  engine::Transform* t = Named(root, path);
  return t ? t->object()->GetComponent<T>() : nullptr;
}

}  // namespace

void TStageLvCol::OnInit(int index) {
  _index = index;
  // The table pointer also marks the first run, so a repeated OnInit does not load a second model
  // but still refreshes the save and the node references.
  if (!toildtesBasic_Proper) {
    // Table IDs start at 1 while views count from 0, so view 0 reads ID 1.
    toildtesBasic_Proper = &TStageBasic_DataGetter::GetDataByID(index + 1);
    engine::Transform* t = transform();
    while (t->childCount() < 1) engine::Object::Create("model", t);
    engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab(toildtesBasic_Proper->abName);
    engine::Object* obj = prefab ? engine::Instantiate(prefab, t->GetChild(0)) : nullptr;
    if (obj) obj->transform()->SetLocalPosition(engine::Vec3::zero);
    // Null when the prefab did not load; root is then null too and the lookups below come out
    // empty.
    model = obj;
    TStage_ = TStageMgr::Ins()->Room();
  }
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
  // The whole view stays hidden while there is no stage save.
  object()->SetActive(T_StageSave != nullptr);
  engine::Object* m = model.Resolve();
  engine::Transform* root = m ? m->transform() : nullptr;
  engine::Transform* light = Named(root, "Tstage/Tstage_Light show");
  eff = light ? light->object() : nullptr;
  for (size_t i = 0; i < 3; ++i) {
    // Node names count from 1: slot 0 takes "text1", "Tstage_O1" and "Tstage_X1".
    const std::string n = std::to_string(i + 1);
    scoreText[i] = NamedComponent<engine::Text>(root, "Canvas/text" + n);
    succEff_O[i] = NamedComponent<engine::ParticleSystem>(root, "Tstage_O" + n);
    failEff_X[i] = NamedComponent<engine::ParticleSystem>(root, "Tstage_X" + n);
  }
  succEff = NamedComponent<engine::ParticleSystem>(root, "Tstage_O");
  failEff = NamedComponent<engine::ParticleSystem>(root, "Tstage_X");
  // The light starts off, whatever state the prefab has; BeginCd turns it on for a walk.
  ShowLight(false);
}

void TStageLvCol::ShowLight(bool on) {
  if (engine::Object* e = eff.Resolve()) e->SetActive(on);
}

void TStageLvCol::ClearScores() {
  for (const auto& t : scoreText)
    if (engine::Text* text = t.Resolve()) text->SetText("");
}

void TStageLvMgr::OnInit() {
  allRoom.clear();
  engine::Transform* t = transform();
  // A child without a view keeps an empty place, so that indexes follow child order.
  for (size_t i = 0; i < t->childCount(); ++i)
    allRoom.emplace_back(t->GetChild(i)->object()->GetComponent<TStageLvCol>());
  for (size_t i = 0; i < allRoom.size(); ++i)
    if (TStageLvCol* view = allRoom[i].Resolve()) view->OnInit(static_cast<int>(i));
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
}

void TStageLvMgr::UnlockRoom(int index) {
  if (TStageLvCol* view = View(index)) view->UnlockRoom();
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
}

// TStageLvCol has an empty UpdateRoom, so a level change leaves its look as it is.
void TStageLvMgr::UpdateRoomLevel(int index) {
  if (TStageLvCol* view = View(index)) view->UpdateRoom();
}

void TStageLvMgr::UnlockRoomSit(int index) {
  if (TStageLvCol* view = View(index)) view->UnlockSit();
}

// Null for an index out of range or an empty place; TStage relies on this and tests the result.
TStageLvCol* TStageLvMgr::View(int index) const {
  return index >= 0 && static_cast<size_t>(index) < allRoom.size() ? allRoom[static_cast<size_t>(index)].Resolve()
                                                                   : nullptr;
}

ENGINE_COMPONENT_DEFINE(TStageLvCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(TStageLvMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(TStageLvMgr)

}  // namespace Tovik
