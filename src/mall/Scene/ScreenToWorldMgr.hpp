#pragma once

#include "engine/math/Vector.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// Places floating labels (bubbles, countdown rings) on a screen-space layer
// over world positions.
class ScreenToWorldMgr : public Singleton<ScreenToWorldMgr> {
 public:
  static constexpr float kReferenceSize = 11.5f;

  engine::Ref<engine::Transform> FollowParentTrans;
  engine::Ref<engine::RectTransform> FollowParentRectTrans;
  float CarmerOriginalOrthographicSize = 0;
  engine::Vec3 TargetScale;
  bool isSetScale = false;
  float cameraRate = 1.0f;
  engine::Vec3 screenPoint;
  engine::Vec2 uiLocalPostion;

  // The layer position over a world position; (0, 0) without a main camera.
  engine::Vec2 GetUILocalPostion(const engine::Vec3& wolrdPos);
  void SetScale();
  // isFirstLayer is not used.
  void AddChild(engine::Transform* childTrans, bool isFirstLayer);

  FIELDS(ScreenToWorldMgr, field("FollowParentTrans", &ScreenToWorldMgr::FollowParentTrans),
         field("CarmerOriginalOrthographicSize", &ScreenToWorldMgr::CarmerOriginalOrthographicSize))

 protected:
  void Awake() override;
};
ENGINE_COMPONENT_DECL(ScreenToWorldMgr)
SINGLETON_DECL(ScreenToWorldMgr)

}  // namespace Tovik
