#pragma once

#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace engine {
class Object;
}

namespace Tovik {

// Dresses the mall by what is built: rooms and floor paths shown, walls and
// construction areas removed, the planes marking the next building spots
// moved on. Set up from the saves at chapter start; only moves forward.
// Every entry may be unset and an index past its array names nothing.
class UnlockRoomWallMgr : public Singleton<UnlockRoomWallMgr> {
 public:
  using Objs = std::vector<engine::Ref<engine::Object>>;

  Objs calssRoom;
  Objs liveRoom;
  engine::Ref<engine::Object> T_StageRoom;
  engine::Ref<engine::Object> WCRoom;
  engine::Ref<engine::Object> WCRoomPath;
  engine::Ref<engine::Object> promoteRoom;
  Objs caoRoom;
  Objs pathRoom;
  Objs livePpath;
  Objs calssRoomWall;
  Objs liveRoomWall;
  Objs WcWall;
  Objs T_StageWall;
  Objs waitOpenPlane;
  Objs windowArr;
  engine::Ref<engine::Object> parkingLot_Down;

  void OnInit();
  void UnlockClassRoom(int roomIndex);
  void UnlockLiveRoom(int roomIndex);
  void UnlockPromote(int roomIndex);
  void UnlockWc();
  void UnlockPhoto();
  void UnlockParkingLot_Down();

  FIELDS(UnlockRoomWallMgr, field("calssRoom", &UnlockRoomWallMgr::calssRoom),
         field("liveRoom", &UnlockRoomWallMgr::liveRoom), field("T_StageRoom", &UnlockRoomWallMgr::T_StageRoom),
         field("WCRoom", &UnlockRoomWallMgr::WCRoom), field("WCRoomPath", &UnlockRoomWallMgr::WCRoomPath),
         field("promoteRoom", &UnlockRoomWallMgr::promoteRoom), field("caoRoom", &UnlockRoomWallMgr::caoRoom),
         field("pathRoom", &UnlockRoomWallMgr::pathRoom), field("livePpath", &UnlockRoomWallMgr::livePpath),
         field("calssRoomWall", &UnlockRoomWallMgr::calssRoomWall),
         field("liveRoomWall", &UnlockRoomWallMgr::liveRoomWall), field("WcWall", &UnlockRoomWallMgr::WcWall),
         field("T_StageWall", &UnlockRoomWallMgr::T_StageWall),
         field("waitOpenPlane", &UnlockRoomWallMgr::waitOpenPlane), field("windowArr", &UnlockRoomWallMgr::windowArr),
         field("parkingLot_Down", &UnlockRoomWallMgr::parkingLot_Down))
};
ENGINE_COMPONENT_DECL(UnlockRoomWallMgr)
SINGLETON_DECL(UnlockRoomWallMgr)

}  // namespace Tovik
