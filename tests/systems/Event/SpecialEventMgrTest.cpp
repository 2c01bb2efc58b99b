/*
 * Steps the special-event manager frame by frame on a new save and checks its round of pause,
 * offer, settlement and reward against what the home page was told. The fixture puts lambdas into
 * the home page's slots that append short texts to one list, so a test sets the save's state,
 * steps the engine and takes the list. StartUp has to come before any counting, because the
 * manager's clocks stand still until then. The service tables outlive a test, so the fixture
 * copies them first and puts the copies back at the end.
 */
#include "systems/Event/SpecialEventMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/UI/UIBase.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataFixture.hpp"
#include "systems/SystemsServices.hpp"

namespace eventtest {
// A panel of the layers above, held by the UI manager; its operations are the recorded slots.
class EventStandIn : public UIBase {};
ENGINE_COMPONENT(EventStandIn, UIBase, "EventTest")
}  // namespace eventtest

namespace {

using Tovik::EventState;
using Tovik::SpecialEventMgr;
using Tovik::SpecialEventType;
using Tovik::SystemsServices;
using Tovik::UIMgr;

// A new chapter-1 game; the pause lasts 2 s (x 0.5 ads-free), the prize wheel
// is offered 1 s, the reporter event 2 s. The home page is loaded and its
// special-event operations write down what they were given.
class SpecialEvent : public pdtest::PlayerDataFixture {
 protected:
  // Both copies are taken in the initialiser list, before the body replaces a slot, so the
  // destructor brings back the tables as they were found.
  SpecialEvent() : savedSystems_(SystemsServices::Get()), savedData_(Tovik::PlayerDataMgr::Services()) {
    PutTable("AppConst", R"({"OfflineTime": 300, "LotteryMaxTimesEvery": 5, "maxChallengesNum": 7,
                             "SpecialEventInterval": 2, "BuyFreeAdSpecialEventCDTimeCoe": 0.5})");
    PutTable("SpecialEvent_1", R"([{"ID": 1, "MaintainTime": 1}, {"ID": 2, "MaintainTime": 2}])");
    PutTable("EventType2_1", R"([{"ID": 1, "Reward": [1, 2], "settlementTime": 30}])");
    Mgr().data = NewGame();
    SystemsServices& slots = SystemsServices::Get();
    slots.HomePagePanel_WaitReceiveAward = [this](UIBase&, bool b) { calls.push_back(b ? "wait 1" : "wait 0"); };
    slots.HomePagePanel_EventMaintainTime = [this](UIBase&, std::string t) { calls.push_back("time " + t); };
    slots.HomePagePanel_EndSpecialEvent = [this](UIBase&) { calls.push_back("end"); };
    // The systems table above is changed in place through a reference; this one is a copy that
    // takes effect with SetServices.
    Tovik::PlayerDataServices data = Tovik::PlayerDataMgr::Services();
    // The kind is read from the save at the moment of the call, so the recorded text also proves
    // that the save already held the new kind when the home page was told. ST_Event2 is written as
    // 1.
    data.HomePagePanel_BeginSpecialEvent = [this](bool b) {
      calls.push_back(std::string("begin ") + (b ? "1" : "0") + " kind " +
                      std::to_string(static_cast<int>(save().eventType)));
    };
    Tovik::PlayerDataMgr::SetServices(std::move(data));
    homePage = Panel("HomePagePanel");
    // The page is entered as loaded but not as showing, which is enough for the manager to pass
    // its reports on. Erasing this entry is how a test takes the HUD away.
    UIMgr::Ins()->dicAllUI.InsertOrAssign(UIMgr::Key("HomePagePanel"), engine::Ref<UIBase>(homePage));
    events = SpecialEventMgr::Ins();
  }
  // The recording lambdas hold this fixture's address, so they have to leave the shared tables
  // before the fixture is gone.
  ~SpecialEvent() override {
    SystemsServices::Get() = savedSystems_;
    Tovik::PlayerDataMgr::SetServices(savedData_);
  }

  static UIBase* Panel(const std::string& name) {
    return engine::Object::Create(name)->AddComponent<eventtest::EventStandIn>();
  }
  // A panel the UI manager holds as loaded and showing.
  static void Showing(const std::string& name) {
    engine::Ref<UIBase> panel(Panel(name));
    UIMgr::Ins()->dicAllUI.InsertOrAssign(UIMgr::Key(name), panel);
    UIMgr::Ins()->dicShowingUI.InsertOrAssign(UIMgr::Key(name), panel);
  }
  // Looked up anew on each use, so it follows the game that the data manager holds now. A game
  // must be set, as the result is dereferenced unchecked.
  Tovik::SpecialEventSave& save() { return *Mgr().GetSpecialEventSave(-1); }
  // The chapter start-up, as the mall's start-up calls it.
  void StartUp() {
    Tovik::MallServices::Get().SpecialEventMgr_Init();
    // Drops what Init reported, so a test sees just what follows. The test of those reports calls
    // the mall's slot itself.
    calls.clear();
  }
  void Frames(int n) {
    // A step is 1/60 s at time scale 1, so Frames(60) is one second.
    for (int i = 0; i < n; ++i) engine.Step();
  }
  // The exchange leaves an empty list behind, so two takes in a row never show the same call
  // twice.
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
  // The calls with the countdown texts left out.
  std::vector<std::string> TakeEventCalls() {
    std::vector<std::string> kept;
    // rfind from position 0 can match at the start alone, which makes it a prefix test.
    for (std::string& c : TakeCalls())
      if (c.rfind("time ", 0) != 0) kept.push_back(std::move(c));
    return kept;
  }

  SpecialEventMgr* events = nullptr;
  UIBase* homePage = nullptr;
  std::vector<std::string> calls;

 private:
  SystemsServices savedSystems_;
  Tovik::PlayerDataServices savedData_;
};

TEST_F(SpecialEvent, ANewManagerWaitsForTheStartUp) {
  EXPECT_TRUE(events->isPause);
  EXPECT_FALSE(events->focus);
  EXPECT_EQ(events->curTime, 1000.0f);
  const float left = save().startDownTime;
  // 300 frames are 5 s, well past the 2 s interval, so a clock that ran would show.
  Frames(300);
  EXPECT_EQ(save().startDownTime, left) << "nothing counts before Init";
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
}

// Offers left untouched run out: reporter, wheel, reporter, each after a full pause.
TEST_F(SpecialEvent, UntouchedOffersAlternateTheKindsStartingWithTheReporter) {
  ASSERT_EQ(save().eventState, EventState::ES_Over);
  StartUp();
  EXPECT_FALSE(events->isPause);
  std::vector<std::string> seen;
  // Three rounds take 2 + 2, 2 + 1 and 2 + 2 s, 11 s in all. Twelve seconds hold them with room
  // for rounding, and a fourth offer would come at about 13 s.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    engine.Step();
    for (std::string& c : TakeEventCalls()) seen.push_back(std::move(c));
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"begin 0 kind 1", "end", "begin 0 kind 2", "end", "begin 0 kind 1", "end"}));
}

TEST_F(SpecialEvent, TheOfferCountsDownOnTheHudAndEndsIntoTheFullPause) {
  StartUp();
  // Taking 1/60 s off a float 120 times need not land on zero, so the loop below steps on until
  // the state itself changes.
  Frames(120);  // 2 s of pause
  while (save().eventState == EventState::ES_Over) engine.Step();
  ASSERT_EQ(save().eventType, SpecialEventType::ST_Event2);
  EXPECT_FLOAT_EQ(events->curTime, 1.0f) << "the offer's 2 s less one";
  // Removes the "begin" report, leaving the next frame's text alone in the list.
  TakeCalls();
  engine.Step();
  // One frame into the offer about 1.98 s are left, and the text drops the fraction: 00:01.
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"time 00:01"}) << "shown at once, then every frame";
  engine.Step();
  EXPECT_EQ(TakeCalls().size(), 1u);
  while (save().eventState == EventState::ES_Start) engine.Step();
  EXPECT_EQ(save().waitDisposeTime, 0.0f);
  // The save is not ads-free, so the next pause is the full 2 s and not 1 s.
  EXPECT_EQ(save().startDownTime, 2.0f);
}

// The text is passed on every frame and follows each whole second, also
// when the offer's countdown gives way to the settlement's.
TEST_F(SpecialEvent, TheHudTextFollowsEachSecondFromTheOfferIntoTheSettlement) {
  StartUp();
  while (save().eventState == EventState::ES_Over) engine.Step();
  ASSERT_EQ(save().eventType, SpecialEventType::ST_Event2);
  TakeCalls();
  engine.Step();
  ASSERT_EQ(TakeCalls(), std::vector<std::string>{"time 00:01"});
  // Starting between two whole seconds gives the texts 3, 2, 1 and 0. The 3 has to appear although
  // the offer's last text was 00:01, so a leftover from the offer's countdown would be caught
  // here.
  save().DisposeDownTime = 3.5f;  // as the panel's start button sets it
  events->BeginDispose(false);
  std::vector<std::string> texts;
  int frames = 0;
  // Inside this test the counter hides the fixture's list of the same name; TakeCalls still
  // empties the list.
  size_t calls = 0;
  // The settlement needs about 210 frames. The limit of 600 turns one that never ends into a
  // failed check rather than a hang.
  while (save().eventState == EventState::ES_SettlementIng && frames < 600) {
    engine.Step();
    ++frames;
    for (const std::string& c : TakeCalls()) {
      if (c.rfind("time ", 0) != 0) continue;
      ++calls;
      // Repeats are folded, so texts holds the changes while the counter holds every frame's text.
      if (texts.empty() || texts.back() != c) texts.push_back(c);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"time 00:03", "time 00:02", "time 00:01", "time 00:00"}));
  EXPECT_EQ(calls, static_cast<size_t>(frames)) << "one text a frame";
}

// Pausing (a panel open) stops the pause and the offer; the settlement runs on.
TEST_F(SpecialEvent, PauseStopsOnlyThePauseAndTheOffer) {
  struct Case {
    EventState state;
    // Points at the countdown that belongs to the state, so one loop body can test all three.
    float Tovik::SpecialEventSave::*field;
    bool runs;
  };
  const Case cases[] = {{EventState::ES_Over, &Tovik::SpecialEventSave::startDownTime, false},
                        {EventState::ES_Start, &Tovik::SpecialEventSave::waitDisposeTime, false},
                        {EventState::ES_SettlementIng, &Tovik::SpecialEventSave::DisposeDownTime, true}};
  for (const Case& c : cases) {
    StartUp();
    save().eventState = c.state;
    save().eventType = SpecialEventType::ST_Event2;
    // 50 s is far from the end, so no state change can disturb the two seconds measured.
    save().*c.field = 50;
    events->PauseEvent();
    Frames(60);
    // A running clock goes from 50 to 49 in these 60 frames, within float rounding. A stopped one
    // must still be exactly 50.
    if (c.runs)
      EXPECT_NEAR(save().*c.field, 49.0f, 1e-3f) << static_cast<int>(c.state);
    else
      EXPECT_EQ(save().*c.field, 50.0f) << static_cast<int>(c.state);
    events->ContinueEvent();
    Frames(60);
    // After another second the settlement stands at 48, having run through both halves, and the
    // other two at 49.
    EXPECT_NEAR(save().*c.field, c.runs ? 48.0f : 49.0f, 1e-3f) << static_cast<int>(c.state);
  }
}

TEST_F(SpecialEvent, ASettlementEndingWithItsPanelOpenHidesItFirst) {
  StartUp();
  save().eventState = EventState::ES_Start;
  save().eventType = SpecialEventType::ST_Event2;
  // Set before BeginDispose, in the order the panel's start button uses. Half a second is about 30
  // frames.
  save().DisposeDownTime = 0.5f;
  events->BeginDispose(false);
  EXPECT_EQ(save().eventState, EventState::ES_SettlementIng);
  Showing("SpecialEventPanel");
  // An open panel pauses the manager, yet the settlement's clock has to reach zero all the same,
  // or the loop below would not end.
  events->PauseEvent();
  while (save().DisposeDownTime > 0) engine.Step();
  EXPECT_FALSE(UIMgr::Ins()->IsShowing(UIMgr::Key("SpecialEventPanel"))) << "hidden by the frame it ended";
  EXPECT_EQ(save().eventState, EventState::ES_SettlementIng) << "the state changes a frame later";
  // Clears the countdown texts, so what is taken next belongs to the frame that changes the state.
  TakeCalls();
  engine.Step();
  EXPECT_EQ(save().eventState, EventState::ES_SettlementOver);
  EXPECT_EQ(TakeEventCalls(), std::vector<std::string>{"wait 0"});
  // Ten more seconds without a claim must leave the state alone.
  Frames(600);
  EXPECT_EQ(save().eventState, EventState::ES_SettlementOver) << "the reward waits without a limit";
}

TEST_F(SpecialEvent, OnlyTheReporterEventStartsASettlement) {
  StartUp();
  save().eventState = EventState::ES_Start;
  save().eventType = SpecialEventType::ST_Event1;
  // The state is the right one for a start, so it is the kind alone that makes this call do
  // nothing.
  events->BeginDispose(false);
  EXPECT_EQ(save().eventState, EventState::ES_Start);
}

TEST_F(SpecialEvent, AReloadInThePauseRestartsTheFullIntervalWhileEndingAnEventAdsFreeHalvesIt) {
  Mgr().BuyFreeOfAds();
  // A remainder of 0.3 s stands for a pause cut short by leaving; Init replaces it rather than
  // resuming it.
  save().startDownTime = 0.3f;
  StartUp();
  EXPECT_EQ(save().startDownTime, 2.0f) << "the full interval, ads-free or not";
  save().eventState = EventState::ES_Start;
  events->EventOver();
  EXPECT_EQ(save().eventState, EventState::ES_Over);
  // 2 s x 0.5 for the ads-free save.
  EXPECT_EQ(save().startDownTime, 1.0f);
}

TEST_F(SpecialEvent, TheStartUpTellsTheHudTheSavedState) {
  const std::pair<EventState, std::vector<std::string>> cases[] = {
      {EventState::ES_Start, {"begin 0 kind 1"}},
      {EventState::ES_SettlementIng, {"begin 1 kind 1"}},
      {EventState::ES_SettlementOver, {"begin 0 kind 1", "wait 1"}},
      {EventState::ES_Over, {}}};
  // Init is called directly because StartUp would clear the reports under test. The flag after
  // "begin" is 1 for a running settlement; a finished one sends "begin 0" and then "wait 1", in
  // that order, and a pause sends nothing.
  for (const auto& [state, expected] : cases) {
    save().eventState = state;
    save().eventType = SpecialEventType::ST_Event2;
    Tovik::MallServices::Get().SpecialEventMgr_Init();
    EXPECT_EQ(TakeCalls(), expected) << static_cast<int>(state);
  }
}

TEST_F(SpecialEvent, ATimeOf1001sOrMoreAfterAReloadIsNeitherShownNorEnded) {
  save().eventState = EventState::ES_Start;
  save().eventType = SpecialEventType::ST_Event2;
  save().waitDisposeTime = 1500;
  StartUp();
  engine::Time::SetTimeScale(60.0f);  // 1 s of game time a frame
  std::vector<std::string> shown;
  int frame = 0;
  while (shown.empty() && frame < 600) {
    engine.Step();
    ++frame;
    shown = TakeCalls();
  }
  // The time scale is shared by all tests, so it goes back to normal as soon as the loop is done.
  engine::Time::SetTimeScale(1.0f);
  // 1500 s less 499 frames is 1001, not yet below the limit; one more frame gives 1000 s, which is
  // 16 x 60 + 40, or 16:40.
  EXPECT_EQ(frame, 500) << "the first frame below 1001 s";
  EXPECT_EQ(shown, std::vector<std::string>{"time 16:40"});
  EXPECT_EQ(save().eventState, EventState::ES_Start);
}

TEST_F(SpecialEvent, EndingWithoutALoadedHudOnlyShowsIt) {
  StartUp();
  // With the entry gone EventOver finds no page to tell, so it leaves the event as it is, although
  // it does lift the pause set below.
  UIMgr::Ins()->dicAllUI.Erase(UIMgr::Key("HomePagePanel"));
  save().eventState = EventState::ES_Start;
  events->PauseEvent();
  events->EventOver();
  EXPECT_EQ(save().eventState, EventState::ES_Start) << "the next call ends it";
  EXPECT_FALSE(events->isPause);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
}

TEST_F(SpecialEvent, OpeningAnUnexpectedKindLogsIt) {
  StartUp();
  save().eventState = EventState::ES_Start;
  save().eventType = SpecialEventType::ST_Start;
  // Leaves the log to OpenUIPanel alone. The line is then searched for anywhere in it, so other
  // lines may surround it.
  log.Clear();
  events->OpenUIPanel();
  const std::vector<std::string> lines = Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "E 事件开始有误:ST_Start"), lines.end());
}

}  // namespace
