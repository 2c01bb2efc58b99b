#pragma once

#include <functional>
#include <string>

#include "engine/math/Vector.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

enum class GuideStep : int32_t;

// What the tutorial asks of the screen it plays on: a main layer for the main
// steps and a trigger layer for the trigger lessons, each with a blocker, a
// dialog box and a pointing hand. The HUD's tutorial panel implements it; the
// tutorial never holds one beyond the call that fetched it.
class GuideOverlay {
 public:
  using Action = std::function<void()>;
  virtual ~GuideOverlay() = default;

  // Starts the main step of the current rate, or notes it while a trigger runs.
  virtual void GuidStart() = 0;
  virtual void BeginTriggerGuide(GuideStep guide, const Action& action) = 0;
  // The running trigger lesson has ended: the next one, or the overlay hidden.
  virtual void CheckGuide() = 0;
  virtual void HideThisPanelAllUI() = 0;
  virtual void HideThisPanelTriggerUI() = 0;
  virtual void SetBgActive(bool active) = 0;
  virtual void SetTriggerBgActive(bool active) = 0;
  // A dialog line; action runs on the tap after the text is complete.
  virtual void SetGuideText(const std::string& desc, const Action& action, int phiz, int roleID) = 0;
  virtual void SetGuideText_TrgGuide(const std::string& desc, const Action& action, int roleId, int phiz) = 0;
  virtual void RemoveAllBgBtnClickEvent() = 0;
  virtual void RemoveAllTriggerBgBtnClickEvent() = 0;
  // Main hand: on a UI element, or over a scene object; null hides it.
  virtual void SetHandPos(engine::Transform* UIpos) = 0;
  virtual void SetHandPos2(engine::Transform* TransPos) = 0;
  // Trigger hand: over a world point, or at a UI position.
  virtual void SetHandPos_trigger(const engine::Vec3& pos) = 0;
  virtual void SetHandPos_trigger2(const engine::Vec3& pos) = 0;
  virtual void HideHandSpine_trigger() = 0;
  // The hand's own button: every listener removed, then action (when given) added.
  virtual void SetHandOnClickEvent(const Action& action) = 0;
  virtual void SetTrigHandOnClickEvent(const Action& action, GuideStep step) = 0;
};

// How the tutorial reaches its overlay: the panel "NovicGuidePanel" through
// the UI manager by name (the HUD sits above this library). A test puts a
// recording overlay in its place.
struct GuideOverlaySource {
  std::function<void()> Show;
  std::function<void()> Hide;
  // The loaded overlay, or null.
  std::function<GuideOverlay*()> Find;

  static GuideOverlaySource& Current();
  // The loaded overlay through Find, or null.
  static GuideOverlay* Loaded() {
    const GuideOverlaySource& s = Current();
    return s.Find ? s.Find() : nullptr;
  }
  // The UI manager's panel again.
  static void Reset();
};

}  // namespace Tovik
