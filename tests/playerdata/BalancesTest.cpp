#include <gtest/gtest.h>

#include "ProgressFixture.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameMgr.hpp"

namespace {

using pdtest::ProgressFixture;
using Strings = std::vector<std::string>;
using engine::BigInteger;

class Balances : public ProgressFixture {};

// One gold change: the balance, the effect or the header, the gold-changed
// slot once, and task progress for gains only; a negative result is logged and kept.
TEST_F(Balances, SetGoldNotifiesInOrder) {
  struct Case {
    int64_t start, num;
    bool playEff;
    int64_t gold;
    Strings calls;
    bool belowZero;
  } const cases[] = {
      {500, 120, true, 620, {"fly 1 120", "task 9 120"}, false},
      {500, 120, false, 620, {"head gold", "task 9 120"}, false},
      {500, -200, false, 300, {"head gold"}, false},
      {500, -200, true, 300, {"fly 1 -200"}, false},
      {500, -501, false, -1, {"head gold"}, true},
      {500, 0, false, 500, {"head gold"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.num) + (c.playEff ? " with effect" : ""));
    chapter().gold = c.start;
    goldChanged = 0;
    log.Clear();
    mgr().SetGold(c.num, c.playEff);
    EXPECT_EQ(chapter().gold, c.gold);
    EXPECT_EQ(Take(), c.calls);
    EXPECT_EQ(goldChanged, 1);
    EXPECT_EQ(Errors(), c.belowZero ? Strings{"金币少于0"} : Strings{});
  }
}

// A gold-changed listener may clear itself while it runs.
TEST_F(Balances, GoldListenerMayReplaceItself) {
  Tovik::GlobalFunction::GameGoldChangeEvent.Assign(*goldPanel, [this] {
    ++goldChanged;
    Tovik::GlobalFunction::GameGoldChangeEvent.Clear(*goldPanel);
  });
  mgr().SetGold(1, false);
  mgr().SetGold(1, false);
  EXPECT_EQ(goldChanged, 1);
}

// The panel that held the slot is gone: gold still changes, and nothing calls into it.
TEST_F(Balances, GoldChangesNeverReachADestroyedPanel) {
  chapter().gold = 0;
  engine::DestroyImmediate(goldPanel->object());
  mgr().SetGold(1, false);
  EXPECT_EQ(goldChanged, 0);
  EXPECT_EQ(chapter().gold, BigInteger(1));
}

// Gold is per chapter: an explicit chapter changes that one; the checks read the current one.
TEST_F(Balances, GoldBelongsToItsChapter) {
  PlayChapter2();
  chapter(1).gold = 10;
  chapter(2).gold = 1000;
  mgr().SetGold(5, false, 1);
  EXPECT_EQ(mgr().GetGold(1), 15);
  EXPECT_EQ(mgr().GetGold(-1), 1000);
  EXPECT_TRUE(mgr().CheckGold(1000, true));
  EXPECT_EQ(mgr().GetGold(2), 0);
  EXPECT_EQ(mgr().GetGold(1), 15);
  EXPECT_EQ(mgr().GetCurGold_ToString(1), "15");
}

// The checks of every balance: true only when the balance covers the price;
// they spend only when asked, only then, and nothing for a refused or negative price.
TEST_F(Balances, ChecksSpendOnlyWhenAskedAndOnlyWhatIsThere) {
  struct Currency {
    const char* name;
    std::function<void(int64_t)> set;
    std::function<int64_t()> get;
    std::function<bool(int64_t, bool)> check;
    Strings spendCalls;
  };
  const Currency currencies[] = {
      {"gold", [this](int64_t v) { chapter().gold = v; }, [this] { return mgr().GetGold(-1).ToInt64Saturating(); },
       [this](int64_t n, bool use) { return mgr().CheckGold(n, use); }, Strings{"head gold"}},
      {"jewel", [this](int64_t v) { data().Jewel = v; }, [this] { return mgr().GetJewel(); },
       [this](int64_t n, bool use) { return mgr().CheckJewel(n, use); }, Strings{"head jewel"}},
      {"fruit", [this](int64_t v) { data().fashionFruit = static_cast<int>(v); },
       [this] { return int64_t{mgr().GetfashionFruit()}; },
       [this](int64_t n, bool use) { return mgr().CheckfashionFruit(static_cast<int>(n), use); }, Strings{}},
  };
  struct Case {
    int64_t balance, price;
    bool use, ok;
    int64_t after;
  } const cases[] = {
      {40, 40, true, true, 0}, {40, 41, true, false, 40}, {40, 10, false, true, 40},
      {40, 0, true, true, 40}, {40, -5, true, false, 40}, {0, 1, true, false, 0},
  };
  for (const Currency& cur : currencies) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(cur.name) + " " + std::to_string(c.balance) + " price " + std::to_string(c.price) +
                   (c.use ? " use" : ""));
      cur.set(c.balance);
      Take();
      goldChanged = 0;
      EXPECT_EQ(cur.check(c.price, c.use), c.ok);
      EXPECT_EQ(cur.get(), c.after);
      const bool spent = c.ok && c.use;
      // The spend has no effect and, for gold, no task progress.
      EXPECT_EQ(Take(), spent ? cur.spendCalls : Strings{});
      EXPECT_EQ(goldChanged, spent && std::string(cur.name) == "gold" ? 1 : 0);
    }
  }
}

// Jewels: effect or header, never the gold slot or task progress; below zero is logged and kept.
TEST_F(Balances, JewelsAndFruit) {
  mgr().SetJewel(30, true);
  mgr().SetJewel(-40, false);
  EXPECT_EQ(mgr().GetJewel(), -10);
  EXPECT_EQ(Take(), (Strings{"fly 2 30", "head jewel"}));
  EXPECT_EQ(goldChanged, 0);
  EXPECT_EQ(Errors(), Strings{"钻石少于0"});

  mgr().SetfashionFruit(7, true);
  mgr().SetfashionFruit(-9, false);
  EXPECT_EQ(mgr().GetfashionFruit(), -2);
  EXPECT_EQ(Take(), Strings{"fly 4 7"});
}

// A saved balance at the end of its range stops there instead of wrapping.
TEST_F(Balances, SavedBalancesAtTheirLimitSaturate) {
  data().Jewel = INT64_MAX - 1;
  mgr().SetJewel(5, false);
  EXPECT_EQ(mgr().GetJewel(), INT64_MAX);
  chapter().mallStar = INT32_MAX;
  chapter().eventRend_Star = INT32_MAX / 10;
  mgr().SetMallStar(1);
  EXPECT_EQ(mgr().GetMallStar(-1), INT32_MAX);
}

// Every ten stars are reported once and in order, however many one call adds; the sound plays
// for any amount and the header refreshes.
TEST_F(Balances, MallStarsReportEachTenOnce) {
  chapter().mallStar = 8;
  chapter().eventRend_Star = 0;
  mgr().SetMallStar(25);
  EXPECT_EQ(mgr().GetMallStar(-1), 33);
  EXPECT_EQ(chapter().eventRend_Star, 3);
  EXPECT_EQ(Take(), (Strings{"head star", "event event_glory glory_lv glory_1_10",
                             "event event_glory glory_lv glory_1_20", "event event_glory glory_lv glory_1_30"}));
  EXPECT_EQ(Sounds(), Strings{"getStar"});
  EXPECT_EQ(Lines(), (Strings{"I 星级打点-10", "I 星级打点-20", "I 星级打点-30"}));

  mgr().SetMallStar(5);
  EXPECT_EQ(Take(), Strings{"head star"});
  mgr().SetMallStar(0);
  EXPECT_EQ(Take(), Strings{"head star"});
  EXPECT_EQ(Sounds(), (Strings{"getStar", "getStar"}));
  EXPECT_EQ(chapter().eventRend_Star, 3);
}

// The event names the current chapter even when the stars go to another one.
TEST_F(Balances, StarEventNamesTheCurrentChapter) {
  PlayChapter2();
  chapter(1).mallStar = 9;
  chapter(1).eventRend_Star = 0;
  mgr().SetMallStar(1, 1);
  EXPECT_EQ(Take(), (Strings{"head star", "event event_glory glory_lv glory_2_10"}));
  EXPECT_EQ(Sounds(), Strings{"getStar"});
  EXPECT_EQ(mgr().GetAllMallStar(), 10 + chapter(2).mallStar);
  EXPECT_TRUE(mgr().CheckMallStar(chapter(2).mallStar));
  EXPECT_FALSE(mgr().CheckMallStar(chapter(2).mallStar + 1));
}

TEST_F(Balances, MoodAddsAndReturnsTheNewValue) {
  EXPECT_EQ(mgr().SetMood(4), 4);
  EXPECT_EQ(mgr().SetMood(-6), -2);
  EXPECT_EQ(mgr().GetMood(-1), -2);
}

// A chapter without a record is logged and read as empty; nothing is created or changed.
TEST_F(Balances, ChapterWithoutRecordChangesNothing) {
  mgr().SetGold(10, false, 7);
  mgr().SetMallStar(10, 7);
  EXPECT_EQ(mgr().SetMood(3, 7), 0);
  EXPECT_EQ(mgr().GetGold(7), 0);
  EXPECT_EQ(mgr().GetMallStar(7), 0);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(goldChanged, 0);
  EXPECT_EQ(data().chapterData->size(), 1u);
  EXPECT_EQ(Errors().size(), 5u);
}

// The director and a running double income each give the bonus; both together give it once.
TEST_F(Balances, DirectorCoefficient) {
  struct Case {
    bool director;
    float downTime, coe;
  } const cases[] = {{false, 0, 1.0f}, {true, 0, 1.2f}, {false, 3.5f, 1.2f}, {true, 3.5f, 1.2f}, {false, -1, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.director) + " " + std::to_string(c.downTime));
    data().storeDataSave->buyDirector = c.director;
    data().storeDataSave->DoubleIncome_DownTime = c.downTime;
    EXPECT_EQ(mgr().GetDirectorCoe(), c.coe);
  }
  // A loaded save without the store record gets a new one.
  data().storeDataSave = nullptr;
  EXPECT_EQ(mgr().GetDirectorCoe(), 1.0f);
  EXPECT_TRUE(mgr().BuyDirector());
  EXPECT_TRUE(mgr().GetBuyDirector());
  EXPECT_EQ(mgr().GetBuyGift()->size(), 3u);
}

}  // namespace
