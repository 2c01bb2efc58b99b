#pragma once

#include <optional>
#include <vector>

#include "engine/base/Handle.hpp"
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

 private:
  // Each walk keeps its own verdict, here by the walker's shell (walks
  // overlap when the show time is shorter than the walk): the walk's
  // callbacks then hold only the stage and the shell, small enough for the
  // callbacks' own storage.
  struct Walk {
    engine::Handle shell;
    std::optional<bool> verdict;
  };
  std::optional<bool>& VerdictOf(engine::Handle shell);
  std::vector<Walk> walks_;
};
ENGINE_COMPONENT_DECL(TStage)

}  // namespace Tovik
