/*
 * Drives the movement classes and one UI panel by hand in test scenes. The two SimpleMoveBase
 * subclasses start their walks by themselves, one along a path from a NodeNavigate and one through
 * a chain of arrival callbacks, while the others wait for keys. The key checks all go through
 * KeyDown, which also decides whether keys count.
 */
#include "mall/Actors/TestBehaviours.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Navigate/NodeNavigate.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"

namespace Tovik {

namespace {

// Only the development model reads the keys.
bool KeyDown(engine::KeyCode key) {
  const GameConfig* config = GameConfig::GameSetting();
  // With no configuration loaded the keys work as well; only a configuration outside the debug
  // model turns them off.
  if (config && !config->IsDebugModel()) return false;
  engine::Engine* running = engine::Engine::Current();
  return running && running->input().GetKeyDown(key);
}

}  // namespace

void TestNodeNavigate::Init() {
  // Has to come first: it finds the navigator that MoveToTarget below needs.
  SimpleMoveBase::Init();
  NodeNavigate* nav = nodeNavigate.Resolve();
  if (!nav) return;
  nav->InitNodeArray();
  const engine::Transform* target = targetTrans.Resolve();
  if (!target) return;
  std::optional<std::vector<engine::Vec3>> path = nav->GetMoveList(transform()->position(), target->position());
  MoveToTarget(path ? *path : std::vector<engine::Vec3>{}, [] { engine::Log::Error("到达目的地！！"); });
}

void TeseSimpleNavigateMove::Step() {
  // The flag lets the chain start once, and not before Init has found the navigator.
  if (!chained_ && m_isInit) {
    chained_ = true;
    // The callbacks hold a reference instead of this, because the component may be destroyed
    // before they run; Resolve then gives null and the chain ends.
    const engine::Ref<TeseSimpleNavigateMove> self(this);
    // Each move starts in the callback of the one before. Issued together, each would replace the
    // navigator's point and only the last would be walked.
    MoveToTarget(engine::Vec3{0.0f, 0.0f, 3.0f}, [self] {
      TeseSimpleNavigateMove* me = self.Resolve();
      if (!me) return;
      me->MoveToTarget(engine::Vec3{3.0f, 0.0f, 3.0f}, [self] {
        TeseSimpleNavigateMove* me2 = self.Resolve();
        if (!me2) return;
        me2->MoveToTarget(engine::Vec3{0.0f, 0.0f, 9.0f}, [self] {
          // The last leg is timed: about 16 units in 5 seconds, so roughly 3.2 units per second.
          if (TeseSimpleNavigateMove* me3 = self.Resolve())
            me3->MoveToTargetByTime(engine::Vec3{1.0f, 0.0f, 25.0f}, 5.0f, {});
        });
      });
    });
  }
  // Runs the arrival callbacks, without which the chain would halt after its first move.
  SimpleMoveBase::Step();
  if (KeyDown(engine::KeyCode::A)) Pause();
  if (KeyDown(engine::KeyCode::B)) Resume();
  if (KeyDown(engine::KeyCode::C)) Stop();
}

void TestMove::Start() {
  AiBase_Move* actor = ai.Resolve();
  if (!actor) return;
  engine::Transform* shell = actor->transform();
  // The second child serves as the model; an actor with fewer children gets null.
  actor->Init(shell->childCount() > 1 ? shell->GetChild(1) : nullptr, nullptr);
}

void TestMove::Update() {
  AiBase_Move* actor = ai.Resolve();
  if (!actor) return;
  // Bounded by the list too, so keys without a position do nothing. Key 3 has i = 2 and picks
  // posArr[2].
  for (int i = 0; i < 9 && i < static_cast<int>(posArr.size()); ++i)
    if (KeyDown(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + i)))
      actor->SetAiTarget(posArr[static_cast<size_t>(i)].Resolve(), nullptr);
}

void Test_QORV::Update() {
  if (KeyDown(engine::KeyCode::Space)) UIMgr::Ins()->ShowUI("ArenaTowerPanel");
}

ENGINE_COMPONENT_DEFINE(TestNodeNavigate, SimpleMoveBase, "Tovik")
ENGINE_COMPONENT_DEFINE(TeseSimpleNavigateMove, SimpleMoveBase, "Tovik")
ENGINE_COMPONENT_DEFINE(TestMove, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(Test_QORV, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(AILogic, engine::Component, "Tovik")

}  // namespace Tovik
