/*
 * Collects the level views from the manager's children and ties each one to the counter at the
 * same position. OnInit has to run after CashCheckMgr has filled its room list, because each view
 * looks up its counter there; CashCheckMgr::Init keeps that order.
 */
#include "mall/CashCheck/CashCheckLvMgr.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/CashCheckUpgrade.hpp"

namespace Tovik {

void CashCheckLvCol::OnInit(int index) {
  // The rows are taken once; an unlock's second call keeps them.
  if (upgradeId == 0) {
    // Past the table the id is index + 1; for index 0 that is 1, distinct from the 0 that means
    // not yet set.
    upgradeId = index >= 0 && index < CashCheckUpgrade_DataGetter::GetArrayLenth()
                    ? CashCheckUpgrade_DataGetter::GetDataByIndex(index).ID
                    : index + 1;
    // The basic row sits at the position of the upgrade row's id.
    basicId = upgradeId;
  }
  cashCheck = CashCheckMgr::Ins()->Room(index);
  RoomLevelBase::OnInit(index);
}

void CashCheckLvMgr::OnInit() {
  allRoom.clear();
  engine::Transform* t = transform();
  for (size_t i = 0; i < t->childCount(); ++i) {
    CashCheckLvCol* view = t->GetChild(i)->object()->GetComponent<CashCheckLvCol>();
    // A child without the component still takes an entry, so positions in allRoom keep matching
    // the child order.
    allRoom.emplace_back(view);
    if (view) view->OnInit(static_cast<int>(i));
  }
  cashCheckSave = PlayerDataMgr::Ins()->GetAllCashCheck(-1);
}

CashCheckLvCol* CashCheckLvMgr::View(int index) const {
  return index >= 0 && static_cast<size_t>(index) < allRoom.size() ? allRoom[static_cast<size_t>(index)].Resolve()
                                                                   : nullptr;
}

ENGINE_COMPONENT_DEFINE(CashCheckLvCol, RoomLevelBase, "Tovik")
ENGINE_COMPONENT_DEFINE(CashCheckLvMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(CashCheckLvMgr)

}  // namespace Tovik
