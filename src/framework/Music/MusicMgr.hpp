#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/media/Audio.hpp"
#include "engine/media/AudioClip.hpp"
#include "engine/scene/Fields.hpp"
#include "framework/Records/MusicEffType.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The clip of an effect kind; empty for a value outside the enumeration.
std::string_view ClipNameOf(MusicEffType type);

// Background music on a looping player and one-shot effects on an effect
// player (or on a player in the scene, for 3D sounds). Clips load by name from
// the bundle of the same name and stay cached for the run. Volume follows the
// player's two sound switches: full when on, silent when off.
class MusicMgr : public Singleton<MusicMgr> {
 public:
  engine::Ref<engine::AudioSource> defaultBGAudioSource;
  engine::Ref<engine::AudioSource> defaultEffectAudioSource;
  std::unordered_map<std::string, engine::Ref<engine::AudioClip>> allMusicDictionary;
  // The effect player and every scene player that has played an effect.
  std::vector<engine::Ref<engine::AudioSource>> allEffectAudioSourceList;
  // While set, PlayMusicBG is ignored.
  bool isPauseBG = false;
  // While set, effects are dropped (not queued).
  bool isPauseEffect = false;

  bool IsPauseBG() const { return isPauseBG; }
  void SetIsPauseBG(bool value) { isPauseBG = value; }

  // Makes the two players under this object and keeps it alive across scene loads.
  void Init();
  // The cached clip, else the asset audioName of the bundle audioName; a miss
  // logs "加载音效失败：" + name and is tried again next time.
  engine::AudioClip* LoadClip(const std::string& audioName);
  void PreLoadClip() { LoadClip("click"); }
  // Starts music from its beginning, also when it is playing already.
  void PlayMusicBG(const std::string& audioName, bool loop);
  void PlayMusicEff(MusicEffType _type);
  // Once on the effect player, layered over what plays, or on the given scene
  // player (whose volume is left as it is), which then pauses and resumes with the effects.
  void PlayMusicEff(const std::string& audioName, engine::AudioSource* otherAudioSource, bool loop, float pitch);
  void PlayMusicEff3D(const std::string& audioName, engine::AudioSource* otherAudioSource) {
    PlayMusicEff(audioName, otherAudioSource, false, 1.0f);
  }
  void PauseBG();
  void ResumBG();
  void PauseEffect();
  void ResumEffect();
  void PauseAll();
  void ResumAll();
  void RestartMusic() { allEffectAudioSourceList.clear(); }

  FIELDS(MusicMgr, field("defaultBGAudioSource", &MusicMgr::defaultBGAudioSource),
         field("defaultEffectAudioSource", &MusicMgr::defaultEffectAudioSource))

 private:
  engine::AudioSource* MakePlayer(const char* name, bool loop);
};
ENGINE_COMPONENT_DECL(MusicMgr)
SINGLETON_DECL(MusicMgr)

}  // namespace Tovik
