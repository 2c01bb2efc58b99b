/*
 * Turns injected key, mouse and touch events into state that game code polls each frame, and into
 * pointer events for one listener. The injectors only queue; ApplyPending later takes the whole
 * queue, lets BeginFrame clear the previous frame's edges when the frame number has changed, and
 * runs Apply on each event in order. Pointer events are collected meanwhile and delivered last, so
 * a listener sees the state after the full batch. The touch list and its finger index must change
 * together.
 */
#include "engine/input/Input.hpp"

#include <cmath>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"

namespace engine {

namespace {

bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }

// Relies on the mouse key codes being consecutive: button 1 is Mouse0 + 1. KeyDown and KeyUp do
// the reverse subtraction.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

bool IsMouseKey(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2; }

// Apply uses the key as a bit position, so a value out of range must be dropped before it is
// queued.
bool ValidKey(KeyCode key) { return static_cast<int>(key) >= 0 && static_cast<int>(key) < kKeyCodeCount; }

// Exact: the vector's own == tolerates tiny differences, but any real movement counts here.
bool SamePosition(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }

// A finished touch stays in the list until the next frame begins, so game code can still read its
// last phase.
bool Gone(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

void Input::KeyDown(KeyCode key) {
  ENGINE_ASSERT_MAIN();
  if (!ValidKey(key)) return;
  if (IsMouseKey(key)) {
    // Mouse keys take the button path, so both ways of pressing share one state. The final true
    // makes Apply use the mouse position at that point in the batch: after a queued move to (10,
    // 20), the press lands at (10, 20).
    Queue(EventType::MouseDown, static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), {}, true);
  } else {
    Queue(EventType::KeyDown, static_cast<int>(key));
  }
}

void Input::KeyUp(KeyCode key) {
  ENGINE_ASSERT_MAIN();
  if (!ValidKey(key)) return;
  if (IsMouseKey(key)) {
    Queue(EventType::MouseUp, static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0), {}, true);
  } else {
    Queue(EventType::KeyUp, static_cast<int>(key));
  }
}

void Input::TouchBegin(int fingerId, Vec2 position) {
  ENGINE_ASSERT_MAIN();
  // Negative ids belong to the mouse in pointer events.
  if (fingerId < 0) {
    Log::Warning("Input: touch finger id " + std::to_string(fingerId) + " is negative; ignored");
    return;
  }
  Queue(EventType::TouchBegin, fingerId, position);
}

// The finger id is not checked here, since only Apply knows which fingers are down when the
// event's turn comes.
void Input::TouchMove(int fingerId, Vec2 position) {
  ENGINE_ASSERT_MAIN();
  Queue(EventType::TouchMove, fingerId, position);
}

void Input::TouchEnd(int fingerId, Vec2 position) {
  ENGINE_ASSERT_MAIN();
  Queue(EventType::TouchEnd, fingerId, position);
}

void Input::TouchCancel(int fingerId) {
  ENGINE_ASSERT_MAIN();
  Queue(EventType::TouchCancel, fingerId);
}

void Input::MouseDown(int button, Vec2 position) {
  ENGINE_ASSERT_MAIN();
  if (!ValidButton(button)) {
    Log::Warning("Input: mouse button " + std::to_string(button) + " does not exist; ignored");
    return;
  }
  Queue(EventType::MouseDown, button, position);
}

void Input::MouseUp(int button, Vec2 position) {
  ENGINE_ASSERT_MAIN();
  if (!ValidButton(button)) {
    Log::Warning("Input: mouse button " + std::to_string(button) + " does not exist; ignored");
    return;
  }
  Queue(EventType::MouseUp, button, position);
}

void Input::MouseMove(Vec2 position) {
  ENGINE_ASSERT_MAIN();
  Queue(EventType::MouseMove, 0, position);
}

void Input::BeginFrame() {
  down_.reset();
  up_.reset();
  touchBegan_ = false;
  // Finished touches must go before the loop below, which would otherwise turn them back into
  // live, stationary ones.
  if (std::erase_if(touches_, Gone) > 0) ReindexTouches();
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Same limit as the tap test in Apply, so an entry is dropped only once it can no longer extend
  // a tap chain.
  std::erase_if(lastTaps_, [&](const auto& entry) { return frame_ - entry.second.endFrame > kMultiTapFrames; });
}

void Input::ApplyPending(int64_t frame) {
  ENGINE_ASSERT_MAIN();
  if (applying_) {
    // A nested call would clear the batch and event buffers while the outer call is still walking
    // them.
    Log::Error("Input: ApplyPending called from a pointer listener; ignored");
    return;
  }
  applying_ = true;
  // A second call in the same frame adds to the frame instead of ending it.
  if (frame != frame_) {
    // Set before BeginFrame, which measures the age of old taps against it.
    frame_ = frame;
    BeginFrame();
  }
  // Events injected by a listener below belong to the next frame. The two
  // buffers are kept and trade places, so a frame's events allocate nothing.
  std::vector<Pending>& batch = applyingBatch_;
  // Cleared before the swap, so the pending queue receives an empty buffer and old events are not
  // replayed.
  batch.clear();
  batch.swap(pending_);
  std::vector<PointerEvent>& events = applyingEvents_;
  events.clear();
  for (const Pending& e : batch) Apply(e, events);
  for (const PointerEvent& e : events) {
    // Copied for each event, so a listener may replace or remove itself while it runs; the change
    // applies from the next event.
    PointerListener listener = listener_;
    if (listener) listener(e);
  }
  applying_ = false;
}

// The index can still name a finger that ended this frame, which counts as not down. The pointer
// is valid only until the touch list next grows or shrinks.
Touch* Input::FindLive(int fingerId) {
  auto it = touchIndex_.find(fingerId);
  if (it == touchIndex_.end()) return nullptr;
  Touch& t = touches_[it->second];
  return Gone(t) ? nullptr : &t;
}

// Needed after every erase, because later touches shift to lower positions.
void Input::ReindexTouches() {
  touchIndex_.clear();
  for (size_t i = 0; i < touches_.size(); ++i) touchIndex_[touches_[i].fingerId] = i;
}

void Input::Apply(const Pending& e, std::vector<PointerEvent>& out) {
  switch (e.type) {
    case EventType::KeyDown:
      // A repeated press while held sets no new edge. A press and release in one batch set both
      // edges and leave the key not held, so a quick tap is still seen.
      if (!held_.test(static_cast<size_t>(e.id))) {
        held_.set(static_cast<size_t>(e.id));
        down_.set(static_cast<size_t>(e.id));
      }
      return;
    case EventType::KeyUp:
      if (held_.test(static_cast<size_t>(e.id))) {
        held_.reset(static_cast<size_t>(e.id));
        up_.set(static_cast<size_t>(e.id));
      }
      return;
    case EventType::MouseDown:
    case EventType::MouseUp:
      ApplyMouse(e.type == EventType::MouseDown, e.id, e.atMouse ? mousePosition_ : e.position, out);
      return;
    case EventType::MouseMove:
      mousePosition_ = e.position;
      // The dispatcher only follows a pressed pointer; hovering sends nothing.
      if (held_.test(Index(KeyCode::Mouse0))) out.push_back({PointerEvent::Kind::Move, kMousePointerId, e.position});
      return;
    case EventType::TouchBegin: {
      if (FindLive(e.id)) {
        Log::Warning("Input: finger " + std::to_string(e.id) + " began while already down; ignored");
        return;
      }
      // A finger that ended earlier in this frame is replaced by its new touch.
      if (auto ended = touchIndex_.find(e.id); ended != touchIndex_.end()) {
        // The index holds one position per finger, so two entries with the same id could not both
        // be found.
        touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(ended->second));
        ReindexTouches();
      }
      int taps = 1;
      auto last = lastTaps_.find(e.id);
      if (last != lastTaps_.end()) {
        Vec2 d = e.position - last->second.position;
        // Distance runs from where the last touch ended to where this one starts. If that touch
        // had count 1 and both limits hold, this one gets 2; otherwise the count restarts at 1.
        if (frame_ - last->second.endFrame <= kMultiTapFrames && std::hypot(d.x, d.y) <= kMultiTapDistance) {
          taps = last->second.tapCount + 1;
        }
      }
      touches_.push_back({e.id, e.position, {}, TouchPhase::Began, taps});
      touchIndex_[e.id] = touches_.size() - 1;
      touchBegan_ = true;
      out.push_back({PointerEvent::Kind::Down, e.id, e.position});
      return;
    }
    case EventType::TouchMove:
    case EventType::TouchEnd:
    case EventType::TouchCancel: {
      Touch* t = FindLive(e.id);
      if (!t) {
        Log::Warning("Input: finger " + std::to_string(e.id) + " is not down; event ignored");
        return;
      }
      // A cancel carries no position, so the touch keeps its last one.
      if (e.type != EventType::TouchCancel && !SamePosition(e.position, t->position)) {
        // A touch that began this frame stays Began with no delta, so its start is not hidden.
        // Otherwise moves add up: x going 10 to 14 to 19 in one frame gives a delta of 9.
        if (t->phase != TouchPhase::Began) {
          t->deltaPosition = t->deltaPosition + (e.position - t->position);
          t->phase = TouchPhase::Moved;
        }
        t->position = e.position;
        // An end at a new place updates the touch but sends only the Up below, already at the
        // final position.
        if (e.type == EventType::TouchMove) out.push_back({PointerEvent::Kind::Move, e.id, e.position});
      }
      if (e.type == EventType::TouchEnd) {
        t->phase = TouchPhase::Ended;
        lastTaps_[e.id] = {frame_, t->position, t->tapCount};
        out.push_back({PointerEvent::Kind::Up, e.id, t->position});
      } else if (e.type == EventType::TouchCancel) {
        t->phase = TouchPhase::Canceled;
        // A canceled touch breaks the chain, so the finger's next tap counts as 1.
        lastTaps_.erase(e.id);
        out.push_back({PointerEvent::Kind::Cancel, e.id, t->position});
      }
      return;
    }
  }
}

void Input::ApplyMouse(bool down, int button, Vec2 position, std::vector<PointerEvent>& out) {
  // Stored before the early return, so even a redundant press or release moves the mouse.
  mousePosition_ = position;
  size_t key = Index(MouseKey(button));
  if (down == held_.test(key)) return;  // already in that state
  held_.set(key, down);
  (down ? down_ : up_).set(key);
  // Only the left button drives the UI.
  if (button == 0) out.push_back({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, kMousePointerId, position});
}

// Returns a copy. Indices shift when touches are removed, so follow a touch across frames by its
// finger id.
Touch Input::GetTouch(int index) const {
  ENGINE_ASSERT_MAIN();
  if (index < 0 || index >= touchCount()) {
    Log::Error("Input.GetTouch: index " + std::to_string(index) + " is out of range (" + std::to_string(touchCount()) +
               " touches)");
    return Touch{};
  }
  return touches_[static_cast<size_t>(index)];
}

// The range check must come first, as it guards the bit lookup; an unknown button simply reads as
// false, with no log.
bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && down_.test(Index(MouseKey(button))); }
bool Input::GetMouseButton(int button) const { return ValidButton(button) && held_.test(Index(MouseKey(button))); }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && up_.test(Index(MouseKey(button))); }

bool Input::IsPointerOverUI(int pointerId) const {
  ENGINE_ASSERT_MAIN();
  // The copy keeps the hook alive during its own call, even if it gets replaced there. With no
  // hook set, no pointer is over the UI.
  PointerOverUIHook hook = overUIHook_;
  return hook ? hook(pointerId) : false;
}

}  // namespace engine
