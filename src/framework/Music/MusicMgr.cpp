/*
 * Plays background music on one looping source, and effects on a default source or on one the
 * caller passes in. Init must come first, as it makes the two default sources. Clips are loaded by
 * name through LoadClip and cached. Pausing sets a flag for music or effects; while it is set, new
 * play requests of that kind are dropped rather than queued. The player's sound switches act
 * through the volume, 1 or 0, so a switched-off sound still plays, silently.
 */
#include "framework/Music/MusicMgr.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Extension/TransformExtension.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

namespace {

GameSettingView Setting() {
  const auto get = GameServices::Get().GetGameSetting;
  return get ? get() : GameSettingView{};
}

}  // namespace

// The enumeration value is the index, so the order of the names matters; two values may share a
// clip, as 1 and 2 share "click1". A value outside the table gives an empty name, which
// PlayMusicEff takes as nothing to play.
std::string_view ClipNameOf(MusicEffType type) {
  static constexpr std::string_view kClips[] = {"click2", "click1",       "click1",        "roomUp",     "upSit",
                                                "upTime", "upRole",       "wishhouseClip", "unlockRoom", "lottery",
                                                "money",  "openOffec",    "goldanim",      "getStar",    "creatProp",
                                                "task",   "taskTipsClip", "techClick",     "creatProp"};
  const auto v = static_cast<int32_t>(type);
  return v >= 0 && v < static_cast<int32_t>(std::size(kClips)) ? kClips[v] : std::string_view();
}

engine::AudioSource* MusicMgr::MakePlayer(const char* name, bool loop) {
  // Made inactive, so the player is set up before it wakes and never plays on waking.
  engine::Object* child = engine::Object::Create(name, transform());
  child->SetActive(false);
  TransformExtension::LocalIdentity(child->transform());
  auto* source = child->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  child->SetActive(true);
  return source;
}

void MusicMgr::Init() {
  defaultBGAudioSource = MakePlayer("DefaultBG_Audio", true);
  engine::AudioSource* effect = MakePlayer("DefaultEffect_Audio", false);
  defaultEffectAudioSource = effect;
  // The default source is listed too, so the loops that pause and resume effects reach it along
  // with the scene players.
  allEffectAudioSourceList.emplace_back(effect);
  engine::KeepAlive(object());
}

// Returns the cached clip while its reference still resolves, otherwise loads it. A failed load
// returns null and is not cached, so the next request tries again.
engine::AudioClip* MusicMgr::LoadClip(const std::string& audioName) {
  if (auto it = allMusicDictionary.find(audioName); it != allMusicDictionary.end()) {
    if (engine::AudioClip* cached = it->second.Resolve()) return cached;
    allMusicDictionary.erase(it);  // unloaded since: load it again
  }
  engine::AudioClip* clip = AssetMgr::Ins()->LoadAsset<engine::AudioClip>(audioName, audioName);
  if (!clip) {
    engine::Log::Error("加载音效失败：" + audioName);
    return nullptr;
  }
  allMusicDictionary[audioName] = clip;
  return clip;
}

void MusicMgr::PlayMusicBG(const std::string& audioName, bool loop) {
  if (isPauseBG) return;
  engine::AudioClip* clip = LoadClip(audioName);
  engine::AudioSource* player = defaultBGAudioSource.Resolve();
  if (!player) {
    engine::Log::Error("找不到默认播放源！");
    return;
  }
  // Music starts even when switched off, at volume 0, so that ResumBG can make it audible by
  // setting the volume alone.
  player->SetVolume(Setting().isMusicOn ? 1.0f : 0.0f);
  player->loop = loop;
  player->clip = clip;
  player->Play();
}

void MusicMgr::PlayMusicEff(MusicEffType _type) {
  // The volume is set here because the overload called below leaves it alone; a direct call of
  // that overload plays at the source's current volume.
  if (engine::AudioSource* effect = defaultEffectAudioSource.Resolve())
    effect->SetVolume(Setting().isEffectOn ? 1.0f : 0.0f);
  const std::string_view name = ClipNameOf(_type);
  if (!name.empty()) PlayMusicEff(std::string(name), nullptr, false, 1.0f);
}

void MusicMgr::PlayMusicEff(const std::string& audioName, engine::AudioSource* otherAudioSource, bool loop,
                            float pitch) {
  if (isPauseEffect) return;
  // The reference must be taken before LoadClip: if the source is destroyed during the load, it
  // resolves to null, while the raw pointer would dangle. After the load the raw pointer is only
  // compared with null.
  const engine::Ref<engine::AudioSource> other(otherAudioSource);
  engine::AudioClip* clip = LoadClip(audioName);
  if (!otherAudioSource) {
    if (!clip) engine::Log::Error(audioName);
    engine::AudioSource* effect = defaultEffectAudioSource.Resolve();
    if (!effect || !clip) return;
    effect->clip = clip;
    // Loop and pitch are written on each call, since the shared source would otherwise keep the
    // values of the previous effect.
    effect->loop = loop;
    effect->SetPitch(pitch);
    effect->PlayOneShot(clip);
    return;
  }
  // The load may have run code; the scene player is looked at again.
  engine::AudioSource* scenePlayer = other.Resolve();
  if (!scenePlayer || !clip) return;
  scenePlayer->clip = clip;
  scenePlayer->loop = loop;
  scenePlayer->SetPitch(pitch);
  scenePlayer->PlayOneShot(clip);
  // A scene player is listed once, however often it plays, so that later pauses reach it. Entries
  // of destroyed players stay in the list and are skipped when they no longer resolve.
  if (std::find(allEffectAudioSourceList.begin(), allEffectAudioSourceList.end(), other) ==
      allEffectAudioSourceList.end())
    allEffectAudioSourceList.push_back(other);
}

void MusicMgr::PauseBG() {
  if (engine::AudioSource* player = defaultBGAudioSource.Resolve()) player->Pause();
  // Set even without a player, so music requests are refused until ResumBG or ResumAll.
  isPauseBG = true;
}

void MusicMgr::ResumBG() {
  if (engine::AudioSource* player = defaultBGAudioSource.Resolve()) {
    // The switch is read again, as it may have changed during the pause.
    player->SetVolume(Setting().isMusicOn ? 1.0f : 0.0f);
    player->UnPause();
  }
  isPauseBG = false;
}

void MusicMgr::PauseEffect() {
  for (const auto& ref : allEffectAudioSourceList)
    if (engine::AudioSource* player = ref.Resolve()) player->Pause();
  isPauseEffect = true;
}

// Gives every listed player the volume of the effect switch, scene players included, whatever
// volume they had before.
void MusicMgr::ResumEffect() {
  const float volume = Setting().isEffectOn ? 1.0f : 0.0f;
  if (engine::AudioSource* effect = defaultEffectAudioSource.Resolve()) effect->SetVolume(volume);
  for (const auto& ref : allEffectAudioSourceList)
    if (engine::AudioSource* player = ref.Resolve()) {
      player->SetVolume(volume);
      player->UnPause();
    }
  isPauseEffect = false;
}

void MusicMgr::PauseAll() {
  for (const auto& ref : allEffectAudioSourceList)
    if (engine::AudioSource* player = ref.Resolve()) player->Pause();
  if (engine::AudioSource* player = defaultBGAudioSource.Resolve()) player->Pause();
  isPauseBG = true;
  isPauseEffect = true;
}

// Leaves the volumes as they are, unlike ResumBG and ResumEffect, which apply the switches again.
void MusicMgr::ResumAll() {
  for (const auto& ref : allEffectAudioSourceList)
    if (engine::AudioSource* player = ref.Resolve()) player->UnPause();
  if (engine::AudioSource* player = defaultBGAudioSource.Resolve()) player->UnPause();
  isPauseBG = false;
  isPauseEffect = false;
}

ENGINE_COMPONENT_DEFINE(MusicMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(MusicMgr)

}  // namespace Tovik
