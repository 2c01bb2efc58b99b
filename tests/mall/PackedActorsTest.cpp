// The authored actor templates as the spawner uses them: a pooled shell with
// each chapter's model walks and plays its clips, the bubble counts and
// speaks, a car drives, the money sound and the speed-up marker work, and
// nothing logs an error.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/Audio.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TouchCamera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"
#include "mall/Actors/YogaCol.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/UnlockRoomWallMgr.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PenQuanJewelUI.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/PackedContent.hpp"
#include "support/TempDir.hpp"
#include "support/mall/MallBuilder.hpp"

namespace malltest {
namespace {

namespace fs = std::filesystem;

// Fixture for the tests that spawn actors out of the packed content. The engine object they step
// is inherited from PackedContent; engine:: still names the namespace beside it, because lookup
// before :: skips variables and members.
class PackedActors : public testsupport::PackedContent {
 protected:
  // Makes the chapter current in the player data. Chapter 1 is taken as already there; another one
  // is added first, so that curChapter does not point at a chapter the data lacks. Call it before
  // spawning, as the customer test does.
  void PlayChapter(int chapter) {
    Tovik::PlayerData& data = *Tovik::PlayerDataMgr::Ins()->data;
    if (chapter != 1) data.AddChapter(chapter);
    data.curChapter = chapter;
  }
};

// Runs the same customer script once per chapter, with a log capture for each, so an error is
// reported under the chapter that caused it. Between callbacks the script relies on frame counts,
// at 60 frames to the second.
TEST_F(PackedActors, EachChaptersCustomerWalksCountsAndSpeaks) {
  for (int chapter : {1, 2}) {
    SCOPED_TRACE(chapter);
    PlayChapter(chapter);
    engine::LogCapture log;
    Tovik::PoolMgr& pool = *Tovik::PoolMgr::Ins();
    engine::Transform* shell = pool.Spawn("AI_Basic");
    ASSERT_NE(shell, nullptr);
    // The model is a pool object of its own, spawned as a child of the shell, and its name carries
    // the chapter: student1, then student2. Init then joins the two, so both must exist before it.
    engine::Transform* model = pool.Spawn("student" + std::to_string(chapter), shell);
    ASSERT_NE(model, nullptr);
    auto* ai = shell->GetComponent<Tovik::AiStudent_Move>();
    ASSERT_NE(ai, nullptr);
    ai->Init(model, nullptr);
    ASSERT_TRUE(ai->GetAiBase_Col()->GetBubble());
    // The bubble hangs under the WordUIMgr transform and not under the walker, so moving or hiding
    // the shell does not by itself move or hide the bubble.
    EXPECT_EQ(ai->GetAiBase_Col()->GetBubble()->transform()->parent(), Tovik::WordUIMgr::Ins()->transform());
    ASSERT_TRUE(ai->GetAiHand());
    EXPECT_EQ(ai->GetAiHand()->object()->name, "RightHand");
    for (auto* dir :
         {ai->dirUpObj.Resolve(), ai->dirRightObj.Resolve(), ai->dirDownObj.Resolve(), ai->dirLeftObj.Resolve()})
      ASSERT_NE(dir, nullptr);

    // Counts calls of the arrival callback, so the check after the walk fails for a walk that
    // never ended (0) as well as for one that ended twice (2).
    int arrived = 0;
    // After the first point the legs run 2 units along +z, 3 along -x and 3 along -z, so the
    // walker has to turn on the way and not just go straight.
    std::vector<engine::Vec3> route{{2, 0, 0}, {2, 0, 2}, {-1, 0, 2}, {-1, 0, -1}};
    ai->SetAiTarget([&](Tovik::AiBase_Move*) { ++arrived; }, std::span<const engine::Vec3>(route));
    // Stops at the first arrival or after 600 frames, which is ten seconds. The result is not
    // looked at here: a timeout shows in the next check as 0 arrivals.
    engine.RunUntil([&] { return arrived > 0; }, 600);
    EXPECT_EQ(arrived, 1);
    // Goes through the state values 0 to 19 and then the body slots 0 to 5 without looking at the
    // outcome. What is tested is that none of them logs an error, which the check at the end of
    // the loop reads.
    for (int s = 0; s < 20; ++s) ai->SetAiAnimator(static_cast<Tovik::AiState>(s));
    for (int slot = 0; slot < 6; ++slot) ai->SetBody(slot);
    ai->SetModelBoty(1000 + 6);

    Tovik::AiBase_Col& col = *ai->GetAiBase_Col();
    ai->SetRoomType(Tovik::RoomType::ShopRoom);
    col.SetCDTime(2.0f);
    int served = 0;
    // The countdown lasts 2 seconds, or 120 frames, and the run below is 121, one frame over, so
    // the end has fired by then. The callback writes to a local of this loop pass, so it must fire
    // before the pass ends.
    col.BeginRunCD([&](Tovik::AiBase_Move*) { ++served; }, 2.0f, [] {});
    engine.Run(121);
    EXPECT_EQ(served, 1);
    col.ShowBubble2();
    // Ten more seconds let whatever the bubble has started play out before the log is read.
    engine.Run(10 * 60);
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Describe();
    // Shell and model were spawned separately and are given back separately, the child before its
    // parent. The next chapter takes its shell from the same pool.
    pool.Despawn(model);
    pool.Despawn(shell);
  }
}

// Three groups of templates share one log capture: waiters, dance models and effects. The single
// error check at the end therefore covers all of them.
TEST_F(PackedActors, TheShopRoomsWaitersDanceModelsAndEffectsWork) {
  engine::LogCapture log;
  Tovik::PoolMgr& pool = *Tovik::PoolMgr::Ins();
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(i);
    engine::Transform* shell = Tovik::AssetMgr::Ins()->LoadGameobj("WorkerBase");
    ASSERT_NE(shell, nullptr);
    auto* worker = shell->GetComponent<Tovik::WorkerBase_Col>();
    ASSERT_NE(worker, nullptr);
    // The name is a fixed "waiter0" plus one digit, giving waiter01 to waiter09. The scheme holds
    // for single digits only: a 10 would ask for waiter010.
    engine::Transform* model = Tovik::AssetMgr::Ins()->LoadGameobj("waiter0" + std::to_string(i));
    ASSERT_NE(model, nullptr);
    // The load takes just a name, so the model is put under the shell by hand, and before Init is
    // handed both.
    model->SetParent(shell, false);
    worker->Init(model, nullptr);
    for (auto* dir : {worker->dirUpObj.Resolve(), worker->dirRightObj.Resolve(), worker->dirDownObj.Resolve(),
                      worker->dirLeftObj.Resolve()})
      ASSERT_NE(dir, nullptr);
    worker->SetAiDir(Tovik::AiDir::Down);
    // The worker is sent through move first, so that the idle clip checked below is the result of
    // a change to stop and not merely the clip he began with.
    worker->SetAiAnimator(Tovik::AiState::move);
    worker->SetAiAnimator(Tovik::AiState::stop);
    EXPECT_EQ(worker->curAni.Resolve()->currentClip(), "idle");
  }
  for (const char* name : {"wudao-1", "wudao-2", "wudao-3"}) {
    engine::Transform* dance = pool.Spawn(name);
    ASSERT_NE(dance, nullptr) << name;
    auto* yoga = dance->GetComponent<Tovik::YogaCol>();
    ASSERT_NE(yoga, nullptr) << name;
    yoga->OnInit(3, -1);
    std::string shown;
    // Writes one digit per hair object, 1 for active. The expected string thus fixes both the
    // count and the choice: ten entries, with only index 8 switched on for the arguments 3 and -1.
    for (const auto& h : yoga->hair) shown += h.Resolve()->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, "0000000010") << name;
    pool.Despawn(dance);
  }
  std::vector<engine::Ref<engine::Transform>> effects;
  for (const char* name : {"upEff", "gouwushibai", "roomupgrade_eff_N"}) effects.emplace_back(pool.Spawn(name));
  // Three seconds without any despawn call from the test: the effects have to end by themselves.
  // Each reference must then still resolve while its object is inactive, which tells an effect
  // that was put away from one that was destroyed.
  engine.Run(3 * 60);
  for (const auto& e : effects) {
    ASSERT_TRUE(e.Resolve());
    EXPECT_FALSE(e.Resolve()->object()->activeSelf()) << e.Resolve()->object()->name << " is back in its pool";
  }
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Describe();
}

// One log capture spans the cars, the money sound and the speed-up marker, so an error in any of
// these steps fails the last check.
TEST_F(PackedActors, EveryCarDrivesAndTheSceneHelpersWork) {
  engine::LogCapture log;
  // A car finds the car park full; the bubble is pooled with the car.
  const auto nodeAt = [](const engine::Vec3& p) {
    engine::Transform* t = engine::Object::Create("node")->transform();
    t->SetPosition(p);
    return engine::Ref<engine::Transform>(t);
  };
  // An L of two legs, 3 units along x and then 3 along z, so each car has a corner to take. All
  // cars are given the same nodes.
  const std::vector<engine::Ref<engine::Transform>> nodes{nodeAt({0, 0, 0}), nodeAt({3, 0, 0}), nodeAt({3, 0, 3})};
  int arrived = 0;
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
    engine::Transform* t = Tovik::PoolMgr::Ins()->Spawn("Car_" + std::to_string(id));
    ASSERT_NE(t, nullptr) << id;
    auto* car = t->GetComponent<Tovik::CarAi>();
    ASSERT_NE(car, nullptr) << id;
    car->OnInit(id);
    car->SetAiTarget(nodes, [&](Tovik::CarAi*) { ++arrived; });
  }
  engine.Run(120);
  // The id list runs from 1 to 8 and from 10 to 20, which makes 8 + 11 = 19 cars. All of them
  // share one counter and have 120 frames, two seconds, to arrive; change the list and this number
  // changes with it.
  EXPECT_EQ(arrived, 19);
  Tovik::CarAi* car = Tovik::PoolMgr::Ins()->Spawn("Car_1")->GetComponent<Tovik::CarAi>();
  // Whether it shows is its row's roll; the pooled car bubble is made either way.
  car->ShowBubble(Tovik::BubbleType::QueueFull_ParkingLot);
  ASSERT_TRUE(car->aiBubble.Resolve());
  EXPECT_EQ(car->aiBubble.Resolve()->object()->name, "Bubble_car");

  engine::Object* sup = engine::Object::Create("MusicSup");
  auto* music = sup->AddComponent<Tovik::MusicSup>();
  // The list holds a single source. The call for shopRoom1 must put the money clip on entry 0; the
  // later call for shopRoom8 is held only to logging no error.
  music->SceneASList.push_back(engine::Object::Create("shop1")->AddComponent<engine::AudioSource>());
  music->Play3DEffect(Tovik::RoomId::shopRoom1);
  EXPECT_EQ(music->SceneASList[0].Resolve()->clip.Resolve()->name, "money");
  music->Play3DEffect(Tovik::RoomId::shopRoom8);

  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj("SpeedUpUI");
  ASSERT_NE(marker, nullptr);
  auto* speed = marker->GetComponent<Tovik::SpeedUpUI>();
  ASSERT_NE(speed, nullptr);
  speed->OnInit();
  // One frame more than a second, so the marker is also run past a full second before the log is
  // read.
  engine.Run(61);
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Describe();
}

TEST_F(PackedActors, TheDispatcherStartsEveryKindThenLoadsTheSceneObjects) {
  testmall::KeptKinds kept;
  // Spy managers for every kind, noting into one list.
  std::vector<std::string> order;
  std::vector<std::unique_ptr<testmall::TestKindMgr>> kinds;
  for (int k = 1; k <= 9; ++k) {
    auto mgr = std::make_unique<testmall::TestKindMgr>();
    mgr->type = static_cast<Tovik::RoomType>(k);
    testmall::TestKindMgr* raw = mgr.get();
    // The factory notes its number when it is called, not when it is registered, so the list
    // records the order in which the dispatcher asks for the kinds. It returns a plain pointer:
    // the object stays owned by kinds, and moving the unique_ptr there does not change its
    // address.
    Tovik::RoomKinds::Register(mgr->type, [raw, &order, k] {
      order.push_back(std::to_string(k));
      return raw;
    });
    kinds.push_back(std::move(mgr));
  }
  // The start order is not the numeric order of the types: 7 comes before 6. The spies were
  // registered in rising order, so the swap comes from the dispatcher.
  Tovik::RoomMgrController::Ins()->OnInit();
  // ShopRoom, Wc, vending, VIPRoom, CashCheck, Promote, liveRoom, T_Stage, PhotoStudio.
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4", "5", "7", "6", "8", "9"}));
  // Compares the whole call list, so a manager that was started twice, or called in some other
  // way, fails too.
  for (const auto& mgr : kinds) EXPECT_EQ(mgr->calls, std::vector<std::string>{"Init"});
  // The test itself creates none of these objects; they are looked up by name after the dispatcher
  // has run.
  engine::Object* house = engine::Object::Find("WishHouse");
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->tag, "WishHouse");
  ASSERT_EQ(house->transform()->childCount(), 1u);
  EXPECT_EQ(house->transform()->GetChild(0)->object()->name, "WishHouseDownTime");
  EXPECT_EQ(house->transform()->GetChild(0)->object()->tag, "WishHouse");
  EXPECT_NE(engine::Object::Find("SpeedUpUI"), nullptr);
}

// The authored sign, anchor set, pop-up and fountain as the chapter uses
// them: the next shop of a builder mall is built from the pooled sign, the camera
// glides to the anchor of the loaded set and the room opens with its walls;
// the only complaint is the blocker panel, which is not built yet.
TEST_F(PackedActors, ShopOneIsBuiltFromItsSignThroughTheGlideToTheUnlock) {
  testmall::MallBuilder mall;
  Tovik::PlayerDataMgr::SetRoomLevelViews({[] { return 9; }, [] { return 3; }});
  auto* walls = engine::Object::Create("UnlockRoomWallMgr")->AddComponent<Tovik::UnlockRoomWallMgr>();
  engine::Object* shop1 = engine::Object::Create("ShopRoom_1");
  // Switched off beforehand so that its being active after the unlock proves something. Both wall
  // entries point at this one object, so index 0 and index 1 lead to the same check.
  shop1->SetActive(false);
  walls->calssRoom = {shop1, shop1};
  engine::Object* cam = engine::Object::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>()->orthographic = true;
  cam->transform()->SetPosition({0.0f, 30.0f, -20.0f});
  cam->transform()->SetEulerAngles({55.0f, 0.0f, 0.0f});
  cam->AddComponent<engine::TouchCamera>();
  cam->AddComponent<Tovik::CameraExcursion>();
  engine::LogCapture log;
  Tovik::EffectMgr::Ins()->OnInit();
  Tovik::SceneModelEffertPos* anchors = Tovik::EffectMgr::Ins()->ModelEffPos();
  ASSERT_NE(anchors, nullptr);
  EXPECT_EQ(anchors->transform()->position(), (engine::Vec3{-3.0f, 0.0f, 9.97f}));
  EXPECT_EQ(anchors->ShopRoomArr.size(), 9u);
  EXPECT_EQ(anchors->ShopRoomArr[8].size(), 10u) << "a stage per ten levels";
  EXPECT_EQ(anchors->wcEffList[9].size(), 8u) << "a point per stall";

  Tovik::PlayerDataMgr& pd = *Tovik::PlayerDataMgr::Ins();
  // Enough gold for the sign to offer the build, which the CanUnLock check below depends on.
  pd.SetGold(engine::BigInteger(1000000000), false);
  // A new game holds its first room; the sign stands on the next.
  const int next = static_cast<int>(pd.GetAllClassRoomData(-1)->size());
  engine::Transform* signObj = Tovik::PoolMgr::Ins()->Spawn("WaitOpen");
  ASSERT_NE(signObj, nullptr);
  auto* sign = signObj->GetComponent<Tovik::WaitOpen>();
  sign->InitWaitOpen(Tovik::TagType::ShopRoom, next);
  EXPECT_EQ(sign->UnlockTxt_text.Resolve()->text, "Build");
  EXPECT_TRUE(sign->CanUnLock.Resolve()->activeSelf());
  // Worked out before the click, while the camera is still at its starting pose, from the anchor
  // with the same index as the sign.
  const engine::Vec3 target =
      Tovik::GlobalFunction::Ins()->GetCameraMovePos(anchors->LookShopRoomPos[static_cast<size_t>(next)].Resolve());
  sign->OnClickWaitOpen();
  // Half a second has to cover the glide as well as the unlock that follows it; the checks after
  // it read both.
  engine.Run(30);
  EXPECT_TRUE((cam->transform()->position() - target).magnitude() < 1e-3f);
  // The index is zero-based and equals the number of rooms held. With one room saved, next is 1:
  // the manager must have received just "UnlockRoom 1", and the save must then hold 2 rooms.
  EXPECT_EQ(mall.Kind(Tovik::RoomType::ShopRoom).Take(),
            std::vector<std::string>{"UnlockRoom " + std::to_string(next)});
  EXPECT_TRUE(shop1->activeSelf());
  EXPECT_EQ(pd.GetAllClassRoomData(-1)->size(), static_cast<size_t>(next + 1));

  // A sale's pop-up, and the fountain's marker.
  Tovik::EffectMgr::Ins()->PlayShoppingGoldEff(0, shop1->transform(), engine::BigInteger(12345));
  engine::Transform* fountain = Tovik::AssetMgr::Ins()->LoadGameobj("penquan");
  ASSERT_NE(fountain, nullptr);
  EXPECT_EQ(fountain->object()->tag, "fountain");
  engine.Run(40);
  EXPECT_FALSE(fountain->GetComponent<Tovik::PenQuanJewelUI>()->timeUI.Resolve()->activeSelf());
  // Each message is copied because it is lowercased for the search. The cast to unsigned char
  // matters, since tolower is undefined for negative values and bytes outside ASCII can be
  // negative as plain char. A log without errors passes as well.
  for (std::string error : log.Messages(engine::LogType::Error)) {
    for (char& c : error) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(error.find("coveringpanel"), std::string::npos) << error;
  }
  // The callbacks were installed through a static function and would outlast this test, so empty
  // ones take their place.
  Tovik::PlayerDataMgr::SetRoomLevelViews({});
}

}  // namespace
}  // namespace malltest
