/*
 * Runs the checkout counters' manager on a built mall and follows customers from the request for a
 * counter to the payment and the way out. A request goes to the least loaded open counter, where
 * the customer walks in or takes a queue place; when his service time is over the gold is paid and
 * he is sent on. With no counter open he leaves and is counted for a minute, while index 3 passes
 * him to the live rooms. The tests set room states, loads and saves directly, then read gold, walk
 * paths and the logged calls. State set in one table row stays for the next, so the rows set what
 * they depend on again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "mall/CashCheck/CashCheckQueue.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using Tovik::RoomState;
using Tovik::RoomType;

// Parse yields an optional-like result that is dereferenced unchecked, so the text must be a valid
// number. It serves amounts beyond 64 bits, such as the 10^21 used below.
BigInteger Big(const char* s) { return *BigInteger::Parse(s); }

// The four counters on the builder mall; the live rooms, shop rooms and the
// rest are the builder's stand-ins. Counters 0-2 are saved (counter 0 earns
// 12345, counter 2 999) and counter 3 is not.
class CashCheckTest : public LiveMallFixture {
 protected:
  // A ServerTime of 4 is the number of seconds a customer is served at level 1; the payment and
  // tutorial tests count on it.
  CashCheckTest() {
    PutTable("CashCheckUpgrade", R"([{"ID": 1, "index": 0, "BasicCost": "500", "ServerTime": 4},
      {"ID": 2, "index": 1, "BasicCost": "600", "ServerTime": 4}, {"ID": 3, "index": 2, "BasicCost": "700", "ServerTime": 4},
      {"ID": 4, "index": 3, "BasicCost": "800", "ServerTime": 4}])");
    PutTable("CashCheckBasic", R"([{"CashCheckID": 0}, {"CashCheckID": 1}, {"CashCheckID": 2}, {"CashCheckID": 3},
      {"CashCheckID": 4}])");
    BuildMall({RoomType::CashCheck});
    MakeCounters(3);
    // The two earnings differ on purpose: a payment of 999 would reveal that counter 2's own save
    // had been read.
    Tovik::PlayerDataMgr::Ins()->GetCashCheckSave(0, -1)->curRoomEarning = 12345;
    Tovik::PlayerDataMgr::Ins()->GetCashCheckSave(2, -1)->curRoomEarning = 999;
  }

  // "O" open, "L" locked, for counters 0-2.
  void SetStates(const std::string& states) {
    // Reads three characters, so the string must be at least that long; anything other than O
    // locks the counter.
    for (int i = 0; i < 3; ++i) Counter(i).roomState = states[i] == 'O' ? RoomState::_open : RoomState::_lock;
  }
  Tovik::CashCheckMgr& Mgr() { return *Tovik::CashCheckMgr::Ins(); }
};

// The search starts from a best load of 100 and replaces it only by a strictly smaller one. With
// loads 2, 2 the second does not beat the first, so 0 is kept; with 2, 1 it does, so 1 is chosen.
TEST_F(CashCheckTest, TheLeastLoadedOpenCounterFromAHundredStrictlySmaller) {
  struct {
    const char* states;
    int loads[3];
    int chosen;
  } const cases[] = {
      {"OLL", {7, 0, 0}, 0},     // only counter 0 open: every request goes there
      {"OOL", {2, 2, 0}, 0},     // a tie keeps the lower index
      {"OOL", {2, 1, 0}, 1},     //
      {"LOO", {0, 3, 3}, 1},     //
      {"OOO", {1, 1, 0}, 2},     //
      {"OLL", {100, 0, 0}, -1},  // a load of 100 is never below the start
      {"LLL", {0, 0, 0}, -1},    // none open
  };
  for (const auto& c : cases) {
    SetStates(c.states);
    // The load is the queue's current count, written directly here, so no customers need to stand
    // in the line.
    for (int i = 0; i < 3; ++i) Counter(i).GetQueueLine(0)->QueueCount_cur = c.loads[i];
    EXPECT_EQ(Mgr().LeastLoaded(), c.chosen) << c.states << " " << c.loads[0] << c.loads[1] << c.loads[2];
  }
}

TEST_F(CashCheckTest, NoOpenCounterTurnsHimAwayAndCountsHimForAMinute) {
  SetStates("LLL");
  Tovik::AiBase_Move* ai = NewAi();
  Mgr().CheckQueueLine(1, ai);
  EXPECT_EQ(Walk(ai), *mall->Roads().out_cashCheck_path);
  ASSERT_EQ(Mgr().wastersNum.size(), 1u);
  Tovik::AiBase_Move* fake = NewAi();
  // An allotted customer who finds no open counter is counted in the same list as one who asked on
  // his own.
  Mgr().AllotFakeData(fake);
  EXPECT_EQ(Mgr().wastersNum.size(), 2u);
  // At 59 s both entries are still inside their minute. The next two seconds pass the limit, and
  // the extra frame leaves room for dropping them one after the other.
  Run(60 * 59);
  EXPECT_EQ(Mgr().wastersNum.size(), 2u);
  Run(60 * 2 + 1);  // one dropped per frame
  EXPECT_TRUE(Mgr().wastersNum.empty());
}

TEST_F(CashCheckTest, CounterThreeHandsHimToTheOpenLiveRoomWithTheFewestFreePlaces) {
  // The live rooms' full bubble never shows.
  PutTable("EvaluationSystem_1", R"([{"ID": 6, "Probability": 0, "Content1": [3, 4], "RelevantEmoj": 1}])");
  testmall::TestKindMgr& lives = mall->Kind(RoomType::liveRoom);
  lives.act = false;
  struct {
    const char* states;
    int free[2];
    std::vector<std::string> calls;
  } const cases[] = {
      {"OO", {0, 2}, {"CheckQueueLine 0"}},  // the full room first: its check point sends him on
      {"OO", {3, 2}, {"CheckQueueLine 1"}}, {"OO", {2, 2}, {"CheckQueueLine 0"}},
      {"LO", {0, 2}, {"CheckQueueLine 1"}}, {"LL", {2, 2}, {}},
  };
  // The row's free places become maxAiCount with nobody inside, so free = max - 0. A room with 0
  // free is still picked when it is open, since the fewest places win and fullness is not tested
  // here.
  for (const auto& c : cases) {
    for (int i = 0; i < 2; ++i) {
      testmall::TestRoom& r = mall->Room(RoomType::liveRoom, i);
      r.roomState = c.states[i] == 'O' ? RoomState::_open : RoomState::_lock;
      r.GetPath()->maxAiCount = c.free[i];
      r.GetPath()->CurAiCount = 0;
    }
    Customer& who = customers.emplace_back(MakeCustomer());
    // Index 3 does not look at counter 3's state or queue; it is the request that leads to a live
    // room.
    Mgr().CheckQueueLine(3, &who.Ai());
    // Take must also empty the log, as each row expects just its own call.
    EXPECT_EQ(lives.Take(), c.calls) << c.states << c.free[0] << c.free[1];
    if (c.calls.empty()) {
      // On as if he had left a live room, with the full bubble refused: the anger emoticon.
      EXPECT_EQ(Walk(&who.Ai()), *mall->Roads().out_cashCheck2_path);
      EXPECT_EQ(who.Bubble().Emoticons_Img.Resolve()->sprite, who.Bubble().Emoticons_arr[2]);
    }
  }
}

// Follows one customer through the whole visit for each row: choice of counter, arrival, service
// time, payment and departure. The doubling for a super tourist and the skill's 10 percent are
// applied to counter 0's amount.
TEST_F(CashCheckTest, EveryCounterPaysCounterZerosEarning) {
  struct {
    const char* name;
    int counter;
    bool superTourist;
    bool part;
    const char* gold;
  } const cases[] = {
      {"counter 0, saved earning", 0, false, false, "12345"},
      {"counter 2 pays counter 0's 12345, not its 999", 2, false, false, "12345"},
      // 12345 x 2 = 24690, x 1.100 = 27159
      {"a super tourist at counter 2", 2, true, false, "27159"},
      // the part is asked for counter 0: 10^21 + 0, x 2, x 1.100
      {"a super tourist at counter 1 through the bonus part", 1, true, true, "2200000000000000000000"},
  };
  SetSkill(Tovik::TechType::skill4, 10);
  for (const auto& c : cases) {
    // Starts again from the saved services, so the bonus function of one row does not remain in
    // force for the next.
    Tovik::MallServices s = savedServices;
    // The index is added to the amount so that a wrong one shows: asked for counter 1, the result
    // would be (10^21 + 1) x 2.2 and no longer end in zeros only.
    if (c.part) s.SkillBonusMgr_GetCashCheckRevenue = [](int i) { return Big("1000000000000000000000") + i; };
    Tovik::MallServices::Get() = s;
    // Opens just the wanted counter, for example LLO for 2, so the manager has a single choice.
    SetStates(std::string("LLL").replace(c.counter, 1, "O"));
    Tovik::AiBase_Move* ai = NewAi(engine::Vec3(-25, 0, -10));
    ai->superTourist = c.superTourist;
    // Gold is kept from row to row, so only the difference belongs to this customer.
    const BigInteger before = Gold();
    Mgr().CheckQueueLine(0, ai);
    testmall::ArriveAll(*ai);  // to the check point, in, to the service place
    EXPECT_TRUE(Counter(c.counter).beginCD) << c.name;
    EXPECT_EQ(Counter(c.counter).GetPath()->CurAiCount, 1) << c.name;
    // Four seconds of service and five frames of slack for the payment and the release of the
    // place.
    Run(60 * 4 + 5);
    EXPECT_EQ((Gold() - before).ToString(), c.gold) << c.name;
    EXPECT_FALSE(Counter(c.counter).beginCD) << c.name;
    EXPECT_EQ(Counter(c.counter).GetPath()->CurAiCount, 0) << c.name;
    testmall::ArriveAll(*ai);  // out of the exit points, on to shop room 0
    const std::vector<std::string> calls = mall->Kind(RoomType::ShopRoom).Take();
    ASSERT_FALSE(calls.empty()) << c.name;
    EXPECT_EQ(calls.front(), "CheckQueueLine 0") << c.name;
  }
}

TEST_F(CashCheckTest, TheOpeningTutorialServesInThreeSecondsWhateverTheLevel) {
  for (auto [step, seconds] :
       {std::pair{Tovik::GuideStep::FirstSigninGame, 3.0f}, {Tovik::GuideStep::guideOver, 4.0f}}) {
    SetGuide(step);
    Tovik::AiBase_Move* ai = NewAi();
    // Starts the service directly, without a walk or a queue. The same counter gives 3 s during
    // the first tutorial step and its table's 4 s once the tutorial is over.
    Counter(0).BeginCd(ai);
    EXPECT_EQ(ai->GetAiBase_Col()->m_TimeCD, seconds);
  }
}

TEST_F(CashCheckTest, AllottedCustomersStandInTheLineAndAFullLineSendsTheNextAway) {
  SetStates("OLL");
  std::vector<Tovik::AiBase_Move*> ais;
  for (int i = 0; i < 5; ++i) {
    // All start far from the counter, so standing exactly on a queue position proves they were
    // placed there and did not walk.
    ais.push_back(NewAi(engine::Vec3(50, 0, 50)));
    Mgr().AllotFakeData(ais.back());
  }
  Tovik::QueueLineBase& line = *Counter(0).GetQueueLine(0);
  // Five customers are split into one being served, three in the slots and one left over. Customer
  // 1 therefore holds slot 0, customer 3 slot 2, and customer 4 is untouched.
  EXPECT_EQ(Counter(0).GetPath()->CurAiCount, 1);  // the first walked straight in
  EXPECT_EQ(line.QueueCount_cur, 3);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(ais[slot + 1]->queueIndex, slot);
    EXPECT_EQ(ais[slot + 1]->transform()->position(), line.QueuePosArray[slot]);
  }
  EXPECT_FALSE(ais[4]->GetIsArrivedCheckPos());  // no slot: nothing done
  Customer& late = customers.emplace_back(MakeCustomer());
  // A customer who comes by himself to the full line is refused and given the exit path, unlike
  // the allotted one, who is left alone.
  EXPECT_FALSE(Counter(0).CheckQueue(&late.Ai()));
  EXPECT_EQ(Walk(&late.Ai()), *mall->Roads().out_cashCheck_path);
}

TEST_F(CashCheckTest, UnlockingOpensTheCounterWithItsEffect) {
  engine::Object* effect = assets->Add("upEffx2");
  // The source object is inactive, so an effect seen in the scene is the copy put under the pool
  // and not this one.
  effect->SetActive(false);
  struct {
    int counter;
    int effects;
    float x;
  } const cases[] = {{1, 1, 13.93f}, {2, 1, 20.19f}, {3, 0, 0}};
  // Without their saves, counters 1 and 2 can get a level only if unlocking creates a new save at
  // level 1.
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->CashCheckSaveList->Erase(1);
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->CashCheckSaveList->Erase(2);
  for (const auto& c : cases) {
    // Counts the pool's children before the unlock, because effects of earlier rows may still be
    // there.
    const size_t before = Tovik::PoolMgr::Ins()->transform()->childCount();
    Counter(c.counter).roomState = RoomState::_lock;
    Mgr().UnlockRoom(c.counter);
    EXPECT_EQ(Counter(c.counter).roomState, RoomState::_open);
    ASSERT_TRUE(Counter(c.counter).cashCheckSave) << c.counter;
    EXPECT_EQ(Counter(c.counter).cashCheckSave->lv, 1);
    const engine::Transform* pools = Tovik::PoolMgr::Ins()->transform();
    ASSERT_EQ(pools->childCount() - before, static_cast<size_t>(c.effects)) << c.counter;
    if (c.effects) {
      EXPECT_EQ(pools->GetChild(pools->childCount() - 1)->position(), engine::Vec3(c.x, -1.02f, 35));
    }
  }
  // Unlocking left counter 3 at level 1, so one upgrade makes it 2.
  Mgr().UpdateRoomLevel(3);
  EXPECT_EQ(Counter(3).cashCheckSave->lv, 2);
  // 4 is past the last counter and -1 before the first; each logs one error and nothing else,
  // which gives the count of 2.
  Mgr().UnlockRoom(4);
  Mgr().UpdateRoomLevel(-1);
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "房间升级有误"));
}

TEST_F(CashCheckTest, AnotherChapterIsNotHandled) {
  Data().AddChapter(3);
  Data().curChapter = 3;
  Tovik::AiBase_Move* ai = NewAi();
  // Counter 0 exists, but in chapter 3 the manager only logs an error and gives no path, so the
  // customer stays where he is.
  Mgr().CheckQueueLine(0, ai);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "章节待处理"));
  EXPECT_TRUE(Walk(ai).empty());
}

// Uses no fixture, so this test builds no mall of its own before it asks for the kind.
TEST(CashCheckKind, IsRegisteredWhenTheMallLoads) { EXPECT_NE(Tovik::RoomKinds::Get(RoomType::CashCheck), nullptr); }

}  // namespace
}  // namespace malltest
