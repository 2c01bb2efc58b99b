/*
 * Runs the tutorial scripts: it starts a main or trigger lesson, shows its dialogs and pointing
 * hand on the overlay, and reports its end to GuideMgr. A script advances one block per call, and
 * each block leaves a continuation with a dialog, hand, camera or timer that calls the script
 * again. Main and trigger lessons have separate counters and run numbers but share the two timers
 * and the overlay. Continuations carry a stamp of run and counter, so those from an earlier run do
 * nothing. Start through StartGuid or StartTrigger, which reset that state before the first block.
 */
#include "systems/Guide/GuideBegin.hpp"

#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GameBeginGuide.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "systems/Guide/GuideOverlay.hpp"

namespace Tovik {

namespace {

constexpr const char* kPanel = "NovicGuidePanel";

// The tutorial panel through the UI manager by name.
GuideOverlaySource PanelSource() {
  GuideOverlaySource s;
  s.Show = [] { UIMgr::Ins()->ShowUI(kPanel); };
  s.Hide = [] { UIMgr::Ins()->HideUI(kPanel); };
  // The cast gives null if the panel is not loaded or is not a GuideOverlay.
  s.Find = []() -> GuideOverlay* {
    return dynamic_cast<GuideOverlay*>(UIMgr::Ins()->GetUIByAllUIDic(UIMgr::Key(kPanel)));
  };
  return s;
}

// Gives the number whose message row the lesson reads: BuildShopRoom is 5, so Row is asked for
// position 4. Zero marks a step that is not a trigger lesson.
int TriggerNumber(int step) {
  switch (static_cast<GuideStep>(step)) {
    case GuideStep::BuildShopRoom:
      return 5;
    case GuideStep::UpParking:
      return 6;
    case GuideStep::unlockTechnical:
      return 7;
    case GuideStep::unlockPromote:
      return 8;
    case GuideStep::unlockLiveRoom:
      return 9;
    default:
      return 0;
  }
}

// A missing list, a negative index and an index past the end all give 0.
int At(const std::optional<std::vector<int32_t>>& list, int i) {
  return list && i >= 0 && static_cast<size_t>(i) < list->size() ? (*list)[static_cast<size_t>(i)] : 0;
}

// Runs a timer's action when it is due; false while it waits.
void Advance(bool& pending, GuideBegin::Action& action, float delayTime, float& elapsed) {
  if (!pending) return;
  elapsed += engine::Time::fixedDeltaTime();
  if (!(elapsed > delayTime)) return;
  pending = false;
  GuideBegin::Action run = std::move(action);
  action = nullptr;
  if (run) run();
}

// Each timer holds one action. Arming a busy one logs an error and runs the waiting action early,
// before its delay is up, and only then stores the new one with a fresh clock.
void Arm(bool& pending, GuideBegin::Action& slot, float& delay, float& elapsed, float delayTime,
         GuideBegin::Action action) {
  if (pending) {
    // The pending continuation runs now, so no step is left waiting on it.
    pending = false;
    GuideBegin::Action first = std::move(slot);
    slot = nullptr;
    engine::Log::Error("引导延迟事件有误,当前已有一个延迟事件");
    if (first) first();
  }
  pending = true;
  slot = std::move(action);
  delay = delayTime;
  elapsed = 0;
}

}  // namespace

// Built on first use and shared by all callers. It is returned by reference so that its functions
// can be replaced, and Reset puts the panel versions back.
GuideOverlaySource& GuideOverlaySource::Current() {
  static GuideOverlaySource source = PanelSource();
  return source;
}

void GuideOverlaySource::Reset() { Current() = PanelSource(); }

void GuideBegin::Init() {
  // Loads the message table once; later starts find it filled and keep it.
  if (_guideProper.empty()) _guideProper = GuideMsg_DataGetter::GetArray();
}

void GuideBegin::StartGuid(int guideStep) {
  Init();
  curGuide = guideStep;
  // Starts at -1 because each dialog line adds 2 before reading, so the first line reads at 1.
  GuideDescCount = -1;
  GuideCount = 0;
  // Raised before the script is called, so continuations of the previous run go stale and those
  // made by the first block carry the new number.
  ++mainRun_;
  switch (static_cast<GuideStep>(guideStep)) {
    case GuideStep::FirstSigninGame:
      FirstSingGame();
      break;
    case GuideStep::upCashcheck:
      UpCashcheck();
      break;
    case GuideStep::UpdateShopRoom:
      UpdateShopRoom();
      break;
    case GuideStep::GuideTask:
      GuideTask();
      break;
    case GuideStep::FirstSigninGame_2:
      FirstSigninGame_2();
      break;
    default:
      break;
  }
}

void GuideBegin::StartTrigger(int guideStep) {
  Init();
  const int number = TriggerNumber(guideStep);
  // Leaves before any state changes, so an unknown step does not disturb a trigger lesson that is
  // running.
  if (number == 0) return;
  GuideCount_trg = 0;
  GuideDescCount_trg = -1;
  curTriggerGuide = number;
  ++trigRun_;
  // Has to be cleared before the script runs: Live rejects every trigger stamp while it is set,
  // and EndTrigger would return at once.
  trigOver_ = false;
  switch (static_cast<GuideStep>(guideStep)) {
    case GuideStep::BuildShopRoom:
      BuildShopRoom();
      break;
    case GuideStep::UpParking:
      UpParking();
      break;
    case GuideStep::unlockTechnical:
      UnlockTechnical();
      break;
    case GuideStep::unlockPromote:
      UnlockPromote();
      break;
    // Only unlockLiveRoom can arrive here, since steps without a trigger number have already
    // returned.
    default:
      UnlockLiveRoom();
      break;
  }
}

GuideBegin::Stamp GuideBegin::Now(bool trigger) const {
  return trigger ? Stamp{true, trigRun_, GuideCount_trg} : Stamp{false, mainRun_, GuideCount};
}

// The counter makes a continuation usable once while blocks remain. One stamped at 2 runs block 2,
// which moves the counter to 3, so a second click on it does nothing. Trigger stamps also fail
// once the lesson is over.
bool GuideBegin::Live(const Stamp& s) const {
  if (s.trigger) return s.run == trigRun_ && !trigOver_ && s.count == GuideCount_trg;
  return s.run == mainRun_ && s.count == GuideCount;
}

// The stamp is taken when this is called, not when the result runs. It must therefore follow Take
// in the block, or it would carry the old count and be stale from the start.
GuideBegin::Action GuideBegin::Again(Script script) {
  const engine::Ref<GuideBegin> self(this);
  const Stamp stamp = Now(false);
  return [self, stamp, script] {
    GuideBegin* g = self.Resolve();
    if (g && g->Live(stamp)) (g->*script)();
  };
}

GuideBegin::Action GuideBegin::AgainTrg(Script script) {
  const engine::Ref<GuideBegin> self(this);
  const Stamp stamp = Now(true);
  return [self, stamp, script] {
    GuideBegin* g = self.Resolve();
    if (g && g->Live(stamp)) (g->*script)();
  };
}

// Gives any callback the same check as Again. It is meant for work such as spawning a car that
// does not check the stamp itself.
GuideBegin::Action GuideBegin::Within(bool trigger, Action fn) {
  const engine::Ref<GuideBegin> self(this);
  const Stamp stamp = Now(trigger);
  return [self, stamp, fn = std::move(fn)] {
    GuideBegin* g = self.Resolve();
    if (g && g->Live(stamp) && fn) fn();
  };
}

// Returns the block to run and advances the counter, stopping at last. With last 9, a counter of 0
// returns 0 and becomes 1, while a counter of 9 returns 9 and stays.
int GuideBegin::Take(int& counter, int last) {
  const int at = counter;
  // Moved on before the block runs: a continuation that comes back at once
  // then runs the next block, not this one again.
  if (at != last) ++counter;
  return at;
}

const GuideMsg_PropertyBase* GuideBegin::Row(int position) const {
  return position >= 0 && static_cast<size_t>(position) < _guideProper.size()
             ? &_guideProper[static_cast<size_t>(position)]
             : nullptr;
}

// Dec holds two numbers per line, and c is the index of the second. The first line has c = 1 and
// uses entries 0 and 1; the second has c = 3 and uses 2 and 3. A missing row or an index out of
// range is logged and gives an empty text.
std::string GuideBegin::LineText(const GuideMsg_PropertyBase* row, int c, const std::vector<std::string>& args) const {
  if (!row || !row->Dec || c < 1 || static_cast<size_t>(c) >= row->Dec->size()) {
    engine::Log::Error("对话框步骤有误");
    return {};
  }
  LanguageArgs values(args.begin(), args.end());
  return LanguageMgr::GetTranstion((*row->Dec)[static_cast<size_t>(c) - 1], (*row->Dec)[static_cast<size_t>(c)],
                                   values);
}

void GuideBegin::SetDialogBoxText(const GuideProcess* process, Action next) {
  if (!process || process->dialog.empty()) {
    engine::Log::Error("对话框步骤有误");
    return;
  }
  // The process is copied because guideProcess is refilled by later blocks, while the dialog's
  // callbacks still read their own entries.
  DialogLine(std::make_shared<const GuideProcess>(*process), 0, next, Now(false));
}

void GuideBegin::SetDialogBoxText_trig(const GuideProcess* process, Action next) {
  if (!process || process->dialog.empty()) {
    engine::Log::Error("对话框步骤有误");
    return;
  }
  DialogLine(std::make_shared<const GuideProcess>(*process), 0, next, Now(true));
}

// Shows entry i and leaves a callback that shows entry i + 1; past the last entry it calls next.
// Nothing loops here, as each step waits for the overlay to call back.
void GuideBegin::DialogLine(const std::shared_ptr<const GuideProcess>& process, size_t i, const Action& next,
                            const Stamp& stamp) {
  if (i >= process->dialog.size()) {
    if (next) next();
    return;
  }
  GuideOverlay* overlay = GuideOverlaySource::Loaded();
  if (!overlay) {
    engine::Log::Error("新手引导界面不存在");
    return;
  }
  int& counter = stamp.trigger ? GuideDescCount_trg : GuideDescCount;
  // Advanced only once an overlay is known to exist, and kept between blocks, so that the next
  // dialog of the lesson continues with the following pair.
  counter += 2;
  const int c = counter;
  const GuideMsg_PropertyBase* row = Row((stamp.trigger ? curTriggerGuide : curGuide) - 1);
  const std::string text = LineText(row, c, process->dialog[i]);
  // Two role lookups: one counts within this dialog, the other across the whole lesson. For the
  // first line after a two-line dialog, i is 0 and c is 5, so inDialog reads role 0 and inStep
  // reads role 2.
  const int inDialog = row ? At(row->role, static_cast<int>(i)) : 0;
  const int inStep = row ? At(row->role, (c - 1) / 2) : 0;
  const engine::Ref<GuideBegin> self(this);
  Action line = [self, process, i, next, stamp] {
    GuideBegin* g = self.Resolve();
    if (g && g->Live(stamp)) g->DialogLine(process, i + 1, next, stamp);
  };
  if (stamp.trigger)
    overlay->SetGuideText_TrgGuide(text, line, inStep, inDialog);
  else
    overlay->SetGuideText(text, line, inStep, inDialog);
}

void GuideBegin::SetHandPosAndEvent(const GuideProcess* process, Action next) {
  // An empty process is logged and next is not called, so a block must add at least one hand entry
  // for the lesson to go on.
  if (!process || process->HandCount() == 0) {
    engine::Log::Error("手指点击步骤有误");
    return;
  }
  HandEntry(std::make_shared<const GuideProcess>(*process), 0, next, Now(false));
}

void GuideBegin::SetHandPosAndEvent_trig(const GuideProcess* process, Action next, GuideStep) {
  if (!process || process->HandCount() == 0) {
    engine::Log::Error("手指点击步骤有误");
    return;
  }
  HandEntry(std::make_shared<const GuideProcess>(*process), 0, next, Now(true));
}

// Handles one target: hide the hand, wait the entry's own delay, then let ShowHand place it. When
// no entries are left, next runs.
void GuideBegin::HandEntry(const std::shared_ptr<const GuideProcess>& process, size_t j, const Action& next,
                           const Stamp& stamp) {
  if (j >= process->HandCount()) {
    if (next) next();
    return;
  }
  if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) {
    if (stamp.trigger)
      overlay->HideHandSpine_trigger();
    else
      overlay->SetHandPos(nullptr);
  }
  const engine::Ref<GuideBegin> self(this);
  // Uses the hand timer and not the step timer, so a block's AddWaitEvent does not cut this wait
  // short. Main and trigger walks share it, however, so arming it for one runs a pending wait of
  // the other early.
  AddWaitEvent_hand(process->waitTimeShow[j], [self, process, j, next, stamp] {
    GuideBegin* g = self.Resolve();
    if (g && g->Live(stamp)) g->ShowHand(process, j, next, stamp);
  });
}

void GuideBegin::ShowHand(const std::shared_ptr<const GuideProcess>& process, size_t j, const Action& next,
                          const Stamp& stamp) {
  GuideOverlay* overlay = GuideOverlaySource::Loaded();
  if (!overlay) {
    engine::Log::Error("新手引导界面不存在");
    return;
  }
  // The target is found only now, after the wait, because the previous press may have opened the
  // panel that holds it.
  engine::Transform* target = process->handPosArr[j] ? process->handPosArr[j]() : nullptr;
  if (!target) {
    // Nothing to press: the walk goes on rather than leave the player behind the blocker.
    engine::Log::Error("新手引导手指目标不存在");
    HandEntry(process, j + 1, next, stamp);
    return;
  }
  const bool scene = process->isWordPos[j];
  if (stamp.trigger) {
    // A scene target in a trigger lesson gets the hand one unit above its position, so a target at
    // height 2 shows it at 3. The main layer receives the transform itself and not a position.
    if (scene)
      overlay->SetHandPos_trigger(target->position() + engine::Vec3{0.0f, 1.0f, 0.0f});
    else
      overlay->SetHandPos_trigger2(target->position());
  } else if (scene) {
    overlay->SetHandPos2(target);
  } else {
    overlay->SetHandPos(target);
  }
  const engine::Ref<GuideBegin> self(this);
  Action press = [self, process, j, next, stamp] {
    GuideBegin* g = self.Resolve();
    if (!g || !g->Live(stamp)) return;
    // The handler is removed before the click is run, so a second tap cannot repeat it. Removing
    // it afterwards could wipe out a handler that the click itself had installed.
    if (GuideOverlay* o = GuideOverlaySource::Loaded()) {
      if (stamp.trigger)
        o->SetTrigHandOnClickEvent(nullptr, GuideStep::GuideNull);
      else
        o->SetHandOnClickEvent(nullptr);
    }
    if (const Action& click = process->clickHandBtnEvent[j]) click();
    // Everything is checked again because the click runs outside code, which may have ended the
    // lesson, started another or destroyed the component.
    if (GuideBegin* again = self.Resolve(); again && again->Live(stamp)) again->HandEntry(process, j + 1, next, stamp);
  };
  if (stamp.trigger)
    overlay->SetTrigHandOnClickEvent(press, GuideStep::GuideNull);
  else
    overlay->SetHandOnClickEvent(press);
}

void GuideBegin::AddWaitEvent(float delayTime_, Action action) {
  Arm(delay, delayAction, delayTime, curTime, delayTime_, std::move(action));
}

void GuideBegin::AddWaitEvent_hand(float delayTime_, Action action) {
  Arm(delay_hand, delayAction_hand, delayTime_hand, curTime_hand, delayTime_, std::move(action));
}

// Both timers advance on the fixed step. An action run by the first may arm the hand timer, which
// then already counts this tick.
void GuideBegin::FixedUpdate() {
  Advance(delay, delayAction, delayTime, curTime);
  Advance(delay_hand, delayAction_hand, delayTime_hand, curTime_hand);
}

// Polls for the guide customer to reach room index 0, and only during the first lesson. The flag
// and action are cleared before the action runs, so it happens once and may register a new wait.
void GuideBegin::Update() {
  if (!beginUpdate || curGuide != static_cast<int>(GuideStep::FirstSigninGame)) return;
  AIGenerator* spawner = AIGenerator::Ins();
  const AiBase_Move* ai = spawner ? spawner->guide_ai.Resolve() : nullptr;
  if (!ai || ai->roomIndex != 0) return;
  beginUpdate = false;
  Action action = std::move(waitUpdateAction);
  waitUpdateAction = nullptr;
  if (action) action();
}

// A second call replaces the waiting action without running it, unlike the timers, which run the
// old one first.
void GuideBegin::WaitUpdateGuideProcess(Action action) {
  waitUpdateAction = std::move(action);
  beginUpdate = true;
}

// Pending actions are discarded here and not run early as Arm would do, since what they refer to
// belongs to the scene that is going away.
void GuideBegin::DropSceneState() {
  delay = false;
  delayAction = nullptr;
  delay_hand = false;
  delayAction_hand = nullptr;
  beginUpdate = false;
  waitUpdateAction = nullptr;
  // Camera arrivals and bindings of the gone scene find their run ended.
  ++mainRun_;
  ++trigRun_;
}

void GuideBegin::GuideOver(GuideStep step, Action action) {
  // Relies on the order of the GuideStep values: the following lesson is the next number.
  const auto next = static_cast<GuideStep>(static_cast<int>(step) + 1);
  // Progress is saved before the manager is told, so it already names the next step when the
  // callback runs.
  PlayerDataMgr::Ins()->SetCurGuideRate(next);
  GuideMgr::Ins()->GuideOver(step, [action = std::move(action), next] {
    if (action) action();
    CameraExcursion::Ins()->IsShowMoveCamera(true);
    // The end markers have no lesson to show, so the panel is not opened again. For other steps it
    // is shown first and started afterwards, since the overlay can only be started once it is
    // loaded.
    if (next == GuideStep::guideOver || next == GuideStep::guideOver_2 || next == GuideStep::guideOver_3) return;
    GuideOverlaySource& source = GuideOverlaySource::Current();
    if (source.Show) source.Show();
    if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) overlay->GuidStart();
  });
  CameraExcursion::Ins()->IsShowMoveCamera(true);
}

void GuideBegin::EndTrigger(GuideStep step) {
  if (trigOver_) return;
  // Set before the manager is told. If that call starts another trigger, StartTrigger clears the
  // flag for the new run, and setting it afterwards would stop the new lesson. The check above
  // makes a repeated end harmless.
  trigOver_ = true;
  GuideMgr::Ins()->TriggerGuideOver(step);
}

// Reports a chapter 1 milestone; 5, for example, is sent as guide_1_5. SendClick_2 does the same
// with the guide_2_ prefix.
void GuideBegin::SendClick_1(int i) {
  engine::Log::Info("新手引导打点-1-" + std::to_string(i));
  GlobalFunction::Ins()->FireBaseSendEvent("event_guide", "guide_num", "guide_1_" + std::to_string(i));
}

void GuideBegin::SendClick_2(int i) {
  engine::Log::Info("新手引导打点——2——" + std::to_string(i));
  GlobalFunction::Ins()->FireBaseSendEvent("event_guide", "guide_num", "guide_2_" + std::to_string(i));
}

void GuideBegin::ResetMainLayer() {
  if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) {
    overlay->HideThisPanelAllUI();
    // Turned on after the hiding, so the background is active whatever the hide call did to it.
    overlay->SetBgActive(true);
  }
}

// Touches only the trigger half of the overlay, so the elements of a main lesson are not asked to
// hide.
void GuideBegin::ResetTriggerLayer() {
  if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) {
    overlay->HideThisPanelTriggerUI();
    overlay->SetTriggerBgActive(true);
  }
}

ENGINE_COMPONENT_DEFINE(GameBeginGuide, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(GuideBegin, engine::Component, "Tovik")

}  // namespace Tovik
