#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/VersionedList.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/media/CallRecord.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// The legacy clip player, headless: it keeps which clip plays and for how
// long, on scaled time, and logs every call. A clip plays once unless its
// wrap mode (or the player's, when the player's is set) loops it;
// ClampForever holds the end and keeps playing.
class Animation : public Component {
  // What Update reads every frame comes first, beside the component's own
  // fields: a crowd's players lie apart in memory, and each line read is a
  // wait. The clip found playing: found_, and whether it was the default clip
  // (else one of clips, as clips stood at foundVersion_).
  float time_ = 0.0f;
  WrapMode wrapMode_ = WrapMode::Default;
  bool foundDefault_ = false;
  uint32_t foundVersion_ = 0;
  Ref<AnimationClip> found_;
  std::string playing_;

 public:
  // The clips by name; the default clip's name is searched after them. The
  // list's version, first in it, lies right after the fields above.
  VersionedList<Ref<AnimationClip>> clips;
  // The clip played on enabling when playAutomatically is set.
  Ref<AnimationClip> clip;
  bool playAutomatically = true;

  // Nothing plays yet: out of the Update pass until a clip starts.
  Animation() { SetUpdateAsleep(true); }

  // Restarts the named clip; an unknown name logs an error and returns false.
  bool Play(std::string_view name);
  // The default clip; false when there is none.
  bool Play();
  void Stop();
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }
  // The name of the clip playing (or played last), empty before any.
  const std::string& currentClip() const { return current_; }
  // Seconds into the clip playing.
  float time() const { return time_; }
  AnimationClip* GetClip(std::string_view name) const;
  bool HasClip(std::string_view name) const { return GetClip(name) != nullptr; }
  int GetClipCount() const;
  // Adds a clip (replacing one of the same name).
  void AddClip(const AnimationClip* clip);

  // Overrides every clip's own wrap mode unless Default.
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode);

  // "Play(Idle)", "Stop", "wrapMode=Loop", ...
  const std::vector<std::string>& CallLog() const { return log_; }

  FIELDS(Animation, field("clip", &Animation::clip), field("clips", &Animation::clips),
         field("playAutomatically", &Animation::playAutomatically), field("wrapMode", &Animation::wrapMode_))

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  WrapMode EffectiveWrap(const AnimationClip& c) const;
  bool Begin(AnimationClip& c);
  // Nothing plays from here on: the Update pass leaves the player out.
  void Halt();
  // GetClip(playing_) without the search while the clip found last is still
  // where it was: every walker's player asks for it every frame, so that test
  // is inline in Update and only the search is a call.
  AnimationClip* KeptClip();
  // After an access that could have changed clips: whether the found clip
  // still stands where it was found (then the list's version is taken).
  bool KeptSlotStands();
  AnimationClip* SearchPlayingClip();

  // Where the search found the playing clip: its slot in clips and the
  // list's size then (read only once the list was touched).
  size_t foundSlot_ = 0;
  size_t foundListSize_ = 0;

  std::string current_;
  CallRecord log_;
};
ENGINE_COMPONENT_DECL(Animation)

// The state-machine player, headless: no graph, only the last state asked
// for on each layer and the parameters, as written.
class Animator : public Component {
 public:
  struct Parameter {
    enum class Kind : uint8_t { Bool, Trigger, Int, Float } kind = Kind::Bool;
    std::string name;
    bool boolValue = false;  // Bool and Trigger (a trigger set and not reset)
    int32_t intValue = 0;
    float floatValue = 0.0f;
  };

  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetInteger(std::string_view name, int32_t value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int32_t GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  // Set and not yet reset.
  bool IsTriggerSet(std::string_view name) const;

  // The state last played on the layer, empty when none.
  std::string CurrentState(int layer = 0) const;
  float CurrentNormalizedTime(int layer = 0) const;
  const std::vector<Parameter>& parameters() const { return parameters_; }
  // "Play(Open,0,0)", "SetTrigger(Show)", ...
  const std::vector<std::string>& CallLog() const { return log_; }

 private:
  Parameter& Param(std::string_view name, Parameter::Kind kind);
  const Parameter* FindParam(std::string_view name) const;

  struct Layer {
    int layer;
    std::string state;
    float normalizedTime;
  };
  std::vector<Layer> layers_;
  std::vector<Parameter> parameters_;
  CallRecord log_;
};
ENGINE_COMPONENT_DECL(Animator)

}  // namespace engine
