#pragma once

#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AiBase_Move;
class TStage;

// The runway show's manager: its room on child 0 and the show's clock, which
// lets the next model on once the record's show time has passed.
class TStageMgr : public Singleton<TStageMgr> {
 public:
  SaveRef<TStageSave> T_StageSave;
  engine::Ref<TStage> room;
  float lastAiComeInTime = 0.0f;

  void Init();
  void UnlockRoom();
  bool EnterDoor(AiBase_Move* ai);
  bool GoIntoRoom(AiBase_Move* ai) { return EnterDoor(ai); }
  void CheckQueueLine(AiBase_Move* ai);
  void FristAiQueueGoToRoom();
  void UpdateRoomLevel();
  void UnlockRoomSit();
  void SetWaitOpen();

  TStage* Room() const;
  // The start state by advancer 2's record and the show's own.
  static RoomState StartState(bool advancer2, bool built);

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(TStageMgr)
SINGLETON_DECL(TStageMgr)

}  // namespace Tovik
