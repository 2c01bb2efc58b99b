/*
 * Runs the timed saves, play-time counting, idle watch and review prompt, and converts between
 * screen and scene positions. Game data and panels are reached through callbacks in GameServices,
 * fetched at each use and tested before the call, so a callback that is not set costs only its own
 * feature. Init starts the timers and asks for the review record; from then on the one-second
 * timer and Update advance two separate play-time counters, one for analytics events and one for
 * the review rule. The gold slot stands apart from this and runs only on Invoke.
 */
#include "framework/GlobalFunction/GlobalFunction.hpp"

#include <optional>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Screen.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

namespace {

// The play-time minutes that send their analytics event once per saved game.
constexpr int kPlayTimeEventMinutes[] = {10, 20, 30, 60, 90, 120, 180, 240};

// With create false this only looks the record up, and nullopt means there is none yet or the
// service is not set. With create true the service is asked to make one.
std::optional<ReviewRecordRef> Review(bool create) {
  std::function<std::optional<ReviewRecordRef>(bool)> review = GameServices::Get().ReviewRecord;
  return review ? review(create) : std::nullopt;
}

// Runs a copy, so the callable stays alive even if the service is replaced during its own call.
void Call(const std::function<void()>& part) {
  std::function<void()> copy = part;
  if (copy) copy();
}

// The HUD canvas, looked up on first use (per engine: a handle of an earlier run never counts).
WorldRef<engine::RectTransform>& CanvasRtm() {
  static WorldRef<engine::RectTransform> canvas;
  return canvas;
}

}  // namespace

// ---------------------------------------------------------------- the gold-changed slot

void GoldChangedSlot::Assign(const engine::Component& owner, std::function<void()> action) {
  owner_.Store(&owner);
  action_ = std::move(action);
}

void GoldChangedSlot::Clear(const engine::Component& owner) {
  if (IsHeldBy(owner)) Reset();
}

void GoldChangedSlot::Reset() {
  owner_.Reset();
  action_ = nullptr;
}

// Compares against the resolved owner, so a destroyed owner's leftover address cannot match a new
// component.
bool GoldChangedSlot::IsHeldBy(const engine::Component& owner) const { return owner_.Resolve() == &owner; }

void GoldChangedSlot::Invoke() {
  if (!action_) return;
  // The owner is checked before the run because the callback may use it; a dead owner's callback
  // is dropped here, not merely skipped.
  if (!owner_.Resolve()) {
    Reset();
    return;
  }
  const std::function<void()> run = action_;
  run();
}

// ---------------------------------------------------------------- GlobalFunction

GlobalFunction::GlobalFunction()
    : NumStrUnit{"",  "K", "M", "B", "T", "q", "Q", "s", "S", "o", "N",
                 "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N"} {}

void GlobalFunction::Init() {
  engine::KeepAlive(object());
  // The timers belong to this object (kept for the run), on scaled game time.
  const engine::Ref<GlobalFunction> self(this);
  // The timer holds a handle, not the raw this, and resolves it on each tick, so a tick after the
  // object is gone does nothing.
  CallRepeating(1.0f, 1.0f, [self] {
    if (GlobalFunction* g = self.Resolve()) g->RendEventOnlineGameTime();
  });

  bubbleTypeTimeCD.clear();
  bubbleDialogueCD.clear();
  std::function<int()> rows = GameServices::Get().EvaluationRowCount;
  const int n = rows ? rows() : 0;
  const engine::DateTime now = TimeHelp::Now();
  // The bound is inclusive: 5 rows give the keys {0, 0} to {5, 0}, and without the service only
  // {0, 0} is made. Each starts at the current time, so its cool-down counts from start-up.
  for (int i = 0; i <= n; ++i) bubbleTypeTimeCD[{i, 0}] = now;

  // A new run of the app: a refusal from the last run no longer counts.
  if (std::optional<ReviewRecordRef> record = Review(true)) *record->isCancle = false;

  CallRepeating(60.0f, 120.0f, [self] {
    if (GlobalFunction* g = self.Resolve()) g->SaveGameData();
  });
  CallRepeating(12.0f, 61.0f, [self] {
    if (GlobalFunction* g = self.Resolve()) g->SaveBackUpData();
  });
}

void GlobalFunction::SaveGameData() { Call(GameServices::Get().SaveData); }

void GlobalFunction::SaveBackUpData() { Call(GameServices::Get().SaveBackUpData); }

// The pointer leads straight into the player data, so the increment is the update itself. Nothing
// is counted until that data exists.
void GlobalFunction::RendEventOnlineGameTime() {
  std::function<int32_t*()> playTime = GameServices::Get().PlayGameTime;
  int32_t* seconds = playTime ? playTime() : nullptr;
  if (!seconds) return;
  // Saturating: a save that holds INT32_MAX stays there instead of wrapping negative.
  if (*seconds < INT32_MAX) ++*seconds;
  const int32_t t = *seconds;
  // Only whole minutes go on: 1800 seconds gives minute 30 and sends OnlineGameTime_30_New, while
  // 1801 stops here. A counter held at INT32_MAX leaves remainder 7, so saturation does not resend
  // an event every second.
  if (t % 60 != 0) return;
  const int minutes = t / 60;
  for (int m : kPlayTimeEventMinutes) {
    if (m != minutes) continue;
    engine::Log::Info("在线时长打点-" + std::to_string(minutes));
    FireBaseSendEvent("OnlineGameTime_" + std::to_string(minutes) + "_New");
  }
}

void GlobalFunction::FireBaseSendEvent(const std::string& name) { FireBaseSendEvent(name, "EmptyKey", "EmptyValue"); }

void GlobalFunction::FireBaseSendEvent(const std::string& name, const std::string& key, const std::string& value) {
  std::function<void(const std::string&, const std::string&, const std::string&)> send = GameServices::Get().SendEvent;
  if (send) send(name, key, value);
}

// The checks run from lasting to temporary: already reviewed, too little play time, too many
// refusals, then a refusal in this run, which Init clears at the next start.
void GlobalFunction::ShowInAppReview() {
  std::optional<ReviewRecordRef> record = Review(false);
  if (!record) return;  // no save yet: nothing to decide on
  if (*record->isReviewed) {
    engine::Log::Info("显示好评失败，玩家已经评价过！");
    return;
  }
  const GameConfig* config = GameConfig::GameSetting();
  // Three minutes of play are enough in the debug model, thirty otherwise. A missing config takes
  // the longer limit.
  const float needed = config && config->IsDebugModel() ? 180.0f : 1800.0f;
  if (*record->playerGameTime < needed) {
    engine::Log::Info("显示好评失败，玩家游戏时长不够！");
    return;
  }
  // Refusal counts 0 to 2 pass; a count of 3 ends the prompts for good, as Init resets isCancle
  // but not this count.
  if (*record->cancleTime > 2) {
    engine::Log::Info("显示好评失败，玩家已经决绝超过3次，不再显示评价");
    return;
  }
  if (*record->isCancle) {
    engine::Log::Info("显示好评失败，玩家本次登录已拒绝，本次登录不再显示评价");
    return;
  }
  Call(GameServices::Get().ShowInAppReview);
}

void GlobalFunction::Update() {
  if (!isOpenHangPanel) {
    HangUpTime += engine::Time::deltaTime();
    // The reset comes after this frame's time is added, so a press leaves exactly zero and cannot
    // trip the limit below.
    if (engine::Engine* running = engine::Engine::Current(); running && running->input().anyKeyDown()) HangUpTime = 0;
    std::function<std::optional<int>()> limit = GameServices::Get().MaxHangUpTime;
    const std::optional<int> minutes = limit ? limit() : std::nullopt;
    // In float, as the counter: MaxHangUpTime x 60 seconds. A limit of zero or
    // less switches the watch off rather than opening the screen every frame.
    if (minutes && *minutes > 0 && HangUpTime >= static_cast<float>(*minutes) * 60.0f) {
      // Time is slowed before the panel is asked for, so a failed show has to undo it. A limit of
      // 5 minutes gets here once the counter reaches 300 seconds.
      engine::Time::SetTimeScale(0.01f);
      const std::function<bool()> show = GameServices::Get().ShowHangUpPanel;
      HangUpTime = 0;
      if (show && show()) {
        isOpenHangPanel = true;
      } else {
        // Only the screen's close brings full speed back: without the screen,
        // full speed at once, and the watch counts again.
        engine::Time::SetTimeScale(1.0f);
      }
    }
  }

  std::function<int32_t*()> playTime = GameServices::Get().PlayGameTime;
  if (!playTime || !playTime()) return;  // the review counting waits for the player data
  std::optional<ReviewRecordRef> record = Review(false);
  if (!record) {
    // The new record is not used in this frame; counting starts with the next Update that finds
    // it.
    Review(true);
    return;
  }
  // Counting ends once the player has reviewed or the limit is reached, so the saved value does
  // not grow without end.
  if (!*record->isReviewed && *record->playerGameTime < kReviewPlayTimeLimit)
    *record->playerGameTime += engine::Time::deltaTime();
}

engine::Camera* GlobalFunction::MainCamera() {
  engine::Camera* cam = mainCam.Resolve();
  // A destroyed camera resolves to null and is looked up again. When there is no main camera, null
  // is stored and the next call retries.
  if (!cam) {
    cam = engine::Camera::main();
    mainCam = cam;
  }
  return cam;
}

engine::Vec3 GlobalFunction::CalcScreenCenterPosOnPanel() { return CameraMovePos(nullptr, 1.0f); }

// Finds the ground point seen at the chosen screen height, then shifts the camera by the distance
// from that point to the target. A heightFactor of 1 is mid-screen; 1.5 is 0.75 of the height, or
// y 750 on a screen 1000 high. A null target returns the ground point and leaves camMovePos as it
// was.
engine::Vec3 GlobalFunction::CameraMovePos(const engine::Transform* targetPos, float heightFactor) {
  engine::Camera* cam = MainCamera();
  if (!cam) {
    engine::Log::Error("GlobalFunction: no main camera");
    return engine::Vec3::zero;
  }
  const engine::Vec3 screen{static_cast<float>(engine::Screen::width()) * 0.5f,
                            static_cast<float>(engine::Screen::height()) * 0.5f * heightFactor, 0.0f};
  const engine::Ray ray = cam->ScreenPointToRay(screen);
  engine::Vec3 center = engine::Vec3::zero;
  if (std::optional<float> hit = _plane.Raycast(ray)) center = ray.GetPoint(*hit);
  if (!targetPos) return center;
  const engine::Vec3 p = targetPos->position();
  const engine::Vec3 k = cam->transform()->position();
  // Example for x: camera at 5, ground point at 8 and target at 20 give 20 - 8 + 5 = 17, so the
  // camera moves by the same 12 that separates point and target.
  camMovePos = engine::Vec3{p.x - center.x + k.x, kCameraHeight, p.z - center.z + k.z};
  return camMovePos;
}

engine::Vec3 GlobalFunction::GetCameraMovePos(const engine::Transform* targetPos) {
  // Null must be caught here, since CameraMovePos would return the ground point instead of the
  // last camera position.
  if (!targetPos) return camMovePos;
  return CameraMovePos(targetPos, 1.0f);
}

engine::Vec3 GlobalFunction::GetCameraMovePos2(const engine::Transform* targetPos) {
  if (!targetPos) return camMovePos;
  return CameraMovePos(targetPos, 1.5f);
}

void GlobalFunction::SetScreenPos(const engine::Vec3& targetPos, engine::RectTransform* img) {
  engine::World& world = engine::World::Require();
  engine::RectTransform* canvas = CanvasRtm().Resolve(world);
  if (!canvas) {
    std::function<engine::Object*()> home = GameServices::Get().HomePagePanel;
    engine::Object* panel = home ? home() : nullptr;
    engine::Transform* layer = panel ? panel->transform()->parent() : nullptr;
    engine::Transform* grand = layer ? layer->parent() : nullptr;
    // The canvas is expected exactly two levels above the panel, so a change in that nesting ends
    // in the error below.
    canvas = grand ? grand->object()->GetComponent<engine::RectTransform>() : nullptr;
    if (!canvas) {
      engine::Log::Error("GlobalFunction.SetScreenPos: the HomePagePanel canvas is not loaded");
      return;
    }
    CanvasRtm().Store(world, canvas);
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !img) return;
  const engine::Vec3 s = cam->WorldToScreenPoint(targetPos);
  const engine::Rect size = canvas->rect();
  // Scales each axis by canvas size over screen size: x 1000 on a screen 2160 wide becomes 500 on
  // a canvas 1080 wide.
  panelScreenPos = engine::Vec2{s.x * size.width / static_cast<float>(engine::Screen::width()),
                                s.y * size.height / static_cast<float>(engine::Screen::height())};
  img->SetAnchoredPosition(panelScreenPos);
}

ENGINE_COMPONENT_DEFINE(GlobalFunction, engine::Component, "")
SINGLETON_DEFINE(GlobalFunction)

}  // namespace Tovik
