#pragma once

#include <cstdint>
#include <functional>

namespace testmall {

// Builds every room and facility of the chapter on screen through its signs,
// as a player with endless gold and stars would, stepping a frame between
// taps (step) so each build's follow-up signs appear; returns the taps made.
int BuildThroughTheSigns(const std::function<void()>& step, int maxRounds = 200);

// Late-game records: every shop room's seats and service time at their
// tops and its level raised, every live room's places, the counters, the
// lanes and the car park raised, the top customer flow and the strongest
// advert boost running for good.
void RaiseToLateGame(int chapter);

// A hash of the save's serialised bytes and every live customer's visit
// state and position bits: equal runs give equal values at equal frames.
uint64_t StateHash();

}  // namespace testmall
