#pragma once

#include <cstdint>

namespace Tovik {

// One number for the state of the running mall: the serialised save bytes
// and every live customer's visit state and position bits. Two runs of one
// seed give equal values at equal frames; the headless run reports it.
uint64_t MallStateHash();

}  // namespace Tovik
