#pragma once

#include <span>

#include "mall/Actors/AiBase_Move.hpp"

namespace Tovik {

// The worker behind a shop counter: strolls between neighbouring points of
// his room's short path, pausing 5 to 15 s at the end of each stroll.
class WorkerBase_Col : public AiBase_Move {
 public:
  bool isToEnd = true;
  int randEndInde = 0;

  void Init(engine::Transform* model, CarAi* car) override;
  void SetWalkPath(std::span<const engine::Ref<engine::Transform>> path);
  void RandWalk();
  // One stroll toward the drawn point (the current one: the last point).
  void StartStroll(int drawn);
  void CheckCurPosIndex();
  void MoveToTarget() override;

  // The point a room's worker starts on, by chapter and level-view name.
  static int StartIndex(int chapter, const std::string& viewName);

 private:
  void PauseThenWalk();
};
ENGINE_COMPONENT_DECL(WorkerBase_Col)

}  // namespace Tovik
