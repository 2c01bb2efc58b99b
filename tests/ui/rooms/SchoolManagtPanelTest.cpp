// The mall management window: the building list with its build queue and
// the build routine, the statistics tab and the reviews tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "ui/rooms/BuildingPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"
#include "ui/rooms/SchoolDataPanel.hpp"
#include "ui/rooms/SchoolManagtPanel.hpp"
#include "ui/rooms/VipRoomPanel.hpp"

namespace {

using engine::BigInteger;
using Tovik::ClassRoomBasic_DataGetter;
using Tovik::LanguageMgr;
using Tovik::OneByOneBuilding;
using Tovik::PlayerDataMgr;
using Tovik::SchoolManagtPanel;

// Adds the mall window's tabs, build queue, car park, income and review data to the room fixture.
// The helpers write to the save or the running managers, and the tests then read the result from
// the window.
class MallWindow : public roomstest::RoomsGame {
 public:
  MallWindow() {
    // A room's unlock shows the tap blocker, a window this game does not ship yet.
    expectedErrors = {"加载 coveringpanel.ab 出错！", "加载:coveringpanel:coveringpanel错误！！",
                      "加载:coveringpanel失败!", "加载CoveringPanel失败！"};
  }
  // Tab 0 is the building list, 1 the statistics and 2 the reviews. The hide makes a window that
  // is still open read its data again.
  SchoolManagtPanel& OpenMall(int tab) {
    Mgr().HideUI<SchoolManagtPanel>();
    Mgr().ShowUI<SchoolManagtPanel>(std::make_shared<Tovik::SchoolManagtPanelData>(tab));
    ui.Tick();
    Watch("SchoolManagtPanel");
    return *Mgr().GetUIByAllUIDic<SchoolManagtPanel>();
  }
  SchoolManagtPanel& Window() { return *Mgr().GetUIByAllUIDic<SchoolManagtPanel>(); }
  // The first card has no number and the others count from 2, so room index 0 is Item and index 3
  // is Item4.
  static std::string Card(int index) {
    return "BuildingPanel/Grid/" + std::string(index == 0 ? "Item" : "Item" + std::to_string(index + 1));
  }
  // Copies the queue, with a missing list read as empty. The entries are room ids, one higher than
  // the index, so index 3 appears as 4.
  std::vector<int32_t> Queue() {
    auto q = PlayerDataMgr::Ins()->GetBackupUnlockID();
    return q ? std::vector<int32_t>(q->begin(), q->end()) : std::vector<int32_t>{};
  }
  bool Built(int index) { return PlayerDataMgr::Ins()->GetClassRoomData_toIndex(index, -1) != nullptr; }
  bool Building() { return Mgr().CheckUIIsShow<OneByOneBuilding>(); }
  // Closes the window and runs the routine until it hides, noting when each room was built.
  std::vector<double> CloseAndBuild(const std::vector<int>& rooms, double& hiddenAt) {
    // -1 marks a room that has not been built yet, which keeps it apart from one built at time 0.
    std::vector<double> builtAt(rooms.size(), -1.0);
    EXPECT_TRUE(ui.Tap("@close_btn"));
    hiddenAt = -1.0;
    // Counts one tick as 1/60 s and gives up after 12 s. If the routine is still showing by then,
    // hiddenAt stays -1 and the caller's time check fails instead of the loop running on.
    for (int frame = 0; frame <= 60 * 12; ++frame) {
      const double t = frame / 60.0;
      // Rooms are looked at before the first tick, so one built by the close itself is noted at
      // 0.0. They are also looked at before the hide check, so a build in the final frame is not
      // missed.
      for (size_t i = 0; i < rooms.size(); ++i)
        if (builtAt[i] < 0 && Built(rooms[i])) builtAt[i] = t;
      if (!Building()) {
        hiddenAt = t;
        break;
      }
      ui.Tick();
    }
    return builtAt;
  }
  void SetCars(int cars, int spaces) {
    Tovik::ParkingSave& park = *PlayerDataMgr::Ins()->GetParkingLotSave(-1);
    park.parkingSpacNum_1F = 0;
    // All spaces go to the second floor field and the first is set to 0, so the total is exactly
    // the number passed in.
    park.parkingSpacNum_2F = spaces;
    Tovik::ParkingLotMgr* mgr = Tovik::ParkingLotMgr::Ins();
    Tovik::ParkingLot_down* down = mgr->parkingLot_down.Resolve();
    // An ASSERT in a helper leaves the helper and not the test, so the caller goes on and fails at
    // its own checks.
    ASSERT_NE(down, nullptr);
    // Moves the counter by the difference between the wanted and the present total. With 12 cars
    // counted and 15 wanted it adds 3.
    down->carCount += cars - mgr->GetCurAllCarNum();
  }
  void SetIncome(int index, int64_t earning, int seats, float time) {
    // Room builds the room first if needed, and the three figures then overwrite what building it
    // has set.
    Tovik::ClassRoomSave& room = Room(index);
    room.curRoomEarning = BigInteger(earning);
    room.CurSitCount = seats;
    room.curTime = time;
  }
  void AddReview(int id, int content, bool good, int room) {
    auto review = std::make_shared<Tovik::EvaluationSave>();
    review->id = id;
    review->ContentIndex = content;
    review->roleId = 1001;
    review->goodReview = good;
    review->roomId = room;
    // New reviews go to the end of the list, so the last one added is the newest.
    PlayerDataMgr::Ins()->GetEvaluationSaveList(-1)->push_back(review);
  }
};

// ---------------------------------------------------------------- building list

TEST_F(MallWindow, ThreeQueuedRoomsArePaidOnceAndBuiltThreeSecondsApart) {
  // Builds rooms 0 to 2, which makes index 3 the next one for sale.
  Room(2);
  SetStars(1000);
  const int starsBefore = Stars();
  BigInteger price(0);
  int stars = 0;
  for (int i = 3; i <= 5; ++i) {
    const auto& row = ClassRoomBasic_DataGetter::GetDataByIndex(i);
    price = price + row.CostGold;
    // A finished room brings both the award for the room and the one for its seat, so the two
    // columns are summed for all three rooms.
    stars += row.UnlockRoomAddStart + row.UnlockSitAddStart;
  }
  // Exactly the sum of the three prices. Charging an early card twice would leave too little for a
  // later one, and the queue check would then fail.
  SetGold(price);
  OpenMall(0);
  for (int i = 3; i <= 5; ++i) {
    ASSERT_TRUE(ui.Tap(Card(i) + "/Buy_Nbtn")) << i;
    // A second tap on a bought card buys nothing.
    ASSERT_TRUE(ui.Invoke(Card(i) + "/Buy_Nbtn")) << i;
  }
  EXPECT_EQ(Gold(), BigInteger(0));
  EXPECT_EQ(Queue(), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(Stars(), starsBefore) << "stars come with the build, not with the purchase";
  EXPECT_FALSE(ui.IsVisible(Card(4) + "/Buy_Nbtn")) << "a queued card shows as owned";
  double hiddenAt = 0.0;
  // The first room is built at the close, the others 3 s apart, and the routine hides 3 s after
  // the last: 0, 3, 6 and 9. The tolerance of 0.05 s is three frames.
  const std::vector<double> builtAt = CloseAndBuild({3, 4, 5}, hiddenAt);
  ASSERT_EQ(builtAt.size(), 3u);
  EXPECT_NEAR(builtAt[0], 0.0, 0.05);
  EXPECT_NEAR(builtAt[1], 3.0, 0.05);
  EXPECT_NEAR(builtAt[2], 6.0, 0.05);
  EXPECT_NEAR(hiddenAt, 9.0, 0.05);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Gold(), BigInteger(0)) << "the signs build a bought room free";
  EXPECT_EQ(Stars(), starsBefore + stars);
}

TEST_F(MallWindow, TheQueueSurvivesASaveAndIsBuiltAtTheNextClose) {
  Room(2);
  SetStars(1000);
  SetGold(ClassRoomBasic_DataGetter::GetDataByIndex(3).CostGold);
  OpenMall(0);
  ASSERT_TRUE(ui.Tap(Card(3) + "/Buy_Nbtn"));
  // Hidden directly and not with the close button, so the build routine does not start and the
  // room stays in the queue.
  Mgr().HideUI<SchoolManagtPanel>();
  ASSERT_EQ(Queue(), std::vector<int32_t>{4});
  // The save written and read back holds the queue.
  bool ok = false;
  // Despite its name this call writes the object to bytes, and the next one reads them back.
  const std::vector<uint8_t> bytes = Tovik::BinarySerializ::ObjDeserializeToBytes(Data());
  std::shared_ptr<Tovik::PlayerData> loaded =
      Tovik::BinarySerializ::BytesDeserializeToObj<Tovik::PlayerData>(bytes, ok);
  ASSERT_TRUE(ok);
  // The loaded copy replaces the live data, so everything below depends on what the save really
  // held.
  PlayerDataMgr::Ins()->data = loaded;
  EXPECT_EQ(Queue(), std::vector<int32_t>{4});
  OpenMall(0);
  double hiddenAt = 0.0;
  const std::vector<double> builtAt = CloseAndBuild({3}, hiddenAt);
  EXPECT_NEAR(builtAt[0], 0.0, 0.05);
  EXPECT_NEAR(hiddenAt, 3.0, 0.05);
  EXPECT_TRUE(Queue().empty());
}

TEST_F(MallWindow, ClosingWithAnEmptyQueueOpensNothing) {
  OpenMall(0);
  ASSERT_TRUE(Queue().empty());
  // With nothing queued the close button just closes, and the build routine's window must not
  // appear.
  ASSERT_TRUE(ui.Tap("@close_btn"));
  ui.Tick();
  EXPECT_FALSE(Mgr().CheckUIIsShow<SchoolManagtPanel>());
  EXPECT_FALSE(Building());
}

TEST_F(MallWindow, ACardIsOwnedForSaleOrLockedBehindTheRoomBeforeIt) {
  // Rooms 0 and 1 are built, so card 2 is the one for sale and card 3 is locked behind it. That
  // gives one card of each kind to check.
  Room(1);
  const auto& third = ClassRoomBasic_DataGetter::GetDataByIndex(2);
  SetStars(third.RequireLv);
  // The stars are enough and the gold is one short, so money is the one thing that holds the
  // purchase back.
  SetGold(third.CostGold - 1);
  OpenMall(0);
  // Built rooms: owned, no requirement.
  EXPECT_FALSE(ui.IsVisible(Card(1) + "/Buy_Nbtn"));
  EXPECT_FALSE(ui.IsVisible(Card(1) + "/Require_obj"));
  // The next room: priced, grey while the gold is short; its stars shown when it asks any.
  EXPECT_TRUE(ui.IsVisible(Card(2) + "/Buy_Nbtn"));
  EXPECT_FALSE(ui.IsVisible(Card(2) + "/Lock_obj"));
  EXPECT_EQ(ui.IsVisible(Card(2) + "/Require_obj"), third.RequireLv > 0);
  EXPECT_EQ(ui.TextOf(Card(2) + "/Buy_Nbtn/Price_Text"), Money(third.CostGold));
  EXPECT_TRUE(ui.LookOf(Card(2) + "/Buy_Nbtn").grey);
  ASSERT_TRUE(ui.Invoke(Card(2) + "/Buy_Nbtn"));
  EXPECT_TRUE(Queue().empty());
  // The one after: locked, naming the room before it.
  EXPECT_TRUE(ui.IsVisible(Card(3) + "/Lock_obj"));
  EXPECT_FALSE(ui.IsVisible(Card(3) + "/Require_obj"));
  // The lock text takes the name of room index 2 as its argument, since that is the room card 3 is
  // waiting for.
  EXPECT_EQ(ui.TextOf(Card(3) + "/Lock_obj/Lock_Text"),
            LanguageMgr::GetTranstion(42, 4, {LanguageMgr::GetTranstion(*third.ShopNameID)}));
  // Invoke skips the card's look, so the handler itself has to refuse a locked room. The queue and
  // the gold show that it did.
  ASSERT_TRUE(ui.Invoke(Card(3) + "/Buy_Nbtn"));
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(Gold(), third.CostGold - 1);
}

TEST_F(MallWindow, TheGoldSlotRefreshesTheCardsOnlyWhileTheListShows) {
  Room(1);
  const auto& third = ClassRoomBasic_DataGetter::GetDataByIndex(2);
  SetStars(third.RequireLv);
  SetGold(third.CostGold - 1);
  SchoolManagtPanel& panel = OpenMall(0);
  Tovik::BuildingPanel* list = panel.buildingPanel.Resolve();
  EXPECT_TRUE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(*list));
  // The window is not opened again here, so the card can lose its grey look just through the gold
  // change event.
  SetGold(third.CostGold);
  EXPECT_FALSE(ui.LookOf(Card(2) + "/Buy_Nbtn").grey) << "a gold change elsewhere refreshed the card";
  // A tab switch leaves only the chosen tab and lets the slot go.
  ASSERT_TRUE(ui.Tap("Toggles/Toggle2"));
  EXPECT_TRUE(ui.IsVisible("EvaluatePanel"));
  EXPECT_FALSE(ui.IsVisible("BuildingPanel"));
  EXPECT_FALSE(ui.IsVisible("SchoolDataPanel"));
  EXPECT_FALSE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(*list));
  ASSERT_TRUE(ui.Tap("Toggles/Toggle0"));
  EXPECT_TRUE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(*list));
  ASSERT_TRUE(ui.Tap("@close_btn"));
  EXPECT_FALSE(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(*list));
  OpenMall(0);
  // The interface is torn down while the list holds the event slot. The gold change that follows
  // must not reach the destroyed list.
  Mgr().ClearUIRoot();
  ui.Tick();
  SetGold(BigInteger(5));
  EXPECT_EQ(Gold(), BigInteger(5));
}

TEST_F(MallWindow, TheHomePagesManagementButtonOpensTheBuildingList) {
  Watch("HomePagePanel");
  ASSERT_TRUE(ui.Tap("@forms_btn"));
  ASSERT_TRUE(Mgr().CheckUIIsShow<SchoolManagtPanel>());
  Watch("SchoolManagtPanel");
  EXPECT_TRUE(ui.IsVisible("BuildingPanel"));
  EXPECT_FALSE(ui.IsVisible("SchoolDataPanel"));
}

TEST_F(MallWindow, OpeningOnATabShowsThatTabAlone) {
  struct Case {
    int index;
    const char* shown;
  };
  // Tab 0 comes last, so the list has to come back and take the gold event again after two tabs
  // without it.
  const Case cases[] = {{1, "SchoolDataPanel"}, {2, "EvaluatePanel"}, {0, "BuildingPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SchoolManagtPanel& panel = OpenMall(c.index);
    for (const char* tab : {"BuildingPanel", "SchoolDataPanel", "EvaluatePanel"})
      EXPECT_EQ(ui.IsVisible(tab), std::string(tab) == c.shown) << tab;
    EXPECT_EQ(Tovik::GlobalFunction::GameGoldChangeEvent.IsHeldBy(*panel.buildingPanel.Resolve()), c.index == 0);
    const engine::Ref<engine::Toggle> toggles[] = {panel.toggle0, panel.toggle1, panel.toggle2};
    // Checks all three toggles, so a tab opened from code cannot leave another toggle on beside
    // it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(toggles[i].Resolve()->isOn(), i == c.index);
  }
}

// ---------------------------------------------------------------- statistics

TEST_F(MallWindow, OneBuiltRoomCarriesLabelTwoAlone) {
  // The label checks need a game with room 0 alone, so this is confirmed before any figures are
  // set.
  ASSERT_TRUE(Built(0));
  ASSERT_FALSE(Built(1));
  SetIncome(0, 10, 2, 3.0f);
  SchoolManagtPanel& panel = OpenMall(1);
  Tovik::SchoolDataPanel* data = panel.schoolDataPanel.Resolve();
  EXPECT_TRUE(ui.IsVisible("SchoolDataPanel/Rows/Tab"));
  EXPECT_FALSE(ui.IsVisible("SchoolDataPanel/Rows/Tab2"));
  // Label1 marks the lowest row and Label2 the highest. A single row would be both, and it is
  // shown as the highest.
  EXPECT_FALSE(data->Label1.Resolve()->activeSelf());
  EXPECT_TRUE(data->Label2.Resolve()->activeSelf());
  EXPECT_EQ(data->Label2.Resolve()->transform()->parent(), data->Tab(0)->pos.Resolve());
  // 10 x 2 seats every 3 s is 400 a minute.
  EXPECT_EQ(data->Tab(0)->curRoomEarning, BigInteger(400));
  EXPECT_EQ(ui.TextOf("SchoolDataPanel/Rows/Tab/Income_Text"), "  " + Money(BigInteger(400)));
  EXPECT_EQ(ui.TextOf("SchoolDataPanel/Rows/Tab/Lv_Text"), "LV." + std::to_string(Room(0).roomLevel));
}

TEST_F(MallWindow, TheLabelsMarkTheLowestAndTheEarliestHighestRow) {
  // The incomes per minute are 600, 600, 300 and 0. Rows 0 and 1 tie for the highest and the
  // earlier one gets the label.
  SetIncome(0, 10, 1, 1.0f);
  SetIncome(1, 10, 1, 1.0f);
  SetIncome(2, 5, 1, 1.0f);
  SetIncome(3, 0, 1, 1.0f);  // earns nothing: the lowest
  SchoolManagtPanel& panel = OpenMall(1);
  Tovik::SchoolDataPanel* data = panel.schoolDataPanel.Resolve();
  EXPECT_EQ(data->Tab(3)->curRoomEarning, BigInteger(0));
  EXPECT_TRUE(data->Label1.Resolve()->activeSelf());
  EXPECT_TRUE(data->Label2.Resolve()->activeSelf());
  EXPECT_EQ(data->Label1.Resolve()->transform()->parent(), data->Tab(3)->pos.Resolve());
  EXPECT_EQ(data->Label2.Resolve()->transform()->parent(), data->Tab(0)->pos.Resolve());
  // After moving to another row the label must sit exactly on its anchor, with no offset left over
  // from its former parent.
  EXPECT_EQ(data->Label2.Resolve()->transform()->localPosition(), engine::Vec3(0.0f, 0.0f, 0.0f));
}

TEST_F(MallWindow, TheCarParkLineTakesItsLookFromTheFill) {
  OpenMall(1);
  struct Case {
    int cars;
    std::string sprite;
    bool grey;
  };
  // 7 of 15 (46 %) keeps the look before it.
  const Case cases[] = {
      {12, "ButtonOrange", false}, {15, "ButtonNormal", true}, {7, "ButtonNormal", true}, {8, "ButtonNormal", false}};
  // The order of the cases matters. 12 of 15 is 80 % and orange, and 15 of 15 is grey. 7 of 15
  // changes nothing and so inherits that grey, and 8 of 15 is 53 % and clears it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cars);
    SetCars(c.cars, 15);
    // The window stays open between cases, so time has to pass for the line to read the new count.
    ui.Advance(1.1);
    EXPECT_EQ(ui.TextOf("SchoolDataPanel/Line1_btn/Value_Text"), std::to_string(c.cars) + "/15");
    for (const char* b : {"SchoolDataPanel/Line1_btn", "SchoolDataPanel/Line1Emoji_btn"}) {
      EXPECT_EQ(ui.LookOf(b).sprite, c.sprite) << b;
      EXPECT_EQ(ui.LookOf(b).grey, c.grey) << b;
    }
  }
  // With 0 spaces there is nothing to divide by, yet the line must still print the two numbers.
  SetCars(3, 0);
  ui.Advance(1.1);
  EXPECT_EQ(ui.TextOf("SchoolDataPanel/Line1_btn/Value_Text"), "3/0") << "no spaces reads as no fill";
}

TEST_F(MallWindow, TheIncomeAndTurnedAwayLinesAndTheirButtons) {
  Tovik::CashCheckMgr::Ins()->wastersNum = {1.0f, 2.0f, 3.0f};
  OpenMall(1);
  const std::string perMinute = "/" + LanguageMgr::GetTranstion(1, 2);
  EXPECT_EQ(ui.TextOf("SchoolDataPanel/Line4_btn/Value_Text"), "3" + perMinute);
  EXPECT_EQ(ui.TextOf("SchoolDataPanel/Income_Text"),
            Money(PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1)) + perMinute);
  ASSERT_TRUE(ui.Tap("SchoolDataPanel/VipRoom_btn"));
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::VipRoomPanel>());
  // The room window is closed and the harness pointed back at the mall window, or the next tap
  // would be looked up in the wrong panel.
  Mgr().HideUI<Tovik::VipRoomPanel>();
  Watch("SchoolManagtPanel");
  ASSERT_TRUE(ui.Tap("SchoolDataPanel/Line1_btn"));
  engine::Object* flow = PanelObject("CustomerFlowPanel");
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->activeInHierarchy());
}

// ---------------------------------------------------------------- reviews

TEST_F(MallWindow, ReviewsShowNewestFirstWithTheShareOfGoodOnes) {
  OpenMall(2);
  // With no reviews the share has no divisor, and it has to read as 0 and 0 %.
  EXPECT_FLOAT_EQ(ui.FillOf("EvaluatePanel/GoodBar/Fill_img"), 0.0f);
  EXPECT_EQ(ui.TextOf("EvaluatePanel/Good_Text"), "(" + LanguageMgr::GetTranstion(28, 4) + "0%)");
  EXPECT_FALSE(ui.IsVisible("EvaluatePanel/Viewport/Content/Item"));
  // The first 34 of these 51 are good. The bad one added next makes 52, and the erase then removes
  // the oldest, which is good. That leaves 33 good of 51, or 64.7 %, shown as 65.
  for (int i = 0; i < 51; ++i) AddReview(1, 1, i < 34, 1);
  AddReview(3, 1, false, 2);  // the newest: a queue review of room 2
  PlayerDataMgr::Ins()->GetEvaluationSaveList(-1)->erase(PlayerDataMgr::Ins()->GetEvaluationSaveList(-1)->begin());
  OpenMall(2);
  EXPECT_NEAR(ui.FillOf("EvaluatePanel/GoodBar/Fill_img"), 33.0f / 51.0f, 1e-4);
  EXPECT_EQ(ui.TextOf("EvaluatePanel/Good_Text"), "(" + LanguageMgr::GetTranstion(28, 4) + "65%)");
  // Looked up by id and not by index, because a review stores the room's id.
  const std::string room2 = LanguageMgr::GetTranstion(*ClassRoomBasic_DataGetter::GetDataByID(2).ShopNameID);
  const std::string text = ui.TextOf("EvaluatePanel/Viewport/Content/Item/Dec_Text");
  EXPECT_NE(text.find(room2), std::string::npos) << text;
  EXPECT_EQ(ui.LookOf("EvaluatePanel/Viewport/Content/Item/Bg_btn").sprite, "ButtonOrange");
  // The oldest review kept, a good one, is the last row.
  EXPECT_EQ(ui.LookOf("EvaluatePanel/Viewport/Content/Item51/Bg_btn").sprite, "ButtonNormal");
  // The rows are named like the cards, so 51 reviews run from Item to Item51 and an Item52 must
  // not exist.
  EXPECT_TRUE(ui.IsVisible("EvaluatePanel/Viewport/Content/Item51"));
  EXPECT_EQ(ui.Find("EvaluatePanel/Viewport/Content/Item52"), nullptr);
}

TEST_F(MallWindow, ThirtyFourGoodOfFiftyOneShowSixtySevenPercent) {
  for (int i = 0; i < 51; ++i) AddReview(2, 2, i < 34, 1);
  OpenMall(2);
  // 34 of 51 is 66.67 %. The bar keeps the fraction while the text rounds up to 67, so cutting off
  // the decimals would fail here.
  EXPECT_NEAR(ui.FillOf("EvaluatePanel/GoodBar/Fill_img"), 0.667f, 0.001f);
  EXPECT_EQ(ui.TextOf("EvaluatePanel/Good_Text"), "(" + LanguageMgr::GetTranstion(28, 4) + "67%)");
}

TEST_F(MallWindow, TheSliderSwitchesTheSpeechBubbles) {
  Data().DialogueDisplay = true;
  SchoolManagtPanel& panel = OpenMall(2);
  // Taken from the first opening and used again after the second, which relies on the hide keeping
  // the same panel object.
  engine::Slider* slider = panel.evaluatePanel.Resolve()->dialogue_slider.Resolve();
  EXPECT_EQ(slider->value(), 1.0f);
  ASSERT_TRUE(ui.SetSlider("EvaluatePanel/Dialogue_slider", 0.0f));
  EXPECT_FALSE(Data().DialogueDisplay);
  // Opening again must set the slider from the saved flag, which the move to 0 has just switched
  // off.
  OpenMall(2);
  EXPECT_EQ(slider->value(), 0.0f);
  ASSERT_TRUE(ui.SetSlider("EvaluatePanel/Dialogue_slider", 1.0f));
  EXPECT_TRUE(Data().DialogueDisplay);
  Snapshot("SchoolManagtPanel", "SchoolManagtPanel");
}

}  // namespace
