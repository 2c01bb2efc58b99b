#pragma once

#include <optional>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
ENGINE_ENUM(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
            {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}, {"WorldSpace", RenderMode::WorldSpace})

// A UI root. An overlay or camera canvas that has no canvas above it is sized
// screen / scaleFactor, sits at the screen centre and is scaled by
// scaleFactor, so UI world coordinates are screen pixels (bottom-left origin).
// A world-space canvas is placed by its own transform.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Canvases draw, and take pointer hits, in this order (the larger on top).
  int sortingOrder = 0;

  // From an enabled CanvasScaler on the same object, else the stored factor.
  // Computed again only when the screen or the scaler's settings change.
  float scaleFactor() const;
  // Tells the UI whether the render mode changed since it last looked (a plain field).
  bool NoticeModeChange() const {
    if (seenMode_ == renderMode) return false;
    seenMode_ = renderMode;
    return true;
  }
  void SetScaleFactor(float value);
  // Has no enabled canvas above it.
  bool isRootCanvas() const;
  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }

  // Runs the UI rebuild now: placement, layout, then dirty text meshes.
  static void ForceUpdateCanvases();

  FIELDS(Canvas, field("renderMode", &Canvas::renderMode), field("sortingOrder", &Canvas::sortingOrder),
         field("scaleFactor", &Canvas::scaleFactor_))

 private:
  struct ScaleKey {
    const void* scaler = nullptr;
    int width = 0;
    int height = 0;
    int mode = -1;
    Vec2 reference;
    float match = 0.0f;
    float constant = 0.0f;
    float own = 0.0f;
  };
  float scaleFactor_ = 1.0f;
  mutable ScaleKey scaleKey_;
  mutable float scaleValue_ = 0.0f;
  mutable RenderMode seenMode_ = RenderMode::ScreenSpaceOverlay;
};
ENGINE_COMPONENT_DECL(Canvas)

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
ENGINE_ENUM(ScaleMode, {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize})

// Scales a canvas for the screen: with reference size (Rw, Rh) and match m,
// scaleFactor = 2^lerp(log2(W / Rw), log2(H / Rh), m), in float32.
class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // 0 matches the width, 1 the height
  float scaleFactor = 1.0f;         // ConstantPixelSize

  float ComputeScaleFactor(int screenWidth, int screenHeight) const;

  FIELDS(CanvasScaler, field("uiScaleMode", &CanvasScaler::uiScaleMode),
         field("referenceResolution", &CanvasScaler::referenceResolution),
         field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight),
         field("scaleFactor", &CanvasScaler::scaleFactor))
};
ENGINE_COMPONENT_DECL(CanvasScaler)

// Transparency and input for a subtree. Effective values run up the ancestors
// to the first group with ignoreParentGroups (included): alpha multiplies,
// interactable and blocksRaycasts are ANDed. Disabled groups count for nothing.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  FIELDS(CanvasGroup, field("alpha", &CanvasGroup::alpha), field("interactable", &CanvasGroup::interactable),
         field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
         field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups))
};
ENGINE_COMPONENT_DECL(CanvasGroup)

struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
// The groups on object and its ancestors combined.
GroupState EffectiveGroup(const Object& object);

// Conversions between screen pixels (bottom-left origin), UI world space and
// a rect's local space, for screen-space canvases.
namespace RectTransformUtility {
// The point in rect's local space under the screen point; empty when the rect
// is not on a screen-space canvas or its plane is edge-on.
std::optional<Vec2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);
// A UI world point's screen pixel: on a screen-space canvas the two coincide.
Vec2 WorldToScreenPoint(const Vec3& worldPoint);
// The screen point in the canvas's own local space (centre origin, canvas units).
Vec2 ScreenToCanvasPoint(const Canvas& canvas, Vec2 screenPoint);
}  // namespace RectTransformUtility

}  // namespace engine
