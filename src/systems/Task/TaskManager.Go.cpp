// The go action: the pointer on the place where the current task is done,
// and the camera there.
#include <string>

#include "engine/base/Log.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "systems/Task/TaskManager.hpp"

namespace Tovik {

// Picks the target from the task kind alone and touches no scene object, so it can be called
// without a running chapter. Where a kind has one anchor but several camera stops, the anchor
// index is fixed and only the camera takes k, as with the VIP, cash desk and toilet kinds.
GoTarget TaskManager::ChooseGoTarget(int taskTypeId, int k) {
  // Every target built through this helper moves the camera, because the third field is set to
  // true here.
  auto at = [](GoAnchor anchor, int anchorIndex, GoCamera camera, int cameraIndex) {
    return GoTarget{anchor, anchorIndex, true, camera, cameraIndex};
  };
  switch (static_cast<TaskType>(taskTypeId)) {
    case TaskType::buildShopRoom:
    case TaskType::UpShoopRoom:
    case TaskType::UnlockSit:
    case TaskType::upRoomTime:
    case TaskType::unlockWorker:
    case TaskType::upWorker:
      return at(GoAnchor::LookShopRoomPos, k, GoCamera::CamTo_ShopRoom, k);
    case TaskType::UpCustomerFlow:
      return at(GoAnchor::CamTo_Office, 0, GoCamera::CamTo_Office, 0);
    case TaskType::mallStar:
    case TaskType::gold:
      // moveCamera is false, so the pointer goes to (0, -100, 0) and the camera stays where it is.
      return GoTarget{GoAnchor::OutOfSight, 0, false};
    case TaskType::parkingLot:
    case TaskType::parkingLot_Rota:
      // k is not used here: the pointer takes element 1 of its anchors while the camera takes
      // index 0.
      return at(GoAnchor::CamTo_parking, 1, GoCamera::CamTo_Parking, 0);
    case TaskType::VIPNum:
      return at(GoAnchor::CamTo_vip, 0, GoCamera::CamTo_VIP, k);
    case TaskType::unlockCashCheck:
    case TaskType::CashCheck_lv:
      return at(GoAnchor::CamTo_CashChack, 0, GoCamera::CamTo_Cashchack, k);
    case TaskType::promote_lv3:
    case TaskType::promote_lv2:
    case TaskType::promote_lv1:
      return at(GoAnchor::CamTo_promote, k, GoCamera::CamTo_promote, k);
    case TaskType::unlockLive:
    case TaskType::unlockLive_prob:
    case TaskType::unlockLive_sit:
      return at(GoAnchor::LookLiveRoomPos, k, GoCamera::CamTo_Live, k);
    case TaskType::unlockWC:
    case TaskType::wc_prob:
    case TaskType::wcNum:
      return at(GoAnchor::Lookwc, 0, GoCamera::CamTo_Toilets, k);
    case TaskType::unlockTstage:
    case TaskType::Tstage_lv1:
    case TaskType::Tstage_lv2:
    case TaskType::Tstage_lv3:
      return at(GoAnchor::CamTo_TStage, 0, GoCamera::CamTo_TStage, k);
    default:
      return GoTarget{};  // promotions to a card, and kinds without a place
  }
}

engine::Transform* TaskManager::FindGoAnchor(const GoTarget& target) {
  // An empty function gives null, which ToComplete treats like a missing anchor: it logs and
  // stops.
  std::function<engine::Transform*(GoAnchor, int)> find = EffectMgr_ModelEffPos;
  return find ? find(target.anchor, target.anchorIndex) : nullptr;
}

void TaskManager::MoveGoCamera(const GoTarget& target) {
  std::function<void(GoCamera, int)> move = CameraExcursion_UpdateChangeCamPos;
  if (move) move(target.camera, target.cameraIndex);
}

void TaskManager::ToComplete() {
  if (!taskSave) return;
  const Task_PropertyBase& row = CurrentRow();
  // This test comes first because element 0 is read below. It holds for kinds that ignore k too,
  // so a gold task without a ConditionId also ends here.
  if (!row.ConditionId || row.ConditionId->empty()) {
    engine::Log::Error("任务前往：ConditionId 为空 " + std::to_string(taskSave->id));
    return;
  }
  // Table ids count from 1 and indexes from 0: buildShopRoom with ConditionId[0] = 3 gives k = 2,
  // so both the anchor and the camera use index 2.
  const GoTarget target = ChooseGoTarget(taskSave->taskTypeId, (*row.ConditionId)[0] - 1);
  if (target.anchor == GoAnchor::None) return;
  engine::Vec3 place(0.0f, -100.0f, 0.0f);
  if (target.anchor != GoAnchor::OutOfSight) {
    // Found before anything moves: a room index past the anchor list points nowhere.
    engine::Transform* anchor = FindGoAnchor(target);
    if (!anchor) {
      engine::Log::Error("任务前往：找不到锚点 " + std::to_string(static_cast<int>(target.anchor)) + "[" +
                         std::to_string(target.anchorIndex) + "]，任务 " + std::to_string(taskSave->id));
      return;
    }
    place = anchor->position();
  }
  engine::Transform* pointer = PoolMgr::Ins()->Spawn(kPointerAsset);
  // Without a pointer the camera does not move either.
  if (!pointer) return;
  pointer->SetEulerAngles(engine::Vec3(40.0f, 136.0f, 0.0f));
  pointer->SetPosition(place);
  if (target.moveCamera) MoveGoCamera(target);
}

}  // namespace Tovik
