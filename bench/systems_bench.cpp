// The skill bonuses on a nine-room save with the shipped tables: what every
// served customer's payment and every sale roll costs (target: under 2 us).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/Config/GameConfig.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"

namespace {

// One engine for the run: the packed resources, a new game whose nine shop
// rooms all have a worker, five fitted room skills and technologies unlocked.
struct NineRooms {
  // Runs once, on the first call of Save, and leaves its result in the game's singletons; the
  // benchmarks read those and not this object.
  NineRooms() {
    const std::filesystem::path data = PLAZA_DATA_DIR;
    const std::filesystem::path tmp = std::filesystem::temp_directory_path() / "plaza_systems_bench";
    std::filesystem::create_directories(tmp);
    engine::Paths::Configure({tmp, data / "streaming", tmp / "cache", data / "resources"});
    // Logging stays off unless the variable exists; even an empty value turns it on, since only
    // null is tested.
    engine::Log::SetEnabled(getenv("PLAZA_BENCH_LOG") != nullptr);
    engine::EngineConfig config;
    config.persistentFolder = tmp;
    config.contentRoot = data / "resources";
    engine = std::make_unique<engine::Engine>(config);
    engine->Boot();
    Tovik::GameConfig::SetGameSetting(std::make_unique<Tovik::GameConfig>());
    Tovik::PlayerDataMgr& mgr = *Tovik::PlayerDataMgr::Ins();
    mgr.data = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
    mgr.data->Init();
    auto rooms = mgr.GetAllClassRoomData(-1);
    // Drops whatever rooms the new game starts with, so the list holds exactly ids 1 to 9 after
    // the loop.
    rooms->clear();
    for (int id = 1; id <= 9; ++id) {
      auto room = std::make_shared<Tovik::ClassRoomSave>(id, 1);
      room->worker = std::make_shared<Tovik::WorkerSave>(id);
      room->worker->lv = 3;
      // Each room gets its own block of five consecutive ids: room 1 has 1 to 5, room 9 has 41 to
      // 45, and no two rooms share one.
      room->skillId = std::make_shared<engine::nrbf::Array<int32_t>>(
          std::initializer_list<int32_t>{5 * id - 4, 5 * id - 3, 5 * id - 2, 5 * id - 1, 5 * id});
      rooms->push_back(room);
    }
    for (int t = 0; t < 6; ++t) mgr.UnlockTechSkill(t);
    mgr.GetStoreData()->buyDirector = true;
  }
  std::unique_ptr<engine::Engine> engine;
};

NineRooms& Save() {
  // Built on first use and kept until exit, so the set-up cost falls before the first timed loop
  // and later benchmarks reuse it.
  static NineRooms save;
  return save;
}

void BM_GetShopRoomRevenue(benchmark::State& state) {
  Save();
  Tovik::SkillBonusMgr& bonus = *Tovik::SkillBonusMgr::Ins();
  float percent = 0;
  // Checks room 9, the last one filled, before timing; percent starts at 0, so a call that leaves
  // it untouched also fails. After SkipWithError the loop below runs no iterations.
  if (bonus.GetShopRoomRevenue(9, percent, false) <= engine::BigInteger(0) || percent <= 0)
    state.SkipWithError("the save or the tables did not load");
  int id = 0;
  for (auto _ : state) {
    // Cycles through the rooms: id 8 gives room 9, id 9 gives room 1 again.
    benchmark::DoNotOptimize(bonus.GetShopRoomRevenue(id % 9 + 1));
    ++id;
  }
}
BENCHMARK(BM_GetShopRoomRevenue);

void BM_GetShoppingProb(benchmark::State& state) {
  // Asked for here too, because a benchmark filter can run this one alone.
  Save();
  Tovik::SkillBonusMgr& bonus = *Tovik::SkillBonusMgr::Ins();
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bonus.GetShoppingProb(id % 9 + 1));
    ++id;
  }
}
BENCHMARK(BM_GetShoppingProb);

}  // namespace

BENCHMARK_MAIN();
