#pragma once

#include <functional>

// Threads of the network services' own. A request may wait for its server
// for seconds; on the engine's pool it would hold up every focus loss, which
// drains the pool, so each request runs on a thread started for it.
namespace Tovik::netthreads {

// Runs fn on a new thread; an exception escaping it is logged. Finished
// threads are joined as new ones start, the rest when the process ends.
void Start(std::function<void()> fn);
// Waits until every started thread (and any it started) has ended. Not from one of them.
void JoinAll();
// True once the process is ending: requests stop waiting.
bool Stopping();

}  // namespace Tovik::netthreads
