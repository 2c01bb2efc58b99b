/*
 * Chooses a counter for an arriving customer and presents the counters to the room dispatcher,
 * whose calls reach CashCheckMgr through a registered adapter. Init collects and initialises the
 * counters, then the level views. CheckQueueLine sends an arrival to the least loaded checkout or,
 * at index 3, on to a live room; when none is open he is routed to the door. Customers refused for
 * want of a checkout are time-stamped in wastersNum, and Update lets the stamps expire.
 */
#include "mall/CashCheck/CashCheckMgr.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/CashCheck/CashCheckLvMgr.hpp"
#include "mall/CashCheck/CashCheckQueue.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

constexpr int kCheckouts = 3;
constexpr int kLivePoint = 3;

// The counters as the dispatcher sees a kind. Counters never wait for a
// sign and have no seats to buy.
class CashCheckKind : public RoomKindMgr {
 public:
  void Init() override { CashCheckMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return CashCheckMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { CashCheckMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int index) override { CashCheckMgr::Ins()->FristAiQueueGoToRoom(index); }
  void UnlockRoom(int index) override { CashCheckMgr::Ins()->UnlockRoom(index); }
  void UpdateRoomLevel(int index) override { CashCheckMgr::Ins()->UpdateRoomLevel(index); }
  void UnlockRoomSit(int) override {}
  void SetWaitOpen(int) override {}
  RoomBase* GetRoom(int index) override { return CashCheckMgr::Ins()->Room(index); }
};

// Initialising this constant performs the registration; the adapter itself is built only when the
// factory first runs.
const bool kRegistered = [] {
  RoomKinds::Register(RoomType::CashCheck, [] {
    static CashCheckKind kind;
    return &kind;
  });
  return true;
}();

// Adds those waiting to those inside: three in the line and one on the path give 4. A missing line
// or path counts as 0.
int Load(const CashCheck& counter) {
  const QueueLineBase* line = counter.GetQueueLine(0);
  const RoomPathBase* path = counter.GetPath();
  return (line ? line->QueueCount_cur : 0) + (path ? static_cast<int>(path->GetAllCustomer().size()) : 0);
}

}  // namespace

CashCheck* CashCheckMgr::Room(int index) const {
  return index >= 0 && static_cast<size_t>(index) < room.size() ? room[static_cast<size_t>(index)].Resolve() : nullptr;
}

void CashCheckMgr::Init() {
  room.clear();
  engine::Transform* t = transform();
  for (size_t i = 0; i < t->childCount(); ++i) room.emplace_back(t->GetChild(i)->object()->GetComponent<CashCheck>());
  // A second loop, so that the list is complete and Room() finds each counter while they
  // initialise.
  for (size_t i = 0; i < room.size(); ++i)
    if (CashCheck* counter = room[i].Resolve()) counter->Init(RoomState::_open, static_cast<int>(i));
  CashCheckLvMgr::Ins()->OnInit();
}

void CashCheckMgr::UnlockRoom(int index) {
  if (CashCheck* counter = Room(index))
    counter->UnlockRoom();
  else
    engine::Log::Error("房间升级有误");
}

void CashCheckMgr::UpdateRoomLevel(int index) {
  if (CashCheck* counter = Room(index))
    counter->UpdateRoomLevel();
  else
    engine::Log::Error("房间升级有误");
}

int CashCheckMgr::LeastLoaded() const {
  int best = -1;
  // Only a strictly smaller load replaces the best, so loads of 2, 1 and 1 choose counter 1.
  // Starting from 100 means a counter with 100 or more customers is not picked.
  int bestLoad = 100;
  for (int i = 0; i < kCheckouts; ++i) {
    const CashCheck* counter = Room(i);
    if (!counter || counter->roomState != RoomState::_open) continue;
    const int load = Load(*counter);
    if (load < bestLoad) {
      best = i;
      bestLoad = load;
    }
  }
  return best;
}

int CashCheckMgr::FullestLiveRoom() {
  RoomKindMgr* lives = RoomKinds::Get(RoomType::liveRoom);
  int best = -1;
  int bestFree = 100;
  // The walk ends at the first index without a room, so the live rooms must be numbered without
  // gaps.
  for (int i = 0; lives && lives->GetRoom(i); ++i) {
    const RoomBase* live = lives->GetRoom(i);
    const RoomPathBase* path = live->GetPath();
    if (live->roomState != RoomState::_open || !path) continue;
    // Free places of 3, 0 and 2 choose room 1: a full room is preferred to one with space.
    if (path->GetVacancyCount() < bestFree) {
      best = i;
      bestFree = path->GetVacancyCount();
    }
  }
  return best;
}

void CashCheckMgr::TurnAwayNoCounter(AiBase_Move* ai) {
  RoadPathMgr::Ins()->CashCheck1_To_Door(ai);
  // Stamps are appended as time passes, so the oldest stays at the front, where Update looks.
  wastersNum.push_back(engine::Time::time());
}

void CashCheckMgr::CheckQueueLine(int index, AiBase_Move* ai) {
  if (!ai) return;
  const int chapter = PlayerDataMgr::Ins()->GetGameChaperId();
  if (chapter != 1 && chapter != 2) {
    engine::Log::Error("章节待处理");
    return;
  }
  if (index >= 0 && index < kCheckouts) {
    const int chosen = LeastLoaded();
    if (chosen < 0) {
      TurnAwayNoCounter(ai);
      return;
    }
    // LeastLoaded returns only an index whose counter resolved, so Room needs no null check here.
    // A full line is handled inside CheckQueue.
    Room(chosen)->CheckQueue(ai);
    return;
  }
  if (index != kLivePoint) return;
  const int live = FullestLiveRoom();
  if (live >= 0) {
    RoomMgrController::Ins()->CheckQueueLine(RoomType::liveRoom, live, ai);
    return;
  }
  RoadPathMgr::Ins()->CashCheck2_To_Door(ai);
  if (AiBase_Col* col = ai->GetAiBase_Col())
    if (!col->ShowBubble(BubbleType::QueueFull_LiveRoom, 0)) col->ShowBubble2();
}

bool CashCheckMgr::EnterDoor(int index, AiBase_Move* ai) {
  CashCheck* counter = Room(index);
  RoomPathBase* path = counter ? counter->GetPath() : nullptr;
  // With CashCheckPath's limit of 1, one customer inside gives 1 - 1 = 0 and the next is refused.
  // The test comes before the setters, so a refused customer keeps his room index and type.
  if (!path || !ai || path->maxAiCount - path->CurAiCount <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetRoomType(RoomType::CashCheck);
  path->EnterDoor(ai);
  return true;
}

void CashCheckMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (CashCheck* counter = Room(roomIndex)) counter->FristAiQueueGoToRoom(roomIndex);
}

void CashCheckMgr::AllotFakeData(AiBase_Move* ai) {
  if (!ai) return;
  const int chosen = LeastLoaded();
  if (chosen < 0) {
    TurnAwayNoCounter(ai);
    return;
  }
  if (auto* line = dynamic_cast<CashCheckQueue*>(Room(chosen)->GetQueueLine(0))) line->AllotFakeData(ai);
}

void CashCheckMgr::Update() {
  // A stamp made at 10 s goes once the clock has passed 70 s. At most one is removed per call, so
  // several that fall due together leave over successive frames.
  if (!wastersNum.empty() && engine::Time::time() - wastersNum.front() > kWasterSeconds)
    wastersNum.erase(wastersNum.begin());
}

ENGINE_COMPONENT_DEFINE(CashCheckMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(CashCheckMgr)

}  // namespace Tovik
