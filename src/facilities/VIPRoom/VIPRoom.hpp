#pragma once

#include "engine/base/BigInteger.hpp"
#include "mall/Rooms/RoomBase.hpp"

namespace Tovik {

class vipRoom_PropertyBase;

// The VIP room: one place and a line. A customer who visited every store may
// become a VIP, paying a share of the mall's income per minute.
class VIPRoom : public RoomBase {
 public:
  const vipRoom_PropertyBase* vipRoom_proper = nullptr;

  void Init(RoomState state, int index) override;
  // The VIP panel's upgrade: the chapter's VIP level rises and its row is read again.
  void UpdateRoomLevel() override;
  void CheckQueueLine(AiBase_Move* ai) override;

  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);

  // The row of the chapter's VIP level (the getter's fallback past the table).
  static const vipRoom_PropertyBase& LevelRow();
  // Whether the draw r (0-99) makes him a VIP.
  static bool BecomesVip(bool visitedAllStores, float skillBonus, int probability, int r);
  // A VIP's payout from the mall's income per minute.
  static engine::BigInteger Payout(const engine::BigInteger& mallRevenue, float coe, bool superTourist,
                                   float skill4Bonus);
};
ENGINE_COMPONENT_DECL(VIPRoom)

}  // namespace Tovik
