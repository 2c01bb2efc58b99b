// The idle screen on the real start-up and timers: it opens after the
// constants' ten idle minutes, stamps and saves, holds the game at 1 % speed
// while it shows, and its close brings full speed and the offline check.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Time.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "playerdata/SaveMgr.hpp"
#include "ui/hud/HangUpPanel.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

using Tovik::GlobalFunction;
using Tovik::HangUpPanel;

class IdleScreen : public hudtest::HudGame {
 protected:
  IdleScreen() {
    Tovik::SaveMgrScreens screens = Tovik::SaveMgr::Screens();
    screens.ShowCovering = [this] { ++coverings; };
    screens.ShowOfflinePanel = [this] { ++offlinePanels; };
    Tovik::SaveMgr::SetScreens(screens);
    HangUpPanel::WishHouseTimeCompute = [this] { ++wishHouseRecomputes; };
  }
  bool Showing() { return Mgr().CheckUIIsShow<HangUpPanel>(); }

  int coverings = 0;
  int offlinePanels = 0;
  int wishHouseRecomputes = 0;
};

TEST_F(IdleScreen, OpensAfterTenIdleMinutesHoldsTheSlowSpeedAndItsCloseOffersTheOfflineRevenue) {
  const std::filesystem::path mainSave = Tovik::PlayerDataPath::PlayerDataSavePath();
  engine().RunUntil([] { return engine::Time::timeAsDouble() >= 599.0; }, 40000);
  EXPECT_FALSE(Showing());
  Tovik::BinarySerializ::Flush();
  std::filesystem::remove(mainSave);  // no save timer falls between here and the show

  ASSERT_TRUE(engine().RunUntil([this] { return Showing(); }, 120));
  // The idle counter adds float frame times, which lands it a few frames past 600 s.
  EXPECT_GE(engine::Time::timeAsDouble(), 600.0);
  EXPECT_LT(engine::Time::timeAsDouble(), 600.2);
  EXPECT_TRUE(GlobalFunction::isOpenHangPanel);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetOfflineTime(-1), Tovik::TimeHelp::Now()) << "the time away starts now";
  Tovik::BinarySerializ::Flush();
  EXPECT_TRUE(std::filesystem::exists(mainSave)) << "the show saves the game";

  Watch("HangUpPanel");
  EXPECT_EQ(ui.TextOf("CloseBtn_Btn/Desc1_Text"), Tovik::LanguageMgr::GetTranstion(41, 1));
  EXPECT_EQ(ui.TextOf("CloseBtn_Btn/Click_Text"), Tovik::LanguageMgr::GetTranstion(41, 2));
  EXPECT_FALSE(ui.TextOf("CloseBtn_Btn/Click_Text").empty());
  engine::Transform* self = PanelObject("HangUpPanel")->transform();
  EXPECT_EQ(self->GetSiblingIndex(), self->parent()->childCount() - 1) << "in front of its layer";

  // Whatever raises the speed to 0.1 or more is pulled back the next frame; less stays.
  struct Case {
    float set;
    float after;
  } const cases[] = {{1.0f, 0.01f}, {0.1f, 0.01f}, {0.05f, 0.05f}, {0.01f, 0.01f}};
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(c.set);
    ui.Tick();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.after) << c.set;
  }

  ui.Advance(400.0);  // beyond the constants' 300 s of time away, on the clock
  EXPECT_TRUE(Showing());
  EXPECT_EQ(GlobalFunction::Ins()->HangUpTime, 0.0f) << "no idle counting while the screen is open";
  EXPECT_EQ(coverings, 0);

  ASSERT_TRUE(ui.Tap("CloseBtn_Btn"));
  EXPECT_FALSE(Showing());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(GlobalFunction::isOpenHangPanel);
  EXPECT_EQ(wishHouseRecomputes, 1);
  EXPECT_EQ(coverings, 1) << "the offline check found the time away";
  ui.Advance(0.25);
  EXPECT_EQ(offlinePanels, 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "a closed screen no longer holds the speed";
  EXPECT_GT(GlobalFunction::Ins()->HangUpTime, 0.2f) << "idle counting runs again";
}

TEST_F(IdleScreen, ClosedBeforeTheOfflineTimeItOffersNothing) {
  ASSERT_TRUE(engine().RunUntil([this] { return Showing(); }, 40000));
  ui.Advance(60.0);
  Watch("HangUpPanel");
  ASSERT_TRUE(ui.Tap("CloseBtn_Btn"));
  ui.Advance(0.25);
  EXPECT_FALSE(Showing());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(coverings, 0);
  EXPECT_EQ(offlinePanels, 0);

  // The next idle stretch opens it again, as a fresh show.
  ASSERT_TRUE(engine().RunUntil([this] { return Showing(); }, 37000));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.01f);
}

}  // namespace
