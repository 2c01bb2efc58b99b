// The shop-room window on a started game: every purchase charges the price it
// shows and sells exactly what it names, caps and shortfalls change nothing,
// the worker half's hire and raise, the room skills and the task pointer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/NumberText.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomSit.hpp"
#include "tables/gen/ClassRoomStage.hpp"
#include "tables/gen/RoomSkill.hpp"
#include "tables/gen/Task.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/ClassRoomUnlockSkillPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::ClassRoomPanel;
using Tovik::ClassRoomSave;
using Tovik::GlobalFunction;
using Tovik::LanguageMgr;
using Tovik::TechType;

// Adds to the started game of RoomsGame a before-and-after picture of what a purchase may touch.
// The tests here write the room's save directly, open the window so that it draws from that save,
// press buttons by object path, and compare two pictures or the drawn texts. Rooms are passed as
// zero-based indexes while saves and tables use ids from 1, so index 0 is room id 1; mixing the
// two silently tests the neighbouring room.
class ShopRoomWindow : public roomstest::RoomsGame {
 protected:
  // The state a purchase may change.
  struct State {
    BigInteger gold;
    int64_t jewels = 0;
    int stars = 0;
    int level = 0;
    int seats = 0;
    int time = 0;
    int worker = 0;
  };
  // Copies the values out of the live save, so a picture taken before a tap keeps its numbers when
  // the tap changes the room. A room without a worker counts as worker level 0, which makes a hire
  // read as a step of 1 like a raise.
  State Now(int index) {
    ClassRoomSave& r = Room(index);
    return {Gold(), Jewels(), Stars(), r.roomLevel, r.CurSitCount, r.TimeLevel, r.worker ? r.worker->lv : 0};
  }
  // A raise can leave the skill card showing, so that goes first. The shop window is then hidden
  // and opened again, because values written straight into the save are drawn by a fresh show.
  void Reopen(int index) {
    Mgr().HideUI<Tovik::ClassRoomUnlockSkillPanel>();
    Mgr().HideUI<ClassRoomPanel>();
    Open(index);
  }
  bool MaxSign(const char* maxObject) { return ui.IsVisible(maxObject); }
};

// One purchase of the ledger: the room set up, the button tapped, the price in
// its currency, and what must change besides the payment.
struct Purchase {
  const char* name;
  int index;
  // Runs before the price is read and before the window opens, so it may move anything the price
  // depends on.
  std::function<void(ShopRoomWindow&, ClassRoomSave&)> setup;
  // The worker button sits in the other half of the window, so these cases tap the toggle before
  // they tap the button.
  bool workerHalf;
  const char* button;
  const char* priceText;
  bool jewels;
  // Worked out from the save or the tables, not from the window, so the balance set from it is
  // independent of the text under test.
  std::function<BigInteger(ClassRoomSave&)> price;
  // The steps expected in room level, seats, time level and worker level. A zero is checked too:
  // it says that this purchase must leave that value alone.
  int dLevel, dSeats, dTime, dWorker;
  // Stars the purchase adds, asked for before the paying tap.
  std::function<int(ClassRoomSave&)> stars;
};

const Tovik::ClassRoomBasic_PropertyBase& Basic(int id) { return Tovik::ClassRoomBasic_DataGetter::GetDataByID(id); }
// k counts the purchases and not the seats: a room with one seat pays entry 0 for its second.
BigInteger Seat(int id, int k) { return (*Tovik::ClassRoomSit_DataGetter::GetDataByID(id).UnlockCost)[k]; }
// The row is that of the level being left, so lv 1 reads row 0, which holds the price of the raise
// from 1 to 2.
const Tovik::WorkerLevel_PropertyBase& WLevel(int id, int lv) {
  return Tovik::WorkerLevel_DataGetter::GetDataBySameID(id, lv - 1);
}

TEST_F(ShopRoomWindow, EveryPurchaseChargesTheShownPriceAndOneShortChangesNothing) {
  // Returns a setup that keeps l by value, because it runs long after this call has ended. The
  // save carries the id and SetLevel takes an index, hence the minus one.
  auto level = [](int l) { return [l](ShopRoomWindow& t, ClassRoomSave& r) { t.SetLevel(r.id - 1, l); }; };
  // Builds a setup for the worker cases. Room level, stars and sales are the conditions of a raise
  // and must be met, or the button would refuse for a reason other than money. For example
  // worker(4, 25, 70, 800) is a level 4 worker with 25 stars in a level 70 room after 800 sales.
  auto worker = [](int l, int stars, int level, int sales) {
    return [=](ShopRoomWindow& t, ClassRoomSave& r) {
      t.SetLevel(r.id - 1, level);
      t.SetWorker(r.id - 1, l);
      t.SetStars(stars);
      r.succNum = sales;
    };
  };
  const Purchase cases[] = {
      {"level 1 to 2", 0, level(1), false, "@level_btn", "@levelPrice_Text", false,
       [](ClassRoomSave& r) { return r.upRoomGold; }, 1, 0, 0, 0, [](ClassRoomSave&) { return 0; }},
      {"level 9 to 10 adds the stage stars", 0, level(9), false, "@level_btn", "@levelPrice_Text", false,
       [](ClassRoomSave& r) { return r.upRoomGold; }, 1, 0, 0, 0,
       [](ClassRoomSave& r) { return Basic(r.id).StageUpAddStart; }},
      {"level 99 to 100", 0, level(99), false, "@level_btn", "@levelPrice_Text", false,
       [](ClassRoomSave& r) { return r.upRoomGold; }, 1, 0, 0, 0,
       [](ClassRoomSave& r) { return Basic(r.id).StageUpAddStart; }},
      {"level at 90 % with skill5 10", 0,
       [](ShopRoomWindow& t, ClassRoomSave& r) {
         t.SetLevel(r.id - 1, 20);
         // A skill5 value of 10 takes 10 % off, so the expected price is upRoomGold times 0.9.
         t.SetSkill(TechType::skill5, 10.0f);
       },
       false, "@level_btn", "@levelPrice_Text", false,
       [](ClassRoomSave& r) { return GlobalFunction::Multiplication(r.upRoomGold, 0.9f); }, 1, 0, 0, 0,
       [](ClassRoomSave&) { return 0; }},
      {"second seat", 0, [](ShopRoomWindow&, ClassRoomSave& r) { r.CurSitCount = 1; }, false, "@sit_btn",
       "@sitPrice_Text", false, [](ClassRoomSave& r) { return Seat(r.id, 0); }, 0, 1, 0, 0,
       [](ClassRoomSave& r) { return Basic(r.id).UnlockSitAddStart; }},
      {"time 1 to 2 (no star yet)", 0, [](ShopRoomWindow&, ClassRoomSave& r) { r.TimeLevel = 1; }, false, "@time_btn",
       "@timePrice_Text", false, [](ClassRoomSave& r) { return r.UpTimeGold; }, 0, 0, 1, 0,
       [](ClassRoomSave&) { return 0; }},
      {"hire by gold", 0, worker(0, 5, 5, 0), true, "@worker_btn", "@workerPrice_Text", false,
       [](ClassRoomSave& r) { return Tovik::Worker_DataGetter::GetDataByID(r.id).RecruitCount; }, 0, 0, 0, 1,
       [](ClassRoomSave&) { return 0; }},
      {"raise 1 to 2 by gold", 0, worker(1, 10, 25, 50), true, "@worker_btn", "@workerPrice_Text", false,
       [](ClassRoomSave& r) { return WLevel(r.id, 1).RecruitCount; }, 0, 0, 0, 1, [](ClassRoomSave&) { return 0; }},
      {"raise 4 to 5 by jewels", 0, worker(4, 25, 70, 800), true, "@worker_btn", "@workerPrice_Text", true,
       [](ClassRoomSave& r) { return WLevel(r.id, 4).RecruitCount; }, 0, 0, 0, 1, [](ClassRoomSave&) { return 0; }},
  };
  // The cases run one after another on the same room of one game, so whatever a case leaves behind
  // is still there for the next. A new case has to set each value it relies on in its own setup.
  for (const Purchase& c : cases) {
    SCOPED_TRACE(c.name);
    // The skill effects are static and outlive a case. Without this reset the 10 % discount of the
    // skill5 case would also lower the prices of the cases after it. It comes before the setup,
    // which may install an effect of its own.
    Tovik::TechSkillEff::skillEffList = nullptr;
    ClassRoomSave& room = Room(c.index);
    c.setup(*this, room);
    // Read after the setup, since the level and the skill chosen there decide it.
    const BigInteger price = c.price(room);
    // One short first: nothing changes.
    if (c.jewels)
      SetJewels(price.ToInt64Saturating() - 1);
    else
      SetGold(price - 1);
    Reopen(c.index);
    if (c.workerHalf) {
      ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
    }
    // Taken once the window is open, so that the comparison covers the tap alone and nothing that
    // opening the window may do.
    const State shortState = Now(c.index);
    ASSERT_TRUE(ui.Tap(c.button));
    const State afterShort = Now(c.index);
    EXPECT_EQ(afterShort.gold, shortState.gold);
    EXPECT_EQ(afterShort.jewels, shortState.jewels);
    EXPECT_EQ(afterShort.level, shortState.level);
    EXPECT_EQ(afterShort.seats, shortState.seats);
    EXPECT_EQ(afterShort.time, shortState.time);
    EXPECT_EQ(afterShort.worker, shortState.worker);
    EXPECT_EQ(afterShort.stars, shortState.stars);

    // Exactly enough: the shown price is what is taken.
    if (c.jewels)
      SetJewels(price.ToInt64Saturating());
    else
      SetGold(price);
    ui.Advance(1.1);  // the once-a-second refresh follows the balance
    // Must be read before the tap: after the purchase the text belongs to the next step, not to
    // the one just paid.
    const std::string shown = ui.TextOf(c.priceText);
    EXPECT_FALSE(ui.LookOf(c.button).grey) << "affordable";
    const State before = Now(c.index);
    const int starsExpected = c.stars(room);
    ASSERT_TRUE(ui.Tap(c.button));
    const State after = Now(c.index);
    if (c.jewels) {
      // Compares the text with what left the balance rather than with the price worked out above,
      // which ties the shown number to the real charge.
      EXPECT_EQ(shown, Money(BigInteger(before.jewels - after.jewels)));
      EXPECT_EQ(after.gold, before.gold);
    } else {
      EXPECT_EQ(shown, Money(before.gold - after.gold));
      EXPECT_EQ(after.jewels, before.jewels);
    }
    // Gold was set to exactly the price, so a gold purchase has to end at zero. A jewel purchase
    // has to leave the gold where it was.
    EXPECT_EQ(after.gold, c.jewels ? before.gold : BigInteger(0));
    EXPECT_EQ(after.level - before.level, c.dLevel);
    EXPECT_EQ(after.seats - before.seats, c.dSeats);
    EXPECT_EQ(after.time - before.time, c.dTime);
    EXPECT_EQ(after.worker - before.worker, c.dWorker);
    EXPECT_EQ(after.stars - before.stars, starsExpected);
  }
  // The raise from 1 to 2 unlocks a skill, and that unlock is logged at error level, so the
  // message is declared as expected.
  expectedErrors = {"解锁新技能"};
}

TEST_F(ShopRoomWindow, StageStepsAndTheTopLevelShowAsTheRoomRises) {
  SetLevel(0, 9);
  SetGold(BigInteger(1000000000));
  // The reference is used again after Reopen, which relies on a hidden window being kept and shown
  // again instead of being built anew.
  ClassRoomPanel& panel = Open(0);
  // Level 9 is the last of its stage, so the button carries text 8 here. After the step to level
  // 10 it is back to text 4.
  EXPECT_EQ(ui.TextOf("@levelBtn_Text"), LanguageMgr::GetTranstion(1, 8)) << "the step into the next stage";
  EXPECT_EQ(ui.TextOf("@level_Text"), "Lv.9");
  ASSERT_TRUE(ui.Tap("@level_btn"));
  // Compares addresses, so the panel has to hold the table's own row and not a copy. Rows count
  // from 0: level 10 is in row 1 of room 1.
  EXPECT_EQ(panel.ShopRoomStage_Proper, &Tovik::ClassRoomStage_DataGetter::GetDataBySameID(1, 1));
  EXPECT_EQ(ui.TextOf("@levelBtn_Text"), LanguageMgr::GetTranstion(1, 4));
  // Level 10 is the first of its stage, so the bar starts again from empty.
  EXPECT_FLOAT_EQ(ui.FillOf("@levelFill_img"), 0.0f);

  SetLevel(0, 99);
  Reopen(0);
  EXPECT_TRUE(ui.IsVisible("@nextStage_obj"));
  EXPECT_FALSE(ui.IsVisible("@successRate_obj") && Room(0).roomLevel < 50);
  ASSERT_TRUE(ui.Tap("@level_btn"));
  EXPECT_EQ(Room(0).roomLevel, 100);
  // Level 100 does not open a further stage: it stays in row 9, the row level 99 belongs to, and
  // the bar below reads full instead of starting again at zero.
  EXPECT_EQ(panel.ShopRoomStage_Proper, &Tovik::ClassRoomStage_DataGetter::GetDataBySameID(1, 9)) << "stays stage 9";
  EXPECT_FALSE(ui.IsVisible("@nextStage_obj"));
  EXPECT_FALSE(ui.IsVisible("@level_btn"));
  EXPECT_TRUE(ui.IsVisible("RoomHalf_obj/LevelMax_obj")) << "the max sign in its place";
  EXPECT_FLOAT_EQ(ui.FillOf("@levelFill_img"), 1.0f);
  EXPECT_TRUE(ui.IsVisible("@successRate_obj")) << "from level 50";
  Snapshot("ClassRoomPanel", "ClassRoomPanel_room");

  // One below the limit of 50, the nearest level at which the success rate must be hidden.
  SetLevel(0, 49);
  Reopen(0);
  EXPECT_FALSE(ui.IsVisible("@successRate_obj")) << "below level 50";
}

// With everything at its maximum the buttons are pressed through Invoke, which reaches the handler
// even when the button is hidden, as the level button is at 100. The refusal must therefore come
// from the handlers and not just from the look of the window.
TEST_F(ShopRoomWindow, EveryCapPressedByTheTutorialChangesNothing) {
  ClassRoomSave& room = Room(0);
  SetLevel(0, 100);
  room.CurSitCount = Tovik::ClassRoomSit_DataGetter::GetDataByID(1).MaxSitCount;
  room.TimeLevel = room.maxTimeLev;
  SetWorker(0, Tovik::Worker_DataGetter::GetDataByID(1).maxLevel);
  // Stars, sales, gold and jewels are all far above need, so being at the top is the one reason
  // left to refuse.
  SetStars(1000);
  room.succNum = 100000;
  SetGold(BigInteger(1) * BigInteger(1000000000) * BigInteger(1000000000));
  SetJewels(1000000);
  Open(0);
  // One picture serves all four presses, so a change made by an early button would also show up in
  // the checks of the later ones.
  const State before = Now(0);
  for (const char* b : {"@level_btn", "@sit_btn", "@time_btn", "@worker_btn"}) {
    SCOPED_TRACE(b);
    ASSERT_TRUE(ui.Invoke(b));
    const State after = Now(0);
    EXPECT_EQ(after.gold, before.gold);
    EXPECT_EQ(after.jewels, before.jewels);
    EXPECT_EQ(after.level, 100);
    EXPECT_EQ(after.seats, before.seats);
    EXPECT_EQ(after.time, before.time);
    EXPECT_EQ(after.worker, before.worker);
    EXPECT_EQ(after.stars, before.stars);
  }
}

// Calls the award rule directly without a game. It answers with the lowest quarter that the level
// has reached and that has no flag yet, or -1. With max 12 the quarters fall at levels 3, 6, 9 and
// 12, so level 2 gives -1 and level 3 gives 0.
TEST(TimeStars, AtMostOneStarAPurchaseAndEachShareOnce) {
  struct Case {
    int max;
    std::vector<int> levels;   // the level after each purchase
    std::vector<int> awarded;  // the flag each purchase sets, -1 none
  } const cases[] = {
      {4, {2, 3, 4}, {0, 1, 2}},  // level 2 passes 25 % and 50 %: one star now, the next one later
      {2, {2}, {0}},              // the one purchase of a two-step dial: only the 25 % star
      {12, {2, 3, 6, 9, 12}, {-1, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max);
    // The flags live through the whole sequence of a case, as they do in a save, so each answer
    // depends on the awards before it.
    std::vector<bool> flags(4, false);
    for (size_t i = 0; i < c.levels.size(); ++i) {
      const int got = ClassRoomPanel::TimeStarToAward(flags, c.levels[i], c.max);
      EXPECT_EQ(got, c.awarded[i]) << "level " << c.levels[i];
      // The rule names the quarter and the caller marks it. Left unmarked, the same index would
      // come back at the next level.
      if (got >= 0) flags[static_cast<size_t>(got)] = true;
    }
  }
  // maxTimeLev 4 at the top after the sequence: the last flag stays for the 100 % star.
  std::vector<bool> flags{true, true, true, false};
  EXPECT_EQ(ClassRoomPanel::TimeStarToAward(flags, 4, 4), 3);
  flags[3] = true;
  // With the four flags set there is nothing left to award, even at the top level.
  EXPECT_EQ(ClassRoomPanel::TimeStarToAward(flags, 4, 4), -1);
}

// Skill ids run in groups of five. Remainders 1 to 4 give tabs 0 to 3 and remainder 0 gives the
// last tab: 14 leaves 4 and lands on tab 3, while 15 leaves 0 and lands on tab 4.
TEST(SkillTabOfASkill, TheRemainderByFivePicksTheTab) {
  struct Case {
    int id, tab;
  } const cases[] = {{10, 4}, {7, 1}, {11, 0}, {14, 3}, {15, 4}, {21, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClassRoomPanel::RightToggleIndex(c.id), c.tab) << c.id;
}

TEST_F(ShopRoomWindow, TheTimeStarOfAQuarterIsPaidOnceThroughTheWindow) {
  ClassRoomSave& room = Room(0);
  room.TimeLevel = 2;
  // The level was written straight into the save, so this has to follow before the window reads
  // the time values that hang on it.
  Tovik::PlayerDataMgr::CheckCurTime(room);
  room.upTimeAddStar = nullptr;  // an old save without the flags
  // The steps below count on 12: level 3 is exactly 25 % and level 4 about 33 %, still short of
  // the 50 % star.
  ASSERT_EQ(room.maxTimeLev, 12);
  SetGold(BigInteger(1000000000));
  Open(0);
  const int stars = Stars();
  ASSERT_TRUE(ui.Tap("@time_btn"));  // 2 -> 3 reaches 25 %
  EXPECT_EQ(Stars() - stars, Basic(1).UpTimeAdStar);
  ASSERT_TRUE(room.upTimeAddStar);
  // The purchase had to create the missing flags before it could mark one: four entries with just
  // the first quarter paid.
  EXPECT_EQ(std::vector<bool>(room.upTimeAddStar->begin(), room.upTimeAddStar->end()),
            (std::vector<bool>{true, false, false, false}));
  ASSERT_TRUE(ui.Tap("@time_btn"));  // 3 -> 4: no new share
  // Still measured from before the first purchase, so the second one has added nothing.
  EXPECT_EQ(Stars() - stars, Basic(1).UpTimeAdStar);
  EXPECT_EQ(ui.TextOf("@time_Text"), engine::numtext::F1(room.curTime));
}

// At room level 30 and with 100 stars the sales are the one condition not met, so the row shows
// them with a bar of 37 / 50 = 0.74 and the button is grey.
TEST_F(ShopRoomWindow, TheWorkerRowShowsTheFirstUnmetCondition) {
  SetLevel(0, 30);
  SetWorker(0, 1);
  SetStars(100);
  Room(0).succNum = 37;  // of 50 sales the raise to 2 needs
  Open(0);
  ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
  EXPECT_TRUE(ui.IsVisible("@levelCond_obj"));
  EXPECT_EQ(ui.TextOf("@levelCondCount_Text"), "(<color=#33FDFB>37</color>/50)");
  EXPECT_FLOAT_EQ(ui.FillOf("@levelCondFill_img"), 0.74f);
  EXPECT_EQ(ui.TextOf("@levelCond_Text"), LanguageMgr::GetTranstion(42, 3, {*Basic(1).ShopNameID, 50}));
  EXPECT_TRUE(ui.LookOf("@worker_btn").grey);
  EXPECT_FALSE(ui.IsVisible("@starCost_obj"));
  EXPECT_EQ(ui.TextOf("@skill1_Text"), "+2%");
  EXPECT_EQ(ui.TextOf("@skill1Next_Text"), "+4%");
  Snapshot("ClassRoomPanel", "ClassRoomPanel_worker");

  // Too few stars: only the star cost shows.
  SetStars(5);
  // Nothing is reopened; the window's own refresh picks up the stars. Sales are still 37 of 50, so
  // two conditions now fail, and the star cost shows because 5 is less than the 10 needed.
  ui.Advance(1.1);
  EXPECT_TRUE(ui.IsVisible("@starCost_obj"));
  EXPECT_EQ(ui.TextOf("@starCost_Text"), "10");
}

TEST_F(ShopRoomWindow, LockedSkillTipsOfRoomsNineAndThree) {
  struct Case {
    int index, row;
  } const cases[] = {{8, 21}, {2, 8}};
  for (const Case& c : cases) {
    // With no worker hired the skills are locked, which is when the tip is shown. Index 8 is room
    // 9 with tip row 21, and index 2 is room 3 with tip row 8.
    SetWorker(c.index, 0);
    Reopen(c.index);
    ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
    EXPECT_EQ(ui.TextOf("@lockedSkill_Text"), LanguageMgr::GetTranstion(68, c.row)) << "room " << c.index + 1;
    // Guards the line above: if the text row were missing, both sides could be empty and still be
    // equal.
    EXPECT_FALSE(ui.TextOf("@lockedSkill_Text").empty());
  }
}

TEST_F(ShopRoomWindow, ARaiseUnlocksTheSkillSlotAndItsCardFliesIntoTheTab) {
  SetLevel(0, 30);
  SetWorker(0, 1);
  SetStars(100);
  // Ten more than the 50 sales the raise needs, so the tap goes through.
  Room(0).succNum = 60;
  SetGold(BigInteger(100000));
  Open(0);
  ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
  ASSERT_TRUE(ui.Tap("@worker_btn"));
  ClassRoomSave& room = Room(0);
  EXPECT_EQ(room.worker->lv, 2);
  // Worker level 2 fills the first slot of the save with the first skill the room's table row
  // names, which is skill 11.
  EXPECT_EQ((*room.skillId)[0], (*Basic(1).skillID)[0]);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "解锁新技能"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "升级老师打点-teacher_1_1_2"));
  bool sent = false;
  for (const auto& call :
       Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent"))
    sent = sent || (call.args.size() >= 3 && call.args[0] == "other_teacher" && call.args[2] == "teacher_1_1_2");
  EXPECT_TRUE(sent);
  ASSERT_TRUE(Mgr().CheckUIIsShow<Tovik::ClassRoomUnlockSkillPanel>());
  auto* card = Mgr().GetUIByAllUIDic<Tovik::ClassRoomUnlockSkillPanel>();
  ASSERT_EQ(card->mPanelData->skillID, 11);
  // Turns the lookups to the card: the names tapped and checked below belong to it and not to the
  // shop window.
  Watch("ClassRoomUnlockSkillPanel");
  Snapshot("ClassRoomUnlockSkillPanel", "ClassRoomUnlockSkillPanel");
  // The card takes two presses: the second button appears after the first one is tapped, and
  // pressing it starts the flight.
  EXPECT_FALSE(ui.IsVisible("@unlock2_btn"));
  ASSERT_TRUE(ui.Tap("@unlock1_btn"));
  EXPECT_TRUE(ui.IsVisible("@unlock2_btn"));
  ASSERT_TRUE(ui.Tap("@unlock2_btn"));
  EXPECT_FALSE(ui.IsVisible("@light_obj"));
  // The two advances bracket the flight: the card is still up after 0.7 s and has closed by 0.85
  // s.
  ui.Advance(0.7);
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::ClassRoomUnlockSkillPanel>()) << "still flying";
  ui.Advance(0.15);
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::ClassRoomUnlockSkillPanel>()) << "landed and closed";
  engine::Transform* tab = Panel()->GetRightToggleTrans(11);
  ASSERT_NE(tab, nullptr);
  // The card is closed but its object is kept, so its last position and scale can still be read.
  // It must have ended over the tab, shrunk to 0.3.
  EXPECT_NEAR(card->iconParent.Resolve()->position().x, tab->position().x, 0.01f);
  EXPECT_NEAR(card->iconParent.Resolve()->localScale().x, 0.3f, 1e-4f);
  // Skill 11 leaves a remainder of 1 by five, so its tab is the first one.
  EXPECT_EQ(tab, Panel()->skillTabs[0].Resolve()->transform());
  expectedErrors = {"解锁新技能"};
}

TEST_F(ShopRoomWindow, TheFifthSkillIsBoughtOnceForJewelsAndCountsInTheWorkerValues) {
  SetLevel(0, 30);
  SetWorker(0, 1);
  // Exactly the price, so one purchase empties the balance.
  SetJewels(80);
  Open(0);
  ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
  ASSERT_TRUE(ui.Tap("WorkerHalf_obj/SkillTabs/SkillTab4"));
  EXPECT_TRUE(ui.IsVisible("@skillPopup_obj"));
  EXPECT_TRUE(ui.IsVisible("@popupFifthFrame_obj"));
  EXPECT_FALSE(ui.IsVisible("@popupLock_obj"));
  EXPECT_EQ(ui.TextOf("@skillBuyNum_Text"), "80");
  EXPECT_TRUE(ui.IsVisible("@popupLine2_obj")) << "the fifth skill raises revenue";
  EXPECT_EQ(ui.TextOf("@skill2_Text"), "+5%");
  Snapshot("ClassRoomPanel", "ClassRoomPanel_skill");
  ASSERT_TRUE(ui.Tap("@skillBuy_btn"));
  EXPECT_EQ(Jewels(), 0);
  // The slot is the tab's index and the value is the skill's id: the fifth slot of room 1 holds
  // skill 15.
  EXPECT_EQ((*Room(0).skillId)[4], 15);
  EXPECT_FALSE(ui.IsVisible("@skillBuy_btn"));
  ui.Advance(1.1);  // the worker half is rebuilt by the once-a-second refresh
  EXPECT_EQ(ui.TextOf("@skill2_Text"), "+25%") << "5 of the level and the fifth skill's 20";
  // Reopened, the popup no longer sells it; a stale press spends nothing.
  SetJewels(500);
  // The button is already hidden, so Invoke is needed to reach its handler. 500 jewels would pay
  // for the skill again, which leaves the slot already filled as the reason to refuse.
  ASSERT_TRUE(ui.Invoke("@skillBuy_btn"));
  EXPECT_EQ(Jewels(), 500);
  EXPECT_FALSE(ui.IsVisible("@skillBuy_btn"));
}

TEST_F(ShopRoomWindow, TheSeatPointerGlowsOnlyInTheTasksRoomAndGoesAtTheFirstSeat) {
  // Task 12 asks for a seat in room 2.
  const Tovik::Task_PropertyBase& task = Tovik::Task_DataGetter::GetDataByID(12);
  ASSERT_EQ(task.TypeID, static_cast<int>(Tovik::TaskType::UnlockSit));
  ASSERT_EQ((*task.ConditionId)[0], 2);
  // Called for its effect and not its result: room 3 has to be there before it can be opened
  // below.
  Room(2);
  Tovik::PlayerDataMgr::Ins()->GetTaskData(-1)->id = 12;
  SetGold(BigInteger(1000000));
  Tovik::TipsMgr* tips = Tovik::TipsMgr::Ins();
  // The pointer's marker, which the HUD's header would place.
  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj(Tovik::TipsMgr::kMarkerAsset);
  ASSERT_NE(marker, nullptr);
  marker->SetParent(Mgr().TipsTrans.Resolve(), false);
  tips->taskTipsUI = marker->object();
  // Arms the pointer through static state: the window it is meant for and the kind of task. Hiding
  // or showing the window can use it up, so it is set again before each show and after the hide.
  auto point = [] {
    Tovik::TaskTipsState::taskTipsByteStr = "ClassRoomPanel";
    Tovik::TaskTipsState::taskTipsType = Tovik::TaskType::UnlockSit;
  };
  Mgr().HideUI<ClassRoomPanel>();  // a closing window takes the pointer with it
  point();
  Open(2);
  EXPECT_EQ(tips->Custom_img.Resolve(), nullptr) << "room 3 is not the task's room";
  EXPECT_EQ(Tovik::TaskTipsState::taskTipsType, Tovik::TaskType::None);

  Mgr().HideUI<ClassRoomPanel>();
  point();
  // Index 1 is room 2, the room the task names.
  Open(1);
  ClassRoomPanel* panel = Panel();
  ASSERT_NE(tips->Custom_img.Resolve(), nullptr);
  EXPECT_EQ(tips->Custom_img.Resolve(), panel->sit_btn.Resolve()->_image()) << "the seat button glows";
  ASSERT_TRUE(ui.Tap("@sit_btn"));
  EXPECT_EQ(tips->Custom_img.Resolve(), nullptr) << "gone at the first seat purchase";
  EXPECT_EQ(Tovik::TaskTipsState::taskTipsType, Tovik::TaskType::None);
}

TEST_F(ShopRoomWindow, ArrowsMoveBetweenBuiltRoomsOnly) {
  // Makes sure there is a second room, since the right arrow needs a neighbour to move to.
  Room(1);
  ClassRoomPanel& panel = Open(0);
  EXPECT_FALSE(ui.IsVisible("@left_btn"));
  EXPECT_TRUE(ui.IsVisible("@right_btn"));
  ASSERT_TRUE(ui.Tap("@right_btn"));
  EXPECT_EQ(panel.Index(), 1);
  EXPECT_EQ(panel.roomSave->id, 2);
  EXPECT_TRUE(ui.IsVisible("@left_btn"));
  // Whether a third room exists depends on how the game was started, so the arrow is compared with
  // the save instead of with a fixed answer.
  EXPECT_EQ(ui.IsVisible("@right_btn"), Tovik::PlayerDataMgr::Ins()->GetClassRoomData_toIndex(2, -1) != nullptr);
  // Pressed towards an unbuilt room, the arrow does nothing.
  if (!Tovik::PlayerDataMgr::Ins()->GetClassRoomData_toIndex(2, -1)) {
    // The arrow is hidden here, so the press goes through Invoke and the handler itself has to see
    // that there is no room.
    ASSERT_TRUE(ui.Invoke("@right_btn"));
    EXPECT_EQ(panel.Index(), 1);
  }
  ASSERT_TRUE(ui.Tap("@left_btn"));
  EXPECT_EQ(panel.Index(), 0);
  EXPECT_TRUE(ui.IsVisible("@roomHalf_obj"));
}

TEST_F(ShopRoomWindow, TheSystemsTableOpensTheWindowAndHandsTheTutorialItsButtons) {
  Tovik::SystemsServices& s = Tovik::SystemsServices::Get();
  // Checked before the call, because an entry nobody has filled in cannot be called.
  ASSERT_TRUE(s.ClassRoomPanel_Show);
  s.ClassRoomPanel_Show(0);
  ui.Tick();
  ASSERT_TRUE(Mgr().CheckUIIsShow<ClassRoomPanel>());
  // Other systems reach these buttons through the table, so they must be the very button objects
  // of the open window.
  EXPECT_EQ(s.ClassRoomPanel_Guide_GetUI1(), Panel()->level_btn.Resolve()->button());
  EXPECT_EQ(s.ClassRoomPanel_Guide_GetUI2(), Panel()->sit_btn.Resolve()->button());
}

}  // namespace

namespace {

// A hire priced in jewels: the shipped rows hire for gold only, so the test
// turns room 1's worker row into a jewel hire for its run.
class JewelHire : public ShopRoomWindow {
 protected:
  // The cast makes the shared table row writable, so the window reads the changed price through
  // its normal lookup. The row is copied into kept before the body changes it.
  JewelHire() : row(const_cast<Tovik::Worker_PropertyBase&>(Tovik::Worker_DataGetter::GetDataByID(1))), kept(row) {
    row.RecruitType = 2;
    row.RecruitCount = BigInteger(300);
  }
  // The table outlives the test, so the row must be put back or later tests would find a jewel
  // hire. The destructor also runs when an ASSERT has ended the test early.
  ~JewelHire() override { row = kept; }
  // Declared before kept on purpose: members are initialised in this order, and kept is copied
  // from row.
  Tovik::Worker_PropertyBase& row;
  Tovik::Worker_PropertyBase kept;
};

TEST_F(JewelHire, ComparesAndSpendsTheJewelsNotTheGold) {
  SetLevel(0, 5);
  SetWorker(0, 0);
  SetStars(5);
  // More than enough gold, so a comparison with the wrong balance would light the button and fail
  // the test.
  SetGold(BigInteger(1000000));
  SetJewels(299);
  Open(0);
  ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
  EXPECT_TRUE(ui.LookOf("@worker_btn").grey) << "one jewel short";
  EXPECT_FALSE(ui.IsInteractable("@workerPrice_btn")) << "a jewel price is not a gold button";
  ASSERT_TRUE(ui.Tap("@worker_btn"));
  EXPECT_EQ(Room(0).worker->lv, 0);
  EXPECT_EQ(Jewels(), 299);

  SetJewels(300);
  ui.Advance(1.1);
  EXPECT_FALSE(ui.LookOf("@worker_btn").grey);
  ASSERT_TRUE(ui.Tap("@worker_btn"));
  EXPECT_EQ(Room(0).worker->lv, 1);
  EXPECT_EQ(Jewels(), 0);
  EXPECT_EQ(Gold(), BigInteger(1000000)) << "no gold spent";
}

TEST_F(JewelHire, APriceBeyondSixtyFourBitsIsNeverAffordable) {
  // Four times the largest 64-bit value. Clamped to 64 bits it would equal the balance set below
  // and look payable; cut to its low 64 bits it would be -4 and look cheaper still. The price must
  // be compared at full width.
  row.RecruitCount = BigInteger(INT64_MAX) * BigInteger(4);
  SetLevel(0, 5);
  SetWorker(0, 0);
  SetStars(5);
  SetJewels(INT64_MAX);
  Open(0);
  ASSERT_TRUE(ui.Tap("@workerToggle_btn"));
  EXPECT_TRUE(ui.LookOf("@worker_btn").grey);
  // The handler has to refuse as well, not just draw the button grey.
  ASSERT_TRUE(ui.Invoke("@worker_btn"));
  EXPECT_EQ(Room(0).worker->lv, 0);
  EXPECT_EQ(Jewels(), INT64_MAX);
}

}  // namespace
