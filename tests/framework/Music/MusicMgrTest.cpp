// Audio: the effect table, volumes from the player's switches, pausing that
// drops requests, 3D one-shots on scene players and the clip cache.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/FrameworkFixture.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UiFixture.hpp"

namespace {

using Tovik::MusicEffType;
using Tovik::MusicMgr;

// The fixture gives the audio manager fake clips and a settings view that a test can change, then
// reads what the players did from the global audio log.
class MusicTest : public ::testing::Test {
 protected:
  MusicTest() {
    Tovik::AssetMgr* assets = Tovik::AssetMgr::Ins();
    // The loader has to be in place before a clip is asked for. AssetMgr owns it, and fake is only
    // a borrowed pointer for counting loads.
    assets->assetLoader = std::make_unique<uifw::FakeAssets>();
    fake = static_cast<uifw::FakeAssets*>(assets->assetLoader.get());
    for (const char* name :
         {"click1", "click2", "roomUp", "upSit", "upTime", "upRole", "wishhouseClip", "unlockRoom", "lottery", "money",
          "openOffec", "goldanim", "getStar", "creatProp", "task", "taskTipsClip", "techClick", "BG0"})
      fake->assets[{name, name}] = engine::AudioClip::Create(name, 2.0f)->handle();
    // Returns the member's present value at each call, so a changed switch counts from the next
    // request on.
    Tovik::GameServices::Get().GetGameSetting = [this] { return setting; };
    mgr = MusicMgr::Ins();
    mgr->Init();
    engine::AudioSource::ClearGlobalLog();
  }

  // "<call> <clip> <volume>" of each audio call since the last look, for one source (or all).
  std::vector<std::string> Calls(const engine::AudioSource* only = nullptr) {
    // Reading also empties the whole log, even when only one source is asked for, so the calls of
    // other sources are lost with it. Volumes are cut to whole numbers: 1 stays 1, but 0.5 shows
    // as 0.
    std::vector<std::string> out;
    for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
      if (!only || e.source == engine::Ref<engine::AudioSource>(only))
        out.push_back(e.call + " " + e.clip + " " + std::to_string(static_cast<int>(e.volume)));
    engine::AudioSource::ClearGlobalLog();
    return out;
  }
  engine::AudioSource* Effect() { return mgr->defaultEffectAudioSource.Resolve(); }
  engine::AudioSource* Music() { return mgr->defaultBGAudioSource.Resolve(); }

  // Members are made before the constructor's body runs, so services and engine are ready when the
  // managers are first asked for.
  fwtest::ScopedServices services;
  testsupport::UiHarness ui;
  uifw::FakeAssets* fake = nullptr;
  MusicMgr* mgr = nullptr;
  Tovik::GameSettingView setting;
};

TEST_F(MusicTest, InitMakesTwoSilentPlayersThatOutliveScenes) {
  ASSERT_NE(Music(), nullptr);
  ASSERT_NE(Effect(), nullptr);
  EXPECT_EQ(Music()->object()->name, "DefaultBG_Audio");
  EXPECT_EQ(Effect()->object()->name, "DefaultEffect_Audio");
  EXPECT_TRUE(Music()->loop);
  EXPECT_FALSE(Effect()->loop);
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_TRUE(mgr->object()->scene()->isKeepAlive());
  EXPECT_TRUE(Calls().empty()) << "nothing plays on waking";
}

TEST_F(MusicTest, EveryEffectKindPlaysItsClipOnceOnTheEffectPlayer) {
  // The position in the list is the number of the effect kind, so the order matters. Several kinds
  // share a clip: 1 and 2 play click1, 14 and 18 play creatProp.
  const char* expected[] = {"click2", "click1",       "click1",        "roomUp",     "upSit",
                            "upTime", "upRole",       "wishhouseClip", "unlockRoom", "lottery",
                            "money",  "openOffec",    "goldanim",      "getStar",    "creatProp",
                            "task",   "taskTipsClip", "techClick",     "creatProp"};
  // Goes one past the 19 entries. Kind 19 takes its own branch, so the list is never read beyond
  // its end.
  for (int kind = 0; kind <= 19; ++kind) {
    SCOPED_TRACE(kind);
    mgr->PlayMusicEff(static_cast<MusicEffType>(kind));
    const std::vector<std::string> calls = Calls(Effect());
    if (kind == 19) {
      EXPECT_TRUE(calls.empty()) << "a kind outside the table plays nothing";
    } else {
      EXPECT_EQ(calls, std::vector<std::string>{"PlayOneShot " + std::string(expected[kind]) + " 1"});
    }
  }
}

TEST_F(MusicTest, VolumesFollowTheSoundSwitchesAndMusicRestarts) {
  // A switch that is off sets the volume to 0 but does not hold back the call, so the music keeps
  // running unheard.
  setting = {.isMusicOn = false, .isEffectOn = false};
  mgr->PlayMusicBG("BG0", true);
  mgr->PlayMusicEff(MusicEffType::M_Click);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play BG0 0", "PlayOneShot click2 0"})) << "started, but silent";
  setting = {.isMusicOn = true, .isEffectOn = true};
  mgr->PlayMusicBG("BG0", false);
  EXPECT_EQ(Calls(), std::vector<std::string>{"Play BG0 1"}) << "played again from its start";
  EXPECT_FALSE(Music()->loop);
}

TEST_F(MusicTest, PausedMusicAndEffectsDropRequestsUntilResumed) {
  mgr->PlayMusicBG("BG0", true);
  mgr->PauseBG();
  // Asked for during the pause, so no second Play may show up in the log.
  mgr->PlayMusicBG("BG0", true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Play BG0 1", "Pause BG0 1"}));
  // The switch changes during the pause; resuming has to read it afresh instead of bringing back
  // the old volume.
  setting.isMusicOn = false;
  mgr->ResumBG();
  EXPECT_EQ(Calls(), std::vector<std::string>{"UnPause BG0 0"}) << "resumed at the setting's volume";

  mgr->PauseEffect();
  mgr->PlayMusicEff(MusicEffType::M_money);
  mgr->PlayMusicEff3D("money", Music());
  // Throws away the Pause entries, so that the next look shows only what resuming does.
  Calls();
  mgr->ResumEffect();
  // Two spaces, because the clip name between them is empty: effects are played as one-shots and
  // the player has no clip of its own.
  EXPECT_EQ(Calls(Effect()), std::vector<std::string>{"UnPause  1"});
  EXPECT_EQ(Effect()->oneShotsPlaying(), 0) << "effects asked for while paused are not queued";
}

TEST_F(MusicTest, AScenePlayerJoinsTheEffectsUntilItsSceneIsGone) {
  engine::Object* room = engine::Object::Create("Room");
  auto* speaker = room->AddComponent<engine::AudioSource>();
  speaker->SetVolume(0.5f);
  mgr->PlayMusicEff3D("money", speaker);
  ASSERT_EQ(engine::AudioSource::GlobalLog().size(), 1u);
  EXPECT_EQ(engine::AudioSource::GlobalLog()[0].clip, "money");
  EXPECT_FLOAT_EQ(engine::AudioSource::GlobalLog()[0].volume, 0.5f) << "its own volume is kept";
  mgr->PlayMusicEff3D("money", speaker);
  // The two are the default effect player and the speaker; a second play through the same speaker
  // adds no entry.
  EXPECT_EQ(mgr->allEffectAudioSourceList.size(), 2u) << "listed once";
  Calls();
  mgr->PauseEffect();
  // The volume is still 0.5 and only shows as 0 because Calls cuts it to a whole number.
  EXPECT_EQ(Calls(speaker), std::vector<std::string>{"Pause money 0"});
  // The speaker's entry may still be in the manager's list, so each of the next three calls has to
  // pass over a player that no longer exists.
  engine::DestroyImmediate(room);
  mgr->ResumEffect();
  mgr->PauseAll();
  mgr->ResumAll();
  for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
    EXPECT_NE(e.sourcePath, "Room") << e.call << ": the room's player is gone and skipped";
  // ResumEffect reaches the effect player alone, one call; PauseAll and ResumAll reach both
  // players, two calls each.
  EXPECT_EQ(Calls().size(), 5u) << "the effect player three times, the music player twice";
}

TEST_F(MusicTest, ClipsLoadOnceAndAMissingClipIsTriedAgain) {
  mgr->PlayMusicEff(MusicEffType::M_Click);
  mgr->PlayMusicEff(MusicEffType::M_Click);
  EXPECT_EQ(fake->loads, 1) << "cached for the run";
  engine::LogCapture log;
  mgr->PlayMusicEff("nothere", nullptr, false, 1.0f);
  EXPECT_EQ(log.Messages(engine::LogType::Error), (std::vector<std::string>{"加载音效失败：nothere", "nothere"}));
  mgr->PlayMusicEff("nothere", nullptr, false, 1.0f);
  // One load for the click and one for each of the two failed tries: a failure is not kept in the
  // cache.
  EXPECT_EQ(fake->loads, 3);
  EXPECT_EQ(Calls(Effect()).size(), 2u) << "only the two clicks played";
}

TEST_F(MusicTest, MusicWithoutItsPlayerSaysSo) {
  // The manager's reference now resolves to nothing, and a request for music has to report that
  // instead of using the player.
  engine::DestroyImmediate(Music()->object());
  engine::LogCapture log;
  mgr->PlayMusicBG("BG0", true);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "找不到默认播放源！"));
}

}  // namespace
