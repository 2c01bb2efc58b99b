#pragma once

#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class TStageLvCol;
class TStageQueue;

// The runway show: models from promote room 3 walk the runway one after
// another, admitted by time; three judges give each walk a verdict and a
// success counts a VIP. Nothing is paid.
class TStage : public RoomBase {
 public:
  SaveRef<TStageSave> T_StageSave;
  engine::Ref<engine::Transform> waitOpen;
  // The verdict of the last walk judged.
  bool succRate = false;

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override {}
  void UnlockSit() override {}
  void CheckQueueLine(AiBase_Move* ai) override;
  void Prepare_OutRoom() override { RoomBase::Prepare_OutRoom(); }

  // He reached the end of the runway.
  void BeginCd(AiBase_Move* ai);
  // Ends his walk with its verdict.
  void EndofCD_shop(AiBase_Move* ai, bool success);

  // Draws a verdict for a walk and plays the judges; r in 0-99, judge in 0-2 disagrees.
  bool Judge();
  static bool Verdict(int r, int succRatePercent) { return r < succRatePercent; }
  TStageLvCol* LevelView() const;
};
ENGINE_COMPONENT_DECL(TStage)

}  // namespace Tovik
