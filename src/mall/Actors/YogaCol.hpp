#pragma once

#include <vector>

#include "engine/media/Material.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

// The dance model a customer wears during the dance shop's service: it takes
// his skin colour and a hair style.
class YogaCol : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Material>> skinMat;  // per skin colour
  std::vector<engine::Ref<engine::Object>> hair;
  std::vector<engine::Ref<engine::SpriteRenderer>> skin;

  // Shows hair[hairindex] alone, or hair[skinIndex + 5] when hairindex is -1
  // (the customer's upper half still wears its default).
  void OnInit(int skinIndex, int hairindex);

  FIELDS(YogaCol, field("skinMat", &YogaCol::skinMat), field("hair", &YogaCol::hair), field("skin", &YogaCol::skin))
};
ENGINE_COMPONENT_DECL(YogaCol)

}  // namespace Tovik
