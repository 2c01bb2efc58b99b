/*
 * Shows and pays out the machine's uncollected income, which lives in the save record's
 * ShopSavedIncome. OnStart hides an empty badge, AddGold grows the pile and brings the badge back,
 * and ReceiveGold empties it into the chapter's gold and hides the badge.
 */
#include "facilities/Vending/VendingGoldUI.hpp"

#include "engine/scene/Object.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

void VendingGoldUI::OnStart() {
  vendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  if (!vendingSave || vendingSave->ShopSavedIncome <= 0) object()->SetActive(false);
}

void VendingGoldUI::AddGold(const engine::BigInteger& amount) {
  // The save may have been null at OnStart, so it is looked up again; without one the amount is
  // not added.
  if (!vendingSave) vendingSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  if (!vendingSave) return;
  vendingSave->ShopSavedIncome += amount;
  if (vendingSave->ShopSavedIncome > 0 && !object()->activeSelf()) object()->SetActive(true);
}

void VendingGoldUI::ReceiveGold() {
  if (vendingSave && vendingSave->ShopSavedIncome > 0) {
    // Cleared before the pay, so a re-entrant tap pays nothing twice.
    const engine::BigInteger pile = vendingSave->ShopSavedIncome;
    vendingSave->ShopSavedIncome = 0;
    PlayerDataMgr::Ins()->SetGold(pile, true, -1);
  }
  object()->SetActive(false);
}

ENGINE_COMPONENT_DEFINE(VendingGoldUI, engine::Component, "Tovik")

}  // namespace Tovik
