#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/media/AudioClip.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

class AudioSource;

// One call on an audio source, in the engine-wide audio log.
struct AudioEvent {
  Ref<AudioSource> source;
  std::string sourcePath;  // the source's object path at the call
  std::string call;        // "Play", "PlayOneShot", "Stop", "Pause", "UnPause"
  std::string clip;        // the clip's name, empty when none
  float volume = 0.0f;     // the source's volume (times the one-shot's scale)
  Vec3 position;           // the source's world position (3D sounds)
};

// A sound player, headless: it keeps what plays, on unscaled time (sound goes
// on at time scale 0), and records every call.
class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  // 0 is a 2D sound, 1 fully 3D.
  float spatialBlend = 0.0f;

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // clamped to [-3, 3]; playback runs |pitch| times as fast

  // Restarts the clip from its beginning (a source without a clip records the call and plays nothing).
  void Play();
  // Layers a clip over whatever plays; volumeScale multiplies the volume.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
  // Ends the clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();

  // The clip started by Play is still sounding (not paused, not past its end unless looping).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // One-shots still sounding.
  int oneShotsPlaying() const;
  // Seconds into the clip (wrapped when looping).
  float time() const;

  // Every call of every source of this engine, in call order.
  static const std::vector<AudioEvent>& GlobalLog();
  static void ClearGlobalLog();

  FIELDS(AudioSource, field("clip", &AudioSource::clip), field("loop", &AudioSource::loop),
         field("mute", &AudioSource::mute), field("playOnAwake", &AudioSource::playOnAwake),
         field("volume", &AudioSource::volume_), field("pitch", &AudioSource::pitch_),
         field("spatialBlend", &AudioSource::spatialBlend))

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Record(const char* call, const AudioClip* c, float volume);
  // Seconds of playback since start, pauses left out, at the pitch's rate.
  double Played(double startedAt) const;
  double Length(const AudioClip* c) const;

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0.0;
  double pausedAt_ = 0.0;
  struct OneShot {
    Ref<AudioClip> clip;
    double startedAt;
  };
  std::vector<OneShot> oneShots_;
};
ENGINE_COMPONENT_DECL(AudioSource)

// The ear of the scene. The engine-wide volume and pause are kept for tests;
// nothing is mixed headless.
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float v);  // clamped to [0, 1]
  static bool pause();
  static void SetPause(bool paused);
};
ENGINE_COMPONENT_DECL(AudioListener)

}  // namespace engine
