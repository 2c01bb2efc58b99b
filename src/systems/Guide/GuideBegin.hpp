#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "systems/Guide/GuideProcess.hpp"
#include "tables/gen/GuideMsg.hpp"

namespace Tovik {

enum class GuideStep : int32_t;
class GuideOverlay;

// Plays one main step and, on its own counters, one trigger lesson: dialog
// lines from the tutorial message table, the hand that walks through targets
// and presses them for the player, a script timer and a hand timer, camera
// moves and the end of a step. A component on the tutorial manager's object
// (GuideMgr::StepEngine). Each script runs one numbered sub-step per call;
// the continuation of that sub-step (a tap, a wait, an arrival) calls it again.
class GuideBegin : public engine::Component {
 public:
  using Action = std::function<void()>;

  // The message rows in file order; a step's row is picked by position.
  std::vector<GuideMsg_PropertyBase> _guideProper;
  int curGuide = 0;
  // The running number of the trigger lesson: 100..104 -> 5..9.
  int curTriggerGuide = 0;
  int GuideCount = 0;
  int GuideCount_trg = 0;
  int GuideDescCount = -1;
  int GuideDescCount_trg = -1;
  GuideProcess guideProcess;
  GuideProcess guideProcess_trg;
  // The script timer and the hand timer: one pending action each.
  bool delay = false;
  Action delayAction;
  float delayTime = 0;
  float curTime = 0;
  bool delay_hand = false;
  Action delayAction_hand;
  float delayTime_hand = 0;
  float curTime_hand = 0;
  // The wait for the tutorial customer to reach the first shop room.
  bool beginUpdate = false;
  Action waitUpdateAction;

  // The message rows, once.
  void Init();
  void StartGuid(int guideStep);
  void StartTrigger(int guideStep);

  void SetDialogBoxText(const GuideProcess* process, Action next);
  void SetDialogBoxText_trig(const GuideProcess* process, Action next);
  void SetHandPosAndEvent(const GuideProcess* process, Action next);
  void SetHandPosAndEvent_trig(const GuideProcess* process, Action next, GuideStep step);
  void AddWaitEvent(float delayTime, Action action);
  void AddWaitEvent_hand(float delayTime, Action action);
  // The end of a main step: the rate moves on, and the next step starts unless a chapter's tutorial is over.
  void GuideOver(GuideStep step, Action action);
  void SendClick_1(int i);
  void SendClick_2(int i);
  void SendClick_3(int) {}
  void WaitUpdateGuideProcess(Action action);

  // ---- the main steps
  void FirstSingGame();
  void UpCashcheck();
  void UpdateShopRoom();
  void GuideTask();
  void FirstSigninGame_2();
  // ---- the trigger lessons
  void BuildShopRoom();
  void UpParking();
  void UnlockTechnical();
  void UnlockPromote();
  void UnlockLiveRoom();

  // The scene is gone, and its panels, anchors and customers with it: both
  // timers, the hand bindings and the customer wait are dropped.
  void DropSceneState();

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  using Script = void (GuideBegin::*)();
  // Which sub-step of which run made a continuation: one made by an earlier
  // sub-step, an earlier run or an ended lesson does nothing.
  struct Stamp {
    bool trigger = false;
    int run = 0;
    int count = 0;
  };
  Stamp Now(bool trigger) const;
  bool Live(const Stamp& s) const;
  // The continuation that calls the script again.
  Action Again(Script script);
  Action AgainTrg(Script script);
  // fn, run only while the sub-step that made it is still the layer's current one.
  Action Within(bool trigger, Action fn);
  // The lesson's one end: the done flag, the overlay's next lesson.
  void EndTrigger(GuideStep step);
  void DialogLine(const std::shared_ptr<const GuideProcess>& process, size_t i, const Action& next, const Stamp& stamp);
  void HandEntry(const std::shared_ptr<const GuideProcess>& process, size_t j, const Action& next, const Stamp& stamp);
  void ShowHand(const std::shared_ptr<const GuideProcess>& process, size_t j, const Action& next, const Stamp& stamp);
  const GuideMsg_PropertyBase* Row(int position) const;
  std::string LineText(const GuideMsg_PropertyBase* row, int c, const std::vector<std::string>& args) const;
  void ResetMainLayer();
  void ResetTriggerLayer();
  // Counter value of the block to run now; moved on unless it is the last.
  static int Take(int& counter, int last);

  int mainRun_ = 0;
  int trigRun_ = 0;
  bool trigOver_ = false;
};
ENGINE_COMPONENT_DECL(GuideBegin)

}  // namespace Tovik
