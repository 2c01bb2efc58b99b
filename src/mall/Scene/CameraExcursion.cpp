/*
 * Glides the camera to places in the scene and runs a callback on arrival. UpdateChangeCamPos
 * finds its target by kind and index among the scene's anchors, while MoveCamera is given a
 * transform; both end in Glide, which starts the tween. A callback that must not be lost is shared
 * between the tween and pending_, and Update and OnDestroy run it if the glide dies early. Update
 * also ends the touch block that IsShowMoveCamera sets.
 */
#include "mall/Scene/CameraExcursion.hpp"

#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/TouchCamera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"

namespace Tovik {

namespace {

engine::Transform* At(const SceneModelEffertPos::Ts& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Resolve() : nullptr;
}

// One line per kind and index for an anchor the scene does not hold.
void LogMissingOnce(CamToTrans kind, int index) {
  static std::set<std::pair<int, int>> logged;
  // The insert reports true only for a new pair, so a missing anchor is logged once however often
  // it is asked for.
  if (logged.insert({static_cast<int>(kind), index}).second)
    engine::Log::Warning("CameraExcursion: no anchor for kind " + std::to_string(static_cast<int>(kind)) + " index " +
                         std::to_string(index));
}

}  // namespace

void CameraExcursion::Awake() {
  if (!mobileTouchCamera.Resolve()) Init();
}

void CameraExcursion::OnInit() { Init(); }

void CameraExcursion::Init() { mobileTouchCamera = GetComponent<engine::TouchCamera>(); }

// A callback passed with one of the five kinds listed here is never run. Values outside the range
// from 0 to CamTo_Cashchack do not call back either.
bool CameraExcursion::CallsBack(CamToTrans kind) {
  switch (kind) {
    case CamToTrans::CamTo_TechTree:
    case CamToTrans::CamTo_WishHouse:
    case CamToTrans::CamTo_Fountain:
    case CamToTrans::CamTo_Door:
    case CamToTrans::CamTo_Parking:
      return false;
    default:
      return static_cast<int>(kind) >= 0 && static_cast<int>(kind) <= static_cast<int>(CamToTrans::CamTo_Cashchack);
  }
}

// Only the shop, live and promote kinds use the index; reception takes the first entry of its list
// and parking the second. Null means that the scene has no such anchor.
engine::Transform* CameraExcursion::Anchor(CamToTrans kind, int index) {
  const SceneModelEffertPos* a = EffectMgr::Ins()->ModelEffPos();
  if (!a) return nullptr;
  switch (kind) {
    case CamToTrans::CamTo_ShopRoom:
      return At(a->LookShopRoomPos, index);
    case CamToTrans::CamTo_Reception:
      return At(a->LookReceptionPosList, 0);
    case CamToTrans::CamTo_TechTree:
      return a->LookTechTreePos.Resolve();
    case CamToTrans::CamTo_WishHouse:
      return a->LookWishHousePos.Resolve();
    case CamToTrans::CamTo_Fountain:
      return a->LookFountainPos.Resolve();
    case CamToTrans::CamTo_Door:
      return a->LookDoorPos.Resolve();
    case CamToTrans::CamTo_Vending:
      return a->LookVendingPos.Resolve();
    case CamToTrans::CamTo_Toilets:
      return a->Lookwc.Resolve();
    case CamToTrans::CamTo_Office:
      return a->CamTo_Office.Resolve();
    case CamToTrans::CamTo_Parking:
      return At(a->CamTo_parking, 1);
    case CamToTrans::CamTo_VIP:
      return a->CamTo_vip.Resolve();
    case CamToTrans::CamTo_Live:
      return At(a->LookLiveRoomPos, index);
    case CamToTrans::CamTo_promote:
      return At(a->CamTo_promote, index);
    case CamToTrans::CamTo_PhotoStudio:
      return a->CamTo_PhotoStudio.Resolve();
    case CamToTrans::CamTo_TStage:
      return a->CamTo_TStage.Resolve();
    case CamToTrans::CamTo_Cashchack:
      return a->CamTo_CashChack.Resolve();
  }
  return nullptr;
}

void CameraExcursion::UpdateChangeCamPos(CamToTrans _eff, int _roomIndex, bool immediateChange,
                                         std::function<void()> UnlockClassRoom) {
  if (!mobileTouchCamera.Resolve()) Init();
  engine::TouchCamera* touch = mobileTouchCamera.Resolve();
  // A paid room always opens: whatever stops the glide, the callback of a
  // kind that calls back still runs, at once.
  const bool callsBack = !immediateChange && CallsBack(_eff) && UnlockClassRoom;
  if (!touch) {
    if (callsBack) UnlockClassRoom();
    return;
  }
  touch->SetZoom(CamSize);
  // An immediate change goes to the shop room anchor whatever _eff is, and drops the callback.
  if (immediateChange) {
    engine::Transform* anchor = Anchor(CamToTrans::CamTo_ShopRoom, _roomIndex);
    if (!anchor) {
      LogMissingOnce(CamToTrans::CamTo_ShopRoom, _roomIndex);
      return;
    }
    Glide(GlobalFunction::Ins()->GetCameraMovePos(anchor), kImmediateSeconds, nullptr, false);
    return;
  }
  engine::Transform* anchor = Anchor(_eff, _roomIndex);
  if (!anchor) {
    LogMissingOnce(_eff, _roomIndex);
    if (callsBack) UnlockClassRoom();
    return;
  }
  Glide(GlobalFunction::Ins()->GetCameraMovePos(anchor), kGlideSeconds,
        callsBack ? std::move(UnlockClassRoom) : nullptr, true);
}

void CameraExcursion::MoveCameOnPanel(engine::Transform* obj) { MoveCamera(obj, nullptr, kPanelGlideSeconds); }

// Without a target the action runs at once. With one it runs only on arrival: this glide is not
// kept in pending_, so if it is killed the action is lost.
void CameraExcursion::MoveCamera(engine::Transform* obj, std::function<void()> action, float _time) {
  if (!mobileTouchCamera.Resolve()) Init();
  if (engine::TouchCamera* touch = mobileTouchCamera.Resolve()) touch->SetZoom(CamSize);
  if (!obj) {
    if (action) action();
    return;
  }
  Glide(GlobalFunction::Ins()->GetCameraMovePos2(obj), _time, std::move(action), false);
}

void CameraExcursion::IsShowMoveCamera(bool Open) {
  if (!mobileTouchCamera.Resolve()) Init();
  if (engine::TouchCamera* touch = mobileTouchCamera.Resolve()) touch->canMove = Open;
  // A block is only lent: Update counts this time down and then lets the camera move again, even
  // if nobody calls this with true.
  openCameraDowdtime = Open ? 0.0f : kBlockSeconds;
}

bool CameraExcursion::CanMoveCarmer() const {
  const engine::TouchCamera* touch = mobileTouchCamera.Resolve();
  return touch && touch->canMove;
}

void CameraExcursion::RunOnce(const std::shared_ptr<std::function<void()>>& action) {
  if (!action || !*action) return;
  // Moved out and cleared before the call, so that a callback which leads back here, for example
  // by destroying this component, finds it empty and cannot run twice.
  std::function<void()> fn = std::move(*action);
  *action = nullptr;
  fn();
}

void CameraExcursion::Glide(const engine::Vec3& target, float seconds, std::function<void()> action, bool runIfDies) {
  auto shared = std::make_shared<std::function<void()>>(std::move(action));
  engine::Tween glide = engine::Tweens::Move(transform(), target, seconds);
  // Captures only the shared callback and not this, so completion does not depend on the component
  // still being there.
  glide.OnComplete([shared] { RunOnce(shared); });
  // The tween handle is kept so that Update can tell a dead glide from a running one.
  if (*shared && runIfDies) pending_.push_back({glide, shared});
}

void CameraExcursion::Update() {
  if (engine::TouchCamera* touch = mobileTouchCamera.Resolve(); touch && !touch->canMove) {
    openCameraDowdtime -= engine::Time::deltaTime();
    if (openCameraDowdtime <= 0.0f) touch->canMove = true;
  }
  if (pending_.empty()) return;
  // A glide that died before it arrived (killed, or its object gone).
  std::vector<Pending> due;
  std::erase_if(pending_, [&](const Pending& p) {
    // An emptied callback has already run on arrival, so its entry is simply dropped.
    if (!*p.action) return true;
    if (p.glide.IsAlive()) return false;
    due.push_back(p);
    return true;
  });
  // Run only after the erase has finished, because a callback may start another glide and so add
  // to pending_.
  for (const Pending& p : due) RunOnce(p.action);
}

void CameraExcursion::OnDestroy() {
  // Taken into a local list first, so callbacks that touch pending_ do not disturb the loop.
  // Glides still under way count as due here: their callbacks run now, and a later completion
  // finds them empty.
  std::vector<Pending> due = std::move(pending_);
  pending_.clear();
  for (const Pending& p : due) RunOnce(p.action);
}

ENGINE_COMPONENT_DEFINE(CameraExcursion, engine::Component, "Tovik")
SINGLETON_DEFINE(CameraExcursion)

}  // namespace Tovik
