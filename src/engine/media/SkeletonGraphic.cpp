/*
 * Plays named animations on numbered tracks without drawing anything: a track holds a copied name
 * and length plus its own clock, and Update moves the clocks on by scaled time. Initialize must
 * succeed before SetSkin or SetAnimation accept anything, since both check valid_ and resolve the
 * data asset again. These calls and the clear calls record themselves before doing their work, so
 * refused calls are recorded too.
 */
#include "engine/media/SkeletonGraphic.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/CallRecord.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

void SkeletonGraphic::Awake() {
  if (skeletonDataAsset.IsAlive()) Initialize(false);
}

void SkeletonGraphic::Initialize(bool overwrite) {
  RecordCall(log_, std::string("Initialize(") + (overwrite ? "true" : "false") + ")");
  // Keeping a valid skeleton also keeps its tracks and skin as they are. If the data asset has
  // died, the rebuild runs even without overwrite.
  if (valid_ && !overwrite && skeletonDataAsset.IsAlive()) return;
  tracks_.clear();
  skin_.clear();
  SkeletonData* data = skeletonDataAsset.Resolve();
  valid_ = data != nullptr;
  if (!data) return;
  // An initial skin the data lacks falls back to "default" without an error, and "default" itself
  // is not looked up.
  skin_ = data->HasSkin(initialSkinName) ? initialSkinName : std::string("default");
  // valid_ must already be set here, because SetAnimation tests it. A failed start leaves the
  // skeleton valid with no tracks.
  if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
  RecordCall(log_, "SetSkin(" + std::string(name) + ")");
  SkeletonData* data = skeletonDataAsset.Resolve();
  if (!valid_ || !data || !data->HasSkin(name)) {
    Log::Error("SkeletonGraphic.SetSkin: no skin '" + std::string(name) + "' on '" + object()->Path() + "'");
    return false;
  }
  skin_ = std::string(name);
  return true;
}

bool SkeletonGraphic::SetAnimation(int track, std::string_view name, bool loop) {
  RecordCall(log_,
             "SetAnimation(" + std::to_string(track) + "," + std::string(name) + "," + (loop ? "true" : "false") + ")");
  SkeletonData* data = skeletonDataAsset.Resolve();
  const SkeletonData::Animation* anim = valid_ && data ? data->FindAnimation(name) : nullptr;
  if (track < 0 || !anim) {
    Log::Error("SkeletonGraphic.SetAnimation: no animation '" + std::string(name) + "' on track " +
               std::to_string(track) + " of '" + object()->Path() + "'");
    return false;
  }
  // Track counts come from game code; a bounded list keeps a wild index from allocating without end.
  constexpr int kMaxTracks = 64;
  if (track >= kMaxTracks) {
    Log::Error("SkeletonGraphic.SetAnimation: track " + std::to_string(track) + " is beyond " +
               std::to_string(kMaxTracks - 1));
    return false;
  }
  // Starting track 2 first gives size 3; tracks 0 and 1 have empty names, which Update skips.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  Track& t = tracks_[static_cast<size_t>(track)];
  t = Track{};
  t.animation = anim->name;
  t.loop = loop;
  t.duration = anim->duration;
  return true;
}

void SkeletonGraphic::ClearTrack(int track) {
  RecordCall(log_, "ClearTrack(" + std::to_string(track) + ")");
  // The slot is emptied but not removed, so higher tracks keep their indices.
  if (track >= 0 && static_cast<size_t>(track) < tracks_.size()) tracks_[static_cast<size_t>(track)] = Track{};
}

void SkeletonGraphic::ClearTracks() {
  RecordCall(log_, "ClearTracks");
  tracks_.clear();
}

std::string SkeletonGraphic::CurrentAnimation(int track) const {
  const Track* t = GetTrack(track);
  return t ? t->animation : std::string();
}

const SkeletonGraphic::Track* SkeletonGraphic::GetTrack(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return &tracks_[static_cast<size_t>(track)];
}

void SkeletonGraphic::Update() {
  if (!IsValid()) return;
  const float dt = Time::deltaTime() * timeScale;
  // Written as a negation so that NaN stops here as well as a zero or negative step.
  if (!(dt > 0.0f)) return;
  const float tolerance = static_cast<float>(Time::kTolerance);
  for (Track& t : tracks_) {
    if (t.animation.empty() || t.complete) continue;
    t.time += dt;
    // A zero length must not reach the division below. When looping, it counts one completion per
    // update.
    if (t.duration <= 0.0f) {
      ++t.completions;
      if (!t.loop) t.complete = true;
      t.time = 0.0f;
      continue;
    }
    if (t.time < t.duration - tolerance) continue;
    if (!t.loop) {
      ++t.completions;
      t.complete = true;
      t.time = t.duration;
      continue;
    }
    // Every end that fell within this frame counts once.
    const float ends = std::floor((t.time + tolerance) / t.duration);
    t.completions += static_cast<int>(ends);
    // With duration 0.5 and time 1.2, ends is 2 and 0.2 remains. An end taken slightly early
    // leaves a negative remainder, which max lifts to 0.
    t.time = std::max(0.0f, t.time - ends * t.duration);
  }
}

ENGINE_COMPONENT_DEFINE(SkeletonGraphic, Component, "engine")

}  // namespace engine
