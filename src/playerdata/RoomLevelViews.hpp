#pragma once

#include <functional>

namespace Tovik {

// How many level views of each room kind the chapter scene holds. A room can
// only be built where the scene has a view for it, so the unlocks of the shop
// rooms and live rooms check their index against these counts. The mall scene
// installs the two parts when its level-view managers start (and clears them
// when it goes); an empty part counts 0, so without a scene nothing is built.
struct RoomLevelViews {
  // ClassRoomLvMgr.allRoom length.
  std::function<int()> ClassRoomLvMgr_allRoomLength;
  // LiveRoomLvMgr.allRoom length.
  std::function<int()> LiveRoomLvMgr_allRoomLength;
};

}  // namespace Tovik
