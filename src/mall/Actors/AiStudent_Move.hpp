#pragma once

#include <array>

#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Component;
}

namespace Tovik {

class BodyPartsCol;

// A customer: a two-half model with a random skin colour whose parts change
// as he shops, and the customers' clip table.
class AiStudent_Move : public AiBase_Move {
 public:
  int skinColor_index = 0;
  engine::Ref<BodyPartsCol> bodyPartsCol_up;
  engine::Ref<BodyPartsCol> bodyPartsCol_Down;
  std::array<int, 2> heiren{1, 4};
  std::array<int, 3> bairen{0, 2, 3};

  void Init(engine::Transform* model, CarAi* car) override;
  void SetAiAnimator(AiState state) override;
  // A new random variant of a slot on both halves; nothing for a monster.
  void SetBody(int index) override;
  engine::Transform* GetAiHand() const override;
  // Dresses the customer as a beaten monster of that role.
  void SetModelBoty(int id);

  // The customers' clip of a state ("Sit", "jewelrstore", ...); null for none.
  static const char* ClipOf(AiState state);

 protected:
  // The halves' switchers, both set up with the skin.
  void SetUpBody(engine::Transform* model, int skin);
  // OnInit with the skin, then every slot with the variant, on both halves.
  void DressAll(int skin, int variant);
};
ENGINE_COMPONENT_DECL(AiStudent_Move)

// A scene-event monster standing in the mall.
class AiMonster_Move : public AiStudent_Move {
 public:
  SaveRef<SceneMonsterEvent> monsterSave;
  // The monster-event component of the game systems on the same object.
  engine::Ref<engine::Component> monsterItem;

  void Init(engine::Transform* model, CarAi* car) override;
  void SetBody(int) override {}
  void SetModelBoty(int id, SaveRef<SceneMonsterEvent> _event);
  // The event is over: the save is closed, the partner event re-armed and
  // the monster can no longer be tapped.
  void EventOver();
};
ENGINE_COMPONENT_DECL(AiMonster_Move)

// A customer for test scenes: speed 5, the chapter-1 models, no bubble.
class TestAi : public AiStudent_Move {
 public:
  float MoveSpeed() const override { return 5.0f; }
  void Init(engine::Transform* model, CarAi* car) override;
};
ENGINE_COMPONENT_DECL(TestAi)

}  // namespace Tovik
