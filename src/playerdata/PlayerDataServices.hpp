#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/Records/TaskType.hpp"

namespace Tovik {

// What the player-data operations tell the systems and panels built on top of
// the player data: the tips, the task manager, the ranking robots, the monster
// events and the HUD (the audio manager sits below and is called directly).
// Those libraries cannot be linked from here, so each owner installs its part
// (named after its class and method) when it starts, read-modify-write
// through PlayerDataMgr::Services and SetServices. An empty part does nothing,
// which is also what a panel that was never loaded does.
struct PlayerDataServices {
  // The resource fly-in of that kind with the amount.
  std::function<void(RestId id, const engine::BigInteger& amount)> TipsMgr_SetResEff;
  std::function<void(int avatarId)> TipsMgr_UnlockAvatar;
  // Progress of the current task when its type matches. The value is the
  // gold amount for TaskType::gold and the card id for AdvancedStudent.
  std::function<void(TaskType type, const engine::BigInteger& value)> TaskManager_AddCompletionNum;
  // Builds the ranking robots when the save has none.
  std::function<void()> RobotMgr_OnInit;
  std::function<void()> SceneEventMgr_CheckCombatPower;
  // Header counters, refreshed from the player data when the header exists.
  std::function<void()> HeadPanel_SetGold;
  std::function<void()> HeadPanel_SetStar;
  std::function<void()> HeadPanel_SetJewel;
  // The home panel's parts, when the home panel exists.
  std::function<void(bool isGameBegin)> HomePagePanel_BeginSpecialEvent;
  std::function<void()> HomePagePanel_SetArenaAward_btn;
  // Opens the new-card window (it reads ChapterSceneState::unlockCardId).
  std::function<void()> UnlockNewCardPanel_Show;

  // The names of the parts nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

// The chapter scene's list of newly unlocked card ids, which the new-card
// window shows and removes one by one. The chapter scene controller derives
// from this, so ChapterSceneColl::unlockCardId names it.
struct ChapterSceneState {
  static inline std::vector<int> unlockCardId;
};

}  // namespace Tovik
