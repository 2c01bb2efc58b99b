// The customers' walking cost: a frame with n customers walking (speed,
// step, facing, direction models), and one with them standing. The figure
// to read is the time per customer. Then the full chapter-1 mall (the
// full-mall writer's save, every room and facility open) with its crowd held
// at n customers, each leaver replaced: frames per wall second and heap
// allocations per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "AllocationCounter.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"

#include "engine/core/Engine.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveRecords.hpp"
#include "tables/gen/AppConst_Property.hpp"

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

namespace fs = std::filesystem;

// The writer's chapter-1 save, made once per run of the benchmark binary.
const fs::path& FullMallSave() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("plaza-mall-bench-" + std::to_string(::getpid()));
    fs::remove_all(d);
    const std::string command =
        std::string("'") + PLAZA_FULLMALL + "' --data-dir '" + (d / "save").string() + "' --chapter 1 > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    fs::remove(d / "save" / ".plaza.lock");
    return d;
  }();
  return dir;
}

// A fresh copy of a written save for one benchmark (the game saves as it
// runs), with the engine's folders pointed at it.
engine::EngineConfig FreshRun(const fs::path& saved, const std::string& name) {
  const fs::path data = PLAZA_DATA_DIR;
  const fs::path run = saved / name;
  fs::remove_all(run);
  fs::create_directories(run / "persistent");
  fs::copy(saved / "save", run / "persistent", fs::copy_options::recursive);
  engine::Paths::Configure({run / "persistent", data / "streaming", run / "cache", data / "resources"});
  Tovik::GameConfig::SetGameSetting(nullptr);
  engine::EngineConfig config;
  config.persistentFolder = run / "persistent";
  config.contentRoot = data / "resources";
  config.workerCount = 1;
  return config;
}

// The game started on the simulated clock through its loading scene, until
// the named chapter is open.
bool StartInto(engine::Engine& e, const std::string& scene) {
  engine::Log::SetEnabled(false);
  const auto simulated = std::shared_ptr<engine::IClock>(&e.clock(), [](engine::IClock*) {});
  Tovik::TimeHelp::SetClock(simulated);
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  e.Step();
  const bool in = e.RunUntil([&] { return engine::SceneManager::GetActiveScene()->name() == scene; }, 600);
  Tovik::TimeHelp::SetClock(simulated);
  return in;
}

// One measured frame, out of line so that a profiler can count these frames
// alone (bench/frame_split.py).
template <class Step>
[[gnu::noinline]] void MeasuredFrame(Step& step) {
  step();
}

// The measured frames and their counters, after the warm-up frames.
template <class Step>
void MeasureFrames(benchmark::State& state, Step& step, int warmUp, const Tovik::AIGenerator& gen) {
  // PLAZA_WARMUP_MINUTES=n warms up for n game minutes instead: the pools and
  // the players' call records are still filling after the default two.
  if (const char* minutes = std::getenv("PLAZA_WARMUP_MINUTES"))
    warmUp = 3600 * std::clamp(std::atoi(minutes), 0, 24 * 60);
  for (int i = 0; i < warmUp; ++i) step();
  // PLAZA_ALLOC_TRACE=1 lists where the measured frames allocate.
  const bool trace = std::getenv("PLAZA_ALLOC_TRACE") != nullptr;
  bench::TraceAllocations(trace);
  const size_t before = bench::Allocations();
  for (auto _ : state) MeasuredFrame(step);
  // Read before the listing, which may allocate as it prints.
  const size_t allocated = bench::Allocations() - before;
  const double frames = static_cast<double>(state.iterations());
  if (trace) bench::PrintAllocationSites(frames);
  state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
  state.counters["customers"] = static_cast<double>(gen.allAi.size());
}

void FullMallHeldAt(benchmark::State& state) {
  const auto held = static_cast<size_t>(state.range(0));
  const engine::EngineConfig config = FreshRun(FullMallSave(), "run-" + std::to_string(held));
  {
    engine::Engine e(config);
    const bool in = StartInto(e, "Chapter_1");
    Tovik::AIGenerator* gen = in ? engine::FindFirst<Tovik::AIGenerator>() : nullptr;
    if (!gen) {
      state.SkipWithError("the full mall did not load");
    } else {
      // The timers rest; the crowd is kept at its size by walkers from the door.
      gen->testBol = true;
      int64_t frame = 0;
      auto step = [&] {
        while (gen->allAi.size() < held)
          if (Tovik::AiBase_Move* ai = gen->CreateAiModel(nullptr))
            Tovik::RoadPathMgr::Ins()->WalkToSchoolDoor(ai);
          else
            break;
        // A player who touches a key now and then: the idle screen stays shut.
        if (++frame % 3600 == 1) e.input().KeyDown(engine::KeyCode::LeftShift);
        e.Step();
        if (frame % 3600 == 1) e.input().KeyUp(engine::KeyCode::LeftShift);
      };
      MeasureFrames(state, step, 60 * 120, *gen);  // after the crowd filled and spread through the rooms
    }
    Tovik::BinarySerializ::Flush();
    Tovik::TimeHelp::SetClock(nullptr);
  }
  engine::Log::SetEnabled(true);
  engine::Paths::Configure({});
}
BENCHMARK(FullMallHeldAt)->Arg(50)->Arg(200)->Arg(300)->Arg(500)->Unit(benchmark::kMicrosecond)->MinTime(5.0);

// The facilities' share of the frame, by taking them away: the full mall of a
// chapter held at 300 customers who arrive as the spawner mixes them (by car
// while the car park is open, else from the door), then the same mall without
// its car park, then without any facility (shops, counters and live rooms
// only: the peer). The differences of the frame times split the frame into
// the car park, the facilities' queues and services, and the rest.
enum class Open { Everything = 0, NoCarPark = 1, NoFacility = 2 };

const fs::path& ChapterSave(int chapter) {
  static std::map<int, fs::path> made;
  auto [it, fresh] = made.try_emplace(chapter);
  if (fresh) {
    it->second = fs::temp_directory_path() /
                 ("plaza-mall-bench-" + std::to_string(::getpid()) + "-chapter" + std::to_string(chapter));
    fs::remove_all(it->second);
    const std::string command = std::string("'") + PLAZA_FULLMALL + "' --data-dir '" + (it->second / "save").string() +
                                "' --chapter " + std::to_string(chapter) + " > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
    fs::remove(it->second / "save" / ".plaza.lock");
  }
  return it->second;
}

void FacilitiesTakenAway(benchmark::State& state) {
  const auto chapter = static_cast<int>(state.range(0));
  const auto open = static_cast<Open>(state.range(1));
  constexpr size_t kHeld = 300;
  const std::string scene = "Chapter_" + std::to_string(chapter);
  const engine::EngineConfig config = FreshRun(ChapterSave(chapter), "run-" + std::to_string(state.range(1)));
  {
    engine::Engine e(config);
    const auto inChapter = [&] { return engine::SceneManager::GetActiveScene()->name() == scene; };
    bool in = StartInto(e, scene);
    Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
    if (in && open != Open::Everything) {
      // The records taken away, then the chapter loaded afresh without them.
      const Tovik::SaveRef<Tovik::ChapterData> c = pd->GetChapterData(-1);
      c->parkingSave = nullptr;
      if (open == Open::NoFacility) {
        c->toiletSave = nullptr;
        c->photoStudioSave = nullptr;
        c->VendingMachineSave = nullptr;
        c->T_StageSave = nullptr;
        c->PromoteSaveList = {};
      }
      Tovik::PoolMgr::Ins()->DespawnAll();
      engine::SceneManager::LoadScene("Jump");
      in = e.RunUntil([&] { return !inChapter(); }, 600) && e.RunUntil(inChapter, 600);
      e.Step();
    }
    Tovik::AIGenerator* gen = in ? engine::FindFirst<Tovik::AIGenerator>() : nullptr;
    if (!gen) {
      state.SkipWithError("the full mall did not load");
    } else {
      gen->testBol = true;
      // The spawner's own mix of arrivals at the saved flow.
      const int a = std::max(0, pd->CalculateStudentsPerMinute(-1));
      const float byCar = 1.0f / Tovik::AIGenerator::CarInterval(a, 0, false);
      const float byFoot =
          1.0f / Tovik::AIGenerator::WalkerInterval(a, Tovik::Const_DataGetter::Data().CustomerFlowRatio, 0, false);
      const float carShare = pd->GetParkingLotSave(-1) ? byCar / (byCar + byFoot) : 0.0f;
      int64_t frame = 0;
      auto step = [&] {
        // One arrival a frame at most: a car's customer comes once it is parked.
        if (gen->allAi.size() < kHeld) {
          if (engine::Random::Range(0.0f, 1.0f) < carShare)
            gen->GeneratorCar(Tovik::carState::enter);
          else if (Tovik::AiBase_Move* ai = gen->CreateAiModel(nullptr))
            Tovik::RoadPathMgr::Ins()->WalkToSchoolDoor(ai);
        }
        if (++frame % 3600 == 1) e.input().KeyDown(engine::KeyCode::LeftShift);
        e.Step();
        if (frame % 3600 == 1) e.input().KeyUp(engine::KeyCode::LeftShift);
      };
      MeasureFrames(state, step, 60 * 180, *gen);
    }
    Tovik::BinarySerializ::Flush();
    Tovik::TimeHelp::SetClock(nullptr);
  }
  engine::Log::SetEnabled(true);
  engine::Paths::Configure({});
}
BENCHMARK(FacilitiesTakenAway)
    ->ArgNames({"chapter", "taken_away"})
    ->ArgsProduct({{1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(5.0);

}  // namespace bench

BENCHMARK_MAIN();
