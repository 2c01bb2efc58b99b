/*
 * Holds the shared steps for hiring and raising a shop room's worker. The condition tests only
 * compare, CanPay tests a price and can also take it, and Pay takes it without testing, so a
 * caller must have checked first. Hire and Raise then change the level through the room's view or
 * model where they exist, and directly in the save otherwise.
 */
#include "ui/rooms/WorkerRules.hpp"

#include <memory>

#include "engine/ui/Graphic.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomLvCol.hpp"
#include "mall/ShopRooms/ClassRoomLvMgr.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"

namespace Tovik {

bool WorkerRules::CanPay(int recruitType, const engine::BigInteger& price, bool spend) {
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (recruitType == 1) return data->CheckGold(price, spend);
  // The range test comes first because the conversion below saturates: a larger price would be cut
  // to the 64-bit maximum and compared as that.
  if (recruitType != 2 || !price.FitsInt64()) return false;
  return data->CheckJewel(price.ToInt64Saturating(), spend);
}

void WorkerRules::Pay(int recruitType, const engine::BigInteger& price) {
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (recruitType == 1)
    data->SetGold(-price, false, -1);
  else
    data->SetJewel(-price.ToInt64Saturating(), false);
}

bool WorkerRules::HireMet(const Worker_PropertyBase& worker, int stars, int roomLevel) {
  // Both limits are inclusive: 10 stars meet a requirement of 10.
  return stars >= worker.unlockProm1 && roomLevel >= worker.unlockProm2;
}

bool WorkerRules::RaiseMet(const WorkerLevel_PropertyBase& level, int stars, int roomLevel, int succNum) {
  return stars >= level.UpProm1 && roomLevel >= level.UpProm2 && succNum >= level.UpProm3;
}

void WorkerRules::Hire(int index, ClassRoomSave& save) {
  if (ClassRoomLvCol* view = ClassRoomLvMgr::ViewOf(index)) {
    view->UnlockWorker();
  } else {
    // The save is written here only when no view exists to do the unlocking. An existing worker
    // record is kept and set to level 1.
    if (!save.worker) save.worker = std::make_shared<WorkerSave>(save.id);
    save.worker->lv = 1;
  }
  // Runs in both cases, so the room is told of the new worker with or without a view.
  if (ClassRoom* room = ClassRoomMgr::Ins()->Room(index)) room->UnlockWorker();
}

void WorkerRules::Raise(int index, ClassRoomSave& save) {
  ClassRoomLvCol* view = ClassRoomLvMgr::ViewOf(index);
  ClassRoom* room = ClassRoomMgr::Ins()->Room(index);
  // Exactly one branch runs, so a raise is never applied twice. With both present, only the room
  // is called; without a view, the saved level goes up directly, and a room with no worker record
  // is left unchanged.
  if (view && room)
    room->UpWorker();
  else if (view)
    view->UpWorker();
  else if (save.worker)
    ++save.worker->lv;
}

void WorkerRules::ShowFace(const Worker_PropertyBase& worker, engine::Text* name, engine::Image* avatar,
                           engine::Image* gray) {
  if (worker.Name) LanguageMgr::SetTranstion(name, *worker.Name);
  AssetMgr* assets = AssetMgr::Ins();
  // Either image may be null, and its texture is then not loaded.
  if (avatar) avatar->sprite = assets->LoadTexture("WorkerIcon", worker.avatar);
  if (gray) gray->sprite = assets->LoadTexture("WorkerIcon", worker.avatar + "_gray");
}

}  // namespace Tovik
