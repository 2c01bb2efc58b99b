#pragma once

#include <functional>

#include "engine/base/OrderedMap.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class GuideBegin;

// One waiting trigger request; its action is handed on and never run.
struct GuideQueue {
  GuideStep guideStep = GuideStep::GuideNull;
  std::function<void()> action;
};

// Decides when the tutorial's main steps and trigger lessons start and end.
// Main steps run when a chapter scene starts and its tutorial is not over;
// trigger lessons wait in a queue and start one at a time while no ordinary
// panel shows. Kept for the run once set up.
class GuideMgr : public Singleton<GuideMgr> {
 public:
  using Action = std::function<void()>;

  // Slot reuse is the queue order: a new entry takes the most recently freed slot.
  static inline engine::OrderedMap<GuideStep, GuideQueue> triggerGuideQue;
  static inline bool isBeginGuide = false;
  static inline bool isBeginTrgGuide = false;
  static inline GuideStep curTriggerGuide = GuideStep::GuideNull;

  // The step engine on the manager's object, added when missing.
  static GuideBegin* StepEngine();

  // From the chapter start-up while the chapter's tutorial is not over.
  void OnInit();
  void StartGuide();
  void BeginGuide();
  // A trigger request; a lesson already done runs action at once.
  void CheckTriggerGuide(GuideStep guide, const Action& action);
  // Starts the first waiting lesson when nothing stands in the way.
  bool CheckTriggerGuide();
  void BeginTriggerGuide(GuideStep guide, const Action& action);
  void TriggerGuideOver(GuideStep guide);
  void GuideOver(GuideStep step, const Action& action);
  // A camera move 0.5 s later; no script uses it.
  void MoveCamera(engine::Transform* targetPos, Action action);
  // One pending delayed action, advanced by the fixed step after each frame.
  void AddWaitEvent(float delayTime, Action action);

  float curTime = 0;
  bool delay = false;
  Action delayAction;
  float delayTime = 0;
  float curWaitTime = 0;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
};
ENGINE_COMPONENT_DECL(GuideMgr)
SINGLETON_DECL(GuideMgr)

}  // namespace Tovik
