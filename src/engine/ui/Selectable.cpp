/*
 * Implements the press, toggle and slider logic behind the UI widgets. Pointer handlers check
 * AcceptsPointer before acting, then go through the same setters that code uses, so both paths
 * share one set of rules. A toggle registers with its group while enabled; the group switches the
 * others off when one turns on. A slider funnels value, range and rounding changes through Apply,
 * which stores the clamped value, moves the fill and handle, and then tells listeners. State is
 * updated before listeners run, since they may change or destroy widgets.
 */
#include "engine/ui/Selectable.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"
#include "engine/scene/World.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const { return interactable && EffectiveGroup(*object()).interactable; }

// Recorded even when the widget is not interactable; subclasses check AcceptsPointer before they
// act on the press.
void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }

void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

std::string Selectable::Context(const char* event) const { return World::Describe(*this, event); }

// ---------------------------------------------------------------- Button

void Button::Invoke() { onClick.Invoke(Context("onClick")); }

void Button::OnPointerClick(PointerEventData&) {
  if (AcceptsPointer()) Invoke();
}

// ---------------------------------------------------------------- Toggle

bool Toggle::InActiveGroup() const {
  const ToggleGroup* g = group_.Resolve();
  // Exclusivity holds only while both sides are active and enabled. Otherwise Set changes the
  // toggle alone, as if it had no group.
  return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Listeners of the other toggles run inside SwitchOthersOff and may destroy this toggle, so it
  // is looked up again before its members are touched.
  const Ref<Toggle> self(this);
  if (InActiveGroup()) {
    ToggleGroup* g = group_.Resolve();
    if (value) {
      // On first, so the others may switch off without leaving the group empty.
      isOn_ = true;
      g->SwitchOthersOff(this, notify);
      if (!self.Resolve()) return;
    } else {
      // Switched off first so that AnyTogglesOn counts only the others. If none of them is on, the
      // change is undone and no listener hears of it.
      isOn_ = false;
      if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
        isOn_ = true;  // refused: the group would have none on
        return;
      }
    }
  } else {
    isOn_ = value;
  }
  // A listener of another toggle may have flipped this one back meanwhile; the second test keeps
  // it from announcing a value it no longer has.
  if (notify && isOn_ == value) onValueChanged.Invoke(Context("onValueChanged"), value);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Resolve()) old->Unregister(this);
  group_ = Ref<ToggleGroup>(group);
  // A disabled toggle only remembers the group; OnEnable registers it later.
  if (group && isActiveAndEnabled()) {
    group->Register(this);
    // Joining an active group while on keeps the group's rule: the others go off.
    if (isOn_ && InActiveGroup()) group->SwitchOthersOff(this, true);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group_.Resolve()) g->Register(this);
}

// Leaving the group keeps a disabled toggle from counting as the one that is on. Its own isOn_ is
// kept.
void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group_.Resolve()) g->Unregister(this);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (AcceptsPointer()) SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::Register(Toggle* t) {
  const Ref<Toggle> ref(t);
  // SetGroup and OnEnable can both register the same toggle; a second entry is refused and the
  // first keeps its place, which Start relies on.
  for (const Ref<Toggle>& r : toggles_)
    if (r == ref) return;
  toggles_.push_back(ref);
}

void ToggleGroup::Unregister(Toggle* t) {
  const Ref<Toggle> ref(t);
  // Also drops entries whose toggle no longer exists.
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r == ref || !r.Resolve(); });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.Resolve()) out.push_back(t);
  return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : toggles())
    if (t->isOn()) return true;
  return false;
}

void ToggleGroup::SwitchOthersOff(Toggle* keep, bool notify) {
  const Ref<Toggle> kept(keep);
  const auto snapshot = toggles_;  // a listener may change the group
  for (const Ref<Toggle>& r : snapshot) {
    Toggle* t = r.Resolve();
    if (!t || r == kept || !t->isOn()) continue;
    // Written directly instead of through Set, which could refuse the change or start another
    // round of switching. With A on and B turned on, A's listeners hear false before B's hear
    // true.
    t->isOn_ = false;
    if (notify) t->onValueChanged.Invoke(t->Context("onValueChanged"), false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  // Lifted for the loop, because Set would otherwise turn the last toggle back on.
  allowSwitchOff = true;
  const auto snapshot = toggles_;
  for (const Ref<Toggle>& r : snapshot)
    if (Toggle* t = r.Resolve()) t->Set(false, notify);
  allowSwitchOff = old;
}

void ToggleGroup::Start() {
  if (allowSwitchOff) return;
  const auto on = ActiveToggles();
  if (on.empty()) {
    const auto all = toggles();
    if (!all.empty()) all.front()->SetIsOn(true);
  } else if (on.size() > 1) {
    SwitchOthersOff(on.front(), true);
  }
}

// ---------------------------------------------------------------- Slider

float Slider::Clamped(float v) const {
  // The bounds are ordered here, so a minimum above the maximum still gives a usable range.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  float out = Mathf::Clamp(v, lo, hi);
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  if (wholeNumbers_) out = Mathf::RoundHalfEven(out);
  return out;
}

void Slider::Set(float v, bool notify) { Apply(v, value(), notify); }

// shownBefore is what value() returned before the change, not the raw value_, which loading can
// leave outside the range. With 5 loaded into 0..1 the slider already shows 1, so setting 1
// notifies nobody. NaN is ignored.
void Slider::Apply(float v, float shownBefore, bool notify) {
  if (std::isnan(v)) return;
  const float next = Clamped(v);
  value_ = next;
  UpdateVisuals();
  if (notify && next != shownBefore) onValueChanged.Invoke(Context("onValueChanged"), next);
}

// A new range or rounding re-clamps the value; listeners hear of it when what it shows changes.
void Slider::SetMinValue(float v) {
  if (std::isnan(v)) return;
  // Read before the bound changes, since value() clamps with the current range. With value 2 in
  // 0..10, a new minimum of 4 stores 4 and notifies; lowering the minimum again does not bring 2
  // back.
  const float before = value();
  minValue_ = v;
  Apply(value_, before, true);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v)) return;
  const float before = value();
  maxValue_ = v;
  Apply(value_, before, true);
}

void Slider::SetWholeNumbers(bool v) {
  const float before = value();
  wholeNumbers_ = v;
  Apply(value_, before, true);
}

float Slider::normalizedValue() const {
  // An empty range has no meaningful position, so it reads as 0.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue_, maxValue_, t)); }

// Turns a screen point into a share of the rect along the slider's axis. For RightToLeft on a rect
// from -50 to 50, local x 25 gives 0.75, reversed to 0.25. A point that cannot be mapped leaves
// the value alone.
void Slider::SetFromPointer(Vec2 screenPoint) {
  const RectTransform* rt = RectOf(object());
  if (!rt) return;
  const auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint);
  if (!local) return;
  const Rect r = rt->rect();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const float t =
      vertical ? Mathf::InverseLerp(r.yMin(), r.yMax(), local->y) : Mathf::InverseLerp(r.xMin(), r.xMax(), local->x);
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  SetNormalizedValue(reversed ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (AcceptsPointer()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (AcceptsPointer()) SetFromPointer(e.position);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (RectTransform* fill = fillRect.Resolve()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    // Only the slider's axis is changed; the other keeps its anchors. At t 0.3 the fill spans 0 to
    // 0.3, or 0.7 to 1 when reversed.
    lo[axis] = reversed ? 1.0f - t : 0.0f;
    hi[axis] = reversed ? 1.0f : t;
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Resolve()) {
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    // Both anchors meet at one point, so the handle moves without stretching along this axis.
    lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

ENGINE_COMPONENT_DEFINE(Selectable, Component, "engine")
ENGINE_COMPONENT_DEFINE(Button, Selectable, "engine")
ENGINE_COMPONENT_DEFINE(Toggle, Selectable, "engine")
ENGINE_COMPONENT_DEFINE(ToggleGroup, Component, "engine")
ENGINE_COMPONENT_DEFINE(Slider, Selectable, "engine")

}  // namespace engine
