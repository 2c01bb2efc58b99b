/*
 * Plans the walks between the door and the beds of a live room. Going in, a customer passes the
 * entry point of his bed, its approach and its bedside, is then set on the lying spot, and the
 * room starts his rest. ExitDoor leads him back by the approach and the exit point to the door,
 * where the dispatcher takes over. The bed index stored on the customer links the two walks, and
 * the save's first level sets how many customers fit.
 */
#include "mall/LiveRooms/LiveRoomPath.hpp"

#include <memory>

#include "engine/base/Log.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "playerdata/RoomRules.hpp"

namespace Tovik {

namespace {

// The values are the positions of the three transforms within a sitDownArr entry.
enum Part : size_t { kLyingSpot = 0, kBedside = 1, kApproach = 2 };

void PushPoint(RoomPathBase::Points& walk, const RoomPathBase::Points& from, int i) {
  // An index outside the list adds no point, so -1 from BedVia or kDirect simply means a walk
  // without that stop.
  if (i >= 0 && static_cast<size_t>(i) < from.size()) walk.push_back(from[static_cast<size_t>(i)]);
}

}  // namespace

// The same answer serves both directions. Bed 0 gets -1: it is reached from the door without a
// point in between.
int LiveRoomPath::BedVia(int bed) {
  switch (bed) {
    case 1:
    case 3:
      return 0;
    case 4:
      return 1;
    case 2:
    case 5:
      return 2;
    default:
      return -1;
  }
}

int LiveRoomPath::SpecialExitVia(int roomIndex, int bed) {
  // Per room, as bed masks: the beds straight to the door and the beds by exit
  // point 0; whether every other bed goes by point 1.
  struct Row {
    unsigned direct, via0;
    bool restVia1;
  };
  // Bed b is bit b of a mask. In room 3, for example, bed 0 goes straight to the door, beds 1 and
  // 2 go by point 0 and bed 4 by point 1; in room 0 bed 1 is in neither mask and gets kNoExit.
  constexpr auto B = [](int b) { return 1u << b; };
  static constexpr Row kRows[] = {{B(2), B(5), false},
                                  {B(1), B(3), false},
                                  {B(1), B(0), true},
                                  {B(0), B(1) | B(2), true},
                                  {B(1), B(0) | B(3), true},
                                  {B(1) | B(3), 0, false},
                                  {B(1) | B(3), B(0) | B(4), true},
                                  {B(2) | B(4), B(0) | B(1) | B(3), true}};
  if (roomIndex < 0 || roomIndex >= static_cast<int>(std::size(kRows))) return kNoExit;
  const Row& row = kRows[roomIndex];
  // Shifting by a negative number or by 32 and more is undefined for a 32-bit value, so such a bed
  // gets mask 0 and matches neither set.
  const unsigned mask = bed >= 0 && bed < 32 ? B(bed) : 0;
  if (row.direct & mask) return kDirect;
  if (row.via0 & mask) return 0;
  return row.restVia1 ? 1 : kNoExit;
}

void LiveRoomPath::Init(int index) {
  RoomPathBase::Init(index);
  // Must be set before SetCurMaxSitCount, which reaches the save through it.
  room = dynamic_cast<LiveRoom*>(roomBase.Resolve());
  TakeSitDownTriples();
  SetCurMaxSitCount();
}

void LiveRoomPath::SetCurMaxSitCount() {
  const LiveRoom* r = room.Resolve();
  // Without a save the limit stays as it was; LiveRoom::UnlockRoom runs Init again once the save
  // is there.
  if (!r || !r->liveRommSave) return;
  const int32_t* beds = rooms::At(r->liveRommSave->Level, 0);
  maxAiCount = beds ? *beds : 0;
}

void LiveRoomPath::EnterDoorEvent(AiBase_Move* ai) {
  // The comparison is strict: with 3 beds a count of 3 still goes in, while 4 sends him on.
  if (maxAiCount < CurAiCount) {
    engine::Log::Error("没分配这个人到宿舍");
    SendOn(ai);
    return;
  }
  RoomPathBase::EnterDoorEvent(ai);
}

void LiveRoomPath::GoToSit(int bed, AiBase_Move* ai) {
  // SpecialHandling_Exit later finds the bed by queueIndex; the overload with an action leaves
  // that index alone.
  ai->SetQueueIndex(bed);
  WalkToBed(bed, ai, nullptr, true);
}

void LiveRoomPath::GoToSit(int bed, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  WalkToBed(bed, ai, std::move(action), false);
}

void LiveRoomPath::WalkToBed(int bed, AiBase_Move* ai, std::function<void(AiBase_Move*)> action, bool ownArrival) {
  if (!ai) return;
  // LeaveBed and ExitDoor read this index when the rest is over.
  ai->SetSitIndex(bed);
  if (bed < 0 || bed >= kBeds || static_cast<size_t>(bed) >= sitDownArr.size()) {
    // No walk to such a bed: turned away, and the bed is given back.
    if (bed >= 0 && static_cast<size_t>(bed) < isCanComeIn.size()) isCanComeIn[static_cast<size_t>(bed)] = true;
    SendOn(ai);
    return;
  }
  const auto& parts = sitDownArr[static_cast<size_t>(bed)];
  Points& walk = seatWalksIn_.Build();
  PushPoint(walk, EnterSitPosArr, BedVia(bed));
  // Bed 4, for example, is reached by entry point 1, its approach, then its bedside. The lying
  // spot is not walked to: he is set on it at arrival.
  for (Part k : {kApproach, kBedside})
    if (const engine::Transform* p = parts[k].Resolve()) walk.push_back(p->position());
  const std::shared_ptr<const Points> route = seatWalksIn_.Shared(static_cast<size_t>(bed));
  const engine::Ref<engine::Transform> spot = parts[kLyingSpot];
  if (ownArrival) {
    const engine::Ref<LiveRoomPath> self(this);
    // He is put on the lying spot before ArrivedTarget_Sit, because that starts the lying pose and
    // the countdown. Both references are resolved on arrival, so either may be gone by then.
    WalkPoints(ai, route, [self, spot](AiBase_Move* a) {
      if (const engine::Transform* p = spot.Resolve()) a->transform()->SetPosition(p->position());
      if (LiveRoomPath* path = self.Resolve()) path->ArrivedTarget_Sit(a);
    });
    return;
  }
  WalkPoints(ai, route, [spot, action = std::move(action)](AiBase_Move* a) {
    if (const engine::Transform* p = spot.Resolve()) a->transform()->SetPosition(p->position());
    // An empty action just leaves him on the spot, and no rest is started from here.
    if (action) action(a);
  });
}

void LiveRoomPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (LiveRoom* r = room.Resolve()) r->BeginCd(ai);
}

RoomPathBase::Points LiveRoomPath::LeaveBed(AiBase_Move* ai) const {
  Points walk;
  LeaveBed(ai, walk);
  return walk;
}

void LiveRoomPath::LeaveBed(AiBase_Move* ai, Points& walk) const {
  const int bed = ai->sitIndex;
  if (bed < 0 || static_cast<size_t>(bed) >= sitDownArr.size()) return;
  const auto& parts = sitDownArr[static_cast<size_t>(bed)];
  // He is lifted straight from the lying spot to the bedside, so only the approach has to be
  // walked.
  if (const engine::Transform* p = parts[kBedside].Resolve()) ai->transform()->SetPosition(p->position());
  if (const engine::Transform* p = parts[kApproach].Resolve()) walk.push_back(p->position());
}

void LiveRoomPath::ExitDoor(AiBase_Move* ai) {
  if (!ai) return;
  const int bed = ai->sitIndex;
  Points& walk = seatWalksOut_.Build();
  LeaveBed(ai, walk);
  PushPoint(walk, ExitSitPosArr, BedVia(ai->sitIndex));
  if (ExitDoorPosArr) walk.insert(walk.end(), ExitDoorPosArr->begin(), ExitDoorPosArr->end());
  const bool inBed = bed >= 0 && static_cast<size_t>(bed) < sitDownArr.size();
  // The route number is 0 for someone in no known bed and bed + 1 otherwise, which keeps bed 0
  // apart from that case.
  StartExitDoor(ai, seatWalksOut_.Shared(inBed ? static_cast<size_t>(bed) + 1 : 0), [](AiBase_Move* a) {
    // The type is set before the dispatcher is told, so that it deals with him as leaving a live
    // room.
    a->SetRoomType(RoomType::liveRoom);
    RoomMgrController::Ins()->ExitDoorOverEvent(a, true);
  });
}

void LiveRoomPath::AssignAiComeToRoom(AiBase_Move* ai) {
  if (!ai) return;
  if (!IsListed(StudyingList, ai)) StudyingList.push_back(ListedAi::Of(ai));
  ++CurAiCount;
}

bool LiveRoomPath::SpecialHandling_Exit(AiBase_Move* ai, bool shoppingSucc) {
  if (!ai) return false;
  const int via = SpecialExitVia(roomIndex, ai->queueIndex);
  // A pair without an exit returns before a walk is made, leaving him where he is.
  if (via == kNoExit) return false;
  auto walk = std::make_shared<Points>();
  // Here the bedside is a point he walks to, unlike in LeaveBed, which places him there.
  if (ai->queueIndex >= 0 && static_cast<size_t>(ai->queueIndex) < sitDownArr.size())
    for (Part k : {kBedside, kApproach})
      if (const engine::Transform* p = sitDownArr[static_cast<size_t>(ai->queueIndex)][k].Resolve())
        walk->push_back(p->position());
  // kDirect is -1, so PushPoint adds nothing and the door points follow the approach at once.
  PushPoint(*walk, ExitSitPosArr, via);
  if (ExitDoorPosArr) walk->insert(walk->end(), ExitDoorPosArr->begin(), ExitDoorPosArr->end());
  WalkPoints(ai, walk,
             [shoppingSucc](AiBase_Move* a) { RoomMgrController::Ins()->ExitDoorOverEvent(a, shoppingSucc); });
  return true;
}

ENGINE_COMPONENT_DEFINE(LiveRoomPath, RoomPathBase, "Tovik")

}  // namespace Tovik
