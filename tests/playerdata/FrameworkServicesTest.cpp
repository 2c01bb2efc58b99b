// What the player data installs for the framework: start-up step 8 with the
// trusted clock's floor, and the save fields the global chores use.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/Startup/TrustedClock.hpp"
#include "playerdata/PlayerDataFixture.hpp"

namespace {

using Tovik::GameServices;
using Tovik::StartupStep;

class FrameworkServices : public pdtest::PlayerDataFixture {};

TEST_F(FrameworkServices, StepEightLoadsTheSaveAndTheTrustedClockNeverAnswersBeforeItsNewestStamp) {
  auto release = std::make_unique<Tovik::GameConfig>();
  release->gameModel = Tovik::GameModel::Release;
  Tovik::GameConfig::SetGameSetting(std::move(release));
  Tovik::TrustedClock::Ins()->Init();
  const engine::DateTime now = Tovik::TimeHelp::Now();

  // A save written by a run whose clock was five hours ahead.
  Tovik::SaveRef<Tovik::PlayerData> game = NewGame();
  Tovik::SaveRef<Tovik::ChapterData> chapter = *game->chapterData->Find(1);
  ASSERT_TRUE(chapter && chapter->OfflineSave);
  chapter->OfflineSave->LastOfflineTime = now.AddHours(5);
  WriteSave(MainPath(), *game);

  GameServices::Get().Startup(StartupStep::PlayerDataMgr)();
  ASSERT_TRUE(Mgr().data);
  EXPECT_EQ(Tovik::TimeHelp::Now(), now.AddHours(5));
}

TEST_F(FrameworkServices, TheSaveFieldsAreTheLoadedSaves) {
  GameServices& services = GameServices::Get();
  EXPECT_EQ(services.CurChapter(), 1);  // before any save: chapter 1
  services.Startup(StartupStep::PlayerDataMgr)();
  Tovik::PlayerData& data = *Mgr().data;

  int32_t* playTime = services.PlayGameTime();
  ASSERT_EQ(playTime, &data.playGameTime);
  data.playerInappReviewData.reset();
  EXPECT_FALSE(services.ReviewRecord(false));
  std::optional<Tovik::ReviewRecordRef> made = services.ReviewRecord(true);
  ASSERT_TRUE(made && data.playerInappReviewData);
  EXPECT_EQ(made->isCancle, &data.playerInappReviewData->isCancle);

  EXPECT_TRUE(services.HasChapter(1));
  EXPECT_FALSE(services.HasChapter(2));
  services.AddChapter(2);
  EXPECT_TRUE(services.HasChapter(2));
  data.curChapter = 2;
  EXPECT_EQ(services.CurChapter(), 2);

  services.SaveData();
  services.SaveBackUpData();
  Flush();
  EXPECT_TRUE(ReadSave(MainPath()));
  EXPECT_TRUE(ReadSave(BackupPath()));
}

}  // namespace
