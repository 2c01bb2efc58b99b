#pragma once

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

// The coin badge over the machine: the uncollected pile, shown while above 0;
// a tap pays it into the chapter's gold.
class VendingGoldUI : public engine::Component {
 public:
  engine::Ref<engine::Transform> gold_Trans;
  SaveRef<VendingMachineSave> vendingSave;

  void OnStart();
  void AddGold(const engine::BigInteger& amount);
  void ReceiveGold();

  FIELDS(VendingGoldUI, field("gold_Trans", &VendingGoldUI::gold_Trans))
};
ENGINE_COMPONENT_DECL(VendingGoldUI)

}  // namespace Tovik
