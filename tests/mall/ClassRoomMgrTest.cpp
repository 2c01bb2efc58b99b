/*
 * Drives a ClassRoomMgr over nine child rooms and checks the room states, calls, save data and log
 * entries that come out of it. The other room kinds are replaced by spies and three entries of
 * MallServices by lambdas that write to one list. A test sets the save, runs Init, drains the
 * calls Init made, then builds rooms and compares what Calls and States return. The manager works
 * on the shared save and service table, so the service table is put back at the end.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using Tovik::RoomState;
using Tovik::RoomType;

// The order counts: Calls collects the spies in this order, so the expected lists have to be
// written in it.
constexpr RoomType kOthers[] = {RoomType::liveRoom, RoomType::PhotoStudio, RoomType::Wc, RoomType::Promote,
                                RoomType::vending};

const char* Name(RoomType type) {
  switch (type) {
    case RoomType::liveRoom:
      return "liveRoom";
    case RoomType::PhotoStudio:
      return "PhotoStudio";
    case RoomType::Wc:
      return "Wc";
    case RoomType::Promote:
      return "Promote";
    default:
      return "vending";
  }
}

// Nine shop rooms under the manager; the other kinds are spies; the three
// parts note their calls.
class ClassRoomMgrTest : public RoomsFixture {
 protected:
  // Declared first, so it is constructed before the constructor body registers the spies and
  // destroyed after the spies map, since members go in reverse order.
  testmall::KeptKinds kept;
  ClassRoomMgrTest() {
    // Room ids are one above the index here: id 3 is index 2, the first row in the unlock chain
    // that expects "monsters".
    PutTable("AppConst", R"({"unlockMonsterEventRoomId": 3})");
    engine::Object* obj = engine::Object::Create("ClassRoomMgr");
    mgr = obj->AddComponent<Tovik::ClassRoomMgr>();
    for (int i = 0; i < 9; ++i)
      engine::Object::Create("ShopRoom_" + std::to_string(i), obj->transform())->AddComponent<Tovik::ClassRoom>();
    for (RoomType type : kOthers) {
      auto spy = std::make_unique<testmall::TestKindMgr>();
      spy->act = false;
      testmall::TestKindMgr* raw = spy.get();
      // The registration holds a bare pointer while the spies map owns the object, so the spy has
      // to stay in the map for as long as the kind can be looked up.
      Tovik::RoomKinds::Register(type, [raw] { return raw; });
      spies[type] = std::move(spy);
    }
    saved = Tovik::MallServices::Get();
    // Works on a copy so that only the three noted entries change and the rest of the table keeps
    // its functions.
    Tovik::MallServices s = saved;
    s.GuideMgr_CheckTriggerGuide = [this](int step) { calls.push_back("guide " + std::to_string(step)); };
    s.SceneEventMgr_OnStart = [this] { calls.push_back("monsters"); };
    s.HomePagePanel_ShowJewelShopBtn = [this] { calls.push_back("jewel button"); };
    Tovik::MallServices::Get() = s;
  }
  // The lambdas capture this fixture, so they must leave the global table before it is gone.
  ~ClassRoomMgrTest() override { Tovik::MallServices::Get() = saved; }

  std::string States() const {
    std::string out;
    for (const auto& r : mgr->room) {
      const RoomState s = r.Resolve()->roomState;
      // Any state other than open or waiting is written as L, one letter for each room in the
      // manager's order.
      out += s == RoomState::_open ? 'O' : s == RoomState::_waitUnlock ? 'W' : 'L';
    }
    return out;
  }
  // The calls of the spies and the parts since the last look.
  std::vector<std::string> Calls() {
    std::vector<std::string> out;
    // Calls are grouped by kind, with the services' calls last. The result therefore does not show
    // whether a service was called before or after a spy.
    for (RoomType type : kOthers)
      for (const std::string& c : spies[type]->Take()) out.push_back(std::string(Name(type)) + "." + c);
    out.insert(out.end(), calls.begin(), calls.end());
    calls.clear();
    return out;
  }
  // Builds room index as the dispatcher does: the save first, then the unlock.
  void Build(int index) {
    // SetShopRooms takes a count, not an index: Build(4) saves five rooms and then unlocks the
    // fifth.
    SetShopRooms(index + 1);
    mgr->UnlockRoom(index);
  }

  Tovik::ClassRoomMgr* mgr = nullptr;
  std::map<RoomType, std::unique_ptr<testmall::TestKindMgr>> spies;
  std::vector<std::string> calls;
  Tovik::MallServices saved;
};

// The room after the built ones waits and the rest stay locked: 4 built gives four O, one W and
// four L. With 9 built no room is left to wait.
TEST_F(ClassRoomMgrTest, StartStatesFollowTheBuiltPrefix) {
  struct {
    int built;
    const char* states;
  } const cases[] = {
      {0, "OLLLLLLLL"}, {1, "OWLLLLLLL"}, {4, "OOOOWLLLL"}, {9, "OOOOOOOOO"}};  // 0: room 0 opens unsaved
  for (const auto& c : cases) {
    SetShopRooms(c.built);
    // The cases share one manager, so the states of the previous row are wiped before Init runs
    // again.
    for (const auto& r : mgr->room) r.Resolve()->roomState = RoomState::_lock;
    mgr->Init();
    EXPECT_EQ(States(), c.states) << c.built << " built";
  }
}

TEST_F(ClassRoomMgrTest, UnlockChainByTheRoomBuilt) {
  // Starts without the vending machine, so the check after room 4 shows that the unlock itself
  // made the difference in the save.
  SetVending(false);
  SetShopRooms(1);
  mgr->Init();
  // Drops whatever Init caused, so that the first row sees the calls of its own build only.
  Calls();
  struct {
    int index;
    std::vector<std::string> calls;
  } const cases[] = {
      {1, {"jewel button"}},
      {2, {"guide 102", "monsters"}},
      {3, {"monsters"}},
      {4, {"liveRoom.SetWaitOpen 0", "PhotoStudio.SetWaitOpen 0", "vending.UnlockRoom 0", "guide 103", "monsters"}},
      {5, {"Wc.SetWaitOpen 0", "monsters"}},
      {6, {"monsters"}},
      {8, {"Promote.SetWaitOpen 3", "monsters"}},
  };
  // The rows build on each other: each one continues from the save and states that the row before
  // it left.
  for (const auto& c : cases) {
    Build(c.index);
    EXPECT_EQ(Calls(), c.calls) << "room " << c.index;
    EXPECT_EQ(mgr->room[c.index].Resolve()->roomState, RoomState::_open) << c.index;
    // Index 8 is the last of the nine rooms, so there is no next room to look at.
    if (c.index < 8) {
      EXPECT_EQ(mgr->room[c.index + 1].Resolve()->roomState, RoomState::_waitUnlock) << c.index;
    }
    if (c.index == 4) {
      EXPECT_TRUE(Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->VendingMachineSave);
    }
  }
}

TEST_F(ClassRoomMgrTest, AFinishedGuideIsNotStartedAgain) {
  SetShopRooms(1);
  mgr->Init();
  Tovik::PlayerDataMgr::Ins()->CheckGuideRate(Tovik::GuideStep::GuideNull);  // makes the record
  // Marks the step as done before room 2 is built, the room that asks for guide 102 in the chain
  // test.
  Data().gameGuideRate->InsertOrAssign(static_cast<int32_t>(Tovik::GuideStep::unlockTechnical), true);
  Calls();
  Build(2);
  // Only the guide call is ruled out; other calls of this room, such as "monsters", may still
  // come.
  for (const std::string& c : Calls()) EXPECT_NE(c, "guide 102");
}

TEST_F(ClassRoomMgrTest, ChapterTwoStartsNoMonstersAndShowsNoButton) {
  PlayChapter2();
  // Lowers the threshold so that room index 1 is already past it. Together with the jewel button
  // this room shows in the chain test, only the chapter is left to explain the silence.
  PutTable("AppConst", R"({"unlockMonsterEventRoomId": 1})");
  SetShopRooms(1);
  mgr->Init();
  Calls();
  Build(1);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ClassRoomMgrTest, BadIndicesLogAndChangeNothing) {
  SetShopRooms(1);
  mgr->Init();
  // 9 is the first index past the nine rooms; the next two calls try a negative index and one far
  // beyond the end, each with its own log text.
  mgr->UnlockRoom(9);
  mgr->UpdateRoomLevel(-1);
  mgr->UnlockRoomSit(12);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "解锁房间有误"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "房间升级有误"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "解锁房间凳子"));
  EXPECT_EQ(States(), "OWLLLLLLL");
}

// Uses no fixture, so nothing in this test registers the kind before it is looked up.
TEST(ShopRoomKind, IsRegisteredWhenTheMallLoads) { EXPECT_NE(Tovik::RoomKinds::Get(RoomType::ShopRoom), nullptr); }

}  // namespace
}  // namespace malltest
