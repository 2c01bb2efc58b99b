#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/math/Vector.hpp"
#include "engine/tween/Ease.hpp"

namespace engine {

class CanvasGroup;
class Component;
class Object;
class RectTransform;
class Transform;

// A handle to a tween or sequence of the running engine. Copies name the same
// tween; a default handle names none. Every call on a dead tween does nothing
// and every query answers as for a dead one, so holders never check first.
//
// Rules (phase 8 of the frame, creation order):
// - A tween plays from creation. One created or restarted before phase 8
//   advances by that frame's delta (a 0.5 s tween ends in its 30th frame);
//   one created or restarted during phase 8 starts next frame.
// - Scaled delta unless SetUnscaled; a paused tween neither advances nor completes.
// - Start values are read from the target at its first update while playing;
//   Restart() writes them back at once and plays from 0.
// - At the end the end value is written exactly, then onComplete runs, once
//   per completion. Loops restart and carry the leftover time. An auto-kill
//   tween (the default) dies after completing; otherwise it stays, ready to
//   restart. A zero duration completes at the first update.
// - A killed tween never calls back. A tween dies silently once its target or
//   link object is destroyed and never touches it again; it keeps running
//   while they are only inactive.
class Tween {
 public:
  Tween() = default;

  // Not killed and not auto-killed, and its target and link are alive.
  bool IsAlive() const;
  bool IsPlaying() const;
  // Reached its end (all loops) and not restarted since.
  bool IsComplete() const;
  bool IsSequence() const;
  // One loop, in seconds (a sequence: its timeline).
  float Duration() const;
  // Time within the current loop.
  float Elapsed() const;
  int CompletedLoops() const;

  Tween& SetEase(Ease ease);
  // Restart loops; -1 (any negative) plays forever, 0 counts as 1.
  Tween& SetLoops(int loops);
  Tween& SetUnscaled(bool unscaled = true);
  Tween& SetAutoKill(bool autoKill);
  // The tween dies with this object too. Tweens of a transform are linked to
  // its object by default; null removes the link.
  Tween& SetLink(const Object* link);
  // Replaces the previous completion callback.
  Tween& OnComplete(std::function<void()> fn);

  void Play();
  void Pause();
  void Restart();
  // With complete, the end values are written and onComplete runs first.
  void Kill(bool complete = false);

  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  friend bool operator==(const Tween& a, const Tween& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 protected:
  friend class TweenManager;
  Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// Tweens placed on one timeline, played as one tween. A sequence eases its
// whole timeline (Linear unless set) and its children keep their own eases.
// A tween placed in a sequence is driven only by it and dies with it.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start of the item appended last (0 when there is none).
  Sequence& Join(const Tween& tween);
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);

  Sequence& SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
  }
  Sequence& SetLoops(int loops) {
    Tween::SetLoops(loops);
    return *this;
  }
  Sequence& SetUnscaled(bool unscaled = true) {
    Tween::SetUnscaled(unscaled);
    return *this;
  }
  Sequence& SetAutoKill(bool autoKill) {
    Tween::SetAutoKill(autoKill);
    return *this;
  }
  Sequence& SetLink(const Object* link) {
    Tween::SetLink(link);
    return *this;
  }
  Sequence& OnComplete(std::function<void()> fn) {
    Tween::OnComplete(std::move(fn));
    return *this;
  }

 private:
  friend class TweenManager;
  Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

// Makers of tweens. Every duration is in seconds; a negative one counts as 0.
// A null target gives a dead handle.
class Tweens {
 public:
  static Tween LocalScale(Transform* target, Vec3 end, float duration);
  static Tween LocalMove(Transform* target, Vec3 end, float duration);
  static Tween LocalMoveX(Transform* target, float endX, float duration);
  static Tween LocalMoveY(Transform* target, float endY, float duration);
  static Tween Move(Transform* target, Vec3 endWorld, float duration);
  // The anchored position's x or y (panel slide-ins); linked to the rect's object.
  static Tween AnchorPosX(RectTransform* target, float endX, float duration);
  static Tween AnchorPosY(RectTransform* target, float endY, float duration);
  // The group's alpha; linked to the group's object.
  static Tween Fade(CanvasGroup* target, float endAlpha, float duration);
  // World position: lerp(start, end, ease(t)) plus up x height x 4s(1 - s),
  // s being the linear fraction of the current jump.
  static Tween Jump(Transform* target, Vec3 endWorld, float height, int jumps, float duration);
  // Shakes the local rotation by up to strength degrees per axis, vibrato
  // shakes a second, fading to the start rotation, which it ends on exactly.
  // Draws from the tween's own generator, never the global one.
  static Tween ShakeRotation(Transform* target, float duration, Vec3 strength, int vibrato = 10);
  // Any float through a getter and a setter; link (may be null) is the object
  // whose destruction ends it.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                  const Object* link);
  // A float of a component (a group's alpha, a rect's anchored x): the tween
  // dies with the component. The functions get the live component.
  static Tween FloatOf(Component* target, std::function<float(Component&)> getter,
                       std::function<void(Component&, float)> setter, float end, float duration);
  static Sequence NewSequence();

  // Kills, without callbacks, every live tween whose target or link is obj.
  static int KillTweensOf(const Object* obj);
  static int KillAll();
  // Live tweens and sequences, nested ones included.
  static size_t LiveCount();
};

}  // namespace engine
