#include "engine/media/Audio.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.hpp"
#include "engine/media/CallRecord.hpp"
#include "engine/media/WorldLocal.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

namespace {

struct AudioState {
  std::vector<AudioEvent> log;
  std::vector<AudioEvent> spareEvents;  // dropped from the log, written over by later calls
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
};

AudioState& State() { return WorldLocal<AudioState>(); }
double Now() { return Time::unscaledTimeAsDouble(); }
float Clamp(float v, float lo, float hi) { return std::isnan(v) ? lo : std::clamp(v, lo, hi); }

}  // namespace

void AudioSource::SetVolume(float v) { volume_ = Clamp(v, 0.0f, 1.0f); }
void AudioSource::SetPitch(float p) { pitch_ = Clamp(p, -3.0f, 3.0f); }

void AudioSource::Record(const char* call, const AudioClip* c, float volume) {
  // Kept to its recent calls: a long run plays sounds for hours, and every
  // sale rings one, so the entry's texts are written into an old entry's.
  AudioState& state = State();
  RecordCallInPlace(state.log, state.spareEvents, 1024, [&](AudioEvent& e) {
    e.source = Ref<AudioSource>(this);
    object()->WritePath(e.sourcePath);
    e.call.assign(call);
    if (c)
      e.clip.assign(c->name);
    else
      e.clip.clear();
    e.volume = volume;
    e.position = transform()->position();
  });
}

double AudioSource::Played(double startedAt) const {
  const double end = paused_ ? pausedAt_ : Now();
  return std::max(0.0, end - startedAt) * std::fabs(static_cast<double>(pitch_));
}

double AudioSource::Length(const AudioClip* c) const { return c ? static_cast<double>(c->length()) : 0.0; }

void AudioSource::Play() {
  AudioClip* c = clip.Resolve();
  Record("Play", c, volume_);
  playing_ = c != nullptr;
  paused_ = false;
  startedAt_ = Now();
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  Record("PlayOneShot", oneShot, volume_ * Clamp(volumeScale, 0.0f, std::numeric_limits<float>::max()));
  if (!oneShot) return;
  // Finished layers go first, so a source that plays effects all day keeps a short list.
  std::erase_if(oneShots_, [this](const OneShot& s) { return Played(s.startedAt) >= Length(s.clip.Resolve()); });
  if (paused_) {
    // A layer started while paused waits with the rest.
    oneShots_.push_back(OneShot{Ref<AudioClip>(oneShot), pausedAt_});
    return;
  }
  oneShots_.push_back(OneShot{Ref<AudioClip>(oneShot), Now()});
}

void AudioSource::Stop() {
  Record("Stop", clip.Resolve(), volume_);
  playing_ = false;
  paused_ = false;
  oneShots_.clear();
}

void AudioSource::Pause() {
  Record("Pause", clip.Resolve(), volume_);
  if (paused_) return;
  paused_ = true;
  pausedAt_ = Now();
}

void AudioSource::UnPause() {
  Record("UnPause", clip.Resolve(), volume_);
  if (!paused_) return;
  // Shift every start by the pause, so playback resumes where it stopped.
  const double gap = Now() - pausedAt_;
  startedAt_ += gap;
  for (OneShot& s : oneShots_) s.startedAt += gap;
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  const AudioClip* c = clip.Resolve();
  if (!c) return false;
  if (loop) return true;
  if (pitch_ == 0.0f) return true;  // a stopped tape never ends
  return Played(startedAt_) < Length(c) - Time::kTolerance;
}

int AudioSource::oneShotsPlaying() const {
  if (paused_) return 0;
  int n = 0;
  for (const OneShot& s : oneShots_)
    if (Played(s.startedAt) < Length(s.clip.Resolve()) - Time::kTolerance) ++n;
  return n;
}

float AudioSource::time() const {
  if (!playing_) return 0.0f;
  const AudioClip* c = clip.Resolve();
  const double len = Length(c);
  double t = Played(startedAt_);
  if (loop && len > 0.0) t = std::fmod(t, len);
  return static_cast<float>(std::min(t, len));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip.IsAlive()) Play();
}

// An inactive source falls silent.
void AudioSource::OnDisable() {
  playing_ = false;
  paused_ = false;
  oneShots_.clear();
}

const std::vector<AudioEvent>& AudioSource::GlobalLog() { return State().log; }
void AudioSource::ClearGlobalLog() { State().log.clear(); }

float AudioListener::volume() { return State().listenerVolume; }
void AudioListener::SetVolume(float v) { State().listenerVolume = Clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return State().listenerPaused; }
void AudioListener::SetPause(bool paused) { State().listenerPaused = paused; }

ENGINE_COMPONENT_DEFINE(AudioSource, Component, "engine")
ENGINE_COMPONENT_DEFINE(AudioListener, Component, "engine")

}  // namespace engine
