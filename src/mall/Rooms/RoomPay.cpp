#include "mall/Rooms/RoomPay.hpp"

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Log.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/TouchAd.hpp"

namespace Tovik {

engine::BigInteger RoomRevenue(const std::function<engine::BigInteger(int)>& part, int arg, const char* partName,
                               const engine::BigInteger& saved) {
  if (part) return part(arg);
  // Looked up by view: the name is made into a string only the first time.
  static std::set<std::string, std::less<>> logged;
  if (!logged.contains(std::string_view(partName))) {
    logged.emplace(partName);
    engine::Log::Warning(std::string(partName) + " is empty: the saved earning is paid");
  }
  return saved;
}

engine::BigInteger ServedGold(AiBase_Move* ai, const engine::BigInteger& revenue, bool withCelebration) {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  ShopPayFactors f;
  f.celebrating = withCelebration && pd->CheckUpRevenue(-1);
  if (f.celebrating) {
    const float* coe = rooms::At(TouchAd_DataGetter::GetDataByID(3).RweardNumCoe, 1);
    f.celebrationCoe = coe ? *coe : 0.0f;
  }
  f.superTourist = ai->superTourist;
  if (f.superTourist) f.skill4 = pd->GetSkillBonusCount(TechType::skill4);
  f.isMonster = ai->isMonster;
  return ShopRoomPay(revenue, f, ai->addRevenue);
}

engine::BigInteger PayServed(AiBase_Move* ai, const engine::BigInteger& revenue, bool withCelebration) {
  const engine::BigInteger gold = ServedGold(ai, revenue, withCelebration);
  // The gold effect's own owner is not in the mall yet: the gold is added as the shop rooms add it.
  PlayerDataMgr::Ins()->SetGold(gold, true);
  return gold;
}

}  // namespace Tovik
