#pragma once

#include <vector>

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// The studio's line: five places (the first five children) and three check
// points. From where "LineCheck" is the farthest he reaches it by a detour.
class PhotoStudioQueue : public QueueLineBase {
 public:
  static constexpr int kPlaces = 5;

  engine::Ref<engine::Transform> lineCheck3Trans;

  void Init() override;
  void ToCheckPos(AiBase_Move* ai) override;

  // The walk to a check point from `at`, by the check points and the first
  // three route nodes of the detour.
  static std::vector<engine::Vec3> CheckWalk(const engine::Vec3& at, const engine::Vec3& check,
                                             const engine::Vec3& check2, const engine::Vec3& check3,
                                             const std::vector<engine::Vec3>& detour);
  // The same walk written into walk.
  static void CheckWalk(std::vector<engine::Vec3>& walk, const engine::Vec3& at, const engine::Vec3& check,
                        const engine::Vec3& check2, const engine::Vec3& check3,
                        const std::vector<engine::Vec3>& detour);

 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;
};
ENGINE_COMPONENT_DECL(PhotoStudioQueue)

}  // namespace Tovik
