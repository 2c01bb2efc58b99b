/*
 * Forwards delayed calls, repeating calls and coroutines to the running engine's schedulers. The
 * free functions do the work, and the Component members pass themselves in as the owner. Starting
 * work needs a running engine and the main thread, because Engine::Require checks both. The
 * owner's handle ties the work to its component, and the engine uses that handle to drop the work
 * when the owner is destroyed.
 */
#include "engine/core/Calls.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/Object.hpp"

namespace engine {

namespace {
// Marks the owner in the world before anything is scheduled under its handle; the flag is true for
// a coroutine, false for a timed call. Null gives a default handle and leaves the world untouched.
Handle OwnerOf(const Component* owner, bool routine) {
  if (!owner) return Handle{};
  Engine::Require().world().MarkOwner(const_cast<Component&>(*owner), routine);
  return owner->handle();
}
}  // namespace

// The start time is the scaled frame time, which stands still at time scale 0. Inside a fixed step
// it is still the frame's time, not the fixed time.
CallId CallLater(const Component* owner, float delay, std::function<void()> fn) {
  Engine& e = Engine::Require();
  return e.calls().CallLater(OwnerOf(owner, false), e.clocks().time, static_cast<double>(delay), std::move(fn));
}

CallId CallRepeating(const Component* owner, float first, float period, std::function<void()> fn) {
  Engine& e = Engine::Require();
  return e.calls().CallRepeating(OwnerOf(owner, false), e.clocks().time, static_cast<double>(first),
                                 static_cast<double>(period), std::move(fn));
}

void CancelCalls(const Component* owner) {
  if (owner) Engine::Require().calls().CancelOwner(owner->handle());
}
void CancelCall(CallId id) { Engine::Require().calls().Cancel(id); }
bool IsCalling(CallId id) { return Engine::Require().calls().IsCalling(id); }

RoutineId StartCoroutine(const Component* owner, Routine routine) {
  Engine& e = Engine::Require();
  // Deactivation stops an owner's routines, so one started on an already inactive object would
  // miss that stop. Timed calls survive deactivation and have no such check.
  if (owner && !owner->object()->activeInHierarchy()) {
    Log::Error("StartCoroutine: '" + owner->object()->Path() + "' is inactive, so " + owner->type().name +
               " cannot start a coroutine");
    return {};
  }
  return e.routines().Start(OwnerOf(owner, true), std::move(routine), e.clocks().time, e.clocks().frameCount);
}

void StopCoroutine(RoutineId id) { Engine::Require().routines().Stop(id); }
void StopAllCoroutines(const Component* owner) {
  if (owner) Engine::Require().routines().StopOwner(owner->handle());
}
bool IsRunning(RoutineId id) { return Engine::Require().routines().IsRunning(id); }

CallId Component::CallLater(float delay, std::function<void()> fn) {
  // The engine:: prefix is required: an unqualified name would find this member, not the free
  // function.
  return engine::CallLater(this, delay, std::move(fn));
}
CallId Component::CallRepeating(float first, float period, std::function<void()> fn) {
  return engine::CallRepeating(this, first, period, std::move(fn));
}
void Component::CancelCalls() { engine::CancelCalls(this); }
void Component::CancelCalls(CallId id) { engine::CancelCall(id); }
bool Component::IsCalling() const { return Engine::Require().calls().IsCallingOwner(handle_); }
bool Component::IsCalling(CallId id) const { return engine::IsCalling(id); }
RoutineId Component::StartCoroutine(Routine routine) { return engine::StartCoroutine(this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { engine::StopCoroutine(id); }
void Component::StopAllCoroutines() { engine::StopAllCoroutines(this); }

}  // namespace engine
