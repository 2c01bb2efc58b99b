/*
 * Pins the arithmetic of the income and probability bonuses. The table-driven tests rebuild the
 * rooms for a case, set the technology value, then compare both the result and the percent or
 * added probability written back through the reference argument. Income has a scene form, which
 * includes the director's factor D, and a display form, which applies D when its flag is true.
 * Several tests ask the same question through MallServices or the player data, to show that the
 * installed functions give the same figures as the manager.
 */
#include "systems/Bonus/SkillBonusMgr.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/MallServices.hpp"
#include "systems/Bonus/BonusFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::MallServices;
using Tovik::SkillBonusMgr;
using Tovik::TechType;

class SkillBonus : public bonustest::BonusFixture {
 protected:
  // Both accessors fetch their object anew at each use, so no test holds on to a stale pointer.
  SkillBonusMgr& bonus() { return *SkillBonusMgr::Ins(); }
  Tovik::StoreDataSave& store() { return *mgr().GetStoreData(); }
};

// The field percent is the sum of the bonuses, while pays is their product with truncation after
// each step, so the two cannot be derived from one another. Two worker skills of 10 give percent
// 20 but pay 1210, not 1200.
struct RevenueCase {
  const char* what;
  int64_t earning;
  float skill7;
  std::vector<int32_t> skills;
  int workerLv;
  int64_t pays;
  float percent;
};

// Each step truncates on its own and every factor is single precision: a
// contracted multiply-add (one rounding) gives 1330 and 1600 for 33 and 60.
TEST_F(SkillBonus, ShopRoomRevenueIsGoldenStepByStep) {
  // The last row shows the whole chain: 1000 becomes 1319 by technology, 1648 by the room skill of
  // 25, then 1812 and 1993 by the two worker skills of 10. Truncating once at the end, or changing
  // the order, could give another amount. Its percent is 32 + 25 + 10 + 10 = 77.
  const std::vector<RevenueCase> cases = {
      {"7 with skill7 10 truncates to 7", 7, 10, {}, 0, 7, 10},
      {"skill7 32 is 1319 thousandths", 1000, 32, {}, 0, 1319, 32},
      {"skill7 33 is 1329 thousandths", 1000, 33, {}, 0, 1329, 33},
      {"skill7 60 is 1599 thousandths", 1000, 60, {}, 0, 1599, 60},
      {"only the fifth room-skill slot pays", 1000, 0, {2, 2, 2, 2, 1}, 0, 1100, 10},
      {"a room-skill list shorter than five slots adds nothing", 1000, 0, {1, 1}, 0, 1000, 0},
      {"two revenue worker skills multiply twice", 1000, 0, {}, 1, 1210, 20},
      {"worker skills of other kinds add nothing", 1000, 0, {}, 2, 1000, 0},
      {"technology, room skill, then worker skills", 1000, 32, {0, 0, 0, 0, 2}, 1, 1993, 77},
  };
  for (const RevenueCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the list makes the room added next number 1 again, which is the id asked for below.
    mgr().GetAllClassRoomData(-1)->clear();
    // An initializer_list cannot be made from a vector, so the room is added without skills and
    // its skill array is replaced afterwards.
    AddShop(c.earning, 50, std::initializer_list<int32_t>{}, c.workerLv).skillId =
        std::make_shared<engine::nrbf::Array<int32_t>>(c.skills.begin(), c.skills.end());
    SetTech(TechType::skill7, c.skill7);
    // Starts at a value no case expects, so a call that fails to write the percent is noticed even
    // where 0 is right.
    float percent = -1;
    EXPECT_EQ(bonus().GetShopRoomRevenue(1, percent, false), BigInteger(c.pays));
    EXPECT_FLOAT_EQ(percent, c.percent);
    // No director: D is 1 and the scene form pays the same.
    EXPECT_EQ(bonus().GetShopRoomRevenue(1), BigInteger(c.pays));
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The field prob is the clamped result and addProb the raw sum of the bonuses, without the base
// rate.
struct ProbCase {
  const char* what;
  float base;
  int workerLv;
  float skill6;
  float prob;
  float addProb;
};

TEST_F(SkillBonus, SaleProbabilityAddsWorkerAndTechnologyThenClamps) {
  // Clamping works at both ends: 70 + 50 = 120 becomes 100, and 50 - 90 = -40 becomes 0, while
  // addProb still reports 50 and -90. In the last row 5 + 7 from the worker and 3 from technology
  // make 15 on a base of 40.
  const std::vector<ProbCase> cases = {
      {"base rate alone", 70, 0, 0, 70, 0},
      {"skill6 50 on 70 clamps to 100, addProb unclamped", 70, 0, 50, 100, 50},
      {"a sale worker skill; other kinds ignored", 50, 2, 0, 70, 20},
      {"a negative worker skill gives 0", 50, 3, 0, 0, -90},
      {"both worker skills of the sale kind", 40, 4, 3, 55, 15},
  };
  for (const ProbCase& c : cases) {
    SCOPED_TRACE(c.what);
    mgr().GetAllClassRoomData(-1)->clear();
    AddShop(1000, c.base, {}, c.workerLv);
    SetTech(TechType::skill6, c.skill6);
    float addProb = -1;
    EXPECT_FLOAT_EQ(bonus().GetShoppingProb(1, addProb), c.prob);
    EXPECT_FLOAT_EQ(addProb, c.addProb);
    EXPECT_FLOAT_EQ(bonus().GetShoppingProb(1), c.prob);
  }
}

struct PromoteCase {
  const char* what;
  int index;
  int roleId;
  int lane2Lv;  // 0: lane 2 has no record
  float prob;
};

TEST_F(SkillBonus, PromoteProbabilityCountsMatchingRoomSkillsOfEveryRoomAndLaneTwosLevel) {
  // Role 7: 5 + 12 in the first room, 5 in the second; role 8: -50.
  AddShop(10, 50, {1, 3, 0, 0, 0});
  // Role 7 appears here too, so a search that stopped at the first matching room would miss 5 of
  // the 22 points.
  AddShop(10, 50, {0, 0, 1, 0, 2});
  AddShop(10, 50, {0, 0, 0, 4, 0});
  // The index counts from 0 while the table rows count from 1, so index 0 starts from 40 and index
  // 1 from 30. Lane 2's level adds addRate times level minus one to either lane: level 3 gives 5 x
  // 2 = 10, hence 40 + 22 + 10 = 72. Row 1's addRate of 99 would stand out if it were used by
  // mistake. There is an upper bound but no lower one: 40 + 80 + 10 is cut to 100, and 30 - 50
  // stays -20.
  const std::vector<PromoteCase> cases = {
      {"lane 1, role matches in two rooms, no lane-2 record", 0, 7, 0, 62},
      {"lane 2 at level 3 with addRate 5 adds 10", 0, 7, 3, 72},
      {"lane 2's own row and the same level term", 1, 7, 3, 62},
      {"lane 2 at level 1 adds nothing", 1, 7, 1, 52},
      {"a negative sum is left negative", 1, 8, 0, -20},
      {"capped at 100", 0, 9, 3, 100},
      {"no room skill of the role", 0, 5, 0, 40},
  };
  for (const PromoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the lane 2 record of the case before, since a level of 0 here means that no record
    // exists.
    mgr().GetAllPromoteSave(-1)->Clear();
    if (c.lane2Lv > 0) {
      // The record has to exist before its level can be set through the pointer on the next line.
      mgr().UnlockPromote(2, -1);
      mgr().GetPromoteSave(2, -1)->lv = c.lane2Lv;
    }
    EXPECT_FLOAT_EQ(bonus().GetPromoteProb(c.index, c.roleId), c.prob);
    EXPECT_FLOAT_EQ(MallServices::Get().SkillBonusMgr_GetPromoteProb(c.index, c.roleId), c.prob);
  }
}

// Every scene form is what the rooms really pay, through the mall's parts.
TEST_F(SkillBonus, DirectorDoublesEverySceneFormButVending) {
  // Skill 1 sits in the fifth slot and the worker has two revenue skills, so with the technology
  // there are four bonuses of 10 percent: 1100, 1210, 1331, 1464.
  AddShop(1000, 50, {0, 0, 0, 0, 1}, 1);
  SetTech(TechType::skill7, 10);
  if (!chapter().CashCheckSaveList)
    chapter().CashCheckSaveList = std::make_shared<engine::OrderedMap<int32_t, Tovik::SaveRef<Tovik::CashCheckSave>>>();
  chapter().CashCheckSaveList->InsertOrAssign(0, std::make_shared<Tovik::CashCheckSave>());
  mgr().GetAllLiveRoomData(-1)->push_back(std::make_shared<Tovik::LiveRoomSave>());
  chapter().toiletSave = std::make_shared<Tovik::ToiletSave>();
  chapter().photoStudioSave = std::make_shared<Tovik::PhotoStudioSave>();
  chapter().VendingMachineSave = std::make_shared<Tovik::VendingMachineSave>();
  (*chapter().CashCheckSaveList->Find(0))->curRoomEarning = BigInteger(31);
  (*mgr().GetAllLiveRoomData(-1))[0]->curEarning = BigInteger(47);
  chapter().toiletSave->curRoomEarning = BigInteger(53);
  chapter().photoStudioSave->curRoomEarning = BigInteger(61);
  chapter().VendingMachineSave->ShopIncome = BigInteger(77);

  const MallServices& mall = MallServices::Get();
  float percent = -1;
  // Kept from before the director is bought, to serve as the undoubled reference further down.
  const BigInteger shop = bonus().GetShopRoomRevenue(1, percent, false);
  EXPECT_EQ(shop, BigInteger(1464));  // 1000 x 1.1 four times, each step truncated
  EXPECT_EQ(mall.SkillBonusMgr_GetShopRoomRevenue(1), shop);

  store().buyDirector = true;
  // The doubled amounts below mean nothing unless D is 2, so the test stops here if it is not.
  ASSERT_FLOAT_EQ(mgr().GetDirectorCoe(), 2.0f);
  EXPECT_EQ(mall.SkillBonusMgr_GetShopRoomRevenue(1), BigInteger(2928));
  EXPECT_EQ(bonus().GetShopRoomRevenue(1, percent, true), BigInteger(2928));
  EXPECT_EQ(bonus().GetShopRoomRevenue(1, percent, false), shop) << "the panels' form without the flag";
  EXPECT_EQ(mall.SkillBonusMgr_GetCashCheckRevenue(0), BigInteger(62));
  EXPECT_EQ(mall.SkillBonusMgr_GetLiveRoomRevenue(0), BigInteger(94));
  EXPECT_EQ(mall.SkillBonusMgr_GetToiletsRevenue(), BigInteger(106));
  EXPECT_EQ(mall.SkillBonusMgr_GetPhotoStudioRevenue(), BigInteger(122));
  // Vending keeps its stored 77 even with the director bought.
  EXPECT_EQ(mall.SkillBonusMgr_GetVendingRevenue(), BigInteger(77));

  // The display forms: the stored earning, percent 0, D only with the flag.
  struct Display {
    const char* what;
    std::function<BigInteger(float&, bool)> call;
    int64_t stored;
  };
  const std::vector<Display> displays = {
      {"cash check", [&](float& p, bool d) { return bonus().GetCashCheckRevenue(0, p, d); }, 31},
      {"live room", [&](float& p, bool d) { return bonus().GetLiveRoomRevenue(0, p, d); }, 47},
      {"toilets", [&](float& p, bool d) { return bonus().GetToiletsRevenue(p, d); }, 53},
      {"photo studio", [&](float& p, bool d) { return bonus().GetPhotoStudioRevenue(p, d); }, 61},
  };
  // The director is still bought here, so an undoubled amount with the flag false shows that the
  // flag decides, not the store's state.
  for (const Display& d : displays) {
    SCOPED_TRACE(d.what);
    percent = -1;
    EXPECT_EQ(d.call(percent, false), BigInteger(d.stored));
    EXPECT_EQ(percent, 0.0f);
    EXPECT_EQ(d.call(percent, true), BigInteger(2 * d.stored));
  }
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Amounts must follow the saved data at once: a result cached between calls would fail at the
// first changed value.
TEST_F(SkillBonus, AChangeIsSeenAtTheNextCall) {
  AddShop(1000);
  EXPECT_EQ(bonus().GetShopRoomRevenue(1), BigInteger(1000));
  // Skill index 0 leads to tree row 1, whose Effect 7 selects the level rows 10 and 32.
  mgr().UnlockTechSkill(0);  // kind skill7 at its first level: 10
  EXPECT_EQ(bonus().GetShopRoomRevenue(1), BigInteger(1100));
  mgr().UpTechSkill(0);  // 32
  EXPECT_EQ(bonus().GetShopRoomRevenue(1), BigInteger(1319));

  // A running double-income time gives the same D as the director, 1319 x 2 = 2638, and ends as
  // soon as the time is 0.
  store().DoubleIncome_DownTime = 30;
  EXPECT_EQ(bonus().GetShopRoomRevenue(1), BigInteger(2638));
  store().DoubleIncome_DownTime = 0;
  EXPECT_FLOAT_EQ(mgr().GetDirectorCoe(), 1.0f);
  EXPECT_EQ(bonus().GetShopRoomRevenue(1), BigInteger(1319));
}

// The player data's mall income is computed with the bonuses this library installed.
TEST_F(SkillBonus, MallIncomeUsesTheInstalledRevenue) {
  AddShop(1000);  // two seats, 10 s: 12 customers a minute
  // Twelve customers at 1000 each make 12000; the room's success rate of 50 does not enter the
  // figure.
  EXPECT_EQ(mgr().GetShoppingMallRevenue2(-1), BigInteger(12000));
  SetTech(TechType::skill7, 10);
  // This form leaves the technology bonus out, while the other two pay 12 x 1100.
  EXPECT_EQ(mgr().GetShoppingMallRevenue(-1), BigInteger(12000));
  EXPECT_EQ(mgr().GetShoppingMallRevenue2(-1), BigInteger(13200));
  EXPECT_EQ(mgr().CalculatingTuitionBenefits(-1), BigInteger(13200));
}

// Each of the eight questions about something absent must log one error and return zero, which the
// count at the end checks.
TEST_F(SkillBonus, ARoomThatDoesNotExistIsLoggedAndGivesZero) {
  AddShop(1000);
  float percent = -1;
  EXPECT_EQ(bonus().GetShopRoomRevenue(2, percent, false), BigInteger(0));
  EXPECT_EQ(percent, 0.0f);
  // Room ids start at 1, so 0 lies below the range as 2 lies above it.
  EXPECT_EQ(bonus().GetShopRoomRevenue(0), BigInteger(0));
  EXPECT_EQ(bonus().GetShoppingProb(2), 0.0f);
  EXPECT_EQ(bonus().GetLiveRoomRevenue(0), BigInteger(0));
  EXPECT_EQ(bonus().GetToiletsRevenue(), BigInteger(0));
  EXPECT_EQ(bonus().GetPhotoStudioRevenue(), BigInteger(0));
  EXPECT_EQ(bonus().GetVendingRevenue(), BigInteger(0));
  // A revenue question makes no counter (making one would grant its star).
  EXPECT_EQ(bonus().GetCashCheckRevenue(0), BigInteger(0));
  EXPECT_TRUE(!chapter().CashCheckSaveList || chapter().CashCheckSaveList->size() == 0);
  EXPECT_EQ(Errors().size(), 8u);
}

}  // namespace
