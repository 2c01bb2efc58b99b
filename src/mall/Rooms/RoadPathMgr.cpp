/*
 * Moves customers along the fixed legs between the mall's entrances, rooms and exits. OnInit reads
 * the legs from the children of this object by position, and the other methods chain them: each
 * starts a walk whose callback starts the next leg or asks the dispatcher for a queue. Arrivals
 * end at the line of shop room 0. Departures meet in AiGoOut, which picks the way out by how the
 * customer came, and end in DestroyAi or with the car park. OnInit has to run before the walks,
 * since a leg without points counts as already walked.
 */
#include "mall/Rooms/RoadPathMgr.hpp"

#include <algorithm>
#include <span>

#include <string>

#include "engine/base/Log.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

RoadPathMgr::Nodes ChildNodes(const engine::Transform* parent) {
  RoadPathMgr::Nodes out;
  // A missing parent gives an empty list, which WalkNodes treats as a leg of no length.
  if (!parent) return out;
  for (size_t i = 0; i < parent->childCount(); ++i) out.emplace_back(parent->GetChild(i));
  return out;
}

void PlaceAtStart(AiBase_Move* ai, const RoadPathMgr::Points& points) {
  // Without points he stays where he is, and the walk that follows arrives at once.
  if (points && !points->empty()) ai->transform()->SetPosition(points->front());
}

RoomMgrController* Rooms() { return RoomMgrController::Ins(); }

}  // namespace

void WalkNodes(AiBase_Move* ai, const std::vector<engine::Ref<engine::Transform>>& nodes,
               std::function<void(AiBase_Move*)> action) {
  if (!ai) return;
  // The points go into the actor's own buffer; a leg whose nodes are all gone arrives at once.
  if (std::none_of(nodes.begin(), nodes.end(), [](const engine::Ref<engine::Transform>& n) { return n.Resolve(); })) {
    if (action) action(ai);
    return;
  }
  ai->SetAiTarget(std::span<const engine::Ref<engine::Transform>>(nodes), std::move(action));
}

// Reads the positions once, so nodes moved later do not change the path. Legs kept as nodes hold
// references instead. The result is never null, only empty when the parent is missing.
RoadPathMgr::Points RoadPathMgr::GetPathArr(const engine::Transform* parent, const Points&) const {
  auto out = std::make_shared<std::vector<engine::Vec3>>();
  if (parent)
    for (size_t i = 0; i < parent->childCount(); ++i) out->push_back(parent->GetChild(i)->position());
  return out;
}

void RoadPathMgr::OnInit() {
  engine::Transform* t = transform();
  // Slots of missing children stay null, and both readers below turn null into an empty leg. An
  // incomplete scene therefore logs errors and shortens routes instead of stopping here.
  std::vector<engine::Transform*> child(kChildCount, nullptr);
  for (size_t i = 0; i < kChildCount; ++i) {
    if (i == 6) continue;  // not part of the network
    if (i < t->childCount()) {
      child[i] = t->GetChild(i);
    } else {
      engine::Log::Error(object()->name + " has no child " + std::to_string(i));
    }
  }
  // The child's position alone decides which leg it is, so reordering the children in the scene
  // reroutes customers without an error as long as the number stays the same.
  in_parkingTODoor_Path = GetPathArr(child[0], {});
  out_parkingDoor_Path = GetPathArr(child[1], {});
  in_ShopRoom_Path = GetPathArr(child[2], {});
  out_ShopRoom_Path = GetPathArr(child[3], {});
  parking_Entr = ChildNodes(child[4]);
  parking_Exit = ChildNodes(child[5]);
  in_fountTODoor_Path = GetPathArr(child[7], {});
  out_fountDoor_Path = GetPathArr(child[8], {});
  in_otherPosTODoor_Path = GetPathArr(child[9], {});
  // Cleared because the loop appends; a second OnInit would otherwise double the spots.
  Elevator_wait.clear();
  for (const engine::Ref<engine::Transform>& spot : ChildNodes(child[10])) Elevator_wait.emplace_back(spot, Elevator{});
  pathIn_bus = ChildNodes(child[11]);
  pathOut_bus = ChildNodes(child[12]);
  sitdownCar.clear();
  for (const engine::Ref<engine::Transform>& space : ChildNodes(child[13])) {
    const engine::Transform* e = space.Resolve();
    // Pairs each space with its first child, or with a null reference when it has none, so the
    // entry stays in the list either way.
    sitdownCar.emplace_back(space, engine::Ref<engine::Transform>(e->childCount() > 0 ? e->GetChild(0) : nullptr));
  }
  outLot_Up = ChildNodes(child[14]);
  in_cashCheck_path = GetPathArr(child[15], {});
  out_cashCheck_path = GetPathArr(child[16], {});
  in_cashCheck2_path = GetPathArr(child[17], {});
  out_cashCheck2_path = GetPathArr(child[18], {});
  in_cashCheck3_path = GetPathArr(child[19], {});
  out_cashCheck3_path = GetPathArr(child[20], {});
  parking_Remove_Path = GetPathArr(child[21], {});
  walkToDoor_in = GetPathArr(child[22], {});
  classRoomToWc_in = GetPathArr(child[23], {});
  parking2_Entr = ChildNodes(child[24]);
  parking2_Exit = ChildNodes(child[25]);
  classRoom5ToDoor_Exit = ChildNodes(child[26]);
  classRoom5ToDoor2_Exit = ChildNodes(child[27]);
  in_BusToDoor = GetPathArr(child[28], {});
}

void RoadPathMgr::GoToSchoolDoor_parking(AiBase_Move* ai) {
  PlaceAtStart(ai, in_parkingTODoor_Path);
  // The callbacks here hold a reference rather than this, since a walk can end after the manager
  // is gone; the customer then gets no next leg.
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, in_parkingTODoor_Path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->Door_To_CashCheck1(a);
  });
}

// Unlike the parking entrance, this does not move him to the start of the path: he walks from
// where he stands.
void RoadPathMgr::GoToSchoolDoor_Fountion(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, in_fountTODoor_Path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->Door_To_CashCheck1(a);
  });
}

void RoadPathMgr::WalkToSchoolDoor(AiBase_Move* ai) {
  // AiGoOut reads this when he leaves: walk falls to its default branch, straight to the removal
  // path.
  ai->sourceType = SourceType::walk;
  PlaceAtStart(ai, in_otherPosTODoor_Path);
  ai->transform()->SetRotation(engine::Quat::identity);
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, in_otherPosTODoor_Path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->Door_To_CashCheck1(a);
  });
}

void RoadPathMgr::AdditionalCustomers(AiBase_Move* ai) {
  // Marked as a walker too, so he leaves by the same way as the others on foot, though he enters
  // along the bus path.
  ai->sourceType = SourceType::walk;
  PlaceAtStart(ai, in_BusToDoor);
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, in_BusToDoor, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->Door_To_ShopRoom1(a);
  });
}

void RoadPathMgr::Door_To_CashCheck1(AiBase_Move* ai) {
  // This leg leads to the line of shop room 0, the same as Door_To_ShopRoom1 below.
  WalkPoints(ai, in_ShopRoom_Path, [](AiBase_Move* a) { Rooms()->CheckQueueLine(RoomType::ShopRoom, 0, a); });
}

void RoadPathMgr::Door_To_ShopRoom1(AiBase_Move* ai) {
  WalkPoints(ai, in_ShopRoom_Path, [](AiBase_Move* a) { Rooms()->CheckQueueLine(RoomType::ShopRoom, 0, a); });
}

void RoadPathMgr::CashCheck1_To_Door(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, out_cashCheck_path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->AiGoOut(a);
  });
}

void RoadPathMgr::Promote_To_CashCheck2(AiBase_Move* ai) {
  WalkPoints(ai, in_cashCheck2_path, [](AiBase_Move* a) { Rooms()->CheckQueueLine(RoomType::CashCheck, 3, a); });
}

void RoadPathMgr::CashCheck2_To_Door(AiBase_Move* ai) {
  const auto shops = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  // Six shops or more send him to the toilet line; with five, or without shop data, he goes
  // straight to the exit step.
  if (shops && shops->size() > 5) {
    Rooms()->CheckQueueLine(RoomType::Wc, 0, ai);
    return;
  }
  // Set before the exit call, so that it finds him marked as coming from a live room.
  ai->SetRoomType(RoomType::liveRoom);
  Rooms()->ExitDoorOverEvent(ai, true);
}

// Indexes 0 to 4 take the common way out directly. From 5 on he first walks an extra leg, which
// then joins that same way.
void RoadPathMgr::ShopRoom_To_Door(AiBase_Move* ai) {
  if (ai->classRoomIndex < 5)
    ShopRoom4_To_Door(ai);
  else
    ShopRoom5_To_Door(ai);
}

void RoadPathMgr::ShopRoom4_To_Door(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, out_ShopRoom_Path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->AiGoOut(a);
  });
}

void RoadPathMgr::ShopRoom5_To_Door(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkNodes(ai, classRoom5ToDoor_Exit, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->ShopRoom4_To_Door(a);
  });
}

// The same chain as ShopRoom5_To_Door over a second set of nodes; both end on the common way out.
void RoadPathMgr::ShopRoom5_To_Door2(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkNodes(ai, classRoom5ToDoor2_Exit, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->ShopRoom4_To_Door(a);
  });
}

void RoadPathMgr::ClassRoomToWc(AiBase_Move* ai) {
  WalkPoints(ai, classRoomToWc_in, [](AiBase_Move* a) { Rooms()->CheckQueueLine(RoomType::Wc, 0, a); });
}

// The way out mirrors the way in: parking_up leaves by the fountain, parking_down through the car
// park's elevator, and every other source by the removal path.
void RoadPathMgr::AiGoOut(AiBase_Move* ai) {
  switch (ai->sourceType) {
    case SourceType::parking_up:
      OutDespawn_Fountion(ai);
      break;
    case SourceType::parking_down:
      OutDespawn_parking(ai);
      break;
    default:
      OutDespawn(ai);
      break;
  }
}

void RoadPathMgr::OutDespawn_parking(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, out_parkingDoor_Path, [self](AiBase_Move* a) {
    // Looked up on arrival and not when the walk starts, so a car park that appears in the
    // meantime is used.
    if (CarParkOps* park = RoomKinds::CarPark()) {
      park->Elevator_Enter(a);
    } else if (RoadPathMgr* r = self.Resolve()) {
      r->OutDespawn(a);  // no car park yet: he still leaves
    }
  });
}

void RoadPathMgr::OutDespawn_Fountion(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, out_fountDoor_Path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->AtFountainExit(a);
  });
}

void RoadPathMgr::AtFountainExit(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  // Shared by both branches for customers with a car. Without a car park he leaves by the removal
  // path, so he does not stay standing at the exit.
  auto goOut = [self](AiBase_Move* a) {
    if (CarParkOps* park = RoomKinds::CarPark()) {
      park->GoOutParkingLot(a);
    } else if (RoadPathMgr* r = self.Resolve()) {
      r->OutDespawn(a);
    }
  };
  if (const CarAi* car = ai->carAi.Resolve()) {
    const engine::Transform* group = nullptr;
    // The group is the common parent of the parking spaces, found through the first one; with no
    // space left to resolve it stays null.
    if (!sitdownCar.empty())
      if (const engine::Transform* first = sitdownCar.front().first.Resolve()) group = first->parent();
    // An odd sitIndex goes by way of the group's position: 3 walks there first, 2 goes out
    // directly. Without a group, odd ones go directly too.
    if (car->sitIndex % 2 != 0 && group) {
      ai->SetAiTarget(group->position(), goOut);
    } else {
      goOut(ai);
    }
    return;
  }
  // Without a car only a super tourist is expected here. Anyone else is logged but still leaves
  // the same way.
  if (!ai->superTourist) engine::Log::Error("不是超级顾客");
  auto last = std::make_shared<std::vector<engine::Vec3>>();
  // Only the last point of the removal path is used, so he heads straight for its end. If that
  // path is empty the list stays empty, and he is removed where he stands.
  if (parking_Remove_Path && !parking_Remove_Path->empty()) last->push_back(parking_Remove_Path->back());
  WalkPoints(ai, last, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->DestroyAi(a);
  });
}

void RoadPathMgr::OutDespawn(AiBase_Move* ai) {
  engine::Ref<RoadPathMgr> self(this);
  WalkPoints(ai, parking_Remove_Path, [self](AiBase_Move* a) {
    if (RoadPathMgr* r = self.Resolve()) r->DestroyAi(a);
  });
}

// The end of the routes on foot: the generator takes the customer back, so a callback must not
// start another leg after this.
void RoadPathMgr::DestroyAi(AiBase_Move* ai) { AIGenerator::Ins()->DestroyAi(ai); }

ENGINE_COMPONENT_DEFINE(RoadPathMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(RoadPathMgr)

}  // namespace Tovik
