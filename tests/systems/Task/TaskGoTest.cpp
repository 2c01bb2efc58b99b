/*
 * Boots the game into its chapter scene, turns the current task into one of a chosen kind and
 * presses "go" through ToComplete, then checks where the pointer object landed and which camera
 * move was requested. Two static hooks on TaskManager stand between the game and the test: one
 * supplies anchors from the fixture's own map, the other records camera requests. Pointers are
 * read back from the pool's list of objects in use. Since the services, paths and hooks are
 * global, the fixture saves or resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/Startup/GameServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "support/TempDir.hpp"
#include "support/ui/UiHarness.hpp"
#include "systems/Task/TaskManager.hpp"

namespace {

using Tovik::GoAnchor;
using Tovik::GoCamera;
using Tovik::TaskManager;
using Tovik::TaskType;

// The packed game booted into the chapter-1 scene (a new game), with a
// stand-in anchor set (three shop rooms, two promote lanes, two live rooms
// and one anchor of each other kind, each at its own place) and the camera
// requests recorded.
class TaskGo : public ::testing::Test {
 protected:
  // These copies are members declared after ui, so they are taken once the harness exists and
  // before the body below changes any global state.
  TaskGo() : saved_(Tovik::GameServices::Get()), savedScreens_(Tovik::SaveMgr::Screens()) {
    const std::filesystem::path data = PLAZA_DATA_DIR;
    std::filesystem::create_directories(dir.path() / "persistent");
    // Persistent and cache folders lie in the temporary directory, while streaming and resources
    // come from the real data. The paths have to be set before the loading scene starts.
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::DestroyImmediate(ui.root());
    Tovik::AssetMgr::RegisterSceneFiles();
    engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
    ui.Tick();
    Tovik::InputTestMgr::Ins()->isCloseGuide = true;
    // The wait is bounded, so a boot that never arrives ends here and is reported by the
    // expectation that follows.
    engine().RunUntil([] { return SceneName() == "Chapter_1"; }, 600);
    EXPECT_EQ(SceneName(), "Chapter_1");

    // The car park gets two anchors because both of its task kinds are expected at index 1; with a
    // single one the hook would return null for them.
    const std::map<GoAnchor, int> counts = {
        {GoAnchor::LookShopRoomPos, 3}, {GoAnchor::CamTo_Office, 1},    {GoAnchor::CamTo_parking, 2},
        {GoAnchor::CamTo_vip, 1},       {GoAnchor::CamTo_CashChack, 1}, {GoAnchor::CamTo_promote, 2},
        {GoAnchor::LookLiveRoomPos, 2}, {GoAnchor::Lookwc, 1},          {GoAnchor::CamTo_TStage, 1}};
    for (const auto& [kind, count] : counts)
      for (int i = 0; i < count; ++i) {
        engine::Transform* anchor = engine::Object::Create("anchor")->transform();
        anchor->SetPosition(Place(kind, i));
        anchors_[kind].push_back(anchor);
      }
    // An index outside the list yields null, which the test for rooms past the list relies on. A
    // kind with no anchors gets an empty list from the map lookup and so null as well.
    TaskManager::EffectMgr_ModelEffPos = [this](GoAnchor kind, int index) -> engine::Transform* {
      const std::vector<engine::Ref<engine::Transform>>& list = anchors_[kind];
      return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].Resolve() : nullptr;
    };
    TaskManager::CameraExcursion_UpdateChangeCamPos = [this](GoCamera target, int index) {
      camera.push_back({static_cast<int>(target), index});
    };
    tasks = TaskManager::Ins();
    tasks->OnInit();
  }
  ~TaskGo() override {
    // Both hooks capture this fixture, so they must be dropped before it is destroyed; a later
    // call would reach a dead object.
    TaskManager::EffectMgr_ModelEffPos = nullptr;
    TaskManager::CameraExcursion_UpdateChangeCamPos = nullptr;
    // Done while the configured paths and the temporary directory still exist: the paths are reset
    // at the end of this body and the directory goes with the members afterwards.
    Tovik::BinarySerializ::Flush();
    Tovik::GameServices::Get() = saved_;
    Tovik::SaveMgr::SetScreens(savedScreens_);
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Paths::Configure({});
  }

  static std::string SceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
  }
  // Every anchor at its own place.
  static engine::Vec3 Place(GoAnchor kind, int index) {
    // Kinds are 10 apart on x and indices 3 apart on z, so index 2 of a kind lies at z 6. With at
    // most three anchors per kind, a wrong kind or a wrong index shows up as a different position.
    return engine::Vec3(10.0f * static_cast<float>(kind), 0.0f, 3.0f * static_cast<float>(index));
  }
  engine::Engine& engine() { return ui.engine(); }
  // The current task made a task of that kind with ConditionId[0] = id.
  void MakeTask(TaskType type, int id) {
    tasks->taskSave->taskTypeId = static_cast<int>(type);
    // The condition takes the id of the saved task so that the two keep naming the same task; the
    // required number is left as it was.
    tasks->Task_proper.TaskID = tasks->taskSave->id;
    tasks->Task_proper.ConditionId = std::vector<int32_t>{id};
  }
  // The pointers now out of the pool.
  std::vector<engine::Transform*> Pointers() {
    std::vector<engine::Transform*> out;
    Tovik::PoolMgr::PoolItem* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find(TaskManager::kPointerAsset);
    // Without a pool for the pointer asset the result is simply empty. References that no longer
    // resolve are skipped, and the list order is kept.
    if (pool)
      for (const engine::Ref<engine::Transform>& ref : pool->spwanedList)
        if (engine::Transform* t = ref.Resolve()) out.push_back(t);
    return out;
  }

  // Declared before ui, so it is destroyed after it and the folder outlives the engine that uses
  // it.
  testsupport::TempDir dir;
  testsupport::UiHarness ui;
  TaskManager* tasks = nullptr;
  std::vector<std::pair<int, int>> camera;

 private:
  Tovik::GameServices saved_;
  Tovik::SaveMgrScreens savedScreens_;
  std::map<GoAnchor, std::vector<engine::Ref<engine::Transform>>> anchors_;
};

TEST_F(TaskGo, EachKindPointsAtItsAnchorAndAsksTheCameraForItsTarget) {
  struct Case {
    TaskType type;
    int id;  // ConditionId[0]: k = id - 1
    GoAnchor anchor;
    int anchorIndex;
    int camTarget;  // -1: no camera move
    int camIndex;
  };
  // Anchor and camera indices do not always follow k. buildShopRoom with id 3 uses 2 for both,
  // VIPNum with id 2 keeps anchor 0 but sends camera index 1, and UpCustomerFlow with id 4 uses 0
  // for both.
  const std::vector<Case> cases = {
      {TaskType::buildShopRoom, 3, GoAnchor::LookShopRoomPos, 2, 0, 2},
      {TaskType::UpShoopRoom, 1, GoAnchor::LookShopRoomPos, 0, 0, 0},
      {TaskType::UnlockSit, 2, GoAnchor::LookShopRoomPos, 1, 0, 1},
      {TaskType::upRoomTime, 2, GoAnchor::LookShopRoomPos, 1, 0, 1},
      {TaskType::unlockWorker, 3, GoAnchor::LookShopRoomPos, 2, 0, 2},
      {TaskType::upWorker, 1, GoAnchor::LookShopRoomPos, 0, 0, 0},
      {TaskType::UpCustomerFlow, 4, GoAnchor::CamTo_Office, 0, 8, 0},
      {TaskType::parkingLot, 1, GoAnchor::CamTo_parking, 1, 9, 0},
      {TaskType::parkingLot_Rota, 2, GoAnchor::CamTo_parking, 1, 9, 0},
      {TaskType::VIPNum, 2, GoAnchor::CamTo_vip, 0, 10, 1},
      {TaskType::unlockCashCheck, 2, GoAnchor::CamTo_CashChack, 0, 15, 1},
      {TaskType::CashCheck_lv, 1, GoAnchor::CamTo_CashChack, 0, 15, 0},
      {TaskType::promote_lv3, 2, GoAnchor::CamTo_promote, 1, 12, 1},
      {TaskType::promote_lv2, 1, GoAnchor::CamTo_promote, 0, 12, 0},
      {TaskType::promote_lv1, 2, GoAnchor::CamTo_promote, 1, 12, 1},
      {TaskType::unlockLive, 1, GoAnchor::LookLiveRoomPos, 0, 11, 0},
      {TaskType::unlockLive_prob, 2, GoAnchor::LookLiveRoomPos, 1, 11, 1},
      {TaskType::unlockLive_sit, 2, GoAnchor::LookLiveRoomPos, 1, 11, 1},
      {TaskType::unlockWC, 1, GoAnchor::Lookwc, 0, 7, 0},
      {TaskType::wc_prob, 1, GoAnchor::Lookwc, 0, 7, 0},
      {TaskType::wcNum, 1, GoAnchor::Lookwc, 0, 7, 0},
      {TaskType::unlockTstage, 1, GoAnchor::CamTo_TStage, 0, 14, 0},
      {TaskType::Tstage_lv1, 1, GoAnchor::CamTo_TStage, 0, 14, 0},
      {TaskType::Tstage_lv2, 1, GoAnchor::CamTo_TStage, 0, 14, 0},
      {TaskType::Tstage_lv3, 2, GoAnchor::CamTo_TStage, 0, 14, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    MakeTask(c.type, c.id);
    // Emptied for each row because the comparison below expects exactly one request from this
    // press.
    camera.clear();
    tasks->ToComplete();
    std::vector<engine::Transform*> out = Pointers();
    ASSERT_FALSE(out.empty());
    // Pointers of earlier rows may still be out, so the last entry is taken as the one just
    // placed.
    engine::Transform* pointer = out.back();
    EXPECT_EQ(pointer->position(), Place(c.anchor, c.anchorIndex));
    const engine::Vec3 euler = pointer->eulerAngles();
    EXPECT_NEAR(euler.x, 40.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 136.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    EXPECT_EQ(camera, (std::vector<std::pair<int, int>>{{c.camTarget, c.camIndex}}));
  }
}

TEST_F(TaskGo, StarAndGoldTasksPointOutOfSightAndPromotionsNowhere) {
  for (TaskType type : {TaskType::mallStar, TaskType::gold}) {
    SCOPED_TRACE(static_cast<int>(type));
    MakeTask(type, 1);
    // The gold pass starts with the star pointer possibly still out, so the test measures growth
    // by one rather than a fixed count.
    const size_t before = Pointers().size();
    tasks->ToComplete();
    ASSERT_EQ(Pointers().size(), before + 1);
    EXPECT_EQ(Pointers().back()->position(), engine::Vec3(0.0f, -100.0f, 0.0f));
  }
  const size_t before = Pointers().size();
  for (int type : {13, 0, 29}) {
    MakeTask(static_cast<TaskType>(type), 1);
    tasks->ToComplete();
  }
  EXPECT_EQ(Pointers().size(), before);
  // The record is not cleared in this test, so this also shows that the star and gold presses
  // asked for no camera move.
  EXPECT_TRUE(camera.empty());
}

TEST_F(TaskGo, ARoomPastTheAnchorListPlacesNothingAndIsLogged) {
  engine::LogCapture log;
  // With three shop anchors and two each for lanes and live rooms, ids 4, 3 and 3 give k one past
  // the end; id 0 gives -1, covering the lower bound.
  for (auto [type, id] : std::vector<std::pair<TaskType, int>>{{TaskType::UpShoopRoom, 4},
                                                               {TaskType::UpShoopRoom, 0},
                                                               {TaskType::promote_lv1, 3},
                                                               {TaskType::unlockLive_sit, 3}}) {
    SCOPED_TRACE(id);
    MakeTask(type, id);
    log.Clear();
    tasks->ToComplete();
    EXPECT_EQ(log.Describe().find("任务前往") != std::string::npos, true) << log.Describe();
  }
  // Checked once after the four presses, as a pointer placed by one of them would still be in the
  // list.
  EXPECT_TRUE(Pointers().empty());
  EXPECT_TRUE(camera.empty());
}

// The packed pointer returns to its pool 10 s after each press: repeated
// presses keep at most the pointers of the last 10 s.
TEST_F(TaskGo, RepeatedPressesKeepOnlyThePointersOfTheLastTenSeconds) {
  MakeTask(TaskType::UpShoopRoom, 1);
  size_t most = 0;
  for (int press = 0; press < 40; ++press) {
    tasks->ToComplete();
    // Sampled straight after the press, before time moves on. At one press per second and a 10 s
    // stay, about ten pointers overlap, which the bounds of 9 and 10 below express.
    most = std::max(most, Pointers().size());
    engine().RunFor(1.0);
  }
  EXPECT_LE(most, 10u);
  EXPECT_GE(most, 9u);
  // One second has already passed since the last press, so another 10.5 s takes even the newest
  // pointer beyond its stay.
  engine().RunFor(10.5);
  EXPECT_TRUE(Pointers().empty());
  Tovik::PoolMgr::PoolItem* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find(TaskManager::kPointerAsset);
  ASSERT_NE(pool, nullptr);
  // Forty presses leave at most 11 pointers waiting; creating a new one for each press would have
  // left far more.
  EXPECT_LE(pool->dispawnedQue.size(), 11u) << "the pool reuses its pointers";
}

}  // namespace
