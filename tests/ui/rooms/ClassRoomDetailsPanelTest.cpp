// The details window of a shop room: its stage rows open up to the room's
// stage, the stage stars count the stages reached.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/NumberText.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomStage.hpp"
#include "ui/rooms/ClassRoomDetailsPanel.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using Tovik::ClassRoomDetailsPanel;

// Opens the details window by way of the room's icon at three room levels and compares each stage
// row with the tables and the bonus manager. Both windows are hidden at the start of a round,
// after the level is set, so they are filled anew for it.
class ShopRoomDetails : public roomstest::RoomsGame {};

TEST_F(ShopRoomDetails, RowsOpenUpToTheRoomsStageAndStarsCountTheStages) {
  // The stars that one stage adds; the total shown is this times the stages reached.
  const int add = Tovik::ClassRoomBasic_DataGetter::GetDataByID(1).StageUpAddStart;
  struct Case {
    int level;
    // Level 35 has reached stage 3, so rows 0 to 3 are open. Level 100 is at stage 10, but there
    // are only ten rows, so all of them are open.
    int open;  // rows 0 .. open - 1 unlocked
  } const cases[] = {{35, 4}, {100, 10}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    SetLevel(0, c.level);
    Mgr().HideUI<ClassRoomDetailsPanel>();
    Mgr().HideUI<Tovik::ClassRoomPanel>();
    Open(0);
    ASSERT_TRUE(ui.Tap("@roomIcon_btn"));
    ASSERT_TRUE(Mgr().CheckUIIsShow<ClassRoomDetailsPanel>());
    Watch("ClassRoomDetailsPanel");
    ClassRoomDetailsPanel* panel = Mgr().GetUIByAllUIDic<ClassRoomDetailsPanel>();
    ASSERT_EQ(panel->detailsItemList.size(), 10u);
    // Whole division: 35 gives 3 stages, 1 gives none and 100 gives 10.
    EXPECT_EQ(ui.TextOf("@star_Text"), std::to_string(add * (c.level / 10)));
    EXPECT_EQ(ui.TextOf("@revenue_Text"),
              Tovik::GlobalFunction::Ins()->NumberExtension(Tovik::SkillBonusMgr::Ins()->GetShopRoomRevenue(1)));
    EXPECT_EQ(ui.TextOf("@prob_Text"), engine::numtext::G7(Tovik::SkillBonusMgr::Ins()->GetShoppingProb(1)) + "%");
    for (int i = 0; i < 10; ++i) {
      Tovik::DetailsItem* row = panel->detailsItemList[static_cast<size_t>(i)].Resolve();
      ASSERT_NE(row, nullptr);
      // A row is locked from index open onwards; at level 1 just row 0 is open.
      EXPECT_EQ(row->lock_obj.Resolve()->activeSelf(), i >= c.open) << "row " << i;
      // Row i names the level where its stage begins, from 0 to 90.
      EXPECT_EQ(row->level_Text.Resolve()->text, "LV." + std::to_string(i * 10));
      const auto& stage = Tovik::ClassRoomStage_DataGetter::GetDataBySameID(1, i);
      EXPECT_EQ(row->value1_Text.Resolve()->text,
                "+" + Tovik::GlobalFunction::Ins()->NumberExtension(stage.PromoteTuition));
      EXPECT_EQ(row->value3_Text.Resolve()->text, " " + std::to_string(stage.StudySucRate) + "%");
      EXPECT_EQ(row->caption1_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(38, 5) + ":");
    }
    if (c.level == 35) Snapshot("ClassRoomDetailsPanel", "ClassRoomDetailsPanel");
    ASSERT_TRUE(ui.Tap("@close_btn"));
    EXPECT_FALSE(Mgr().CheckUIIsShow<ClassRoomDetailsPanel>());
    Watch("ClassRoomPanel");
  }
}

}  // namespace
