// A live room's window on a started game with the room built: the ten tabs,
// what the one button sells for each, and a button whose one action is bound
// only while the purchase can be paid.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/PanelData.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/LiveRoomSeat.hpp"
#include "tables/gen/LiveRoom_DressConfig.hpp"
#include "tables/gen/LiveRoom_DressItem.hpp"
#include "ui/rooms/LiveRoomPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::LiveRoomPanel;
using Tovik::LiveRoomSave;
using Tovik::PlayerDataMgr;

// The tests buy in live room 1, so the helpers below read the rows of that id.
const Tovik::LiveRoomBase_PropertyBase& Base() { return Tovik::LiveRoomBase_DataGetter::GetDataByID(1); }
int Prop(int tab) { return (*Base().PropsId)[static_cast<size_t>(tab)]; }
const Tovik::LiveRoom_DressConfig_PropertyBase& Config(int tab) {
  return Tovik::LiveRoom_DressConfig_DataGetter::GetDataByID(Prop(tab));
}
// Rows count from 0 while a bought tab's level starts at 1, so the step from level 1 to 2 reads
// row 0.
const Tovik::LiveRoom_DressItem_PropertyBase& Item(int tab, int row) {
  return Tovik::LiveRoom_DressItem_DataGetter::GetDataBySameID(Prop(tab), row);
}
// Indexed by the seats already open: SeatCost(1) is the price of the second seat.
BigInteger SeatCost(int seats) {
  return (*Tovik::LiveRoomSeat_DataGetter::GetDataByID(1).UnlockSeatCost)[static_cast<size_t>(seats)];
}
// Gives a reference into the save, so a test can set a level as well as read it. Index 0 is the
// seats, 1 the time and 2 to 9 the props; an index without an entry must not be passed, as the
// result is dereferenced unchecked.
int& Lv(LiveRoomSave& s, int i) { return *Tovik::rooms::At(s.Level, i); }
std::string TabPath(int i) { return "Body/Tabs/Tab" + std::to_string(i); }
std::string Text(int table, int row) { return Tovik::LanguageMgr::GetTranstion(table, row); }

class LiveRoomWindow : public roomstest::RoomsGame {
 public:
  // Builds the first live room once and hands back the same save on later calls, so levels set by
  // one case remain for the next. The save is made before the room is unlocked, and a frame runs
  // before anyone uses it.
  LiveRoomSave& Live() {
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    if (!data->GetLiveRoomData_toIndex(0, -1)) {
      data->UnlockLiveRoomSave(0, -1);
      Tovik::RoomMgrController::Ins()->UnlockRoom(Tovik::RoomType::liveRoom, 0);
      ui.Tick();
    }
    return *data->GetLiveRoomData_toIndex(0, -1);
  }
  // Takes an id from 1, unlike the index 0 used for the save. Hiding first makes the show read the
  // save again, which matters after a test has written levels into it.
  LiveRoomPanel& OpenRoom(int id = 1) {
    Mgr().HideUI<LiveRoomPanel>();
    Mgr().ShowUI<LiveRoomPanel>(std::make_shared<Tovik::LiveRoomPanelData>(id));
    ui.Tick();
    Watch("LiveRoomPanel");
    return *Mgr().GetUIByAllUIDic<LiveRoomPanel>();
  }
  // The number of actions bound to the buy button: 0 while the purchase cannot be paid and 1 while
  // it can. More than 1 would charge several times for one press.
  size_t Listeners() { return ui.ListenerCount("@Upgrad_Nbtn"); }
};

TEST(LiveRoomRows, TheTimeTabReadsItsFirstThreeRowsThenRowZero) {
  struct Case {
    int tab, level, row;
  };
  // Tab 0 stays on row 0. The time tab uses rows 0, 1 and 2 at levels 1 to 3 and falls back to row
  // 0 from level 4 on. A prop reads the row one below its level, and a locked prop at level 0 also
  // reads row 0.
  const Case cases[] = {{0, 1, 0}, {0, 5, 0},  {1, 1, 0}, {1, 2, 1}, {1, 3, 2},
                        {1, 4, 0}, {1, 15, 0}, {2, 0, 0}, {2, 1, 0}, {2, 3, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(Tovik::LiveTabRow(c.tab, c.level), c.row) << "tab " << c.tab << " level " << c.level;

  Tovik::LiveRoomBase_PropertyBase base;
  base.changeSitTimelv = std::vector<int32_t>{1, 5, 10};
  // The icon row is that of the last threshold reached in 1, 5, 10: level 4 is still in row 0,
  // level 5 moves to row 1 and level 15 stays in row 2.
  const int stages[][2] = {{1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {15, 2}};
  for (const auto& s : stages) EXPECT_EQ(Tovik::LiveTimeIconRow(base, s[0]), s[1]) << "level " << s[0];
}

TEST_F(LiveRoomWindow, EveryPurchaseChargesTheShownPriceAndOneShortChangesNothing) {
  struct Case {
    const char* name;
    int tab;
    int level;  // the tab's level before the step
    std::function<BigInteger(LiveRoomSave&)> price;
    int need;   // stars required (never spent)
    int award;  // stars added
    int label;  // (1, label) on the button
  };
  const Case cases[] = {
      {"second seat", 0, 1, [](LiveRoomSave&) { return SeatCost(1); }, 0, Base().UnlockSitAddStar, 4},
      {"fifth seat", 0, 4, [](LiveRoomSave&) { return SeatCost(4); }, 0, Base().UnlockSitAddStar, 4},
      {"time 1 to 2", 1, 1, [](LiveRoomSave& s) { return s.upTimeGold; }, Item(1, 0).UpgradeNeedStar, 0, 4},
      {"time 3 to 4", 1, 3, [](LiveRoomSave& s) { return s.upTimeGold; }, Item(1, 2).UpgradeNeedStar, 0, 4},
      // A prop's unlock awards the room's food stars, its next step the upstar of the row it leaves.
      {"prop unlock", 2, 0, [](LiveRoomSave&) { return Config(2).UnlockCost; }, Config(2).UnlockNeedStar,
       Base().UnlockFoodAddStar, 9},
      {"prop 1 to 2", 2, 1, [](LiveRoomSave&) { return Item(2, 0).GoldCost; }, Item(2, 0).UpgradeNeedStar,
       Item(2, 0).upstar, 4},
      {"prop 2 to 3", 5, 2, [](LiveRoomSave&) { return Item(5, 1).GoldCost; }, Item(5, 1).UpgradeNeedStar,
       Item(5, 1).upstar, 4},
  };
  // The cases share one save, so a level bought by one case is still there in the next. Each case
  // sets the level of its own tab before it starts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LiveRoomSave& s = Live();
    Lv(s, c.tab) = c.level;
    if (c.tab == 1) {
      // The time price and service time follow the level.
      Lv(s, 1) = 1;
      // Climbs from level 1 with the real upgrade call, so the stored price matches the level: for
      // level 3 it runs twice. Writing 3 into the save alone would leave the price of another
      // level.
      for (int l = 1; l < c.level; ++l) PlayerDataMgr::Ins()->UpLiveRoomTime(0, -1);
    }
    // The prop's level was written directly, so the gold figures in the save have to be worked out
    // again.
    if (c.tab >= 2) PlayerDataMgr::ComputUpLiveRoomGold(s);
    const BigInteger price = c.price(s);
    // A price of zero would make the one-short balance negative and the refusal below meaningless.
    ASSERT_GT(price, BigInteger(0));

    // Gold one short: grey, no action, nothing spent by a tap or a press.
    SetStars(c.need);
    SetGold(price - 1);
    OpenRoom();
    ASSERT_TRUE(ui.Tap(TabPath(c.tab)));
    EXPECT_TRUE(ui.LookOf("@Upgrad_Nbtn").grey);
    EXPECT_EQ(Listeners(), 0u);
    ASSERT_TRUE(ui.Tap("@Upgrad_Nbtn"));
    // Tap presses as a player would and Invoke goes straight to the button's actions; neither may
    // spend anything while none is bound.
    ASSERT_TRUE(ui.Invoke("@Upgrad_Nbtn"));
    EXPECT_EQ(Gold(), price - 1);
    EXPECT_EQ(Lv(s, c.tab), c.level);
    EXPECT_EQ(Stars(), c.need);

    if (c.need > 0) {
      // Stars one short: the requirement shows and the button stays without action.
      SetStars(c.need - 1);
      SetGold(price);
      // The tab is tapped again because that is when the window looks at the balances and binds or
      // drops the action.
      ASSERT_TRUE(ui.Tap(TabPath(c.tab)));
      EXPECT_TRUE(ui.IsVisible("@Star_obj"));
      EXPECT_EQ(ui.TextOf("@star_Text"), std::to_string(c.need));
      EXPECT_EQ(Listeners(), 0u);
      ASSERT_TRUE(ui.Invoke("@Upgrad_Nbtn"));
      EXPECT_EQ(Lv(s, c.tab), c.level);
    }

    SetStars(c.need);
    SetGold(price);
    ASSERT_TRUE(ui.Tap(TabPath(c.tab)));
    EXPECT_FALSE(ui.IsVisible("@Star_obj"));
    EXPECT_EQ(ui.TextOf("@UpGold_text"), Money(price));
    EXPECT_EQ(ui.TextOf("@Up_text"), Text(1, c.label));
    // Exactly one action, even though the tab has been tapped several times by now.
    EXPECT_EQ(Listeners(), 1u);
    ASSERT_TRUE(ui.Tap("@Upgrad_Nbtn"));
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(Lv(s, c.tab), c.level + 1);
    // The stars end at the requirement plus the award, so the requirement itself was not taken.
    EXPECT_EQ(Stars() - c.need, c.award);
    EXPECT_EQ(ui.TextOf("@Lv_Text"), "LV." + std::to_string(c.level + 1));
    EXPECT_TRUE(ui.IsVisible(TabPath(c.tab) + "/Chose_obj")) << "the bought tab stays chosen";
    EXPECT_EQ(Listeners(), 0u) << "nothing left to pay with";
  }
  // The two bought props ended at levels 2 and 3, so they earn by rows 1 and 2 on top of the base
  // tuition. The other props are still locked and add nothing.
  EXPECT_EQ(Live().curEarning, Base().BasicTuition + Item(2, 1).GoldIncome + Item(5, 2).GoldIncome);
}

TEST_F(LiveRoomWindow, ALockedTabWaitsForTheOneBeforeIt) {
  LiveRoomSave& s = Live();
  SetGold(BigInteger(1000000000));
  SetStars(1000);
  LiveRoomPanel& panel = OpenRoom();
  EXPECT_EQ(panel.liveProbTabList.size(), 10u);
  EXPECT_FALSE(ui.IsVisible(TabPath(0) + "/Chose_obj")) << "no frame before a tap";
  // Before a tap the details already show the seats, though no tab is framed as chosen.
  EXPECT_EQ(ui.TextOf("@Name_Text"), Tovik::LanguageMgr::GetTranstion(*Item(0, 0).PropNae));

  // Tabs 3 and 4 locked: a tap on tab 4 does nothing.
  EXPECT_TRUE(ui.IsVisible(TabPath(4) + "/LockTips_obj"));
  EXPECT_FALSE(ui.IsVisible(TabPath(4) + "/CanUnlock_obj"));
  ASSERT_TRUE(ui.Tap(TabPath(4)));
  EXPECT_FALSE(ui.IsVisible(TabPath(4) + "/Chose_obj"));
  EXPECT_EQ(ui.TextOf("@Name_Text"), Tovik::LanguageMgr::GetTranstion(*Item(0, 0).PropNae));

  // Tab 3 open: tab 4 is chosen and offers its unlock.
  Lv(s, 3) = 1;
  // The level was written behind the window's back, so it has to be shown again to unlock tab 4.
  OpenRoom();
  // The tabs are kept from one show to the next. A handler added at each show would pile up and
  // run twice for one tap.
  for (int i : {0, 4})
    EXPECT_EQ(ui.ListenerCount(TabPath(i)), 1u) << "one tap handler on tab " << i << " after two shows";
  EXPECT_FALSE(ui.IsVisible(TabPath(4) + "/LockTips_obj"));
  EXPECT_TRUE(ui.IsVisible(TabPath(4) + "/CanUnlock_obj"));
  EXPECT_TRUE(ui.LookOf(TabPath(4) + "/Icon_img").grey);
  ASSERT_TRUE(ui.Tap(TabPath(4)));
  EXPECT_TRUE(ui.IsVisible(TabPath(4) + "/Chose_obj"));
  EXPECT_EQ(ui.TextOf("@Up_text"), Text(1, 9));
  // At level 0 the gain shown is that of row 0, which is what the unlock will bring.
  EXPECT_EQ(ui.TextOf("@upNum_Text"), "+" + Money(Item(4, 0).GoldIncome));
  EXPECT_EQ(ui.TextOf("@Name_Text"), Tovik::LanguageMgr::GetTranstion(*Item(4, 0).PropNae));
  Snapshot("LiveRoomPanel", "LiveRoomPanel");
}

TEST_F(LiveRoomWindow, AGreyButtonStaysWithoutActionUntilItsTabIsShownAgain) {
  Live();
  const BigInteger price = Config(2).UnlockCost;
  SetStars(Config(2).UnlockNeedStar);
  SetGold(price - 1);
  OpenRoom();
  ASSERT_TRUE(ui.Tap(TabPath(2)));
  EXPECT_EQ(Listeners(), 0u);

  // A gain elsewhere: the window does not follow gold.
  SetGold(price);
  // A frame passes and the button stays unbound although the price is now covered. Tapping the tab
  // again is what binds it.
  ui.Tick();
  EXPECT_EQ(Listeners(), 0u);
  ASSERT_TRUE(ui.Tap("@Upgrad_Nbtn"));
  ASSERT_TRUE(ui.Invoke("@Upgrad_Nbtn"));
  EXPECT_EQ(Gold(), price);
  EXPECT_EQ(Lv(Live(), 2), 0);

  ASSERT_TRUE(ui.Tap(TabPath(2)));
  EXPECT_EQ(Listeners(), 1u);
  // A bound action whose gold has gone meanwhile pays nothing.
  SetGold(price - 1);
  // The action bound a moment ago is still there, so the refusal comes from a second look at the
  // balance at the press.
  ASSERT_TRUE(ui.Invoke("@Upgrad_Nbtn"));
  EXPECT_EQ(Gold(), price - 1);
  EXPECT_EQ(Lv(Live(), 2), 0);
}

TEST_F(LiveRoomWindow, EveryTopShowsItsMaximumAndSellsNothing) {
  LiveRoomSave& s = Live();
  Lv(s, 0) = Base().MaxSeatCount;
  Lv(s, 1) = Base().MaxSleepTime;
  for (int i = 2; i < 10; ++i) Lv(s, i) = Config(i).MaxLevel;
  SetGold(BigInteger(1000000000) * BigInteger(1000000000));
  SetStars(100000);
  const BigInteger gold = Gold();
  OpenRoom();
  // The seats, the time, the first prop and the last prop stand for the kinds of tab.
  for (int i : {0, 1, 2, 9}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ui.IsVisible(TabPath(i) + "/Max_obj"));
    EXPECT_FALSE(ui.IsVisible(TabPath(i) + "/Up_obj"));
    EXPECT_FALSE(ui.IsVisible(TabPath(i) + "/Lv_text"));
    ASSERT_TRUE(ui.Tap(TabPath(i)));
    EXPECT_FALSE(ui.IsVisible("@Upgrad_Nbtn"));
    EXPECT_TRUE(ui.IsVisible("Body/Details/Upgrad_NbtnMax_obj"));
    EXPECT_EQ(Listeners(), 0u);
    ASSERT_TRUE(ui.Invoke("@Upgrad_Nbtn"));
    EXPECT_EQ(Gold(), gold);
  }
  ASSERT_TRUE(ui.Tap(TabPath(0)));
  // Seats are shown as a plain count, whereas a prop's income carries a plus sign.
  EXPECT_EQ(ui.TextOf("@upNum_Text"), std::to_string(Base().MaxSeatCount));
  ASSERT_TRUE(ui.Tap(TabPath(9)));
  // Rows count from 0, so the top level reads row MaxLevel - 1.
  EXPECT_EQ(ui.TextOf("@upNum_Text"), "+" + Money(Item(9, Config(9).MaxLevel - 1).GoldIncome));
}

TEST_F(LiveRoomWindow, AFullRoomReadsInColourWithItsHint) {
  LiveRoomSave& s = Live();
  OpenRoom();
  Tovik::RoomPathBase* path = Tovik::LiveRoomMgr::Ins()->Room(0)->GetPath();
  ASSERT_NE(path, nullptr);
  const int seats = Lv(s, 0);
  // The count belongs to the running room, so it is kept here and put back at the end of the test.
  const int before = path->CurAiCount;
  path->CurAiCount = seats;
  // The window follows the count frame by frame, so one tick is enough to redraw it, without
  // another show.
  ui.Tick();
  EXPECT_EQ(ui.TextOf("@Num3_Text"), "<color=#FF673E>" + std::to_string(seats) + "</color>/" + std::to_string(seats));
  EXPECT_TRUE(ui.IsVisible("@peopleTips_obj"));
  path->CurAiCount = seats - 1;
  ui.Tick();
  EXPECT_EQ(ui.TextOf("@Num3_Text"), std::to_string(seats - 1) + "/" + std::to_string(seats));
  EXPECT_FALSE(ui.IsVisible("@peopleTips_obj"));
  path->CurAiCount = before;
}

TEST_F(LiveRoomWindow, TheTaskPointersLandAfterAFifthOfASecondAndGoAtThePress) {
  Tovik::TipsMgr* tips = Tovik::TipsMgr::Ins();
  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj(Tovik::TipsMgr::kMarkerAsset);
  ASSERT_NE(marker, nullptr);
  marker->SetParent(Mgr().TipsTrans.Resolve(), false);
  // The pointer needs its marker object before a window asks for it, so it is loaded and handed
  // over first.
  tips->taskTipsUI = marker->object();
  Live();
  SetGold(BigInteger(1000000000));
  SetStars(1000);
  struct Case {
    Tovik::TaskType type;
    std::function<engine::Image*(LiveRoomPanel&)> target;
    std::string press;
  };
  const Case cases[] = {
      {Tovik::TaskType::unlockLive_prob,
       [](LiveRoomPanel& p) { return p.liveProbTabList[2].Resolve()->icon_img.Resolve(); }, TabPath(2)},
      {Tovik::TaskType::unlockLive_sit, [](LiveRoomPanel& p) { return p.Upgrad_Nbtn.Resolve()->_image(); },
       "@Upgrad_Nbtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Hidden first: hiding takes a pointer of its types away.
    Mgr().HideUI<LiveRoomPanel>();
    // Set before the show, because opening the window is what reads it. The glow follows 0.2 s
    // later, so the target is checked after 0.25 s.
    Tovik::TaskTipsState::taskTipsByteStr = "LiveRoomPanel";
    Tovik::TaskTipsState::taskTipsType = c.type;
    LiveRoomPanel& panel = OpenRoom();
    EXPECT_EQ(tips->Custom_img.Resolve(), nullptr) << "not before 0.2 s";
    ui.Advance(0.25);
    ASSERT_NE(tips->Custom_img.Resolve(), nullptr);
    EXPECT_EQ(tips->Custom_img.Resolve(), c.target(panel));
    // For the prop task the press picks the tab and for the seat task it buys a seat; both take
    // the pointer away.
    ASSERT_TRUE(ui.Tap(c.press));
    EXPECT_EQ(tips->Custom_img.Resolve(), nullptr);
  }
}

TEST_F(LiveRoomWindow, AShowBeforeTheRoomExistsLogsAndHides) {
  expectedErrors.push_back("直播间面板：没有直播间存档 2");
  // Builds the first room alone, so id 2 has no save behind it.
  Live();
  Mgr().ShowUI<LiveRoomPanel>(std::make_shared<Tovik::LiveRoomPanelData>(2));
  ui.Tick();
  LiveRoomPanel* panel = Mgr().GetUIByAllUIDic<LiveRoomPanel>();
  // Two outcomes are accepted: the window was never made, or it exists and is switched off.
  EXPECT_TRUE(!panel || !panel->object()->activeSelf());
}

}  // namespace
