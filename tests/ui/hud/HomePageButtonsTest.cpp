// The home page's buttons open their windows with their sounds; the store's
// buttons exist only with the store.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/TouchAdPanel.hpp"

namespace {

using Tovik::HomePagePanel;
using Tovik::MusicEffType;
using Tovik::StoreType;
using Tovik::TouchAdState;
using Tovik::TouchAdType;

// Taps the home page's buttons through the shared HUD fixture and compares three things with what
// the tap should cause: the store kinds recorded by a replaced hook, the clips in the global audio
// log, and which objects are visible. The constructor saves the services, swaps in the recording
// hook and points the lookups at the page; the destructor puts the shared state back. Reading the
// clips also empties the log, so a test reads once before a tap to discard old sounds and once
// after it. Changes that matter while the page is made need a fresh page, built after the change.
class HomeButtons : public hudtest::HudGame {
 protected:
  // The copy is taken in the initializer list, before the body replaces StorePanel_Show, so it
  // still holds the hook the game started with.
  HomeButtons() : saved_(Tovik::SystemsServices::Get()) {
    Tovik::SystemsServices::Get().StorePanel_Show = [this](StoreType t) { opened.push_back(t); };
    Watch("HomePagePanel");
  }
  // Services and the store switch are reached through global accessors and outlive the fixture.
  // Restoring them here also covers a test that leaves early through an ASSERT.
  ~HomeButtons() override {
    Tovik::SystemsServices::Get() = saved_;
    Tovik::InputTestMgr::Ins()->isHaveStore = true;
  }
  // Looks the panel up on each call instead of keeping a pointer, because Remake() replaces it.
  // The result is dereferenced unchecked, so a home page must exist.
  HomePagePanel& Home() { return *Mgr().GetUIByAllUIDic<HomePagePanel>(); }
  // Activates the object directly, past the page's own conditions, so a button that a new game
  // hides can still be tapped.
  void Show(const char* name) { ui.Find(name)->SetActive(true); }
  static std::vector<std::string> Played() {
    std::vector<std::string> clips;
    // Only one-shot clips are returned, but the clear below drops every entry, so a second call
    // straight after the first gives an empty list.
    for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
      if (e.call == "PlayOneShot") clips.push_back(e.clip);
    engine::AudioSource::ClearGlobalLog();
    return clips;
  }
  static std::string Clip(MusicEffType t) { return std::string(Tovik::ClipNameOf(t)); }
  // A fresh home page, made as the chapter start makes it.
  void Remake() {
    Mgr().ClearUIRoot();
    ui.Tick();
    Mgr().ShowUI<HomePagePanel>();
    // The earlier Watch was made for the page that has just been cleared away, so the lookups are
    // pointed at the new one.
    Watch("HomePagePanel");
  }
  // Returns a reference into the save's own list, so writes through it change the state the game
  // reads. The kind must have an entry there, as the result of Find is dereferenced unchecked.
  Tovik::TouchAdSave& Offer(TouchAdType t) { return **Tovik::PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1)->Find(t); }

  // Keeps order and repeats, so a tap that opened the store twice would fail the comparison.
  std::vector<StoreType> opened;

 private:
  Tovik::SystemsServices saved_;
};

// The expected clips are partly measured: the button's own sound comes first, then whatever the
// window plays when it is shown again without a tap. For Setting_Btn that is the M_panelClick clip
// followed by the clips of GameSettingPanel, if it has some.
TEST_F(HomeButtons, EachButtonOpensItsWindowWithItsOwnSoundBeforeTheWindows) {
  struct Row {
    const char* button;
    // Without a value the button itself must be silent, so only the window's own clips are
    // expected.
    std::optional<MusicEffType> sound;
    const char* panel;  // shown by the tap; null: none
    std::optional<StoreType> store;
    const char* tipHidden;  // the button's red dot, hidden by the tap
  } const rows[] = {
      {"Task_btn", std::nullopt, "TaskPanel", std::nullopt, nullptr},
      {"Setting_Btn", MusicEffType::M_panelClick, "GameSettingPanel", std::nullopt, nullptr},
      {"Arena_Btn", MusicEffType::M_panelClick, "ChangeNamePanel", std::nullopt, nullptr},
      {"ArenaAward_btn", MusicEffType::M_Click, "ArenaReceiveAwardPanel", std::nullopt, nullptr},
      {"FreeOfAd_Btn", MusicEffType::M_panelClick, nullptr, StoreType::S_FreeAds, "FreeOfAd_Btn/FreeOfAdTips_obj"},
      {"JewelShop_Btn", MusicEffType::M_panelClick, nullptr, StoreType::S_jewel_1, "JewelShop_Btn/JewelShopTips_obj"},
      {"Administrator_btn", MusicEffType::M_panelClick, nullptr, StoreType::S_Offline,
       "Administrator_btn/AdministratorTips_obj"},
      {"DoubleIncome_Btn", MusicEffType::M_panelClick, "DoubleIncomePanel", std::nullopt, nullptr},
      {"DoubleIncome2_Btn", MusicEffType::M_panelClick, "DoubleIncomePanel", std::nullopt, nullptr},
  };
  for (const Row& r : rows) {
    Show(r.button);
    if (r.tipHidden) Show(r.tipHidden);
    opened.clear();
    // Throws away clips left from the previous row, so the next read holds what this tap played.
    Played();
    ASSERT_TRUE(ui.Tap(r.button));
    // Must be read before the window is hidden and shown again below, or the measured clips would
    // mix with those of the tap.
    std::vector<std::string> clips = Played();
    std::vector<std::string> expected;
    if (r.sound) expected.push_back(Clip(*r.sound));
    if (r.panel) {
      EXPECT_TRUE(Mgr().IsShowing(Tovik::UIMgr::Key(r.panel))) << r.button;
      // What the window plays by itself comes after the button's sound.
      Mgr().HideUI(r.panel);
      // Drops whatever the hide played, so the loop below collects the clips of the show alone.
      Played();
      Mgr().ShowUI(r.panel);
      for (const std::string& c : Played()) expected.push_back(c);
      Mgr().HideUI(r.panel);
      ui.Advance(1.0);
    }
    EXPECT_EQ(clips, expected) << r.button;
    // Rows without a store kind expect an empty list, which catches a window button that opens the
    // store as well.
    EXPECT_EQ(opened, r.store ? std::vector<StoreType>{*r.store} : std::vector<StoreType>{}) << r.button;
    // The dot was switched on by hand before the tap, so finding it hidden shows that the tap did
    // it.
    if (r.tipHidden) {
      EXPECT_FALSE(ui.IsVisible(r.tipHidden)) << r.button;
    }
    Played();
  }
}

TEST_F(HomeButtons, TheArenaButtonLeadsToTheTowerOnceNamed) {
  // The name is written after the page was made and the page is not remade, so the route has to
  // follow the save as it stands. With an empty name the same button leads to ChangeNamePanel.
  Tovik::PlayerDataMgr::Ins()->GetArenaTowerSave()->arenaName = "Tester";
  Show("Arena_Btn");
  ASSERT_TRUE(ui.Tap("Arena_Btn"));
  EXPECT_TRUE(Mgr().IsShowing(Tovik::UIMgr::Key("ArenaTowerPanel")));
  EXPECT_FALSE(Mgr().IsShowing(Tovik::UIMgr::Key("ChangeNamePanel")));
}

// Runs the same save twice, first with the store off and then with it on. The second half proves
// that the save was enough to show all three buttons, so the switch alone kept them hidden.
TEST_F(HomeButtons, WithoutTheStoreItsThreeButtonsStayHiddenAndUnwired) {
  // Set before Remake(), because the listeners are attached while a page is made; the page from
  // the constructor was built earlier.
  Tovik::InputTestMgr::Ins()->isHaveStore = false;
  // Everything that would show them: a later task of chapter 1, its second room.
  Tovik::PlayerDataMgr::Ins()->GetTaskData(1)->Init(6, 1);
  Tovik::PlayerDataMgr::Ins()->GetAllClassRoomData(1)->push_back(std::make_shared<Tovik::ClassRoomSave>());
  Remake();
  // These calls show or refresh the buttons from outside the show steps, so they must respect the
  // switch too.
  Home().ShowFreeOfAdBtn();
  Home().ShowJewelShopBtn();
  Home().RefresFreeADSButton();
  for (const char* b : {"FreeOfAd_Btn", "JewelShop_Btn", "Administrator_btn"}) {
    EXPECT_FALSE(ui.IsVisible(b)) << b;
    // Zero listeners means that even a button made visible by other means would do nothing when
    // tapped.
    EXPECT_EQ(ui.ListenerCount(b), 0u) << b;
  }
  // The other buttons are wired as ever.
  EXPECT_EQ(ui.ListenerCount("Task_btn"), 1u);

  Tovik::InputTestMgr::Ins()->isHaveStore = true;
  Remake();
  EXPECT_TRUE(ui.IsVisible("FreeOfAd_Btn"));
  EXPECT_TRUE(ui.IsVisible("JewelShop_Btn"));
  EXPECT_TRUE(ui.IsVisible("Administrator_btn"));
}

TEST_F(HomeButtons, TheBoostsExplanationOpensFromItsButtonAndClosesWhenTapped) {
  EXPECT_FALSE(ui.IsVisible("UpRevenue_obj")) << "hidden at creation";
  Home().OpenSchoolCelebrationUI(true);
  Home().SetUpRevenueFilled(75.0f);
  EXPECT_EQ(ui.TextOf("UpRevenue_obj/UpRevenueTime_text"), Tovik::GlobalFunction::Ins()->TimeToString(75.0f));
  // The log is emptied once here and read after both taps, so a single check covers opening and
  // closing.
  Played();
  ASSERT_TRUE(ui.Tap("UpRevenue_obj/UpRevenueAward_Btn"));
  EXPECT_TRUE(ui.IsVisible("UpRevenueTips_obj"));
  EXPECT_EQ(ui.TextOf("UpRevenueTips_obj/UpRevenueTipsDesc_text"), Tovik::LanguageMgr::GetTranstion(37, 20));
  ASSERT_TRUE(ui.Tap("UpRevenueTips_obj"));
  EXPECT_FALSE(ui.IsVisible("UpRevenueTips_obj"));
  EXPECT_EQ(Played(), std::vector<std::string>{}) << "both silent";
  Home().OpenSchoolCelebrationUI(false);
  EXPECT_FALSE(ui.IsVisible("UpRevenue_obj"));
}

TEST_F(HomeButtons, TheSpecialEventButtonClicksTwiceAndDropsItsMarker) {
  Tovik::SpecialEventSave& ev = *Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
  ev.eventState = Tovik::EventState::ES_Start;
  ev.eventType = Tovik::SpecialEventType::ST_Event2;
  // Shows both the button and its marker, which the tap below needs. ST_Event2 is used because its
  // button does not depend on lottery spins.
  Home().BeginSpecialEvent(false);
  ASSERT_TRUE(ui.IsVisible("SpecialEvent_btn"));
  ASSERT_TRUE(ui.IsVisible("SpecialEvent_btn/SpecialEventTip_btn"));
  // An event that is over opens no window, so only the button's sounds play.
  ev.eventState = Tovik::EventState::ES_Over;
  ev.startDownTime = 1000;  // the pause does not end meanwhile
  Played();
  ASSERT_TRUE(ui.Tap("SpecialEvent_btn"));
  EXPECT_EQ(Played(), (std::vector<std::string>{Clip(MusicEffType::M_panelClick), Clip(MusicEffType::M_Click)}));
  // The tap removes the marker alone. The button stays although the event is over, since nothing
  // has told the page to end it.
  EXPECT_FALSE(ui.IsVisible("SpecialEvent_btn/SpecialEventTip_btn"));
  EXPECT_TRUE(ui.IsVisible("SpecialEvent_btn"));
}

TEST_F(HomeButtons, AnOffersButtonOpensTheOfferOnlyWhileItIsOnOffer) {
  engine::LogCapture log;
  struct Case {
    TouchAdType type;
    const char* button;
    TouchAdState state;
    // Whether the icon remains after the tap and, equally, whether the window opens: true for
    // Start, false for inProgress and Over.
    bool stays;
  } const cases[] = {
      {TouchAdType::T_Reward, "TouchAd_trans/item1_btn", TouchAdState::Start, true},
      {TouchAdType::T_AddCustomer, "TouchAd_trans/item2_btn", TouchAdState::inProgress, false},
      {TouchAdType::T_Celebration, "TouchAd_trans/item3_btn", TouchAdState::Over, false},
  };
  for (const Case& c : cases) {
    Offer(c.type).touchAdState = c.state;
    Offer(c.type).OverDownTime = 1000;  // the manager lets it run out otherwise
    // Shows the icon whatever the saved state is, so the state matters at the tap and not before.
    Home().StartAdEvent(c.type);
    ASSERT_TRUE(ui.IsVisible(c.button));
    Played();
    ASSERT_TRUE(ui.Tap(c.button));
    EXPECT_EQ(Played(), std::vector<std::string>{Clip(MusicEffType::M_panelClick)}) << c.button;
    EXPECT_EQ(ui.IsVisible(c.button), c.stays) << c.button;
    // The offer's window opens on its kind only while the offer stands.
    Tovik::UIMgr& panels = *Tovik::UIMgr::Ins();
    EXPECT_EQ(panels.CheckUIIsShow<Tovik::TouchAdPanel>(), c.stays) << c.button;
    if (c.stays) {
      EXPECT_EQ(panels.GetUIByAllUIDic<Tovik::TouchAdPanel>()->mPanelData->touchType, c.type);
      // Closed again so that the next row's check for no window is not answered by this one.
      panels.HideUI<Tovik::TouchAdPanel>();
    }
  }
  // The icons follow the manager's calls by type; a type without an icon changes nothing.
  Home().StopAdEvent(TouchAdType::T_Reward);
  // The first row left this icon visible, so it is StopAdEvent that takes it away.
  EXPECT_FALSE(ui.IsVisible("TouchAd_trans/item1_btn"));
  Home().StartAdEvent(TouchAdType::T_Down);
  Home().StopAdEvent(static_cast<TouchAdType>(-1));
  EXPECT_FALSE(ui.IsVisible("item4_Btn"));
  EXPECT_FALSE(ui.IsVisible("item5_Btn"));
}

// Nothing here calls the page directly: each change goes in through a manager or a service hook
// and must arrive at the page on screen.
TEST_F(HomeButtons, TheManagersReachTheLoadedHomePage) {
  Tovik::TouchAdMgr& offers = *Tovik::TouchAdMgr::Ins();
  offers.StartEvent(TouchAdType::T_AddCustomer);
  EXPECT_TRUE(ui.IsVisible("TouchAd_trans/item2_btn"));
  offers.StopEvent(TouchAdType::T_AddCustomer);
  EXPECT_FALSE(ui.IsVisible("TouchAd_trans/item2_btn"));
  offers.BeginDisposeIng(TouchAdType::T_Celebration);
  EXPECT_TRUE(ui.IsVisible("UpRevenue_obj")) << "the celebration's timer";
  EXPECT_NE(ui.TextOf("UpRevenue_obj/UpRevenueTime_text"), "");

  Tovik::SpecialEventSave& ev = *Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
  ev.eventState = Tovik::EventState::ES_Start;
  ev.eventType = Tovik::SpecialEventType::ST_Start;  // the next is the reporter
  // Moves on from the kind set above. The reporter's button needs no spins, whereas a hidden wheel
  // without spins would stay hidden.
  Tovik::PlayerDataMgr::Ins()->ChangeSpecialEvent(-1);
  EXPECT_TRUE(ui.IsVisible("SpecialEvent_btn")) << "a new event shows its button";
  Tovik::SpecialEventMgr::Ins()->EventOver();
  EXPECT_FALSE(ui.IsVisible("SpecialEvent_btn"));

  Tovik::MallServices::Get().HomePagePanel_ShowJewelShopBtn();
  EXPECT_TRUE(ui.IsVisible("JewelShop_Btn")) << "the second shop room";
}

}  // namespace
