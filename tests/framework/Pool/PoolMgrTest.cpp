// Pools of template instances: reuse in FIFO order, placement, the dead
// objects they drop, the missing template, and delayed despawns that belong
// to one spawn.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "support/TemplateLoader.hpp"

namespace {

using engine::LogType;
using engine::Transform;
using engine::Vec3;
using Tovik::PoolMgr;

using TemplateLoader = testsupport::TemplateLoader;

class Pools : public fwtest::FrameworkFixture {
 protected:
  Pools() {
    auto owned = std::make_unique<TemplateLoader>();
    loader = owned.get();
    for (const char* name : {"Car_1", "Bubble"}) {
      const std::string json = std::string(R"({"name": ")") + name + R"(", "components": []})";
      loader->templates[name] = engine::LoadTemplate(json, {}).root;
    }
    // Fly-in icons return themselves: one with the default time, one with its own.
    loader->templates["Coin"] =
        engine::LoadTemplate(R"({"name": "Coin", "components": [{"type": "Tovik.AutoDespawn"}]})", {}).root;
    loader->templates["Gem"] =
        engine::LoadTemplate(
            R"({"name": "Gem", "components": [{"type": "Tovik.AutoDespawn", "fields": {"DespawnTime": 2.5}}]})", {})
            .root;
    Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
    pools = PoolMgr::Ins();
    pools->Init();
    engine::SceneManager::RegisterScene("Chapter_2", [] {});
  }

  TemplateLoader* loader = nullptr;
  PoolMgr* pools = nullptr;
};

TEST_F(Pools, ADespawnedObjectComesBackActivatedAndMovedInFirstInFirstOutOrder) {
  Transform* a = pools->Spawn("Car_1");
  Transform* b = pools->Spawn("Car_1");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->parent(), pools->transform());  // no parent: under the pool root
  pools->Despawn(a);
  pools->Despawn(b);
  EXPECT_FALSE(a->object()->activeSelf());
  const engine::Quat turned = engine::Quat::Euler({0, 90, 0});
  EXPECT_EQ(pools->Spawn("Car_1", nullptr, {1, 2, 3}, turned), a);
  EXPECT_TRUE(a->object()->activeSelf());
  EXPECT_EQ(a->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(pools->Spawn("Car_1"), b);
  EXPECT_NE(pools->Spawn("Car_1"), nullptr);  // the queue is empty: a new one
  EXPECT_EQ(loader->loads, 1);                // the template is loaded once per pool
  EXPECT_EQ(pools->poolItemDic.Find("Car_1")->spwanedList.size(), 3u);
}

TEST_F(Pools, ASecondDespawnAndADespawnOfAStrangerDoNothing) {
  Transform* a = pools->Spawn("Car_1");
  pools->Despawn(a);
  pools->Despawn(a);
  EXPECT_EQ(pools->poolItemDic.Find("Car_1")->dispawnedQue.size(), 1u);
  engine::Object* stranger = engine::Object::Create("Stranger");
  engine::LogCapture log;
  pools->Despawn(stranger->transform());
  EXPECT_TRUE(stranger->activeSelf());
  pools->Despawn("Car_1", stranger->transform());
  EXPECT_TRUE(log.Entries().empty()) << log.Describe();
  pools->Despawn("Nope", a);
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{"找不到该池子：Nope"});
}

TEST_F(Pools, AReusedObjectKeepsItsParentWhenNoneIsGivenAndANewOneGoesUnderTheRoot) {
  engine::Object* holder = engine::Object::Create("Holder");
  Transform* a = pools->Spawn("Bubble", holder->transform());
  EXPECT_EQ(a->parent(), holder->transform());
  pools->Despawn(a);
  EXPECT_EQ(a->parent(), holder->transform());  // despawn leaves the parent
  EXPECT_EQ(pools->Spawn("Bubble"), a);
  EXPECT_EQ(a->parent(), holder->transform());
  Transform* fresh = pools->Spawn("Bubble");
  EXPECT_EQ(fresh->parent(), pools->transform());
}

TEST_F(Pools, ObjectsDestroyedWithTheirSceneAreDroppedAndReplaced) {
  engine::Object* holder = engine::Object::Create("Holder");
  engine::Ref<Transform> inScene(pools->Spawn("Car_1", holder->transform()));
  engine::Ref<Transform> underRoot(pools->Spawn("Car_1"));
  engine::Ref<Transform> queued(pools->Spawn("Car_1", holder->transform()));
  pools->Despawn(queued.Resolve());
  engine::SceneManager::LoadScene("Chapter_2");
  engine.Step();
  ASSERT_EQ(inScene.Resolve(), nullptr);
  ASSERT_NE(underRoot.Resolve(), nullptr);  // the pool root is kept for the run
  pools->DespawnAll();
  const PoolMgr::PoolItem& pool = *pools->poolItemDic.Find("Car_1");
  EXPECT_TRUE(pool.spwanedList.empty());
  EXPECT_EQ(pool.dispawnedQue.size(), 2u);  // the dead queued one is still listed until met
  // The oldest queued one is dead: it leaves the queue and a new object is made.
  Transform* next = pools->Spawn("Car_1");
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, underRoot.Resolve());
  EXPECT_EQ(pools->Spawn("Car_1"), underRoot.Resolve());
  EXPECT_TRUE(underRoot.Resolve()->object()->activeSelf());
  EXPECT_TRUE(pools->poolItemDic.Find("Car_1")->dispawnedQue.empty());
}

TEST_F(Pools, AMissingTemplateGivesNullAndIsLoggedEveryTime) {
  engine::LogCapture log;
  EXPECT_EQ(pools->Spawn("Ghost"), nullptr);
  EXPECT_EQ(pools->Spawn("Ghost"), nullptr);
  EXPECT_EQ(log.Messages(LogType::Error),
            (std::vector<std::string>{"找不到对应的资源：Ghost", "找不到对应的资源：Ghost"}));
  EXPECT_EQ(pools->poolItemDic.Find("Ghost"), nullptr);
  EXPECT_EQ(loader->loads, 2);
}

TEST_F(Pools, ADelayedDespawnRunsOnScaledTimeAndOnlyForItsOwnSpawn) {
  Transform* a = pools->Spawn("Car_1");
  pools->Despawn(a, 2.0f);
  engine.RunFor(1.0);
  engine::Time::SetTimeScale(0.0f);
  engine.RunFor(5.0);
  EXPECT_TRUE(a->object()->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  engine.RunFor(1.0);
  EXPECT_FALSE(a->object()->activeSelf());

  // Despawned by hand and spawned again before the timer: the new spawn stays out.
  pools->Spawn("Car_1");
  pools->Despawn(a, 1.0f);
  pools->Despawn(a);
  EXPECT_EQ(pools->Spawn("Car_1"), a);
  engine.RunFor(2.0);
  EXPECT_TRUE(a->object()->activeSelf());
}

// Frames of 1/60 s until the object is back in its pool (inactive), at most limit.
int FramesUntilReturned(engine::Engine& engine, Transform* t, int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    engine.Step();
    if (!t->object()->activeSelf()) return frame;
  }
  return -1;
}

TEST_F(Pools, AnAutoDespawningObjectReturnsAfterItsTimeOnEverySpawn) {
  struct Case {
    const char* name;
    int frames;  // the delay in frames of 1/60 s
  };
  for (const Case& c : {Case{"Coin", 600}, Case{"Gem", 150}}) {
    SCOPED_TRACE(c.name);
    Transform* made = pools->Spawn(c.name);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(FramesUntilReturned(engine, made, 2 * c.frames), c.frames) << "a new object";
    EXPECT_EQ(pools->poolItemDic.Find(c.name)->dispawnedQue.size(), 1u);
    engine.RunFor(1.0);
    ASSERT_EQ(pools->Spawn(c.name), made);
    EXPECT_EQ(FramesUntilReturned(engine, made, 2 * c.frames), c.frames) << "a reused object";
  }
}

TEST_F(Pools, AnEarlyReturnAndRespawnIsNotCutShortByTheFirstTimer) {
  Transform* coin = pools->Spawn("Coin");
  engine.RunFor(5.0);
  pools->Despawn(coin);
  ASSERT_EQ(pools->Spawn("Coin"), coin);
  // The first spawn's timer ends 5 s from now; the second spawn's at 10 s.
  EXPECT_EQ(FramesUntilReturned(engine, coin, 1200), 600);
}

}  // namespace

// The spawn counts forget objects that are gone: a long run spawning objects
// that are destroyed keeps the table near the live ones.
TEST_F(Pools, SpawnCountsForgetObjectsThatAreGone) {
  engine::Object* holder = engine::Object::Create("Holder");
  engine::Ref<Transform> kept(pools->Spawn("Car_1"));
  for (int i = 0; i < 1000; ++i) {
    Transform* t = pools->Spawn("Bubble", holder->transform());
    ASSERT_NE(t, nullptr);
    engine::Destroy(t->object());
    engine.Step();
  }
  EXPECT_LT(pools->CountedObjects(), 200u);
  EXPECT_EQ(pools->SpawnCount(kept.Resolve()), 1u) << "a live object keeps its count";
}

// A pooled object destroyed and its slot taken by a later spawn: the newcomer
// counts from its own first spawn, so a list that held the gone one (by handle
// and spawn count) cannot mistake the newcomer for it.
TEST_F(Pools, AnObjectInTheSlotOfAGoneOneCountsItsOwnSpawnsOnly) {
  engine::Object* holder = engine::Object::Create("Holder");
  Transform* first = pools->Spawn("Bubble", holder->transform());
  ASSERT_NE(first, nullptr);
  pools->Despawn(first);
  ASSERT_EQ(pools->Spawn("Bubble", holder->transform()), first);
  ASSERT_EQ(pools->SpawnCount(first), 2u);
  const engine::Handle gone = first->object()->handle();
  engine::Destroy(first->object());
  engine.Step();
  // Until a new object takes the freed slot.
  Transform* heir = nullptr;
  std::vector<engine::Ref<Transform>> others;
  for (int i = 0; i < 1000 && !heir; ++i) {
    Transform* t = pools->Spawn("Bubble", holder->transform());
    ASSERT_NE(t, nullptr);
    if (t->object()->handle().index == gone.index)
      heir = t;
    else
      others.emplace_back(t);
  }
  ASSERT_NE(heir, nullptr) << "the freed slot was never taken again";
  EXPECT_NE(heir->object()->handle().generation, gone.generation);
  EXPECT_EQ(pools->SpawnCount(heir), 1u);
  pools->Despawn(heir);
  ASSERT_NE(pools->Spawn("Bubble", holder->transform()), nullptr);
  EXPECT_EQ(pools->SpawnCount(heir), 2u) << "the newcomer's own reuse counts on";
}

// Pooled objects far apart in the slot table (a crowd's bodies between them)
// keep their own counts; objects never spawned by a pool, beside them or past
// the last one, count 0.
TEST_F(Pools, SpawnCountsHoldForObjectsFarApartInTheSlotTable) {
  engine::Object* holder = engine::Object::Create("Holder");
  std::vector<engine::Ref<Transform>> spawned;
  std::vector<engine::Object*> plain;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 100 * round + 1; ++i) plain.push_back(engine::Object::Create("Filler", holder->transform()));
    Transform* t = pools->Spawn("Bubble", holder->transform());
    ASSERT_NE(t, nullptr);
    spawned.emplace_back(t);
  }
  pools->Despawn(spawned[2].Resolve());
  ASSERT_EQ(pools->Spawn("Bubble", holder->transform()), spawned[2].Resolve());
  for (size_t i = 0; i < spawned.size(); ++i)
    EXPECT_EQ(pools->SpawnCount(spawned[i].Resolve()), i == 2 ? 2u : 1u) << "spawn " << i;
  for (engine::Object* o : plain) ASSERT_EQ(pools->SpawnCount(o->transform()), 0u) << o->handle().index;
  EXPECT_EQ(pools->SpawnCount(engine::Object::Create("Last")->transform()), 0u);
}
