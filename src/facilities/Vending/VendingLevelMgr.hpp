#pragma once

#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class VendingMachine;
class VendingMachine_PropertyBase;

// The machine's looks: the model "vending" under child 0, shown exactly while
// the machine is built. Its goods show in the vending panel, not here.
class VendingLevelCol : public RoomLevelBase {
 public:
  const VendingMachine_PropertyBase* vendingMachine_Proper = nullptr;
  SaveRef<VendingMachineSave> vendingSave;
  engine::Ref<VendingMachine> vending;

  void OnInit(int index) override;
  void UnlockRoom() override { OnInit(_index); }
  void UpdateRoom() override {}
  void UnlockSit() override {}
};
ENGINE_COMPONENT_DECL(VendingLevelCol)

class VendingLevelMgr : public Singleton<VendingLevelMgr> {
 public:
  engine::Ref<VendingLevelCol> allRoom;
  SaveRef<VendingMachineSave> vendingSave;

  void OnInit();
};
ENGINE_COMPONENT_DECL(VendingLevelMgr)
SINGLETON_DECL(VendingLevelMgr)

}  // namespace Tovik
