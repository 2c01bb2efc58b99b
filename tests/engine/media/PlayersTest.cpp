/*
 * Drives clip, animator, skeleton, particle, audio and sprite components through whole engine
 * frames and checks their state and call records afterwards. A test usually creates an object,
 * adds the component, fills in its data, starts it and then lets the fixture's engine step a
 * number of frames or seconds. The expected times rest on a frame of 1/60 s, so counts such as 29
 * and 30 frames sit on either side of a half-second end. Components that start themselves are set
 * up on an inactive object, because activation is what reads their data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/Audio.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

using Players = testsupport::EngineFixture;
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- clip player

TEST_F(Players, AClipPlaysForItsLengthUnlessItLoops) {
  // The clip created without a wrap mode plays once; the other names its loop mode.
  auto* anim = Object::Create("Npc")->AddComponent<Animation>();
  anim->AddClip(AnimationClip::Create("attack", 0.5f));
  anim->AddClip(AnimationClip::Create("idle", 1.0f, WrapMode::Loop));
  ASSERT_TRUE(anim->Play("attack"));
  // 29 frames come to about 0.483 s, just short of the 0.5 s clip. The single step after them is
  // the 30th frame and ends it.
  engine.Run(29);
  EXPECT_TRUE(anim->IsPlaying("attack"));
  engine.Step();
  EXPECT_FALSE(anim->isPlaying());
  // The name outlives the playing, so currentClip() alone does not tell whether anything runs.
  EXPECT_EQ(anim->currentClip(), "attack");

  anim->Play("idle");
  engine.RunFor(3.0);
  EXPECT_TRUE(anim->IsPlaying("idle"));
  // After 3 s a 1 s loop has wrapped, so the time stays inside the clip instead of adding up.
  EXPECT_LT(anim->time(), 1.0f);

  // The player's own wrap mode overrides the clips' (the idle/attack switcher loops both).
  anim->SetWrapMode(WrapMode::Loop);
  // Under its own mode this clip would end after 0.5 s; 2 s is four times its length.
  anim->Play("attack");
  engine.RunFor(2.0);
  EXPECT_TRUE(anim->IsPlaying("attack"));
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());
  // Starts, the stop and the wrap mode change are recorded in call order. Adding clips leaves no
  // entry, nor does "attack" running out by itself.
  EXPECT_EQ(anim->CallLog(), (Strings{"Play(attack)", "Play(idle)", "wrapMode=Loop", "Play(attack)", "Stop"}));
}

TEST_F(Players, AnUnknownClipIsRefusedAndLogged) {
  LogCapture log;
  auto* anim = Object::Create("Npc")->AddComponent<Animation>();
  EXPECT_FALSE(anim->Play("run"));
  EXPECT_FALSE(anim->HasClip("run"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Animation.Play: no clip 'run' on 'Npc'")) << log.Describe();
  // A clip unloaded while playing stops the player.
  AnimationClip* c = AnimationClip::Create("walk", 1.0f);
  anim->AddClip(c);
  anim->Play("walk");
  // The list still has a slot for the clip, but its reference no longer resolves. One frame later
  // the player has stopped, and the count leaves the dead slot out.
  UnloadAsset(c);
  engine.Step();
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->GetClipCount(), 0);
}

// The player keeps where it found the playing clip; each change of its clips
// after a frame of play is seen on the next frame as a fresh search sees it.
TEST_F(Players, TheClipsChangingWhilePlayingAreSeenOnTheNextFrame) {
  // A row edits a player that has "idle" (1 s) at index 0 and "walk" (2 s) at index 1 and is one
  // frame into "walk".
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need comes through the argument.
    void (*change)(Animation&);
    bool playing;
    // Rows that stop the player give 0, which the checks below never reach as a length.
    float lengthAfter;  // the length the playing clip is then held to
  };
  const Case cases[] = {
      {"the same name added again plays the new clip",
       [](Animation& a) { a.AddClip(AnimationClip::Create("walk", 0.1f)); }, true, 0.1f},
      {"the clip taken out of the list stops it", [](Animation& a) { a.clips.erase(a.clips.begin() + 1); }, false,
       0.0f},
      {"an earlier clip removed keeps it playing", [](Animation& a) { a.clips.erase(a.clips.begin()); }, true, 2.0f},
      {"the clip renamed stops it", [](Animation& a) { a.clips[1].Resolve()->name = "run"; }, false, 0.0f},
      {"its slot given another clip of the name plays that one",
       [](Animation& a) { a.clips[1] = AnimationClip::Create("walk", 0.1f); }, true, 0.1f},
      {"a clip of the name as default stays unseen", [](Animation& a) { a.clip = AnimationClip::Create("walk", 0.1f); },
       true, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* anim = Object::Create("Npc")->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Create("idle", 1.0f));
    anim->AddClip(AnimationClip::Create("walk", 2.0f));
    ASSERT_TRUE(anim->Play("walk"));
    // This frame lets the player find "walk" at index 1 before the list changes under it.
    engine.Step();
    c.change(*anim);
    // Past the short clip's end, short of the long one's.
    engine.RunFor(0.5);
    // A row can keep playing and still be over by now. With a length of 0.1 the new clip has ended
    // within the 0.5 s, while with 2.0 it is still running.
    EXPECT_EQ(anim->isPlaying(), c.playing && c.lengthAfter > 0.5f);
    // One frame before the change and 30 after it make 31/60, about 0.517 s. A restart at the
    // change would give 0.5 and fall outside the tolerance.
    if (c.playing && c.lengthAfter > 0.5f) EXPECT_NEAR(anim->time(), 0.5f + 1.0f / 60.0f, 1e-3f);
  }
}

TEST_F(Players, ClipTimeIsScaledAndTheDefaultClipPlaysOnEnable) {
  Object* o = Object::Create("Door");
  // Kept inactive until the default clip is set, since enabling is the moment the player looks for
  // it.
  o->SetActive(false);
  auto* anim = o->AddComponent<Animation>();
  anim->clip = AnimationClip::Create("open", 0.5f);
  o->SetActive(true);
  EXPECT_TRUE(anim->IsPlaying("open"));
  // Two seconds of frames pass at scale 0. The clip neither ends nor moves, although it is only
  // 0.5 s long.
  Time::SetTimeScale(0.0f);
  engine.Run(120);
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_EQ(anim->time(), 0.0f);
}

// Per frame the clip's time is the sum of the frame's scaled deltas, wrapped
// by fmod past the end: a stopped and replayed player goes on by the same rule.
TEST_F(Players, AReplayedLoopAdvancesFrameByFrameOnScaledTime) {
  auto* anim = Object::Create("Npc")->AddComponent<Animation>();
  anim->AddClip(AnimationClip::Create("walk", 0.7f, WrapMode::Loop));
  anim->Play("walk");
  // 50 frames are about 0.83 s, so the 0.7 s loop has already wrapped once before the stop.
  engine.Run(50);
  anim->Stop();
  engine.Run(10);
  EXPECT_FALSE(anim->isPlaying());
  // Stopping rewinds to 0, and the ten idle frames add nothing.
  EXPECT_EQ(anim->time(), 0.0f);
  ASSERT_TRUE(anim->Play("walk"));
  // Repeats the player's sum in the same order and in float, which is what allows the exact
  // comparison below. Summing in double, or wrapping with a subtraction, could differ in the last
  // bits.
  float expected = 0.0f;
  for (const float scale : {1.0f, 0.37f, 0.0f, 2.5f}) {
    // Set before the step, so the delta read after the step is the one the player used. Scale 0
    // must hold the time still; at 2.5 the 45 frames cover 1.875 s and wrap more than once.
    Time::SetTimeScale(scale);
    for (int i = 0; i < 45; ++i) {
      engine.Step();
      expected += Time::deltaTime();
      if (expected >= 0.7f) expected = std::fmod(expected, 0.7f);
      // An assertion, so the first frame that differs ends the test instead of failing again on
      // the frames after it.
      ASSERT_EQ(anim->time(), expected) << "scale " << scale << ", frame " << i;
    }
  }
  EXPECT_TRUE(anim->IsPlaying("walk"));
}

// A player whose clip was searched for in a longer list and lost plays the
// next clip it is given from the shorter one.
TEST_F(Players, APlayerWhoseClipLeftTheListPlaysAClipOfTheShorterList) {
  auto* anim = Object::Create("Npc")->AddComponent<Animation>();
  anim->AddClip(AnimationClip::Create("idle", 1.0f, WrapMode::Loop));
  anim->AddClip(AnimationClip::Create("run", 1.0f, WrapMode::Loop));
  anim->AddClip(AnimationClip::Create("walk", 1.0f, WrapMode::Loop));
  ASSERT_TRUE(anim->Play("walk"));
  engine.Step();
  // "walk" was found at index 2 and the list now ends after index 0. A remembered index has to be
  // checked against the new size before it is used.
  anim->clips.resize(1);
  engine.Step();
  EXPECT_FALSE(anim->isPlaying());
  ASSERT_TRUE(anim->Play("idle"));
  engine.Run(10);
  EXPECT_TRUE(anim->IsPlaying("idle"));
  // Ten frames counted from zero: nothing is carried over from the lost clip.
  EXPECT_NEAR(anim->time(), 10.0f / 60.0f, 1e-5f);
}

// Starts a clip on a player from its own Update, once.
class ClipStarter : public Component {
 public:
  Ref<Animation> target;
  std::string clipName;

 protected:
  void Update() override {
    // Without a target, or with one that no longer resolves, the update does nothing.
    if (Animation* a = target.Resolve()) a->Play(clipName);
    // Clearing the target makes the call happen once; otherwise the clip would be played again on
    // each later frame.
    target = nullptr;
  }
};
ENGINE_COMPONENT(ClipStarter, Component, "Test")

// A player started during the Update pass takes that frame's delta only when
// its turn in creation order comes after the call.
TEST_F(Players, APlayerStartedDuringTheUpdatePassAdvancesInCreationOrder) {
  for (const bool starterFirst : {true, false}) {
    SCOPED_TRACE(starterFirst ? "started before its turn" : "started after its turn");
    Object* o = Object::Create("Npc");
    // Components update in the order they were added, so adding the starter before or after the
    // player decides which of them has its turn first.
    auto* before = starterFirst ? o->AddComponent<ClipStarter>() : nullptr;
    auto* anim = o->AddComponent<Animation>();
    anim->AddClip(AnimationClip::Create("walk", 1.0f, WrapMode::Loop));
    auto* starter = before ? before : o->AddComponent<ClipStarter>();
    // The starter has no target yet, so nothing plays in this frame. The call falls inside the
    // next one.
    engine.Step();
    starter->target = anim;
    starter->clipName = "walk";
    engine.Step();
    EXPECT_TRUE(anim->IsPlaying("walk"));
    // With the starter first, the player's turn is still to come and it takes the frame's delta,
    // 1/60 s. With the player first, its turn has passed and the time stays 0.
    EXPECT_EQ(anim->time(), starterFirst ? Time::deltaTime() : 0.0f);
    engine.Step();
    // The gap of one frame remains: 2/60 s against 1/60 s.
    EXPECT_EQ(anim->time(), starterFirst ? Time::deltaTime() + Time::deltaTime() : Time::deltaTime());
  }
}

// ---------------------------------------------------------------- animator

TEST_F(Players, AnAnimatorRecordsStatesPerLayerAndItsParameters) {
  auto* a = Object::Create("Card")->AddComponent<Animator>();
  EXPECT_EQ(a->CurrentState(), "");
  // Layer and start time default to 0, as the recorded "Play(Reveal,0,0)" shows.
  a->Play("Reveal");
  a->Play("Glow", 1, 0.5f);
  a->Play("Idle");
  a->SetTrigger("Show");
  a->SetBool("Open", true);
  a->SetInteger("Level", 3);
  a->SetFloat("Speed", 1.5f);
  // "Idle" has replaced "Reveal" on layer 0, while "Glow" on layer 1 is untouched by it.
  EXPECT_EQ(a->CurrentState(0), "Idle");
  EXPECT_EQ(a->CurrentState(1), "Glow");
  EXPECT_EQ(a->CurrentNormalizedTime(1), 0.5f);
  EXPECT_TRUE(a->IsTriggerSet("Show"));
  a->ResetTrigger("Show");
  EXPECT_FALSE(a->IsTriggerSet("Show"));
  EXPECT_TRUE(a->GetBool("Open"));
  EXPECT_EQ(a->GetInteger("Level"), 3);
  EXPECT_EQ(a->GetFloat("Speed"), 1.5f);
  EXPECT_FALSE(a->GetBool("Level"));  // another kind reads as unset
  EXPECT_EQ(a->CallLog()[1], "Play(Glow,1,0.5)");
  a->SetInteger("Depth", -7);
  a->SetFloat("Tilt", -0.125f);
  // Calls that change something are recorded with their arguments, defaults filled in and signs
  // kept. The reads made in between leave no entry.
  EXPECT_EQ(a->CallLog(),
            (std::vector<std::string>{"Play(Reveal,0,0)", "Play(Glow,1,0.5)", "Play(Idle,0,0)", "SetTrigger(Show)",
                                      "SetBool(Open,true)", "SetInteger(Level,3)", "SetFloat(Speed,1.5)",
                                      "ResetTrigger(Show)", "SetInteger(Depth,-7)", "SetFloat(Tilt,-0.125)"}));
}

// ---------------------------------------------------------------- skeletal view

class Skeletons : public testsupport::EngineFixture {
 protected:
  // Gives an active view of a skeleton with two skins, a 0.5 s "daiji" and a 1 s "Idle". The data
  // is assigned while the object is inactive, so activation finds it and the view comes back
  // valid.
  SkeletonGraphic* View() {
    data = SkeletonData::Create("car", {"default", "red"}, {{"daiji", 0.5f}, {"Idle", 1.0f}});
    Object* o = Object::Create("Car");
    o->SetActive(false);
    auto* v = o->AddComponent<SkeletonGraphic>();
    v->skeletonDataAsset = data;
    o->SetActive(true);
    return v;
  }
  SkeletonData* data = nullptr;
};

TEST_F(Skeletons, ANonLoopingAnimationCompletesAfterItsLength) {
  SkeletonGraphic* v = View();
  ASSERT_TRUE(v->IsValid());
  ASSERT_TRUE(v->SetAnimation(0, "daiji", false));
  // The same edge as for clips: 29 frames are short of 0.5 s and the 30th reaches it.
  engine.Run(29);
  EXPECT_FALSE(v->GetTrack(0)->complete);
  engine.Step();
  EXPECT_TRUE(v->GetTrack(0)->complete);
  EXPECT_EQ(v->GetTrack(0)->completions, 1);
  EXPECT_EQ(v->CurrentAnimation(0), "daiji");  // holds its last pose
  // Two more lengths go by without another count, since a finished animation that does not loop
  // completes once.
  engine.RunFor(1.0);
  EXPECT_EQ(v->GetTrack(0)->completions, 1);
}

TEST_F(Skeletons, LoopsCountEveryEndAndTimeScaleSpeedsThemUp) {
  SkeletonGraphic* v = View();
  v->timeScale = 2.0f;
  // Played on track 1 to show that tracks are separate: track 0 still reports no animation.
  v->SetAnimation(1, "Idle", true);
  engine.RunFor(2.0);  // 4 s of animation time
  // 4 s over a 1 s animation gives four ends. A looping track counts them but is never marked
  // complete.
  EXPECT_EQ(v->GetTrack(1)->completions, 4);
  EXPECT_FALSE(v->GetTrack(1)->complete);
  EXPECT_EQ(v->CurrentAnimation(0), "");
}

TEST_F(Skeletons, BadSkinsAnimationsAndTracksAreRefused) {
  LogCapture log;
  SkeletonGraphic* v = View();
  EXPECT_EQ(v->skin(), "default");
  EXPECT_TRUE(v->SetSkin("red"));
  EXPECT_FALSE(v->SetSkin("blue"));
  EXPECT_FALSE(v->SetAnimation(0, "Run", true));
  EXPECT_FALSE(v->SetAnimation(-1, "Idle", true));
  EXPECT_FALSE(v->SetAnimation(1000000, "Idle", true));
  // One error for each refusal: the unknown skin, the unknown animation, the negative track and
  // the track index that is too large.
  EXPECT_EQ(log.Count(LogType::Error), 4u) << log.Describe();
  // Asking for a track that was never made gives null, so callers have to check before they use
  // it.
  EXPECT_EQ(v->GetTrack(1000000), nullptr);
}

TEST_F(Skeletons, InitializeKeepsAValidSkeletonUnlessOverwritten) {
  SkeletonGraphic* v = View();
  v->SetSkin("red");
  v->SetAnimation(0, "Idle", true);
  // Without overwriting, a valid skeleton keeps its running track.
  v->Initialize(false);
  EXPECT_EQ(v->CurrentAnimation(0), "Idle");
  // New data, rebuilt: tracks cleared, initial skin back, starting animation on.
  v->skeletonDataAsset = SkeletonData::Create("bus", {"default"}, {{"animation", 2.0f}});
  v->startingAnimation = "animation";
  v->startingLoop = true;
  v->Initialize(true);
  EXPECT_EQ(v->skin(), "default");
  EXPECT_EQ(v->CurrentAnimation(0), "animation");
  EXPECT_TRUE(v->GetTrack(0)->loop);
  // Data unloaded: no longer valid, and nothing runs.
  UnloadAsset(v->skeletonDataAsset);
  EXPECT_FALSE(v->IsValid());
  engine.RunFor(3.0);
  // A 2 s loop would have ended once in these 3 s. The track can still be read, but its count has
  // not moved.
  EXPECT_EQ(v->GetTrack(0)->completions, 0);
}

// ---------------------------------------------------------------- particles

TEST_F(Players, ParticlesPlayOnActivationAndRememberTheirLastPlace) {
  Object* o = Object::Create("Burst");
  o->SetActive(false);
  auto* p = o->AddComponent<ParticleSystem>();
  // Scale and position are set before activation because starting to play is what records them.
  o->transform()->SetLocalScale(Vec3(2, 2, 2));
  o->transform()->SetPosition(Vec3(1, 2, 3));
  EXPECT_FALSE(p->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->playCount(), 1);
  EXPECT_EQ(p->lastPlayScale(), Vec3(2, 2, 2));
  EXPECT_EQ(p->lastPlayPosition(), Vec3(1, 2, 3));
  p->Stop();
  // The system has to be played again for the new place to be recorded.
  o->transform()->SetPosition(Vec3(5, 0, 0));
  p->Play();
  EXPECT_EQ(p->playCount(), 2);
  EXPECT_EQ(p->lastPlayPosition(), Vec3(5, 0, 0));
  o->SetActive(false);
  EXPECT_FALSE(p->isPlaying());
  // Activation is recorded as a "Play" of its own, while the stop caused by deactivation leaves no
  // "Stop".
  EXPECT_EQ(p->CallLog(), (Strings{"Play", "Stop", "Play"}));
}

// ---------------------------------------------------------------- audio

class Sound : public testsupport::EngineFixture {
 protected:
  // The object is active from the start, so playing on awake is switched off right away and the
  // tests decide when sound begins.
  AudioSource* Source(const char* name = "Audio") {
    auto* s = Object::Create(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    return s;
  }
};

TEST_F(Sound, AClipPlaysForItsLengthOnUnscaledTime) {
  AudioSource* s = Source();
  s->clip = AudioClip::Create("click2", 0.5f);
  s->Play();
  Time::SetTimeScale(0.0f);  // sound goes on at time scale 0
  engine.Run(29);
  EXPECT_TRUE(s->isPlaying());
  engine.Step();
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->Play();
  // Ten times the clip's length, so only looping can keep it playing.
  engine.RunFor(5.0);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sound, PauseHoldsThePlaceAndUnPauseResumesIt) {
  AudioSource* s = Source();
  s->clip = AudioClip::Create("BG0", 1.0f);
  s->Play();
  engine.RunFor(0.5);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // The 10 s spent paused do not count. The clip resumes at 0.5 s and the next half second brings
  // it to its 1 s end.
  engine.RunFor(10.0);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  engine.RunFor(0.5);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(Sound, OneShotsLayerOverTheClipAndRestartsDoNotEndThem) {
  AudioSource* s = Source();
  AudioClip* money = AudioClip::Create("money", 0.5f);
  s->PlayOneShot(money);
  engine.RunFor(0.25);
  // The 0.5 here is a volume, not a length; both shots last 0.5 s.
  s->PlayOneShot(money, 0.5f);
  EXPECT_EQ(s->oneShotsPlaying(), 2);
  EXPECT_FALSE(s->isPlaying());  // one-shots are not the clip
  // The first shot has now run its full 0.5 s and is gone, while the second is only 0.25 s in.
  engine.RunFor(0.25);
  EXPECT_EQ(s->oneShotsPlaying(), 1);
  // Stopping the source ends its one-shots as well as its clip.
  s->Stop();
  EXPECT_EQ(s->oneShotsPlaying(), 0);
}

TEST_F(Sound, EveryCallIsRecordedWithSourceClipVolumeAndPlace) {
  // The log is shared between sources, so it is emptied to make the indexes below count from this
  // test's first call.
  AudioSource::ClearGlobalLog();
  AudioSource* s = Source("Room/Speaker");
  s->transform()->SetPosition(Vec3(4, 0, 2));
  s->clip = AudioClip::Create("BG1", 60.0f);
  s->SetVolume(0.0f);  // music switched off still plays, silently
  s->Play();
  s->SetVolume(7.0f);  // clamped
  s->PlayOneShot(AudioClip::Create("click2", 0.1f), 0.5f);
  // Even a shot without a clip is recorded, with an empty clip name.
  s->PlayOneShot(nullptr);
  s->Pause();
  const auto& log = AudioSource::GlobalLog();
  // Two shots, one play and one pause; the volume changes are not entries of their own.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].call, "Play");
  EXPECT_EQ(log[0].clip, "BG1");
  EXPECT_EQ(log[0].volume, 0.0f);
  EXPECT_EQ(log[0].sourcePath, "Room/Speaker");
  EXPECT_EQ(log[0].position, Vec3(4, 0, 2));
  EXPECT_EQ(log[0].source.Resolve(), s);
  EXPECT_EQ(log[1].call, "PlayOneShot");
  // Only the shot's own 0.5 shows, with nothing left of the 7 asked for.
  EXPECT_EQ(log[1].volume, 0.5f);
  EXPECT_EQ(log[2].clip, "");
  EXPECT_EQ(log[3].call, "Pause");
}

TEST_F(Sound, PlayOnAwakeAndDeactivation) {
  Object* o = Object::Create("Fx");
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  // The clip is in place before activation, and playing on awake is left at its default, which is
  // on.
  s->clip = AudioClip::Create("lottery", 2.0f);
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // A negative listener volume is raised to 0.
  AudioListener::SetVolume(-1.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
}

// A pooled customer turns for hours: the records keep their recent calls only,
// the newest last, so a long run's memory stays flat.
TEST_F(Sound, TheCallRecordsKeepTheirRecentCallsOnly) {
  auto* anim = Object::Create("Walker")->AddComponent<Animation>();
  anim->AddClip(AnimationClip::Create("walk", 1.0f, WrapMode::Loop));
  AudioSource* s = Source();
  s->clip = AudioClip::Create("money", 0.5f);
  // Enough rounds to pass both bounds, 256 entries for the player and 4096 for the shared audio
  // log, many times over.
  for (int i = 0; i < 100000; ++i) {
    anim->Play("walk");
    s->Play();
  }
  anim->Stop();
  EXPECT_LE(anim->CallLog().size(), 256u);
  // Checked first because the index size() - 2 below would wrap around on a shorter log.
  ASSERT_GE(anim->CallLog().size(), 2u);
  EXPECT_EQ(anim->CallLog().back(), "Stop");
  EXPECT_EQ(anim->CallLog()[anim->CallLog().size() - 2], "Play(walk)");
  EXPECT_LE(AudioSource::GlobalLog().size(), 4096u);
  ASSERT_FALSE(AudioSource::GlobalLog().empty());
  EXPECT_EQ(AudioSource::GlobalLog().back().clip, "money");
}

TEST(SoundAcrossEngines, ANewEngineStartsWithAnEmptyLog) {
  {
    // Each engine has its own scope, so the first is gone before the second is made. This test
    // uses no fixture because the fixture brings an engine of its own.
    Engine e;
    auto* s = Object::Create("A")->AddComponent<AudioSource>();
    // No clip is set, and the call is still recorded.
    s->Play();
    EXPECT_EQ(AudioSource::GlobalLog().size(), 1u);
  }
  Engine e;
  EXPECT_TRUE(AudioSource::GlobalLog().empty());
}

// ---------------------------------------------------------------- sprites in the scene

TEST_F(Players, ARendererMaterialBecomesItsOwnCopyOnFirstAccess) {
  auto* a = Object::Create("A")->AddComponent<SpriteRenderer>();
  auto* b = Object::Create("B")->AddComponent<SpriteRenderer>();
  Material* shared = Material::Create(Shader::Create("UI/SequenceFrameAnimation", {ShaderProperty::Int("_Pause", 0)}));
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first access makes the copy and later ones return the same one. From then on
  // sharedMaterial() reports the copy too, while the other renderer keeps the original.
  Material* own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(a->sharedMaterial(), own);
  own->SetInt("_Pause", 1);
  EXPECT_EQ(shared->GetInt("_Pause"), 0);
  EXPECT_EQ(b->sharedMaterial(), shared);
  // Watches the copy without keeping it alive, so the last check can see that it was destroyed.
  Ref<Material> copy(own);
  a->SetSharedMaterial(nullptr);  // back to the default; the copy goes
  EXPECT_EQ(a->sharedMaterial(), Material::DefaultSprite());
  EXPECT_EQ(copy.Resolve(), nullptr);
}

TEST_F(Players, SpriteFramesStepOnScaledTime) {
  Texture* tex = Texture::Create("sheet", 64, 16);
  Object* o = Object::Create("Coin");
  o->SetActive(false);
  auto* r = o->AddComponent<SpriteRenderer>();
  auto* anim = o->AddComponent<SpriteFrameAnimation>();
  // Cuts the 64 pixel wide sheet into four squares of 16; frame 3, for example, starts at x = 48.
  for (int i = 0; i < 4; ++i)
    anim->frames.push_back(Sprite::Create("f" + std::to_string(i), tex, Rect(16.0f * i, 0, 16, 16)));
  anim->secondsPerFrame = 0.1f;
  anim->loop = false;
  o->SetActive(true);
  // The first frame is shown on activation, before the engine has stepped.
  EXPECT_EQ(r->sprite, anim->frames[0]);
  // Six frames are 0.1 s, exactly one frame length.
  engine.Run(6);
  EXPECT_EQ(anim->currentFrame(), 1);
  EXPECT_EQ(r->sprite, anim->frames[1]);
  // Four frames last 0.4 s in total, so this runs past the end. Without looping the animation
  // stops on the last index, 3.
  engine.RunFor(1.0);
  EXPECT_EQ(anim->currentFrame(), 3);
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
