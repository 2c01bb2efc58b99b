#pragma once

#include <string>
#include <vector>

#include "PlayerDataFixture.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Startup/GameServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace pdtest {

// A new game in the manager, with every service the player data tells of
// (sounds, tips, task progress, robots, monster events, HUD, new-card window,
// analytics, the gold-changed slot, the review prompt) recorded in calls.
class ProgressFixture : public PlayerDataFixture {
 protected:
  ProgressFixture();
  ~ProgressFixture() override;

  Tovik::PlayerDataMgr& mgr() { return Mgr(); }
  Tovik::PlayerData& data() { return *Mgr().data; }
  Tovik::ChapterData& chapter(int id = 1) { return **data().chapterData->Find(id); }
  // Makes chapter 2 and plays it.
  void PlayChapter2();
  // The calls recorded since the last Take, then none.
  std::vector<std::string> Take();
  // The effect clips played since the last call, then none.
  static std::vector<std::string> Sounds();
  // The error lines logged so far.
  std::vector<std::string> Errors() const;

  std::vector<std::string> calls;
  int goldChanged = 0;
  // The owner of the gold-changed slot.
  engine::Transform* goldPanel = nullptr;

 private:
  Tovik::GameServices savedServices_;
  // Kept alive for the review slot.
  Tovik::PlayerInappReviewData review_;
};

}  // namespace pdtest
