/*
 * Checks the tables of functions through which lower layers call the systems: that loading the
 * library fills its own slots, and that EmptyParts lists the slots still unset. The first test
 * reads the live tables as loading left them, while the second builds its own, so neither changes
 * shared state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"

namespace {

// What this library installs below it when it loads: none of its parts is left empty.
TEST(SystemsLoad, InstallsItsPartsInTheMallAndThePlayerData) {
  const std::vector<std::string_view> empty = Tovik::MallServices::Get().EmptyParts();
  // Names with other prefixes may be in the list; they belong to parts that this test makes no
  // claim about.
  for (std::string_view name : empty)
    EXPECT_FALSE(name.starts_with("SkillBonusMgr_") || name.starts_with("TipsMgr_") ||
                 name.starts_with("StoreSDkMgr_") || name.starts_with("SpecialEventMgr_") ||
                 name.starts_with("TouchAdMgr_"))
        << name;
  EXPECT_TRUE(Tovik::PlayerDataMgr::Services().TipsMgr_SetResEff);
  EXPECT_TRUE(Tovik::PlayerDataMgr::Services().RobotMgr_OnInit);
  EXPECT_TRUE(Tovik::PlayerDataMgr::Services().TipsMgr_UnlockAvatar);
}

TEST(SystemsLoad, EmptySlotsAreListedInDeclarationOrder) {
  // The overlays' slots (other systems add theirs to the same table).
  const std::vector<std::string_view> tips = {"TipsPanel_OpenTips", "TipsPanel_TaskFinish", "TipsPanel_ShowRoomUI",
                                              "TipsPanel_UnlockAvatar", "GoldEffPanel_SetEffShow"};
  const Tovik::SystemsServices none;
  const std::vector<std::string_view> all = none.EmptyParts();
  // The search wants the five names side by side and in this order, but lets other slots stand
  // before and after them.
  EXPECT_TRUE(std::search(all.begin(), all.end(), tips.begin(), tips.end()) != all.end());
  Tovik::SystemsServices one;
  one.TipsPanel_TaskFinish = [](UIBase&) {};
  const std::vector<std::string_view> left = one.EmptyParts();
  EXPECT_EQ(std::count(left.begin(), left.end(), "TipsPanel_TaskFinish"), 0);
  // One name fewer, so filling a slot removes its own name and no other.
  EXPECT_EQ(left.size(), all.size() - 1);
}

}  // namespace
