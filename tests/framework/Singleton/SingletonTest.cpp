// Finding, repairing and creating the one instance of a manager.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "support/EngineFixture.hpp"

namespace singletontest {

// The list is static and outlives each test, so the fixture's constructor has to clear it before a
// test compares its contents.
inline std::vector<std::string>& Destroyed() {
  static std::vector<std::string> list;
  return list;
}

class UIMgr : public Tovik::Singleton<UIMgr> {
 protected:
  // Records the object's name rather than a pointer, because the entry is read after the object is
  // gone.
  void OnDestroy() override { Destroyed().push_back(object()->name); }
};
ENGINE_COMPONENT(UIMgr, engine::Component, "Tovik")

class CloudSaveMgr : public Tovik::SDKSingleton<CloudSaveMgr> {};
ENGINE_COMPONENT(CloudSaveMgr, engine::Component, "")

}  // namespace singletontest

namespace {

using engine::LogType;
using engine::Object;
using singletontest::CloudSaveMgr;
using singletontest::UIMgr;
using ::testing::ElementsAre;

constexpr const char* kDuplicate = "场景出现多个单例实例：UIMgr，请修复该问题，否则会造成不可预估的后果";

class Singletons : public testsupport::EngineFixture {
 protected:
  // "Other" is registered with an empty builder, so an instance found after switching to it was
  // either kept alive or newly created, never built by the scene itself.
  Singletons() {
    singletontest::Destroyed().clear();
    engine::SceneManager::RegisterScene("Other", [] {});
  }
  template <class T>
  static T* Place(const std::string& name) {
    return Object::Create(name)->AddComponent<T>();
  }
  // Requests the load and then runs one frame, so the old scene's objects are gone by the time the
  // test goes on.
  void SwitchScene() {
    engine::SceneManager::LoadScene("Other");
    engine.Step();
  }
};

TEST_F(Singletons, FirstAccessCreatesAnObjectNamedAfterTheTypeAndLaterAccessesReuseIt) {
  engine::LogCapture log;
  UIMgr* first = UIMgr::Ins();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->object()->name, "UIMgr");
  EXPECT_EQ(first->object()->scene(), engine::SceneManager::GetActiveScene());
  EXPECT_EQ(UIMgr::Ins(), first);
  EXPECT_EQ(engine::FindAll<UIMgr>().size(), 1u);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Singletons, DuplicatesAreLoggedOnceAndDestroyedLastFirstKeepingTheFirstFound) {
  // A, B and C are placed in that order. The search keeps A and destroys from the end of the list,
  // so C is recorded before B.
  UIMgr* a = Place<UIMgr>("A");
  Place<UIMgr>("B");
  Place<UIMgr>("C");
  engine::LogCapture log;
  EXPECT_EQ(UIMgr::Ins(), a);
  EXPECT_THAT(singletontest::Destroyed(), ElementsAre("C", "B"));  // at once, not at the frame's end
  EXPECT_EQ(engine::FindAll<UIMgr>().size(), 1u);
  EXPECT_EQ(UIMgr::Ins(), a);  // searched again, now single, and cached
  EXPECT_EQ(UIMgr::Ins(), a);
  // Compares the whole list of errors: three accesses, but only the first met duplicates, so
  // exactly one message may appear.
  EXPECT_EQ(log.Messages(LogType::Error), std::vector<std::string>{kDuplicate});
}

TEST_F(Singletons, AnInactiveInstanceIsNotFoundAndANewOneIsCreatedBesideIt) {
  UIMgr* hidden = Place<UIMgr>("Hidden");
  // The search passes over inactive objects, so the hidden instance stays in the scene and a
  // second one is made next to it.
  hidden->object()->SetActive(false);
  UIMgr* got = UIMgr::Ins();
  EXPECT_NE(got, hidden);
  EXPECT_EQ(got->object()->name, "UIMgr");
}

TEST_F(Singletons, AnInstanceDiesWithItsSceneAndTheNextAccessMakesAFreshOne) {
  // Held through a Ref because the instance dies in the scene switch. A Ref resolves to null after
  // that, where a raw pointer would dangle.
  engine::Ref<UIMgr> before(UIMgr::Ins());
  SwitchScene();
  EXPECT_EQ(before.Resolve(), nullptr);
  UIMgr* after = UIMgr::Ins();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->object()->scene()->name(), "Other");
}

// What each base caches: a Singleton keeps the instance it found even after
// its object goes inactive; an SDKSingleton searches again and so creates one.
TEST_F(Singletons, OnlySingletonCachesAnInstanceFoundInAScene) {
  UIMgr* placedUi = Place<UIMgr>("PlacedUi");
  CloudSaveMgr* placedCloud = Place<CloudSaveMgr>("PlacedCloud");
  EXPECT_EQ(UIMgr::Ins(), placedUi);
  EXPECT_EQ(CloudSaveMgr::Ins(), placedCloud);
  // Both instances are switched off after their first access. A search can no longer find them, so
  // getting one back proves that it was cached.
  placedUi->object()->SetActive(false);
  placedCloud->object()->SetActive(false);
  EXPECT_EQ(UIMgr::Ins(), placedUi);
  CloudSaveMgr* created = CloudSaveMgr::Ins();
  EXPECT_NE(created, placedCloud);
  EXPECT_EQ(created->object()->name, "CloudSaveMgr");
}

TEST_F(Singletons, AnSDKSingletonItCreatesOutlivesTheSceneWhileAPlacedOneDoesNot) {
  engine::Ref<CloudSaveMgr> placed(Place<CloudSaveMgr>("Placed"));
  // Being found does not move a placed instance to a keep-alive scene, which is why the switch
  // below still destroys it.
  EXPECT_EQ(CloudSaveMgr::Ins(), placed.Resolve());
  SwitchScene();
  EXPECT_EQ(placed.Resolve(), nullptr);
  engine::Ref<CloudSaveMgr> created(CloudSaveMgr::Ins());
  ASSERT_NE(created.Resolve(), nullptr);
  EXPECT_TRUE(created.Resolve()->object()->scene()->isKeepAlive());
  // The second switch is the real proof: the created instance has to live through a scene change,
  // not merely sit in a scene marked as keep-alive.
  SwitchScene();
  EXPECT_NE(created.Resolve(), nullptr);
  EXPECT_EQ(CloudSaveMgr::Ins(), created.Resolve());
}

// An instance cached under one engine is never handed out by the next one,
// even where the new world has reissued the same handle.
TEST(SingletonAcrossEngines, ACachedInstanceOfAnEarlierEngineCountsAsAbsent) {
  // Declared before either engine, so the folder outlives both of them. The test avoids the
  // fixture because it needs two engines, one after the other.
  testsupport::TempDir dir;
  engine::EngineConfig config;
  config.persistentFolder = dir.path() / "persistent";
  config.workerCount = 1;
  engine::Handle first;
  {
    // The inner scope destroys the first engine before the second is built. Only the handle value
    // leaves the scope, as the instance itself dies here.
    engine::Engine e(config);
    first = UIMgr::Ins()->handle();
  }
  engine::Engine e(config);
  // Fill the new world until the old handle names something again.
  for (int i = 0; i < 8 && !engine::Ref<engine::Component>::FromHandle(first).Resolve(); ++i) Object::Create("Decoy");
  // Guards the test's own premise. If eight decoys do not bring the old handle back into use, the
  // test stops here instead of passing without having tried the case.
  ASSERT_NE(engine::Ref<engine::Component>::FromHandle(first).Resolve(), nullptr);
  UIMgr* fresh = UIMgr::Ins();
  ASSERT_NE(fresh, nullptr);
  // The old handle now names something in the decoy world, so the name and scene checks show that
  // the result is a newly created manager and not whatever holds that handle.
  EXPECT_EQ(fresh->object()->name, "UIMgr");
  EXPECT_EQ(fresh->object()->scene(), engine::SceneManager::GetActiveScene());
}

}  // namespace
