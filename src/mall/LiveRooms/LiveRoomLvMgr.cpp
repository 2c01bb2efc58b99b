/*
 * Builds what the live rooms look like and switches the parts on and off by the levels in the
 * save. The manager collects one view per child, then initialises them in order; a view builds its
 * model and beds once, and from then on only re-reads its save and refreshes. Building reads the
 * seat points of the room's path, so the rooms have to be initialised first. While it lives, the
 * manager also offers its view count to the player data through a callback.
 */
#include "mall/LiveRooms/LiveRoomLvMgr.hpp"

#include <climits>
#include <string>

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/LiveRoomBase.hpp"

namespace Tovik {

namespace {

int CurChapter() { return PlayerDataMgr::Ins()->GetGameChaperId(); }

// Null is accepted because a model may have fewer items or variants than modelLvArr has entries.
void SetShown(engine::Object* obj, bool on) {
  if (obj) obj->SetActive(on);
}

// A child already at position i is used whatever its name. Lower positions must be asked for
// first: asking for 1 under an empty parent would create two children with the same name.
engine::Transform* ChildOrMade(engine::Transform* t, size_t i, const char* name) {
  while (t->childCount() <= i) engine::Object::Create(name, t);
  return t->GetChild(i);
}

// An instance of the named template under parent at local (0, 0, 0); null when it is missing.
engine::Transform* Place(std::string_view asset, engine::Transform* parent) {
  engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab(asset);
  if (!prefab) return nullptr;
  engine::Object* obj = engine::Instantiate(prefab, parent);
  obj->transform()->SetLocalPosition(engine::Vec3::zero);
  return obj->transform();
}

// Where the first child of each of item 1's variants sits, by chapter and room.
const engine::Vec3* ItemOneSpots(int chapter, int room) {
  static const engine::Vec3 k1[3][3] = {{{0.76f, 0.33f, -8.23f}, {0.78f, 0.33f, -8.23f}, {0.76f, 0.33f, -8.23f}},
                                        {{-0.52f, 0.3f, -7.93f}, {-0.67f, 0.3f, -7.91f}, {-0.53f, 0.3f, -8.01f}},
                                        {{-0.1f, 0.36f, -8.24f}, {-0.13f, 0.32f, -8.28f}, {-0.08f, 0.3f, -8.2f}}};
  static const engine::Vec3 k2[3][3] = {{{-0.74f, 0.76f, -0.11f}, {-0.74f, 0.76f, -0.11f}, {-0.74f, 0.76f, -0.02f}},
                                        {{-2.07f, 0.85f, 0.0f}, {-2.07f, 0.85f, 0.0f}, {-2.07f, 0.85f, 0.0f}},
                                        {{-1.44f, 0.85f, 0.0f}, {-1.44f, 0.85f, 0.0f}, {-1.44f, 0.85f, 0.0f}}};
  // Null tells Build to leave the variants' children where the template put them.
  if (room < 0 || room > 2) return nullptr;
  if (chapter == 1) return k1[room];
  if (chapter == 2) return k2[room];
  return nullptr;
}

// Chapter 2's bed parts sit off their bed's point.
const engine::Vec3 kChapter2BedParts[3] = {
    {-3.073f, -2.66f, -0.34f}, {-2.997f, -2.295002f, -0.34f}, {-2.96f, -2.17f, -0.34f}};

}  // namespace

// The higher threshold is tested first. With t1 = 5 and t2 = 10, level 0 gives -1, levels 1 to 4
// give 0, levels 5 to 9 give 1, and level 10 and up give 2.
int LiveRoomLvCol::TimeLook(int level, int t1, int t2) {
  if (level >= t2) return 2;
  if (level >= t1) return 1;
  return level > 0 ? 0 : -1;
}

// Level 0 shows nothing, level 1 variant 0, level 2 variant 1, and level 3 and up keep variant 2.
bool LiveRoomLvCol::DecorationShows(int level, int v) { return level == v + 1 || (v == 2 && level >= 3); }

// A room without a save is built as well and then hidden. rowId guards against building twice,
// since a second Build would add another model and another set of beds.
void LiveRoomLvCol::OnInit(int index) {
  if (rowId == 0) Build(index);
  liveRoomSave = PlayerDataMgr::Ins()->GetLiveRoomData_toIndex(index, -1);
  object()->SetActive(liveRoomSave != nullptr);
  if (liveRoomSave) UpdateRoom();
}

void LiveRoomLvCol::Build(int index) {
  liveRoom = LiveRoomMgr::Ins()->Room(index);
  // A room past the table gets only the base initialisation and keeps rowId 0.
  if (index < 0 || index >= LiveRoomBase_DataGetter::GetArrayLenth()) {
    RoomLevelBase::OnInit(index);
    return;
  }
  const LiveRoomBase_PropertyBase& row = LiveRoomBase_DataGetter::GetDataByIndex(index);
  rowId = row.LiveRoomID;
  const std::string chairs = row.chairAbName;
  engine::Transform* t = transform();
  // The model parent must be made before the bed parent, as ChildOrMade fills positions from 0
  // upwards.
  engine::Transform* modelParent = ChildOrMade(t, 0, "model");
  engine::Transform* bedParent = ChildOrMade(t, 1, "sits");
  engine::Transform* model = Place(row.abName, modelParent);
  const LiveRoom* r = liveRoom.Resolve();
  const RoomPathBase* path = r ? r->GetPath() : nullptr;
  const int seatPoints = path ? static_cast<int>(path->sitPosArr.size()) : 0;
  const int maxSeats = LiveRoomBase_DataGetter::GetDataByID(index + 1).MaxSeatCount;
  const bool chapter2 = CurChapter() == 2;
  // The smaller number wins: 6 seats in the row but 4 points on the path make 4 beds, and without
  // a path there are none.
  for (int i = 0; i < maxSeats && i < seatPoints; ++i) {
    engine::Object* bed = engine::Object::Create("sit_" + std::to_string(i), bedParent);
    // The bed hangs under the view and the seat point does not, so the position is passed on in
    // world space.
    if (const engine::Transform* point = path->sitPosArr[static_cast<size_t>(i)].Resolve())
      bed->transform()->SetPosition(point->position());
    bed->transform()->SetLocalRotation(engine::Quat::identity);
    // The parts end in "_1" to "_3" and stand for looks 0 to 2; ShowLooks shows the part whose
    // child index equals the look.
    for (int k = 0; k < 3; ++k)
      if (engine::Transform* part = Place(chairs + "_" + std::to_string(k + 1), bed->transform()))
        part->SetLocalPosition(chapter2 ? kChapter2BedParts[k] : engine::Vec3::zero);
  }
  RoomLevelBase::OnInit(index);
  // Emptied first, so an item or variant this model lacks holds no old reference.
  for (auto& item : modelLvArr) item = {};
  // Child k of the model is item k, so child 0 is passed over and entry 0 stays empty.
  for (int k = 1; model && k < kItems && static_cast<size_t>(k) < model->childCount(); ++k) {
    engine::Transform* item = model->GetChild(static_cast<size_t>(k));
    for (size_t v = 0; v < 3 && v < item->childCount(); ++v) modelLvArr[k][v] = item->GetChild(v)->object();
  }
  // Only the first child inside each variant is moved; the variant itself stays in place.
  if (const engine::Vec3* spots = ItemOneSpots(CurChapter(), index))
    for (size_t v = 0; v < 3; ++v)
      if (engine::Object* variant = modelLvArr[1][v].Resolve(); variant && variant->transform()->childCount() > 0)
        variant->transform()->GetChild(0)->SetLocalPosition(spots[v]);
}

void LiveRoomLvCol::UpdateRoom() {
  const int chapter = CurChapter();
  if (chapter == 1)
    ShowLvModel_Chapter1();
  else if (chapter == 2)
    ShowLvModel_Chapter2();
}

// Level entry 0 is the number of beds, entry 1 the service time, and entries 2 to 9 the
// decorations. The service time picks one look, shared by item 1 and by the parts of every bed.
void LiveRoomLvCol::ShowLooks() {
  if (!liveRoomSave) return;
  const LiveRoomBase_PropertyBase& row = LiveRoomBase_DataGetter::GetDataByID(liveRoomSave->id);
  // A threshold the row lacks is never reached.
  const int32_t* t1 = rooms::At(row.changeSitTimelv, 1);
  const int32_t* t2 = rooms::At(row.changeSitTimelv, 2);
  // An entry the save lacks counts as level 0: no bed, no decoration and look -1.
  auto level = [this](int k) {
    const int32_t* l = rooms::At(liveRoomSave->Level, k);
    return l ? *l : 0;
  };
  for (int k = 2; k < kItems; ++k)
    for (int v = 0; v < 3; ++v) SetShown(modelLvArr[k][v].Resolve(), DecorationShows(level(k), v));
  const int look = TimeLook(level(1), t1 ? *t1 : INT_MAX, t2 ? *t2 : INT_MAX);
  for (size_t i = 0; i < SitList.size(); ++i) {
    engine::Object* bed = SitList[i].Resolve();
    if (!bed) continue;
    // With 3 beds bought, beds 0 to 2 are shown.
    bed->SetActive(static_cast<int>(i) < level(0));
    // Hidden beds get their look too, so UnlockSit only has to switch a newly bought bed on.
    for (size_t p = 0; p < 3 && p < bed->transform()->childCount(); ++p)
      bed->transform()->GetChild(p)->object()->SetActive(static_cast<int>(p) == look);
  }
  for (int v = 0; v < 3; ++v) SetShown(modelLvArr[1][v].Resolve(), v == look);
}

// Reads the save again, shows the beds it pays for, then has the path take over the new bed limit.
// The other items are not touched.
void LiveRoomLvCol::UnlockSit() {
  liveRoomSave = PlayerDataMgr::Ins()->GetLiveRoomData_toIndex(_index, -1);
  const int32_t* beds = liveRoomSave ? rooms::At(liveRoomSave->Level, 0) : nullptr;
  for (size_t i = 0; i < SitList.size(); ++i) SetShown(SitList[i].Resolve(), beds && static_cast<int>(i) < *beds);
  if (LiveRoom* r = liveRoom.Resolve())
    if (RoomPathBase* path = r->GetPath()) path->UnlockSit();
}

void LiveRoomLvMgr::Awake() {
  // The whole set of callbacks is fetched, one entry changed and the set stored again, which keeps
  // the entries of other managers.
  RoomLevelViews views = PlayerDataMgr::GetRoomLevelViews();
  engine::Ref<LiveRoomLvMgr> self(this);
  // The callback outlasts no object: once the manager is gone the reference resolves to null and
  // the count is 0.
  views.LiveRoomLvMgr_allRoomLength = [self] {
    const LiveRoomLvMgr* mgr = self.Resolve();
    return mgr ? static_cast<int>(mgr->allRoom.size()) : 0;
  };
  PlayerDataMgr::SetRoomLevelViews(std::move(views));
}

void LiveRoomLvMgr::OnDestroy() {
  RoomLevelViews views = PlayerDataMgr::GetRoomLevelViews();
  // Only this manager's own entry is cleared.
  views.LiveRoomLvMgr_allRoomLength = nullptr;
  PlayerDataMgr::SetRoomLevelViews(std::move(views));
}

void LiveRoomLvMgr::OnInit() {
  allRoom.clear();
  engine::Transform* t = transform();
  // A child without the component still gets an empty entry, so a view's index stays equal to its
  // child position.
  for (size_t i = 0; i < t->childCount(); ++i)
    allRoom.emplace_back(t->GetChild(i)->object()->GetComponent<LiveRoomLvCol>());
  // This second pass starts after the list is complete, so View answers for each room while the
  // views are being initialised.
  for (size_t i = 0; i < allRoom.size(); ++i)
    if (LiveRoomLvCol* view = allRoom[i].Resolve()) view->OnInit(static_cast<int>(i));
  liveRoomSaveList = PlayerDataMgr::Ins()->GetAllLiveRoomData(-1);
}

LiveRoomLvCol* LiveRoomLvMgr::View(int index) const {
  return index >= 0 && static_cast<size_t>(index) < allRoom.size() ? allRoom[static_cast<size_t>(index)].Resolve()
                                                                   : nullptr;
}

ENGINE_COMPONENT_DEFINE(LiveRoomLvCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(LiveRoomLvMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(LiveRoomLvMgr)

}  // namespace Tovik
