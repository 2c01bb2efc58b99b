/*
 * Builds and refreshes what the player sees of the studio: the model, a marker for each seat and
 * three chairs under each marker. PhotoStudioLvMgr finds the view and starts it; the view builds
 * its objects once, then switches them on and off from the save's level and seat count. A seat
 * purchase also goes from here to the room's path, so the markers shown and the seats in use grow
 * together. The room must already be known to PhotoStudioMgr when the view is built, because the
 * markers are placed on the seat nodes of its path.
 */
#include "facilities/PhotoStudio/PhotoStudioLvMgr.hpp"

#include <string>

#include "engine/math/Quat.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "facilities/PhotoStudio/PhotoStudioMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/PhotoStudio.hpp"
#include "tables/gen/PhotoStudioSit.hpp"

namespace Tovik {

namespace {

// Positions local to the seat marker, in the order of the chair numbers that ChairFor returns.
const engine::Vec3 kChairAt[3] = {{-5.07f, 1.8f, -2.9f}, {0, 1.74f, 0.78f}, {0, 1.89f, 0.84f}};

void SetShown(engine::Object* obj, bool on) {
  if (obj) obj->SetActive(on);
}

// Returns null when the prefab does not load; callers store that as an empty Ref, which SetShown
// skips.
engine::Object* Copy(const std::string& asset, engine::Transform* parent, const engine::Vec3& local) {
  engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab(asset);
  engine::Object* obj = prefab ? engine::Instantiate(prefab, parent) : nullptr;
  if (obj) obj->transform()->SetLocalPosition(local);
  return obj;
}

}  // namespace

// Level 29 gives chair 0, 30 and 69 give chair 1, 70 gives chair 2.
int PhotoStudioLvCol::ChairFor(int roomLevel) {
  if (roomLevel >= 70) return 2;
  return roomLevel >= 30 ? 1 : 0;
}

void PhotoStudioLvCol::OnInit(int index) {
  _index = index;
  // The table row doubles as the built flag: Build sets it, so a later OnInit refreshes the view
  // without creating the objects twice.
  if (!PhotoStudioBasic_Proper) Build();
  PhotoStudioSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
  // Without a save the whole view is hidden, though its objects have been built by then.
  object()->SetActive(PhotoStudioSave != nullptr);
  if (!PhotoStudioSave) return;
  for (size_t i = 0; i < SitList.size(); ++i)
    SetShown(SitList[i].Resolve(), static_cast<int>(i) < PhotoStudioSave->CurSitCount);
  ShowLvModel();
}

void PhotoStudioLvCol::Build() {
  const PhotoStudio_PropertyBase& row = PhotoStudio_DataGetter::GetDataByIndex(0);
  PhotoStudioBasic_Proper = &row;
  engine::Transform* t = transform();
  while (t->childCount() < 2) engine::Object::Create(t->childCount() == 0 ? "model" : "sits", t);
  Copy(row.abName, t->GetChild(0), engine::Vec3::zero);
  PhotoStudio = PhotoStudioMgr::Ins()->Room();
  const Tovik::PhotoStudio* room = PhotoStudio.Resolve();
  const RoomPathBase* path = room ? room->GetPath() : nullptr;
  const size_t seatNodes = path ? path->sitPosArr.size() : 0;
  const auto& costs = PhotoStudioSit_DataGetter::GetDataByID(1).UnlockSeatCost;
  const size_t seats = costs ? costs->size() : 0;
  sitList.clear();
  // The shorter list decides: with 6 seat costs and 4 seat nodes, 4 markers are made. Without a
  // room or path there are none.
  for (size_t i = 0; i < seats && i < seatNodes; ++i) {
    const engine::Transform* node = path->sitPosArr[i].Resolve();
    engine::Transform* marker = engine::Object::Create("sit_" + std::to_string(i), t->GetChild(1))->transform();
    if (node) marker->SetPosition(node->position());
    // Only the node's position is taken over; the marker keeps its parent's rotation, so the chair
    // offsets are measured along the parent's axes.
    marker->SetLocalRotation(engine::Quat::identity);
    Chairs chairs{};
    for (size_t k = 0; k < chairs.size(); ++k)
      chairs[k] = Copy(row.chairAbName + "_" + std::to_string(k + 1), marker, kChairAt[k]);
    sitList.push_back(chairs);
  }
  // Runs after the model and the markers exist, so the base class starts on the complete
  // hierarchy.
  RoomLevelBase::OnInit(_index);
}

// At level 35 decorations 0 to 3 are shown, and chair 1 on each seat. Everything is set both ways,
// so the result does not depend on what was shown before.
void PhotoStudioLvCol::ShowLvModel() {
  if (!PhotoStudioSave) return;
  const int level = PhotoStudioSave->roomLevel;
  for (size_t j = 0; j < decorationList.size(); ++j)
    SetShown(decorationList[j].Resolve(), DecorationShown(static_cast<int>(j), level));
  const int chair = ChairFor(level);
  for (const Chairs& chairs : sitList)
    for (size_t k = 0; k < chairs.size(); ++k) SetShown(chairs[k].Resolve(), static_cast<int>(k) == chair);
}

// Marker and path move in step: each marker newly turned on adds one seat to the path. With
// markers 0 to 2 active and CurSitCount at 4, marker 3 comes on and the path is called once; a
// repeated call finds nothing left to do.
void PhotoStudioLvCol::UnlockSit() {
  PhotoStudioSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
  if (!PhotoStudioSave) return;
  const Tovik::PhotoStudio* room = PhotoStudio.Resolve();
  RoomPathBase* path = room ? room->GetPath() : nullptr;
  for (size_t i = 0; i < SitList.size(); ++i) {
    engine::Object* marker = SitList[i].Resolve();
    if (!marker || marker->activeSelf() || static_cast<int>(i) >= PhotoStudioSave->CurSitCount) continue;
    marker->SetActive(true);
    if (path) path->UnlockSit();
  }
}

void PhotoStudioLvMgr::OnInit() {
  engine::Transform* t = transform();
  allRoom = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<PhotoStudioLvCol>() : nullptr;
  // The view is started with index 0, as there is one studio.
  if (PhotoStudioLvCol* view = View()) view->OnInit(0);
  photoStudioSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
}

ENGINE_COMPONENT_DEFINE(PhotoStudioLvCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(PhotoStudioLvMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PhotoStudioLvMgr)

}  // namespace Tovik
