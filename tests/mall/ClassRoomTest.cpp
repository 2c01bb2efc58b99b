/*
 * Tests the shop room's service from the dice roll to the payment. The pay chain, the roll and the
 * new-look lookup are plain functions checked by tables of cases. The fixture then runs BeginCd on
 * a real ClassRoom with stubbed revenue and chance services, and steps frames to see when the roll
 * happens, who wins and how much gold arrives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MallFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/MallServices.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using Tovik::ShopPayFactors;

// Dereferences the parse result unchecked, so the text has to be a valid number.
BigInteger BigNum(const char* s) { return *BigInteger::Parse(s); }

// One row of the pay table: addRevenue goes in by reference and addRevenueAfter is what it must
// hold afterwards. A monster's value of 0 or -3 counts as 1 and is written back as 1, while
// another customer's 0 stays 0.
struct PayCase {
  const char* name;
  const char* revenue;
  ShopPayFactors f;
  float addRevenue;
  const char* gold;
  float addRevenueAfter;
};

TEST(ShopRoomPay, ChainInItsOrder) {
  const PayCase cases[] = {
      {"plain", "123456789012345678901234567890", {}, 1, "123456789012345678901234567890", 1},
      // (100 - 20) x 0.01 in float is just below 0.8 and cuts to 0.799: 12345 x 0.799 = 9863.6
      {"celebration 20", "12345", {.celebrating = true, .celebrationCoe = 20}, 1, "9863", 1},
      // the offer first, then 9863 x 2 = 19726, x 1.100 = 21698.6
      {"super tourist in the celebration",
       "12345",
       {.celebrating = true, .celebrationCoe = 20, .superTourist = true, .skill4 = 10},
       1,
       "21698",
       1},
      // 10^30 + 1, x 2, x 1.000
      {"super tourist, no skill",
       "1000000000000000000000000000001",
       {.superTourist = true},
       1,
       "2000000000000000000000000000002",
       1},
      {"monster with addRevenue 0", "12345", {.isMonster = true}, 0, "12345", 1},
      {"monster with addRevenue -3", "12345", {.isMonster = true}, -3, "12345", 1},
      // 12345 x 1.500 = 18517.5
      {"monster with addRevenue 1.5", "12345", {.isMonster = true}, 1.5f, "18517", 1.5f},
      // addRevenue is no factor for a customer who is no monster
      {"not a monster", "12345", {}, 0, "12345", 0},
      // each cut on its own: 999 x 0.900 = 899; x 2 = 1798; x 1.100 = 1977; x 3.000 = 5931
      {"all of them",
       "999",
       {.celebrating = true, .celebrationCoe = 10, .superTourist = true, .skill4 = 10, .isMonster = true},
       3,
       "5931",
       3},
  };
  for (const PayCase& c : cases) {
    // A copy, because ShopRoomPay may change its argument and the row is const.
    float add = c.addRevenue;
    EXPECT_EQ(Tovik::ShopRoomPay(BigNum(c.revenue), c.f, add).ToString(), c.gold) << c.name;
    EXPECT_EQ(add, c.addRevenueAfter) << c.name;
  }
}

// The revenues are compared as text, and some exceed 64 bits, so a detour through a double or a
// 64-bit integer would show up as wrong digits.
TEST(ShopRoomRoll, SpeedUpWinsElseChanceAgainstR) {
  struct {
    bool addSpeed;
    float prob;
    int r;
    // The roll wins when r is not above the chance: 50 against 50 wins, 50 against 49.5 loses. A
    // chance of 0 therefore still wins on r = 0.
    bool wins;
  } const cases[] = {{true, 0, 99, true},   {false, 0, 0, true},    {false, 0, 1, false},     {false, 100, 99, true},
                     {false, 50, 50, true}, {false, 50, 51, false}, {false, 49.5f, 50, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Tovik::ShopRoomRollWins(c.addSpeed, c.prob, c.r), c.wins) << c.prob << " vs " << c.r;
}

TEST(ShopRoomNewLook, ByChapterAndRoomId) {
  using V = std::vector<int>;
  EXPECT_EQ(Tovik::ShopRoomNewLook(1, 3), (V{0, 1}));
  EXPECT_EQ(Tovik::ShopRoomNewLook(2, 4), (V{2}));
  EXPECT_EQ(Tovik::ShopRoomNewLook(1, 5), (V{3}));
  EXPECT_EQ(Tovik::ShopRoomNewLook(2, 6), (V{4}));
  EXPECT_EQ(Tovik::ShopRoomNewLook(1, 9), (V{5}));
  // The chapter matters: room id 9 gives 5 in chapter 1 and nothing in chapter 2.
  EXPECT_TRUE(Tovik::ShopRoomNewLook(2, 9).empty());
  EXPECT_TRUE(Tovik::ShopRoomNewLook(1, 1).empty());
}

class ClassRoomServiceTest : public MallFixture {
 protected:
  ClassRoomServiceTest() {
    saved = Tovik::MallServices::Get();
    engine::Object* obj = engine::Object::Create("ShopRoom_0");
    room = obj->AddComponent<Tovik::ClassRoom>();
    // The fields are filled by hand instead of through Init. The saved earning of 500 differs from
    // the service's 1000 so that the gold paid tells which of the two was used.
    room->id = 1;
    room->shopRommSave = std::make_shared<Tovik::ClassRoomSave>();
    room->shopRommSave->id = 1;
    room->shopRommSave->roomLevel = 1;
    room->shopRommSave->curRoomEarning = 500;
    Tovik::MallServices s = Tovik::MallServices::Get();
    s.SkillBonusMgr_GetShopRoomRevenue = [](int) { return BigInteger(1000); };
    s.SkillBonusMgr_GetShoppingProb = [this](int) {
      rolls.push_back(engine::Time::time());
      // The n-th roll takes the n-th entry, so a non-empty probs needs at least as many entries as
      // there are rolls. An empty one gives 100 every time.
      return probs.empty() ? 100.0f : probs[rolls.size() - 1];
    };
    Tovik::MallServices::Get() = s;
  }
  ~ClassRoomServiceTest() override { Tovik::MallServices::Get() = saved; }

  Tovik::MallServices saved;
  Tovik::ClassRoom* room = nullptr;
  std::vector<float> rolls;
  std::vector<float> probs;
};

TEST_F(ClassRoomServiceTest, RollsBeforeTheEndPerSeatAndPaysTheWinner) {
  room->shopRommSave->curTime = 3;
  // -1 rather than 0, since a chance of 0 would still win on a roll of 0.
  probs = {100, -1};  // seat 0 wins, seat 1 fails
  Customer a = MakeCustomer(), b = MakeCustomer();
  // queueIndex is the seat and the index into isSucc, so the two customers need different ones to
  // keep their results apart.
  a.Ai().queueIndex = 0;
  b.Ai().queueIndex = 1;
  const BigInteger gold0 = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
  room->BeginCd(&a.Ai());
  room->BeginCd(&b.Ai());
  const float start = engine::Time::time();
  Run(65);  // just past the roll at 1 s in
  ASSERT_EQ(rolls.size(), 2u);
  EXPECT_GT(rolls[0] - start, 0.95f);
  EXPECT_LT(rolls[0] - start, 1.05f);
  EXPECT_TRUE(room->isSucc[0]);
  EXPECT_FALSE(room->isSucc[1]);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold0);  // nothing paid before the end
  Run(200);
  // The end of the service uses the stored result and does not roll again.
  EXPECT_EQ(rolls.size(), 2u);
  // One payment of 1000, not two: the customer in seat 1 lost his roll.
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold0 + BigInteger(1000));
  EXPECT_EQ(room->shopRommSave->succNum, 1);
  EXPECT_FALSE(b.Ai().VisitedAllStores);
}

TEST_F(ClassRoomServiceTest, AShortServiceRollsInItsFirstFrame) {
  // A service of 3 s rolls at 1 s, two seconds before its end. With 2 s that moment is the very
  // start.
  room->shopRommSave->curTime = 2;
  Customer a = MakeCustomer();
  room->BeginCd(&a.Ai());
  Run(1);
  EXPECT_EQ(rolls.size(), 1u);
}

TEST_F(ClassRoomServiceTest, AnEmptyChancePartRollsTheSavedRate) {
  Tovik::MallServices s = Tovik::MallServices::Get();
  // With both functions empty the room falls back on its own save: successRate 100 decides the
  // roll and curRoomEarning 500 is paid.
  s.SkillBonusMgr_GetShoppingProb = nullptr;
  s.SkillBonusMgr_GetShopRoomRevenue = nullptr;
  Tovik::MallServices::Get() = s;
  room->shopRommSave->successRate = 100;
  Customer a = MakeCustomer();
  const BigInteger gold0 = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
  room->shopRommSave->curTime = 1;
  room->BeginCd(&a.Ai());
  Run(120);
  EXPECT_TRUE(room->isSucc[0]);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold0 + BigInteger(500));
}

}  // namespace
}  // namespace malltest
