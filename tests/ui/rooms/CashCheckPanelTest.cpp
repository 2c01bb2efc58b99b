// The cash-check window on a started chapter-1 game: the throughput line,
// the plain and stage steps with their star asks, the unlock of the next
// counter, the pay-point view and the VIP window's level purchase.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Scene/PanelData.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/CashCheckBasic.hpp"
#include "tables/gen/CashCheckUpgrade.hpp"
#include "tables/gen/Task.hpp"
#include "tables/gen/vipRoom.hpp"
#include "ui/rooms/CashCheckPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"
#include "ui/rooms/VipRoomPanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::CashCheckPanel;
using Tovik::CashCheckSave;
using Tovik::LanguageMgr;
using Tovik::PlayerDataMgr;

// Sets level, gold and stars in the save, opens a window, presses its buttons, then reads the save
// and the shown texts back. Prices and star needs come from the tables or the save, so the
// expectations follow the data. A window decides what its buttons do when it is filled, so state
// has to be written before opening, and a later change needs another opening. Both window fixtures
// therefore hide their window before showing it.
const char* const kRowButton[] = {"Body/Rows/Tab/Up_Nbtn", "Body/Rows/Tab2/Up_Nbtn", "Body/Rows/Tab3/Up_Nbtn"};
// Entry i is the row at place i, in the same order as the buttons above. The first row's name has
// no number, so a path cannot be built from the index.
const char* const kRow[] = {"Body/Rows/Tab", "Body/Rows/Tab2", "Body/Rows/Tab3"};

class CashCheckWindow : public roomstest::RoomsGame {
 public:
  // Counter index's save, opening the counters before it first.
  CashCheckSave& Counter(int index) {
    // Goes from 0 up to the index and unlocks only the counters that have no save yet, so repeated
    // calls are harmless. The result refers to the save itself, which lets a test write its fields
    // directly.
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    for (int i = 0; i <= index; ++i)
      if (!data->GetCashCheckSave(i, -1)) Tovik::CashCheckMgr::Ins()->UnlockRoom(i);
    return *data->GetCashCheckSave(index, -1);
  }
  void SetCounterLevel(int index, int lv) {
    CashCheckSave& s = Counter(index);
    s.lv = lv;
    // Works out the upgrade data again for the new level. Tests read UpNeedGold straight after
    // this and would otherwise get the price of the old level.
    s.CheckUpInfo();
  }
  // The id is the object the window is opened from: 1 shows the three counters, 2 the pay point,
  // and 3 refreshes the throughput over rows already filled.
  CashCheckPanel& OpenCash(int id) {
    Mgr().HideUI<CashCheckPanel>();
    Mgr().ShowUI<CashCheckPanel>(std::make_shared<Tovik::CashCheckPanelData>(id));
    ui.Tick();
    Watch("CashCheckPanel");
    return *Mgr().GetUIByAllUIDic<CashCheckPanel>();
  }
  std::string PerMinute(int n) { return std::to_string(n) + "/" + LanguageMgr::GetTranstion(1, 2); }
};

TEST_F(CashCheckWindow, ThroughputIsThreeTimesSixtyOverTheSummedServiceTime) {
  Counter(0).time = 3.0f;
  OpenCash(1);
  // 3 * 60 / 3 seconds gives 60 a minute.
  EXPECT_EQ(ui.TextOf("@Num2"), PerMinute(60));
  Counter(1).time = 4.0f;
  Counter(2).time = 5.0f;
  // Written again after the other two counters are opened, so the sum is 3 + 4 + 5 = 12 whatever
  // their unlocking does, and 180 / 12 gives 15.
  Counter(0).time = 3.0f;
  OpenCash(1);
  EXPECT_EQ(ui.TextOf("@Num2"), PerMinute(15));
}

TEST_F(CashCheckWindow, StageStepsAskTheirStarsAndPayTheStepStars) {
  const Tovik::CashCheckUpgrade_PropertyBase& up = Tovik::CashCheckUpgrade_DataGetter::GetDataByIndex(0);
  // The upgrade row's ID is used as a position in the basic table. The table test further down
  // checks that this holds.
  const Tovik::CashCheckBasic_PropertyBase& basic = Tovik::CashCheckBasic_DataGetter::GetDataByIndex(up.ID);
  struct Case {
    int lv;
    int need;  // stars asked
    int paid;  // stars paid back
  };
  // Stars are asked on the steps that reach 10, 20, 30 and 40, and the last two share the third
  // need. The step to the top level and the plain step from 4 neither ask for stars nor pay any.
  const Case cases[] = {{9, up.Stage1NeedStar, basic.UpStar},
                        {19, up.Stage2NeedStar, basic.UpStar},
                        {29, up.Stage3NeedStar, basic.UpStar},
                        {39, up.Stage3NeedStar, basic.UpStar},
                        {basic.MaxLev - 1, 0, 0},
                        {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.lv));
    SetCounterLevel(0, c.lv);
    // Copied before the step, because the save's own price changes with the level.
    const BigInteger price = Counter(0).UpNeedGold;
    SetGold(price);
    if (c.need > 0) {
      SetStars(c.need - 1);
      OpenCash(1);
      EXPECT_EQ(ui.TextOf("Body/Rows/Tab/Up_Nbtn/Caption_Text"), LanguageMgr::GetTranstion(1, 8));
      EXPECT_TRUE(ui.IsVisible("Body/Rows/Tab/StarCost_obj"));
      EXPECT_EQ(ui.TextOf("Body/Rows/Tab/StarCost_obj"), std::to_string(c.need));
      EXPECT_EQ(ui.ListenerCount(kRowButton[0]), 0u);
      // Tap and Invoke return true even though the button has no listener, so the proof lies in
      // the unchanged level and gold below.
      ASSERT_TRUE(ui.Tap(kRowButton[0]));
      ASSERT_TRUE(ui.Invoke(kRowButton[0]));
      EXPECT_EQ(Counter(0).lv, c.lv);
      EXPECT_EQ(Gold(), price);
    }
    SetStars(c.need);
    OpenCash(1);
    EXPECT_FALSE(ui.IsVisible("Body/Rows/Tab/StarCost_obj"));
    ASSERT_TRUE(ui.Tap(kRowButton[0]));
    EXPECT_EQ(Counter(0).lv, c.lv + 1);
    EXPECT_EQ(Gold(), BigInteger(0));
    // The stars asked are a threshold and are not spent: the player keeps them and gets the step's
    // stars on top.
    EXPECT_EQ(Stars(), c.need + c.paid);
  }
  // At the top no step is offered.
  SetCounterLevel(0, basic.MaxLev);
  // Plenty of gold, so a lack of money cannot be the reason that no step is offered.
  SetGold(BigInteger(1000000000));
  OpenCash(1);
  EXPECT_EQ(ui.ListenerCount(kRowButton[0]), 0u);
  ASSERT_TRUE(ui.Invoke(kRowButton[0]));
  EXPECT_EQ(Counter(0).lv, basic.MaxLev);
}

TEST_F(CashCheckWindow, AGreyRowHasNoListenerUntilTheWindowIsFilledAgain) {
  SetCounterLevel(0, 3);
  const BigInteger price = Counter(0).UpNeedGold;
  // One gold short is enough to turn the button grey.
  SetGold(price - 1);
  OpenCash(1);
  EXPECT_TRUE(ui.LookOf(kRowButton[0]).grey);
  ASSERT_TRUE(ui.Invoke(kRowButton[0]));
  EXPECT_EQ(Counter(0).lv, 3);
  // More gold alone changes nothing until the window is filled again.
  SetGold(price);
  // The listener is attached while the window is filled, so the same press works only after
  // OpenCash runs again.
  ASSERT_TRUE(ui.Invoke(kRowButton[0]));
  EXPECT_EQ(Counter(0).lv, 3);
  OpenCash(1);
  ASSERT_TRUE(ui.Tap(kRowButton[0]));
  EXPECT_EQ(Counter(0).lv, 4);
  EXPECT_EQ(Gold(), BigInteger(0));
}

TEST_F(CashCheckWindow, TheNextClosedCounterIsOfferedAndTheOneAfterItHidden) {
  const Tovik::CashCheckUpgrade_PropertyBase& up = Tovik::CashCheckUpgrade_DataGetter::GetDataByIndex(1);
  const int unlockStars = Tovik::CashCheckBasic_DataGetter::GetDataByIndex(up.ID).unlockStar;
  Counter(0);
  // Counter 1 must still be closed, or the row would show a level and not an offer to unlock.
  ASSERT_FALSE(PlayerDataMgr::Ins()->GetCashCheckSave(1, -1));
  SetGold(up.UnLockCost1);
  // The gold is there and a single star is missing, so only the stars can hold the unlock back.
  SetStars(up.UnlockNeedStar1 - 1);
  OpenCash(1);
  EXPECT_TRUE(ui.IsVisible(kRow[1]));
  EXPECT_FALSE(ui.IsVisible(kRow[2]));
  EXPECT_TRUE(ui.IsVisible("Body/Rows/Tab2/Lock_obj"));
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab2/Up_Nbtn/Caption_Text"), LanguageMgr::GetTranstion(1, 9));
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab2/StarCost_obj"), std::to_string(up.UnlockNeedStar1));
  ASSERT_TRUE(ui.Invoke(kRowButton[1]));
  EXPECT_FALSE(PlayerDataMgr::Ins()->GetCashCheckSave(1, -1));

  SetStars(up.UnlockNeedStar1);
  OpenCash(1);
  ASSERT_TRUE(ui.Tap(kRowButton[1]));
  // The save exists only once the counter is unlocked; the assertion keeps the next line from
  // reading through null.
  ASSERT_TRUE(PlayerDataMgr::Ins()->GetCashCheckSave(1, -1));
  EXPECT_EQ(PlayerDataMgr::Ins()->GetCashCheckSave(1, -1)->lv, 1);
  EXPECT_EQ(Gold(), BigInteger(0));
  // As with the stage steps, the stars needed are kept and the unlock's reward is added.
  EXPECT_EQ(Stars(), up.UnlockNeedStar1 + unlockStars);
  // The window refilled at once: counter 1 shows its level, counter 2 its unlock.
  EXPECT_FALSE(ui.IsVisible("Body/Rows/Tab2/Lock_obj"));
  EXPECT_TRUE(ui.IsVisible(kRow[2]));
}

TEST_F(CashCheckWindow, ThePayPointShowsOneRowAndCounterObjectOneAllThree) {
  Counter(3);
  OpenCash(2);
  EXPECT_EQ(ui.TextOf("@revenueCaption_Text"), LanguageMgr::GetTranstion(44, 1));
  // The pay point is counter 3. It is shown in the first row, which stands for counter 0 when the
  // window is opened from object 1.
  EXPECT_EQ(Mgr().GetUIByAllUIDic<CashCheckPanel>()->Tab(0)->index, 3);
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab/Name_Text"), LanguageMgr::GetTranstion(45, 5));
  EXPECT_FALSE(ui.IsVisible(kRow[1]));
  EXPECT_FALSE(ui.IsVisible(kRow[2]));
  OpenCash(1);
  for (const char* row : kRow) EXPECT_TRUE(ui.IsVisible(row)) << row;
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab/Name_Text"), LanguageMgr::GetTranstion(45, 1));
  // Object 3 refreshes the throughput only: the rows keep the pay point.
  OpenCash(2);
  // OpenCash hides the window in between, so this also shows that the rows stay as they were
  // across a hide.
  OpenCash(3);
  EXPECT_FALSE(ui.IsVisible(kRow[1]));
}

TEST_F(CashCheckWindow, AFirstShowFromObjectThreeFillsTheRows) {
  Counter(2);
  // No earlier opening has filled the rows here, so object 3 has to fill them with the three
  // counters.
  OpenCash(3);
  for (const char* row : kRow) EXPECT_TRUE(ui.IsVisible(row)) << row;
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab3/Name_Text"), LanguageMgr::GetTranstion(45, 3));
}

TEST_F(CashCheckWindow, OutsideChapterOneNothingIsFilled) {
  Counter(0).time = 3.0f;
  Data().curChapter = 2;
  // In chapter 1 the time of 3 would read 60 a minute, so the empty texts show that the fill was
  // skipped.
  OpenCash(1);
  EXPECT_EQ(ui.TextOf("@Num2"), "");
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab/Level_obj/Lv_Text"), "");
  Data().curChapter = 1;
}

TEST_F(CashCheckWindow, TheQueueLookGoesGreyAtThreeWaitingAndOrangeAtFive) {
  Counter(0);
  CashCheckPanel& panel = OpenCash(1);
  Tovik::QueueLineBase* line = Tovik::CashCheckMgr::Ins()->Room(0)->GetQueueLine(0);
  ASSERT_NE(line, nullptr);
  struct Case {
    int waiting;
    engine::Color look;
  };
  // 2 and 4 are the last counts before a change of look, 3 and 5 the first ones after it.
  const Case cases[] = {{2, engine::Color(1.0f, 1.0f, 1.0f, 1.0f)},
                        {3, engine::Color(0.6f, 0.6f, 0.6f, 1.0f)},
                        {4, engine::Color(0.6f, 0.6f, 0.6f, 1.0f)},
                        {5, engine::Color(1.0f, 0.6f, 0.2f, 1.0f)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.waiting);
    // Checked with no frame in between, since the next frame puts the line's real count back, as
    // the end of the test shows.
    panel.Tab(0)->ShowQueue(c.waiting);
    EXPECT_EQ(ui.TextOf("Body/Rows/Tab/Level_obj/QueueBg_img/Queue_Text"), std::to_string(c.waiting));
    const engine::Color shown = panel.Tab(0)->queueBg_img.Resolve()->color;
    EXPECT_FLOAT_EQ(shown.r, c.look.r);
    EXPECT_FLOAT_EQ(shown.g, c.look.g);
    EXPECT_FLOAT_EQ(shown.b, c.look.b);
  }
  // Each frame the row reads the counter's line again.
  ui.Tick();
  EXPECT_EQ(ui.TextOf("Body/Rows/Tab/Level_obj/QueueBg_img/Queue_Text"), std::to_string(line->QueueCount_cur));
}

TEST_F(CashCheckWindow, TheUnlockTaskPointsAtItsCounterAfterAFifthOfASecond) {
  // Task 13 asks for counter 2 (row 1).
  const Tovik::Task_PropertyBase& task = Tovik::Task_DataGetter::GetDataByID(13);
  // These two checks tie the test to the table: were task 13 changed, the test would stop here and
  // not fail later for an unclear reason.
  ASSERT_EQ(task.TypeID, static_cast<int>(Tovik::TaskType::unlockCashCheck));
  ASSERT_EQ((*task.ConditionId)[0], 2);
  PlayerDataMgr::Ins()->GetTaskData(-1)->id = 13;
  const Tovik::CashCheckUpgrade_PropertyBase& up = Tovik::CashCheckUpgrade_DataGetter::GetDataByIndex(1);
  Counter(0);
  SetGold(up.UnLockCost1);
  SetStars(up.UnlockNeedStar1);
  Tovik::TipsMgr* tips = Tovik::TipsMgr::Ins();
  // The marker is loaded and handed to the tips manager by hand, before the window opens and looks
  // for something to point at.
  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj(Tovik::TipsMgr::kMarkerAsset);
  ASSERT_NE(marker, nullptr);
  marker->SetParent(Mgr().TipsTrans.Resolve(), false);
  tips->taskTipsUI = marker->object();
  // The pending tip names the window and the kind of task. Both must be set before OpenCash,
  // because opening the window starts the wait for the pointer.
  Tovik::TaskTipsState::taskTipsByteStr = "CashCheckPanel";
  Tovik::TaskTipsState::taskTipsType = Tovik::TaskType::unlockCashCheck;
  CashCheckPanel& panel = OpenCash(1);
  EXPECT_EQ(tips->Custom_img.Resolve(), nullptr);
  // 0.25 seconds is just past the delay of 0.2; directly after opening there was no target yet.
  ui.Advance(0.25);
  ASSERT_NE(tips->Custom_img.Resolve(), nullptr);
  EXPECT_EQ(tips->Custom_img.Resolve(), panel.Tab(1)->up_Nbtn.Resolve()->_image());
  EXPECT_TRUE(panel.Tab(1)->guide);
  EXPECT_FALSE(panel.Tab(0)->guide);
  ASSERT_TRUE(ui.Tap(kRowButton[1]));
  // Pressing the marked button clears the pending tip, and the guide's button goes back to that of
  // the first row.
  EXPECT_EQ(Tovik::TaskTipsState::taskTipsType, Tovik::TaskType::None);
  EXPECT_EQ(panel.Guide_GetUI1(), panel.Tab(0)->up_Nbtn.Resolve());
}

TEST(CashCheckTables, EveryBasicRowSitsAtThePositionOfItsKey) {
  // The window reads a counter's basic row by position and the save by key:
  // both must give the same row.
  for (int i = 0; i < Tovik::CashCheckBasic_DataGetter::GetArrayLenth(); ++i)
    EXPECT_EQ(Tovik::CashCheckBasic_DataGetter::GetDataByIndex(i).CashCheckID, i);
  // Each upgrade ID must be a valid position in the basic table, since the tests above look the
  // row up that way.
  for (int i = 0; i < Tovik::CashCheckUpgrade_DataGetter::GetArrayLenth(); ++i)
    EXPECT_LT(Tovik::CashCheckUpgrade_DataGetter::GetDataByIndex(i).ID,
              Tovik::CashCheckBasic_DataGetter::GetArrayLenth());
}

// ---------------------------------------------------------------- VIP room

class VipRoomWindow : public roomstest::RoomsGame {
 public:
  Tovik::VipRoomPanel& OpenVip() {
    Mgr().HideUI<Tovik::VipRoomPanel>();
    Mgr().ShowUI<Tovik::VipRoomPanel>(std::make_shared<Tovik::VipRoomPanelData>());
    ui.Tick();
    Watch("VipRoomPanel");
    return *Mgr().GetUIByAllUIDic<Tovik::VipRoomPanel>();
  }
  int Level() { return PlayerDataMgr::Ins()->GetVipLv(-1); }
  // Writes the level straight into the save, with no gold or stars involved.
  void SetLevel(int lv) { PlayerDataMgr::Ins()->GetChapterData(-1)->VIP_lv = lv; }
};

TEST_F(VipRoomWindow, ALevelCostsItsGoldOnceTheStarsAreThere) {
  SetLevel(2);
  // Levels count from 1 and rows from 0, so level 2 reads row 1.
  const Tovik::vipRoom_PropertyBase& row = Tovik::vipRoom_DataGetter::GetDataByIndex(1);
  SetGold(row.UpNeedGold);
  SetStars(row.NeedStar - 1);
  OpenVip();
  EXPECT_EQ(ui.TextOf("@prob_Text"), std::to_string(row.probability) + "%");
  EXPECT_TRUE(ui.IsVisible("@star_obj"));
  EXPECT_EQ(ui.TextOf("@star_Text"), std::to_string(row.NeedStar));
  // The gold is right and one star is missing: the press goes through but buys nothing.
  ASSERT_TRUE(ui.Tap("@up_Nbtn"));
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(Gold(), row.UpNeedGold);

  // The other way round: enough stars and one gold short. The star hint goes and the button turns
  // grey.
  SetGold(row.UpNeedGold - 1);
  SetStars(row.NeedStar);
  OpenVip();
  EXPECT_FALSE(ui.IsVisible("@star_obj"));
  EXPECT_TRUE(ui.LookOf("@up_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("@up_Nbtn"));
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(Gold(), row.UpNeedGold - 1);

  SetGold(row.UpNeedGold);
  OpenVip();
  EXPECT_FALSE(ui.LookOf("@up_Nbtn").grey);
  ASSERT_TRUE(ui.Tap("@up_Nbtn"));
  EXPECT_EQ(Level(), 3);
  EXPECT_EQ(Gold(), BigInteger(0));
  // The stars only open the step; gold is what it costs.
  EXPECT_EQ(Stars(), row.NeedStar);
  // Read without opening the window again, so the purchase itself must have refreshed the text to
  // row 2, that of level 3.
  EXPECT_EQ(ui.TextOf("@prob_Text"), std::to_string(Tovik::vipRoom_DataGetter::GetDataByIndex(2).probability) + "%");
}

TEST_F(VipRoomWindow, TheTopLevelShowsTheLastRowAndSellsNothing) {
  // The number of rows is also the top level, whose row is the last one.
  const int top = Tovik::vipRoom_DataGetter::GetArrayLenth();
  const Tovik::vipRoom_PropertyBase& last = Tovik::vipRoom_DataGetter::GetDataByIndex(top - 1);
  SetLevel(top);
  SetStars(100000);
  SetGold(last.UpNeedGold * BigInteger(10));
  OpenVip();
  EXPECT_EQ(ui.TextOf("@prob_Text"), std::to_string(last.probability) + "%");
  EXPECT_FALSE(ui.IsVisible("@star_obj"));
  EXPECT_FALSE(ui.IsVisible("@up_Nbtn"));
  // The button is hidden, so it is invoked directly to show that no purchase hangs on it either.
  ASSERT_TRUE(ui.Invoke("@up_Nbtn"));
  EXPECT_EQ(Level(), top);
  EXPECT_EQ(Gold(), last.UpNeedGold * BigInteger(10));
  Snapshot("VipRoomPanel", "VipRoomPanel");
}

}  // namespace
