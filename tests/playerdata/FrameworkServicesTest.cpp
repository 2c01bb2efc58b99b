// What the player data installs for the framework: start-up step 8 with the
// trusted clock's floor, the save fields the global chores use, and the price
// checks of the common button.
#include <gtest/gtest.h>

#include <memory>

#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/Startup/TrustedClock.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/FrameworkServices.hpp"
#include "playerdata/PlayerDataFixture.hpp"
#include "playerdata/ProgressFixture.hpp"

namespace {

using Tovik::GameServices;
using Tovik::StartupStep;

class FrameworkServices : public pdtest::PlayerDataFixture {};

TEST_F(FrameworkServices, StepEightLoadsTheSaveAndTheTrustedClockNeverAnswersBeforeItsNewestStamp) {
  auto release = std::make_unique<Tovik::GameConfig>();
  release->gameModel = Tovik::GameModel::Release;
  Tovik::GameConfig::SetGameSetting(std::move(release));
  Tovik::TrustedClock::Ins()->Init();
  // The base time is taken before the load. The fixture's simulated clock moves with the engine's
  // frames and no frame runs here, so the last check can compare exact times.
  const engine::DateTime now = Tovik::TimeHelp::Now();

  // A save written by a run whose clock was five hours ahead.
  Tovik::SaveRef<Tovik::PlayerData> game = NewGame();
  Tovik::SaveRef<Tovik::ChapterData> chapter = *game->chapterData->Find(1);
  ASSERT_TRUE(chapter && chapter->OfflineSave);
  // The stamp goes into the main save only; the device clock keeps reading the earlier time.
  chapter->OfflineSave->LastOfflineTime = now.AddHours(5);
  WriteSave(MainPath(), *game);

  GameServices::Get().Startup(StartupStep::PlayerDataMgr)();
  ASSERT_TRUE(Mgr().data);
  // The newest stamp in the save becomes a floor: the device clock still reads the base time,
  // which is lower, so Now answers the stamp, five hours later.
  EXPECT_EQ(Tovik::TimeHelp::Now(), now.AddHours(5));
}

TEST_F(FrameworkServices, TheSaveFieldsAreTheLoadedSaves) {
  GameServices& services = GameServices::Get();
  EXPECT_EQ(services.CurChapter(), 1);  // before any save: chapter 1
  services.Startup(StartupStep::PlayerDataMgr)();
  Tovik::PlayerData& data = *Mgr().data;

  int32_t* playTime = services.PlayGameTime();
  // Comparing addresses shows that a write through the pointer lands in the loaded save and not in
  // a copy.
  ASSERT_EQ(playTime, &data.playGameTime);
  data.playerInappReviewData.reset();
  // Asked with false for a missing record, the call returns nothing; asked with true, it creates
  // the record inside the save and hands out pointers into it.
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
  // Both writes must have finished before the files are read back.
  Flush();
  EXPECT_TRUE(ReadSave(MainPath()));
  EXPECT_TRUE(ReadSave(BackupPath()));
}

class ButtonPrices : public pdtest::ProgressFixture {};

TEST_F(ButtonPrices, AButtonGreysForAPriceTheBalanceCannotMeetAndNeverSpends) {
  Tovik::InstallFrameworkServices(mgr());
  engine::Object* buy = engine::Object::Create<engine::RectTransform>("Buy");
  buy->AddComponent<engine::Image>();
  auto* btn = buy->AddComponent<Tovik::ComButton>();
  btn->m_NormalSprite = engine::Sprite::Create("green", 200, 80);
  btn->m_GraySprite = engine::Sprite::Create("grey", 200, 80);
  chapter().gold = 500;
  data().Jewel = 20;
  struct Case {
    bool jewel;
    int32_t price;
    Tovik::ImgState look;
  };
  // The bounds are inclusive: with 500 gold a price of 500 stays green and 501 greys, and 20
  // jewels meet a price of 20 but not 21.
  const Case cases[] = {
      {false, 0, Tovik::ImgState::green}, {false, 500, Tovik::ImgState::green}, {false, 501, Tovik::ImgState::gray},
      {true, 20, Tovik::ImgState::green}, {true, 21, Tovik::ImgState::gray},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.jewel ? "jewels " : "gold ") + std::to_string(c.price));
    // Each case starts from the normal look, or the grey left by the 501 gold case could carry
    // over into the 20 jewel case.
    btn->SetNormal();
    c.jewel ? btn->CheckJewel(c.price) : btn->CheckGold(c.price);
    EXPECT_EQ(btn->imgState, c.look);
    EXPECT_EQ(chapter().gold, engine::BigInteger(500));
    EXPECT_EQ(data().Jewel, 20);
    EXPECT_TRUE(Take().empty()) << "a look notifies nothing";
  }
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
