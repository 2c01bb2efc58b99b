// The touch offers' bus as the game installs it: a pooled "car_21".."car_24"
// drives the entry path, the wait ends when it arrives, and it drives the exit
// path back into its pool.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/AsyncOperation.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "support/TemplateLoader.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Task/TaskFixture.hpp"

namespace {

class TouchAdBus : public tasktest::TaskFixture {
 protected:
  TouchAdBus() {
    auto owned = std::make_unique<testsupport::TemplateLoader>();
    for (int i = 21; i <= 24; ++i) {
      engine::TemplateResult made = engine::LoadTemplate(
          R"({"name": "car_)" + std::to_string(i) + R"(", "components": [{"type": "Tovik.CarAi"}]})", {});
      // The templates are switched off, so the active CarAi found in the test is the pool's copy
      // and not one of these four.
      made.root.Resolve()->SetActive(false);
      owned->templates[made.root.Resolve()->name] = made.root;
    }
    Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
    Tovik::PoolMgr::Ins()->Init();
    Tovik::RoadPathMgr& paths = *Tovik::RoadPathMgr::Ins();
    // The entry runs through z = 0, 4 and 8 at x = 0. The exit goes on from there through x = 4, 8
    // and 12 at z = 8, so the two last points, (0, 0, 8) and (12, 0, 8), tell the paths apart.
    for (int i = 0; i < 3; ++i) paths.pathIn_bus.emplace_back(Node("in", {0, 0, 4.0f * i}));
    for (int i = 0; i < 3; ++i) paths.pathOut_bus.emplace_back(Node("out", {4.0f * (i + 1), 0, 8}));
  }
  ~TouchAdBus() override { Tovik::AssetMgr::Ins()->assetLoader.reset(); }

  static engine::Transform* Node(const std::string& name, const engine::Vec3& at) {
    engine::Transform* t = engine::Object::Create(name)->transform();
    t->SetPosition(at);
    return t;
  }
};

TEST_F(TouchAdBus, ABusDrivesInArrivesAndGoesBackToItsPoolAtTheExitsEnd) {
  ASSERT_TRUE(Tovik::TouchAdMgr::CarAi_DriveBusIn);
  std::shared_ptr<engine::AsyncOperation> arrived = Tovik::TouchAdMgr::CarAi_DriveBusIn();
  ASSERT_NE(arrived, nullptr);
  EXPECT_FALSE(arrived->isDone) << "it has a road to drive";
  Tovik::CarAi* bus = nullptr;
  // Just one bus is on the road, so whichever active car the loop keeps is the one that was sent.
  for (Tovik::CarAi* car : engine::FindAll<Tovik::CarAi>())
    if (car->object()->activeSelf()) bus = car;
  ASSERT_NE(bus, nullptr);
  const std::string name = bus->object()->name;
  EXPECT_TRUE(name == "car_21" || name == "car_22" || name == "car_23" || name == "car_24") << name;

  // The limit is 20 s of frames; a bus that gets stuck fails here instead of hanging the test.
  ASSERT_TRUE(engine.RunUntil([&] { return arrived->isDone; }, 60 * 20));
  EXPECT_LT((bus->transform()->position() - engine::Vec3{0, 0, 8}).magnitude(), 0.5f) << "at the entry's last point";

  Tovik::TouchAdMgr::CarAi_DriveBusOut();
  // Going back to the pool switches the bus off without destroying it, so its pointer and its last
  // position can still be read below.
  ASSERT_TRUE(engine.RunUntil([&] { return !bus->object()->activeSelf(); }, 60 * 20)) << "back in the pool";
  EXPECT_LT((bus->transform()->position() - engine::Vec3{12, 0, 8}).magnitude(), 0.5f);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(TouchAdBus, WithoutAnEntryPathTheWaitEndsAtOnce) {
  // With no points there is nothing to drive, and the operation comes back already done. A caller
  // waiting for it goes on at once instead of waiting for a bus that never arrives.
  Tovik::RoadPathMgr::Ins()->pathIn_bus.clear();
  EXPECT_TRUE(Tovik::TouchAdMgr::CarAi_DriveBusIn()->isDone);
  Tovik::TouchAdMgr::CarAi_DriveBusOut();  // no bus on the road: nothing to do
}

}  // namespace
