#pragma once

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/EventInterfaces.hpp"
#include "engine/ui/UiEvent.hpp"

namespace Tovik {

// The console's small icon: follows a dragging finger and runs ClickAction
// on a tap that is not part of a drag.
class DevelopUIDrag : public engine::Component,
                      public engine::IBeginDrag,
                      public engine::IDrag,
                      public engine::IEndDrag,
                      public engine::IPointerClick {
 public:
  // Keep the grab offset while dragging; off, the icon's own position point follows the finger.
  bool m_isPrecision = true;
  engine::UiEvent<> ClickAction;

  bool dragging() const { return m_drag; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;

  FIELDS(DevelopUIDrag, field("m_isPrecision", &DevelopUIDrag::m_isPrecision))

 private:
  void SetDraggedPosition(const engine::PointerEventData& e);

  engine::Vec3 m_offset;
  bool m_drag = false;
};
ENGINE_COMPONENT_DECL(DevelopUIDrag)

}  // namespace Tovik
