#pragma once

#include <functional>

#include "engine/scene/Component.hpp"
#include "engine/time/CallScheduler.hpp"
#include "engine/time/Coroutine.hpp"

namespace engine {

// The owner forms of the component calls; a null owner makes an unowned call
// or routine, which lives until cancelled or finished.
CallId CallLater(const Component* owner, float delay, std::function<void()> fn);
CallId CallRepeating(const Component* owner, float first, float period, std::function<void()> fn);
void CancelCalls(const Component* owner);
void CancelCall(CallId id);
bool IsCalling(CallId id);
RoutineId StartCoroutine(const Component* owner, Routine routine);
void StopCoroutine(RoutineId id);
void StopAllCoroutines(const Component* owner);
bool IsRunning(RoutineId id);

}  // namespace engine
