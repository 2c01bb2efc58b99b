#pragma once

#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class VendingLevelCol;

// The vending machine as a room: its use is a plain countdown, paid by nobody.
class VendingMachine : public RoomBase {
 public:
  SaveRef<VendingMachineSave> VendingSave;
  // The construction sign while the machine waits to be built.
  engine::Ref<engine::Transform> waitOpen;

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override;
  void UnlockSit() override;
  void CheckQueueLine(AiBase_Move* ai) override;

  // He stands at his place.
  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);

  VendingLevelCol* toiletsLevelCol() const;

  // Whether a customer is a promoted one (who skips the places' entry points).
  static bool Promoted(const AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(VendingMachine)

}  // namespace Tovik
