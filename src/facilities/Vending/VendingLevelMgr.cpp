/*
 * Builds the machine's model and shows or hides it according to whether a save record exists.
 * VendingLevelMgr takes the view from its first child and initialises it; UnlockRoom later runs
 * the same OnInit again to refresh it.
 */
#include "facilities/Vending/VendingLevelMgr.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/VendingMachine.hpp"

namespace Tovik {

void VendingLevelCol::OnInit(int index) {
  _index = index;
  // The table row pointer doubles as the first-run flag. Without this guard the OnInit repeated by
  // UnlockRoom would add a second model. The room reference is also copied just once, so
  // VendingMgr must have set its own before this runs.
  if (!vendingMachine_Proper) {
    vendingMachine_Proper = &VendingMachine_DataGetter::GetDataByIndex(0, -1);
    vending = VendingMgr::Ins()->room;
    engine::Transform* t = transform();
    if (t->childCount() == 0) engine::Object::Create("model", t);
    if (engine::Object* prefab = AssetMgr::Ins()->LoadObjPfefab("vending"))
      engine::Instantiate(prefab, t->GetChild(0))->transform()->SetLocalPosition(engine::Vec3::zero);
  }
  vendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  object()->SetActive(vendingSave != nullptr);
}

void VendingLevelMgr::OnInit() {
  engine::Transform* t = transform();
  allRoom = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<VendingLevelCol>() : nullptr;
  if (VendingLevelCol* view = allRoom.Resolve()) view->OnInit(0);
  vendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
}

ENGINE_COMPONENT_DEFINE(VendingLevelCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(VendingLevelMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(VendingLevelMgr)

}  // namespace Tovik
