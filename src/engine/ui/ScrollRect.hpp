#pragma once

#include "engine/math/Rect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/EventInterfaces.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };
ENGINE_ENUM(MovementType, {"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic},
            {"Clamped", MovementType::Clamped})

// Scrolls content inside a viewport (its own rect when none is set). A drag
// moves the content by the pointer's movement, without inertia; Elastic and
// Clamped content is put back inside its range at the UI rebuild after the
// drag, without a spring. Normalised positions: 0 is left and bottom.
class ScrollRect : public Component, public IBeginDrag, public IDrag, public IEndDrag {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  UiEvent<Vec2> onValueChanged;

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 n);
  float horizontalNormalizedPosition() const;
  // The vertical offset becomes max(0, content - viewport) x (1 - n).
  void SetHorizontalNormalizedPosition(float n);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float n);
  bool isDragging() const { return dragging_; }

  // Called by the UI rebuild: clamps Elastic and Clamped content when no drag runs.
  void ClampContent();

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  FIELDS(ScrollRect, field("content", &ScrollRect::content), field("viewport", &ScrollRect::viewport),
         field("horizontal", &ScrollRect::horizontal), field("vertical", &ScrollRect::vertical),
         field("movementType", &ScrollRect::movementType))

 protected:
  void OnDisable() override { dragging_ = false; }

 private:
  RectTransform* View() const;
  // The content's bounds in the viewport's local space.
  bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
  // Moves the content by a vector given in the viewport's local space.
  void MoveContent(Vec2 viewDelta);
  void Notify();

  bool dragging_ = false;
  Vec2 dragStartPointer;  // viewport space
  Vec2 lastPointer;
};
ENGINE_COMPONENT_DECL(ScrollRect)

}  // namespace engine
