/*
 * Builds a small mall from bare scene objects and puts test managers in place of the registered
 * room kinds, so a test can drive visitors by hand and read back which calls were made. The
 * builder lays the roads first, then the rooms, then registers the managers and the car park; its
 * destructor puts the earlier registrations back. Managers note each visitor call before acting on
 * it, and Arrive finishes a walk at once without stepping frames.
 */
#include "support/mall/MallBuilder.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"

namespace testmall {

using Tovik::AiBase_Move;
using Tovik::RoomType;

void TestRoom::CheckQueueLine(AiBase_Move* ai) {
  if (Tovik::QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
}

// A negative openSeats opens every seat: with five seats, -1 gives 5, 2 gives 2 and 0 lets nobody
// in.
void TestPath::SetCurMaxSitCount() { maxAiCount = openSeats < 0 ? static_cast<int>(sitPosArr.size()) : openSeats; }

// The visitor leaves the seated list before the walk out starts; the controller hears of the exit
// only from the callback handed to that walk.
void TestPath::ExitDoor(AiBase_Move* ai) {
  std::erase_if(seated, [ai](const engine::Ref<AiBase_Move>& s) { return s.Resolve() == ai; });
  StartExitDoor(ai, [](AiBase_Move* a) { Tovik::RoomMgrController::Ins()->ExitDoorOverEvent(a, true); });
}

// Takes a copy of the getter for each kind up to PhotoStudio, so a test may register its own and
// have the destructor put all of them back.
KeptKinds::KeptKinds() {
  for (int k = 0; k <= static_cast<int>(RoomType::PhotoStudio); ++k)
    kept_[static_cast<RoomType>(k)] = Tovik::RoomKinds::Registered(static_cast<RoomType>(k));
}

KeptKinds::~KeptKinds() {
  for (const auto& [type, getter] : kept_) Tovik::RoomKinds::Register(type, getter);
}

void TestKindMgr::Init() { calls.emplace_back("Init"); }

// Returns false and leaves the visitor untouched when act is off, the room or its path is missing,
// or no seat is vacant. The call is noted even then.
bool TestKindMgr::MoveTo_Room(int index, AiBase_Move* ai) {
  Note("MoveTo_Room", index);
  if (!act) return false;
  TestRoom* room = Room(index);
  Tovik::RoomPathBase* path = room ? room->GetPath() : nullptr;
  if (!path || path->GetVacancyCount() <= 0) return false;
  // Room index and type are set before EnterDoor, so the visitor already carries its destination
  // when the walk in begins.
  ai->SetRoomIndex(index);
  ai->SetRoomType(type);
  if (type == RoomType::ShopRoom) ai->SetClassRoomIndex(index);
  path->EnterDoor(ai);
  return true;
}

void TestKindMgr::CheckQueueLine(int index, AiBase_Move* ai) {
  Note("CheckQueueLine", index);
  if (!act) return;
  if (TestRoom* room = Room(index)) {
    room->CheckQueueLine(ai);
  } else {
    // With no room at this index, the visitor is passed on through the controller instead of being
    // left waiting here.
    Tovik::RoomMgrController::Ins()->SendOn(type, index, ai);
  }
}

void TestKindMgr::Prepare_OutRoom(int index) {
  Note("Prepare_OutRoom", index);
  if (!act) return;
  if (TestRoom* room = Room(index)) room->FristAiQueueGoToRoom(index);
}

Tovik::RoomBase* TestKindMgr::GetRoom(int index) { return Room(index); }

// Null for an index out of range or a room that no longer resolves; callers in this class test for
// it.
TestRoom* TestKindMgr::Room(int index) const {
  return index >= 0 && static_cast<size_t>(index) < rooms.size() ? rooms[static_cast<size_t>(index)].Resolve()
                                                                 : nullptr;
}

std::vector<std::string> TestKindMgr::Take() {
  std::vector<std::string> out;
  // The swap empties the journal, so each Take returns only the calls since the one before.
  out.swap(calls);
  return out;
}

namespace {

// The position is set after parenting, and callers pass full positions for children too, not
// offsets from the parent.
engine::Transform* Make(const std::string& name, engine::Transform* parent, const engine::Vec3& at) {
  engine::Object* obj = engine::Object::Create(name, parent);
  obj->transform()->SetPosition(at);
  return obj->transform();
}

// n points a short step apart from `at`, toward +z.
void Points(engine::Transform* parent, const engine::Vec3& at, int n, const std::string& prefix = "p") {
  for (int i = 0; i < n; ++i) Make(prefix + std::to_string(i), parent, at + engine::Vec3(0, 0, 0.5f * i));
}

const char* KindName(RoomType type) {
  switch (type) {
    case RoomType::ShopRoom:
      return "ShopRoom";
    case RoomType::CashCheck:
      return "CashCheck";
    case RoomType::liveRoom:
      return "LiveRoom";
    case RoomType::PhotoStudio:
      return "PhotoStudio";
    case RoomType::vending:
      return "Vending";
    default:
      return "Room";
  }
}

TestRoom* MakeRoom(RoomType type, int index, const engine::Vec3& at) {
  // Seat counts repeat every six rooms: index 0 gives 3, index 5 gives 8 and index 6 gives 3
  // again.
  const RoomObjects parts =
      MakeRoomObjects(std::string(KindName(type)) + "_" + std::to_string(index), nullptr, at, 3 + index % 6);  // 3 to 8
  TestRoom* room = parts.room->object()->AddComponent<TestRoom>();
  room->roomType = type;
  room->id = index + 1;
  // Queue and path get their components here, before the builder calls Init on the room.
  parts.queue->object()->AddComponent<TestQueue>();
  parts.path->object()->AddComponent<TestPath>();
  return room;
}

}  // namespace

// Makes transforms only; the caller adds the components to the room, queue and path it gets back.
RoomObjects MakeRoomObjects(const std::string& name, engine::Transform* parent, const engine::Vec3& at, int seats) {
  RoomObjects out;
  out.room = Make(name, parent, at);
  out.queue = Make("queueLine", out.room, at + engine::Vec3(0, 0, -1));
  // Slots run toward the room, at z -1, -0.5 and 0 from its origin, so slot0 is the farthest out.
  Points(out.queue, at + engine::Vec3(0, 0, -1), 3, "slot");
  Make("LineCheck", out.queue, at + engine::Vec3(-1, 0, -3));
  Make("LineCheck2", out.queue, at + engine::Vec3(1, 0, -3));
  out.path = Make("path", out.room, at);
  engine::Transform* sit = Make("SitPoints", out.path, at);
  for (int s = 0; s < seats; ++s) {
    engine::Transform* seat = Make("seat" + std::to_string(s), sit, at + engine::Vec3(0.5f * s, 0, 1.5f));
    Points(seat, seat->position(), 3, "spot");
  }
  Points(Make("EnterSitPoints", out.path, at), at + engine::Vec3(0, 0, 1), 3, "enterSit");
  Points(Make("ExitSitPoints", out.path, at), at + engine::Vec3(-0.5f, 0, 1), 1, "exitSit");
  Points(Make("EnterDoorPoints", out.path, at), at + engine::Vec3(0, 0, 0.2f), 2, "enterDoor");
  Points(Make("ExitDoorPoints", out.path, at), at + engine::Vec3(-1, 0, 0), 2, "exitDoor");
  return out;
}

// Child 4 starts at x 4, so its two points lie at (4, 0, 0) and (4, 0, 0.5).
engine::Vec3 MallBuilder::LegStart(size_t child) { return {static_cast<float>(child), 0.0f, 0.0f}; }

void TestCarPark::Note(std::string what) {
  // The journal entry comes first because the next line moves the text away.
  if (journal) journal->push_back("carPark " + what);
  calls.push_back(std::move(what));
}

void TestCarPark::GeneratorCar(Tovik::CarAi* car, Tovik::carState state) {
  cars.emplace_back(car);
  Note("GeneratorCar " + std::to_string(static_cast<int>(state)));
}

void TestCarPark::FakeData(Tovik::CarAi* car) {
  // A null car is stored as well, so cars keeps one entry per call.
  cars.emplace_back(car);
  Note(car ? "FakeData car" : "FakeData none");
}

void TestCarPark::FakeData_Guide(Tovik::CarAi* car) {
  cars.emplace_back(car);
  Note("FakeData_Guide");
}

MallBuilder::MallBuilder(Layout layout, int chapter) {
  engine::Transform* root = Make("AiPath_" + std::to_string(chapter), nullptr, engine::Vec3::zero);
  for (size_t i = 0; i < Tovik::RoadPathMgr::kChildCount; ++i) {
    engine::Transform* child = Make("child" + std::to_string(i), root, LegStart(i));
    if (i == 13) {
      // The parking spaces, each with its sit-down spot.
      for (int s = 0; s < 6; ++s) {
        engine::Transform* space = Make("space" + std::to_string(s), child, LegStart(i) + engine::Vec3(0, 0, 0.5f * s));
        Make("sit", space, space->position() + engine::Vec3(0.2f, 0, 0));
      }
      continue;
    }
    Points(child, LegStart(i), 2);
  }
  Tovik::RoadPathMgr* roads = root->object()->AddComponent<Tovik::RoadPathMgr>();
  // OnInit runs once all children and their points stand.
  roads->OnInit();
  roads_ = roads;

  int row = 0;
  for (int k = 0; k <= static_cast<int>(RoomType::PhotoStudio); ++k) {
    const auto type = static_cast<RoomType>(k);
    // Kinds listed as real keep their own registration, take up no row, and are not touched by the
    // destructor.
    if (type == RoomType::path || layout.real.count(type)) continue;
    auto mgr = std::make_unique<TestKindMgr>();
    mgr->type = type;
    const auto count = layout.rooms.find(type);
    // A kind absent from the layout still gets a manager, just one without rooms.
    for (int i = 0; count != layout.rooms.end() && i < count->second; ++i) {
      // Rooms stand 10 apart and each kind has its own row: the second room of the third row is at
      // (10, 0, 30).
      TestRoom* room = MakeRoom(type, i, engine::Vec3(10.0f * i, 0.0f, 10.0f + 10.0f * row));
      room->Init(Tovik::RoomState::_open, i);
      mgr->rooms.emplace_back(room);
    }
    ++row;
    TestKindMgr* raw = mgr.get();
    // The old getter must be read before Register replaces it.
    previous_[type] = Tovik::RoomKinds::Registered(type);
    // The raw pointer stays valid after the move below, since only ownership changes hands; it
    // lasts as long as kinds_ holds the manager.
    Tovik::RoomKinds::Register(type, [raw] { return raw; });
    kinds_[type] = std::move(mgr);
  }
  previousCarPark_ = Tovik::RoomKinds::RegisteredCarPark();
  // The getter captures this, so the builder must stay at the same address while registered.
  Tovik::RoomKinds::RegisterCarPark([this] { return &carPark; });
}

// The kinds the libraries registered come back, so later tests in the same
// process still find them.
MallBuilder::~MallBuilder() {
  for (auto& [type, getter] : previous_) Tovik::RoomKinds::Register(type, std::move(getter));
  Tovik::RoomKinds::RegisterCarPark(std::move(previousCarPark_));
}

Tovik::RoadPathMgr& MallBuilder::Roads() const { return *roads_.Resolve(); }

// The cast relies on MakeRoom having added a TestQueue, so ask only for rooms this builder made.
TestQueue& MallBuilder::Queue(RoomType type, int index) {
  return *static_cast<TestQueue*>(Room(type, index).GetQueueLine(0));
}

TestPath& MallBuilder::Path(RoomType type, int index) { return *static_cast<TestPath*>(Room(type, index).GetPath()); }

// Does nothing and returns false unless the visitor is moving along a non-empty list.
bool Arrive(AiBase_Move& ai) {
  if (ai.aiState != Tovik::AiState::move || !ai.targetLineList || ai.targetLineList->empty()) return false;
  const std::shared_ptr<const AiBase_Move::PointList> list = ai.targetLineList;
  ai.transform()->SetPosition(list->back());
  // The walk is closed before the action runs, because the action may start the next walk and
  // these lines would otherwise wipe it.
  ai.aiState = Tovik::AiState::stop;
  ai.m_curIndex = 0;
  // A copy, so the action can replace arrivedAction while it is running.
  const AiBase_Move::ArrivedAction action = ai.arrivedAction;
  if (action) action(&ai);
  return true;
}

// Follows walks that start one another, up to the limit: three chained walks with a limit of 10
// return 3. A result equal to the limit may leave the visitor still moving.
int ArriveAll(AiBase_Move& ai, int walks) {
  int n = 0;
  while (n < walks && Arrive(ai)) ++n;
  return n;
}

ENGINE_COMPONENT_DEFINE(TestRoom, Tovik::RoomBase, "testmall")
ENGINE_COMPONENT_DEFINE(TestQueue, Tovik::QueueLineBase, "testmall")
ENGINE_COMPONENT_DEFINE(TestPath, Tovik::RoomPathBase, "testmall")

}  // namespace testmall
