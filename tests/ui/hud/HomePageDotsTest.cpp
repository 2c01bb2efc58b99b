// The home page's red dots and the visibility of its buttons follow the save:
// workers in list order, the technology chain in the price's own currency,
// the map to the second chapter, the show steps, the double-income countdown
// and the special event's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/FruitLevelData.hpp"
#include "tables/gen/TechTreeFruit.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

using Tovik::ClassRoomSave;
using Tovik::HomePagePanel;

// Writes balances, rooms, technology levels, tasks and event states straight into the save, makes
// the home page look at them, and reads the active flags of its widgets. Some tests call one check
// directly, some hide and show the page to run its show steps, and others let frames pass for the
// countdown and the repeating checks. Thresholds come from the game's tables, with assertions on
// the few table facts the cases rely on. The helpers hand out live save objects, so an edit needs
// no commit step before the next check.
class HomeDots : public hudtest::HudGame {
 protected:
  HomeDots() { Watch("HomePagePanel"); }
  HomePagePanel& Home() { return *Mgr().GetUIByAllUIDic<HomePagePanel>(); }
  Tovik::PlayerDataMgr& Pd() { return *Tovik::PlayerDataMgr::Ins(); }
  Tovik::ChapterData& Chapter() { return *Pd().GetChapterData(-1); }
  // Reads the object's own active flag through the panel's reference, while ui.IsVisible goes by a
  // path under the watched panel.
  static bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeSelf(); }
  template <class C>
  static bool Shown(const engine::Ref<C>& w) {
    // A widget reference resolves to a component, so the flag is read from the object that carries
    // it.
    return w.Resolve()->object()->activeSelf();
  }
  // Gold, jewels and fruit set outright, and the stars.
  void Balances(int64_t gold, int64_t jewels, int fruit, int stars = 0) {
    // All four values are written each time, so money or stars left by one case cannot satisfy the
    // next. Leaving out the last argument sets the stars to 0.
    Chapter().gold = engine::BigInteger(gold);
    Data().Jewel = jewels;
    Data().fashionFruit = fruit;
    Chapter().mallStar = stars;
  }
  // The chapter's shop rooms replaced by n new ones of ids 1..n, none hired.
  std::vector<std::shared_ptr<ClassRoomSave>> Rooms(int n) {
    auto list = Pd().GetAllClassRoomData(-1);
    // Empties the save's own list in place, so the page sees the new rooms without further wiring.
    list->clear();
    for (int i = 1; i <= n; ++i) {
      auto room = std::make_shared<ClassRoomSave>();
      room->id = i;
      room->roomLevel = 1;
      room->worker = std::make_shared<Tovik::WorkerSave>(i);
      list->push_back(room);
    }
    // Copies the shared pointers, not the rooms. After Rooms(2), r[0] is the room with id 1 in the
    // save, and setting its roomLevel is what CheckWorker reads.
    return {list->begin(), list->end()};
  }
  // Repeats the steps the page takes when it is shown, which is how a changed save reaches the
  // buttons that are set there.
  void Reshow() {
    Mgr().HideUI<HomePagePanel>();
    Mgr().ShowUI<HomePagePanel>();
  }
};

TEST_F(HomeDots, TheWorkerDotLightsForTheFirstRoomThatPassesAndNeverForATopWorker) {
  const auto& w1 = Tovik::Worker_DataGetter::GetDataByIndex(0);
  const auto& w2 = Tovik::Worker_DataGetter::GetDataByIndex(1);
  ASSERT_EQ(w1.RecruitType, 1) << "the fixture hires for gold";
  const auto& step1 = Tovik::WorkerLevel_DataGetter::GetDataBySameID(1, 0);
  // The highest of the three star gates, so stars cannot decide a case in the first table. With
  // gates of 3, 5 and 4 it would be 5, which passes each of them.
  const int stars = std::max({w1.unlockProm1, w2.unlockProm1, step1.UpProm1});
  struct Case {
    const char* what;
    // Receives two fresh, unhired rooms and changes just what its case is about.
    std::function<void(std::vector<std::shared_ptr<ClassRoomSave>>&)> arrange;
    bool lit;
  } const cases[] = {
      {"the first room's worker can be hired", [&](auto& r) { r[0]->roomLevel = w1.unlockProm2; }, true},
      {"no room is big enough", [&](auto&) {}, false},
      {"the second room passes after the first fails", [&](auto& r) { r[1]->roomLevel = w2.unlockProm2; }, true},
      {"a worker at the top never lights it",
       [&](auto& r) {
         // Room level and sales are set far beyond need, so the worker's top level is the one
         // reason left for a dark dot.
         r[0]->roomLevel = 1000;
         r[0]->succNum = 1000000;
         r[0]->worker->lv = w1.maxLevel;
       },
       false},
      {"past the top counts as the top",
       [&](auto& r) {
         // A level of maxLevel + 3 has no next step to train for, so it must be treated like
         // maxLevel itself.
         r[0]->roomLevel = 1000;
         r[0]->worker->lv = w1.maxLevel + 3;
       },
       false},
      {"a top worker before a room that passes",
       [&](auto& r) {
         // The first room must be passed over without ending the search, or the second room would
         // not be reached.
         r[0]->worker->lv = w1.maxLevel;
         r[1]->roomLevel = w2.unlockProm2;
       },
       true},
      {"a hired worker trains with level and sales",
       [&](auto& r) {
         // Once hired, the worker is judged by its level row instead of the hiring row. Room level
         // and sales sit exactly on their thresholds, so both comparisons must include equality.
         r[0]->worker->lv = 1;
         r[0]->roomLevel = step1.UpProm2;
         r[0]->succNum = step1.UpProm3;
       },
       true},
      {"a hired worker short of sales",
       [&](auto& r) {
         r[0]->worker->lv = 1;
         r[0]->roomLevel = step1.UpProm2;
         // One sale under the threshold, with everything else as in the case before; together the
         // two fix the exact boundary.
         r[0]->succNum = step1.UpProm3 - 1;
       },
       false},
      {"a room the table does not know",
       [&](auto& r) {
         // The table has no row for id 99, so this room has to be skipped. Level 1000 rules out
         // size as the reason, and the second room stays at level 1, which is too small.
         r[0]->id = 99;
         r[0]->roomLevel = 1000;
       },
       false},
  };
  for (const Case& c : cases) {
    // The gold is 2 to the 60th, about 1.15e18, which fits a signed 64-bit value and puts price
    // out of the question here.
    Balances(int64_t{1} << 60, 1000000, 0, stars);
    auto rooms = Rooms(2);
    c.arrange(rooms);
    // The dot is not reset between cases, so the check has to switch it off as well as on: the
    // first case leaves it lit and the second expects it dark.
    Home().CheckWorker();
    EXPECT_EQ(Shown(Home().WizarTips_obj), c.lit) << c.what;
  }
  // The price and the stars are tested too.
  struct Short {
    const char* what;
    int64_t gold;
    int stars;
  } const shorts[] = {{"gold short of the hire", 0, stars}, {"stars short", int64_t{1} << 60, w1.unlockProm1 - 1}};
  for (const Short& s : shorts) {
    Balances(s.gold, 0, 0, s.stars);
    auto rooms = Rooms(1);
    // This level lights the dot in the first table, and there is no second room to light it
    // instead, so a dark dot comes from the gold or the star that is lacking.
    rooms[0]->roomLevel = w1.unlockProm2;
    Home().CheckWorker();
    EXPECT_FALSE(Shown(Home().WizarTips_obj)) << s.what;
  }
}

TEST_F(HomeDots, TheTechnologyDotFollowsTheChainAndTestsEachPriceInItsOwnCurrency) {
  const auto& t1 = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(1);
  const auto& t2 = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(2);
  // The level table is keyed by the first technology's Effect. Its row 0 is the price of going
  // from level 1 to level 2.
  const auto& firstLevel =
      Tovik::FruitLevelData_DataGetter::GetDataBySameID(Tovik::TechTreeFruit_DataGetter::GetDataByIndex(0).Effect, 0);
  // The cases pay in a particular currency, so these assertions stop the test if the tables
  // change, before a case fails for a misleading reason.
  ASSERT_EQ(t1.UnlockNeedID, 2) << "the second technology costs jewels";
  ASSERT_EQ(t2.UnlockNeedID, 3) << "the third costs fruit";
  ASSERT_EQ(firstLevel.UnlockNeedID, 3) << "the first's second level costs fruit";
  // At this level the first technology has nothing more to buy, which leaves the price of the next
  // one in the chain to decide.
  const int top = Tovik::TechTreeFruit_DataGetter::GetDataByIndex(0).MaxLevel;
  struct Case {
    const char* what;
    // Pairs of technology index and level. An empty list means nothing is unlocked, and {1, 0} is
    // an entry that still counts as locked, so the third technology is not offered even with
    // 1000000 fruit.
    std::vector<std::pair<int, int>> levels;
    int64_t jewels;
    int fruit;
    bool lit;
  } const cases[] = {
      {"the free first technology", {}, 0, 0, true},
      {"nothing to pay with", {{0, 1}}, 0, 0, false},
      {"the next level in fruit", {{0, 1}}, 0, firstLevel.UpNeedWater, true},
      {"fruit short by one", {{0, 1}}, 0, firstLevel.UpNeedWater - 1, false},
      {"fruit does not pay a jewel price", {{0, top}}, 0, 1000000, false},
      {"the second technology in jewels", {{0, top}}, t1.UnlockNeedWater, 0, true},
      {"only the next of the chain", {{0, top}, {1, 0}}, 0, 1000000, false},
      {"the third once the second is unlocked", {{0, top}, {1, top}}, 0, t2.UnlockNeedWater, true},
  };
  for (const Case& c : cases) {
    Balances(0, c.jewels, c.fruit);
    auto& skills = *Pd().GetTechSkillSave()->skillList;
    // Works on the save's own skill list, cleared first because the levels of the previous case
    // would otherwise stay in the chain.
    skills.Clear();
    for (auto [t, v] : c.levels) skills.InsertOrAssign(t, v);
    Home().CheckTrchTree();
    EXPECT_EQ(Shown(Home().TechtreeUpIcon_obj), c.lit) << c.what;
  }
}

TEST_F(HomeDots, TheMapDotShowsWithOneChapterOnceTheSecondsGateIsReached) {
  const auto& next = Tovik::ChapterMap_DataGetter::GetDataByIndex(1);
  // A gate above zero is needed for the first case, which sets one star fewer. With a gate of 50
  // the cases use 49, 50 and 500 stars.
  ASSERT_GT(next.CoudStar, 0);
  struct Case {
    int stars;
    bool twoChapters;
    bool lit;
  } const cases[] = {
      {next.CoudStar - 1, false, false}, {next.CoudStar, false, true}, {next.CoudStar * 10, true, false}};
  for (const Case& c : cases) {
    Chapter().mallStar = c.stars;
    // Set exactly to the second chapter's requirement, so the stars and the number of chapters are
    // what differ between cases.
    Chapter().VIP_Num = next.VIPcount;
    // The added chapter stays in the save, so the case that needs it has to come last.
    if (c.twoChapters) Data().AddChapter(2);
    Home().CheckMap();
    EXPECT_EQ(Shown(Home().MapTips_obj), c.lit) << c.stars << (c.twoChapters ? " with two chapters" : "");
  }
  Reshow();
  EXPECT_FALSE(Shown(Home().MapTips_obj)) << "a show hides it until the next check";
}

TEST_F(HomeDots, TheShowStepsSetTheTechnologyCardAdsFreeAndJewelShopButtons) {
  Tovik::PlayerDataMgr& pd = Pd();
  // The technology button: the tree's lesson done, or its first technology unlocked.
  struct Science {
    bool lessonDone;
    bool firstUnlocked;
  } const science[] = {{false, false}, {true, false}, {false, true}};
  for (const Science& c : science) {
    pd.GetGuideRateDic()->InsertOrAssign(static_cast<int>(Tovik::GuideStep::unlockTechnical), c.lessonDone);
    pd.GetTechSkillSave()->skillList->Clear();
    pd.InitSkillBonus();
    if (c.firstUnlocked) pd.UnlockTechSkill(0);
    Reshow();
    // Either condition is enough on its own; the first row shows that the button is hidden without
    // both.
    EXPECT_EQ(Shown(Home().Science_btn), c.lessonDone || c.firstUnlocked) << c.lessonDone << c.firstUnlocked;
  }
  // The page has been shown three times by now, so neither the lesson nor the first technology
  // brings out these other buttons.
  EXPECT_FALSE(Shown(Home().Card_Btn)) << "a new game";
  EXPECT_FALSE(Shown(Home().FreeOfAd_Btn));
  EXPECT_FALSE(Shown(Home().JewelShop_Btn));

  // Each condition belongs to one button: the lesson to technology, the arena card to cards, the
  // second room of chapter 1 to the jewel shop, and chapter 1's task to the ads-free button.
  pd.GetGuideRateDic()->InsertOrAssign(static_cast<int>(Tovik::GuideStep::unlockTechnical), true);
  pd.AddPictorialBookCar(Tovik::Const_DataGetter::Data().unlockArenaID);
  pd.GetAllClassRoomData(1)->push_back(std::make_shared<ClassRoomSave>());
  // In chapter 2 the ads-free button still follows chapter 1's tasks.
  Data().AddChapter(2);
  Data().curChapter = 2;
  pd.GetTaskData(1)->Init(6, 1);
  Reshow();
  EXPECT_TRUE(Shown(Home().Science_btn));
  EXPECT_TRUE(Shown(Home().Card_Btn));
  EXPECT_TRUE(Shown(Home().FreeOfAd_Btn));
  EXPECT_TRUE(Shown(Home().JewelShop_Btn));
  Data().curChapter = 1;

  // Together with task 6 above, this fixes the boundary: 6 shows the button at the next show, 5
  // does not.
  pd.GetTaskData(1)->Init(5, 1);
  Reshow();
  EXPECT_FALSE(Shown(Home().FreeOfAd_Btn)) << "task 5 is not past task 5";
  Home().ShowFreeOfAdBtn();
  EXPECT_TRUE(Shown(Home().FreeOfAd_Btn)) << "claiming task 5 shows it at once";

  // The managers' calls show the others whatever the save.
  Home().Science_btn.Resolve()->object()->SetActive(false);
  // Both buttons are visible after the last show, so they are hidden by hand; otherwise the calls
  // below would prove nothing.
  Home().Card_Btn.Resolve()->object()->SetActive(false);
  Home().ShowScienceBtn();
  Home().ShowCardBtn();
  EXPECT_TRUE(Shown(Home().Science_btn));
  EXPECT_TRUE(Shown(Home().Card_Btn));
  // The first accessor gives the button component, while the other two give transforms, so callers
  // cannot treat them alike.
  EXPECT_EQ(Home().Guide_GetUI2(), Home().Science_btn.Resolve());
  EXPECT_EQ(Home().GetCardBtn(), Home().Card_Btn.Resolve()->transform());
  EXPECT_EQ(Home().GetArenaBtn(), Home().Arena_Btn.Resolve()->transform());
}

TEST_F(HomeDots, TheDirectorHidesTheCountdownAtOnceAndShowsItsButtonWithinASecond) {
  Tovik::StoreDataSave& store = *Pd().GetStoreData();
  // Half a second from the next whole one: the frame's own step does not change the text.
  store.DoubleIncome_DownTime = 100.5f;
  // A frame takes far less than half a second, so 100.5 stays above 100 and the shown second is
  // the same before and after the step.
  ui.Tick();
  // The chapter counts it down every frame.
  EXPECT_EQ(ui.TextOf("DoubleIncome_Btn/doubleTime_Text"),
            Tovik::GlobalFunction::Ins()->TimeToString(store.DoubleIncome_DownTime));
  EXPECT_FALSE(ui.IsVisible("DoubleIncome_Btn/DoubleInCo_obj"));
  EXPECT_FALSE(Shown(Home().DoubleIncome2_Btn));

  // The purchase shows up at two speeds: the text empties on the next frame, while the second
  // button waits for the repeating check.
  Pd().BuyDirector();
  ui.Tick();
  EXPECT_EQ(ui.TextOf("DoubleIncome_Btn/doubleTime_Text"), "");
  EXPECT_TRUE(ui.IsVisible("DoubleIncome_Btn/DoubleInCo_obj"));
  // Stops as soon as the button appears, or after 60 frames; the expectation below decides the
  // result in either case.
  engine().RunUntil([this] { return Shown(Home().DoubleIncome2_Btn); }, 60);
  EXPECT_TRUE(Shown(Home().DoubleIncome2_Btn)) << "the repeating check within one second";

  store.buyDirector = false;
  // With neither director nor time left, the text must be empty and not a formatted zero.
  store.DoubleIncome_DownTime = 0;
  ui.Tick();
  EXPECT_EQ(ui.TextOf("DoubleIncome_Btn/doubleTime_Text"), "");
  EXPECT_TRUE(ui.IsVisible("DoubleIncome_Btn/DoubleInCo_obj")) << "no countdown: the offer shows";
}

// The countdown text follows each whole second, and comes back after the
// director's empty text when the same second is left.
TEST_F(HomeDots, TheDoubleIncomeCountdownFollowsEachSecondAndReturnsAfterTheDirector) {
  Tovik::StoreDataSave& store = *Pd().GetStoreData();
  const std::string text = "DoubleIncome_Btn/doubleTime_Text";
  store.DoubleIncome_DownTime = 100.5f;
  ui.Tick();
  const std::string first = ui.TextOf(text);
  // The remaining time is cut down to whole seconds: 100.5 reads as 100, and 99.5 further on as
  // 99.
  EXPECT_EQ(first, Tovik::GlobalFunction::Ins()->TimeToString(100));
  store.DoubleIncome_DownTime = 99.5f;
  ui.Tick();
  EXPECT_EQ(ui.TextOf(text), Tovik::GlobalFunction::Ins()->TimeToString(99));
  // Written as a plain flag, so that it can be taken back a few steps later.
  store.buyDirector = true;
  ui.Tick();
  EXPECT_EQ(ui.TextOf(text), "");
  store.buyDirector = false;
  // Cuts to 99, the same second as before the director. A page that compared only seconds would
  // see no change and leave the text empty.
  store.DoubleIncome_DownTime = 99.6f;
  ui.Tick();
  EXPECT_EQ(ui.TextOf(text), Tovik::GlobalFunction::Ins()->TimeToString(99));
}

TEST_F(HomeDots, TheChecksStartOncePerPanelOnScaledTime) {
  // The page from the start-up already has its checks running, so a new one is needed to observe
  // when the first check comes.
  Mgr().ClearUIRoot();
  ui.Tick();
  // With no money at all, the free first technology is the one thing that can light the dot.
  Balances(0, 0, 0);
  Pd().GetTechSkillSave()->skillList->Clear();  // the free first technology lights the dot
  Mgr().ShowUI<HomePagePanel>();
  HomePagePanel* home = &Home();
  // Switched off by hand, so that only a later check can bring it back.
  home->TechtreeUpIcon_obj.Resolve()->SetActive(false);
  ui.Advance(0.15);
  EXPECT_FALSE(Shown(home->TechtreeUpIcon_obj));
  // Brings the total to 0.25 s, just past the first check; the 0.15 s before ended short of it.
  ui.Advance(0.1);
  EXPECT_TRUE(Shown(home->TechtreeUpIcon_obj)) << "first after 0.2 s";

  // At time scale 0 nothing checks.
  Reshow();
  engine::Time::SetTimeScale(0.0f);
  home->TechtreeUpIcon_obj.Resolve()->SetActive(false);
  // Two seconds of clock time are no scaled time at scale 0, so no check falls due and the dot
  // stays as it was set.
  ui.Advance(2.0);
  EXPECT_FALSE(Shown(home->TechtreeUpIcon_obj));
  engine::Time::SetTimeScale(1.0f);
  ui.Advance(1.0);
  EXPECT_TRUE(Shown(home->TechtreeUpIcon_obj));
  // The checks survived both the hide and show and the stopped time.
  EXPECT_TRUE(home->IsCalling());
}

TEST_F(HomeDots, TheSpecialEventButtonFollowsTheEventAndAWheelWithoutSpinsLeavesIt) {
  Tovik::SpecialEventSave& ev = *Pd().GetSpecialEventSave(-1);
  Tovik::LotterySave& lottery = *Pd().GetLotteryDataSave();
  struct Case {
    const char* what;
    Tovik::EventState state;
    Tovik::SpecialEventType type;
    int spins;
    // The wheel without spins is run from both values, because the call must leave the button as
    // it was: hidden stays hidden and shown stays shown.
    bool before;  // the button's visibility before the call
    bool shown;
    bool tip;
    std::pair<int, int> name;  // (0, 0): unchanged
  } const cases[] = {
      {"the reporter", Tovik::EventState::ES_Start, Tovik::SpecialEventType::ST_Event2, 0, false, true, true, {36, 2}},
      {"the wheel with spins",
       Tovik::EventState::ES_Start,
       Tovik::SpecialEventType::ST_Event1,
       3,
       false,
       true,
       true,
       {36, 1}},
      {"a hidden wheel without spins",
       Tovik::EventState::ES_Start,
       Tovik::SpecialEventType::ST_Event1,
       0,
       false,
       false,
       false,
       {0, 0}},
      {"a shown wheel without spins",
       Tovik::EventState::ES_Start,
       Tovik::SpecialEventType::ST_Event1,
       0,
       true,
       true,
       false,
       {0, 0}},
      {"a reward waiting",
       Tovik::EventState::ES_SettlementOver,
       Tovik::SpecialEventType::ST_Event2,
       0,
       false,
       true,
       false,
       {36, 2}},
  };
  for (const Case& c : cases) {
    ev.eventState = c.state;
    ev.eventType = c.type;
    lottery.LotteryCount = c.spins;
    Home().isLoad = false;
    Home().SpecialEvent_btn.Resolve()->object()->SetActive(c.before);
    Home().SpecialEventTip_btn.Resolve()->object()->SetActive(false);
    // A placeholder that no case expects to be written, so a name left alone can be told from one
    // that was set.
    Home().SpecialEventName_Text.Resolve()->SetText("-");
    Home().BeginSpecialEvent(false);
    EXPECT_EQ(Shown(Home().SpecialEvent_btn), c.shown) << c.what;
    EXPECT_EQ(Shown(Home().SpecialEventTip_btn), c.tip) << c.what;
    // isLoad becomes true in the same cases in which the name is written, so a zero pair in the
    // table means both are untouched.
    EXPECT_EQ(Home().isLoad, c.name.first != 0) << c.what;
    const std::string name = c.name.first ? Tovik::LanguageMgr::GetTranstion(c.name.first, c.name.second) : "-";
    EXPECT_EQ(Home().SpecialEventName_Text.Resolve()->text, name) << c.what;
  }

  // The last case left the marker hidden and the button shown, so it is this call that brings the
  // marker back, together with the waiting text.
  Home().WaitReceiveAward(false);
  EXPECT_TRUE(Shown(Home().SpecialEventTip_btn));
  EXPECT_EQ(Home().SpecialEventTime_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(1, 10));
  Home().EventMaintainTime("04:59");
  EXPECT_EQ(Home().SpecialEventTime_Text.Resolve()->text, "04:59");
  // isLoad was still true from the last case, so both the hidden button and the cleared flag come
  // from this call.
  Home().EndSpecialEvent();
  EXPECT_FALSE(Shown(Home().SpecialEvent_btn));
  EXPECT_FALSE(Home().isLoad);
}

}  // namespace
