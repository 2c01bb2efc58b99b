#pragma once

#include <array>
#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class LiveRoom;

// A live room's looks: the room model (items 1-9, three variants each), one
// bed object per seat point with its three bed parts, and which of them the
// save's levels show.
class LiveRoomLvCol : public RoomLevelBase {
 public:
  static constexpr int kItems = 10;

  // The room's row id once built (0 before the first OnInit).
  int rowId = 0;
  SaveRef<LiveRoomSave> liveRoomSave;
  engine::Ref<LiveRoom> liveRoom;
  // Entry k (1-9): item k's three variants; entry 0 stays empty.
  std::array<std::array<engine::Ref<engine::Object>, 3>, kItems> modelLvArr{};

  void OnInit(int index) override;
  void UpdateRoom() override;
  void UnlockSit() override;
  void ShowLvModel_Chapter1() { ShowLooks(); }
  void ShowLvModel_Chapter2() { ShowLooks(); }

  // Which of the three looks a service-time level shows (-1: none), by the
  // row's thresholds t1 and t2.
  static int TimeLook(int level, int t1, int t2);
  // Whether a decoration at level shows its variant v.
  static bool DecorationShows(int level, int v);

 private:
  void Build(int index);
  void ShowLooks();
};
ENGINE_COMPONENT_DECL(LiveRoomLvCol)

// The live rooms' level views, one per child in room order. Tells the player
// data how many there are while it lives.
class LiveRoomLvMgr : public Singleton<LiveRoomLvMgr> {
 public:
  std::vector<engine::Ref<LiveRoomLvCol>> allRoom;
  SaveList<SaveRef<LiveRoomSave>> liveRoomSaveList;

  void OnInit();
  // Null past the views.
  LiveRoomLvCol* View(int index) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
ENGINE_COMPONENT_DECL(LiveRoomLvMgr)
SINGLETON_DECL(LiveRoomLvMgr)

}  // namespace Tovik
