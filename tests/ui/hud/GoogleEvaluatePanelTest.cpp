// The older rating dialog: built though nothing shows it; its yes records the
// answer in the save with its log, its no only closes it.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "ui/hud/GoogleEvaluatePanel.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

using Tovik::GoogleEvaluatePanel;

// Opens the dialog directly through the window manager, since the game has no path to it. Open can
// be called again after a button has closed the dialog.
class OldRatingDialog : public hudtest::HudGame {
 protected:
  GoogleEvaluatePanel& Open() {
    Mgr().ShowUI<GoogleEvaluatePanel>();
    Watch("GoogleEvaluatePanel");
    return *Mgr().GetUIByAllUIDic<GoogleEvaluatePanel>();
  }
  bool Showing() { return Mgr().CheckUIIsShow<GoogleEvaluatePanel>(); }
};

// No is pressed first, so the flag is shown to be still false before Yes sets it. Both buttons
// close the dialog, and only the saved flag and the log tell them apart.
TEST_F(OldRatingDialog, YesRecordsTheAnswerAndNoOnlyCloses) {
  EXPECT_EQ(PanelObject("GoogleEvaluatePanel"), nullptr) << "nothing in the game shows it";
  GoogleEvaluatePanel& panel = Open();
  // The label shows the mall's current revenue per minute, formatted by the same helper the game
  // uses.
  EXPECT_EQ(panel.profit1Time_Text.Resolve()->text,
            "(" +
                Tovik::GlobalFunction::Ins()->NumberExtension(Tovik::PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1)) +
                "/min)");
  EXPECT_EQ(panel.Yes_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(38, 8));
  ASSERT_TRUE(ui.Tap("Body/No_Nbtn"));
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(Data().GoogleEvaluate);

  Open();
  engine::LogCapture log;
  ASSERT_TRUE(ui.Tap("Body/Yes_Nbtn"));
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(Data().GoogleEvaluate);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "跳转到Google评价界面")) << log.Describe();
}

}  // namespace
