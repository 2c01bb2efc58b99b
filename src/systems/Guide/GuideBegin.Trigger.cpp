// The trigger lessons: the second shop room, the car park, the technology
// tree, and the live room (reached through the promote request).
#include "systems/Guide/GuideBegin.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TechType.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GuideOverlay.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/TechTreeFruit.hpp"

namespace Tovik {

namespace {

// Seconds before the hand appears on each target of a trigger lesson.
constexpr float kHandWait = 0.5f;

// The trigger layer keeps its own background listeners, so clearing them leaves those of a main
// lesson alone.
void RemoveTriggerBgListeners() {
  if (GuideOverlay* o = GuideOverlaySource::Loaded()) o->RemoveAllTriggerBgBtnClickEvent();
}

// Records the step as done without ending the running lesson; EndTrigger does the ending. Does
// nothing when the save has no flag dictionary.
void SetDone(GuideStep step) {
  const SaveDict<int32_t, bool> flags = PlayerDataMgr::Ins()->GetGuideRateDic();
  if (flags) flags->InsertOrAssign(static_cast<int32_t>(step), true);
}

// One room is the starting shop, so only a second entry counts: a list of size 1 gives false and
// size 2 gives true. A missing list counts as not built.
bool SecondShopRoomBuilt() {
  const SaveList<SaveRef<ClassRoomSave>> rooms = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  return rooms && rooms->size() > 1;
}

// Unlike the shop check, a single entry is enough here.
bool FirstLiveRoomBuilt() {
  const SaveList<SaveRef<LiveRoomSave>> rooms = PlayerDataMgr::Ins()->GetAllLiveRoomData(-1);
  return rooms && !rooms->empty();
}

// Null when the room or its sign is missing. The hand walk then skips the entry, while the camera
// block passes the null on to MoveCamera.
engine::Transform* ShopRoomSign() {
  ClassRoom* room = ClassRoomMgr::Ins()->Room(1);
  return room ? room->waitOpen.Resolve() : nullptr;
}

// Uses the first live room in the manager's list, with null for an empty list or a room that no
// longer resolves.
engine::Transform* LiveRoomSign() {
  const std::vector<engine::Ref<LiveRoom>>& rooms = LiveRoomMgr::Ins()->room;
  LiveRoom* room = rooms.empty() ? nullptr : rooms.front().Resolve();
  return room ? room->waitOpen.Resolve() : nullptr;
}

// The player's own tap on the sign: the build, or its tip.
void PressSign(engine::Transform* (*sign)()) {
  // The sign is looked up again at the press and not remembered from when the hand was shown,
  // because it may have gone in between.
  engine::Transform* t = sign();
  if (WaitOpen* w = t ? t->object()->GetComponent<WaitOpen>() : nullptr) w->OnClickWaitOpen();
}

// Null for an unset slot or an absent button, which makes the hand walk skip that entry.
engine::Transform* ButtonOf(const std::function<engine::Button*()>& slot) {
  engine::Button* b = slot ? slot() : nullptr;
  return b ? b->transform() : nullptr;
}

// Runs the button's own handler, so the lesson has the same effect as a real tap.
void Press(const std::function<engine::Button*()>& slot) {
  if (engine::Button* b = slot ? slot() : nullptr) b->Invoke();
}

// A separate viewpoint from the live room's sign: the camera goes here, while the hand later
// points at the sign.
engine::Transform* LiveRoomLook() {
  const SceneModelEffertPos* a = EffectMgr::Ins()->ModelEffPos();
  return a && !a->LookLiveRoomPos.empty() ? a->LookLiveRoomPos.front().Resolve() : nullptr;
}

}  // namespace

// Blocks 0 to 3 show a dialog, move the camera to the sign, walk the hand to it, and end. Each
// continuation calls this method again and so repeats the check below.
void GuideBegin::BuildShopRoom() {
  // Checked before every block, not just the first. If the press in block 2 builds the room, the
  // following call ends the lesson here and block 3 is not reached. If the press only brought up a
  // tip, block 3 ends it instead.
  if (SecondShopRoomBuilt()) {
    SendClick_1(5);
    ResetTriggerLayer();
    EndTrigger(GuideStep::BuildShopRoom);
    return;
  }
  RemoveTriggerBgListeners();
  switch (Take(GuideCount_trg, 3)) {
    case 0:
      guideProcess_trg.OnInit();
      guideProcess_trg.AddDialogBoxGuide(2);
      SetDialogBoxText_trig(&guideProcess_trg, AgainTrg(&GuideBegin::BuildShopRoom));
      break;
    case 1:
      ResetTriggerLayer();
      CameraExcursion::Ins()->MoveCamera(ShopRoomSign(), AgainTrg(&GuideBegin::BuildShopRoom), 0.5f);
      break;
    case 2: {
      guideProcess_trg.OnInit();
      // The sign's function serves both as the target and, through PressSign, as the thing
      // pressed, so both lookups follow the same room.
      guideProcess_trg.AddHandGuide(
          ShopRoomSign, [] { PressSign(ShopRoomSign); }, kHandWait, true);
      const Action again = AgainTrg(&GuideBegin::BuildShopRoom);
      const engine::Ref<GuideBegin> self(this);
      SetHandPosAndEvent_trig(
          &guideProcess_trg,
          [self, again] {
            if (GuideBegin* g = self.Resolve()) g->ResetTriggerLayer();
            again();
          },
          GuideStep::BuildShopRoom);
      break;
    }
    case 3:
      SendClick_1(5);
      EndTrigger(GuideStep::BuildShopRoom);
      break;
    default:
      break;
  }
}

// No blocks and no counter: the lesson is reported as over as soon as it is triggered.
void GuideBegin::UpParking() {
  RemoveTriggerBgListeners();
  EndTrigger(GuideStep::UpParking);
}

// Blocks 0 to 5 alternate dialogs with single presses: the science button on the home page first,
// then a button in the technology panel. Dialog lines carry on across blocks, since only
// StartTrigger resets their counter.
void GuideBegin::UnlockTechnical() {
  RemoveTriggerBgListeners();
  const SystemsServices& s = SystemsServices::Get();
  const engine::Ref<GuideBegin> self(this);
  // Builds the ending shared by both hand walks: clear the trigger layer, then continue. The
  // returned function holds its own copies of the reference and the continuation, because it runs
  // long after this call has returned.
  auto afterWalk = [self](const Action& again) {
    return [self, again] {
      if (GuideBegin* g = self.Resolve()) g->ResetTriggerLayer();
      again();
    };
  };
  switch (Take(GuideCount_trg, 5)) {
    case 0: {
      const auto tech = static_cast<TechType>(TechTreeFruit_DataGetter::GetDataByID(1).Effect);
      // A bonus above zero from the first technology means the player already has it, so the
      // lesson ends without showing anything or setting up a continuation.
      if (PlayerDataMgr::Ins()->GetSkillBonusCount(tech) > 0.0f) {
        EndTrigger(GuideStep::unlockTechnical);
        return;
      }
      // Set now: an interrupted lesson is never offered again.
      SetDone(GuideStep::unlockTechnical);
      // Block 1 points at the science button, so the button is shown before the dialog that leads
      // there.
      if (s.HomePagePanel_ShowScienceBtn) s.HomePagePanel_ShowScienceBtn();
      ResetTriggerLayer();
      guideProcess_trg.OnInit();
      guideProcess_trg.AddDialogBoxGuide(3);
      SetDialogBoxText_trig(&guideProcess_trg, AgainTrg(&GuideBegin::UnlockTechnical));
      break;
    }
    case 1:
      ResetTriggerLayer();
      guideProcess_trg.OnInit();
      guideProcess_trg.AddHandGuide([] { return ButtonOf(SystemsServices::Get().HomePagePanel_Science_btn); },
                                    [] { Press(SystemsServices::Get().HomePagePanel_Science_btn); }, kHandWait, false);
      SetHandPosAndEvent_trig(&guideProcess_trg, afterWalk(AgainTrg(&GuideBegin::UnlockTechnical)),
                              GuideStep::unlockTechnical);
      break;
    case 2:
      guideProcess_trg.OnInit();
      guideProcess_trg.AddDialogBoxGuide(1);
      SetDialogBoxText_trig(&guideProcess_trg, AgainTrg(&GuideBegin::UnlockTechnical));
      break;
    case 3:
      ResetTriggerLayer();
      guideProcess_trg.OnInit();
      // Relies on the press in block 1 having opened the technology panel. If the button is not
      // found, ShowHand logs it and the walk goes on to block 4.
      guideProcess_trg.AddHandGuide([] { return ButtonOf(SystemsServices::Get().TechtreePanel_Guide_GetUI); },
                                    [] { Press(SystemsServices::Get().TechtreePanel_Guide_GetUI); }, kHandWait, false);
      SetHandPosAndEvent_trig(&guideProcess_trg, afterWalk(AgainTrg(&GuideBegin::UnlockTechnical)),
                              GuideStep::unlockTechnical);
      break;
    case 4:
      guideProcess_trg.OnInit();
      guideProcess_trg.AddDialogBoxGuide(1);
      SetDialogBoxText_trig(&guideProcess_trg, AgainTrg(&GuideBegin::UnlockTechnical));
      break;
    case 5:
      SendClick_1(7);
      EndTrigger(GuideStep::unlockTechnical);
      break;
    default:
      break;
  }
}

void GuideBegin::UnlockPromote() {
  RemoveTriggerBgListeners();
  // StartTrigger sets the counter to 0 just before calling this, so a nonzero value means a lesson
  // is already under way and must not be restarted.
  if (GuideCount_trg != 0) return;
  // The promote request is the live-room lesson: its first block, then at
  // once its second, unless the first already ended it.
  const int run = trigRun_ + 1;
  // Nested start: it resets the counters again, makes the live room the current trigger and runs
  // its block 0, leaving the counter at 1.
  StartTrigger(static_cast<int>(GuideStep::unlockLiveRoom));
  // Two conditions are needed. The run number differs if ending the lesson started another one,
  // and trigOver_ is set if the live room already existed. Running block 1 moves the counter to 2,
  // so the continuation of block 0's dialog, stamped with 1, no longer does anything.
  if (run == trigRun_ && !trigOver_) UnlockLiveRoom();
}

// Blocks 0 to 4: dialog, camera, a press on the sign, a second dialog, and the end. It can be
// entered directly from StartTrigger or by way of UnlockPromote.
void GuideBegin::UnlockLiveRoom() {
  RemoveTriggerBgListeners();
  switch (Take(GuideCount_trg, 4)) {
    case 0:
      ResetTriggerLayer();
      // Tested in block 0 only, unlike BuildShopRoom, so a room built during the lesson does not
      // cut off the dialog of block 3.
      if (FirstLiveRoomBuilt()) {
        EndTrigger(GuideStep::unlockLiveRoom);
        return;
      }
      // Set after the check but before the first dialog, so a lesson that is interrupted still
      // counts as given.
      SetDone(GuideStep::unlockLiveRoom);
      guideProcess_trg.OnInit();
      guideProcess_trg.AddDialogBoxGuide(2);
      SetDialogBoxText_trig(&guideProcess_trg, AgainTrg(&GuideBegin::UnlockLiveRoom));
      break;
    case 1:
      ResetTriggerLayer();
      CameraExcursion::Ins()->MoveCamera(LiveRoomLook(), AgainTrg(&GuideBegin::UnlockLiveRoom), 0.5f);
      break;
    case 2: {
      ResetTriggerLayer();
      guideProcess_trg.OnInit();
      // The hand points at the sign itself, and the press goes through the sign's own click
      // handler.
      guideProcess_trg.AddHandGuide(
          LiveRoomSign, [] { PressSign(LiveRoomSign); }, kHandWait, true);
      const Action again = AgainTrg(&GuideBegin::UnlockLiveRoom);
      const engine::Ref<GuideBegin> self(this);
      SetHandPosAndEvent_trig(
          &guideProcess_trg,
          [self, again] {
            // The continuation checks its own stamp, so only the layer reset needs the component
            // resolved here.
            if (GuideBegin* g = self.Resolve()) g->ResetTriggerLayer();
            again();
          },
          GuideStep::unlockLiveRoom);
      break;
    }
    case 3:
      guideProcess_trg.OnInit();
      guideProcess_trg.AddDialogBoxGuide(2);
      SetDialogBoxText_trig(&guideProcess_trg, AgainTrg(&GuideBegin::UnlockLiveRoom));
      break;
    case 4:
      SendClick_1(9);
      EndTrigger(GuideStep::unlockLiveRoom);
      break;
    default:
      break;
  }
}

}  // namespace Tovik
