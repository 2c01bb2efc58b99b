/*
 * Covers the live rooms from unlocking to payment: start states, the choice of queue line, full
 * rooms, the walks to and from each bed, and the gold for a rest. Most tests take rooms from the
 * shared fixture and step a customer through his walk with Arrive, which stands for reaching the
 * next goal. The path tests build a single room by hand, with coordinates that reveal which point
 * was used. Saves are stored before a room is initialised, since its state and places come from
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "mall/LiveRooms/LiveRoomPath.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using engine::Vec3;
using Tovik::LiveRoomPath;
using Tovik::RoomState;
using Tovik::RoomType;

// Three live rooms of six beds on the builder mall, five shop rooms built.
class LiveRoomTest : public LiveMallFixture {
 protected:
  LiveRoomTest() {
    // The template of the sign that a waiting room puts up.
    assets->Add("WaitOpen");
    BuildMall({RoomType::liveRoom});
    SetShopRooms(5);
  }
  Tovik::LiveRoomMgr& Mgr() { return *Tovik::LiveRoomMgr::Ins(); }
  std::string States() {
    std::string out;
    for (const auto& r : Mgr().room) {
      const RoomState s = r.Resolve()->roomState;
      // Every state other than open and waiting reads as 'L'.
      out += s == RoomState::_open ? 'O' : s == RoomState::_waitUnlock ? 'W' : 'L';
    }
    return out;
  }
};

TEST_F(LiveRoomTest, StartStatesFollowTheShopRoomsAndTheSaves) {
  // Without saves, room 0 waits from five shop rooms on. A saved room is open even at four, and
  // the room after it waits. The cases are ordered so that no room has to step back: "LLL", "WLL",
  // "OWL", "OWL", "OOW", "OOO".
  struct {
    int shops;
    std::vector<int> saves;
    const char* states;
  } const cases[] = {
      {4, {}, "LLL"}, {5, {}, "WLL"}, {4, {2}, "OWL"}, {5, {2}, "OWL"}, {6, {2, 2}, "OOW"}, {9, {2, 2, 2}, "OOO"},
  };
  SetShopRooms(4);  // the rooms only move forward: from all locked
  MakeLiveRooms(3, 6, {});
  for (const auto& c : cases) {
    SetShopRooms(c.shops);
    auto list = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::LiveRoomSave>>>();
    for (size_t i = 0; i < c.saves.size(); ++i) {
      auto save = std::make_shared<Tovik::LiveRoomSave>();
      save->id = static_cast<int>(i) + 1;
      save->Level = std::make_shared<engine::nrbf::Array<int32_t>>(10, 0);
      (*save->Level)[0] = c.saves[i];
      list->push_back(save);
    }
    Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->LiveRoomSaveList = list;
    // Drops the save each room still holds from the case before, so that Init takes the one in the
    // new list.
    for (const auto& r : Mgr().room) r.Resolve()->liveRommSave = nullptr;
    Mgr().Init();
    EXPECT_EQ(States(), c.states) << c.shops << " shops, " << c.saves.size() << " saves";
    for (const auto& r : Mgr().room) {
      const Tovik::LiveRoom& room = *r.Resolve();
      // The sign stands exactly on a waiting room.
      const engine::Transform* sign = room.waitOpen.Resolve();
      EXPECT_EQ(sign != nullptr, room.roomState == RoomState::_waitUnlock) << room.index;
      if (sign) {
        EXPECT_EQ(sign->position(), room.transform()->position());
      }
      // The places are the beds bought, entry 0 of the levels; a room without a save has none.
      EXPECT_EQ(room.GetPath()->maxAiCount, room.liveRommSave ? (*room.liveRommSave->Level)[0] : 0);
    }
  }
}

TEST_F(LiveRoomTest, RoomZeroUsesItsSecondLineWhileAtMostFourShopRoomsAreBuilt) {
  MakeLiveRooms(2, 6, {2});
  for (auto [shops, line] : {std::pair{4, 1}, {5, 0}, {7, 0}}) {
    SetShopRooms(shops);
    EXPECT_EQ(Live(0).ArrivalLine(), Live(0).GetQueueLine(line)) << shops;
  }
  EXPECT_EQ(Live(1).ArrivalLine(), Live(1).GetQueueLine(0));
  EXPECT_EQ(Live(1).queueLineArr.size(), 1u);
}

TEST_F(LiveRoomTest, AFullRoomPassesHimToTheRoomWithTheMostFreePlaces) {
  // Beds bought are 2, 2 and 3. With room 0 filled by hand, 0, 2 and 3 places are free, so room 2
  // must win over the nearer room 1.
  MakeLiveRooms(3, 6, {2, 2, 3});
  Live(0).GetPath()->CurAiCount = 2;
  Live(1).GetPath()->CurAiCount = 0;  // 2 free
  Live(2).GetPath()->CurAiCount = 0;  // 3 free
  Tovik::AiBase_Move* ai = NewAi(Vec3(-25, 0, -40));
  Mgr().CheckQueueLine(0, ai);
  testmall::Arrive(*ai);  // room 0's check point: full
  testmall::Arrive(*ai);  // room 2's check point: slot 0 walks in
  EXPECT_EQ(ai->roomIndex, 2);
  EXPECT_EQ(ai->inRoomType, RoomType::liveRoom);
  EXPECT_EQ(Live(2).GetPath()->CurAiCount, 1);
  // He was turned away at the check point and never took a place in room 0's line.
  EXPECT_EQ(Live(0).GetQueueLine(0)->QueueCount_cur, 0);
}

TEST_F(LiveRoomTest, AllOpenRoomsFullSendHimOn) {
  // One bed in each of the two saved rooms, both taken below; the third room has no save and can't
  // take him in.
  MakeLiveRooms(3, 6, {1, 1});
  Live(0).GetPath()->CurAiCount = 1;
  Live(1).GetPath()->CurAiCount = 1;
  Tovik::AiBase_Move* ai = NewAi(Vec3(-25, 0, -40));
  Mgr().CheckQueueLine(1, ai);
  testmall::Arrive(*ai);
  // With no room left he gets the mall's way out, and the line he came to stays empty.
  EXPECT_EQ(Walk(ai), *mall->Roads().out_cashCheck2_path);
  EXPECT_EQ(Live(1).GetQueueLine(0)->QueueCount_cur, 0);
}

TEST(LiveRoomPathTables, BedWalksAndTheOtherExitTable) {
  // The result is the index of the entry point on the way to the bed. Bed 0 has -1 because it is
  // walked to directly, but bed 6 has -1 as well and is refused by EnterDoor, so -1 alone doesn't
  // say that a bed can be reached.
  EXPECT_EQ(LiveRoomPath::BedVia(0), -1);
  EXPECT_EQ(LiveRoomPath::BedVia(1), 0);
  EXPECT_EQ(LiveRoomPath::BedVia(2), 2);
  EXPECT_EQ(LiveRoomPath::BedVia(3), 0);
  EXPECT_EQ(LiveRoomPath::BedVia(4), 1);
  EXPECT_EQ(LiveRoomPath::BedVia(5), 2);
  EXPECT_EQ(LiveRoomPath::BedVia(6), -1);
  // Beds 0-6 per room: "D" direct, "0"/"1" by that exit point, "-" no walk.
  const char* const rooms[] = {"--D--0-", "-D-0---", "0D11111", "D001111", "0D10111", "-D-D---", "0D1D011", "00D0D11"};
  // Runs one room past the table: room 8 must give no walk for any bed. In room 0, "--D--0-" means
  // that bed 2 leaves directly, bed 5 by exit point 0, and the others have no such walk.
  for (int room = 0; room < 9; ++room) {
    std::string got;
    for (int bed = 0; bed < 7; ++bed) {
      const int v = LiveRoomPath::SpecialExitVia(room, bed);
      got += v == LiveRoomPath::kNoExit ? '-' : v == LiveRoomPath::kDirect ? 'D' : static_cast<char>('0' + v);
    }
    EXPECT_EQ(got, room < 8 ? rooms[room] : "-------") << "room " << room;
  }
}

// One live room with known points: bed k's lying spot (k, 0, 10), bedside
// (k, 0, 11), approach (k, 0, 12); entry points (100 + i, 0, 0), exit points
// (200 + i, 0, 0); one door point each way, (50, 0, 0) and (60, 0, 0).
class LiveRoomPathTest : public LiveMallFixture {
 protected:
  LiveRoomPathTest() { BuildMall({RoomType::liveRoom}); }

  void Build(int seats, int bought) {
    auto list = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::LiveRoomSave>>>();
    // Kept as a member so that a test can change the beds bought after the room is initialised.
    save = std::make_shared<Tovik::LiveRoomSave>();
    save->id = 1;
    save->Level = std::make_shared<engine::nrbf::Array<int32_t>>(10, 0);
    (*save->Level)[0] = bought;
    save->curTime = 1000;  // nobody leaves on his own
    list->push_back(save);
    Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->LiveRoomSaveList = list;
    engine::Object* r = engine::Object::Create("LiveRoom");
    engine::Object::Create("queueLine", r->transform());
    engine::Object* p = engine::Object::Create("path", r->transform());
    path = p->AddComponent<LiveRoomPath>();
    // Makes a named group under the path with n numbered children, child i placed at at(i).
    auto group = [&](const char* name, int n, auto at) {
      engine::Object* g = engine::Object::Create(name, p->transform());
      for (int i = 0; i < n; ++i)
        engine::Object::Create(std::to_string(i), g->transform())->transform()->SetPosition(at(i));
      return g;
    };
    engine::Object* sits = group("SitPoints", seats, [](int k) { return Vec3(k, 0, 10); });
    // Child j of a seat stands at z = 10 + j: 0 is the lying spot, 1 the bedside and 2 the
    // approach.
    for (int k = 0; k < seats; ++k)
      for (int j = 0; j < 3; ++j)
        engine::Object::Create(std::to_string(j), sits->transform()->GetChild(k))
            ->transform()
            ->SetPosition(Vec3(k, 0, 10 + j));
    group("EnterSitPoints", 3, [](int i) { return Vec3(100 + i, 0, 0); });
    group("ExitSitPoints", 3, [](int i) { return Vec3(200 + i, 0, 0); });
    group("EnterDoorPoints", 1, [](int) { return Vec3(50, 0, 0); });
    group("ExitDoorPoints", 1, [](int) { return Vec3(60, 0, 0); });
    room = r->AddComponent<Tovik::LiveRoom>();
    // Comes last, when the save and all the points are in place; the room starts open as room 0.
    room->Init(RoomState::_open, 0);
  }
  // Beds below `bed` taken, then he comes in and walks to the next.
  Tovik::AiBase_Move* EnterTo(int bed) {
    // Marks the lower beds as taken and sets the count to match, so the first free bed is `bed`:
    // for 3, beds 0 to 2 are taken and the count is 3.
    for (int k = 0; k < bed; ++k) path->isCanComeIn[k] = false;
    path->CurAiCount = bed;
    Tovik::AiBase_Move* ai = NewAi(Vec3(40, 0, 0));
    path->EnterDoor(ai);
    testmall::Arrive(*ai);  // through the door
    return ai;
  }

  LiveRoomPath* path = nullptr;
  Tovik::LiveRoom* room = nullptr;
  Tovik::SaveRef<Tovik::LiveRoomSave> save;
};

TEST_F(LiveRoomPathTest, EveryBedIsWalkedInAndOutByItsPoints) {
  // Bed 4 goes by entry point 1: in over (101, 0, 0), its approach and its bedside, then out over
  // the approach, exit point (201, 0, 0) and the door at (60, 0, 0). Bed 0 skips the entry and
  // exit points.
  struct {
    int bed;
    std::vector<Vec3> in, out;
  } const cases[] = {
      {0, {{0, 0, 12}, {0, 0, 11}}, {{0, 0, 12}, {60, 0, 0}}},
      {1, {{100, 0, 0}, {1, 0, 12}, {1, 0, 11}}, {{1, 0, 12}, {200, 0, 0}, {60, 0, 0}}},
      {2, {{102, 0, 0}, {2, 0, 12}, {2, 0, 11}}, {{2, 0, 12}, {202, 0, 0}, {60, 0, 0}}},
      {3, {{100, 0, 0}, {3, 0, 12}, {3, 0, 11}}, {{3, 0, 12}, {200, 0, 0}, {60, 0, 0}}},
      {4, {{101, 0, 0}, {4, 0, 12}, {4, 0, 11}}, {{4, 0, 12}, {201, 0, 0}, {60, 0, 0}}},
      {5, {{102, 0, 0}, {5, 0, 12}, {5, 0, 11}}, {{5, 0, 12}, {202, 0, 0}, {60, 0, 0}}},
  };
  Build(6, 6);
  for (const auto& c : cases) {
    Tovik::AiBase_Move* ai = EnterTo(c.bed);
    EXPECT_EQ(Walk(ai), c.in) << "bed " << c.bed;
    // Reaching the bedside puts him on the lying spot and stores the bed in queueIndex, which
    // ExitDoor needs to pick the way back.
    testmall::Arrive(*ai);
    EXPECT_EQ(ai->transform()->position(), Vec3(c.bed, 0, 10)) << "placed on the lying spot";
    EXPECT_EQ(ai->GetAiState(), Tovik::AiState::Lie);
    EXPECT_EQ(ai->queueIndex, c.bed);
    path->ExitDoor(ai);
    EXPECT_EQ(ai->transform()->position(), Vec3(c.bed, 0, 11)) << "placed at the bedside";
    EXPECT_EQ(Walk(ai), c.out) << "bed " << c.bed;
    EXPECT_TRUE(path->isCanComeIn[c.bed]);
    // He is counted out again, which leaves the beds that EnterTo marked as taken.
    EXPECT_EQ(path->CurAiCount, c.bed);
    // EnterTo marks beds as taken but frees none, so they are cleared here for the next case.
    for (int k = 0; k < 6; ++k) path->isCanComeIn[k] = true;
  }
}

TEST_F(LiveRoomPathTest, ABedPastFiveOrNoFreeBedTurnsHimAway) {
  struct {
    // First case: beds 0 to 5 are taken, and bed 6, though bought and free, has no walk. Second
    // case: three beds are bought but the scene has two seats, both taken, so the count of 2 is
    // below the 3 places and still no bed is free.
    int seats, bought, taken;
  } const cases[] = {{7, 7, 6}, {2, 3, 2}};
  for (const auto& c : cases) {
    Build(c.seats, c.bought);
    Tovik::AiBase_Move* ai = EnterTo(c.taken);
    // Neither the count nor the customer list may keep a trace of him.
    EXPECT_EQ(path->CurAiCount, c.taken) << c.seats;
    EXPECT_TRUE(path->GetAllCustomer().empty()) << c.seats;
    EXPECT_EQ(Walk(ai), *mall->Roads().out_cashCheck2_path) << c.seats;
    if (c.seats > 6) {
      EXPECT_TRUE(path->isCanComeIn[6]);
    }
  }
}

TEST_F(LiveRoomPathTest, BoughtBedsAreThePlacesAndTheListedRoomsComeInWithoutWalking) {
  Build(6, 2);
  EXPECT_EQ(path->maxAiCount, 2);
  (*save->Level)[0] = 3;
  // The places don't follow the save by themselves; this call reads the beds bought again, 2
  // becoming 3.
  path->UnlockSit();
  EXPECT_EQ(path->maxAiCount, 3);
  Tovik::AiBase_Move* ai = NewAi();
  // He is counted and listed like anyone who came in, but gets no walk.
  path->AssignAiComeToRoom(ai);
  EXPECT_EQ(path->CurAiCount, 1);
  EXPECT_EQ(path->GetAllCustomer(), std::vector<Tovik::AiBase_Move*>{ai});
  EXPECT_TRUE(Walk(ai).empty());
  // The ordinary exit from bed 5 goes by point 2, at (202, 0, 0); the special table sends it by
  // point 0, at (200, 0, 0).
  ai->queueIndex = 5;  // room 0: bed 5 leaves by exit point 0
  EXPECT_TRUE(path->SpecialHandling_Exit(ai, true));
  EXPECT_EQ(Walk(ai), (std::vector<Vec3>{{5, 0, 11}, {5, 0, 12}, {200, 0, 0}, {60, 0, 0}}));
  // Bed 1 has no entry in room 0's table, so the call answers false and the bed is left to the
  // ordinary exit.
  ai->queueIndex = 1;
  EXPECT_FALSE(path->SpecialHandling_Exit(ai, true));
}

// The rest's pay, with the bonus part answering 12345 for the room asked.
class LiveRoomPayTest : public LiveRoomTest {
 protected:
  LiveRoomPayTest() {
    PutTable("TouchAd_1", R"([{"ID": 3, "RweardNumCoe": [1, 20]}])");
    MakeLiveRooms(2, 6, {6, 6});
    // Differs from the bonus part's 12345, so the gold paid tells which source was used.
    LiveSave(1)->curEarning = 777;
  }
};

TEST_F(LiveRoomPayTest, EveryRestPaysThroughTheCelebrationSuperTouristAndMonsterFactors) {
  // Fractions are cut after each factor, before the next one applies: the third case doubles the
  // whole 9863, not 9863.6. The monster case shows that an addRevenue of 0 doesn't reduce the pay.
  struct {
    const char* name;
    bool part, celebration, superTourist, monster;
    float addRevenue;
    const char* gold;
  } const cases[] = {
      {"plain", true, false, false, false, 1, "12345"},
      // (100 - 20) x 0.01 cuts to 0.799: 12345 x 0.799 = 9863.6
      {"celebration at 20", true, true, false, false, 1, "9863"},
      // 9863 x 2 = 19726, x 1.100 = 21698.6
      {"a 10 % skill-4 super tourist in the celebration", true, true, true, false, 1, "21698"},
      {"a monster with addRevenue 0", true, false, false, true, 0, "12345"},
      {"the saved earning without the bonus part", false, false, false, false, 1, "777"},
  };
  // Set for all the cases, yet the plain one still pays 12345: the 10 % counts for super tourists.
  SetSkill(Tovik::TechType::skill4, 10);
  for (const auto& c : cases) {
    Tovik::MallServices s = savedServices;
    std::vector<int> asked;
    if (c.part)
      s.SkillBonusMgr_GetLiveRoomRevenue = [&asked](int i) {
        // Records the room asked for; the check below wants exactly one question, about room 1.
        asked.push_back(i);
        return BigInteger(12345);
      };
    Tovik::MallServices::Get() = s;
    SetCelebration(c.celebration);
    Customer& who = customers.emplace_back(MakeCustomer(Vec3(-30, 0, -30)));
    Tovik::AiBase_Move* ai = &who.Ai();
    ai->superTourist = c.superTourist;
    ai->isMonster = c.monster;
    ai->addRevenue = c.addRevenue;
    ASSERT_TRUE(Mgr().GoIntoRoom(1, ai));
    testmall::Arrive(*ai);  // the door
    testmall::Arrive(*ai);  // the bed
    engine::Transform* model = ai->m_modelTrans.Resolve();
    // While he lies, his model is moved on to the bed and his first child is hidden. Both must be
    // undone when he gets up, as checked after the run.
    EXPECT_EQ(model->localPosition(), Vec3(-0.44f, 0.541f, -0.284f)) << c.name;
    EXPECT_FALSE(ai->transform()->GetChild(0)->object()->activeSelf()) << c.name;
    // Read once he is lying, so the difference is the pay for this rest alone.
    const BigInteger before = Gold();
    // Five seconds of rest at 60 frames each, with 5 frames to spare: 305 in all.
    Run(60 * 5 + 5);
    EXPECT_EQ((Gold() - before).ToString(), c.gold) << c.name;
    if (c.part) {
      EXPECT_EQ(asked, std::vector<int>{1}) << c.name;
    }
    // Back to 1 after payment whatever it was before, so the monster's 0 doesn't carry over to a
    // later visit.
    EXPECT_EQ(ai->addRevenue, 1.0f) << c.name;
    EXPECT_EQ(model->localPosition(), Vec3::zero) << c.name;
    EXPECT_EQ(model->localScale(), Vec3(0.28f, 0.33f, 0.284f)) << c.name;
    EXPECT_TRUE(ai->transform()->GetChild(0)->object()->activeSelf()) << c.name;
    EXPECT_EQ(Live(1).GetPath()->CurAiCount, 0) << c.name;
    // The callback holds a reference to `asked`, which ends with this pass of the loop, so it has
    // to be taken out here.
    Tovik::MallServices::Get() = savedServices;
  }
}

TEST_F(LiveRoomTest, BuildingARoomOpensItAndLetsTheNextWait) {
  MakeLiveRooms(3, 6, {});
  EXPECT_EQ(States(), "WLL");
  // The save goes in before the unlock, because the opening room picks it up from this list.
  Tovik::PlayerDataMgr::Ins()->GetAllLiveRoomData(-1)->push_back([] {
    auto save = std::make_shared<Tovik::LiveRoomSave>();
    save->id = 1;
    save->Level = std::make_shared<engine::nrbf::Array<int32_t>>(10, 0);
    (*save->Level)[0] = 1;
    return save;
  }());
  // Goes through the controller shared by the room kinds, which must reach the live rooms' own
  // manager.
  Tovik::RoomMgrController::Ins()->UnlockRoom(RoomType::liveRoom, 0);
  EXPECT_EQ(States(), "OWL");
  EXPECT_TRUE(Live(0).liveRommSave);
  EXPECT_FALSE(Live(0).waitOpen.Resolve());
  EXPECT_EQ(Live(0).GetPath()->maxAiCount, 1);
  (*Live(0).liveRommSave->Level)[0] = 2;
  // Changing the save isn't enough for a built room; this makes it take over the new bed count.
  Tovik::RoomMgrController::Ins()->UnlockRoomSit(RoomType::liveRoom, 0);
  EXPECT_EQ(Live(0).GetPath()->maxAiCount, 2);
  log.Clear();
  // Indexes on both sides of the valid 0 to 2: each call logs its own error, in this order, and
  // must not touch a room.
  Mgr().UnlockRoom(3);
  Mgr().UpdateRoomLevel(3);
  Mgr().UnlockRoomSit(-1);
  EXPECT_EQ(log.Messages(engine::LogType::Error),
            (std::vector<std::string>{"解锁房间有误", "房间升级有误", "解锁房间凳子"}));
}

// Uses no fixture and builds no mall, so the kind has to be registered without either.
TEST(LiveRoomKind, IsRegisteredWhenTheMallLoads) { EXPECT_NE(Tovik::RoomKinds::Get(RoomType::liveRoom), nullptr); }

}  // namespace
}  // namespace malltest
