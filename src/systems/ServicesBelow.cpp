// What the game systems install in the tables of the layers below them (the
// player data and the mall cannot link this library), when it loads: each
// table is copied, given these parts and stored, so no other part is lost.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Random.hpp"
#include "engine/scene/Find.hpp"
#include "engine/time/AsyncOperation.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Arena/RobotMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/Event/SceneEventMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "systems/Store/StoreSDkMgr.hpp"
#include "systems/Task/TaskManager.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace Tovik {
namespace {

SkillBonusMgr& Bonus() { return *SkillBonusMgr::Ins(); }

void InstallPlayerData() {
  PlayerDataServices services = PlayerDataMgr::Services();
  services.TipsMgr_SetResEff = [](RestId id, const engine::BigInteger& amount) {
    TipsMgr::Ins()->SetResEff(id, amount);
  };
  services.TipsMgr_UnlockAvatar = [](int avatarId) { TipsMgr::Ins()->UnlockAvatar(avatarId); };
  services.RobotMgr_OnInit = [] { RobotMgr::OnInit(); };
  // Only the chapter scene's monsters: a card gained elsewhere makes no manager.
  services.SceneEventMgr_CheckCombatPower = [] {
    const std::vector<SceneEventMgr*> found = engine::FindAllCached<SceneEventMgr>();
    if (!found.empty()) found.front()->CheckCombatPower();
  };
  // Gold earned, cards gained and the VIP room's wins.
  services.TaskManager_AddCompletionNum = [](TaskType type, const engine::BigInteger& value) {
    if (TaskManager* tasks = TaskManager::Existing()) tasks->AddCompletionNum(type, value);
  };
  PlayerDataMgr::SetServices(std::move(services));
  PlayerDataMgr::SetShopRoomRevenue([](int classRoomID) { return Bonus().GetShopRoomRevenue(classRoomID); });
}

void InstallMall() {
  MallServices& mall = MallServices::Get();
  mall.SkillBonusMgr_GetShopRoomRevenue = [](int classRoomID) { return Bonus().GetShopRoomRevenue(classRoomID); };
  mall.SkillBonusMgr_GetShoppingProb = [](int roomID) { return Bonus().GetShoppingProb(roomID); };
  mall.SkillBonusMgr_GetPromoteProb = [](int index, int roleId) { return Bonus().GetPromoteProb(index, roleId); };
  mall.SkillBonusMgr_GetCashCheckRevenue = [](int index) { return Bonus().GetCashCheckRevenue(index); };
  mall.SkillBonusMgr_GetLiveRoomRevenue = [](int index) { return Bonus().GetLiveRoomRevenue(index); };
  mall.SkillBonusMgr_GetToiletsRevenue = [] { return Bonus().GetToiletsRevenue(); };
  mall.SkillBonusMgr_GetPhotoStudioRevenue = [] { return Bonus().GetPhotoStudioRevenue(); };
  mall.SkillBonusMgr_GetVendingRevenue = [] { return Bonus().GetVendingRevenue(); };
  mall.TipsMgr_ShowUnlockRoomTips = [](TagType roomType, const std::string& iconName, const std::string& roomName,
                                       const std::string& tipsText) {
    TipsMgr::Ins()->ShowUnlockRoomTips(roomType, iconName, roomName, tipsText);
  };
  mall.StoreSDkMgr_SignSDK = [] { StoreSDkMgr::SignSDK(); };
  mall.TaskManager_OnInit = [] { TaskManager::Ins()->OnInit(); };
  mall.SpecialEventMgr_Init = [] { SpecialEventMgr::Ins()->Init(); };
  mall.TouchAdMgr_Init = [] { TouchAdMgr::Ins()->Init(); };
  mall.GuideMgr_OnInit = [] { GuideMgr::Ins()->OnInit(); };
  mall.GuideMgr_CheckTriggerGuide = [](int step) {
    GuideMgr::Ins()->CheckTriggerGuide(static_cast<GuideStep>(step), nullptr);
  };
  mall.SceneEventMgr_OnStart = [] { SceneEventMgr::Ins()->OnStart(); };
  mall.SceneEventMgr_ComputeEventID = [](SceneMonsterEvent& save) { SceneEventMgr::Ins()->ComputeEventID(save); };
}

// The task go action's anchors and camera are the mall's; tests put stand-ins in their place.
void InstallTaskGo() {
  TaskManager::EffectMgr_ModelEffPos = [](GoAnchor anchor, int index) -> engine::Transform* {
    const SceneModelEffertPos* pos = EffectMgr::Ins()->ModelEffPos();
    if (!pos) return nullptr;
    const auto at = [index](const SceneModelEffertPos::Ts& list) -> engine::Transform* {
      return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Resolve()
                                                                    : nullptr;
    };
    switch (anchor) {
      case GoAnchor::LookShopRoomPos:
        return at(pos->LookShopRoomPos);
      case GoAnchor::CamTo_Office:
        return pos->CamTo_Office.Resolve();
      case GoAnchor::CamTo_parking:
        return at(pos->CamTo_parking);
      case GoAnchor::CamTo_vip:
        return pos->CamTo_vip.Resolve();
      case GoAnchor::CamTo_CashChack:
        return pos->CamTo_CashChack.Resolve();
      case GoAnchor::CamTo_promote:
        return at(pos->CamTo_promote);
      case GoAnchor::LookLiveRoomPos:
        return at(pos->LookLiveRoomPos);
      case GoAnchor::Lookwc:
        return pos->Lookwc.Resolve();
      case GoAnchor::CamTo_TStage:
        return pos->CamTo_TStage.Resolve();
      default:
        return nullptr;
    }
  };
  TaskManager::CameraExcursion_UpdateChangeCamPos = [](GoCamera target, int index) {
    CameraExcursion::Ins()->UpdateChangeCamPos(static_cast<CamToTrans>(target), index, false, nullptr);
  };
}

// The touch offers' bus: one at a time, so the one on the road is remembered
// (by handle: the pool or the scene may take it first).
engine::Ref<CarAi>& BusOnTheRoad() {
  static engine::Ref<CarAi> bus;
  return bus;
}

// A pooled bus at the first point of the entry path, driving it; the
// operation is done when it arrived (at once when no bus or path exists).
std::shared_ptr<engine::AsyncOperation> DriveBusIn() {
  auto arrived = std::make_shared<engine::AsyncOperation>();
  const RoadPathMgr::Nodes& path = RoadPathMgr::Ins()->pathIn_bus;
  engine::Transform* first = path.empty() ? nullptr : path.front().Resolve();
  engine::Transform* shell =
      first ? PoolMgr::Ins()->Spawn("car_" + std::to_string(engine::Random::Range(21, 25))) : nullptr;
  CarAi* bus = shell ? shell->GetComponent<CarAi>() : nullptr;
  if (!bus) {
    if (shell) PoolMgr::Ins()->Despawn(shell);
    arrived->isDone = true;
    return arrived;
  }
  shell->SetPosition(first->position());
  shell->SetRotation(first->rotation());
  BusOnTheRoad() = bus;
  bus->SetAiTarget(std::span<const engine::Ref<engine::Transform>>(path),
                   [arrived](CarAi*) { arrived->isDone = true; });
  return arrived;
}

// The bus along the exit path, back to its pool at the end.
void DriveBusOut() {
  CarAi* bus = BusOnTheRoad().Resolve();
  BusOnTheRoad() = engine::Ref<CarAi>();
  if (!bus) return;
  const RoadPathMgr::Nodes& path = RoadPathMgr::Ins()->pathOut_bus;
  bus->SetAiTarget([](CarAi* car) { PoolMgr::Ins()->Despawn(car->transform()); },
                   std::span<const engine::Ref<engine::Transform>>(path));
}

// The touch offers' extra customers come from the chapter's spawner.
void InstallTouchAdCustomers() {
  TouchAdMgr::AIGenerator_MakeUpTwoCustomers = [] { AIGenerator::Ins()->MakeUpTwoCustomers(); };
  TouchAdMgr::AIGenerator_AdditionalCustomers = [] { AIGenerator::Ins()->AdditionalCustomers(); };
  TouchAdMgr::CarAi_DriveBusIn = DriveBusIn;
  TouchAdMgr::CarAi_DriveBusOut = DriveBusOut;
}

const bool kInstalled = [] {
  InstallPlayerData();
  InstallMall();
  InstallTaskGo();
  InstallTouchAdCustomers();
  return true;
}();

}  // namespace
}  // namespace Tovik
