// The main steps of the chapter tutorials: 1-4 in chapter 1, 10 in chapter 2.
#include <string>

#include "engine/scene/Find.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PenQuanJewelUI.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideOverlay.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/ParkingLot1F.hpp"

namespace Tovik {

namespace {

// Seconds waited before the hand appears on each target, giving the panel or camera change of the
// previous press time to show.
constexpr float kHandWait = 0.5f;

// Run at the head of each main script, so click listeners left on the background by the previous
// block cannot act during the new one.
void RemoveBgListeners() {
  if (GuideOverlay* o = GuideOverlaySource::Loaded()) o->RemoveAllBgBtnClickEvent();
}

// May be null, so the helpers below check it and hand back a null target in that case.
const SceneModelEffertPos* Anchors() { return EffectMgr::Ins()->ModelEffPos(); }

engine::Transform* DoorPos() {
  const SceneModelEffertPos* a = Anchors();
  return a ? a->LookDoorPos.Resolve() : nullptr;
}
engine::Transform* FountainPos() {
  const SceneModelEffertPos* a = Anchors();
  return a ? a->LookFountainPos.Resolve() : nullptr;
}
engine::Transform* CashCheckPos() {
  const SceneModelEffertPos* a = Anchors();
  return a ? a->CamTo_CashChack.Resolve() : nullptr;
}
// The pointer to member selects which anchor list to read. A missing anchor object and an index
// past the end both give null: ParkingPos asks for index 1 and therefore needs a list of at least
// two entries.
engine::Transform* ListAt(const SceneModelEffertPos::Ts SceneModelEffertPos::*list, size_t i) {
  const SceneModelEffertPos* a = Anchors();
  return a && i < (a->*list).size() ? (a->*list)[i].Resolve() : nullptr;
}
engine::Transform* ParkingPos() { return ListAt(&SceneModelEffertPos::CamTo_parking, 1); }
engine::Transform* FirstShopPos() { return ListAt(&SceneModelEffertPos::ShopRoomList, 0); }

// Pass a null arrival when something else, such as a dialog or a timer, carries the lesson on.
void Camera(engine::Transform* target, std::function<void()> arrival, float seconds) {
  CameraExcursion::Ins()->MoveCamera(target, std::move(arrival), seconds);
}

// An unset slot, or one that returns no button, gives null. ShowHand treats a null target as
// nothing to press and moves to the next entry.
engine::Transform* ButtonOf(const std::function<engine::Button*()>& slot) {
  engine::Button* b = slot ? slot() : nullptr;
  return b ? b->transform() : nullptr;
}

// The tutorial's press: the button's own handler runs, with its checks and prices.
void Press(const std::function<engine::Button*()>& slot) {
  if (engine::Button* b = slot ? slot() : nullptr) b->Invoke();
}

void SpawnCar() { AIGenerator::Ins()->Guide_CreatAi(0); }

// The customer is looked up on each call and not kept, so a customer who has gone gives null and
// the callers then do nothing.
AiBase_Col* GuideCustomer() {
  AiBase_Move* ai = AIGenerator::Ins()->guide_ai.Resolve();
  return ai ? ai->GetAiBase_Col() : nullptr;
}

// The row selects the text within translation table 39, for example 5 in chapter 1 and 36 in
// chapter 2.
void CustomerSays(int row) {
  if (AiBase_Col* col = GuideCustomer()) col->ShowBubble_Guide(LanguageMgr::GetTranstion(39, row));
}

void CustomerBubbleShown() {
  if (AiBase_Col* col = GuideCustomer())
    if (AiBubble* bubble = col->GetBubble()) bubble->Guide_ShowUI();
}

void ShowHud() {
  UIMgr::Ins()->ShowUI("HeadPanel");
  UIMgr::Ins()->ShowUI("HomePagePanel");
}

// Starting over in chapter 1 gives back its starting gold, car park and flow,
// so the lesson's purchases are the same at every restart.
void ResetFirstChapter() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // Each save record is checked separately, so one that is absent does not stop the others from
  // being reset.
  if (SaveRef<ChapterData> chapter = data.GetChapterData(1))
    chapter->gold = ChapterMap_DataGetter::GetDataByID(1).InitGold;
  // The level and both space counts are put back together, because the counts come from the table
  // entry at index 0 for chapter 1 and have to agree with level 1.
  if (SaveRef<ParkingSave> park = data.GetParkingLotSave(1)) {
    const ParkingLot1F_PropertyBase& first = ParkingLot1F_DataGetter::GetDataByIndex(0, 1);
    park->Lv1F = 1;
    park->parkingSpacNum_1F = first.num1;
    park->parkingSpacNum_2F = first.num2;
  }
  if (SaveRef<CustomerFlowSave> flow = data.GetCustomerFlowSave(1)) {
    flow->lv = 1;
    flow->curAddSpeedId = -1;
    flow->downTime = -1;
  }
}

// Uses the registered service when there is one and otherwise opens the panel by name. The panel
// must be open before the hand entries that follow can find its buttons.
void ShowParkingLot() {
  const SystemsServices& s = SystemsServices::Get();
  if (s.ParkingLotPanel_Show)
    s.ParkingLotPanel_Show();
  else
    UIMgr::Ins()->ShowUI("ParkingLotPanel");
}

}  // namespace

// Each call runs one block, 0 to 9, and the block hands a continuation to a dialog, camera move,
// hand walk or timer that calls this method again. A block that arranges no continuation would
// stop the lesson there. Again must be called after Take, since it stamps the counter that Take
// has already advanced.
void GuideBegin::FirstSingGame() {
  RemoveBgListeners();
  switch (Take(GuideCount, 9)) {
    case 0:
      // Only block 0 resets the save, so it happens once per start and before any purchase the
      // lesson makes.
      ResetFirstChapter();
      // The camera's arrival is the continuation here, so the first dialog waits until the door is
      // in view.
      Camera(DoorPos(), Again(&GuideBegin::FirstSingGame), 0.1f);
      break;
    case 1:
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(2);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::FirstSingGame));
      break;
    case 2:
      // No arrival is given because the dialog drives this block. An arrival as well would compete
      // with the dialog to start block 3.
      Camera(FountainPos(), nullptr, 0.5f);
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(1);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::FirstSingGame));
      break;
    case 3: {
      ResetMainLayer();
      Camera(ParkingPos(), nullptr, 0.5f);
      guideProcess.OnInit();
      // The entries run strictly in this order. The first press opens the car park panel, the next
      // two press buttons inside it, and the last closes it. Targets are given as functions
      // because the panel's buttons may not exist until the first press is done.
      guideProcess.AddHandGuide(ParkingPos, ShowParkingLot, kHandWait, true);
      guideProcess.AddHandGuide([] { return ButtonOf(SystemsServices::Get().ParkingLotPanel_Guide_GetUI1); },
                                [] { Press(SystemsServices::Get().ParkingLotPanel_Guide_GetUI1); }, kHandWait, false);
      guideProcess.AddHandGuide([] { return ButtonOf(SystemsServices::Get().ParkingLotPanel_Guide_GetUI2); },
                                [] { Press(SystemsServices::Get().ParkingLotPanel_Guide_GetUI2); }, kHandWait, false);
      // This entry needs only a place to point at, not a button, since its press closes the panel
      // directly.
      guideProcess.AddHandGuide(
          []() -> engine::Transform* {
            const auto& anchor = SystemsServices::Get().ParkingLotPanel_guide_trans;
            return anchor ? anchor() : nullptr;
          },
          [] { UIMgr::Ins()->HideUI("ParkingLotPanel"); }, kHandWait, false);
      const Action again = Again(&GuideBegin::FirstSingGame);
      const engine::Ref<GuideBegin> self(this);
      // Runs after the fourth press. The layer is cleared at once and block 4 follows half a
      // second later; the reference is resolved again because the component may be gone by then.
      SetHandPosAndEvent(&guideProcess, [self, again] {
        if (GuideBegin* g = self.Resolve()) {
          g->ResetMainLayer();
          g->AddWaitEvent(0.5f, again);
        }
      });
      break;
    }
    case 4:
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(1);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::FirstSingGame));
      break;
    case 5:
      ResetMainLayer();
      Camera(FountainPos(), nullptr, 0.5f);
      // The spawn comes before the speech because CustomerSays looks up the guide customer, and
      // without one it shows nothing.
      SpawnCar();
      CustomerSays(5);
      AddWaitEvent(0.5f, Again(&GuideBegin::FirstSingGame));
      break;
    case 6: {
      const Action again = Again(&GuideBegin::FirstSingGame);
      // Arrival first runs block 7, which arms its one second wait, and then spawns another car.
      // Within is needed because SpawnCar has no check of its own and would otherwise still run
      // after a restart.
      Camera(FountainPos(),
             Within(false,
                    [again] {
                      again();
                      SpawnCar();
                    }),
             0.5f);
      break;
    }
    case 7: {
      const Action again = Again(&GuideBegin::FirstSingGame);
      // The continuation goes last. It enters block 8, which arms the same timer; that works
      // because Advance has already released the timer before running this action.
      AddWaitEvent(1.0f, [again] {
        CustomerBubbleShown();
        SpawnCar();
        again();
      });
      break;
    }
    case 8: {
      const Action again = Again(&GuideBegin::FirstSingGame);
      // One second passes before the camera sets off, and block 9 waits for its arrival. The stamp
      // inside the continuation turns a late arrival into a no-op if the lesson was restarted
      // meanwhile.
      AddWaitEvent(1.0f, [again] { Camera(CashCheckPos(), again, 7.0f); });
      break;
    }
    // Take leaves the counter at 9 here, as there is no further block to move on to.
    case 9:
      SendClick_1(1);
      GuideOver(GuideStep::FirstSigninGame, nullptr);
      break;
    default:
      break;
  }
}

// A lesson with a single block: it takes no counter, shows nothing and hands straight over to the
// next step.
void GuideBegin::UpCashcheck() {
  RemoveBgListeners();
  SendClick_1(2);
  GuideOver(GuideStep::upCashcheck, nullptr);
}

// Three blocks: a dialog, a walk through the first shop's panel, and the end. The counter and
// continuation rules are those of FirstSingGame.
void GuideBegin::UpdateShopRoom() {
  RemoveBgListeners();
  switch (Take(GuideCount, 2)) {
    case 0:
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(1);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::UpdateShopRoom));
      break;
    case 1: {
      ResetMainLayer();
      const Action again = Again(&GuideBegin::UpdateShopRoom);
      const engine::Ref<GuideBegin> self(this);
      // The hand walk is built only on arrival, so the hand is not placed while the camera is
      // still travelling to the shop. Within drops the whole walk if the lesson has moved on.
      Camera(
          FirstShopPos(),
          Within(false,
                 [self, again] {
                   GuideBegin* g = self.Resolve();
                   if (!g) return;
                   GuideProcess& p = g->guideProcess;
                   p.OnInit();
                   p.AddHandGuide(
                       FirstShopPos,
                       [] {
                         // The service may be unset. The panel then stays closed, and button
                         // entries that find no target are skipped by ShowHand.
                         if (const auto& show = SystemsServices::Get().ClassRoomPanel_Show) show(0);
                       },
                       kHandWait, true);
                   p.AddHandGuide([] { return ButtonOf(SystemsServices::Get().ClassRoomPanel_Guide_GetUI1); },
                                  [] { Press(SystemsServices::Get().ClassRoomPanel_Guide_GetUI1); }, kHandWait, false);
                   p.AddHandGuide([] { return ButtonOf(SystemsServices::Get().ClassRoomPanel_Guide_GetUI2); },
                                  [] { Press(SystemsServices::Get().ClassRoomPanel_Guide_GetUI2); }, kHandWait, false);
                   // The last press is aimed at the shop in the scene again, and closes the panel
                   // instead of opening it.
                   p.AddHandGuide(
                       FirstShopPos, [] { UIMgr::Ins()->HideUI("ClassRoomPanel"); }, kHandWait, true);
                   g->SetHandPosAndEvent(&p, [self, again] {
                     if (GuideBegin* h = self.Resolve()) {
                       h->ResetMainLayer();
                       h->AddWaitEvent(0.5f, again);
                     }
                   });
                 }),
          0.5f);
      break;
    }
    case 2:
      SendClick_1(3);
      GuideOver(GuideStep::UpdateShopRoom, nullptr);
      break;
    default:
      break;
  }
}

void GuideBegin::GuideTask() {
  RemoveBgListeners();
  const engine::Ref<GuideBegin> self(this);
  // Blocks 1 and 3 press the same task button, so its lookup and its press are shared. Both
  // capture nothing and read the service when called, so they find the button that exists at that
  // moment.
  auto taskButton = [] { return ButtonOf(SystemsServices::Get().TaskPanel_Guide_GetUI1); };
  auto pressTask = [] { Press(SystemsServices::Get().TaskPanel_Guide_GetUI1); };
  switch (Take(GuideCount, 4)) {
    case 0:
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(2);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::GuideTask));
      // Block 1 points at the task button of HomePagePanel, so the HUD has to be up before then.
      ShowHud();
      break;
    case 1: {
      ResetMainLayer();
      const Action again = Again(&GuideBegin::GuideTask);
      Camera(FirstShopPos(),
             Within(false,
                    [self, again, taskButton, pressTask] {
                      GuideBegin* g = self.Resolve();
                      if (!g) return;
                      GuideProcess& p = g->guideProcess;
                      p.OnInit();
                      // This press opens TaskPanel by name, which is what gives the next entry a
                      // button to find.
                      p.AddHandGuide([] { return ButtonOf(SystemsServices::Get().HomePagePanel_Task_btn); },
                                     [] { UIMgr::Ins()->ShowUI("TaskPanel"); }, kHandWait, false);
                      p.AddHandGuide(taskButton, pressTask, kHandWait, false);
                      g->SetHandPosAndEvent(&p, [self, again] {
                        if (GuideBegin* h = self.Resolve()) {
                          h->ResetMainLayer();
                          h->AddWaitEvent(0.5f, again);
                        }
                      });
                    }),
             0.5f);
      break;
    }
    // The text continues where block 0 stopped, because the line counter is reset only by
    // StartGuid. If block 0 showed two lines, at 1 and 3, the next two are read at 5 and 7.
    case 2:
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(2);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::GuideTask));
      break;
    case 3: {
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddHandGuide(taskButton, pressTask, kHandWait, false);
      const Action again = Again(&GuideBegin::GuideTask);
      SetHandPosAndEvent(&guideProcess, [self, again] {
        if (GuideBegin* h = self.Resolve()) {
          h->ResetMainLayer();
          h->AddWaitEvent(0.2f, again);
        }
      });
      break;
    }
    case 4:
      SendClick_1(4);
      GuideOver(GuideStep::GuideTask, nullptr);
      // Ads start only once the last lesson of chapter 1 has been handed over.
      TouchAdMgr::Ins()->Init();
      // The fountain's object is looked up in the scene and may be absent, in which case the
      // lesson still ends normally.
      if (PenQuanJewelUI* fountain = engine::FindFirst<PenQuanJewelUI>()) fountain->GuideOver();
      break;
    default:
      break;
  }
}

// The chapter 2 opening follows the customer half of FirstSingGame, with blocks 0 to 6. It has no
// save reset and no car park walk, and reports through SendClick_2.
void GuideBegin::FirstSigninGame_2() {
  RemoveBgListeners();
  switch (Take(GuideCount, 6)) {
    case 0:
      Camera(DoorPos(), Again(&GuideBegin::FirstSigninGame_2), 0.1f);
      break;
    case 1:
      ResetMainLayer();
      guideProcess.OnInit();
      guideProcess.AddDialogBoxGuide(2);
      SetDialogBoxText(&guideProcess, Again(&GuideBegin::FirstSigninGame_2));
      break;
    case 2:
      ResetMainLayer();
      Camera(FountainPos(), nullptr, 0.5f);
      SpawnCar();
      CustomerSays(36);
      AddWaitEvent(0.5f, Again(&GuideBegin::FirstSigninGame_2));
      break;
    case 3: {
      const Action again = Again(&GuideBegin::FirstSigninGame_2);
      // As in chapter 1, block 4 arms its wait first and the car is spawned after it.
      Camera(FountainPos(),
             Within(false,
                    [again] {
                      again();
                      SpawnCar();
                    }),
             0.5f);
      break;
    }
    case 4: {
      const Action again = Again(&GuideBegin::FirstSigninGame_2);
      AddWaitEvent(1.0f, [again] {
        CustomerBubbleShown();
        // Passes 1 where the other spawns of these lessons pass 0, which is why SpawnCar is not
        // used here.
        AIGenerator::Ins()->Guide_CreatAi(1);
        again();
      });
      break;
    }
    case 5: {
      const Action again = Again(&GuideBegin::FirstSigninGame_2);
      AddWaitEvent(1.0f, [again] { Camera(CashCheckPos(), again, 7.0f); });
      break;
    }
    case 6:
      SendClick_2(1);
      GuideOver(GuideStep::FirstSigninGame_2, nullptr);
      // The HUD is brought up only at the end, after the step has been handed over; no earlier
      // block of this lesson shows it.
      ShowHud();
      break;
    default:
      break;
  }
}

}  // namespace Tovik
