#pragma once

#include <initializer_list>
#include <memory>
#include <ostream>

#include "engine/base/BigInteger.hpp"
#include "framework/Records/TechType.hpp"
#include "playerdata/PlayerDataFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace engine {
// Amounts print as numbers in failure messages.
inline void PrintTo(const BigInteger& value, std::ostream* os) { *os << value.ToString(); }
}  // namespace engine

namespace bonustest {

// A new game in the manager with small chapter-1 rows for the bonuses:
//   RoomSkill 1: +10 % revenue, role 7 +5;  2: +25 %, role 8 -50;
//             3: role 7 +12;                4: role 9 +80
//   WorkerLevel of room 1 (by worker level): 1: two revenue skills of 10;
//             2: sale +20 and a kind-3 skill; 3: sale -90, revenue +5;
//             4: sale +5 and +7
//   Advancer: lane 1 40 %, lane 2 30 %; AdcancerUpMsg 2: addRate 5
//   doubleIncomeCoe 100 (D = 2), MallIncomeCoe 1
// and the technology values set by the test. Shop rooms are added by hand.
class BonusFixture : public pdtest::PlayerDataFixture {
 protected:
  BonusFixture();
  ~BonusFixture() override;

  Tovik::PlayerDataMgr& mgr() { return Mgr(); }
  Tovik::ChapterData& chapter();
  // A shop room at the end of the list (its id is its position + 1).
  Tovik::ClassRoomSave& AddShop(int64_t earning, float successRate = 50, std::initializer_list<int32_t> skills = {},
                                int workerLv = 0);
  static void SetTech(Tovik::TechType kind, float value);
  std::vector<std::string> Errors() const;
};

}  // namespace bonustest
