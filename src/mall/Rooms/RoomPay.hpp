#pragma once

#include <functional>

#include "engine/base/BigInteger.hpp"

namespace Tovik {

class AiBase_Move;

// The earning a room's served customer pays, asked of the skill bonuses
// through its part; with the part empty (no bonus system installed) the
// saved earning, logged once per part.
engine::BigInteger RoomRevenue(const std::function<engine::BigInteger(int)>& part, int arg, const char* partName,
                               const engine::BigInteger& saved);

// A served customer's gold after the factors of his visit (the shop rooms'
// chain): the celebration when the room uses it and the offer runs, a super
// tourist's x 2 and skill bonus, a monster's factor (written back as 1 when
// not positive). Computed only; the caller pays it.
engine::BigInteger ServedGold(AiBase_Move* ai, const engine::BigInteger& revenue, bool withCelebration);

// ServedGold, paid as the shop rooms pay.
engine::BigInteger PayServed(AiBase_Move* ai, const engine::BigInteger& revenue, bool withCelebration);

}  // namespace Tovik
