// Engine core costs: the per-component frame overhead, handle resolution,
// cloning a subtree, and coroutine waits.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Transform.hpp"

namespace bench {

class EmptyUpdate : public engine::Component {
 protected:
  void Update() override {}
};
ENGINE_COMPONENT(EmptyUpdate, engine::Component, "Bench")

// A row of a list panel: a few scalars and references into its own subtree.
class Row : public engine::Component {
 public:
  int32_t index = 0;
  float price = 0.0f;
  std::string label;
  engine::Ref<engine::Object> icon;
  engine::Ref<engine::Object> owner;
  FIELDS(Row, field("index", &Row::index), field("price", &Row::price), field("label", &Row::label),
         field("icon", &Row::icon), field("owner", &Row::owner))

 protected:
  void Awake() override {}
};
ENGINE_COMPONENT(Row, engine::Component, "Bench")

engine::EngineConfig Config() {
  engine::EngineConfig config;
  config.workerCount = 1;
  return config;
}

// One frame with n active components whose Update is empty; the figure to
// read is ns per component (frame time / n).
void BM_FrameWithEmptyUpdates(benchmark::State& state) {
  engine::Engine e(Config());
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::Object::Create("O")->AddComponent<EmptyUpdate>();
  e.Step();
  for (auto _ : state) e.Step();
  state.counters["s_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Arg(10000);

void BM_ResolveComponentRef(benchmark::State& state) {
  engine::Engine e(Config());
  std::vector<engine::Ref<EmptyUpdate>> refs;
  for (int i = 0; i < 4096; ++i) refs.emplace_back(engine::Object::Create("O")->AddComponent<EmptyUpdate>());
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(refs[i & 4095].Resolve());
    ++i;
  }
}
BENCHMARK(BM_ResolveComponentRef);

void BM_ResolveStaleRef(benchmark::State& state) {
  engine::Engine e(Config());
  engine::Object* o = engine::Object::Create("O");
  engine::Ref<engine::Object> ref = o;
  engine::DestroyImmediate(o);
  for (auto _ : state) benchmark::DoNotOptimize(ref.Resolve());
}
BENCHMARK(BM_ResolveStaleRef);

// Instantiates a 20-object template (root, 4 groups of 4 rows, and 3 more) and destroys the clone.
void BM_InstantiateAndDestroy20(benchmark::State& state) {
  engine::Engine e(Config());
  engine::Object* owner = engine::Object::Create("Owner");
  engine::Object* tpl = engine::Object::CreateDetached("Panel", engine::TypeOf<engine::Transform>());
  int count = 1;
  auto add = [&](engine::Object* parent) {
    engine::Object* o = engine::Object::CreateDetached("Item", engine::TypeOf<engine::Transform>());
    o->transform()->SetParent(parent->transform(), false);
    Row* r = o->AddComponent<Row>();
    r->label = "row label";
    r->icon = o;
    r->owner = owner;
    ++count;
    return o;
  };
  for (int g = 0; g < 4; ++g) {
    engine::Object* group = add(tpl);
    for (int r = 0; r < 3; ++r) add(group);
  }
  while (count < 20) add(tpl);
  for (auto _ : state) {
    engine::Object* clone = engine::Instantiate(tpl);
    engine::DestroyImmediate(clone);
  }
  e.Step();
}
BENCHMARK(BM_InstantiateAndDestroy20);

engine::Routine WaitLoop() {
  for (;;) co_await engine::WaitSeconds(0.05f);
}

// A frame with n coroutines each waiting 0.05 s in a loop (a third resume in any frame).
void BM_FrameWithCoroutineWaits(benchmark::State& state) {
  engine::Engine e(Config());
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::Object::Create("O")->AddComponent<EmptyUpdate>()->StartCoroutine(WaitLoop());
  for (auto _ : state) e.Step();
  state.counters["s_per_routine"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithCoroutineWaits)->Arg(1000);

}  // namespace bench

BENCHMARK_MAIN();
