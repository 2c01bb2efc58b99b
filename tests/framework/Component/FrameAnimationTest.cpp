// Sprite-frame animations on images and scene sprites, and the clip-player components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/BundleWriter.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Component/ClipAnimations.hpp"
#include "framework/Component/UIAnimation.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "support/EngineFixture.hpp"
#include "support/RandomPeek.hpp"

namespace {

using engine::Object;
using engine::Ref;
using engine::Sprite;
using ::testing::ElementsAre;
using Tovik::UIAnimation;
using Tovik::UISpriteAnimation;

class FrameAnimations : public testsupport::EngineFixture {
 protected:
  // Names the sprites s0, s1 and so on by index, so a recorded name tells which frame was on show.
  static std::vector<Ref<Sprite>> Sprites(int n) {
    std::vector<Ref<Sprite>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(Sprite::Create("s" + std::to_string(i), 8, 8));
    return out;
  }
  // The name of the sprite shown after each of `frames` steps ("-" when the
  // object is hidden), starting with what shows before the first.
  template <class Shown>
  std::vector<std::string> Record(const Object* obj, int frames, Shown shown) {
    std::vector<std::string> out;
    // Runs from 0 to `frames` inclusive, so ten frames give eleven entries. The callback is not
    // asked while the object is hidden.
    for (int i = 0; i <= frames; ++i) {
      if (i > 0) engine.Step();
      out.push_back(obj->activeSelf() ? shown() : "-");
    }
    return out;
  }
  // A reference without a sprite gives an empty name, which stays distinct from the "-" of a
  // hidden object.
  static std::string NameOf(const Ref<Sprite>& s) { return s.Resolve() ? s.Resolve()->name : ""; }
};

// At 1/60 s a frame needs three steps to gather more than 0.05 s.
TEST_F(FrameAnimations, ImageFramesEveryThreeStepsThenCallbackAndHide) {
  struct Case {
    const char* label;
    bool loop;
    float timeScale;
    std::vector<std::string> shown;  // before the first step, then after each
  };
  // Every row has eleven entries for ten steps. With a time scale of 12 a step lasts 12/60 = 0.2
  // s, four times the 0.05 s threshold, and still moves on by a single sprite.
  const Case cases[] = {
      {"once at 1/60 s", false, 1.0f, {"s0", "s0", "s0", "s1", "s1", "s1", "s2", "s2", "s2", "-", "-"}},
      {"looping", true, 1.0f, {"s0", "s0", "s0", "s1", "s1", "s1", "s2", "s2", "s2", "s0", "s0"}},
      // A 0.2 s frame advances one sprite per step, never more.
      {"0.2 s frames", false, 12.0f, {"s0", "s1", "s2", "-", "-", "-", "-", "-", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Time::SetTimeScale(c.timeScale);
    engine.Step();  // the scale counts from the next frame
    Object* obj = Object::Create("Anim");
    auto* image = obj->AddComponent<engine::Image>();
    auto* anim = obj->AddComponent<UIAnimation>();
    anim->SpriteArray = Sprites(3);
    anim->isLoop = c.loop;
    int calls = 0;
    anim->_CallBackAction = [&] { ++calls; };
    anim->PlayAnitiom(0);  // its first Update comes in the next step
    const Ref<engine::Image> shown(image);
    EXPECT_EQ(Record(obj, 10, [&] { return NameOf(shown.Resolve()->overrideSprite); }), c.shown);
    // A looping animation never reaches its end, so its callback stays silent; one that plays once
    // calls it exactly once, even though steps follow after it has hidden.
    EXPECT_EQ(calls, c.loop ? 0 : 1);
    // Removes the object so that it does not go on animating during the next case.
    engine::Destroy(obj);
  }
}

TEST_F(FrameAnimations, FramesPastTheEndShowFrameZeroAndAnEmptyAnimationNeverStarts) {
  Object* obj = Object::Create("Anim");
  auto* image = obj->AddComponent<engine::Image>();
  auto* anim = obj->AddComponent<UIAnimation>();
  anim->PlayAnitiom(0);  // no sprites: nothing to show
  // An empty sprite list leaves the animation unstarted, so later steps have no frame to look up.
  EXPECT_FALSE(anim->isStatr);
  anim->SpriteArray = Sprites(2);
  // Set by hand to a value other than zero, so that the checks below can tell a counter left alone
  // from one that was reset.
  anim->m_curFrame = 1;
  anim->PlayAnitiom(1);
  EXPECT_EQ(anim->m_curFrame, 1);  // a frame in range leaves the counter
  // Index 5 is past the two sprites: the call falls back to frame 0, resets the counter and still
  // starts the animation.
  anim->PlayAnitiom(5);
  EXPECT_EQ(anim->m_curFrame, 0);
  EXPECT_EQ(NameOf(image->overrideSprite), "s0");
  EXPECT_TRUE(anim->isStatr);
}

// A sprite bundle "frames" holding its sprites in the order f2, f0, f1.
class SpriteBundle : public FrameAnimations {
 protected:
  // The order matters: paths and settings are in place before the bundle folder is asked for, and
  // both bundles are on disk before Init loads the manifest.
  SpriteBundle() {
    engine::Paths::Configure({dir.path() / "p", dir.path() / "streaming", dir.path() / "c", dir.path() / "res"});
    Tovik::GameConfig::SetGameSetting(std::make_unique<Tovik::GameConfig>());
    const std::string folder = Tovik::PlatformLoadPath::GetAssetBundleDirPath();
    std::filesystem::create_directories(folder);
    engine::assets::BundleWriter frames;
    frames.AddTexture("Sheet", {32, 8, std::nullopt});
    // The stored order differs from the alphabetical one, so a test can tell whether the sprites
    // were sorted on loading.
    for (const char* name : {"f2", "f0", "f1"}) frames.AddSprite(name, {"Sheet", {0, 0, 8, 8}, 0.5f, 0.5f});
    Write(folder + "frames.ab", frames);
    engine::assets::BundleWriter manifest;
    // The manifest lists the one bundle, with no dependencies.
    manifest.AddManifest("AssetBundleManifest", engine::assets::ManifestData{{{"frames.ab", {}}}});
    // The manifest's file name has to be spelled exactly like this and has no extension, unlike
    // the sprite bundle.
    Write(folder + "Andriod", manifest);
    EXPECT_TRUE(Tovik::AssetMgr::Ins()->Init());
  }
  // Settings and paths are global and would carry over into later tests. The temporary folder is a
  // member, so it still exists while this body runs.
  ~SpriteBundle() override {
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  static void Write(const std::string& path, const engine::assets::BundleWriter& writer) {
    // Both bundles are finished with the key from EncryptHelp.
    const std::vector<uint8_t> bytes = writer.Finish(static_cast<uint64_t>(Tovik::EncryptHelp::GetKey()));
    // Binary mode keeps the bytes unchanged, and the temporary stream closes the file at the end
    // of the statement, before anything reads it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  testsupport::TempDir dir;
};

TEST_F(SpriteBundle, SceneSpritesComeFromTheBundleInStoredOrderAndReplayOnEnabling) {
  Object* obj = Object::Create("Coin");
  // Inactive while it is put together, so that enabling, which starts playback, does not happen
  // before the bundle name is set.
  obj->SetActive(false);
  auto* renderer = obj->AddComponent<engine::SpriteRenderer>();
  auto* anim = obj->AddComponent<UISpriteAnimation>();
  // The capital letter differs from the file name frames.ab; the three frames found below show
  // that the lookup copes with it.
  anim->abName = "Frames";
  obj->SetActive(true);  // enabling plays from frame 0
  ASSERT_EQ(anim->FrameCount(), 3);
  const Ref<engine::SpriteRenderer> shown(renderer);
  const auto name = [&] { return NameOf(shown.Resolve()->sprite); };
  EXPECT_THAT(Record(obj, 10, name), ElementsAre("f2", "f2", "f2", "f0", "f0", "f0", "f1", "f1", "f1", "-", "-"));

  // The counter still stands at the end: frame 0 shows for two steps, then it plays through once more.
  EXPECT_EQ(anim->m_curFrame, 3);
  obj->SetActive(true);
  // Of the six f2 entries, three come from the leftover counter running out and three from frame 0
  // of the new run; f0 and f1 follow with three each, and step 12 hides the object.
  EXPECT_THAT(Record(obj, 12, name),
              ElementsAre("f2", "f2", "f2", "f2", "f2", "f2", "f0", "f0", "f0", "f1", "f1", "f1", "-"));
}

class ClipPlayers : public testsupport::EngineFixture {
 protected:
  engine::Animation* Player(Object* obj) {
    auto* player = obj->AddComponent<engine::Animation>();
    // With automatic play off, the Play calls in the log come from the component under test.
    player->playAutomatically = false;
    player->AddClip(engine::AnimationClip::Create("Idle", 1.0f));
    player->AddClip(engine::AnimationClip::Create("Attack", 0.5f));
    player->AddClip(engine::AnimationClip::Create("Wave", 0.5f));
    return player;
  }
  // Frame numbers (counted from the Init) at which each clip was played.
  static std::vector<std::string> Plays(const engine::Animation& player) {
    std::vector<std::string> out;
    // Keeps just the Play entries in the order they were made, so other logged calls do not
    // disturb the comparisons.
    for (const std::string& call : player.CallLog())
      if (call.starts_with("Play(")) out.push_back(call);
    return out;
  }
};

TEST_F(ClipPlayers, RandomIdleClipPlaysInTheFirstFrameThenAfterEightToSixteenSeconds) {
  Object* obj = Object::Create("Bird");
  engine::Animation* player = Player(obj);
  auto* once = obj->AddComponent<Tovik::PlayOnecAnim>();
  engine.Step();
  engine::Random::InitState(3);
  once->Init("Wave");
  std::vector<int> playFrames;
  size_t seen = 0;
  // Forty seconds are enough for three plays: the first comes in frame 1 and the gaps are at most
  // 961 frames, so the third comes by frame 1923 of 2400.
  for (int frame = 1; frame <= 60 * 40; ++frame) {
    engine.Step();
    // A longer list means that a clip was played in the step just taken, so the loop's frame
    // number is the time of that play.
    if (Plays(*player).size() > seen) {
      seen = Plays(*player).size();
      playFrames.push_back(frame);
    }
  }
  ASSERT_GE(playFrames.size(), 3u);
  EXPECT_EQ(playFrames[0], 1);
  for (size_t i = 1; i < playFrames.size(); ++i) {
    const int gap = playFrames[i] - playFrames[i - 1];
    // Eight seconds are 480 frames and sixteen are 960; the upper bound allows one more frame for
    // the step in which the wait runs out.
    EXPECT_GE(gap, 8 * 60) << i;
    EXPECT_LE(gap, 16 * 60 + 1) << i;
  }
  // Only the first play is held to the name given to Init; the checks on the later ones concern
  // their timing alone.
  EXPECT_EQ(Plays(*player).front(), "Play(Wave)");

  Object* bare = Object::Create("NoPlayer");
  auto* idle = bare->AddComponent<Tovik::PlayOnecAnim>();
  idle->Init("Wave");
  // Without an Animation on the object, Init gives up before storing the name or starting.
  EXPECT_FALSE(idle->m_startAnimation);
  EXPECT_TRUE(idle->m_animName.empty());
}

TEST_F(ClipPlayers, IdleAndAttackAlternateAndASecondInitOnlyRenamesTheNextPhase) {
  Object* obj = Object::Create("Guard");
  engine::Animation* player = Player(obj);
  auto* sw = obj->AddComponent<Tovik::SwitchTwoAnimation>();
  engine.Step();
  engine::Random::InitState(11);
  engine::Pcg32 probe;
  // Copies the generator's state before Init draws from it, so the probe's first number is the
  // idle time that Init will pick, and the two can be compared exactly.
  probe.SetState(engine::Random::State());
  const float firstIdle = probe.Range(4.0f, 8.0f);
  sw->Init("Idle", "Attack");
  EXPECT_EQ(sw->m_idleTime, firstIdle);
  EXPECT_EQ(player->wrapMode(), engine::WrapMode::Loop);
  // The length of the Attack clip, recorded at Init.
  EXPECT_EQ(sw->m_recordAttckTime, 0.5f);
  EXPECT_THAT(Plays(*player), ElementsAre("Play(Idle)"));

  sw->Init("Wave", "Idle");  // initialised already: names only
  EXPECT_THAT(Plays(*player), ElementsAre("Play(Idle)"));
  // The extra 0.1 s carries the run safely past the idle time and into the attack phase.
  engine.RunFor(firstIdle + 0.1);
  EXPECT_THAT(Plays(*player), ElementsAre("Play(Idle)", "Play(Idle)"));  // the attack clip is now "Idle"
  EXPECT_TRUE(sw->m_playAttckAnim);
  // Brings the attack phase to about 0.7 s. It has ended although the clip now playing, Idle,
  // lasts 1.0 s, because the 0.5 s recorded from Attack at the first Init still applies.
  engine.RunFor(0.6);
  EXPECT_THAT(Plays(*player), ElementsAre("Play(Idle)", "Play(Idle)", "Play(Wave)"));
  EXPECT_TRUE(sw->m_playIdleAnim);
  EXPECT_EQ(sw->m_attackTime, 0.5f);

  // Without the idle clip neither phase begins.
  Object* other = Object::Create("NoIdle");
  engine::Animation* otherPlayer = Player(other);
  auto* stuck = other->AddComponent<Tovik::SwitchTwoAnimation>();
  stuck->Init("Missing", "Attack");
  // Twenty seconds are well beyond the longest idle time of 8 s, so an attack phase that could
  // begin without the idle clip would show in the log.
  engine.RunFor(20);
  EXPECT_TRUE(Plays(*otherPlayer).empty());
}

}  // namespace
