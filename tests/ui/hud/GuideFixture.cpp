#include "ui/hud/GuideFixture.hpp"

#include <utility>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "tables/gen/CustomerFlowAds.hpp"
#include "tables/gen/ParkingLot1F.hpp"

namespace hudtest {

using Tovik::GuideMgr;
using Tovik::GuideStep;

namespace {

// The prompt is emptied before its action runs, because the action may set the next prompt in the
// same place. Clearing it afterwards would lose that one. An empty prompt does nothing.
void Run(RecordingOverlay::Action& pending) {
  RecordingOverlay::Action action = std::exchange(pending, nullptr);
  if (action) action();
}

// The number of analytics calls made before the current game began. Each GuideGame sets it anew,
// and GuideEvents starts counting from there.
size_t& SentBefore() {
  static size_t n = 0;
  return n;
}

// Called both when a game is built and when it is destroyed, since these fields are static and
// would carry a half-played guide into the next test.
void ClearTutorialState() {
  // Made first: a new manager starts its scene from nothing running.
  GuideMgr::Ins();
  GuideMgr::triggerGuideQue.Clear();
  GuideMgr::isBeginGuide = false;
  GuideMgr::isBeginTrgGuide = false;
  GuideMgr::curTriggerGuide = GuideStep::GuideNull;
}

}  // namespace

void RecordingOverlay::TapDialog(bool trigger) { Run(trigger ? dialogTrg : dialog); }

void RecordingOverlay::PressHand(bool trigger) { Run(trigger ? handTrg : hand); }

void RecordingOverlay::GuidStart() {
  // A triggered lesson is running, so the main guide is only noted in beginGuide and not started
  // over it. CheckGuide reads that note.
  if (GuideMgr::isBeginTrgGuide) {
    beginGuide = true;
    return;
  }
  GuideMgr::isBeginGuide = true;
  HideThisPanelAllUI();
  GuideMgr::StepEngine()->StartGuid(static_cast<int>(Tovik::PlayerDataMgr::Ins()->GetCurGuideRate()));
}

// The current lesson and its flag are set before the step engine starts, so steps that run at once
// already see them. The callback is not used.
void RecordingOverlay::BeginTriggerGuide(GuideStep guide, const Action&) {
  GuideMgr::curTriggerGuide = guide;
  GuideMgr::isBeginTrgGuide = true;
  GuideMgr::StepEngine()->StartTrigger(static_cast<int>(guide));
}

// Ends the current lesson and takes it off the queue. When the queue is empty or no further lesson
// begins, the overlay closes and the guide counts as over. Otherwise the main guide is started if
// it was put off.
void RecordingOverlay::CheckGuide() {
  ++lessonEnds;
  GuideMgr::triggerGuideQue.Erase(GuideMgr::curTriggerGuide);
  GuideMgr::isBeginTrgGuide = false;
  if (GuideMgr::triggerGuideQue.empty() || !GuideMgr::Ins()->CheckTriggerGuide()) {
    shown = false;
    GuideMgr::isBeginGuide = false;
    HideThisPanelAllUI();
    return;
  }
  if (beginGuide) {
    beginGuide = false;
    GuidStart();
  }
}

// Drops the main hand prompt and its target only. Dialog actions and the triggered hand are left
// as they are.
void RecordingOverlay::HideThisPanelAllUI() {
  hand = nullptr;
  handTarget = nullptr;
}

void RecordingOverlay::HideThisPanelTriggerUI() { handTrg = nullptr; }

// The main call passes the face before the role and the triggered one the role before the face.
// Both store the role first, so recorded lines can be compared alike.
void RecordingOverlay::SetGuideText(const std::string& desc, const Action& action, int phiz, int roleID) {
  lines.push_back({desc, roleID, phiz, false});
  dialog = action;
}

void RecordingOverlay::SetGuideText_TrgGuide(const std::string& desc, const Action& action, int roleId, int phiz) {
  lines.push_back({desc, roleId, phiz, true});
  dialogTrg = action;
}

// A null target takes the hand away, so its action goes too and PressHand has nothing to run.
void RecordingOverlay::SetHandPos(engine::Transform* UIpos) {
  handTarget = UIpos;
  if (!UIpos) hand = nullptr;
}

GuideGame::GuideGame(bool recording) : savedSystems_(Tovik::SystemsServices::Get()) {
  ClearTutorialState();
  Tovik::InputTestMgr::Ins()->isCloseGuide = false;
  // The start-up read the tutorial as switched off; a new game's values again.
  Data().CurGameGuide = 1;
  Data().gameGuideRate = nullptr;
  // The start-up ran the touch offers already; the tutorial's end starts them.
  Tovik::TouchAdMgr::Ins()->isBegin = false;
  Tovik::TouchAdMgr::Ins()->AdSaveDic = nullptr;
  // Taken after start-up, so events sent while the game was booting stay out of GuideEvents.
  SentBefore() =
      Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent").size();

  Tovik::GuideOverlaySource::Reset();
  if (recording) {
    Tovik::GuideOverlaySource& source = Tovik::GuideOverlaySource::Current();
    source.Show = [this] { overlay.shown = true; };
    // Hiding also ends the main guide and clears its hand, so PlayUntil finds no stale prompt to
    // press.
    source.Hide = [this] {
      overlay.shown = false;
      GuideMgr::isBeginGuide = false;
      overlay.HideThisPanelAllUI();
    };
    source.Find = [this]() -> Tovik::GuideOverlay* { return &overlay; };
  }

  // On its own panel the tutorial plays through the real windows, the car park's included.
  if (!recording) return;
  // The car-park window's two purchases as its buttons make them.
  engine::Object* panel = engine::Object::Create("ParkingLotStandIn");
  parkingPanel_ = panel;
  engine::Object* up = engine::Object::Create("UpSpace_Nbtn");
  up->transform()->SetParent(panel->transform());
  engine::Object* boost = engine::Object::Create("adSpeed_Nbtn");
  boost->transform()->SetParent(panel->transform());
  engine::Object* close = engine::Object::Create("guide_trans");
  close->transform()->SetParent(panel->transform());
  parkUpgrade = up->AddComponent<engine::Button>();
  parkBoost = boost->AddComponent<engine::Button>();
  parkClose = close->transform();
  parkUpgrade.Resolve()->onClick.AddListener([] {
    Tovik::PlayerDataMgr& pd = *Tovik::PlayerDataMgr::Ins();
    Tovik::SaveRef<Tovik::ParkingSave> park = pd.GetParkingLotSave(-1);
    // Levels count from 1 and rows from 0, so level 3 pays the price in row 2. With 10 rows, level
    // 9 is the last that can be raised. The row is read before the level goes up, and too little
    // gold changes nothing.
    const int lv = park->Lv1F;
    if (lv >= Tovik::ParkingLot1F_DataGetter::GetArrayLenth(-1)) return;
    const auto& row = Tovik::ParkingLot1F_DataGetter::GetDataByIndex(lv - 1, -1);
    if (row.price > pd.GetGold(-1)) return;
    pd.SetMallStar(row.star, -1);
    pd.SetGold(-row.price, false, -1);
    pd.UpParkingSpace_1F(-1);
  });
  // In the first lesson the fourth boost is chosen and starts without an advert.
  parkBoost.Resolve()->onClick.AddListener([] {
    Tovik::SaveRef<Tovik::CustomerFlowSave> flow = Tovik::PlayerDataMgr::Ins()->GetCustomerFlowSave(-1);
    // A boost is already running, so a second press must not restart its time.
    if (flow->curAddSpeedId > 0) return;
    // Boost ids start at 1 while rows start at 0, so id 4 takes its duration from row 3.
    flow->curAddSpeedId = 4;
    flow->downTime = static_cast<float>(Tovik::CustomerFlowAds_DataGetter::GetDataByIndex(3, -1).time);
  });
  Tovik::SystemsServices& s = Tovik::SystemsServices::Get();
  s.ParkingLotPanel_Show = [this] { parkingShown = true; };
  // The getters return null until the car-park window has been asked for, so a step cannot get
  // hold of a button before its window is open.
  s.ParkingLotPanel_Guide_GetUI1 = [this]() { return parkingShown ? parkUpgrade.Resolve() : nullptr; };
  s.ParkingLotPanel_Guide_GetUI2 = [this]() { return parkingShown ? parkBoost.Resolve() : nullptr; };
  s.ParkingLotPanel_guide_trans = [this]() { return parkingShown ? parkClose.Resolve() : nullptr; };
}

// The slots and the overlay source hold lambdas that point into this object, so both are reset
// before it goes away.
GuideGame::~GuideGame() {
  Tovik::SystemsServices::Get() = savedSystems_;
  Tovik::GuideOverlaySource::Reset();
  ClearTutorialState();
}

int GuideGame::Rate() { return static_cast<int>(Tovik::PlayerDataMgr::Ins()->GetCurGuideRate()); }

void GuideGame::SetRate(GuideStep step) { Tovik::PlayerDataMgr::Ins()->SetCurGuideRate(step); }

engine::BigInteger GuideGame::Gold() { return Tovik::PlayerDataMgr::Ins()->GetGold(-1); }

// Returns false when the frames run out before a prompt appears.
bool GuideGame::RunToPrompt(int maxFrames) {
  return engine().RunUntil([this] { return overlay.Waiting(); }, maxFrames);
}

// Checks the condition, waits up to 1500 frames for a prompt or the condition, then answers one
// prompt. Dialogs come before hands, and the main guide before a triggered lesson. It fails if
// nothing appears in time or if maxPrompts are used up, and reports the guide rate so the stuck
// step can be found.
testing::AssertionResult GuideGame::PlayUntil(const std::function<bool()>& pred, int maxPrompts) {
  for (int i = 0; i < maxPrompts; ++i) {
    if (pred()) return testing::AssertionSuccess();
    if (!engine().RunUntil([&] { return overlay.Waiting() || pred(); }, 1500))
      return testing::AssertionFailure() << "nothing to tap after " << i << " prompts, rate " << Rate();
    // The wait may have ended because the condition came true, in which case no prompt must be
    // pressed any more.
    if (pred()) return testing::AssertionSuccess();
    if (overlay.dialog) {
      overlay.TapDialog();
    } else if (overlay.dialogTrg) {
      overlay.TapDialog(true);
    } else {
      const bool trigger = !overlay.hand;
      const engine::BigInteger before = Gold();
      overlay.PressHand(trigger);
      // Records the gold each hand press cost. A press that pays out gives a negative number, and
      // a free one gives 0.
      pressCosts.push_back(before - Gold());
    }
  }
  return pred() ? testing::AssertionSuccess() : testing::AssertionFailure() << "still waiting, rate " << Rate();
}

// Returns the guide numbers in the order they were sent, taken from the third argument of this
// game's guide events. Calls with fewer than three arguments or another event name are skipped.
std::vector<std::string> GuideGame::GuideEvents() {
  std::vector<std::string> out;
  const auto calls =
      Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent");
  for (size_t i = SentBefore(); i < calls.size(); ++i)
    if (calls[i].args.size() >= 3 && calls[i].args[0] == "event_guide" && calls[i].args[1] == "guide_num")
      out.push_back(calls[i].args[2]);
  return out;
}

}  // namespace hudtest
