#pragma once

#include "framework/GlobalFunction/CountdownText.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

// The chapter's timed special event: a pause counts down, then the reporter
// event and the prize wheel take turns being offered. The state lives in the
// chapter's save record, so it carries across runs; the countdowns follow
// the engine's scaled frame time, so none runs while the game is closed. A
// scene singleton of the chapter scene; the panels start, end and pause it.
class SpecialEventMgr : public Singleton<SpecialEventMgr> {
 public:
  SaveRef<SpecialEventSave> eventSave;
  // Stops the pause and the offer's countdowns (never the settlement's).
  bool isPause = true;
  // False until Init: the per-frame step waits for the start-up.
  bool focus = false;
  // The HUD countdown's refresh mark: a countdown is shown and ended only
  // once it falls below curTime + 1.
  float curTime = 1000.0f;

  // The chapter scene's start-up: the HUD by the saved state; a pause
  // restarts at the full interval.
  void Init();
  // Opens the panel of the current state.
  void OpenUIPanel();
  // The reporter event starts its settlement (the panel has set DisposeDownTime).
  void BeginDispose(bool isPlayAd);
  // Ends the event and starts the pause; without a loaded HUD it only shows it.
  void EventOver();
  void PauseEvent() { isPause = true; }
  void ContinueEvent() { isPause = false; }
  // Before a chapter change: nothing to do.
  void ChangeScene() {}

  // One frame of dt seconds (what the per-frame step runs).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  // The countdown step of the field just decreased: true when it ran out.
  bool CountDown(float t);
  // The HUD text, passed on every frame.
  CountdownText shownText_;
};
ENGINE_COMPONENT_DECL(SpecialEventMgr)
SINGLETON_DECL(SpecialEventMgr)

}  // namespace Tovik
