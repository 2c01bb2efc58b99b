#pragma once

#include <vector>

#include "engine/math/Color.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class Promote;

// The promote rooms (one per child, in order): routes customers to a lane or
// to room 3, lets queue heads in, builds room 3 and lays the lanes out by
// advancer 1's people level.
class PromoteMgr : public Singleton<PromoteMgr> {
 public:
  static constexpr int queueLineNum1 = 3;

  std::vector<engine::Ref<Promote>> room;
  SaveDict<int32_t, SaveRef<PromoteSave>> promotSaveList;
  engine::Color color1{0.9568f, 0.9568f, 0.8274f, 1.0f};
  engine::Color color2{0.5372f, 0.698f, 0.7607f, 1.0f};
  engine::Color color3{0.2901f, 0.2901f, 0.6117f, 1.0f};

  void Init();
  void CheckQueueLine(int index, AiBase_Move* ai);
  bool EnterDoor(int index, AiBase_Move* ai);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }
  void FristAiQueueGoToRoom(int roomIndex);
  void UnlockRoom(int index);
  void UnlockRoomSit(int id);
  void UpdateRoomLevel_lv(int id);
  void UpdateRoomLevel_people(int id);
  // Advancer 1's lane layout for its people level.
  void SetQueuePos();

  Promote* Room(int index) const;
  // The lane a newcomer takes (strictly smallest load, lowest on a tie); -1: none open.
  int PickLane() const;

 private:
  // After a people upgrade: lane k's seated customer follows his seat, its waiting ones their slots.
  void FollowLayout(int lane, int layout);
};
ENGINE_COMPONENT_DECL(PromoteMgr)
SINGLETON_DECL(PromoteMgr)

}  // namespace Tovik
