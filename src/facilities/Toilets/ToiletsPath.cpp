/*
 * Moves a customer through a visit: to the door, onto the seat, out again, to a washbasin if one
 * is free, and away. Each stage starts from the callback that ends the walk before it, and
 * callbacks that need the path hold a Ref and stop if it has gone. Between sitting down and
 * ExitDoor the Toilets object runs the countdown. The washbasin flags are shared by all customers,
 * set on reaching a basin and cleared when washing ends.
 */
#include "facilities/Toilets/ToiletsPath.hpp"

#include <algorithm>
#include <memory>

#include "engine/scene/Transform.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "playerdata/RoomRules.hpp"

namespace Tovik {

namespace {

// Order of the nodes in a sitDownArr entry: walked forwards on the way in, then door and approach
// on the way out.
enum StallPart : size_t { kApproach = 0, kDoor = 1, kSeat = 2 };

// A node that is gone is left out, which shortens the walk instead of breaking it.
void PushNode(RoomPathBase::Points& walk, const engine::Ref<engine::Transform>& node) {
  if (const engine::Transform* t = node.Resolve()) walk.push_back(t->position());
}

const ToiletSave* SaveOf(const engine::Ref<Toilets>& room) {
  const Toilets* r = room.Resolve();
  return r && r->toiletSave ? r->toiletSave.get() : nullptr;
}

int LevelOf(const ToiletSave* save, int k) {
  const int32_t* l = save ? rooms::At(save->Level, k) : nullptr;
  return l ? *l : 0;
}

}  // namespace

void ToiletsPath::Init(int index) {
  RoomPathBase::Init(index);
  // Needed before SetCurMaxSitCount below, which reads the save through room.
  room = dynamic_cast<Toilets*>(roomBase.Resolve());
  TakeSitDownTriples();
  washbasinPos = SetTransArr(transform()->Find("washbasinPos"), washbasinPos);
  ExitDoorPosArr2 = SetPosArr(transform()->Find("ExitDoorPoints2"), ExitDoorPosArr2);
  washbasin.fill(false);
  SetCurMaxSitCount();
}

// Without a save the former limit stands. A level above kStalls is cut down to it, and a negative
// one becomes 0.
void ToiletsPath::SetCurMaxSitCount() {
  const ToiletSave* save = SaveOf(room);
  if (!save) return;
  maxAiCount = std::clamp(LevelOf(save, 0), 0, kStalls);
}

void ToiletsPath::GoToSit(int stall, AiBase_Move* ai, std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  // BeginCd and ExitDoor later take the stall from here, so it is set before any walk starts.
  ai->SetSitIndex(stall);
  if (stall < 0 || stall >= kStalls || static_cast<size_t>(stall) >= sitDownArr.size()) {
    // No walk to such a stall: turned away, and the stall is given back.
    if (stall >= 0 && static_cast<size_t>(stall) < isCanComeIn.size()) isCanComeIn[static_cast<size_t>(stall)] = true;
    SendOn(ai);
    return;
  }
  const size_t s = static_cast<size_t>(stall);
  const auto& parts = sitDownArr[s];
  // The trip is split at the door, which has to open before the second leg leads to the seat.
  Points& walk = stallWalks_.Build();
  if (s < EnterSitPosArr.size()) walk.push_back(EnterSitPosArr[s]);
  PushNode(walk, parts[kApproach]);
  PushNode(walk, parts[kDoor]);
  PushNode(seatLegs_.Build(), parts[kSeat]);
  // The seat leg and the action wait here until the first leg ends. Another GoToSit for the same
  // stall before then would replace both, so a stall must serve one customer at a time.
  stallSeatLegs_[s] = seatLegs_.Shared(s);
  stallActions_[s] = std::move(action);
  const engine::Ref<ToiletsPath> self(this);
  WalkPoints(ai, stallWalks_.Shared(s), [self, stall](AiBase_Move* a) {
    ToiletsPath* path = self.Resolve();
    if (!path) return;
    if (Toilets* r = path->room.Resolve()) r->OpenDoor(stall);
    const size_t at = static_cast<size_t>(stall);
    WalkPoints(a, path->stallSeatLegs_[at], path->stallActions_[at]);
  });
}

void ToiletsPath::ArrivedTarget_Sit(AiBase_Move* ai) {
  if (Toilets* r = room.Resolve()) r->BeginCd(ai);
}

// Someone not on StudyingList still walks out, but only a listed customer brings mood and opens
// the door that BeginCd closed.
void ToiletsPath::ExitDoor(AiBase_Move* ai) {
  if (!ai) return;
  const int stall = ai->sitIndex;
  Points& walk = exitWalks_.Build();
  if (stall >= 0 && static_cast<size_t>(stall) < sitDownArr.size()) {
    const auto& parts = sitDownArr[static_cast<size_t>(stall)];
    PushNode(walk, parts[kDoor]);
    PushNode(walk, parts[kApproach]);
  }
  if (stall >= 0 && static_cast<size_t>(stall) < ExitSitPosArr.size())
    walk.push_back(ExitSitPosArr[static_cast<size_t>(stall)]);
  // The mood of a visit counts once, for the customer the stall held.
  const bool inside = IsListed(StudyingList, ai);
  const engine::Ref<ToiletsPath> self(this);
  // Key 0 stands for no stall and stall n uses n + 1, so stall 3 walks on key 4. Whether he was
  // listed is read before this call, so nothing the exit does to the list can change the answer.
  StartExitDoor(ai, exitWalks_.Shared(stall >= 0 ? static_cast<size_t>(stall) + 1 : 0), [self](AiBase_Move* a) {
    if (ToiletsPath* path = self.Resolve()) path->AfterStall(a);
  });
  if (!inside) return;
  if (const ToiletSave* save = SaveOf(room)) EffectMgr::Ins()->PlayMoodEff(save->moodValue, ai->uiPos.Resolve());
  if (Toilets* r = room.Resolve()) r->OpenDoor(stall);
}

// Gives the lowest free basin, or -1, without reserving it.
int ToiletsPath::FreeBasin() const {
  for (int b = 0; b < kBasins && static_cast<size_t>(b) < washbasinPos.size(); ++b)
    if (!washbasin[static_cast<size_t>(b)]) return b;
  return -1;
}

// Washing needs item 2 at level 1 or more. The basin is claimed on arrival, so two customers may
// head for the same one: the first to reach it washes and the other leaves.
void ToiletsPath::AfterStall(AiBase_Move* ai) {
  const int basin = LevelOf(SaveOf(room), 2) > 0 ? FreeBasin() : -1;
  const engine::Transform* node = basin >= 0 ? washbasinPos[static_cast<size_t>(basin)].Resolve() : nullptr;
  if (!node) {
    LeaveDirectly(ai);
    return;
  }
  // Child 0 of the basin, where there is one, is the spot to reach first; Wash then goes on to the
  // basin node itself.
  basinWalks_.Build().push_back(node->childCount() > 0 ? node->GetChild(0)->position() : node->position());
  const engine::Ref<ToiletsPath> self(this);
  WalkPoints(ai, basinWalks_.Shared(static_cast<size_t>(basin)), [self, basin](AiBase_Move* a) {
    ToiletsPath* path = self.Resolve();
    if (!path) return;
    if (path->washbasin[static_cast<size_t>(basin)]) {
      path->LeaveDirectly(a);  // taken while he walked
      return;
    }
    path->washbasin[static_cast<size_t>(basin)] = true;
    path->Wash(a, basin);
  });
}

void ToiletsPath::Wash(AiBase_Move* ai, int basin) {
  PushNode(washWalks_.Build(), washbasinPos[static_cast<size_t>(basin)]);
  const engine::Ref<ToiletsPath> self(this);
  // Washing lasts as long as a stall visit, since both use curTime; the value is read before the
  // walk to the basin.
  const float seconds = SaveOf(room) ? SaveOf(room)->curTime : 0.0f;
  WalkPoints(ai, washWalks_.Shared(static_cast<size_t>(basin)), [self, basin, seconds](AiBase_Move* a) {
    a->SetPlayDir(AiDir::Left);
    a->SetAiState(AiState::wash);
    auto done = [self, basin](AiBase_Move* b) {
      ToiletsPath* path = self.Resolve();
      if (!path) return;
      path->washbasin[static_cast<size_t>(basin)] = false;
      b->SetPlayDir(AiDir::Right);
      path->LeaveDirectly(b);
    };
    AiBase_Col* col = a->GetAiBase_Col();
    if (!col) {
      // No countdown can run without an AiBase_Col, so he finishes at once; otherwise the basin
      // would stay taken.
      done(a);
      return;
    }
    col->SetCDTime(seconds);
    col->BeginRunCD_vending(done);
  });
}

// The closing step of every visit, washed or not. Its callback captures nothing, so handing him to
// RoomMgrController does not depend on the path still existing.
void ToiletsPath::LeaveDirectly(AiBase_Move* ai) {
  WalkPoints(ai, ExitDoorPosArr, [](AiBase_Move* a) {
    a->SetRoomType(RoomType::Wc);
    RoomMgrController::Ins()->ExitDoorOverEvent(a, true);
  });
}

ENGINE_COMPONENT_DEFINE(ToiletsPath, RoomPathBase, "Tovik")

}  // namespace Tovik
