// The main HUD panel exists in the chapter scene before anything places a
// panel element over the scene: the UI root preloads it, and its canvas is
// the one SetScreenPos scales to.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/input/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

using Tovik::GlobalFunction;
using Tovik::HomePagePanel;

class HomePage : public hudtest::HudGame {};

TEST_F(HomePage, IsLoadedAsAPermanentBottomPanelAndTheChapterStartShowsIt) {
  HomePagePanel* panel = Mgr().GetUIByAllUIDic<HomePagePanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->AlwaysDisplayed);
  EXPECT_EQ(panel->uiLevel, Tovik::UILevel::Bottom);
  EXPECT_EQ(panel->transform()->parent(), Mgr().BottomTrans.Resolve());
  // The UI root preloads it hidden; the chapter start-up shows it.
  EXPECT_TRUE(panel->object()->activeSelf());
  EXPECT_TRUE(Mgr().CheckUIIsShow<HomePagePanel>());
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
    const engine::Vec2 expected{s.x * 720.0f / 1080.0f, s.y * 1280.0f / 1920.0f};
    EXPECT_NEAR(GlobalFunction::panelScreenPos.x, expected.x, 1e-3f);
    EXPECT_NEAR(GlobalFunction::panelScreenPos.y, expected.y, 1e-3f);
    EXPECT_EQ(img->anchoredPosition(), GlobalFunction::panelScreenPos);
  }
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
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
  mgr.AddPictorialBookCar_exp(constants.unlockArenaID, 0);
  EXPECT_TRUE(arena->activeSelf()) << "the card that unlocks the arena tells the HUD";

  const int cd = constants.rankingAwardCD;
  struct Case {
    double days;
    std::string name;
    bool shown;
  } const cases[] = {
      {cd - 0.01, "Tester", false}, {cd + 0.01, "Tester", true}, {cd + 0.5, "", false}, {-(cd + 1.0), "Tester", true}};
  for (const Case& c : cases) {
    mgr.GetArenaTowerSave()->arenaName = c.name;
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
    Mgr().HideUI<Tovik::ChangeNamePanel>();
    Mgr().HideUI<Tovik::ArenaTowerPanel>();
  }
}

}  // namespace
