#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/input/KeyCode.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
  int tapCount = 0;
};

// What the UI event dispatcher receives, in the order the input happened.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel };
  Kind kind = Kind::Down;
  int pointerId = 0;  // a touch's finger id; the left mouse button is kMousePointerId
  Vec2 position;
};

// Injected input, made visible one frame at a time. Injection queues; the frame
// loop calls ApplyPending in its input phase, which ends the previous frame's
// transient states (presses, releases, ended touches), applies the queue in
// order and then hands the pointer events to the listener. Main thread only.
class Input {
 public:
  static constexpr int kMousePointerId = -1;
  static constexpr int kMouseButtons = 3;
  // A new touch of the same finger this soon after its last one, and this close, counts as a further tap.
  static constexpr int64_t kMultiTapFrames = 30;
  static constexpr float kMultiTapDistance = 40.0f;

  using PointerOverUIHook = std::function<bool(int pointerId)>;
  using PointerListener = std::function<void(const PointerEvent&)>;

  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void TouchBegin(int fingerId, Vec2 position);
  void TouchMove(int fingerId, Vec2 position);
  void TouchEnd(int fingerId, Vec2 position);
  void TouchCancel(int fingerId);
  void MouseDown(int button, Vec2 position);
  void MouseUp(int button, Vec2 position);
  void MouseMove(Vec2 position);

  void ApplyPending(int64_t frame);
  size_t pendingCount() const { return pending_.size(); }

  bool GetKeyDown(KeyCode key) const { return down_.test(Index(key)); }
  bool GetKey(KeyCode key) const { return held_.test(Index(key)); }
  bool GetKeyUp(KeyCode key) const { return up_.test(Index(key)); }
  // Any key or mouse button pressed, or any touch begun, this frame.
  bool anyKeyDown() const { return down_.any() || touchBegan_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Touches in the order they began. An index out of range logs an error and gives a touch with fingerId -1.
  Touch GetTouch(int index) const;

  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }

  // The UI layer answers whether a pointer is over a raycast target; false without a hook.
  bool IsPointerOverUI(int pointerId) const;
  void SetPointerOverUIHook(PointerOverUIHook hook) { overUIHook_ = std::move(hook); }
  void SetPointerListener(PointerListener listener) { listener_ = std::move(listener); }

 private:
  enum class EventType { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, MouseDown, MouseUp, MouseMove };
  struct Pending {
    EventType type;
    int id = 0;  // key, finger or button
    Vec2 position;
    bool atMouse = false;  // a Mouse0-2 key press happens where the mouse is
  };
  struct LastTap {
    int64_t endFrame;
    Vec2 position;
    int tapCount;
  };

  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  void Queue(EventType type, int id, Vec2 position = {}, bool atMouse = false) {
    pending_.push_back({type, id, position, atMouse});
  }
  void BeginFrame();
  void Apply(const Pending& event, std::vector<PointerEvent>& out);
  void ApplyMouse(bool down, int button, Vec2 position, std::vector<PointerEvent>& out);
  Touch* FindLive(int fingerId);
  void ReindexTouches();

  std::vector<Pending> pending_;
  std::vector<Pending> applyingBatch_;
  std::vector<PointerEvent> applyingEvents_;
  std::bitset<kKeyCodeCount> held_, down_, up_;
  std::vector<Touch> touches_;
  // Finger id -> its entry in touches_ (one per finger), so many held fingers stay linear.
  std::unordered_map<int, size_t> touchIndex_;
  std::map<int, LastTap> lastTaps_;
  bool touchBegan_ = false;
  Vec2 mousePosition_;
  int64_t frame_ = INT64_MIN;
  bool applying_ = false;
  PointerOverUIHook overUIHook_;
  PointerListener listener_;
};

}  // namespace engine
