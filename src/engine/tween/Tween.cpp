/*
 * Plays tweens and sequences. A maker wraps its target in a driver that reads and writes the
 * value, stores it in a record of the world's tween list and returns a handle of index and
 * generation. Each frame the list's update walks the records in creation order, turns time into
 * eased progress and has the driver write it; a sequence instead drives its children from its own
 * timeline. Start values are read at the first play, not at creation. Killing only marks a record;
 * the sweep after the walk frees it, so records stay valid through callbacks.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"
#include "engine/tween/EaseCurves.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

// Due tests allow this much, as every clock of the frame loop does.
constexpr double kEndTolerance = Time::kTolerance;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return Vec3::LerpUnclamped(a, b, t); }

std::string WhatOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

Vec3 GetLocalScale(const Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, const Vec3& v) { t.SetLocalScale(v); }
Vec3 GetLocalPosition(const Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, const Vec3& v) { t.SetLocalPosition(v); }
Vec3 GetPosition(const Transform& t) { return t.position(); }
void SetPosition(Transform& t, const Vec3& v) { t.SetPosition(v); }
float GetLocalX(const Transform& t) { return t.localPosition().x; }
// Rereads the whole position at each write and changes one axis, so an X and a Y tween can run on
// one transform together.
void SetLocalX(Transform& t, const float& x) {
  Vec3 p = t.localPosition();
  p.x = x;
  t.SetLocalPosition(p);
}
float GetLocalY(const Transform& t) { return t.localPosition().y; }
void SetLocalY(Transform& t, const float& y) {
  Vec3 p = t.localPosition();
  p.y = y;
  t.SetLocalPosition(p);
}

// What a tween animates: reads start values, writes values along the way.
struct Driver {
  virtual ~Driver() = default;
  // The calls that read or write the value use the target unchecked, so callers ask this first;
  // ApplyIfAlive makes the check itself.
  virtual bool Alive() const = 0;
  virtual void Capture() = 0;
  virtual void Apply(float eased, float linear) = 0;
  // Writes the stored end value itself, since a + (b - a) * 1 in floats can miss b.
  virtual void ApplyEnd() = 0;
  virtual void WriteStart() = 0;
  virtual Object* TargetObject() const = 0;
  // Apply unless the target has gone (then false, nothing written): one call
  // where the steady frame would make two.
  virtual bool ApplyIfAlive(float eased, float linear) {
    if (!Alive()) return false;
    Apply(eased, linear);
    return true;
  }
};

// The getter and setter are template arguments, so the steady frame's write
// is one virtual call with the setter inlined into it.
template <class V, V (*Get)(const Transform&), void (*Set)(Transform&, const V&)>
struct TransformDriver : Driver {
  TransformDriver(Transform* t, V endValue) : target(t), end(endValue) {}

  bool Alive() const override { return target.IsAlive(); }
  void Capture() override { start = Get(*target.Resolve()); }
  void Apply(float eased, float) override { Set(*target.Resolve(), Lerp(start, end, eased)); }
  bool ApplyIfAlive(float eased, float) override {
    Transform* t = target.Resolve();
    if (!t) return false;
    Set(*t, Lerp(start, end, eased));
    return true;
  }
  void ApplyEnd() override { Set(*target.Resolve(), end); }
  void WriteStart() override { Set(*target.Resolve(), start); }
  Object* TargetObject() const override {
    Transform* t = target.Resolve();
    return t ? t->object() : nullptr;
  }

  Ref<Transform> target;
  V start{};
  V end;
};

// Moves along the eased line from start to end and adds the hops on top, timed by linear progress
// so that each hop lasts equally long whatever the ease.
struct JumpDriver : Driver {
  JumpDriver(Transform* t, Vec3 e, float h, int n) : target(t), end(e), height(h), jumps(std::max(1, n)) {}

  bool Alive() const override { return target.IsAlive(); }
  void Capture() override { start = target.Resolve()->position(); }
  void Apply(float eased, float linear) override {
    const float phase = linear * static_cast<float>(jumps);
    const float s = phase - std::floor(phase);
    Vec3 p = Lerp(start, end, eased);
    // A parabola with 0 at both ends of a hop and height at its middle. With 2 jumps, linear 0.25
    // gives phase 0.5, s 0.5 and a lift of height * 4 * 0.25, the full height.
    p.y += height * 4.0f * s * (1.0f - s);
    target.Resolve()->SetPosition(p);
  }
  void ApplyEnd() override { target.Resolve()->SetPosition(end); }
  void WriteStart() override { target.Resolve()->SetPosition(start); }
  Object* TargetObject() const override {
    Transform* t = target.Resolve();
    return t ? t->object() : nullptr;
  }

  Ref<Transform> target;
  Vec3 start;
  Vec3 end;
  float height;
  int jumps;
};

// Runs through random rotation offsets around the start rotation, fading to none. There are about
// duration * vibrato segments, at least one: 0.5 s at vibrato 10 gives 5 segments between 6
// points.
struct ShakeDriver : Driver {
  ShakeDriver(Transform* t, float duration, Vec3 s, int vibrato, uint64_t seed)
      : target(t), strength(s), rng(seed, 0x7ea5e) {
    const float shakes = std::max(0.0f, duration) * static_cast<float>(std::max(1, vibrato));
    count = std::max(1, static_cast<int>(std::lround(shakes)));
  }

  bool Alive() const override { return target.IsAlive(); }
  // The path is drawn once, at the first play; a restart replays the same shake.
  void Capture() override {
    start = target.Resolve()->localRotation();
    if (!points.empty()) return;
    for (int i = 0; i < count; ++i) {
      const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(count);
      points.push_back(Vec3(rng.Range(-1.0f, 1.0f) * strength.x, rng.Range(-1.0f, 1.0f) * strength.y,
                            rng.Range(-1.0f, 1.0f) * strength.z) *
                       fade);
    }
    // The closing zero point brings the rotation back to start and gives points[i + 1] a value for
    // the last segment.
    points.push_back(Vec3());
  }
  void Apply(float eased, float) override {
    const float u = eased * static_cast<float>(count);
    // At eased 1, u equals count; clamping keeps i at count - 1 and leaves a fraction of 1, which
    // lands on the closing zero point.
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, count - 1);
    const Vec3 offset = Lerp(points[i], points[i + 1], u - static_cast<float>(i));
    target.Resolve()->SetLocalRotation(start * Quat::Euler(offset));
  }
  void ApplyEnd() override { target.Resolve()->SetLocalRotation(start); }
  void WriteStart() override { target.Resolve()->SetLocalRotation(start); }
  Object* TargetObject() const override {
    Transform* t = target.Resolve();
    return t ? t->object() : nullptr;
  }

  Ref<Transform> target;
  Quat start;
  Vec3 strength;
  Pcg32 rng;
  int count = 1;
  std::vector<Vec3> points;
};

// Animates a float through functions the caller supplies. A null target counts as alive, so such a
// tween relies on its link to stop when an object goes.
struct FloatDriver : Driver {
  bool Alive() const override { return target.IsNull() || target.IsAlive(); }
  void Capture() override { start = get(target.Resolve()); }
  void Apply(float eased, float) override { set(target.Resolve(), Lerp(start, end, eased)); }
  void ApplyEnd() override { set(target.Resolve(), end); }
  void WriteStart() override { set(target.Resolve(), start); }
  Object* TargetObject() const override {
    Component* c = target.Resolve();
    return c ? c->object() : nullptr;
  }

  Ref<Component> target;  // null: a free getter and setter
  std::function<float(Component*)> get;
  std::function<void(Component*, float)> set;
  float start = 0.0f;
  float end = 0.0f;
};

}  // namespace

// ---------------------------------------------------------------- the list

// What every frame's update reads comes first, so a playing tween costs few cache lines.
struct TweenData {
  // State.
  bool killed = false;
  bool playing = true;
  // Set when the last loop ends. On a child it also marks the end as applied, so its callback does
  // not run again each frame.
  bool complete = false;
  // Set once and kept through restarts, so a restart returns to the first start value.
  bool captured = false;
  bool isSequence = false;
  bool hasLink = false;
  // The link is the target's object: the target's own check covers it.
  bool linkIsTarget = false;
  bool unscaled = false;
  bool autoKill = true;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: forever
  int completedLoops = 0;
  // Generation 0 means no parent: slot generations start at 1.
  Tween parent;  // the sequence that drives it, if any
  double duration = 0.0;
  double elapsed = 0.0;
  int64_t holdFrame = -1;  // restarted during this frame's update: wait a frame
  std::unique_ptr<Driver> driver;
  Ref<Object> link;

  uint64_t order = 0;  // creation order
  std::function<void()> onComplete;

  // Sequence timeline; nested tweens know their sequence.
  struct Item {
    Tween tween;
    double start = 0.0;
  };
  std::vector<Item> items;
  double lastItemStart = 0.0;
};

class TweenManager {
 public:
  static TweenManager& Current();
  ~TweenManager();

  // Null for a handle that is out of range, from an earlier use of the slot, or already killed,
  // even while the killed record waits for the sweep.
  TweenData* Get(const Tween& t) const {
    if (t.index_ >= slots_.size()) return nullptr;
    const Slot& s = slots_[t.index_];
    return s.generation == t.generation_ && s.data && !s.data->killed ? s.data : nullptr;
  }
  // Dead also once the target or link has gone.
  TweenData* GetAlive(const Tween& t) const {
    TweenData* d = Get(t);
    return d && TargetsAlive(*d) ? d : nullptr;
  }

  template <class H>
  H Create(std::unique_ptr<Driver> driver, double duration, bool isSequence) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.push_back(Slot{});
    }
    Slot& s = slots_[index];
    s.data = &Record(index);  // a fresh or reset record
    TweenData& d = *s.data;
    d.order = nextOrder_++;
    d.isSequence = isSequence;
    d.duration = std::max(0.0, duration);
    d.ease = isSequence ? Ease::Linear : Ease::OutQuad;
    if (driver) {
      if (Object* o = driver->TargetObject()) {
        d.link = Ref<Object>(o);
        d.hasLink = true;
        d.linkIsTarget = true;
      }
    }
    d.driver = std::move(driver);
    order_.push_back(&d);
    ++live_;
    return H(index, s.generation);
  }

  bool TargetsAlive(const TweenData& d) const {
    if (d.hasLink && !d.link.IsAlive()) return false;
    return !d.driver || d.driver->Alive();
  }

  // Marks the tween and its children and frees nothing but the callback, so it may be called from
  // inside a tween's own setter. Callers that still want onComplete to run must copy it first.
  void Kill(TweenData& d) {
    if (d.killed) return;
    d.killed = true;
    d.onComplete = nullptr;
    --live_;
    for (auto& item : d.items)
      if (TweenData* c = Get(item.tween)) Kill(*c);
    dead_ = true;
  }

  void Update();
  void ReportAndKill(TweenData& d);
  void Advance(TweenData& d, double dt);
  void ApplyAt(TweenData& d, double time);
  void ApplyEnd(TweenData& d);
  void WriteStart(TweenData& d);
  void Capture(TweenData& d);
  void Finish(TweenData& d);
  void RunCallback(TweenData& d, std::function<void()> fn);
  // An endless tween counts as one loop, so it takes a finite stretch of a sequence: a 0.5 s tween
  // gives 1.5 s with 3 loops but 0.5 s with -1.
  double TotalDuration(const TweenData& d) const {
    return d.loops < 0 ? d.duration : d.duration * static_cast<double>(std::max(1, d.loops));
  }
  void Restart(TweenData& d);
  void Place(Sequence& seq, const Tween& child, double at, bool advances);

  bool inUpdate() const { return inUpdate_; }
  int64_t frame() const { return frame_; }
  size_t live() const { return live_; }
  // Records never move and leave the list only in FreeDead, before they are
  // reset: an entry names its tween until it is killed.
  const std::vector<TweenData*>& order() const { return order_; }
  uint64_t NextSeed() { return nextSeed_++; }

 private:
  struct Slot {
    TweenData* data = nullptr;  // in use while set
    uint32_t generation = 1;
  };
  void FreeDead();
  // Records sit in fixed chunks: they never move, so a record read across a
  // callback that creates tweens stays put, and the frame's walk reads
  // neighbouring records rather than one heap block each.
  static constexpr uint32_t kChunk = 64;
  TweenData& Record(uint32_t index) {
    while (index / kChunk >= chunks_.size()) chunks_.push_back(std::make_unique<TweenData[]>(kChunk));
    return chunks_[index / kChunk][index % kChunk];
  }

  std::vector<std::unique_ptr<TweenData[]>> chunks_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<TweenData*> order_;  // every tween in creation order
  uint64_t nextOrder_ = 1;
  uint64_t nextSeed_ = 1;
  size_t live_ = 0;
  bool inUpdate_ = false;
  bool dead_ = false;
  int64_t frame_ = 0;
};

namespace {

// The list lives as long as the world of the tweens' targets: a component on
// a detached object (never found, never called back) owns it.
class TweenListKeeper : public Component {
 public:
  std::unique_ptr<TweenManager> list;
};
ENGINE_COMPONENT(TweenListKeeper, Component, "engine")

TweenManager* gTweens = nullptr;

}  // namespace

// Makes the list at the first request, hung on the current world, and registers the frame hook
// that runs it. Needs a world, an engine and the main thread.
TweenManager& TweenManager::Current() {
  ENGINE_ASSERT_MAIN();
  if (gTweens) return *gTweens;
  World& world = World::Require();
  Object* holder = world.NewObject("TweenList", TypeOf<Transform>(), nullptr, true);
  auto* keeper = static_cast<TweenListKeeper*>(world.AddComponent(*holder, TypeOf<TweenListKeeper>()));
  keeper->list = std::make_unique<TweenManager>();
  gTweens = keeper->list.get();
  Engine::Require().AddFrameHook(FrameHook::Tweens, [] {
    if (gTweens) gTweens->Update();
  });
  return *gTweens;
}

TweenManager::~TweenManager() {
  if (gTweens == this) gTweens = nullptr;
}

void TweenManager::FreeDead() {
  if (!dead_) return;
  dead_ = false;
  // The order list goes first: resetting a record clears killed, and a pointer left here would
  // then pass for a live tween.
  std::erase_if(order_, [](const TweenData* d) { return d->killed; });
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (s.data && s.data->killed) {
      *s.data = TweenData{};  // its driver and callback are freed now
      s.data = nullptr;
      // A slot whose generation would wrap is retired, so no handle repeats.
      if (s.generation == UINT32_MAX) continue;
      ++s.generation;
      free_.push_back(i);
    }
  }
}

void TweenManager::Update() {
  Engine& engine = Engine::Require();
  frame_ = engine.clocks().frameCount;
  const double scaled = static_cast<double>(engine.clocks().deltaTime);
  const double unscaled = static_cast<double>(Time::kUnscaledDelta);
  // Tweens made by callbacks in this pass are appended past `count` and start
  // next frame; nothing leaves the list before FreeDead, so indexes hold.
  const size_t count = order_.size();
  inUpdate_ = true;
  for (size_t i = 0; i < count; ++i) {
    TweenData* d = order_[i];
    if (d->killed || d->parent.generation() != 0) continue;  // driven by its sequence
    if (d->hasLink && !d->linkIsTarget && !d->link.IsAlive()) {
      Kill(*d);
      continue;
    }
    const double dt = d->unscaled ? unscaled : scaled;
    // The steady frame of a playing tween: no loop ends, so only the value is
    // written; its target's liveness is checked by the same call.
    if (d->playing && !d->complete && d->holdFrame != frame_ && d->captured && !d->isSequence && d->driver &&
        d->duration > 0.0 && d->elapsed + dt < d->duration - kEndTolerance) {
      // At 0.25 s of a 1 s tween, a 0.02 s step writes linear 0.27. A step that reaches the end,
      // or a first play, goes through Advance below instead.
      d->elapsed += dt;
      try {
        const float linear = static_cast<float>(d->elapsed / d->duration);
        if (!d->driver->ApplyIfAlive(detail::EaseAt(d->ease, linear), linear))
          Kill(*d);
        else if (!d->killed && d->complete)  // the setter completed it
          Finish(*d);
      } catch (...) {
        ReportAndKill(*d);
      }
      continue;
    }
    // Tested before playing, so a paused or completed tween whose target has gone is removed too.
    if (d->driver && !d->driver->Alive()) {
      Kill(*d);
      continue;
    }
    if (!d->playing || d->complete || d->holdFrame == frame_) continue;
    try {
      Advance(*d, dt);
      if (!d->killed && d->complete) Finish(*d);
    } catch (...) {
      ReportAndKill(*d);
    }
  }
  inUpdate_ = false;
  FreeDead();
}

// Inside a catch block: the update threw.
void TweenManager::ReportAndKill(TweenData& d) {
  // For an error in a nested tween, d is the outermost sequence: the throw passes through ApplyAt
  // up to Update, so the whole sequence ends and its own link, if any, is named.
  const Object* o = d.link.Resolve();
  Log::Error("Exception in Tween.update" + (o ? " on '" + o->Path() + "'" : std::string()) + ": " +
             WhatOf(std::current_exception()));
  Kill(d);
}

void TweenManager::Capture(TweenData& d) {
  d.captured = true;
  if (d.driver) d.driver->Capture();
}

// Plays on: completes loops that fell due (the leftover carried into the
// next) and leaves d.complete set when the last one ended.
void TweenManager::Advance(TweenData& d, double dt) {
  if (!d.captured) Capture(d);
  if (d.killed) return;
  const double loop = d.duration;
  // There is no length to divide by: the end is written at once, and a finite loop count is over
  // after this one pass, so SetLoops(3) counts one completed loop.
  if (loop <= 0.0) {
    ApplyEnd(d);
    if (d.killed) return;
    ++d.completedLoops;
    // A zero-length tween that loops forever ends one loop per frame.
    if (d.loops >= 0) d.complete = true;
    return;
  }
  d.elapsed += dt;
  // A long step can end several loops: with a 1 s loop, elapsed 0.9 and dt 1.25 make 2.15, so the
  // end is written twice and 0.15 carries on.
  while (d.elapsed >= loop - kEndTolerance) {
    ApplyEnd(d);
    if (d.killed) return;
    ++d.completedLoops;
    if (d.loops >= 0 && d.completedLoops >= std::max(1, d.loops)) {
      d.elapsed = loop;
      d.complete = true;
      return;
    }
    // The tolerance lets a loop end slightly early, where the difference would be negative.
    d.elapsed = std::max(0.0, d.elapsed - loop);
    // The next loop starts over: children placed on the timeline go back first.
    if (d.isSequence) {
      WriteStart(d);
      for (auto& item : d.items)
        if (TweenData* c = Get(item.tween)) {
          // Without this, a child that starts and ends within one step of the new loop would still
          // count as complete and be skipped.
          c->complete = false;
          c->completedLoops = 0;
          c->elapsed = 0.0;
        }
    }
  }
  ApplyAt(d, d.elapsed);
}

// The value at a time within the current loop.
void TweenManager::ApplyAt(TweenData& d, double time) {
  const float linear = d.duration > 0.0 ? static_cast<float>(time / d.duration) : 1.0f;
  const float eased = Evaluate(d.ease, linear);
  if (!d.isSequence) {
    d.driver->Apply(eased, linear);
    return;
  }
  // A 2 s sequence with OutQuad at 1 s has linear 0.5 and eased 0.75, so its children are placed
  // at 1.5 s.
  const double at = static_cast<double>(eased) * d.duration;
  // Items by index: a callback may append to the sequence.
  for (size_t i = 0; i < d.items.size() && !d.killed; ++i) {
    const TweenData::Item item = d.items[i];
    TweenData* c = Get(item.tween);
    if (!c) continue;
    if (!TargetsAlive(*c)) {
      Kill(*c);
      continue;
    }
    const double local = at - item.start;
    // Not reached yet: on the first pass it stays uncaptured, so its start value will include what
    // earlier items wrote.
    if (local < 0.0) continue;
    if (!c->captured) Capture(*c);
    const double total = TotalDuration(*c);
    if (local >= total - kEndTolerance) {
      if (c->complete) continue;
      ApplyEnd(*c);
      if (c->killed) continue;
      // The child is marked complete but not killed, whatever its autoKill says, since a loop or
      // restart of the sequence plays it again.
      c->complete = true;
      c->completedLoops = std::max(1, c->loops);
      RunCallback(*c, c->onComplete);
      continue;
    }
    // An eased timeline can run backwards: OutBounce touches 1 at about 0.36 and falls to 0.75 at
    // about 0.55. A child that had ended then plays again, and its callback runs again at its next
    // end.
    c->complete = false;
    const double loopLen = c->duration;
    if (loopLen <= 0.0) {
      ApplyEnd(*c);
      continue;
    }
    // Take a child placed at 0.5 s with 3 loops of 0.4 s, at timeline 1.4 s: local is 0.9 and
    // total 1.2, so 2 loops are done and 0.1 s of the third has passed.
    const double n = std::floor(local / loopLen);
    c->completedLoops = static_cast<int>(n);
    c->elapsed = local - n * loopLen;
    ApplyAt(*c, c->elapsed);
  }
}

void TweenManager::ApplyEnd(TweenData& d) {
  if (!d.isSequence) {
    d.driver->ApplyEnd();
    return;
  }
  // At the full duration the eased value is exactly 1, so children that end by then and are not
  // yet complete are ended and their callbacks run.
  d.elapsed = d.duration;
  ApplyAt(d, d.duration);
}

// Later items first, so where several animate one value the earliest start wins.
void TweenManager::WriteStart(TweenData& d) {
  if (!d.captured) return;
  if (!d.isSequence) {
    if (TargetsAlive(d)) d.driver->WriteStart();
    return;
  }
  for (size_t i = d.items.size(); i-- > 0;)
    if (TweenData* c = Get(d.items[i].tween)) WriteStart(*c);
}

void TweenManager::Finish(TweenData& d) {
  d.playing = false;
  // Copied before Kill, which clears it. With autoKill the handle is already dead when the
  // callback runs; without it the callback may restart the tween, which is why playing is cleared
  // first.
  std::function<void()> fn = d.onComplete;
  if (d.autoKill) Kill(d);
  RunCallback(d, std::move(fn));
}

// Takes the function by value: the callback may kill or reconfigure its tween, which would
// otherwise destroy the function while it runs. An exception is logged and goes no further.
void TweenManager::RunCallback(TweenData& d, std::function<void()> fn) {
  if (!fn) return;
  try {
    fn();
  } catch (...) {
    const Object* o = d.link.Resolve();
    Log::Error("Exception in Tween.onComplete" + (o ? " on '" + o->Path() + "'" : std::string()) + ": " +
               WhatOf(std::current_exception()));
  }
}

void TweenManager::Restart(TweenData& d) {
  WriteStart(d);
  d.elapsed = 0.0;
  d.completedLoops = 0;
  d.complete = false;
  d.playing = true;
  for (auto& item : d.items)
    if (TweenData* c = Get(item.tween)) {
      c->complete = false;
      c->completedLoops = 0;
      c->elapsed = 0.0;
    }
  // A restart from a callback would otherwise let a tween later in the walk advance in this same
  // frame, past its start.
  if (inUpdate_) d.holdFrame = frame_;
}

void TweenManager::Place(Sequence& seq, const Tween& child, double at, bool advances) {
  TweenData* s = Get(seq);
  TweenData* c = Get(child);
  if (!s) return;
  if (!c || c->parent.generation() != 0) {
    Log::Warning("Sequence: cannot place a dead tween or one already in a sequence");
    return;
  }
  // A sequence cannot contain one of its ancestors.
  for (TweenData* p = s; p; p = Get(p->parent))
    if (p == c) {
      // With A already in B, placing B into A climbs from A to B and stops here; a cycle would
      // make WriteStart and ApplyAt recurse without end.
      Log::Warning("Sequence: cannot place a sequence inside itself");
      return;
    }
  c->parent = seq;
  c->playing = true;
  s->items.push_back(TweenData::Item{child, at});
  s->lastItemStart = at;
  // Measured once, here: set a child's loops before placing it, since a later SetLoops does not
  // lengthen the sequence. In a 2 s sequence, a 0.5 s child with 2 loops at 1.5 s ends at 2.5 s
  // and extends it.
  const double end = at + TotalDuration(*c);
  if (advances || end > s->duration) s->duration = std::max(s->duration, end);
}

// ---------------------------------------------------------------- handle calls

namespace {
TweenManager* List() { return gTweens; }
// Finds the record while it is not killed, even with its target gone, so settings can still be
// changed; AliveData also needs the target and link alive.
TweenData* Data(const Tween& t) { return gTweens ? gTweens->Get(t) : nullptr; }
TweenData* AliveData(const Tween& t) { return gTweens ? gTweens->GetAlive(t) : nullptr; }
}  // namespace

bool Tween::IsAlive() const { return AliveData(*this) != nullptr; }
bool Tween::IsPlaying() const {
  TweenData* d = AliveData(*this);
  return d && d->playing && !d->complete;
}
bool Tween::IsComplete() const {
  TweenData* d = AliveData(*this);
  return d && d->complete;
}
bool Tween::IsSequence() const {
  TweenData* d = Data(*this);
  return d && d->isSequence;
}
float Tween::Duration() const {
  TweenData* d = AliveData(*this);
  return d ? static_cast<float>(d->duration) : 0.0f;
}
float Tween::Elapsed() const {
  TweenData* d = AliveData(*this);
  return d ? static_cast<float>(d->elapsed) : 0.0f;
}
int Tween::CompletedLoops() const {
  TweenData* d = AliveData(*this);
  return d ? d->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenData* d = Data(*this)) d->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops) {
  if (TweenData* d = Data(*this)) d->loops = loops < 0 ? -1 : std::max(1, loops);
  return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
  // Has no effect on a tween inside a sequence, which follows the sequence's time.
  if (TweenData* d = Data(*this)) d->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenData* d = Data(*this)) d->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetLink(const Object* link) {
  if (TweenData* d = Data(*this)) {
    // Replaces the default link to the target's object. Passing null removes the link; the
    // driver's own target is still checked.
    d->link = Ref<Object>(link);
    d->hasLink = link != nullptr;
    d->linkIsTarget = link && d->driver && d->driver->TargetObject() == link;
  }
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenData* d = Data(*this)) d->onComplete = std::move(fn);
  return *this;
}

void Tween::Play() {
  TweenData* d = AliveData(*this);
  if (d && !d->complete) d->playing = true;
}

void Tween::Pause() {
  // On a tween in a sequence this changes only what IsPlaying reports, as the sequence keeps
  // driving it.
  if (TweenData* d = AliveData(*this)) d->playing = false;
}

void Tween::Restart() {
  TweenData* d = AliveData(*this);
  if (!d) return;
  if (d->parent.generation() != 0) {
    Log::Warning("Tween.Restart: a tween placed in a sequence is driven by the sequence");
    return;
  }
  List()->Restart(*d);
}

void Tween::Kill(bool complete) {
  TweenData* d = Data(*this);
  if (!d) return;
  TweenManager& list = *List();
  // Jumps to the end and runs the callback, but only if the tween has not already completed and
  // its targets exist; otherwise it just stops.
  if (complete && !d->complete && list.TargetsAlive(*d)) {
    // A tween that never played still needs its start value: a shake ends on it.
    if (!d->captured) list.Capture(*d);
    list.ApplyEnd(*d);
    // The setter may have killed the tween, and that call has then dealt with the callback.
    if (d->killed) return;
    d->complete = true;
    std::function<void()> fn = d->onComplete;
    list.Kill(*d);
    list.RunCallback(*d, std::move(fn));
    return;
  }
  list.Kill(*d);
}

Sequence& Sequence::Append(const Tween& tween) {
  if (TweenData* d = Data(*this)) List()->Place(*this, tween, d->duration, true);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // Append of a 1 s tween and then Join starts both at 0; if the joined one lasts 1.5 s, the
  // sequence grows to 1.5 s.
  if (TweenData* d = Data(*this)) List()->Place(*this, tween, d->lastItemStart, false);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (Data(*this)) List()->Place(*this, tween, std::max(0.0, static_cast<double>(atSeconds)), false);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (TweenData* d = Data(*this)) {
    // A Join after the interval starts with the gap: at duration 1, a 0.5 s interval leaves Join
    // at 1 and Append at 1.5.
    d->lastItemStart = d->duration;
    d->duration += std::max(0.0, static_cast<double>(seconds));
  }
  return *this;
}

// ---------------------------------------------------------------- makers

namespace {

// Infinite and NaN durations become 0, so such a tween ends on its first update.
double Seconds(float duration) { return std::isfinite(duration) ? std::max(0.0, static_cast<double>(duration)) : 0.0; }

template <class V, V (*Get)(const Transform&), void (*Set)(Transform&, const V&)>
Tween MakeTransformTween(Transform* target, V end, float duration) {
  // The default handle resolves to no record, so calls on it do nothing.
  if (!target) return {};
  return TweenManager::Current().Create<Tween>(std::make_unique<TransformDriver<V, Get, Set>>(target, end),
                                               Seconds(duration), false);
}

}  // namespace

Tween Tweens::LocalScale(Transform* target, Vec3 end, float duration) {
  return MakeTransformTween<Vec3, &GetLocalScale, &SetLocalScale>(target, end, duration);
}
Tween Tweens::LocalMove(Transform* target, Vec3 end, float duration) {
  return MakeTransformTween<Vec3, &GetLocalPosition, &SetLocalPosition>(target, end, duration);
}
Tween Tweens::LocalMoveX(Transform* target, float endX, float duration) {
  return MakeTransformTween<float, &GetLocalX, &SetLocalX>(target, endX, duration);
}
Tween Tweens::LocalMoveY(Transform* target, float endY, float duration) {
  return MakeTransformTween<float, &GetLocalY, &SetLocalY>(target, endY, duration);
}
Tween Tweens::Move(Transform* target, Vec3 endWorld, float duration) {
  return MakeTransformTween<Vec3, &GetPosition, &SetPosition>(target, endWorld, duration);
}

Tween Tweens::Jump(Transform* target, Vec3 endWorld, float height, int jumps, float duration) {
  if (!target) return {};
  return TweenManager::Current().Create<Tween>(std::make_unique<JumpDriver>(target, endWorld, height, jumps),
                                               Seconds(duration), false);
}

Tween Tweens::ShakeRotation(Transform* target, float duration, Vec3 strength, int vibrato) {
  if (!target) return {};
  TweenManager& list = TweenManager::Current();
  return list.Create<Tween>(std::make_unique<ShakeDriver>(target, duration, strength, vibrato, list.NextSeed()),
                            Seconds(duration), false);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                 const Object* link) {
  if (!getter || !setter) return {};
  auto driver = std::make_unique<FloatDriver>();
  driver->get = [g = std::move(getter)](Component*) { return g(); };
  driver->set = [s = std::move(setter)](Component*, float v) { s(v); };
  driver->end = end;
  Tween t = TweenManager::Current().Create<Tween>(std::move(driver), Seconds(duration), false);
  // The driver has no target, so this link is what ends the tween when an object goes; with a null
  // link it plays until it completes or is killed.
  t.SetLink(link);
  return t;
}

Tween Tweens::FloatOf(Component* target, std::function<float(Component&)> getter,
                      std::function<void(Component&, float)> setter, float end, float duration) {
  if (!target || !getter || !setter) return {};
  auto driver = std::make_unique<FloatDriver>();
  // Unlike in To, the component is the target: getter and setter run only while it is alive, and
  // its object becomes the default link.
  driver->target = Ref<Component>(target);
  driver->get = [g = std::move(getter)](Component* c) { return g(*c); };
  driver->set = [s = std::move(setter)](Component* c, float v) { s(*c, v); };
  driver->end = end;
  return TweenManager::Current().Create<Tween>(std::move(driver), Seconds(duration), false);
}

Tween Tweens::AnchorPosX(RectTransform* target, float endX, float duration) {
  return FloatOf(
      target, [](Component& c) { return static_cast<RectTransform&>(c).anchoredPosition().x; },
      [](Component& c, float x) {
        auto& rt = static_cast<RectTransform&>(c);
        rt.SetAnchoredPosition(Vec2(x, rt.anchoredPosition().y));
      },
      endX, duration);
}

Tween Tweens::AnchorPosY(RectTransform* target, float endY, float duration) {
  return FloatOf(
      target, [](Component& c) { return static_cast<RectTransform&>(c).anchoredPosition().y; },
      [](Component& c, float y) {
        auto& rt = static_cast<RectTransform&>(c);
        rt.SetAnchoredPosition(Vec2(rt.anchoredPosition().x, y));
      },
      endY, duration);
}

Tween Tweens::Fade(CanvasGroup* target, float endAlpha, float duration) {
  return FloatOf(
      target, [](Component& c) { return static_cast<CanvasGroup&>(c).alpha; },
      [](Component& c, float a) { static_cast<CanvasGroup&>(c).alpha = a; }, endAlpha, duration);
}

// Starts with no length and grows as items are placed. Fill it before its next update: an empty
// sequence completes there and, with autoKill, is killed, after which Append does nothing.
Sequence Tweens::NewSequence() { return TweenManager::Current().Create<Sequence>(nullptr, 0.0, true); }

int Tweens::KillTweensOf(const Object* obj) {
  TweenManager* list = List();
  if (!obj || !list) return 0;
  const Ref<Object> ref(obj);
  int killed = 0;
  // Killing runs no callback and leaves the list as it is until the next update.
  for (TweenData* d : list->order()) {
    if (d->killed) continue;
    // A sequence has no driver, so it matches only through SetLink; killing a child alone leaves
    // its sequence playing without it.
    const bool linked = d->hasLink && d->link == ref;
    const bool targeted = d->driver && d->driver->TargetObject() == obj;
    if (linked || targeted) {
      list->Kill(*d);
      ++killed;
    }
  }
  return killed;
}

int Tweens::KillAll() {
  TweenManager* list = List();
  if (!list) return 0;
  int killed = 0;
  for (TweenData* d : list->order())
    if (!d->killed) {
      // Children are killed with their sequence and not counted again: a sequence made before its
      // two children counts 1, while one made after them brings the count to 3.
      list->Kill(*d);
      ++killed;
    }
  return killed;
}

size_t Tweens::LiveCount() {
  TweenManager* list = List();
  // Tweens inside sequences count too, as do those whose target has gone until an update kills
  // them.
  return list ? list->live() : 0;
}

}  // namespace engine
