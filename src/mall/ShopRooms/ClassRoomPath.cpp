/*
 * Builds the walks between a shop room's door and its seats. Going in, a customer passes at most
 * one entry point, then the seat's points 2 and 1, and finally point 0, the seat spot; going out
 * he passes points 1 and 2, at most one exit point, then the door points. Static tables choose the
 * entry and exit points by chapter, room index and seat, and decide where the last step is a jump
 * instead of a walk. Arrival either starts the room's service through ArrivedTarget_Sit or runs
 * the caller's action. The customer's queueIndex ties both directions together, as ExitDoor finds
 * the seat by it.
 */
#include "mall/ShopRooms/ClassRoomPath.hpp"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// Without player data the chapter counts as 1.
int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

bool In(int seat, std::initializer_list<int> seats) {
  return std::find(seats.begin(), seats.end(), seat) != seats.end();
}

// Three seats share a point: seats 0 to 2 give 0, seats 3 to 5 give 1, and seat 6 onwards gives 2.
int StandardBand(int seat) { return seat < 3 ? 0 : seat < 6 ? 1 : 2; }

// Seats that skip the entry points, by room index.
bool DirectEntry(int chapter, int room, int seat) {
  if (chapter == 1) {
    switch (room) {
      case 0:
      case 1:
        return In(seat, {2, 5});
      case 4:
      case 8:
        return In(seat, {0, 2});
      case 2:
      case 3:
      case 5:
      case 6:
      case 7:
        return In(seat, {1, 3});
      default:
        return false;
    }
  }
  if (chapter == 2) {
    switch (room) {
      case 0:
        return In(seat, {0, 2, 4});
      case 1:
      case 3:
      case 5:
      case 7:
        return In(seat, {2, 5});
      case 2:
        return In(seat, {1, 3});
      case 4:
        return In(seat, {0, 1, 2, 3});
      case 6:
        return In(seat, {0, 1, 3});
      case 8:
        return In(seat, {0, 4});
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

// Direct seats are sorted out first, so the later rules see only the rest. In chapter 1, room 7,
// seats 1 and 3 give -1, seats 0 and 4 give 0, and seat 2 gives 1.
int ClassRoomPath::SpecialHandling_Enter(int chapter, int room, int seat) {
  if (DirectEntry(chapter, room, seat)) return -1;
  if (chapter == 1 && In(room, {3, 4, 5, 7, 8})) return seat == 0 || seat == 1 || (room == 7 && seat == 4) ? 0 : 1;
  if (chapter == 2 && room == 8) return seat <= 3 ? 0 : 1;
  return StandardBand(seat);
}

// Not the mirror of the entry table, so a change to one does not carry over to the other: in
// chapter 1, room 0, seat 5 is entered directly but left through point 0.
int ClassRoomPath::SpecialHandling_Exit(int chapter, int room, int seat) {
  constexpr int kDoor = -1;
  if (chapter == 1) {
    switch (room) {
      case 0:
      case 1:
        return seat == 2 ? kDoor : seat == 5 ? 0 : StandardBand(seat);
      case 2:
        return seat == 1 ? kDoor : seat == 3 ? 0 : StandardBand(seat);
      case 3:
        return In(seat, {1, 3}) ? kDoor : seat == 0 ? 0 : (seat == 2 || seat >= 4) ? 1 : StandardBand(seat);
      case 4:
        return seat == 0 ? kDoor : In(seat, {1, 2}) ? 0 : 1;
      case 5:
        return seat == 1 ? kDoor : In(seat, {0, 3}) ? 0 : 1;
      case 6:
        return In(seat, {1, 3}) ? kDoor : StandardBand(seat);
      case 7:
        return In(seat, {1, 3}) ? kDoor : In(seat, {0, 4}) ? 0 : 1;
      case 8:
        return In(seat, {0, 2}) ? kDoor : seat == 1 ? 0 : 1;
      default:
        return StandardBand(seat);
    }
  }
  if (chapter == 2) {
    switch (room) {
      case 0:
        return In(seat, {2, 4}) ? kDoor : In(seat, {0, 1}) ? 0 : 1;
      case 1:
      case 3:
      case 5:
      case 7:
        return In(seat, {2, 5}) ? kDoor : StandardBand(seat);
      case 2:
        return In(seat, {1, 3}) ? kDoor : StandardBand(seat);
      case 4:
      case 6:
        return seat <= 3 ? kDoor : 1;
      case 8:
        return In(seat, {0, 4}) ? kDoor : In(seat, {1, 2, 3}) ? 0 : 1;
      default:
        return StandardBand(seat);
    }
  }
  return StandardBand(seat);
}

bool ClassRoomPath::QuickSit(int chapter, int room) {
  if (chapter == 1) return In(room, {0, 6, 8});
  if (chapter == 2) return In(room, {1, 6, 7, 8});
  return false;
}

// Looks the room up on demand from roomBase and keeps the result; null when the base is unset or
// is not a ClassRoom.
ClassRoom* ClassRoomPath::Room() {
  if (!room.Resolve())
    if (RoomBase* base = roomBase.Resolve()) room = dynamic_cast<ClassRoom*>(base);
  return room.Resolve();
}

void ClassRoomPath::Init(int index) {
  RoomPathBase::Init(index);
  // Dropping the old ref makes Room() look it up again from roomBase.
  room = nullptr;
  Room();
  workerPos = transform()->Find("WorkerPos");
  TakeSitDownTriples();
}

void ClassRoomPath::SetCurMaxSitCount() {
  ClassRoom* r = Room();
  if (r && r->shopRommSave) maxAiCount = r->shopRommSave->CurSitCount;
}

void ClassRoomPath::UnlockSit() {
  ClassRoom* r = Room();
  // Grows by one per call and stops at the saved seat count: with 3 places and 5 saved seats one
  // call gives 4.
  if (r && r->shopRommSave && maxAiCount < r->shopRommSave->CurSitCount) ++maxAiCount;
}

void ClassRoomPath::GoToSit(int sitIndex, AiBase_Move* ai) {
  // Set before the walk is built, since chapter 2 reads it for the entry point and ExitDoor later
  // finds the seat by it. The overload with an action leaves it to the caller.
  ai->SetQueueIndex(sitIndex);
  WalkToSeat(sitIndex, ai, nullptr, true);
}

void ClassRoomPath::GoToSit(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  WalkToSeat(sitIndex, ai, std::move(action), false);
}

void ClassRoomPath::WalkToSeat(int sitIndex, AiBase_Move* ai, std::function<void(AiBase_Move*)> action,
                               bool ownArrival) {
  if (!ai) return;
  ai->SetSitIndex(sitIndex);
  const int chapter = CurChapter();
  // A seat index outside the table gets no walk; the customer is handed to SendOn and the action
  // is not called.
  if (sitIndex < 0 || static_cast<size_t>(sitIndex) >= sitDownArr.size()) {
    SendOn(ai);
    return;
  }
  const auto& seat = sitDownArr[static_cast<size_t>(sitIndex)];
  // Chapter 2 looks the seat up by the customer's queue index: the same seat.
  const int lookup = chapter == 2 ? ai->queueIndex : sitIndex;
  Points& walk = seatWalksIn_.Build();
  const int enter = SpecialHandling_Enter(chapter, roomIndex, lookup);
  // A point number past the end falls back to the last point: 2 with only two points uses point 1.
  if (enter >= 0 && !EnterSitPosArr.empty())
    walk.push_back(EnterSitPosArr[std::min(static_cast<size_t>(enter), EnterSitPosArr.size() - 1)]);
  for (size_t k : {size_t{2}, size_t{1}})
    if (const engine::Transform* p = seat[k].Resolve()) walk.push_back(p->position());
  const bool quick = QuickSit(chapter, roomIndex);
  // With a quick seat the walk ends at point 1, and the arrival callback places him on the spot.
  if (!quick)
    if (const engine::Transform* p = seat[0].Resolve()) walk.push_back(p->position());
  const std::shared_ptr<const Points> route = seatWalksIn_.Shared(static_cast<size_t>(sitIndex));
  // The callbacks run after the walk, when the path or the spot may be gone, so they hold refs and
  // resolve them on arrival.
  const engine::Ref<ClassRoomPath> self(this);
  const engine::Ref<engine::Transform> spot = seat[0];
  if (ownArrival) {
    if (!quick) {
      WalkPoints(ai, route, [self](AiBase_Move* a) {
        if (ClassRoomPath* path = self.Resolve()) path->ArrivedTarget_Sit(a);
      });
      return;
    }
    WalkPoints(ai, route, [self, spot](AiBase_Move* a) {
      if (const engine::Transform* p = spot.Resolve()) a->transform()->SetPosition(p->position());
      if (ClassRoomPath* path = self.Resolve()) path->ArrivedTarget_Sit(a);
    });
    return;
  }
  if (!quick) {
    WalkPoints(ai, route, std::move(action));
    return;
  }
  // The jump to the seat comes before the action, so the action finds him already on the spot.
  WalkPoints(ai, route, [spot, action = std::move(action)](AiBase_Move* a) {
    if (const engine::Transform* p = spot.Resolve()) a->transform()->SetPosition(p->position());
    if (action) action(a);
  });
}

void ClassRoomPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (ClassRoom* r = Room()) r->BeginCd(ai);
}

void ClassRoomPath::ExitDoor(AiBase_Move* ai, bool shoppingSucc) {
  if (!ai) return;
  const int chapter = CurChapter();
  const int seatIndex = ai->queueIndex;
  Points& walk = seatWalksOut_.Build();
  const bool seated = seatIndex >= 0 && static_cast<size_t>(seatIndex) < sitDownArr.size();
  if (seated) {
    const auto& seat = sitDownArr[static_cast<size_t>(seatIndex)];
    // The reverse of the quick seat on the way in: he is put on point 1 at once and walks from
    // there.
    if (QuickSit(chapter, roomIndex))
      if (const engine::Transform* p = seat[1].Resolve()) ai->transform()->SetPosition(p->position());
    for (size_t k : {size_t{1}, size_t{2}})
      if (const engine::Transform* p = seat[k].Resolve()) walk.push_back(p->position());
  }
  const int via = SpecialHandling_Exit(chapter, roomIndex, seatIndex);
  if (via >= 0 && !ExitSitPosArr.empty())
    walk.push_back(ExitSitPosArr[std::min(static_cast<size_t>(via), ExitSitPosArr.size() - 1)]);
  if (ExitDoorPosArr) walk.insert(walk.end(), ExitDoorPosArr->begin(), ExitDoorPosArr->end());
  // Slot 0 is for a customer without a valid seat, so seat 0 uses slot 1, seat 1 slot 2 and so on.
  StartExitDoor(ai, seatWalksOut_.Shared(seated ? static_cast<size_t>(seatIndex) + 1 : 0),
                [shoppingSucc](AiBase_Move* a) { RoomMgrController::Ins()->ExitDoorOverEvent(a, shoppingSucc); });
}

ENGINE_COMPONENT_DEFINE(ClassRoomPath, RoomPathBase, "Tovik")

}  // namespace Tovik
