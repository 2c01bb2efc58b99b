/*
 * Converts world positions to local coordinates on one UI layer and scales that layer against the
 * camera's zoom. Awake caches the layer's RectTransform and has to run before positions are asked
 * for. The main camera is fetched anew on each conversion or scaling, and results stay in the
 * members.
 */
#include "mall/Scene/ScreenToWorldMgr.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/GlobalFunction/CarmerMgr.hpp"

namespace Tovik {

void ScreenToWorldMgr::Awake() {
  const engine::Transform* layer = FollowParentTrans.Resolve();
  FollowParentRectTrans = layer ? layer->object()->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Vec2 ScreenToWorldMgr::GetUILocalPostion(const engine::Vec3& wolrdPos) {
  const engine::Camera* cam = CarmerMgr::Ins()->MainCamera();
  if (!cam) return engine::Vec2{};
  screenPoint = cam->WorldToScreenPoint(wolrdPos);
  const engine::RectTransform* rect = FollowParentRectTrans.Resolve();
  // Without a layer, or when the conversion below fails, the last computed position is returned.
  if (!rect) return uiLocalPostion;
  if (auto local = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *rect, engine::Vec2{screenPoint.x, screenPoint.y}))
    uiLocalPostion = *local;
  return uiLocalPostion;
}

void ScreenToWorldMgr::SetScale() {
  const engine::Camera* cam = CarmerMgr::Ins()->MainCamera();
  if (!cam) return;
  if (CarmerOriginalOrthographicSize != cam->orthographicSize && !isSetScale) {
    CarmerOriginalOrthographicSize = kReferenceSize;
    isSetScale = true;
  }
  // Inverse to the zoom: with a base of 11.5, a camera size of 11.5 gives 1.5 and a size of 23
  // gives 0.75.
  cameraRate = CarmerOriginalOrthographicSize * 1.5f / cam->orthographicSize;
  TargetScale = engine::Vec3{cameraRate, cameraRate, cameraRate};
  if (engine::Transform* layer = FollowParentTrans.Resolve()) layer->SetLocalScale(TargetScale);
}

void ScreenToWorldMgr::AddChild(engine::Transform* childTrans, bool isFirstLayer) {
  if (!childTrans) return;
  childTrans->SetParent(FollowParentTrans.Resolve());
  // Set after the reparenting, because local values are relative to the new parent.
  childTrans->SetLocalScale(engine::Vec3::one);
  childTrans->SetLocalPosition(engine::Vec3::zero);
}

ENGINE_COMPONENT_DEFINE(ScreenToWorldMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(ScreenToWorldMgr)

}  // namespace Tovik
