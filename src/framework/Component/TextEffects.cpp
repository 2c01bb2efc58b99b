#include "framework/Component/TextEffects.hpp"

#include <algorithm>

#include "engine/base/Numbers.hpp"
#include "engine/media/Font.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

void AutoSetFont::Start() {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text || EN || CN) return;
  const auto languageId = GameServices::Get().playerGameLanguageID;  // copied: it may be replaced
  if (!languageId || languageId() != kThaiLanguageID) return;
  const engine::Ref<engine::Font> thai = AssetMgr::Ins()->ThaiFont;
  // A Thai font that never loaded is no font to switch to.
  if (thai.IsAlive() && !(text->font == thai)) text->font = thai;
}

void TextFade::ModifyVertexColor(std::vector<engine::UIVertex>& vertexList, size_t index, const engine::Color& color) {
  if (index >= vertexList.size()) return;
  const auto byte = [](float channel) {
    // NaN counts as 0, like any channel below the range.
    const float clamped = channel > 0.0f ? std::min(channel, 1.0f) : 0.0f;
    return static_cast<uint8_t>(engine::num::RoundToInt(clamped * 255.0f));
  };
  vertexList[index].color = engine::Color32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

void TextFade::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
  // Whole characters only: a partial group at the end is left as it came.
  const size_t painted = vertices.size() / DefautlVertexNumPerFont * DefautlVertexNumPerFont;
  for (size_t i = 0; i < painted; ++i) {
    const size_t corner = i % DefautlVertexNumPerFont;
    const bool top = corner == 0 || corner == 1 || corner == 5;
    ModifyVertexColor(vertices, i, top ? topColor : bottomColor);
  }
  if (!useEffect) return;
  const size_t n = vertices.size();
  vertices.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const engine::UIVertex text = vertices[i];
    vertices.push_back(text);  // the text itself, drawn over the shadow
    engine::UIVertex& shadow = vertices[i];
    shadow.position.x += effectDistance.x;
    shadow.position.y += effectDistance.y;
    ModifyVertexColor(vertices, i, effectColor);
  }
}

void TextFade::MarkTextDirty() {
  if (engine::Text* text = GetComponent<engine::Text>()) text->SetVerticesDirty();
}

ENGINE_COMPONENT_DEFINE(AutoSetFont, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(TextFade, engine::Component, "Tovik")

}  // namespace Tovik
