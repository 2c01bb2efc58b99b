#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiEnums.hpp"
#include "mall/Actors/SimpleNavigate.hpp"

#include "engine/scene/Transform.hpp"
#include "framework/Navigate/NodeNavigate.hpp"

namespace Tovik {

class AiBase_Move;
class NodeNavigate;

// Development aids for test scenes, tried by hand with the keyboard; their
// keys act only in the development build model.

// Walks the marker path from its position to the target's.
class TestNodeNavigate : public SimpleMoveBase {
 public:
  engine::Ref<NodeNavigate> nodeNavigate;
  engine::Ref<engine::Transform> targetTrans;

  void Init() override;

  FIELDS(TestNodeNavigate, field("nodeNavigate", &TestNodeNavigate::nodeNavigate),
         field("targetTrans", &TestNodeNavigate::targetTrans))

 protected:
  void Start() override { Init(); }
};
ENGINE_COMPONENT_DECL(TestNodeNavigate)

// A chain of four moves on its first frame; A pauses, B resumes, C stops.
class TeseSimpleNavigateMove : public SimpleMoveBase {
 public:
  void Step() override;

 protected:
  void Start() override { Init(); }

 private:
  bool chained_ = false;
};
ENGINE_COMPONENT_DECL(TeseSimpleNavigateMove)

// Keys 1 to 9 send the actor to posArr[0..8].
class TestMove : public engine::Component {
 public:
  engine::Ref<AiBase_Move> ai;
  std::vector<engine::Ref<engine::Transform>> posArr;

  FIELDS(TestMove, field("ai", &TestMove::ai), field("posArr", &TestMove::posArr))

 protected:
  void Start() override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(TestMove)

// The space key opens the arena-tower panel.
class Test_QORV : public engine::Component {
 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(Test_QORV)

enum class AiActionState : int32_t { None = 0, Idle = 1, Walk = 2 };

// The actor stub the tutorial intro declares.
class AILogic : public engine::Component {
 public:
  AiDir _aiDir = AiDir::None;
  AiActionState _aiActionState = AiActionState::None;

  void InitAiDirObj(engine::Transform*) {}
  void SetAiActionState(AiActionState actionState) { _aiActionState = actionState; }
};
ENGINE_COMPONENT_DECL(AILogic)

}  // namespace Tovik
