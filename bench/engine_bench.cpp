// Engine core costs: the per-component frame overhead, handle resolution,
// cloning a subtree, coroutine waits, and a frame shaped like the mall's.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Calls.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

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

engine::Routine WaitLoop(float seconds) {
  for (;;) co_await engine::WaitSeconds(seconds);
}

// A frame with n coroutines each waiting a number of milliseconds in a loop
// (at 50 ms a third resume in any frame; at 4 s one in 240).
void BM_FrameWithCoroutineWaits(benchmark::State& state) {
  engine::Engine e(Config());
  const auto n = static_cast<int>(state.range(0));
  const float wait = static_cast<float>(state.range(1)) / 1000.0f;
  for (int i = 0; i < n; ++i) {
    engine::Object::Create("O")->AddComponent<EmptyUpdate>()->StartCoroutine(WaitLoop(wait));
    if (i % 4 == 3) e.Step();  // spread the wake times
  }
  for (auto _ : state) e.Step();
  state.counters["s_per_routine"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithCoroutineWaits)->Args({1000, 50})->Args({1000, 4000});

// --- the mall-shaped frame

// Walks its customer through world positions every frame.
class Walker : public engine::Component {
 public:
  engine::Vec3 velocity{0.01f, 0.0f, 0.005f};

 protected:
  void Update() override {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + velocity * engine::Time::deltaTime());
  }
};
ENGINE_COMPONENT(Walker, engine::Component, "Bench")

// Reads where a deep part of the customer is (a head above a queue).
class Looker : public engine::Component {
 public:
  float seen = 0.0f;

 protected:
  void Update() override { seen += transform()->position().y; }
};
ENGINE_COMPONENT(Looker, engine::Component, "Bench")

// The measured frames, apart for callgrind's --toggle-collect (warm-up frames are not counted).
template <class Step>
[[gnu::noinline]] void MeasuredFrame(Step& step) {
  step();
}

engine::Routine Browse() {
  for (;;) co_await engine::WaitSeconds(4.0f);
}

// n customers (a root, a body with a head, and a shadow: three levels, two
// updating components, one sleeping routine and one looping tween each),
// under a 60-label HUD and 300 world-space bubbles of which 20 change their
// text every frame. Reports the frame time and allocations per frame.
void BM_MallFrame(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::Engine e(Config());
  engine::Input input;
  engine::UiSystem ui(e, input);
  e.Boot();
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::Object* root = engine::Object::Create("Customer");
    root->transform()->SetPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
    auto* walker = root->AddComponent<Walker>();
    engine::Object* body = engine::Object::Create("Body", root->transform());
    body->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
    engine::Object* head = engine::Object::Create("Head", body->transform());
    head->transform()->SetLocalPosition({0.0f, 0.8f, 0.0f});
    head->AddComponent<Looker>();
    engine::Object::Create("Shadow", root->transform());
    walker->StartCoroutine(Browse());
    engine::Tweens::LocalMoveY(body->transform(), 0.6f, 0.5f).SetLoops(-1);
  }
  // The HUD: one scaled overlay canvas with 60 labels.
  engine::Object* hud = engine::Object::Create<engine::RectTransform>("HUD");
  hud->AddComponent<engine::Canvas>();
  hud->AddComponent<engine::CanvasScaler>();
  for (int i = 0; i < 60; ++i) {
    engine::Object* label = engine::Object::Create<engine::RectTransform>("Label", hud->transform());
    auto* rt = static_cast<engine::RectTransform*>(label->transform());
    rt->SetAnchoredPosition({static_cast<float>(i % 6) * 110.0f - 300.0f, static_cast<float>(i / 6) * 40.0f});
    rt->SetSizeDelta({100.0f, 30.0f});
    label->AddComponent<engine::Text>()->SetText("Label " + std::to_string(i));
  }
  // The bubbles: a world-space canvas each, with an icon and a text.
  std::vector<engine::Text*> bubbles;
  for (int i = 0; i < 300; ++i) {
    engine::Object* bubble = engine::Object::Create<engine::RectTransform>("Bubble");
    bubble->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    bubble->transform()->SetPosition({static_cast<float>(i), 2.0f, 0.0f});
    engine::Object* icon = engine::Object::Create<engine::RectTransform>("Icon", bubble->transform());
    icon->AddComponent<engine::Image>();
    engine::Object* text = engine::Object::Create<engine::RectTransform>("Text", bubble->transform());
    auto* t = text->AddComponent<engine::Text>();
    t->SetText("+0");
    bubbles.push_back(t);
  }
  const std::array<std::string, 4> gains{"+12", "+150", "+7", "+1.2K"};
  size_t turn = 0;
  auto frame = [&] {
    for (int k = 0; k < 20; ++k) {
      bubbles[turn % bubbles.size()]->SetText(gains[turn % gains.size()]);
      ++turn;
    }
    e.Step();
  };
  for (int i = 0; i < 600; ++i) frame();  // past every first Start, capture and cache fill
  const size_t before = bench::Allocations();
  for (auto _ : state) MeasuredFrame(frame);
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / frames;
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_MallFrame)->Arg(0)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace bench

BENCHMARK_MAIN();
