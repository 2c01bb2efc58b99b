#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/Handle.hpp"
#include "engine/math/Vector.hpp"

namespace testmall {

// The mall's books checked after a frame: every room's lines and seats agree
// with their counts, every customer listed once and alive, nobody stands in
// one visit state for too long or stays in the mall too long, the crowd stays
// within its bound and the gold is never negative. Check returns "" or the
// first fault, naming the customer, the room and the frame.
class MallInvariants {
 public:
  struct Limits {
    double stuckSeconds = 120.0;
    double longestStay = 1800.0;  // the plan's longest visit, with a margin for the queues
    size_t maxAlive = 400;
  };
  MallInvariants() = default;
  explicit MallInvariants(Limits limits) : limits_(limits) {}

  std::string Check(int64_t frame, double now);
  size_t alive() const { return alive_; }
  size_t peakAlive() const { return peak_; }

 private:
  struct Seen {
    uint64_t spawn = 0;
    uint64_t state = 0;
    double stateSince = 0;
    double bornAt = 0;
  };
  Limits limits_;
  std::unordered_map<engine::Handle, Seen> seen_;
  size_t alive_ = 0;
  size_t peak_ = 0;
};

}  // namespace testmall
