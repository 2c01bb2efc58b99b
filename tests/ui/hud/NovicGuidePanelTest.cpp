// The tutorial's own panel on the packed chapter: its two layers, the dialog
// box that types its line, the hand that points inwards from the right, the
// end of a trigger lesson, and a lesson played through it by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "ui/hud/DialogBoxItem.hpp"
#include "ui/hud/GuideFixture.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/NovicGuidePanel.hpp"
#include "ui/hud/TaskPanel.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/CustomerFlowController.hpp"
#include "ui/rooms/ParkingLotPanel.hpp"

namespace {

using Tovik::GuideMgr;
using Tovik::GuideStep;
using Tovik::NovicGuidePanel;

// Runs the panel in the loaded first chapter, but each test sets the tutorial's state by hand
// instead of playing up to it. Base members are built first, so the game is already running when
// this constructor opens the panel.
class GuidePanel : public hudtest::HudGame {
 protected:
  GuidePanel() {
    ClearTutorial();
    Mgr().ShowUI<NovicGuidePanel>();
    Watch("NovicGuidePanel");
  }
  // Runs before the base destructor, so the game is still up here. The base puts back neither the
  // guide's statics nor the time scale, so a test that left the scale at 0 or 30 would pass it on
  // to the next one.
  ~GuidePanel() override {
    ClearTutorial();
    engine::Time::SetTimeScale(1.0f);
  }
  static void ClearTutorial() {
    // Made first: a new manager starts its scene from nothing running.
    GuideMgr::Ins();
    // The queue, the two running flags and the current lesson describe one state and are cleared
    // together. A leftover isBeginTrgGuide, for example, would make GuidStart only note the main
    // step instead of starting it.
    GuideMgr::triggerGuideQue.Clear();
    GuideMgr::isBeginGuide = false;
    GuideMgr::isBeginTrgGuide = false;
    GuideMgr::curTriggerGuide = GuideStep::GuideNull;
  }
  // Dereferences the lookup unchecked, which holds because the constructor has shown the panel
  // once. GuideOnPanel returns a pointer instead, since there the panel may not be loaded yet.
  NovicGuidePanel& Panel() { return *Mgr().GetUIByAllUIDic<NovicGuidePanel>(); }
  Tovik::DialogBoxItem& Box(bool trigger) {
    return *(trigger ? Panel().dialogBoxItem1_trg : Panel().dialogBoxItem1).Resolve();
  }
  std::string Typed(bool trigger) { return Box(trigger).GuideDec_Text.Resolve()->text; }
  // Reads the object's own flag, so it stays true under a hidden parent. Use ui.IsVisible or the
  // parent's own flag when the whole layer matters.
  bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeSelf(); }
  float HandScaleX(const engine::Ref<engine::Object>& hand) { return hand.Resolve()->transform()->localScale().x; }
  void Say(bool trigger, const std::string& text, std::function<void()> next, int role = 1) {
    // A lesson's start shows its layer first.
    if (trigger) Panel().SetTriggerBgActive(true);
    // The two setters take role and the other number in opposite order. Both are ints, so a swap
    // would compile and show the wrong speaker.
    if (trigger)
      Panel().SetGuideText_TrgGuide(text, next, role, 0);
    else
      Panel().SetGuideText(text, next, 0, role);
  }
  static const char* Bg(bool trigger) { return trigger ? "TriggerGuide_obj/TriggerBg_btn" : "NovicGuide_obj/Bg_btn"; }
};

// The literal is split before "c" because c is a hex digit: written together, the escape \x80
// would run on and take it in.
TEST_F(GuidePanel, ALineTypesOneUnitPerGatheredTwentiethOfASecondAndAWideCharacterWhole) {
  // "😀" is two UTF-16 units: the line is five units long.
  const std::string line =
      "ab\xF0\x9F\x98\x80"
      "c";
  Say(false, line, nullptr);
  std::vector<std::string> seen;
  // Five units at three frames each end at frame 15, so the done mark must stay hidden through
  // frame 14. Only changes are recorded: the third unit is half of the emoji and shows nothing
  // new, so "ab" stands for two units' time and appears once in the list.
  for (int frame = 1; frame <= 18; ++frame) {
    engine().Step();
    if (seen.empty() || seen.back() != Typed(false)) seen.push_back(Typed(false));
    if (frame < 15) EXPECT_FALSE(Shown(Box(false).arrow)) << frame;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "a", "ab", "ab\xF0\x9F\x98\x80", line}));
  EXPECT_TRUE(Shown(Box(false).arrow)) << "the done mark";
  // begin is true while a line is being typed and false once it is complete; other tests wait on
  // it for that reason.
  EXPECT_FALSE(Box(false).begin);

  // Faster time types at most one unit a frame; a paused game types nothing.
  Say(true, "xyz", nullptr);
  engine::Time::SetTimeScale(0.0f);
  engine().Run(30);
  EXPECT_EQ(Typed(true), "");
  // At scale 30 one frame gathers far more than a twentieth of a second, enough for the whole
  // line, yet each step may add just one character.
  engine::Time::SetTimeScale(30.0f);
  engine().Step();
  EXPECT_EQ(Typed(true), "x");
  engine().Step();
  EXPECT_EQ(Typed(true), "xy");
}

TEST_F(GuidePanel, ATapWhileTypingCompletesTheLineAndTheNextTapContinuesOnEitherLayer) {
  for (bool trigger : {false, true}) {
    int continued = 0;
    Say(trigger, "A rather long line to type", [&continued] { ++continued; });
    // Six frames type about two of the 26 characters, so the first tap lands mid-line. That tap
    // must fill in the text without calling the continuation; the second one calls it.
    engine().Run(6);
    ASSERT_TRUE(ui.Tap(Bg(trigger)));
    EXPECT_EQ(Typed(trigger), "A rather long line to type") << trigger;
    EXPECT_EQ(continued, 0);
    EXPECT_FALSE(Shown(Box(trigger).arrow)) << "completed by a tap, not by typing";
    ASSERT_TRUE(ui.Tap(Bg(trigger)));
    EXPECT_EQ(continued, 1);
    // A line already typed continues with one tap.
    Say(trigger, "ok", [&continued] { ++continued; });
    // Two characters need six frames, so twelve leave the line finished and the single tap counts
    // as the continuing one.
    engine().Run(12);
    ASSERT_TRUE(ui.Tap(Bg(trigger)));
    EXPECT_EQ(continued, 2);
  }
}

TEST_F(GuidePanel, TheSpeakerPortraitFollowsTheRoleAndBothNamesReadTheGirlsName) {
  for (bool trigger : {false, true}) {
    Say(trigger, "hi", nullptr, 1);
    EXPECT_TRUE(Shown(Box(trigger).GirlRole_obj));
    EXPECT_FALSE(Shown(Box(trigger).otherRole_obj));
    Say(trigger, "hi", nullptr, 2);
    EXPECT_FALSE(Shown(Box(trigger).GirlRole_obj));
    EXPECT_TRUE(Shown(Box(trigger).otherRole_obj));
    // Role 2 is speaking here, so the girl's caption is read while her portrait is hidden. The
    // other speaker's caption holds the same table entry.
    EXPECT_EQ(Box(trigger).girlName_text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(40, 1));
    EXPECT_EQ(Box(trigger).otherRoleName_text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(40, 1));
  }
}

TEST_F(GuidePanel, AHandPastSixHundredIsMirroredOnEitherLayer) {
  struct Case {
    float x;
    float scale;
  };
  engine::Object* target = engine::Object::Create("UiTarget");
  target->AddComponent<engine::RectTransform>();
  target->transform()->SetParent(Panel().transform()->parent(), false);
  // The limit is strict: 601 mirrors, 600 does not. Starting with the mirrored case also proves
  // that the scale returns to 1 when the same hand moves back left.
  for (const Case c : {Case{601.0f, -1.0f}, Case{600.0f, 1.0f}, Case{100.0f, 1.0f}}) {
    // The trigger hand is given a point, the main hand a transform to stand on, so both routes are
    // checked with the same x.
    Panel().SetHandPos_trigger2({c.x, 400.0f, 0.0f});
    EXPECT_FLOAT_EQ(HandScaleX(Panel().TriggerHandSpine_obj), c.scale) << c.x;
    target->transform()->SetPosition({c.x, 400.0f, 0.0f});
    Panel().SetHandPos(target->transform());
    EXPECT_TRUE(Shown(Panel().HandSpine_obj));
    EXPECT_FLOAT_EQ(HandScaleX(Panel().HandSpine_obj), c.scale) << c.x;
  }
  // A null target is the way to hide the main hand; the trigger hand has its own call.
  Panel().SetHandPos(nullptr);
  EXPECT_FALSE(Shown(Panel().HandSpine_obj));
  Panel().HideHandSpine_trigger();
  EXPECT_FALSE(Shown(Panel().TriggerHandSpine_obj));
}

TEST_F(GuidePanel, TheHandsOwnButtonRunsOnlyTheLastBinding) {
  engine::Object* target = engine::Object::Create("UiTarget");
  target->AddComponent<engine::RectTransform>();
  target->transform()->SetParent(Panel().transform()->parent(), false);
  target->transform()->SetPosition({200.0f, 300.0f, 0.0f});
  // Placing the hand also makes it visible, which the tap below needs in order to reach its
  // button.
  Panel().SetHandPos(target->transform());
  int first = 0;
  int second = 0;
  Panel().SetHandOnClickEvent([&first] { ++first; });
  Panel().SetHandOnClickEvent([&second] { ++second; });
  ASSERT_TRUE(ui.Tap("NovicGuide_obj/HandSpine_obj/Hand_btn"));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // Binding null removes the old listener and adds none, so the count is zero rather than one that
  // does nothing.
  Panel().SetHandOnClickEvent(nullptr);
  EXPECT_EQ(ui.ListenerCount("NovicGuide_obj/HandSpine_obj/Hand_btn"), 0u);
}

TEST_F(GuidePanel, EmptyingTheMainLayerKeepsTheTriggerLayerOnlyWhileALessonRuns) {
  for (bool running : {true, false}) {
    // No lesson is really running; the flag alone decides whether the trigger layer, switched on
    // just below, outlives the call.
    GuideMgr::isBeginTrgGuide = running;
    Panel().SetTriggerBgActive(true);
    Panel().SetGuideText("line", nullptr, 0, 1);
    Panel().HideThisPanelAllUI();
    EXPECT_FALSE(Shown(Panel().DialogBox1_obj));
    EXPECT_FALSE(ui.IsVisible("NovicGuide_obj/Bg_btn"));
    EXPECT_EQ(Shown(Panel().TriggerGuide_obj), running);
  }
  Panel().HideThisPanelTriggerUI();
  EXPECT_FALSE(Shown(Panel().TriggerGuide_obj));
  EXPECT_FALSE(Shown(Panel().DialogBoxTrg1_obj));
}

TEST_F(GuidePanel, EndingTheLastLessonHidesThePanelAndAnotherWaitingOneStartsInstead) {
  // A main step asked for while a lesson runs is only noted.
  GuideMgr::isBeginTrgGuide = true;
  // Flag, current lesson and queue entry together imitate a running lesson, so that CheckGuide has
  // one to finish and take off the queue.
  GuideMgr::curTriggerGuide = GuideStep::UpParking;
  GuideMgr::triggerGuideQue.TryEmplace(GuideStep::UpParking, {GuideStep::UpParking, nullptr});
  Panel().GuidStart();
  EXPECT_TRUE(Panel().BeginGuide);
  EXPECT_FALSE(GuideMgr::isBeginGuide);
  // Ends the current lesson. With nothing left in the queue it clears the running flag and hides
  // the panel.
  Panel().CheckGuide();
  EXPECT_FALSE(Mgr().CheckUIIsShow<NovicGuidePanel>());
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide);
  EXPECT_FALSE(GuideMgr::isBeginGuide) << "the noted main step is not started then";
  EXPECT_TRUE(GuideMgr::triggerGuideQue.empty());

  // With the tree lesson waiting it starts at once, at full speed.
  Mgr().ShowUI<NovicGuidePanel>();
  Tovik::PlayerDataMgr::Ins()->SetCurGuideRate(GuideStep::guideOver);
  // The base fixture closes the guide to skip the tutorial; it has to be open again for a waiting
  // lesson to start.
  Tovik::InputTestMgr::Ins()->isCloseGuide = false;
  Tovik::PlayerDataMgr::Ins()->data->gameGuideRate = nullptr;
  GuideMgr::isBeginTrgGuide = true;
  GuideMgr::triggerGuideQue.TryEmplace(GuideStep::UpParking, {GuideStep::UpParking, nullptr});
  GuideMgr::triggerGuideQue.TryEmplace(GuideStep::unlockTechnical, {GuideStep::unlockTechnical, nullptr});
  // A nearly stopped clock makes the later check meaningful: the scale reads 1 only if starting
  // the lesson restored it.
  engine::Time::SetTimeScale(0.01f);
  Panel().CheckGuide();
  EXPECT_TRUE(Mgr().CheckUIIsShow<NovicGuidePanel>());
  EXPECT_EQ(GuideMgr::curTriggerGuide, GuideStep::unlockTechnical);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Panel().BeginGuide) << "noted again: a lesson runs once more";
  EXPECT_FALSE(Shown(Panel().NovicGuide_obj)) << "a lesson hides the main layer";
  EXPECT_TRUE(Shown(Panel().TriggerGuide_obj));
  EXPECT_TRUE(Shown(Panel().DialogBoxTrg1_obj));
  EXPECT_FALSE(Shown(Panel().TriggerHandSpine_obj));
}

TEST_F(GuidePanel, TheSecondShopRoomLessonPlaysThroughTapsOnThePanel) {
  Tovik::InputTestMgr::Ins()->isCloseGuide = false;
  Tovik::PlayerData& data = Data();
  data.gameGuideRate = nullptr;
  data.CurGameGuide = static_cast<int>(GuideStep::guideOver);
  // Gold and stars are set high so that neither stands in the way of the build at the end of the
  // lesson.
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->gold = engine::BigInteger(int64_t{1000000000000});
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->mallStar = 500;
  // Hidden first, so that finding it shown afterwards proves the lesson opened it.
  Mgr().HideUI<NovicGuidePanel>();
  GuideMgr::Ins()->CheckTriggerGuide(GuideStep::BuildShopRoom, nullptr);
  ASSERT_TRUE(Mgr().CheckUIIsShow<NovicGuidePanel>());
  for (int line = 0; line < 2; ++line) {
    // Waiting for the typing to end makes one tap per line enough; an earlier tap would just
    // complete the text.
    ASSERT_TRUE(engine().RunUntil([this] { return !Box(true).begin; }, 600));
    ASSERT_TRUE(ui.Tap(Bg(true))) << line;
  }
  ASSERT_TRUE(engine().RunUntil([this] { return Shown(Panel().TriggerHandSpine_obj); }, 120));
  ASSERT_TRUE(ui.Tap("TriggerGuide_obj/TriggerHandSpine_obj/TriggerHand_btn"));
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetAllClassRoomData(-1)->size(), 2u) << "the sign's build";
  EXPECT_TRUE(Tovik::PlayerDataMgr::Ins()->CheckGuideRate(GuideStep::BuildShopRoom));
  EXPECT_FALSE(Mgr().CheckUIIsShow<NovicGuidePanel>());
  EXPECT_FALSE(GuideMgr::isBeginTrgGuide);
}

}  // namespace

namespace {

// The first chapter's tutorial on the panel itself: each line tapped once it
// is typed, each hand tapped where it points.
class GuideOnPanel : public hudtest::GuideGame {
 protected:
  GuideOnPanel() : GuideGame(false) {}
  NovicGuidePanel* Panel() { return Mgr().GetUIByAllUIDic<NovicGuidePanel>(); }
  // Unlike Shown above, this asks for the whole parent chain and accepts a missing object, so a
  // hand under a hidden layer is not taken for a prompt.
  static bool Active(const engine::Ref<engine::Object>& o) {
    const engine::Object* obj = o.Resolve();
    return obj && obj->activeInHierarchy();
  }
  static size_t Listeners(const engine::Ref<engine::Button>& b) {
    const engine::Button* button = b.Resolve();
    return button ? button->onClick.listenerCount() : 0;
  }
  // The widget to tap now, or null while the panel waits on time.
  const char* Prompt() {
    NovicGuidePanel* p = Panel();
    if (!p || !Mgr().CheckUIIsShow<NovicGuidePanel>()) return nullptr;
    // The hand goes before the dialog. A widget counts only once it has a listener, because a tap
    // before the lesson binds its action would be lost.
    if (Active(p->HandSpine_obj) && Listeners(p->Hand_btn) > 0) return "NovicGuide_obj/HandSpine_obj/Hand_btn";
    // A line still typing is no prompt, so each tap continues the lesson instead of completing the
    // text.
    if (Active(p->DialogBox1_obj) && !p->dialogBoxItem1.Resolve()->begin && Listeners(p->Bg_btn) > 0)
      return "NovicGuide_obj/Bg_btn";
    return nullptr;
  }
};

// Every window the lessons open is the game's own: the car park, the shop
// room, the HUD and the task panel.
TEST_F(GuideOnPanel, TheFirstChapterPlaysThroughTheRealPanelByTaps) {
  // Set up before OnInit so that errors from the tutorial's very first step are caught too.
  engine::LogCapture log;
  GuideMgr::Ins()->OnInit();
  ASSERT_TRUE(Mgr().CheckUIIsShow<NovicGuidePanel>());
  Watch("NovicGuidePanel");
  std::vector<std::string> opened;
  // Keeps the first sighting of each window, so the list gives the order in which they opened,
  // without repeats.
  auto note = [&](bool shown, const char* name) {
    if (shown && std::find(opened.begin(), opened.end(), name) == opened.end()) opened.push_back(name);
  };
  for (int taps = 0; taps < 60 && Rate() < 5; ++taps) {
    // Reaching rate 5 also ends the wait, since after the last step no prompt may come. The limits
    // on frames and taps turn a stuck lesson into a failure instead of an endless loop.
    ASSERT_TRUE(engine().RunUntil([this] { return Prompt() != nullptr || Rate() == 5; }, 1500))
        << "rate " << Rate() << " after " << taps << " taps";
    if (Rate() == 5) break;
    // Windows are noted before the tap, as the tap itself may close one.
    note(Mgr().CheckUIIsShow<Tovik::ParkingLotPanel>(), "ParkingLotPanel");
    note(Mgr().CheckUIIsShow<Tovik::ClassRoomPanel>(), "ClassRoomPanel");
    note(Mgr().CheckUIIsShow<Tovik::TaskPanel>(), "TaskPanel");
    // No frame runs between the wait and this call, so Prompt still names the widget the wait
    // found.
    ASSERT_TRUE(ui.Tap(Prompt())) << Prompt();
  }
  EXPECT_EQ(Rate(), 5);
  EXPECT_EQ(opened, (std::vector<std::string>{"ParkingLotPanel", "ClassRoomPanel", "TaskPanel"}));
  EXPECT_EQ(GuideEvents(), (std::vector<std::string>{"guide_1_1", "guide_1_2", "guide_1_3", "guide_1_4"}));
  Tovik::PlayerDataMgr& player = *Tovik::PlayerDataMgr::Ins();
  EXPECT_EQ(player.GetParkingLotSave(1)->Lv1F, 2);
  EXPECT_EQ(player.GetCustomerFlowSave(1)->curAddSpeedId, 4) << "the lesson's boost, from the real window";
  EXPECT_EQ(player.GetClassRoomData_toIndex(0, 1)->roomLevel, 2);
  EXPECT_FALSE(Mgr().CheckUIIsShow<NovicGuidePanel>());
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::ParkingLotPanel>());
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::HomePagePanel>());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

}  // namespace
