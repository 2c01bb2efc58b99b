/*
 * Lists the service callbacks that are still empty and registers that check with UpwardParts
 * during static initialization. The registered lambda reads PlayerDataMgr::Services() when it is
 * run, so parts installed after registration are counted too.
 */
#include "playerdata/PlayerDataServices.hpp"

#include "framework/Startup/UpwardParts.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

std::vector<std::string_view> PlayerDataServices::EmptyParts() const {
  std::vector<std::string_view> empty;
  // Names are paired with members by hand: a part without its own line below would never be
  // reported as empty.
  auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  note(TipsMgr_SetResEff, "TipsMgr_SetResEff");
  note(TipsMgr_UnlockAvatar, "TipsMgr_UnlockAvatar");
  note(TaskManager_AddCompletionNum, "TaskManager_AddCompletionNum");
  note(RobotMgr_OnInit, "RobotMgr_OnInit");
  note(SceneEventMgr_CheckCombatPower, "SceneEventMgr_CheckCombatPower");
  note(HeadPanel_SetGold, "HeadPanel_SetGold");
  note(HeadPanel_SetStar, "HeadPanel_SetStar");
  note(HeadPanel_SetJewel, "HeadPanel_SetJewel");
  note(HomePagePanel_BeginSpecialEvent, "HomePagePanel_BeginSpecialEvent");
  note(HomePagePanel_SetArenaAward_btn, "HomePagePanel_SetArenaAward_btn");
  note(UnlockNewCardPanel_Show, "UnlockNewCardPanel_Show");
  return empty;
}

namespace {

const bool kRegistered = [] {
  UpwardParts::Register("PlayerDataServices", [] { return PlayerDataMgr::Services().EmptyParts(); });
  return true;
}();

}  // namespace

}  // namespace Tovik
