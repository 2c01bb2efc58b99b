/*
 * Switches scene objects on and off so that the mall matches what the player has built. OnInit
 * first sets most of the scene to its nothing-built look, then replays the saved unlocks through
 * the same Unlock methods that serve a single new unlock. Each unlock hides what the new room
 * replaces and moves the marker planes on, so later steps undo part of earlier ones and the replay
 * order matters. Every switch ends in Show, which skips what does not resolve.
 */
#include "mall/Rooms/UnlockRoomWallMgr.hpp"

#include <initializer_list>

#include "engine/scene/Object.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

void Show(const engine::Ref<engine::Object>& obj, bool on) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(on);
}

void Show(const UnlockRoomWallMgr::Objs& arr, int i, bool on) {
  if (i >= 0 && static_cast<size_t>(i) < arr.size()) Show(arr[static_cast<size_t>(i)], on);
}

void ShowEach(const UnlockRoomWallMgr::Objs& arr, std::initializer_list<int> indices, bool on) {
  for (int i : indices) Show(arr, i, on);
}

void ShowAll(const UnlockRoomWallMgr::Objs& arr, bool on) {
  for (const engine::Ref<engine::Object>& obj : arr) Show(obj, on);
}

bool HasPromote2() {
  const auto promotes = PlayerDataMgr::Ins()->GetAllPromoteSave(-1);
  return promotes && promotes->Contains(2);
}

}  // namespace

void UnlockRoomWallMgr::OnInit() {
  // windowArr and promoteRoom are not reset here: they keep the state the scene gives them until
  // shop rooms 4 and 8 change them.
  for (const Objs* arr : {&calssRoom, &liveRoom, &pathRoom, &livePpath, &T_StageWall, &waitOpenPlane})
    ShowAll(*arr, false);
  for (const Objs* arr : {&caoRoom, &calssRoomWall, &liveRoomWall, &WcWall}) ShowAll(*arr, true);
  Show(WCRoom, false);
  Show(T_StageRoom, false);
  Show(WCRoomPath, false);
  Show(waitOpenPlane, 0, true);

  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const auto shops = data->GetAllClassRoomData(-1);
  const int shopCount = shops ? static_cast<int>(shops->size()) : 0;
  // Replayed from 0 upwards, because each room hides the plane an earlier one showed: room 2 hides
  // plane 1, which room 1 would show again if it came later. The shop rooms also go before the
  // live rooms, the WC and the photo studio, whose planes 10, 9 and 14 they switch on.
  for (int i = 0; i < shopCount; ++i) UnlockClassRoom(i);
  const auto lives = data->GetAllLiveRoomData(-1);
  const int liveCount = lives ? static_cast<int>(lives->size()) : 0;
  for (int i = 0; i < liveCount; ++i) UnlockLiveRoom(i);
  const bool promote2 = HasPromote2();
  if (promote2) UnlockPromote(2);
  // Set after both replays, so it has the last word on this wall: four shops are enough to show
  // it, and promote room 2 keeps it hidden.
  Show(T_StageWall, 0, shopCount > 3 && !promote2);
  if (data->GetWcData(-1)) UnlockWc();
  if (data->GetPhotoStudioData(-1)) UnlockPhoto();
  UnlockParkingLot_Down();
}

void UnlockRoomWallMgr::UnlockClassRoom(int i) {
  Show(calssRoom, i, true);
  // Floor path 8 is not a shop room's: UnlockPromote shows it.
  if (i <= 7) Show(pathRoom, i, true);
  if (i >= 2) Show(calssRoomWall, i, false);
  switch (i) {
    case 0:
      ShowEach(waitOpenPlane, {0, 1}, true);
      break;
    case 1:
      Show(waitOpenPlane, 0, false);
      Show(waitOpenPlane, 1, true);
      break;
    case 2:
      Show(caoRoom, 1, false);
      Show(waitOpenPlane, 1, false);
      Show(waitOpenPlane, 2, true);
      break;
    case 3:
      Show(caoRoom, 2, false);
      Show(waitOpenPlane, 2, false);
      Show(waitOpenPlane, 3, true);
      break;
    case 4:
      Show(caoRoom, 3, false);
      ShowEach(windowArr, {0, 1}, false);
      Show(waitOpenPlane, 3, false);
      Show(T_StageWall, 0, true);
      // Room 4 opens several branches at once: plane 5 leads on to shop room 6, plane 4 is cleared
      // by room 5, plane 10 by the first live room and plane 14 by the photo studio.
      ShowEach(waitOpenPlane, {4, 5, 10, 14}, true);
      break;
    case 5:
      ShowAll(WcWall, false);
      Show(caoRoom, 10, false);
      Show(waitOpenPlane, 4, false);
      Show(WCRoom, true);
      Show(WCRoomPath, true);
      Show(waitOpenPlane, 9, true);
      break;
    case 6:
      Show(caoRoom, 4, false);
      Show(waitOpenPlane, 5, false);
      Show(waitOpenPlane, 6, true);
      break;
    case 7:
      Show(caoRoom, 5, false);
      Show(waitOpenPlane, 6, false);
      Show(waitOpenPlane, 7, true);
      break;
    case 8:
      Show(caoRoom, 6, false);
      Show(waitOpenPlane, 7, false);
      Show(promoteRoom, true);
      ShowEach(T_StageWall, {0, 1}, true);
      Show(waitOpenPlane, 8, true);
      break;
    default:
      break;
  }
}

// The marker moves from plane 10 to 11 to 12, and the third live room clears the last one.
void UnlockRoomWallMgr::UnlockLiveRoom(int i) {
  Show(liveRoom, i, true);
  Show(liveRoomWall, i, false);
  Show(livePpath, i, true);
  switch (i) {
    case 0:
      Show(caoRoom, 8, false);
      Show(waitOpenPlane, 10, false);
      Show(waitOpenPlane, 11, true);
      break;
    case 1:
      Show(caoRoom, 9, false);
      Show(waitOpenPlane, 11, false);
      Show(waitOpenPlane, 12, true);
      break;
    case 2:
      Show(waitOpenPlane, 12, false);
      break;
    default:
      break;
  }
}

void UnlockRoomWallMgr::UnlockPromote(int i) {
  // Other promote rooms change nothing in the scene.
  if (i != 2) return;
  Show(T_StageRoom, true);
  ShowAll(T_StageWall, false);
  Show(pathRoom, 8, true);
  Show(caoRoom, 7, false);
  Show(waitOpenPlane, 8, false);
  Show(waitOpenPlane, 13, true);
}

void UnlockRoomWallMgr::UnlockWc() { Show(waitOpenPlane, 9, false); }

void UnlockRoomWallMgr::UnlockPhoto() { Show(waitOpenPlane, 14, false); }

void UnlockRoomWallMgr::UnlockParkingLot_Down() {
  // Worked out from the save at each call, so it can be called again after any change in the
  // number of spaces.
  Show(parkingLot_Down, PlayerDataMgr::Ins()->GetAllParkingSpaceNum_1F(-1) == 0);
}

ENGINE_COMPONENT_DEFINE(UnlockRoomWallMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(UnlockRoomWallMgr)

}  // namespace Tovik
