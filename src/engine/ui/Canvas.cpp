/*
 * Works out how a canvas scales with the screen, how nested groups combine, and how screen pixels
 * map into a rect's local space. Canvas caches its factor under a key of the inputs, recomputes
 * when the key differs, and marks the whole UI changed when a cached factor moves. The conversions
 * call SyncChain before reading a transform and take UI world x and y as screen pixels.
 */
#include "engine/ui/Canvas.hpp"

#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/input/Screen.hpp"
#include "engine/math/Mathf.hpp"

namespace engine {

// ---------------------------------------------------------------- Canvas

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  if (scaler && !scaler->enabled()) scaler = nullptr;
  ScaleKey key;
  key.scaler = scaler;
  key.own = scaleFactor_;
  // Without a scaler the screen fields stay 0, so a resize alone does not recompute a stored
  // factor.
  if (scaler) {
    key.width = Screen::width();
    key.height = Screen::height();
    key.mode = static_cast<int>(scaler->uiScaleMode);
    key.reference = scaler->referenceResolution;
    key.match = scaler->matchWidthOrHeight;
    key.constant = scaler->scaleFactor;
  }
  // Vec2's == is approximate: compare the bits of every member.
  const auto same = [](const ScaleKey& a, const ScaleKey& b) {
    return a.scaler == b.scaler && a.width == b.width && a.height == b.height && a.mode == b.mode &&
           a.reference.x == b.reference.x && a.reference.y == b.reference.y && a.match == b.match &&
           a.constant == b.constant && a.own == b.own;
  };
  // scaleValue_ starts at 0, meaning nothing is cached yet, so the first call computes and sends
  // no change notice.
  if (scaleValue_ > 0.0f && same(key, scaleKey_)) return scaleValue_;
  const float value = scaler ? scaler->ComputeScaleFactor(key.width, key.height) : scaleFactor_;
  // Rects below this canvas were sized with the old factor.
  if (scaleValue_ > 0.0f && value != scaleValue_) detail::UiEverythingChanged();
  scaleKey_ = key;
  scaleValue_ = value;
  return value;
}

void Canvas::SetScaleFactor(float value) {
  // The negated test also refuses NaN, which fails every ordered comparison; infinity needs
  // isfinite.
  if (!(value > 0.0f) || !std::isfinite(value)) {
    Log::Error("Canvas.scaleFactor: " + std::to_string(value) + " is not a positive number; kept");
    return;
  }
  if (scaleFactor_ != value) detail::UiEverythingChanged();
  scaleFactor_ = value;
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so canvases on this same object don't count.
  for (const Object* o = object()->ParentObject(); o; o = o->ParentObject())
    for (Component* c : o->components())
      if (auto* canvas = detail::As<Canvas>(c); canvas && canvas->enabled()) return false;
  return true;
}

// ---------------------------------------------------------------- CanvasScaler

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  // A zero size would divide by zero or take the log of 0, so such sizes give 1.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f) || screenWidth <= 0 || screenHeight <= 0)
    return 1.0f;
  const float logWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // Blending logs makes a weighted geometric mean: with reference 720x1280, a 1440x1280 screen and
  // match 0.5, the logs 1 and 0 blend to 0.5, giving 2^0.5, about 1.41.
  const float blended = Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight);
  return std::exp2(blended);
}

// ---------------------------------------------------------------- CanvasGroup

GroupState EffectiveGroup(const Object& object) {
  GroupState state;
  for (const Object* o = &object; o; o = o->ParentObject()) {
    bool stop = false;
    for (Component* c : o->components()) {
      auto* g = detail::As<CanvasGroup>(c);
      if (!g || !g->enabled()) continue;
      state.alpha *= g->alpha;
      state.interactable = state.interactable && g->interactable;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the inner loop, so every enabled group on the stopping object still counts,
    // whatever the component order.
    if (stop) break;
  }
  return state;
}

// ---------------------------------------------------------------- conversions

namespace RectTransformUtility {

std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint) {
  const Canvas* canvas = rect.rootCanvas();
  if (!canvas || !canvas->isScreenSpace()) return std::nullopt;
  rect.SyncChain();
  // A ray straight into the screen from the pixel, met with the rect's plane.
  const Vec3 origin{screenPoint.x, screenPoint.y, 0.0f};
  const Vec3 dir = Vec3::forward;
  const Vec3 normal = rect.forward();
  const float facing = Vec3::Dot(dir, normal);
  if (std::fabs(facing) < 1e-6f) return std::nullopt;
  // Distance along the ray to the plane; the test above keeps the divisor away from 0.
  const float t = Vec3::Dot(rect.position() - origin, normal) / facing;
  const Vec3 local = rect.InverseTransformPoint(origin + dir * t);
  return Vec2{local.x, local.y};
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
  const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint);
  // A point that cannot be converted counts as outside.
  return local && rect.rect().Contains(*local);
}

Vec2 WorldToScreenPoint(const Vec3& worldPoint) { return {worldPoint.x, worldPoint.y}; }

Vec2 ScreenToCanvasPoint(const Canvas& canvas, Vec2 screenPoint) {
  const RectTransform* rt = RectOf(canvas.object());
  if (!rt) return screenPoint;
  rt->SyncChain();
  // No ray here: the pixel is taken at z = 0 and the local z dropped. On a 1440 pixel wide canvas
  // with factor 2, x = 1440 becomes (1440 - 720) / 2 = 360.
  const Vec3 local = rt->InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
  return {local.x, local.y};
}

}  // namespace RectTransformUtility

ENGINE_COMPONENT_DEFINE(Canvas, Component, "engine")
ENGINE_COMPONENT_DEFINE(CanvasScaler, Component, "engine")
ENGINE_COMPONENT_DEFINE(CanvasGroup, Component, "engine")

}  // namespace engine
