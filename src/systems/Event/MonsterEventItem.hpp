#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace Tovik {

class AiMonster_Move;

// The component on a monster holder: ties it to its monster id, dresses its
// mover as the monster, shows the head marker when the player's power can
// beat it and, once beaten, sends a customer in its shape shopping. The
// fight panel receives it as its argument.
class MonsterEventItem : public engine::Component {
 public:
  int monsterID = 0;
  engine::Ref<engine::Object> headUI;
  engine::Ref<engine::Text> cambat_text;
  int64_t cambatPower = 0;
  std::string greenColor = "#4adf27";
  std::string redColor = "#ff3f3f";
  std::string orgColor = "#ef8b32";
  engine::Ref<AiMonster_Move> monster_move;

  // The loader's set-up for monster id.
  void OnInit(int id);
  // Placed: the tap collider on.
  void Init();
  // The head marker shown exactly when the player's power reaches the monster's.
  void CheckCombatPower();
  void RenderHeadUI();
  // The power label in the colour of the player's chances, then the marker.
  void SetCambatPower();
  // The beaten monster goes shopping as a customer.
  void BeginShoping();

  // The colour of a monster of that power against the player's power p.
  std::string ColourOf(int64_t p) const;
  // The factor on what the monster's customer pays, from the monster's table.
  static float AddRevenueOf(int monsterID, int cambatCapacity);
};
ENGINE_COMPONENT_DECL(MonsterEventItem)

}  // namespace Tovik
