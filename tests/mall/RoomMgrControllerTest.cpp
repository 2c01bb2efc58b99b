/*
 * Checks the dispatcher that picks a customer's next stop and passes builds, upgrades, seats and
 * admissions to the manager of each room kind. Every kind in the table gets a recording manager
 * and the main routes are overridden to note their names, so a decision shows up as a short list
 * of calls. The matrix sets up the saves, chances and customer for a row, triggers one decision,
 * then compares the calls and the number of random draws. The remaining tests call the dispatcher
 * directly and read the same record.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RoomsFixture.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Startup/GameServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace malltest {

// The routes the dispatcher takes, noted instead of walked.
class SpyRoads : public Tovik::RoadPathMgr {
 public:
  std::vector<std::string> calls;
// Notes the route under its own name, and override makes the build fail if the base has no such
// virtual method. Routes not listed here keep their real bodies, which CashCheck2_To_Door relies
// on in the matrix.
#define SPY_ROUTE(name) \
  void name(Tovik::AiBase_Move*) override { calls.emplace_back(#name); }
  SPY_ROUTE(Door_To_ShopRoom1)
  SPY_ROUTE(CashCheck1_To_Door)
  SPY_ROUTE(Promote_To_CashCheck2)
  SPY_ROUTE(ShopRoom_To_Door)
  SPY_ROUTE(ShopRoom4_To_Door)
  SPY_ROUTE(ShopRoom5_To_Door)
#undef SPY_ROUTE
};
ENGINE_COMPONENT(SpyRoads, Tovik::RoadPathMgr, "malltest")

namespace {

using Tovik::AiBase_Move;
using Tovik::RoomType;

// The order matters: Calls reports kinds in this order, and expected lists follow it.
// RoomType::path is left out and so gets no manager here.
constexpr RoomType kKinds[] = {RoomType::ShopRoom, RoomType::Wc,        RoomType::vending,
                               RoomType::VIPRoom,  RoomType::CashCheck, RoomType::liveRoom,
                               RoomType::Promote,  RoomType::T_Stage,   RoomType::PhotoStudio};

const char* RoomName(RoomType type) {
  switch (type) {
    case RoomType::ShopRoom:
      return "ShopRoom";
    case RoomType::Wc:
      return "Wc";
    case RoomType::vending:
      return "vending";
    case RoomType::VIPRoom:
      return "VIPRoom";
    case RoomType::CashCheck:
      return "CashCheck";
    case RoomType::liveRoom:
      return "liveRoom";
    case RoomType::Promote:
      return "Promote";
    case RoomType::T_Stage:
      return "T_Stage";
    case RoomType::PhotoStudio:
      return "PhotoStudio";
    default:
      return "path";
  }
}

// How many numbers the game generator gave out between two states.
int DrawsBetween(const engine::PcgState& before, const engine::PcgState& after) {
  // Replays the generator from the first state and counts the steps until it matches the second.
  // The state is compared before drawing, so a decision that drew nothing gives 0.
  engine::Pcg32 probe;
  probe.SetState(before);
  // Finds up to 15 draws. Beyond that the result is -1, which no row expects, so the row fails.
  for (int n = 0; n < 16; ++n) {
    if (probe.State() == after) return n;
    probe.Next();
  }
  return -1;
}

class RoomMgrControllerTest : public RoomsFixture {
 protected:
  // As the first member it is built before the constructor registers any manager, and destroyed
  // after kinds has freed them.
  testmall::KeptKinds kept;
  RoomMgrControllerTest() {
    roads = engine::Object::Create("AiPath_1")->AddComponent<SpyRoads>();
    for (RoomType type : kKinds) {
      auto mgr = std::make_unique<testmall::TestKindMgr>();
      mgr->type = type;
      mgr->act = false;
      // Taken before mgr is moved into the map. The move hands over ownership but not a new
      // address, so the registered function stays valid as long as the fixture lives.
      testmall::TestKindMgr* raw = mgr.get();
      Tovik::RoomKinds::Register(type, [raw] { return raw; });
      kinds[type] = std::move(mgr);
    }
  }

  // Every manager and route call since the last look, then forgotten.
  std::vector<std::string> Calls() {
    // Grouped by kind, with routes last, not in order of time. Within one kind the calls keep the
    // order in which Take returns them.
    std::vector<std::string> out;
    for (RoomType type : kKinds)
      for (const std::string& call : kinds[type]->Take()) out.push_back(std::string(RoomName(type)) + "." + call);
    for (const std::string& call : roads->calls) out.push_back(call);
    roads->calls.clear();
    return out;
  }

  SpyRoads* roads = nullptr;
  std::map<RoomType, std::unique_ptr<testmall::TestKindMgr>> kinds;
};

// How the decision is triggered: a finished room, a full line, the end of the second cash check,
// or a request for a given line.
enum class Entry { Exit, Full, CashCheck2, CheckQueue };

struct Row {
  const char* what;
  Entry entry;
  RoomType kind;
  int k;  // classRoomIndex, or the room index of Full and CheckQueue
  int n;  // built shop rooms
  // Saves present: p photo, v vending, w toilets, t runway, 2 promote room 3.
  const char* saves;
  bool promoteSucc;
  // The customer's room within the kind, separate from the shop index in k: the live room rows
  // differ in it while k stays at 4.
  int roomIndex;
  // The chances' percentages: 100 forces a draw to pass, 0 to fail.
  int photo, vending, wc;
  // The one call expected: the kind, method and index for a manager, or the bare name of a route.
  const char* next;
  // Checked as well as the stop, because one draw more or less would shift every later number from
  // the shared generator.
  int draws;
};

// A chance is drawn only if its room is built, photo before vending. For shop 8 with both built,
// photo at 100 passes on the first draw; photo at 0 and vending at 100 take two; with neither
// built nothing is drawn. Promote room 3, when built, wins over both without a draw. After a live
// room the toilets come first: at 0 they use one draw, and photo at 100 then makes two.
const Row kRows[] = {
    {"shop 8 with promote 3 built", Entry::Exit, RoomType::ShopRoom, 8, 9, "2pv", false, 8, 100, 100, 0,
     "Promote.CheckQueueLine 3", 0},
    {"shop 8, photo", Entry::Exit, RoomType::ShopRoom, 8, 9, "pv", false, 8, 100, 100, 0,
     "PhotoStudio.CheckQueueLine 0", 1},
    {"shop 8, vending", Entry::Exit, RoomType::ShopRoom, 8, 9, "pv", false, 8, 0, 100, 0, "vending.CheckQueueLine 0",
     2},
    {"shop 8, no saves draw nothing", Entry::Exit, RoomType::ShopRoom, 8, 9, "", false, 8, 100, 100, 0,
     "ShopRoom4_To_Door", 0},
    {"shop 5 of 6, both chances fail", Entry::Exit, RoomType::ShopRoom, 5, 6, "pv", false, 5, 0, 0, 0,
     "ShopRoom4_To_Door", 2},
    {"shop 4 of 5", Entry::Exit, RoomType::ShopRoom, 4, 5, "pv", false, 4, 100, 100, 0, "Promote_To_CashCheck2", 0},
    {"shop 3 of 5", Entry::Exit, RoomType::ShopRoom, 3, 5, "", false, 3, 0, 0, 0, "ShopRoom.CheckQueueLine 4", 0},
    {"last of 3 shops", Entry::Exit, RoomType::ShopRoom, 2, 3, "pv", false, 2, 100, 100, 0, "ShopRoom4_To_Door", 0},
    {"toilets", Entry::Exit, RoomType::Wc, 2, 6, "", false, 0, 0, 0, 0, "ShopRoom.CheckQueueLine 3", 0},
    {"toilets after the last shop", Entry::Exit, RoomType::Wc, 5, 6, "", false, 0, 0, 0, 0, "ShopRoom_To_Door", 0},
    {"vending", Entry::Exit, RoomType::vending, 0, 6, "pv", false, 0, 100, 100, 0, "ShopRoom4_To_Door", 0},
    {"cash check", Entry::Exit, RoomType::CashCheck, 0, 6, "", false, 3, 0, 0, 0, "Door_To_ShopRoom1", 0},
    {"live room, toilets", Entry::Exit, RoomType::liveRoom, 4, 6, "w", false, 0, 0, 0, 100, "Wc.CheckQueueLine 0", 1},
    {"live room, 6 shops", Entry::Exit, RoomType::liveRoom, 4, 6, "", false, 0, 0, 0, 100, "ShopRoom.CheckQueueLine 5",
     0},
    {"live room, photo", Entry::Exit, RoomType::liveRoom, 4, 5, "wp", false, 0, 100, 0, 0,
     "PhotoStudio.CheckQueueLine 0", 2},
    {"live room 4, vending", Entry::Exit, RoomType::liveRoom, 4, 5, "v", false, 4, 0, 100, 0,
     "vending.CheckQueueLine 0", 1},
    {"live room 3 never vends", Entry::Exit, RoomType::liveRoom, 4, 5, "v", false, 3, 0, 100, 0, "ShopRoom4_To_Door",
     0},
    {"live room, from shop 5", Entry::Exit, RoomType::liveRoom, 5, 5, "", false, 0, 0, 0, 0, "ShopRoom5_To_Door", 0},
    {"promote lane success", Entry::Exit, RoomType::Promote, 8, 9, "t", true, 1, 0, 0, 0, "Promote_To_CashCheck2", 0},
    {"promote 3 success, runway built", Entry::Exit, RoomType::Promote, 8, 9, "t", true, 3, 0, 0, 0,
     "T_Stage.CheckQueueLine 0", 0},
    {"promote 3 success, no runway: the runway rule", Entry::Exit, RoomType::Promote, 8, 9, "p", true, 3, 100, 0, 0,
     "PhotoStudio.CheckQueueLine 0", 1},
    {"promote failed", Entry::Exit, RoomType::Promote, 8, 9, "", false, 3, 100, 100, 0, "ShopRoom_To_Door", 0},
    {"runway, nothing else built", Entry::Exit, RoomType::T_Stage, 8, 9, "", false, 0, 100, 100, 0, "ShopRoom4_To_Door",
     0},
    {"photo studio, vending", Entry::Exit, RoomType::PhotoStudio, 8, 9, "v", false, 0, 0, 100, 0,
     "vending.CheckQueueLine 0", 1},
    {"photo studio, no vending", Entry::Exit, RoomType::PhotoStudio, 8, 9, "", false, 0, 0, 100, 0, "ShopRoom4_To_Door",
     0},
    {"VIP room", Entry::Exit, RoomType::VIPRoom, 0, 9, "", false, 0, 0, 0, 0, "ShopRoom_To_Door", 0},
    {"cash check 2 with 5 shops", Entry::CashCheck2, RoomType::CashCheck, 0, 5, "", false, 0, 0, 0, 0,
     "ShopRoom4_To_Door", 0},
    {"cash check 2 with 6 shops", Entry::CashCheck2, RoomType::CashCheck, 0, 6, "", false, 0, 0, 0, 0,
     "Wc.CheckQueueLine 0", 0},
    {"shop 9 of 9", Entry::CheckQueue, RoomType::ShopRoom, 9, 9, "", false, 0, 0, 0, 0, "ShopRoom_To_Door", 0},
    {"shop 8 of 9", Entry::CheckQueue, RoomType::ShopRoom, 8, 9, "", false, 0, 0, 0, 0, "ShopRoom.CheckQueueLine 8", 0},
    {"full shop 3 of 5", Entry::Full, RoomType::ShopRoom, 3, 5, "", false, 0, 0, 0, 0, "ShopRoom.CheckQueueLine 4", 0},
    {"full cash check", Entry::Full, RoomType::CashCheck, 3, 5, "", false, 0, 0, 0, 0, "CashCheck1_To_Door", 0},
    {"full promote", Entry::Full, RoomType::Promote, 3, 9, "pv", false, 0, 0, 0, 0, "ShopRoom4_To_Door", 2},
    {"full photo studio", Entry::Full, RoomType::PhotoStudio, 0, 9, "v", false, 0, 0, 100, 0,
     "vending.CheckQueueLine 0", 1},
    {"full VIP room", Entry::Full, RoomType::VIPRoom, 0, 9, "", false, 0, 0, 0, 0, "ShopRoom_To_Door", 0},
};

TEST_F(RoomMgrControllerTest, NextStopMatrix) {
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  for (const Row& row : kRows) {
    SetConstants(row.photo, row.vending, row.wc);
    SetShopRooms(row.n);
    const std::string saves = row.saves;
    SetPhotoStudio(saves.find('p') != std::string::npos);
    SetVending(saves.find('v') != std::string::npos);
    SetWc(saves.find('w') != std::string::npos);
    SetTStage(saves.find('t') != std::string::npos);
    SetPromote2(saves.find('2') != std::string::npos);
    AiBase_Move* ai = NewAi();
    ai->SetRoomType(row.kind);
    // For a full line the customer's own index stays 0 while k goes in as the argument. Full shop
    // 3 must lead to shop 4, where his own index would have led to shop 1.
    ai->SetClassRoomIndex(row.entry == Entry::Full ? 0 : row.k);
    ai->SetPromote(row.promoteSucc);
    ai->SetRoomIndex(row.roomIndex);
    // Empties the record, so that what setup or an earlier row left behind is not taken for this
    // decision.
    Calls();
    const engine::PcgState before = engine::Random::State();
    switch (row.entry) {
      case Entry::Exit:
        rooms->ExitDoorOverEvent(ai, true);
        break;
      case Entry::Full:
        rooms->QuqueIsFull(row.kind, row.k, ai);
        break;
      case Entry::CashCheck2:
        // Not one of the noted routes, so the real method runs and its choice of next stop is what
        // gets recorded.
        static_cast<Tovik::RoadPathMgr*>(roads)->CashCheck2_To_Door(ai);
        break;
      case Entry::CheckQueue:
        rooms->CheckQueueLine(row.kind, row.k, ai);
        break;
    }
    EXPECT_EQ(Calls(), std::vector<std::string>{row.next}) << row.what;
    EXPECT_EQ(DrawsBetween(before, engine::Random::State()), row.draws) << row.what;
  }
}

TEST_F(RoomMgrControllerTest, BuildsReachTheKindsManagerWithTheirAnalytics) {
  std::vector<std::string> events;
  Tovik::GameServices services = Tovik::GameServices::Get();
  const Tovik::GameServices saved = services;
  // Holds a reference to the local list, so the saved services must be put back before the test
  // returns. The checks in between are EXPECTs, which do not leave the test early.
  services.SendEvent = [&events](const std::string& name, const std::string& key, const std::string& value) {
    events.push_back(name + "/" + key + "/" + value);
  };
  Tovik::GameServices::Get() = services;
  PlayChapter2();
  // Indexes count from 0 but the last number in events and log texts counts from 1: shop 4 gives
  // classroom_2_5. Promote index 0 is passed on as room 3, and a null call means that no manager
  // is reached, as for the VIP room.
  struct Case {
    RoomType type;
    int index;
    const char* call;
    const char* event;  // "" when none is sent
    const char* debug;
  } cases[] = {
      {RoomType::ShopRoom, 4, "ShopRoom.UnlockRoom 4", "classroom_2_5", "解锁教室打点5"},
      {RoomType::Wc, 0, "Wc.UnlockRoom 0", "toilet_2_1", "解锁厕所打点1"},
      {RoomType::vending, 0, "vending.UnlockRoom 0", "", ""},
      {RoomType::liveRoom, 1, "liveRoom.UnlockRoom 1", "lounge_2_2", "解锁休息室打点2"},
      {RoomType::Promote, 0, "Promote.UnlockRoom 3", "", ""},
      {RoomType::T_Stage, 0, "T_Stage.UnlockRoom 0", "runway_2_1", "解锁T台打点1"},
      {RoomType::PhotoStudio, 0, "PhotoStudio.UnlockRoom 0", "photoStudio_2_1", "解锁照相馆打点1"},
      {RoomType::VIPRoom, 0, nullptr, "", ""},
  };
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  for (const Case& c : cases) {
    Calls();
    events.clear();
    rooms->UnlockRoom(c.type, c.index);
    EXPECT_EQ(Calls(), c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}) << RoomName(c.type);
    if (*c.event) {
      EXPECT_EQ(events, std::vector<std::string>{std::string("event_classroom/classroom_num/") + c.event});
      // The log is not cleared between cases; this works because each case has its own text.
      EXPECT_TRUE(log.Contains(engine::LogType::Log, c.debug)) << c.debug;
    } else {
      EXPECT_TRUE(events.empty()) << RoomName(c.type);
    }
  }
  Tovik::GameServices::Get() = saved;
}

TEST_F(RoomMgrControllerTest, UpgradesAndSeatsGoOnlyToTheKindsThatHaveThem) {
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  for (RoomType type : kKinds) {
    rooms->UpdateRoomLevel(type, 2);
    rooms->UnlockRoomSit(type, 2);
  }
  // VIPRoom, CashCheck, Promote and T_Stage are missing because neither request reaches their
  // managers.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"ShopRoom.UpdateRoomLevel 2", "ShopRoom.UnlockRoomSit 2", "Wc.UpdateRoomLevel 2",
                                      "Wc.UnlockRoomSit 2", "vending.UpdateRoomLevel 2", "vending.UnlockRoomSit 2",
                                      "liveRoom.UpdateRoomLevel 2", "liveRoom.UnlockRoomSit 2",
                                      "PhotoStudio.UpdateRoomLevel 2", "PhotoStudio.UnlockRoomSit 2"}));
}

TEST_F(RoomMgrControllerTest, TheRunwayAdmitsWhateverItsManagerSays) {
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  AiBase_Move* ai = NewAi();
  // Both kinds have the same sort of manager with act off, yet the runway admits and the shop
  // refuses, so the yes comes from the dispatcher. The path kind has no manager and is refused
  // without a call. ShopRoom stands first in the record, though it was asked second, because Calls
  // groups by kind.
  EXPECT_TRUE(rooms->MoveTo_Room(RoomType::T_Stage, 0, ai));
  EXPECT_FALSE(rooms->MoveTo_Room(RoomType::ShopRoom, 0, ai));
  EXPECT_FALSE(rooms->MoveTo_Room(RoomType::path, 0, ai));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShopRoom.MoveTo_Room 0", "T_Stage.MoveTo_Room 0"}));
}

}  // namespace
}  // namespace malltest
