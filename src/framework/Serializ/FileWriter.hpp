#pragma once

#include <mutex>

#include "engine/threads/ThreadPool.hpp"

namespace Tovik::serializ {

// The lock of every serialiser file write, threaded or not.
std::mutex& WriteLock();

// One FIFO writer shared by the serialisers, so two writes to one path land in
// request order and an older snapshot never overwrites a newer one. Destroyed
// at exit after draining, so a queued save is not lost at a normal shutdown.
engine::SerialQueue& Writer();

}  // namespace Tovik::serializ
