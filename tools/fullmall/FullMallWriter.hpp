#pragma once

#include <cstdint>
#include <functional>

namespace fullmall {

// Builds every room and facility of the chapter on screen through its signs,
// as a player with endless gold and stars would, stepping a frame between
// taps (step) so each build's follow-up signs appear; returns the taps made.
int BuildThroughTheSigns(const std::function<void()>& step, int maxRounds = 200);

// Late-game records: every shop room's seats and service time at their
// tops and its level raised, every live room's places, the counters, the
// car park raised, the top customer flow and the strongest advert boost
// running for good. Takes effect at the chapter's next load.
void RaiseToLateGame(int chapter);

}  // namespace fullmall
