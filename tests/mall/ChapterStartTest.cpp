// The chapter scene's start-up: its steps in order (seen through spy parts,
// the car park, the loads and the camera calls), the tutorial or the offline
// revenue, the retention event, the double-income correction and the
// spawner's first frame on the builder mall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpawnerFixture.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameServices.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "tables/TableContext.hpp"

namespace malltest {

// The chapter controller with the camera and effects calls noted.
class SpyChapterScene : public Tovik::ChapterSceneColl {
 public:
  // Static because the component is created by AddComponent, which runs the start-up before the
  // caller gets the instance. It must point to a list before that; while it is null, notes are
  // dropped.
  static inline std::vector<std::string>* journal = nullptr;

 protected:
  void EffectMgr_OnInit() override { Note("EffectMgr.OnInit"); }
  void CameraExcursion_OnInit() override { Note("CameraExcursion.OnInit"); }
  // Notes the kind and room index as plain numbers, so "camera 0 4 at once" means kind 0, room 4,
  // without a glide. The override replaces the call, so no camera moves.
  void CameraExcursion_UpdateChangeCamPos(int kind, int roomIndex, bool immediateChange) override {
    Note("camera " + std::to_string(kind) + " " + std::to_string(roomIndex) + (immediateChange ? " at once" : ""));
  }

 private:
  static void Note(std::string what) {
    if (journal) journal->push_back(std::move(what));
  }
};
ENGINE_COMPONENT(SpyChapterScene, Tovik::ChapterSceneColl, "malltest")

namespace {

using Tovik::ChapterSceneColl;
using Tovik::GuideStep;

// Replaces the services that the start-up calls with spies that all write to one list, so the
// order across unrelated parts can be read from it. The services are global, hence the copies kept
// in the private members.
class ChapterStart : public SpawnerFixture {
 protected:
  ChapterStart()
      : mall_(Tovik::MallServices::Get()),
        data_(Tovik::PlayerDataMgr::Services()),
        screens_(Tovik::SaveMgr::Screens()),
        game_(Tovik::GameServices::Get()) {
    // The initialisers above have already copied the services, so everything replaced from here on
    // can be put back.
    SpyChapterScene::journal = &steps;
    shop->journal = &steps;
    mall.carPark.journal = &steps;
    Tovik::MallServices& parts = Tovik::MallServices::Get();
    parts.StoreSDkMgr_SignSDK = Spy("StoreSDkMgr.SignSDK");
    parts.SpecialEventMgr_Init = Spy("SpecialEventMgr.Init");
    parts.TouchAdMgr_Init = Spy("TouchAdMgr.Init");
    parts.SceneEventMgr_OnStart = Spy("SceneEventMgr.OnStart");
    parts.GuideMgr_OnInit = Spy("GuideMgr.OnInit");
    // Whether the game counts as begun is asked at the moment of the call. The suffix thus records
    // on which side of that switch the step ran.
    parts.TaskManager_OnInit = [this] {
      steps.push_back(std::string("TaskManager.OnInit") + (Tovik::SaveMgr::Screens().IsGameBegin() ? " begun" : ""));
    };
    // A copy with one function exchanged; the other player data services stay as the base fixture
    // set them.
    Tovik::PlayerDataServices below = data_;
    below.RobotMgr_OnInit = Spy("RobotMgr.OnInit");
    Tovik::PlayerDataMgr::SetServices(below);
    Tovik::SaveMgrScreens screens = screens_;
    // Answers that no offline panel is showing, so the offline revenue can reach the ShowCovering
    // spy.
    screens.IsOfflinePanelShowing = [] { return false; };
    screens.ShowCovering = Spy("offline revenue");
    Tovik::SaveMgr::SetScreens(screens);
    Tovik::GameServices::Get().SendEvent = [this](const std::string& name, const std::string&, const std::string&) {
      steps.push_back(name + (Tovik::SaveMgr::Screens().IsGameBegin() ? " begun" : ""));
    };
    // The defaults for a plain start: one shop room and a previous start one day ago, which is why
    // the full list below contains camera 5 0 and Retention_2.
    SetFlow(2);
    SetShopRooms(1);
    PlayedDaysAgo(1);
  }
  ~ChapterStart() override {
    // The spies hold this fixture's address and write to its list. They are taken out here, while
    // the list still exists, because members are destroyed right after this body and the base
    // fixture after them.
    SpyChapterScene::journal = nullptr;
    Tovik::MallServices::Get() = mall_;
    Tovik::PlayerDataMgr::SetServices(data_);
    Tovik::SaveMgr::SetScreens(screens_);
    Tovik::GameServices::Get() = game_;
  }

  std::function<void()> Spy(std::string name) {
    // The name is captured by value, since the parameter is gone when the service is called.
    return [this, name] { steps.push_back(name); };
  }
  // The previous chapter start, that many whole days before now.
  void PlayedDaysAgo(double days) { Data().playGameDay = Tovik::TimeHelp::Now().AddDays(-days); }
  // A new chapter scene controller: its creation runs the start-up.
  SpyChapterScene& StartChapter() {
    // Emptied before the controller is made, as the start-up adds its steps during AddComponent;
    // clearing afterwards would lose them.
    steps.clear();
    // Destroyed immediately and not at the end of the frame, so two controllers do not exist side
    // by side. On the first start the reference is empty and nothing is destroyed.
    if (engine::Object* old = scene_.Resolve()) engine::DestroyImmediate(old);
    engine::Object* obj = engine::Object::Create("ChapterSceneColl");
    scene_ = obj;
    return *obj->AddComponent<SpyChapterScene>();
  }
  // Keeps the steps in their order. The break adds a step once even if several prefixes fit it.
  std::vector<std::string> Only(std::initializer_list<std::string_view> prefixes) const {
    std::vector<std::string> out;
    for (const std::string& s : steps)
      for (std::string_view p : prefixes)
        if (s.starts_with(p)) {
          out.push_back(s);
          break;
        }
    return out;
  }

  std::vector<std::string> steps;

 private:
  Tovik::MallServices mall_;
  Tovik::PlayerDataServices data_;
  Tovik::SaveMgrScreens screens_;
  Tovik::GameServices game_;
  engine::Ref<engine::Object> scene_;
};

TEST_F(ChapterStart, TheStepsRunInTheirOrder) {
  // The list is static and may be filled by an earlier start; without the reset the spy below
  // would report "after" regardless of the order.
  Tovik::TechSkillEff::skillEffList.reset();
  Tovik::MallServices::Get().StoreSDkMgr_SignSDK = [this] {
    steps.push_back(std::string("StoreSDkMgr.SignSDK") + (Tovik::TechSkillEff::skillEffList ? " after" : " before") +
                    " the skill bonuses");
  };
  EXPECT_FALSE(Tovik::SaveMgr::Screens().IsGameBegin());
  ChapterSceneColl& scene = StartChapter();
  // Compares the whole list, so a missing, additional or moved step fails. The retention event
  // says begun and comes after the task manager, which still runs before the switch.
  EXPECT_THAT(steps,
              testing::ElementsAre("load AiPath_1", "load RoomModel_1", "StoreSDkMgr.SignSDK before the skill bonuses",
                                   // The room managers' start loads the scene props.
                                   "load penquan", "load WishHouse", "load WishHouseDownTime", "load SpeedUpUI",
                                   "carPark OnInit", "carPark FakeData none", "carPark AllotFakeData",
                                   "EffectMgr.OnInit", "RobotMgr.OnInit", "SpecialEventMgr.Init", "TouchAdMgr.Init",
                                   "SceneEventMgr.OnStart", "CameraExcursion.OnInit", "offline revenue", "camera 5 0",
                                   "TaskManager.OnInit", "Retention_2 begun", "load Chapter1UI"));
  // Filled by now, while the SDK step saw it empty: the bonuses are set up between that step and
  // the end of the start-up.
  EXPECT_TRUE(Tovik::TechSkillEff::skillEffList);
  EXPECT_TRUE(Tovik::AIGenerator::Ins()->CreateAi);
  EXPECT_EQ(ChapterSceneColl::Ins(), &scene);
  EXPECT_TRUE(scene.GameBegin);
  EXPECT_TRUE(Tovik::SaveMgr::Screens().IsGameBegin()) << "installed as the save's question";
  // The car park's labels are the children of the chapter's UI object, on the world canvas.
  ASSERT_TRUE(scene.ParkingText_Down.Resolve() && scene.ParkingText_Up_left.Resolve() &&
              scene.ParkingText_Up_right.Resolve());
  EXPECT_EQ(scene.ParkingText_Up_right.Resolve()->object()->name, "UpRight");
  const engine::Transform* labels = scene.ParkingText_Down.Resolve()->transform()->parent();
  EXPECT_EQ(labels->parent(), Tovik::WordUIMgr::Ins()->transform());
  EXPECT_EQ(scene.wordCanvas(), Tovik::WordUIMgr::Ins()->object());
}

// Chapter 1 counts as over from rate 5 on, chapter 2 from 11: only then are
// the offline revenue and the camera's first place offered.
TEST_F(ChapterStart, TheTutorialRunsUntilTheChaptersOwnEndAndOnlyThenTheOfflineRevenueIsOffered) {
  struct Case {
    int chapter;
    GuideStep rate;
    bool over;
  };
  // The chapter 1 rows must come first, because the loop switches to chapter 2 once and does not
  // go back. Rate guideOver appears for both chapters with opposite results, which shows that the
  // limit depends on the chapter.
  for (const Case& c : {Case{1, GuideStep::UpdateShopRoom, false}, Case{1, GuideStep::guideOver, true},
                        Case{1, GuideStep::guideOver_2, true}, Case{2, GuideStep::guideOver, false},
                        Case{2, GuideStep::FirstSigninGame_2, false}, Case{2, GuideStep::guideOver_2, true}}) {
    SCOPED_TRACE(testing::Message() << "chapter " << c.chapter << ", rate " << static_cast<int>(c.rate));
    if (c.chapter == 2 && Data().curChapter != 2) {
      PlayChapter2();
      // The tables must answer for chapter 2 before the flow and shop rooms are set again for it.
      Tovik::TableContext::SetCurrentChapterProvider([] { return 2; });
      SetFlow(2);
      SetShopRooms(1);
    }
    SetGuide(c.rate);
    StartChapter();
    // Looks at the three exclusive steps only: either the tutorial starts, or the offline revenue
    // and the camera follow, in that order.
    const std::vector<std::string> seen = Only({"GuideMgr", "offline", "camera"});
    if (c.over) {
      EXPECT_THAT(seen, testing::ElementsAre("offline revenue", "camera 5 0"));
    } else {
      EXPECT_THAT(seen, testing::ElementsAre("GuideMgr.OnInit"));
    }
  }
}

TEST_F(ChapterStart, ACameraGoesToTheDoorWithOneShopAtMostElseStraightToTheLastShop) {
  // The last shop's index is the number of shops less one, so 2 shops give room 1 and 5 give room
  // 4. With 0 or 1 shop the camera takes kind 5, room 0, as a glide.
  for (const auto& [shops, camera] :
       {std::pair{0, "camera 5 0"}, {1, "camera 5 0"}, {2, "camera 0 1 at once"}, {5, "camera 0 4 at once"}}) {
    SCOPED_TRACE(shops);
    SetShopRooms(shops);
    StartChapter();
    EXPECT_THAT(Only({"camera"}), testing::ElementsAre(camera));
  }
}

// n = whole days since the previous start + 1; 2 to 7 and 14 send an event.
TEST_F(ChapterStart, RetentionCountsDaysSinceThePreviousStartDay) {
  PlayedDaysAgo(0);
  StartChapter();
  EXPECT_TRUE(Only({"Retention"}).empty()) << "a second start the same day";
  // Reads back what the start-up stored: it replaces the previous start's time with today's, so a
  // further start counts from today.
  const engine::DateTime stamped = Data().playGameDay;
  EXPECT_EQ(stamped, Tovik::TimeHelp::Now().Date().AddSeconds(1.0)) << "today at 00:00:01";

  // The day after: one second before 00:00:01 is still the same day.
  Data().playGameDay = Tovik::TimeHelp::Now().AddDays(-1).AddSeconds(1.0);
  StartChapter();
  EXPECT_TRUE(Only({"Retention"}).empty());
  Data().playGameDay = Tovik::TimeHelp::Now().AddDays(-1);
  StartChapter();
  EXPECT_THAT(Only({"Retention"}), testing::ElementsAre("Retention_2 begun"));

  // Runs past both ends of the sending range: k = 6 gives n = 7 and sends, k = 7 gives 8 and does
  // not, k = 13 gives 14 and sends, and k = 14 gives 15 and is silent again.
  for (int k = 2; k <= 14; ++k) {
    SCOPED_TRACE(k);
    PlayedDaysAgo(k);
    StartChapter();
    const bool sends = k <= 6 || k == 13;
    if (sends) {
      EXPECT_THAT(Only({"Retention"}), testing::ElementsAre("Retention_" + std::to_string(k + 1) + " begun"));
    } else {
      EXPECT_TRUE(Only({"Retention"}).empty());
    }
  }
}

// The countdown loses the whole seconds away, never below 0, then runs on scaled time.
TEST_F(ChapterStart, DoubleIncomeLosesTheTimeAwayAndCountsDownAfterwards) {
  for (const auto& [away, left] : {std::pair{1000, 0.0f}, {100, 500.0f}, {0, 600.0f}}) {
    SCOPED_TRACE(away);
    Tovik::StoreDataSave& store = *Tovik::PlayerDataMgr::Ins()->GetStoreData();
    store.DoubleIncome_DownTime = 600.0f;
    // The extra half second keeps the whole seconds at the intended number when the clock moves on
    // a little before the start-up reads it: 100.5 s still counts as 100. The 1000 s case exceeds
    // the 600 left and stops at 0.
    store.DoubleIncomeTime = Tovik::TimeHelp::Now().AddSeconds(-away - 0.5);
    ChapterSceneColl& scene = StartChapter();
    EXPECT_FLOAT_EQ(store.DoubleIncome_DownTime, left);
    // The controller holds the very save object changed here, so its countdown is written straight
    // into the player's data.
    EXPECT_EQ(scene.storeSave.get(), &store);
    // 60 frames take off one second, so 500 becomes 499, and a countdown already at 0 stays there.
    Run(60);
    EXPECT_NEAR(store.DoubleIncome_DownTime, left > 0 ? left - 1.0f : 0.0f, 1e-3f);
  }
}

// A chapter on the builder mall: the first walker comes in the first frame
// and walks from the start of his route.
TEST_F(ChapterStart, OnTheBuilderMallWalkersComeInTheFirstAllowedFrame) {
  SetFlow(20);
  StartChapter();
  // The start-up itself creates no walkers; it only allows them, and the first appears when a
  // frame runs.
  EXPECT_TRUE(Alive().empty());
  Run(1);
  ASSERT_EQ(Alive().size(), 1u);
  EXPECT_EQ(Walk(Alive()[0]), *mall.Roads().in_otherPosTODoor_Path);
  // The same first frame asks the car park for a car as well, as the last call it received.
  EXPECT_EQ(mall.carPark.calls.back(), "GeneratorCar 2");
}

}  // namespace
}  // namespace malltest
