// The main HUD panel exists in the chapter scene before anything places a
// panel element over the scene: the UI root preloads it, and its canvas is
// the one SetScreenPos scales to.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/input/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/TaskPanel.hpp"

namespace {

using Tovik::GlobalFunction;
using Tovik::HomePagePanel;

// Checks the main panel's place in the UI root, the conversion of a world point to a canvas
// position, and which save states show the arena, task and ads-free buttons. The shared fixture
// has already started the chapter, so the panel exists and each test fetches it by type. A test
// then changes the save, calls the panel's refresh method or hides and shows it, and reads the
// active flags. Taps go through the fixture's lookups, which have to be pointed at the panel
// first.
class HomePage : public hudtest::HudGame {};

TEST_F(HomePage, IsLoadedAsAPermanentBottomPanelAndTheChapterStartShowsIt) {
  HomePagePanel* panel = Mgr().GetUIByAllUIDic<HomePagePanel>();
  // Stops here if the panel was not loaded, since the checks below dereference the pointer.
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->AlwaysDisplayed);
  EXPECT_EQ(panel->uiLevel, Tovik::UILevel::Bottom);
  EXPECT_EQ(panel->transform()->parent(), Mgr().BottomTrans.Resolve());
  // The UI root preloads it hidden; the chapter start-up shows it.
  EXPECT_TRUE(panel->object()->activeSelf());
  EXPECT_TRUE(Mgr().CheckUIIsShow<HomePagePanel>());
  // Showing a panel that is already on show must change nothing, and the page must not add to the
  // count read below.
  Mgr().ShowUI<HomePagePanel>();
  EXPECT_TRUE(Mgr().CheckUIIsShow<HomePagePanel>());
  EXPECT_EQ(Mgr().GetShowUICount_NotUp(), 0);
}

TEST_F(HomePage, SetScreenPosScalesTheScreenPointToTheHudCanvas) {
  // A 1080 x 1920 screen shows the 720 x 1280 canvas at 1.5 times.
  ui.SetScreenSize(1080, 1920);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  engine::Object* marker = engine::Object::Create<engine::RectTransform>("Marker", Mgr().TipsTrans.Resolve());
  engine::RectTransform* img = engine::RectOf(marker);
  struct Case {
    engine::Vec3 world;
  } const cases[] = {{{0, 0, 0}}, {{3, 0, 5}}, {{-6, 0, 12}}};
  engine::LogCapture log;
  for (const Case& c : cases) {
    GlobalFunction::SetScreenPos(c.world, img);
    const engine::Vec3 s = cam->WorldToScreenPoint(c.world);
    // Each axis is scaled from screen to canvas size. At 1080 x 1920 the screen point (540, 960)
    // becomes (360, 640), since 1080 / 720 and 1920 / 1280 are both 1.5.
    const engine::Vec2 expected{s.x * 720.0f / 1080.0f, s.y * 1280.0f / 1920.0f};
    EXPECT_NEAR(GlobalFunction::panelScreenPos.x, expected.x, 1e-3f);
    EXPECT_NEAR(GlobalFunction::panelScreenPos.y, expected.y, 1e-3f);
    // The result is kept in a shared static as well as on the marker, and the two must agree.
    EXPECT_EQ(img->anchoredPosition(), GlobalFunction::panelScreenPos);
  }
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  // The screen size is shared state, so the size set at the top is put back for whatever runs
  // next.
  engine::Screen::ResetSize();
}

TEST_F(HomePage, TheArenaButtonsFollowTheArenaCardTheWholeDaysAndTheName) {
  Tovik::PlayerDataMgr& mgr = *Tovik::PlayerDataMgr::Ins();
  const Tovik::AppConst_Property& constants = Tovik::Const_DataGetter::Data();
  Mgr().ShowUI<HomePagePanel>();
  HomePagePanel* home = Mgr().GetUIByAllUIDic<HomePagePanel>();
  engine::Object* arena = home->Arena_Btn.Resolve()->object();
  engine::Object* award = home->ArenaAward_btn.Resolve()->object();
  EXPECT_FALSE(arena->activeSelf()) << "no arena card yet";
  // Adds the card itself. No show or refresh follows before the next check, so the button has to
  // react to the card's arrival.
  mgr.AddPictorialBookCar_exp(constants.unlockArenaID, 0);
  EXPECT_TRUE(arena->activeSelf()) << "the card that unlocks the arena tells the HUD";
  // The card's reveal opens over the HUD; the taps below are the HUD's own.
  Mgr().HideUI("UnlockNewCardPanel");

  // The wait in days, compared with whole days elapsed. If it were 3, then 2.99 days would count
  // as 2 and hide the button, and 3.01 would count as 3 and show it.
  const int cd = constants.rankingAwardCD;
  struct Case {
    double days;
    std::string name;
    bool shown;
  } const cases[] = {
      {cd - 0.01, "Tester", false}, {cd + 0.01, "Tester", true}, {cd + 0.5, "", false}, {-(cd + 1.0), "Tester", true}};
  for (const Case& c : cases) {
    mgr.GetArenaTowerSave()->arenaName = c.name;
    // A negative entry puts the last award in the future. With a wait of 3, -4 days lies four days
    // ahead and still shows the button, so the distance counts in either direction.
    Data().rankingAwardTime = Tovik::TimeHelp::Now().AddDays(-c.days);
    home->SetArenaAward_btn();
    EXPECT_EQ(award->activeSelf(), c.shown) << c.days << " days, name '" << c.name << "'";
  }

  // The arena button names first, then leads to the tower.
  Watch("HomePagePanel");
  struct Route {
    std::string name;
    bool namePanel;
  } const routes[] = {{"", true}, {"Tester", false}};
  for (const Route& r : routes) {
    mgr.GetArenaTowerSave()->arenaName = r.name;
    ASSERT_TRUE(ui.Tap("Arena_Btn"));
    EXPECT_EQ(Mgr().CheckUIIsShow<Tovik::ChangeNamePanel>(), r.namePanel);
    EXPECT_EQ(Mgr().CheckUIIsShow<Tovik::ArenaTowerPanel>(), !r.namePanel);
    // Both windows are hidden whichever one opened, so the next route is judged by its own tap.
    Mgr().HideUI<Tovik::ChangeNamePanel>();
    Mgr().HideUI<Tovik::ArenaTowerPanel>();
  }
}

}  // namespace

namespace {

// Shortcuts for the tests driven by the task chain. The chain is fetched for chapter 1 by number,
// whatever chapter is current, because the ads-free button depends on that one.
class HomeTasks : public hudtest::HudGame {
 protected:
  HomePagePanel& Home() { return *Mgr().GetUIByAllUIDic<HomePagePanel>(); }
  bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeSelf(); }
  Tovik::TaskDataSave& FirstChain() { return *Tovik::PlayerDataMgr::Ins()->GetTaskData(1); }
};

TEST_F(HomeTasks, TheTaskButtonOpensTheTaskWindowAndTheBadgeFollowsTheTaskState) {
  HomePagePanel& home = Home();
  EXPECT_EQ(home.Guide_GetUI1(), home.Task_btn.Resolve());
  // State 0 shows the running badge, 1 the done badge, and 3 neither, so the two badges are not
  // simply opposites.
  struct Case {
    int state;
    bool done;
    bool running;
  } const cases[] = {{0, false, true}, {1, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    FirstChain().state = c.state;
    home.ShowTaskTips();
    EXPECT_EQ(Shown(home.TaskTips_obj), c.done) << c.state;
    EXPECT_EQ(Shown(home.TaskTips2_obj), c.running) << c.state;
  }
  // The loop ended on state 3, so the task is set running again before its window is opened.
  FirstChain().state = 0;
  Watch("HomePagePanel");
  ASSERT_TRUE(ui.Tap("Task_btn"));
  EXPECT_TRUE(Mgr().CheckUIIsShow<Tovik::TaskPanel>());
}

TEST_F(HomeTasks, TheAdsFreeButtonFollowsChapterOnesTasksAndThePurchase) {
  HomePagePanel& home = Home();
  engine::Object* button = home.FreeOfAd_Btn.Resolve()->object();
  EXPECT_FALSE(button->activeSelf()) << "a new game";
  FirstChain().Init(6, 1);
  // Init changes the save without telling the page, so the page is hidden and shown to read it
  // again.
  Mgr().HideUI<HomePagePanel>();
  Mgr().ShowUI<HomePagePanel>();
  EXPECT_TRUE(button->activeSelf()) << "past task 5";
  std::vector<Tovik::StoreType> opened;
  Tovik::SystemsServices saved = Tovik::SystemsServices::Get();
  Tovik::SystemsServices::Get().StorePanel_Show = [&](Tovik::StoreType t) { opened.push_back(t); };
  Watch("HomePagePanel");
  ASSERT_TRUE(ui.Tap("FreeOfAd_Btn"));
  EXPECT_EQ(opened, std::vector<Tovik::StoreType>{Tovik::StoreType::S_FreeAds});
  EXPECT_FALSE(home.FreeOfAdTips_obj.Resolve()->activeSelf());
  // The replaced hook refers to a local list, so the original services return before the test
  // ends.
  Tovik::SystemsServices::Get() = saved;

  Tovik::PlayerDataMgr::Ins()->BuyFreeOfAds();
  // The tasks are still past task 5 here, so the purchase outweighs them. The show further down
  // must reach the same answer as this direct refresh.
  home.RefresFreeADSButton();
  EXPECT_FALSE(button->activeSelf()) << "owned";
  Mgr().HideUI<HomePagePanel>();
  Mgr().ShowUI<HomePagePanel>();
  EXPECT_FALSE(button->activeSelf());
}

}  // namespace
