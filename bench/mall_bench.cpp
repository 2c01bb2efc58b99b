// The customers' walking cost: a frame with n customers walking (speed,
// step, facing, direction models), and one with them standing. The figure
// to read is the time per customer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace bench {

engine::EngineConfig Config() {
  engine::EngineConfig config;
  config.workerCount = 1;
  return config;
}

// A shell with its bubble anchor and a model with the four direction views.
Tovik::AiBase_Move* MakeWalker(int i) {
  engine::Object* shell = engine::Object::Create("AI_Basic");
  shell->transform()->SetPosition({static_cast<float>(i), 0.0f, 0.0f});
  engine::Object::Create("uiPos", shell->transform());
  engine::Object* model = engine::Object::Create("model", shell->transform());
  for (const char* half : {"UpAndRight", "DownAndLeft"}) {
    engine::Object* h = engine::Object::Create(half, model->transform());
    for (const char* view : {"back", "front"}) {
      auto* anim = engine::Object::Create(view, h->transform())->AddComponent<engine::Animation>();
      for (const char* clip : {"walk", "idle"}) anim->AddClip(engine::AnimationClip::Create(clip, 1.0f));
    }
  }
  auto* ai = shell->AddComponent<Tovik::AiBase_Move>();
  ai->Init(model->transform(), nullptr);
  return ai;
}

void Walkers(benchmark::State& state, bool walking) {
  engine::Engine e(Config());
  e.Boot();
  engine::Object::Create("InputTestMgr")->AddComponent<Tovik::InputTestMgr>();
  Tovik::PlayerDataMgr::Ins()->data = std::make_shared<Tovik::PlayerData>();
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Tovik::AiBase_Move* ai = MakeWalker(i);
    // A square walked over and over: each arrival sets the next lap.
    auto lap = std::make_shared<std::vector<engine::Vec3>>();
    const float x = static_cast<float>(i);
    *lap = {{x, 0, 50}, {x + 50, 0, 50}, {x + 50, 0, 0}, {x, 0, 0}};
    std::function<void(Tovik::AiBase_Move*)> again = [lap](Tovik::AiBase_Move* a) {
      a->SetAiTarget(lap, a->arrivedAction);
    };
    if (walking)
      ai->SetAiTarget(lap, again);
    else
      ai->SetAiDir(Tovik::AiDir::Down);
  }
  e.Step();
  e.Step();
  for (auto _ : state) e.Step();
  state.counters["s_per_customer"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FrameWithWalkingCustomers(benchmark::State& state) { Walkers(state, true); }
void BM_FrameWithStandingCustomers(benchmark::State& state) { Walkers(state, false); }
BENCHMARK(BM_FrameWithWalkingCustomers)->Arg(300);
BENCHMARK(BM_FrameWithStandingCustomers)->Arg(300);

}  // namespace bench

BENCHMARK_MAIN();
