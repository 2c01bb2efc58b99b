// The car park of the packed first chapter over half an hour with both
// levels kept full and some frames of no time: the basement count stays in
// its spaces, no car stands in two spaces, no car stands still for long
// outside a space or a gate, and once no more cars come it drains to empty
// with every car back in its pool.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/ParkingLot/ParkingLot_down.hpp"
#include "facilities/ParkingLot/ParkingLot_up.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameServices.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/EngineFixture.hpp"

namespace fs = std::filesystem;

namespace {

// Boots the packed game through its loading scene into the first chapter, requests a car every two
// seconds, and samples the whole car park about once a second of game time. The fixture keeps
// written files in a temporary folder and puts the shared services and paths back afterwards. One
// step function drives both phases, filling and draining, so the same rules are checked in each
// and the record of where cars last moved carries over from one to the other.
class CarParkSoak : public testsupport::EngineFixture {
 protected:
  // The services are copied before the test boots the game, so the destructor can put back exactly
  // what was there.
  CarParkSoak() : saved_(Tovik::GameServices::Get()) {
    const fs::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    fs::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~CarParkSoak() override {
    // The flush comes first, while the paths still point at the temporary folder. The folder
    // itself still exists, because members are destroyed only after this body has run.
    Tovik::BinarySerializ::Flush();
    Tovik::GameServices::Get() = saved_;
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }
  static std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }

  testsupport::TempDir dir;

 private:
  Tovik::GameServices saved_;
};

// Whether the car stands in its space: listed there and near its last node.
bool Parked(Tovik::ParkingLot_up* lot, const Tovik::CarAi* car) {
  // A car without a space, or a space with no nodes, counts as not parked. The empty check also
  // keeps back() from being called on an empty list.
  Tovik::ParkingTab* tab = lot ? lot->SpaceOf(car) : nullptr;
  if (!tab || tab->parking_arr.empty()) return false;
  const engine::Transform* last = tab->parking_arr.back().Resolve();
  return last && engine::Vec3::Distance(last->position(), car->transform()->position()) < 0.5f;
}

TEST_F(CarParkSoak, BothLevelsFullForHalfAnHourThenDrainToEmpty) {
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  engine.Step();
  ASSERT_NE(Tovik::PlayerDataMgr::Ins()->data, nullptr);
  // Set between the two scenes: the save data exists after the first step, and the chapter has not
  // started yet.
  Tovik::PlayerDataMgr::Ins()->data->CurGameGuide = static_cast<int32_t>(Tovik::GuideStep::guideOver);
  ASSERT_TRUE(engine.RunUntil([] { return SceneName() == "Chapter_1"; }, 600));
  Tovik::ParkingLotMgr* mgr = engine::FindFirst<Tovik::ParkingLotMgr>();
  ASSERT_NE(mgr, nullptr) << "the chapter carries its car park";
  Tovik::ParkingLot_down* down = mgr->parkingLot_down.Resolve();
  Tovik::ParkingLot_up* left = mgr->parkingLot_up.Resolve();
  Tovik::ParkingLot_up* right = mgr->parkingLot_up_right.Resolve();
  ASSERT_TRUE(down && left && right);
  // A reference, so the writes below change the live save, and the basement check later reads its
  // limit of 3 from the same place.
  Tovik::ParkingSave& park = *Tovik::PlayerDataMgr::Ins()->GetParkingLotSave(-1);
  park.parkingSpacNum_1F = 3;
  park.parkingSpacNum_2F = 14;  // both surface lots in use
  park.ganZiCD = 1;

  // For each car, the place where it was last seen to move or rest, and the game time of that
  // sighting.
  std::map<const Tovik::CarAi*, std::pair<engine::Vec3, double>> still;
  bool basementFull = false, leftFull = false;
  double nextCar = 0, nextCheck = 0;
  const double start = engine::Time::timeAsDouble();
  int frame = 0;
  // A failed ASSERT inside this lambda only leaves the lambda, so both loops below also test
  // HasFatalFailure to stop the run.
  auto step = [&](bool spawn) {
    // Every 97th frame passes no time.
    engine::Time::SetTimeScale(++frame % 97 == 0 ? 0.0f : 1.0f);
    engine.Step();
    const double now = engine::Time::timeAsDouble();
    if (spawn && now >= nextCar) {
      nextCar = now + 2.0;
      Tovik::AIGenerator::Ins()->GeneratorCar(Tovik::carState::enter);
    }
    // Frames between samples end here; the time limits below are therefore measured to about a
    // second.
    if (now < nextCheck) return;
    nextCheck = now + 1.0;
    ASSERT_GE(down->carCount, 0);
    ASSERT_LE(down->carCount, park.parkingSpacNum_1F);
    // Both flags latch: it is enough that a level was full at one sample, since cars keep leaving.
    basementFull = basementFull || down->carCount == park.parkingSpacNum_1F;
    leftFull = leftFull || left->CarCount() == left->curF2Count();
    std::map<const Tovik::CarAi*, int> spaces;
    for (Tovik::ParkingLot_up* lot : {left, right})
      for (const auto& tab : lot->ParkingTabList)
        if (Tovik::CarAi* car = tab->Car.Get()) ++spaces[car];
    for (Tovik::CarAi* car : engine::FindAll<Tovik::CarAi>()) {
      // One space, one gate, or neither while it drives: never two at once.
      const int holds =
          spaces[car] + left->quqerlineCar.Is(car) + right->quqerlineCar.Is(car) + down->quqerlineCar.Is(car);
      // A car listed in one space while a gate still names it counts 1 + 1 = 2 and fails.
      ASSERT_LE(holds, 1) << car->object()->name << " holds two spaces or gates";
      // A car that has been given a space but is still driving to it is not resting, so its drive
      // is timed too.
      const bool resting = Parked(left, car) || Parked(right, car) || left->quqerlineCar.Is(car) ||
                           right->quqerlineCar.Is(car) || down->quqerlineCar.Is(car);
      auto& [at, since] = still[car];
      // The distance is taken from the last recorded place, not the last sample, so slow creeping
      // adds up: at 0.004 a sample, the third sample reaches 0.012 and restarts the time.
      if (resting || engine::Vec3::Distance(at, car->transform()->position()) > 0.01f) {
        at = car->transform()->position();
        since = now;
      }
      ASSERT_LT(now - since, 60.0) << car->object()->name << " stands still outside a space or a gate";
    }
  };
  while (engine::Time::timeAsDouble() - start < 1800.0 && !HasFatalFailure()) step(true);
  EXPECT_TRUE(basementFull);
  EXPECT_TRUE(leftFull);

  Tovik::AIGenerator::Ins()->CreateAi = false;
  // Draining gets its own 1200 seconds. If cars are left when they run out, the loop ends and the
  // two expectations below fail.
  const double drainFrom = engine::Time::timeAsDouble();
  while (engine::Time::timeAsDouble() - drainFrom < 1200.0 && !HasFatalFailure() &&
         (mgr->GetCurAllCarNum() > 0 || !engine::FindAll<Tovik::CarAi>().empty()))
    step(false);
  EXPECT_EQ(mgr->GetCurAllCarNum(), 0);
  EXPECT_TRUE(engine::FindAll<Tovik::CarAi>().empty()) << "every car back in its pool";
}

}  // namespace
