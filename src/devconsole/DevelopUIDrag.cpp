/*
 * Moves the icon's rect with the finger and turns a tap into ClickAction. The begin, move and end
 * events all pass through SetDraggedPosition, which projects the screen point onto the rect's
 * plane and adds the offset stored when the drag began. The flag m_drag links both uses: a click
 * that arrives while it is set is dropped.
 */
#include "devconsole/DevelopUIDrag.hpp"

#include <optional>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace Tovik {

namespace {

// The UI world point under a screen point, on the plane of the rect.
std::optional<engine::Vec3> WorldPointOnPlane(const engine::RectTransform& rect, engine::Vec2 screenPoint) {
  const std::optional<engine::Vec2> local =
      engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint);
  if (!local) return std::nullopt;
  return rect.TransformPoint({local->x, local->y, 0.0f});
}

}  // namespace

void DevelopUIDrag::OnBeginDrag(engine::PointerEventData& e) {
  // Stays zero when precision is off or the grab point cannot be projected; the rect's position
  // then lands on the pointer.
  m_offset = engine::Vec3::zero;
  engine::RectTransform* rect = engine::RectOf(object());
  if (m_isPrecision && rect) {
    // Measured before the rect first moves: with the rect at x 100 and the grab at 90 the offset
    // is 10, so a finger at 150 puts it at 160.
    if (const std::optional<engine::Vec3> grab = WorldPointOnPlane(*rect, e.position))
      m_offset = rect->position() - *grab;
  }
  SetDraggedPosition(e);
}

void DevelopUIDrag::OnDrag(engine::PointerEventData& e) {
  SetDraggedPosition(e);
  m_drag = true;
}

void DevelopUIDrag::OnEndDrag(engine::PointerEventData& e) {
  SetDraggedPosition(e);
  m_drag = false;
}

void DevelopUIDrag::OnPointerClick(engine::PointerEventData&) {
  if (m_drag) return;
  ClickAction.Invoke("DevelopUIDrag.ClickAction on '" + object()->Path() + "'");
}

void DevelopUIDrag::SetDraggedPosition(const engine::PointerEventData& e) {
  engine::RectTransform* rect = engine::RectOf(object());
  if (!rect) return;
  if (const std::optional<engine::Vec3> point = WorldPointOnPlane(*rect, e.position))
    rect->SetPosition(*point + m_offset);
}

ENGINE_COMPONENT_DEFINE(DevelopUIDrag, engine::Component, "Tovik")

}  // namespace Tovik
