#pragma once

namespace testmall {

// The owner of a growing mall, acting once a second on his chapter's gold as
// a player would: he taps every construction sign (each checks its own
// stars and gold), then buys shop-room seats and levels at the room panel's
// prices through the record and dispatcher operations, keeping a reserve so
// the next build is not starved.
class ScriptedOwner {
 public:
  void Act();
  int signTaps = 0;
  int seatsBought = 0;
  int levelsBought = 0;
};

}  // namespace testmall
