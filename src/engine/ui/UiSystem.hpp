#pragma once

#include <map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/EventInterfaces.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

// The UI runtime of one engine: in the input phase it applies the injected
// input and sends pointer events to widgets; after LateUpdate it runs the UI
// rebuild. It also answers Input::IsPointerOverUI. Create it after the engine
// and destroy it before.
//
// Dispatch: the hit test finds the topmost raycast target under the point; an
// event goes to the first object from there upward with a handler for it, and
// to every enabled handler on that object in attach order, re-checking after
// each that the object is still alive and active. Up goes to the press
// object; a click follows only when the release finds the same click target
// and no drag began; a move beyond dragThreshold pixels begins a drag.
class UiSystem {
 public:
  UiSystem(Engine& engine, Input& input);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* Current() { return current_; }
  Input& input() { return input_; }

  float dragThreshold = 10.0f;

  // The topmost raycast target at a screen point, or null. Counts: an enabled
  // Graphic with raycastTarget on an active object, whose ancestor groups all
  // block rays, whose rect contains the point and no enabled Mask above it
  // clips it. Canvases go by sortingOrder, then find order; within a canvas
  // later in pre-order is on top.
  Graphic* Raycast(Vec2 screenPoint) const;
  // Every target at the point, topmost first.
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  // A pointer (finger id, or Input::kMousePointerId) that is down or was
  // released this frame has a raycast target under it.
  bool IsPointerOverUI(int pointerId) const;

  // The focused widget (an input field); told OnDeselect when a press lands elsewhere.
  Object* selected() const { return selected_.Resolve(); }
  void SetSelected(Object* object) { selected_ = Ref<Object>(object); }

  // Sends one pointer event now, as the input phase does.
  void Dispatch(const PointerEvent& event);

 private:
  struct Pointer {
    PointerEventData data;
    Ref<Object> clickTarget;
    bool eligibleForClick = true;
  };

  void Down(const PointerEvent& e);
  void Move(const PointerEvent& e);
  void Up(const PointerEvent& e, bool cancelled);

  static inline UiSystem* current_ = nullptr;
  Engine& engine_;
  Input& input_;
  std::vector<int> hooks_;
  std::map<int, Pointer> pointers_;
  Ref<Object> selected_;
};

// The UI rebuild: screen placement of the canvases, layout (fitters, then
// groups), scroll clamping, then every dirty text mesh with its hooks.
void RebuildUi();

}  // namespace engine
