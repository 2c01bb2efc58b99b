/*
 * Steps a clip player by name and records what a state-machine player is told. Starting a clip
 * stores its name in playing_ and wakes the component; each Update turns that name back into a
 * clip, from the slot found last or by a search, then moves time_ on and applies the wrap mode.
 * Halting empties playing_ and puts the component to sleep. Animator advances nothing: it keeps
 * the latest state of each layer and a list of typed parameters. Both write their calls to log_.
 */
#include "engine/media/Animation.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/CallRecord.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

namespace {
// The texts of numbers in a call's record, written into the caller's buffer:
// a door's or a booth's animator is set many times a minute.
struct RecordNumber {
  // text views this buffer, so the object must outlive each use of text. As a temporary among
  // RecordCall's arguments it lives until that whole expression ends.
  char buf[32];
  std::string_view text;
  explicit RecordNumber(float v) {
    // %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 0 gives "0" and
    // 1234567 gives "1.23457e+06".
    const int n = std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    text = std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0);
  }
  explicit RecordNumber(int32_t v) {
    const int n = std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    text = std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0);
  }
};
}  // namespace

// ---------------------------------------------------------------- Animation

AnimationClip* Animation::GetClip(std::string_view name) const {
  // Listed clips win over the default clip of the same name, and the first match wins among
  // duplicates. Unloaded clips resolve to null and are passed over.
  for (const auto& ref : clips)
    if (AnimationClip* c = ref.Resolve(); c && c->name == name) return c;
  if (AnimationClip* c = clip.Resolve(); c && c->name == name) return c;
  return nullptr;
}

int Animation::GetClipCount() const {
  // Counts list entries still loaded; the default clip counts only if it is listed too.
  int n = 0;
  for (const auto& ref : clips)
    if (ref.IsAlive()) ++n;
  return n;
}

void Animation::AddClip(const AnimationClip* c) {
  if (!c) return;
  // Entries with this name go first, so the new clip, added at the end, is the one a search finds.
  // Unloaded entries stay, as their names can't be read. Since playback goes by name, replacing
  // the playing clip lets time_ run on against the new clip's length.
  erase_if(clips, [&](const Ref<AnimationClip>& r) {
    const AnimationClip* x = r.Resolve();
    return x && x->name == c->name;
  });
  clips.push_back(Ref<AnimationClip>(c));
}

WrapMode Animation::EffectiveWrap(const AnimationClip& c) const {
  // May still return Default when neither side sets a mode; Update treats that as Once.
  return wrapMode_ != WrapMode::Default ? wrapMode_ : c.wrapMode;
}

void Animation::SetWrapMode(WrapMode mode) {
  wrapMode_ = mode;
  // NameOf gives null for a value outside the enum, logged as "?".
  const std::string* name = EngineEnumInfo(TypeTag<WrapMode>{}).NameOf(static_cast<int64_t>(mode));
  RecordCall(log_, "wrapMode=" + (name ? *name : std::string("?")));
}

// Starts from zero even if the same clip is already playing. current_ is stored apart from
// playing_ because Halt clears only the latter, and currentClip must still name the last clip.
bool Animation::Begin(AnimationClip& c) {
  playing_ = c.name;
  current_ = c.name;
  time_ = 0.0f;
  // An unnamed clip plays as nothing (isPlaying is false), so it needs no frames.
  SetUpdateAsleep(playing_.empty());
  return true;
}

void Animation::Halt() {
  // time_ is left alone, so a clip unloaded midway leaves its last time readable; callers that
  // want zero set it themselves.
  playing_.clear();
  SetUpdateAsleep(true);
}

bool Animation::Play(std::string_view name) {
  RecordCall(log_, "Play(", name, ")");
  AnimationClip* c = GetClip(name);
  // On an unknown name whatever was playing goes on undisturbed.
  if (!c) {
    Log::Error("Animation.Play: no clip '" + std::string(name) + "' on '" + object()->Path() + "'");
    return false;
  }
  return Begin(*c);
}

bool Animation::Play() {
  RecordCall(log_, "Play()");
  // Only the default clip is tried, never the list, and a missing one returns false without an
  // error in the log.
  AnimationClip* c = clip.Resolve();
  return c ? Begin(*c) : false;
}

void Animation::Stop() {
  RecordCall(log_, "Stop");
  Halt();
  time_ = 0.0f;
}

void Animation::OnEnable() {
  // Testing the clip first keeps a player without a default clip from recording a "Play()" that
  // starts nothing.
  if (playAutomatically && clip.IsAlive()) Play();
}

namespace {
// The kept clip's name against the one playing, every frame. Clip names are
// short: a compare of a fixed size is a load or two, where the general one
// is a call.
bool SameName(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  const char* x = a.data();
  const char* y = b.data();
  switch (n) {
    case 0:
      return true;
    case 1:
      return std::memcmp(x, y, 1) == 0;
    case 2:
      return std::memcmp(x, y, 2) == 0;
    case 3:
      return std::memcmp(x, y, 3) == 0;
    case 4:
      return std::memcmp(x, y, 4) == 0;
    case 5:
      return std::memcmp(x, y, 5) == 0;
    case 6:
      return std::memcmp(x, y, 6) == 0;
    case 7:
      return std::memcmp(x, y, 7) == 0;
    case 8:
      return std::memcmp(x, y, 8) == 0;
    default:
      return std::memcmp(x, y, n) == 0;
  }
}
}  // namespace

inline AnimationClip* Animation::KeptClip() {
  // The steady frame reads the list's version beside these fields, not its elements.
  if (clips.version() != foundVersion_ && !KeptSlotStands()) return nullptr;
  // The list's version says nothing about the separate clip field, so a match on the default clip
  // is checked against that field directly.
  if (foundDefault_ && !(clip == found_)) return nullptr;
  // An unchanged slot is not enough: the clip may have been unloaded or renamed, or Begin may have
  // put another name in playing_. Either way null sends Update to the search.
  AnimationClip* c = found_.Resolve();
  return c && SameName(c->name, playing_) ? c : nullptr;
}

// Out of line, as is the search: the list was touched since the clip was
// found, so the slot is read as it always was, the cheap tests first.
[[gnu::noinline]] bool Animation::KeptSlotStands() {
  // The size test must come first: foundSlot_ was below foundListSize_ when found, so an equal
  // size keeps the index in range.
  if (clips.size() != foundListSize_) return false;
  if (!foundDefault_ && !(std::as_const(clips)[foundSlot_] == found_)) return false;
  // Taking the new version lets the next frame pass KeptClip's cheap test again.
  foundVersion_ = clips.version();
  return true;
}

// Out of line, so the kept clip's test in Update saves no registers for it.
[[gnu::noinline]] AnimationClip* Animation::SearchPlayingClip() {
  // Searched as GetClip does, remembering the slot.
  const VersionedList<Ref<AnimationClip>>& list = clips;
  // The fields start out as for the default clip, so the last lookup need only set found_, and a
  // miss leaves found_ null.
  found_ = nullptr;
  foundDefault_ = true;
  foundSlot_ = 0;
  foundListSize_ = list.size();
  foundVersion_ = list.version();
  for (size_t i = 0; i < list.size(); ++i)
    if (AnimationClip* c = list[i].Resolve(); c && c->name == playing_) {
      found_ = c;
      foundDefault_ = false;
      foundSlot_ = i;
      return c;
    }
  if (AnimationClip* c = clip.Resolve(); c && c->name == playing_) {
    found_ = c;
    return c;
  }
  return nullptr;
}

void Animation::Update() {
  if (playing_.empty()) return;
  AnimationClip* c = KeptClip();
  if (!c) c = SearchPlayingClip();
  if (!c) {  // unloaded while playing
    Halt();
    return;
  }
  time_ += Time::deltaTime();
  const float length = c->length();
  switch (EffectiveWrap(*c)) {
    case WrapMode::Loop:
    case WrapMode::PingPong:
      // fmod keeps the overshoot: at length 0.5, a time of 1.25 becomes 0.25, however many loops
      // one frame spans. The length test keeps out fmod by zero, which is NaN and would stick in
      // time_.
      if (length > 0.0f && time_ >= length) time_ = std::fmod(time_, length);
      break;
    case WrapMode::ClampForever:
      if (time_ > length) time_ = length;
      break;
    case WrapMode::Default:
    case WrapMode::Once:
      // The tolerance ends a clip whose summed frame times fall a hair short of its length,
      // instead of one frame later.
      if (time_ >= length - static_cast<float>(Time::kTolerance)) {
        Halt();
        time_ = 0.0f;
      }
      break;
  }
}

// ---------------------------------------------------------------- Animator

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  RecordCall(log_, "Play(", state, ",", RecordNumber(layer).text, ",", RecordNumber(normalizedTime).text, ")");
  // One entry per layer number, overwritten on replay. Numbers need not be consecutive; an unused
  // one adds an entry.
  for (Layer& l : layers_)
    if (l.layer == layer) {
      l.state.assign(state);
      l.normalizedTime = normalizedTime;
      return;
    }
  layers_.push_back(Layer{layer, std::string(state), normalizedTime});
}

// Finds or adds the parameter and sets its kind; values of other kinds stay but are no longer
// readable. After SetFloat("x", 1.5) and SetInteger("x", 2), GetFloat("x") is 0. The reference
// lasts only until parameters_ grows, so setters write through it at once.
Animator::Parameter& Animator::Param(std::string_view name, Parameter::Kind kind) {
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p.kind = kind;
      return p;
    }
  Parameter& p = parameters_.emplace_back();
  p.name = std::string(name);
  p.kind = kind;
  return p;
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  RecordCall(log_, "SetBool(", name, ",", value ? "true" : "false", ")");
  Param(name, Parameter::Kind::Bool).boolValue = value;
}
void Animator::SetTrigger(std::string_view name) {
  RecordCall(log_, "SetTrigger(", name, ")");
  Param(name, Parameter::Kind::Trigger).boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
  // Resetting an unknown trigger adds it, unset, to the parameters.
  RecordCall(log_, "ResetTrigger(", name, ")");
  Param(name, Parameter::Kind::Trigger).boolValue = false;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
  RecordCall(log_, "SetInteger(", name, ",", RecordNumber(value).text, ")");
  Param(name, Parameter::Kind::Int).intValue = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  RecordCall(log_, "SetFloat(", name, ",", RecordNumber(value).text, ")");
  Param(name, Parameter::Kind::Float).floatValue = value;
}

bool Animator::GetBool(std::string_view name) const {
  // The kind must match as well as the name, so a set trigger reads false here and a Bool reads
  // false in IsTriggerSet.
  const Parameter* p = FindParam(name);
  return p && p->kind == Parameter::Kind::Bool && p->boolValue;
}
bool Animator::IsTriggerSet(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p && p->kind == Parameter::Kind::Trigger && p->boolValue;
}
int32_t Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p && p->kind == Parameter::Kind::Int ? p->intValue : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p && p->kind == Parameter::Kind::Float ? p->floatValue : 0.0f;
}

std::string Animator::CurrentState(int layer) const {
  for (const Layer& l : layers_)
    if (l.layer == layer) return l.state;
  return {};
}

float Animator::CurrentNormalizedTime(int layer) const {
  for (const Layer& l : layers_)
    if (l.layer == layer) return l.normalizedTime;
  return 0.0f;
}

ENGINE_COMPONENT_DEFINE(Animation, Component, "engine")
ENGINE_COMPONENT_DEFINE(Animator, Component, "engine")

}  // namespace engine
