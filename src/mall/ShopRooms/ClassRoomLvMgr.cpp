/*
 * Gathers the level views from the child transforms, starts them in child order and publishes
 * their count to the player data as a callback. The callback is set in Awake and withdrawn in
 * OnDestroy; it resolves live_ at each call and so answers 0 until OnInit has filled the list.
 * ViewOf also reads live_, so looking up a view never creates a manager.
 */
#include "mall/ShopRooms/ClassRoomLvMgr.hpp"

#include "engine/scene/Transform.hpp"
#include "mall/ShopRooms/ClassRoomLvCol.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

void ClassRoomLvMgr::Awake() {
  live_.Store(this);
  RoomLevelViews views = PlayerDataMgr::GetRoomLevelViews();
  views.ClassRoomLvMgr_allRoomLength = [] {
    const ClassRoomLvMgr* mgr = live_.Resolve();
    return mgr ? static_cast<int>(mgr->allRoom.size()) : 0;
  };
  PlayerDataMgr::SetRoomLevelViews(std::move(views));
}

void ClassRoomLvMgr::OnDestroy() {
  if (live_.Resolve() == this) live_.Reset();
  RoomLevelViews views = PlayerDataMgr::GetRoomLevelViews();
  views.ClassRoomLvMgr_allRoomLength = nullptr;
  PlayerDataMgr::SetRoomLevelViews(std::move(views));
}

void ClassRoomLvMgr::OnInit() {
  engine::Transform* t = transform();
  allRoom.clear();
  // Each child takes a slot even when its ref does not resolve, so a list position equals the
  // child index.
  for (size_t i = 0; i < t->childCount(); ++i) allRoom.emplace_back(t->GetChild(i)->GetComponent<ClassRoomLvCol>());
  for (size_t i = 0; i < allRoom.size(); ++i)
    if (ClassRoomLvCol* view = allRoom[i].Resolve()) view->OnInit(static_cast<int>(i));
  shopRoomSave = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
}

ClassRoomLvCol* ClassRoomLvMgr::View(int index) const {
  return index >= 0 && static_cast<size_t>(index) < allRoom.size() ? allRoom[index].Resolve() : nullptr;
}

ClassRoomLvCol* ClassRoomLvMgr::ViewOf(int index) {
  const ClassRoomLvMgr* mgr = live_.Resolve();
  return mgr ? mgr->View(index) : nullptr;
}

ENGINE_COMPONENT_DEFINE(ClassRoomLvMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(ClassRoomLvMgr)

}  // namespace Tovik
