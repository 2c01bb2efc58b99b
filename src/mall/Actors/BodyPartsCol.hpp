#pragma once

#include <array>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"

#include "engine/media/Material.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

// One part variant of a view: one object per slot (null where it has none).
class BodyPartsColItem : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> body;

  // Hides every part.
  void OnInit();
  // Shows every part.
  void Init();
  void SetBody(int index);
  void SetBody(int index, bool active);

  FIELDS(BodyPartsColItem, field("body", &BodyPartsColItem::body))
};
ENGINE_COMPONENT_DECL(BodyPartsColItem)

// The default parts of one view: a head per skin colour (its first child the
// default piece of slot 1) and the default pieces of slots 2 and 3.
class BodyInitPartsColI : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> headArr;
  std::vector<engine::Ref<engine::Material>> role_Mat;
  std::vector<engine::Ref<engine::SpriteRenderer>> role_Render;
  std::vector<engine::Ref<engine::Object>> body;
  int skinColor = 0;

  void Init(int _skinColor);
  // Hides the default of a slot (slots 4 and 5 have none).
  void SetBody(int index);

  FIELDS(BodyInitPartsColI, field("headArr", &BodyInitPartsColI::headArr),
         field("role_Mat", &BodyInitPartsColI::role_Mat), field("role_Render", &BodyInitPartsColI::role_Render),
         field("body", &BodyInitPartsColI::body))
};
ENGINE_COMPONENT_DECL(BodyInitPartsColI)

// The look switcher of one body half, with its front and back views.
class BodyPartsCol : public engine::Component {
 public:
  static constexpr int kSlots = 6;

  std::vector<engine::Ref<engine::Object>> skin_front;
  std::vector<engine::Ref<engine::Object>> skin_break;
  engine::Ref<BodyInitPartsColI> body_init_front;
  engine::Ref<BodyInitPartsColI> body_init_break;
  std::vector<engine::Ref<BodyPartsColItem>> body_front;
  std::vector<engine::Ref<BodyPartsColItem>> body_break;
  engine::Ref<engine::Transform> RightHand;
  int skinColor = 0;
  std::array<int, kSlots> bodyIndexArr{-1, -1, -1, -1, -1, -1};

  void OnInit(int _skinColor);
  // A new variant for a slot on both views (slot 1 always the skin's variant).
  void SetBody(int index, int randIndex);

  FIELDS(BodyPartsCol, field("skin_front", &BodyPartsCol::skin_front), field("skin_break", &BodyPartsCol::skin_break),
         field("body_init_front", &BodyPartsCol::body_init_front),
         field("body_init_break", &BodyPartsCol::body_init_break), field("body_front", &BodyPartsCol::body_front),
         field("body_break", &BodyPartsCol::body_break))

 private:
  void ShowPart(int variant, int slot);
};
ENGINE_COMPONENT_DECL(BodyPartsCol)

}  // namespace Tovik
