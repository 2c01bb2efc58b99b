#include "systems/Guide/GuideMgr.hpp"

#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideOverlay.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

namespace {

constexpr float kQueueCheckSeconds = 1.0f;
constexpr float kCameraWait = 0.5f;
constexpr float kCameraGlide = 0.3f;

bool IsTrigger(GuideStep step) {
  const int v = static_cast<int>(step);
  return v >= static_cast<int>(GuideStep::BuildShopRoom) && v <= static_cast<int>(GuideStep::unlockLiveRoom);
}

void SetDone(GuideStep step) {
  const SaveDict<int32_t, bool> flags = PlayerDataMgr::Ins()->GetGuideRateDic();
  if (flags) flags->InsertOrAssign(static_cast<int32_t>(step), true);
}

int ChapterCount() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data && data->chapterData ? static_cast<int>(data->chapterData->size()) : 0;
}

// The scene load the tutorial's state belongs to (kept apart from any one
// manager: one made in a scene dies with it, the next is made in the new one).
uint64_t& StateScene() {
  static uint64_t load = 0;
  return load;
}

uint64_t ActiveLoad() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->loadIndex() : 0;
}

// A lesson or step running when its scene went away can never end: its
// overlay and hand went with the scene. So a new scene starts from nothing
// running and nothing waiting (requests come again with their events).
void ForgetScene() {
  GuideMgr::triggerGuideQue.Clear();
  GuideMgr::isBeginGuide = false;
  GuideMgr::isBeginTrgGuide = false;
  GuideMgr::curTriggerGuide = GuideStep::GuideNull;
}

void SyncScene(GuideMgr& mgr) {
  const uint64_t load = ActiveLoad();
  if (StateScene() == load) return;
  StateScene() = load;
  ForgetScene();
  mgr.delay = false;
  mgr.delayAction = nullptr;
  if (GuideBegin* steps = mgr.object()->GetComponent<GuideBegin>()) steps->DropSceneState();
}

}  // namespace

// A manager made anew (the last one died with its scene, never set up) starts
// on the scene it is made in.
void GuideMgr::Awake() { SyncScene(*this); }

GuideBegin* GuideMgr::StepEngine() {
  GuideMgr* mgr = Ins();
  if (!mgr) return nullptr;
  GuideBegin* engine = mgr->object()->GetComponent<GuideBegin>();
  return engine ? engine : mgr->object()->AddComponent<GuideBegin>();
}

void GuideMgr::OnInit() {
  engine::KeepAlive(object());
  SyncScene(*this);
  triggerGuideQue.Clear();
  if (InputTestMgr::Ins()->isCloseGuide) return;
  GuideBegin* steps = StepEngine();
  if (steps) steps->Init();
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const int n = ChapterCount();
  const int r = static_cast<int>(data.GetCurGuideRate());
  const bool goOn = (n == 1 && r < 5) || (n == 2 && r <= 10) || (n == 3 && r <= 20);
  if (!goOn) return;
  if (n == 2 && r == 5) data.SetCurGuideRate(GuideStep::FirstSigninGame_2);
  if (n == 3 && r == 5) data.SetCurGuideRate(GuideStep::FirstSigninGame_3);
  StartGuide();
}

void GuideMgr::StartGuide() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const int r = static_cast<int>(data.GetCurGuideRate());
  if ((r >= 1 && r <= 4) || (r == 10 && data.GetGameChaperId() == 2)) BeginGuide();
}

void GuideMgr::BeginGuide() {
  UIMgr::Ins()->HideAllUI(true);
  GuideOverlaySource& source = GuideOverlaySource::Current();
  if (source.Show) source.Show();
  if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) overlay->GuidStart();
}

void GuideMgr::CheckTriggerGuide(GuideStep guide, const Action& action) {
  SyncScene(*this);
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  if (static_cast<int>(data.GetCurGuideRate()) < static_cast<int>(GuideStep::guideOver)) return;
  if (data.CheckGuideRate(guide)) {
    if (action) action();
    return;
  }
  if (IsTrigger(guide) && !triggerGuideQue.Contains(guide))
    triggerGuideQue.TryEmplace(guide, GuideQueue{guide, action});
  CheckTriggerGuide();
}

bool GuideMgr::CheckTriggerGuide() {
  SyncScene(*this);
  UIMgr& ui = *UIMgr::Ins();
  if (!ui.GetUIByAllUIDic(UIMgr::Key("HomePagePanel"))) return false;
  if (triggerGuideQue.empty() || isBeginTrgGuide) return false;
  // A lesson would hide the main layer and its end the whole overlay, leaving
  // the running main step without its dialog: it waits for the step's end.
  if (isBeginGuide) return false;
  if (ui.GetShowUICount_NotUp() > 0) {
    const auto& closing = SystemsServices::Get().CustomerFlowPanel_close;
    if (!(triggerGuideQue.Contains(GuideStep::UpParking) && closing && closing())) return false;
  }
  // Copied: the start may end the lesson at once and free its slot.
  const GuideQueue first = triggerGuideQue.begin()->second;
  BeginTriggerGuide(first.guideStep, first.action);
  return true;
}

void GuideMgr::BeginTriggerGuide(GuideStep guide, const Action& action) {
  isBeginTrgGuide = true;
  GuideOverlaySource& source = GuideOverlaySource::Current();
  if (source.Show) source.Show();
  if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) {
    overlay->BeginTriggerGuide(guide, action);
    return;
  }
  // Without its overlay a lesson could never end and would hold the queue.
  engine::Log::Error("新手引导界面不存在");
  curTriggerGuide = guide;
  TriggerGuideOver(guide);
}

void GuideMgr::TriggerGuideOver(GuideStep guide) {
  SetDone(guide);
  if (GuideOverlay* overlay = GuideOverlaySource::Loaded()) {
    overlay->CheckGuide();
  } else {
    triggerGuideQue.Erase(curTriggerGuide);
    isBeginTrgGuide = false;
  }
  CameraExcursion::Ins()->IsShowMoveCamera(true);
}

void GuideMgr::GuideOver(GuideStep step, const Action& action) {
  SetDone(step);
  GuideOverlaySource& source = GuideOverlaySource::Current();
  if (source.Hide) source.Hide();
  isBeginGuide = false;
  if (action) action();
}

void GuideMgr::MoveCamera(engine::Transform* targetPos, Action action) {
  const engine::Ref<engine::Transform> target(targetPos);
  AddWaitEvent(kCameraWait, [target, action = std::move(action)] {
    CameraExcursion::Ins()->MoveCamera(target.Resolve(), action, kCameraGlide);
  });
}

void GuideMgr::AddWaitEvent(float delayTime_, Action action) {
  if (delay) {
    engine::Log::Error("引导延迟事件有误,当前已有一个延迟事件");
    return;
  }
  delay = true;
  delayAction = std::move(action);
  delayTime = delayTime_;
  curWaitTime = 0;
}

void GuideMgr::Update() {
  SyncScene(*this);
  curTime += engine::Time::deltaTime();
  if (curTime <= kQueueCheckSeconds) return;
  curTime = 0;
  if (!triggerGuideQue.empty() && !isBeginTrgGuide) CheckTriggerGuide();
}

void GuideMgr::LateUpdate() {
  if (!delay) return;
  curWaitTime += engine::Time::fixedDeltaTime();
  if (curWaitTime <= delayTime) return;
  delay = false;
  Action action = std::move(delayAction);
  delayAction = nullptr;
  if (action) action();
}

ENGINE_COMPONENT_DEFINE(GuideMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(GuideMgr)

}  // namespace Tovik
