/*
 * Routes customers between rooms and forwards builds and upgrades to the manager of the kind
 * concerned. A customer is queued through CheckQueueLine and let in through MoveTo_Room; when he
 * leaves, ExitDoorOverEvent picks the next queue or a walk to the door, and QuqueIsFull does the
 * same for one turned away. The choice rests on fields the customer carries, such as inRoomType
 * and classRoomIndex, so these must be set before he is routed. The kinds must be registered
 * before OnInit, which skips those without a manager.
 */
#include "mall/Rooms/RoomMgrController.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/UnlockRoomWallMgr.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

RoadPathMgr* Roads() { return RoadPathMgr::Ins(); }
PlayerDataMgr* Data() { return PlayerDataMgr::Ins(); }

// The chance in percent: with below = 30 the draws 0 to 29 succeed, and with 0 none does.
bool Draw(int below) { return engine::Random::Range(0, 100) < below; }

// The room the kind's manager lists at index, if any.
RoomBase* RoomOf(RoomType type, int index) {
  RoomKindMgr* mgr = RoomKinds::Get(type);
  return mgr ? mgr->GetRoom(index) : nullptr;
}

// The walk to one of the studio line's check points: that one point copied
// into the walker's own list (no list made per walk), or at once none.
void WalkToStudioCheck(AiBase_Move* ai, engine::Ref<engine::Transform> QueueLineBase::*check,
                       std::function<void(AiBase_Move*)> then) {
  // Left unset when the studio, its line or the check point is missing; points then stays 0 and
  // the span is empty, so target is not read.
  engine::Vec3 target;
  size_t points = 0;
  if (RoomBase* studio = RoomOf(RoomType::PhotoStudio, 0))
    if (QueueLineBase* line = studio->GetQueueLine(0))
      if (const engine::Transform* node = (line->*check).Resolve()) {
        target = node->position();
        points = 1;
      }
  WalkPoints(ai, std::span<const engine::Vec3>(&target, points), std::move(then));
}

void SendEvent(const std::string& value) {
  GlobalFunction::Ins()->FireBaseSendEvent("event_classroom", "classroom_num", value);
}

// Chapter 0 stands in while no player data is loaded.
std::string Chapter() { return std::to_string(Data()->data ? Data()->data->curChapter : 0); }

}  // namespace

void RoomMgrController::OnInit() {
  constexpr RoomType kOrder[] = {RoomType::ShopRoom, RoomType::Wc,        RoomType::vending,
                                 RoomType::VIPRoom,  RoomType::CashCheck, RoomType::Promote,
                                 RoomType::liveRoom, RoomType::T_Stage,   RoomType::PhotoStudio};
  // Managers start in the listed order, and all of them before the walls are set up.
  for (RoomType type : kOrder)
    if (RoomKindMgr* mgr = RoomKinds::Get(type)) mgr->Init();
  UnlockRoomWallMgr::Ins()->OnInit();
  // Once this list is set, ShopRoomCount reads it; until then it asks the player data at each
  // call.
  shopRoomSaveList = Data()->GetAllClassRoomData(-1);
  AssetMgr* assets = AssetMgr::Ins();
  if (engine::Transform* fountain = assets->LoadGameobj("penquan")) fountain->SetPosition({3.53f, -0.53f, 60.62f});
  engine::Transform* house = assets->LoadGameobj("WishHouse");
  engine::Transform* downTime = assets->LoadGameobj("WishHouseDownTime");
  if (house && downTime) downTime->SetParent(house);
  // The hook is optional, and it takes a reference to the house object, so both must exist before
  // the call.
  if (const auto attach = MallServices::Get().WishHouseOpenBtn_Attach; attach && house) attach(*house->object());
  if (engine::Transform* speedUp = assets->LoadGameobj("SpeedUpUI"))
    if (SpeedUpUI* ui = speedUp->object()->GetComponent<SpeedUpUI>()) ui->OnInit();
}

int RoomMgrController::ShopRoomCount() const {
  const SaveList<SaveRef<ClassRoomSave>> list = shopRoomSaveList ? shopRoomSaveList : Data()->GetAllClassRoomData(-1);
  return list ? static_cast<int>(list->size()) : 0;
}

// The result is true in every case, even when he was sent to the door, so it does not tell a
// caller that he is queued.
bool RoomMgrController::CheckQueueLine(RoomType type, int index, AiBase_Move* ai) {
  if (!ai || type == RoomType::path) return true;
  // Indexes start at 0: with 3 rooms built, index 3 names none, and he walks to the door.
  if (type == RoomType::ShopRoom && index >= ShopRoomCount()) {
    Roads()->ShopRoom_To_Door(ai);
    return true;
  }
  RoomKindMgr* mgr = RoomKinds::Get(type);
  // Nobody stands forever: a kind without a manager sends him on.
  if (!mgr) {
    Roads()->ShopRoom_To_Door(ai);
    return true;
  }
  // Every VIP customer joins queue 0, whatever index was asked for.
  mgr->CheckQueueLine(type == RoomType::VIPRoom ? 0 : index, ai);
  return true;
}

bool RoomMgrController::MoveTo_Room(RoomType type, int index, AiBase_Move* ai) {
  if (type == RoomType::path) return false;
  RoomKindMgr* mgr = RoomKinds::Get(type);
  if (!mgr || !ai) return false;
  const bool admitted = mgr->MoveTo_Room(index, ai);
  // The stage reports success even when its manager refused him; a missing manager or customer has
  // already returned false above.
  return type == RoomType::T_Stage ? true : admitted;
}

void RoomMgrController::Prepare_OutRoom(RoomType type, int index) {
  if (RoomKindMgr* mgr = RoomKinds::Get(type)) mgr->Prepare_OutRoom(index);
}

void RoomMgrController::QuqueIsFull(RoomType type, int index, AiBase_Move* ai) {
  if (!ai) return;
  switch (type) {
    case RoomType::ShopRoom:
      // He is marked as if he had just visited the full room, so the usual exit rules move him on.
      // With 5 rooms built, a full room 2 sends him to the queue of room 3.
      ai->SetRoomType(RoomType::ShopRoom);
      ai->SetClassRoomIndex(index);
      ExitDoorOverEvent(ai, true);
      break;
    case RoomType::Wc:
    case RoomType::liveRoom:
      WalkPoints(ai, Roads()->out_cashCheck2_path, [](AiBase_Move* a) { Roads()->ShopRoom4_To_Door(a); });
      break;
    case RoomType::vending:
    case RoomType::T_Stage:
      ExitDoorOverEvent(ai, true);
      break;
    case RoomType::CashCheck:
      Roads()->CashCheck1_To_Door(ai);
      break;
    case RoomType::Promote:
      ai->SetClassRoomIndex(8);
      // The studio is tried before the vending machine. A chance that succeeds has already queued
      // him, so the walk to the door may start only when both fail.
      if (!PhotoChance(ai) && !VendingChance(ai)) Roads()->ShopRoom4_To_Door(ai);
      break;
    case RoomType::PhotoStudio:
      ai->SetRoomType(RoomType::PhotoStudio);
      ExitDoorOverEvent(ai, true);
      break;
    default:
      // The VIP room and the walkway turn nobody away: he leaves.
      Roads()->ShopRoom_To_Door(ai);
      break;
  }
}

// True means he has already been handed to the studio's queue; the caller must then start no other
// walk for him.
bool RoomMgrController::PhotoChance(AiBase_Move* ai) {
  if (!Data()->GetPhotoStudioData(-1)) return false;
  if (!Draw(Const_DataGetter::Data().toPhotoRoomCoe)) return false;
  CheckQueueLine(RoomType::PhotoStudio, 0, ai);
  return true;
}

// Same contract as PhotoChance: after true the customer is already routed.
bool RoomMgrController::VendingChance(AiBase_Move* ai) {
  if (!Data()->GetVendingMachineData(-1)) return false;
  if (!Draw(Const_DataGetter::Data().GoToVendingRito)) return false;
  CheckQueueLine(RoomType::vending, 0, ai);
  return true;
}

// Tried only on the way out of the live room; true again means he is already routed.
bool RoomMgrController::ToiletChance(AiBase_Move* ai) {
  if (!Data()->GetWcData(-1)) return false;
  if (!Draw(Const_DataGetter::Data().liveGoToWcRito)) return false;
  CheckQueueLine(RoomType::Wc, 0, ai);
  return true;
}

void RoomMgrController::ExitDoorOverEvent(AiBase_Move* ai, bool shoppingSucc) {
  if (!ai) return;
  switch (ai->inRoomType) {
    case RoomType::ShopRoom:
      LeaveShopRoom(ai);
      break;
    case RoomType::Wc:
      WcExitDoor(ai);
      break;
    case RoomType::vending:
      Roads()->ShopRoom4_To_Door(ai);
      break;
    case RoomType::CashCheck:
      Roads()->Door_To_ShopRoom1(ai);
      break;
    case RoomType::liveRoom:
      // The toilet comes first. WcExitDoor later resumes the shop rooms from his classRoomIndex,
      // which this detour leaves unchanged.
      if (ToiletChance(ai)) break;
      // Six built rooms mean that index 5 exists. With fewer, he takes the cash check walk and
      // AfterLiveRoomWalk decides on arrival.
      if (ShopRoomCount() >= 6) {
        CheckQueueLine(RoomType::ShopRoom, 5, ai);
        break;
      }
      WalkPoints(ai, Roads()->out_cashCheck2_path, [](AiBase_Move* a) { Ins()->AfterLiveRoomWalk(a); });
      break;
    case RoomType::Promote:
      LeavePromote(ai);
      break;
    case RoomType::T_Stage:
      // The next choice waits until he reaches the check point; the callback looks the controller
      // up again then instead of keeping this pointer.
      WalkToStudioCheck(ai, &QueueLineBase::lineCheckTrans, [](AiBase_Move* a) { Ins()->AfterStageWalk(a); });
      break;
    case RoomType::PhotoStudio:
      if (VendingChance(ai)) break;
      WalkToStudioCheck(ai, &QueueLineBase::lineCheck2Trans, [](AiBase_Move* a) { Roads()->ShopRoom4_To_Door(a); });
      break;
    default:
      // The VIP room has no next stop (and the walkway no room): he leaves.
      Roads()->ShopRoom_To_Door(ai);
      break;
  }
}

// Chooses by the index k of the room he leaves and the number n built. With n = 3, k = 1 leads to
// room 2, while k = 2 has no successor and leads to the door. With n = 7, k = 6 is also the last,
// but from 5 up he first gets the studio and vending chances.
void RoomMgrController::LeaveShopRoom(AiBase_Move* ai) {
  const int k = ai->classRoomIndex;
  const int n = ShopRoomCount();
  // Without promote record 2 he falls through to the ordinary rules below, so room 9 is next if it
  // is built.
  if (k == 8) {
    const auto promotes = Data()->GetAllPromoteSave(-1);
    if (promotes && promotes->Contains(2)) {
      CheckQueueLine(RoomType::Promote, 3, ai);
      return;
    }
  }
  // Tested before the next-room rule, so leaving room 4 leads to the second cash check even when
  // room 5 exists.
  if (k == 4) {
    Roads()->Promote_To_CashCheck2(ai);
  } else if (k + 1 < n) {
    CheckQueueLine(RoomType::ShopRoom, k + 1, ai);
  } else if (k < 5) {
    Roads()->ShopRoom4_To_Door(ai);
  } else if (!PhotoChance(ai) && !VendingChance(ai)) {
    Roads()->ShopRoom4_To_Door(ai);
  }
}

// A successful promotion in rooms 0 to 2 leads to the second cash check; from room 3 up it leads
// to the stage. Without success he gets the two chances and then the door.
void RoomMgrController::LeavePromote(AiBase_Move* ai) {
  if (ai->promoteSucc && ai->roomIndex < 3) {
    Roads()->Promote_To_CashCheck2(ai);
    return;
  }
  if (ai->promoteSucc) {
    if (Data()->GetTStageData(-1)) {
      CheckQueueLine(RoomType::T_Stage, 0, ai);
    } else {
      // With no stage saved he is treated as having just left it. The type must be set before the
      // call, because ExitDoorOverEvent branches on inRoomType and would otherwise come back here.
      ai->SetRoomType(RoomType::T_Stage);
      ExitDoorOverEvent(ai, true);
    }
    return;
  }
  if (!PhotoChance(ai) && !VendingChance(ai)) Roads()->ShopRoom_To_Door(ai);
}

void RoomMgrController::AfterLiveRoomWalk(AiBase_Move* ai) {
  if (PhotoChance(ai)) return;
  // The vending draw is made only for live room indexes from 4 up.
  if (ai->roomIndex > 3 && VendingChance(ai)) return;
  if (ai->classRoomIndex < 5)
    Roads()->ShopRoom4_To_Door(ai);
  else
    Roads()->ShopRoom5_To_Door(ai);
}

void RoomMgrController::AfterStageWalk(AiBase_Move* ai) {
  if (PhotoChance(ai) || VendingChance(ai)) return;
  // He leaves along the vending room's exit walk without having been inside. The pointer stays
  // null when that room or its path is missing.
  std::shared_ptr<const std::vector<engine::Vec3>> exit;
  if (RoomBase* machine = RoomOf(RoomType::vending, 0))
    if (RoomPathBase* path = machine->GetPath()) exit = path->ExitDoorPosArr;
  WalkPoints(ai, exit, [](AiBase_Move* a) { Roads()->ShopRoom4_To_Door(a); });
}

// With classRoomIndex 4 he is sent to room 5; if only 5 rooms are built, CheckQueueLine turns that
// into the walk to the door.
void RoomMgrController::WcExitDoor(AiBase_Move* ai) { CheckQueueLine(RoomType::ShopRoom, ai->classRoomIndex + 1, ai); }

// The manager goes first, then the wall, then the event. A missing manager skips only its own
// step: the wall still opens and the event is still sent.
void RoomMgrController::UnlockRoom(RoomType type, int index) {
  RoomKindMgr* mgr = RoomKinds::Get(type);
  UnlockRoomWallMgr* walls = UnlockRoomWallMgr::Ins();
  const std::string nth = std::to_string(index + 1);
  switch (type) {
    case RoomType::ShopRoom:
      if (mgr) mgr->UnlockRoom(index);
      walls->UnlockClassRoom(index);
      engine::Log::Info("解锁教室打点" + nth);
      // The number sent counts from 1: index 3 in chapter 2 gives "classroom_2_4". The toilet,
      // stage and studio events end in 1 whatever the index.
      SendEvent("classroom_" + Chapter() + "_" + nth);
      break;
    case RoomType::Wc:
      if (mgr) mgr->UnlockRoom(index);
      walls->UnlockWc();
      engine::Log::Info("解锁厕所打点" + nth);
      SendEvent("toilet_" + Chapter() + "_1");
      break;
    case RoomType::vending:
      if (mgr) mgr->UnlockRoom(index);
      break;
    case RoomType::liveRoom:
      if (mgr) mgr->UnlockRoom(index);
      walls->UnlockLiveRoom(index);
      engine::Log::Info("解锁休息室打点" + nth);
      SendEvent("lounge_" + Chapter() + "_" + nth);
      break;
    case RoomType::Promote:
      // Only promote room 3 is ever built by a sign, whatever index says.
      if (mgr) mgr->UnlockRoom(3);
      walls->UnlockPromote(2);
      break;
    case RoomType::T_Stage:
      if (mgr) mgr->UnlockRoom(index);
      engine::Log::Info("解锁T台打点" + nth);
      SendEvent("runway_" + Chapter() + "_1");
      break;
    case RoomType::PhotoStudio:
      if (mgr) mgr->UnlockRoom(index);
      walls->UnlockPhoto();
      engine::Log::Info("解锁照相馆打点" + nth);
      SendEvent("photoStudio_" + Chapter() + "_1");
      break;
    default:
      break;
  }
}

// Only the kinds listed here take level upgrades; a call for any other is ignored.
void RoomMgrController::UpdateRoomLevel(RoomType type, int index) {
  switch (type) {
    case RoomType::ShopRoom:
    case RoomType::Wc:
    case RoomType::liveRoom:
    case RoomType::vending:
    case RoomType::PhotoStudio:
      if (RoomKindMgr* mgr = RoomKinds::Get(type)) mgr->UpdateRoomLevel(index);
      break;
    default:
      break;
  }
}

// Accepts the same five kinds as UpdateRoomLevel and ignores the rest.
void RoomMgrController::UnlockRoomSit(RoomType type, int index) {
  switch (type) {
    case RoomType::ShopRoom:
    case RoomType::Wc:
    case RoomType::vending:
    case RoomType::liveRoom:
    case RoomType::PhotoStudio:
      if (RoomKindMgr* mgr = RoomKinds::Get(type)) mgr->UnlockRoomSit(index);
      break;
    default:
      break;
  }
}

ENGINE_COMPONENT_DEFINE(RoomMgrController, engine::Component, "Tovik")
SINGLETON_DEFINE(RoomMgrController)

}  // namespace Tovik
