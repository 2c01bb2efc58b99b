#pragma once

#include "engine/math/Vector.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

// What a pointer handler is told. Positions are screen pixels.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 delta;  // since the previous event of this pointer
  Vec2 pressPosition;
  bool dragging = false;
  Ref<Object> pointerPress;     // receives up; the press's click target when it has no down handler
  Ref<Object> rawPointerPress;  // the graphic that was hit
  Ref<Object> pointerDrag;
};

// Components implement these to receive pointer events (see UiSystem).
class IPointerDown {
 public:
  virtual ~IPointerDown() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUp {
 public:
  virtual ~IPointerUp() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClick {
 public:
  virtual ~IPointerClick() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDrag {
 public:
  virtual ~IBeginDrag() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDrag {
 public:
  virtual ~IDrag() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDrag {
 public:
  virtual ~IEndDrag() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The selected object (a focused input field) is told when a press lands elsewhere.
class IDeselect {
 public:
  virtual ~IDeselect() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
