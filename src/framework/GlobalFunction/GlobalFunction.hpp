#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/BigInteger.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "framework/Singleton/WorldRef.hpp"

namespace Tovik {

// The gold-changed notification: one callback at a time, held together with
// the component that assigned it (the panel that shows the balance).
// Assigning replaces callback and owner, so the panel shown last wins. A
// destroyed owner's callback never runs: the panels go with the UI root's
// clearing while the slot outlives them.
class GoldChangedSlot {
 public:
  void Assign(const engine::Component& owner, std::function<void()> action);
  // Clears the slot only while owner holds it: a panel hidden after another
  // one took the slot leaves that one's callback alone.
  void Clear(const engine::Component& owner);
  // Empties the slot, whoever holds it.
  void Reset();
  // Runs a copy of the callback (it may clear or replace itself); an owner
  // that is gone, or of an earlier engine, empties the slot instead.
  void Invoke();
  bool IsHeldBy(const engine::Component& owner) const;

 private:
  WorldRef<engine::Component> owner_;
  std::function<void()> action_;
};

// The app-wide manager of the game's global chores: the save and play-time
// timers, the idle watch, the review rule, the bubble cool-downs, the
// gold-changed slot, the camera and screen helpers, and the number and time
// text (GlobalFunction.Number.cpp).
class GlobalFunction : public Singleton<GlobalFunction> {
 public:
  GlobalFunction();

  // (bubble kind, room id) -> when a bubble of that kind was last shown for the room.
  using BubbleKey = std::pair<int, int>;
  using BubbleMap = std::map<BubbleKey, engine::DateTime>;

  // The idle panel is open; idle time is not counted.
  static inline bool isOpenHangPanel = false;
  // Made in Init; the customer bubbles read, add and restamp their entries.
  static inline BubbleMap bubbleTypeTimeCD;
  static inline BubbleMap bubbleDialogueCD;
  // One subscriber: the panel shown last puts its refresh here and clears it
  // when hidden or disabled; PlayerDataMgr.SetGold invokes it after every change.
  static inline GoldChangedSlot GameGoldChangeEvent;
  // Seconds of game time since the last key or pointer press.
  float HangUpTime = 0.0f;
  engine::Plane _plane{engine::Vec3::up, engine::Vec3::zero};
  engine::Ref<engine::Camera> mainCam;
  engine::Vec3 camMovePos;
  static inline engine::Vec2 panelScreenPos;

  // Start-up step 9: kept for the run, the three repeating timers, the bubble
  // maps and the review record.
  void Init();
  void SaveGameData();
  void SaveBackUpData();
  // The one-second play-time tick, with the eight play-time events.
  void RendEventOnlineGameTime();
  void FireBaseSendEvent(const std::string& name);
  void FireBaseSendEvent(const std::string& name, const std::string& key, const std::string& value);
  // Opens the review prompt when the rule allows; each refusal is logged.
  void ShowInAppReview();

  // Where the ray through the screen centre meets the ground plane; zero when it misses.
  engine::Vec3 CalcScreenCenterPosOnPanel();
  // The camera position (height 30) that puts the target at the screen centre.
  engine::Vec3 GetCameraMovePos(const engine::Transform* targetPos);
  // The same, with the target three quarters of the way up the screen.
  engine::Vec3 GetCameraMovePos2(const engine::Transform* targetPos);
  // Places a panel element over a scene point, scaled from screen to HUD canvas size.
  static void SetScreenPos(const engine::Vec3& targetPos, engine::RectTransform* img);

  static constexpr float kCameraHeight = 30.0f;
  static constexpr float kReviewPlayTimeLimit = 2592000.0f;  // 30 days of counted play

  // Unit letter per power of 1000: "", K, M, B, T, q, Q, s, S, o, then N up to 1000^21.
  std::array<std::string, 22> NumStrUnit;
  // The text last produced by the 64-bit NumberExtension.
  std::string numStr;

  // At most three significant digits (cut, never rounded) and a unit letter;
  // amounts up to 99,999 in full with one thousands comma.
  std::string NumberExtension(const engine::BigInteger& _num);
  std::string NumberExtension(int64_t _num);
  std::string NumberExtension(int32_t _num);
  // The digit part of the short form of a decimal text; the unit index comes back in unitIndex.
  std::string ComputeIndex(std::string_view _str, int& unitIndex);

  // multip1 x (multip2 cut to three decimals), cut toward zero.
  static engine::BigInteger Multiplication(const engine::BigInteger& multip1, float multip2);
  // divisor / (dividend cut to three decimals), cut toward zero. Despite the
  // names, divisor is the amount divided and dividend the float it is divided by.
  static engine::BigInteger DivisionMethod(const engine::BigInteger& divisor, float dividend);
  // An approximate float quotient of a big amount by the whole part of dividend.
  static float DivisionMethod_getFloat(const engine::BigInteger& divisor, float dividend);
  // ad1 + (ad2 cut to three decimals), cut toward zero.
  static engine::BigInteger AddOperation(const engine::BigInteger& ad1, float ad2);

  // "mm:ss" below 3660 s (so 60:00 to 60:59 for the 61st minute), else "hh:mm:ss".
  std::string TimeToString(int time);
  std::string TimeToString(float time);

 protected:
  // The idle watch, then the review play time.
  void Update() override;

 private:
  engine::Vec3 CameraMovePos(const engine::Transform* targetPos, float heightFactor);
  engine::Camera* MainCamera();
};
ENGINE_COMPONENT_DECL(GlobalFunction)
SINGLETON_DECL(GlobalFunction)

}  // namespace Tovik
