#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

// At start, gives the text widget of its object the Thai font when the
// player's language is Thai (id 11), unless EN or CN is set. Thai is not read.
class AutoSetFont : public engine::Component {
 public:
  static constexpr int32_t kThaiLanguageID = 11;

  bool EN = false;
  bool CN = false;
  bool Thai = false;

  FIELDS(AutoSetFont, field("EN", &AutoSetFont::EN), field("CN", &AutoSetFont::CN), field("Thai", &AutoSetFont::Thai))

 protected:
  void Start() override;
};
ENGINE_COMPONENT_DECL(AutoSetFont)

// Paints each character of the text widget on its object with a vertical
// two-colour gradient (top edge topColor, bottom edge bottomColor, replacing
// the text colour), and with useEffect draws a copy offset by effectDistance
// in effectColor underneath. The colours are stored as float RGBA; they are
// written to the mesh in 8-bit steps.
class TextFade : public engine::Component, public engine::IMeshModifier {
 public:
  static constexpr size_t DefautlVertexNumPerFont = 6;

  engine::Color topColor = engine::Color::white;
  engine::Color bottomColor = engine::Color::black;
  bool useEffect = false;
  engine::Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  engine::Vec2 effectDistance{1.0f, -1.0f};

  void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
  // Writes one vertex's colour: each channel clamped to 0..1, times 255,
  // rounded half to even. An index outside the list changes nothing.
  static void ModifyVertexColor(std::vector<engine::UIVertex>& vertexList, size_t index, const engine::Color& color);

  FIELDS(TextFade, field("topColor", &TextFade::topColor), field("bottomColor", &TextFade::bottomColor),
         field("useEffect", &TextFade::useEffect), field("effectColor", &TextFade::effectColor),
         field("effectDistance", &TextFade::effectDistance))

 protected:
  // The mesh is rebuilt with or without the effect.
  void OnEnable() override { MarkTextDirty(); }
  void OnDisable() override { MarkTextDirty(); }

 private:
  void MarkTextDirty();
};
ENGINE_COMPONENT_DECL(TextFade)

}  // namespace Tovik
