/*
 * Boots a small engine with a layered canvas, puts a panel on it, and then finds, reads, presses
 * and dumps widgets by name. Show, Adopt and SetPanel set the current panel that Find searches, so
 * one of them has to run before a relative or '@' lookup. Readers answer a missing widget with an
 * empty, false or sentinel value, while actions return a gtest failure that says why. Tap and Hold
 * go through touch input and stepped frames; Invoke, SetToggle, SetSlider and TypeText call the
 * component directly.
 */
#include "support/ui/UiHarness.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/input/Screen.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace testsupport {

using namespace engine;

namespace {

// The constructor creates the layers in this order, which fixes their sibling order, and Layer
// looks them up by these exact strings.
constexpr const char* kLayers[] = {"WorldToScreen", "Bottom", "View", "Dialog", "Front", "Guide", "Tips"};

// With the anchors on the parent's corners and a zero size delta, the rect takes exactly the
// parent's size and follows it when the screen changes. Position, scale and rotation are reset
// too, so nothing saved in the source panel shifts it.
void Stretch(RectTransform& rt) {
  rt.SetAnchorMin({0.0f, 0.0f});
  rt.SetAnchorMax({1.0f, 1.0f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({0.0f, 0.0f});
  rt.SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
  rt.SetLocalScale(Vec3::one);
  rt.SetLocalRotation(Quat::identity);
}

// Up to two decimals, no trailing zeros: stable across runs and readable.
std::string Num(float v) {
  // The zeros go first and then a bare point: 0.50 becomes "0.5", and 100.00 becomes "100." and
  // then "100". The point stops the loop, so the zeros of the whole part stay.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0"; folding it into "0"
  // keeps dumps equal when only the sign of a rounding error differs.
  if (s == "-0") s = "0";
  return s;
}

// Line breaks are escaped because the dump relies on one line per object.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n')
      out += "\\n";
    else if (c == '"')
      out += "\\\"";
    else
      out += c;
  }
  return out + "\"";
}

// Gives an empty string for a null asset, which LookOf reports as no sprite.
std::string AssetName(const Asset* asset) { return asset ? asset->name : std::string(); }

// Tries the known component types in turn and falls back to the bare type name. Flags are printed
// just when they differ from the usual state, so an ordinary button reads "Button(listeners=1)"
// and a blocked one "Button(listeners=1 noninteractable)".
std::string Describe(Component& c) {
  std::string d;
  if (auto* canvas = detail::As<Canvas>(&c)) {
    d = "Canvas(order=" + std::to_string(canvas->sortingOrder) + " scale=" + Num(canvas->scaleFactor()) + ")";
  } else if (auto* scaler = detail::As<CanvasScaler>(&c)) {
    d = "CanvasScaler(match=" + Num(scaler->matchWidthOrHeight) + ")";
  } else if (auto* group = detail::As<CanvasGroup>(&c)) {
    d = "CanvasGroup(alpha=" + Num(group->alpha) + (group->interactable ? "" : " noninteractable") +
        (group->blocksRaycasts ? "" : " passthrough") + ")";
  } else if (auto* text = detail::As<Text>(&c)) {
    d = "Text(" + Quoted(text->text) + ")";
  } else if (auto* image = detail::As<Image>(&c)) {
    const Sprite* shown = image->sprite.Resolve();
    d = "Image(sprite=" + (shown ? AssetName(shown) : std::string("none"));
    // The override is printed beside the base sprite, not instead of it, so a dump shows both when
    // a widget is swapped at run time.
    if (const Sprite* o = image->overrideSprite.Resolve()) d += " override=" + AssetName(o);
    if (const Material* m = image->material().Resolve()) d += " material=" + AssetName(m);
    if (image->fillAmount() != 1.0f) d += " fill=" + Num(image->fillAmount());
    d += ")";
  } else if (auto* button = detail::As<Button>(&c)) {
    d = "Button(listeners=" + std::to_string(button->onClick.listenerCount()) +
        (button->interactable ? "" : " noninteractable") + ")";
  } else if (auto* toggle = detail::As<Toggle>(&c)) {
    d = std::string("Toggle(") + (toggle->isOn() ? "on" : "off") + (toggle->interactable ? "" : " noninteractable") +
        ")";
  } else if (auto* slider = detail::As<Slider>(&c)) {
    d = "Slider(value=" + Num(slider->value()) + (slider->interactable ? "" : " noninteractable") + ")";
  } else if (auto* field = detail::As<InputField>(&c)) {
    d = "InputField(" + Quoted(field->text()) + ")";
  } else {
    d = c.type().name;
  }
  if (!c.enabled()) d += " disabled";
  return d;
}

// Writes the object's own line and then recurses in child order with two more spaces of indent.
// Inactive objects are marked but still descended into, so hidden parts of a panel appear in the
// dump.
void DumpInto(const Object& o, int depth, std::ostringstream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name;
  if (!o.activeSelf()) out << " (inactive)";
  if (const RectTransform* rt = RectOf(&o)) {
    const Vec2 size = rt->size();
    const Vec2 at = rt->anchoredPosition();
    out << " [" << Num(size.x) << "x" << Num(size.y) << " @" << Num(at.x) << "," << Num(at.y) << "]";
  }
  const auto& comps = o.components();
  // Starts at the second component; the rectangle has already been printed in the brackets above.
  for (size_t i = 1; i < comps.size(); ++i) out << " " << Describe(*comps[i]);
  out << "\n";
  const Transform* t = o.transform();
  for (size_t i = 0; i < t->childCount(); ++i) DumpInto(*t->GetChild(i)->object(), depth + 1, out);
}

}  // namespace

// The engine has to exist before the UI system, which is built on it, and has to be booted before
// objects are created. One worker and folders inside the test's own temporary directory keep runs
// apart from each other.
UiHarness::UiHarness(int screenWidth, int screenHeight) {
  EngineConfig config;
  config.persistentFolder = dir_.path() / "persistent";
  config.contentRoot = dir_.path() / "content";
  config.workerCount = 1;
  config.screenWidth = screenWidth;
  config.screenHeight = screenHeight;
  engine_ = std::make_unique<Engine>(config);
  ui_ = std::make_unique<UiSystem>(*engine_, input_);
  engine_->Boot();

  Object* root = Object::Create("UIRoot");
  root_ = Ref<Object>(root);
  Object* canvas = Object::Create<RectTransform>("Canvas", root->transform());
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  // Has to be set before SetScreenSize below, which finds the scaler through canvas() and would
  // skip the match if it were still null.
  canvas_ = Ref<RectTransform>(RectOf(canvas));
  for (const char* name : kLayers) Stretch(*RectOf(Object::Create<RectTransform>(name, canvas->transform())));
  SetScreenSize(screenWidth, screenHeight);
}

// The UI system goes before the engine it was built on. The members would be destroyed in that
// order anyway, but doing it here lets the static screen size be reset after both are gone, so the
// next test does not inherit it.
UiHarness::~UiHarness() {
  ui_.reset();
  engine_.reset();
  Screen::ResetSize();
}

Object* UiHarness::root() const { return root_.Resolve(); }
RectTransform* UiHarness::canvas() const { return canvas_.Resolve(); }
Object* UiHarness::panel() const { return panel_.Resolve(); }
void UiHarness::SetPanel(Object* panel) { panel_ = Ref<Object>(panel); }

// Find takes a path, so a name with slashes would also reach deeper objects; callers pass a plain
// layer name.
RectTransform* UiHarness::Layer(std::string_view name) const {
  RectTransform* c = canvas();
  Transform* t = c ? c->Find(name) : nullptr;
  if (!t) ADD_FAILURE() << "no UI layer named '" << name << "'";
  return t ? RectOf(t->object()) : nullptr;
}

void UiHarness::SetScreenSize(int width, int height) {
  Screen::SetSize(width, height);
  if (RectTransform* c = canvas()) {
    auto* scaler = c->GetComponent<CanvasScaler>();
    // Compares height over width with the reference, 1280 / 720 = 1.78. A 1280 x 720 screen gives
    // 0.56, so the match is 1 (height); 720 x 1600 gives 2.22, so it is 0 (width). An equal ratio
    // also takes width.
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    const float reference = scaler->referenceResolution.y / scaler->referenceResolution.x;
    scaler->matchWidthOrHeight = aspect < reference ? 1.0f : 0.0f;
    // Brings the rects up to date at once, so a test can read sizes without running a frame first.
    c->SyncTree();
  }
}

// Works on a copy and leaves the source alone. The layer is looked up before the source is
// checked, so a wrong layer name is recorded as a test failure even when the source is null.
Object* UiHarness::Show(const Object* source, std::string_view layer) {
  RectTransform* parent = Layer(layer);
  if (!source || !parent) return nullptr;
  Object* panel = Instantiate(source, parent);
  if (RectTransform* rt = RectOf(panel)) Stretch(*rt);
  if (!panel->activeSelf()) panel->SetActive(true);
  panel_ = Ref<Object>(panel);
  return panel;
}

// Moves the given object itself, so the caller's pointer stays the one to use, unlike Show, which
// returns a new object. A null panel or layer leaves the current panel unchanged.
Object* UiHarness::Adopt(Object* panel, std::string_view layer) {
  RectTransform* parent = Layer(layer);
  if (!panel || !parent) return nullptr;
  panel->transform()->SetParent(parent, false);
  if (RectTransform* rt = RectOf(panel)) Stretch(*rt);
  if (!panel->activeSelf()) panel->SetActive(true);
  panel_ = Ref<Object>(panel);
  return panel;
}

void UiHarness::Tick(int frames) { engine_->Run(frames); }

void UiHarness::Advance(double seconds) { engine_->RunFor(seconds); }

// ---------------------------------------------------------------- finding and reading

Object* UiHarness::Find(std::string_view name) const {
  // Walks the registered fields of the panel root's components and takes the first reference field
  // with the wanted name. An unset reference ends the search with null, while a field of another
  // kind is passed over and the search goes on.
  if (name.starts_with('@')) {
    const std::string_view wanted = name.substr(1);
    const Object* p = panel();
    if (!p) return nullptr;
    for (Component* c : p->components())
      for (const BoundField& f : FieldsOf(*c)) {
        if (f.info->name != wanted) continue;
        const Handle h = f.info->type->getHandle ? f.info->type->getHandle(f.Address()) : Handle{};
        if (f.info->kind() == FieldKind::ObjectRef) return Ref<Object>::FromHandle(h).Resolve();
        if (f.info->kind() == FieldKind::ComponentRef) {
          const Component* target = Ref<Component>::FromHandle(h).Resolve();
          return target ? target->object() : nullptr;
        }
      }
    return nullptr;
  }
  if (name.starts_with('/')) {
    const RectTransform* c = canvas();
    const Transform* t = c ? c->Find(name.substr(1)) : nullptr;
    return t ? t->object() : nullptr;
  }
  const Object* p = panel();
  const Transform* t = p ? p->transform()->Find(name) : nullptr;
  return t ? t->object() : nullptr;
}

// A missing widget and an empty text both give "", so a test that expects "" should also check
// that the widget exists.
std::string UiHarness::TextOf(std::string_view name) const {
  const Object* o = Find(name);
  if (!o) return {};
  const Text* t = o->GetComponent<Text>();
  if (!t) t = o->GetComponentInChildren<Text>(true);
  return t ? t->text : std::string();
}

// A widget without an Image gives the default Look: empty names and not grey.
UiHarness::Look UiHarness::LookOf(std::string_view name) const {
  Look look;
  const Object* o = Find(name);
  const Image* image = o ? o->GetComponent<Image>() : nullptr;
  if (!image) return look;
  look.sprite = AssetName(image->activeSprite());
  if (const Material* m = image->material().Resolve()) {
    look.material = AssetName(m);
    // Both conditions count: the grey shader with _IsGray at another value is reported as not
    // grey.
    look.grey = m->shaderName() == kGreyShader && m->GetInt("_IsGray") == -1;
  }
  return look;
}

// Looks at activity and group alpha alone; the graphic's own colour and whatever covers it are not
// considered. Reachable does the check for covering.
bool UiHarness::IsVisible(std::string_view name) const {
  const Object* o = Find(name);
  return o && o->activeInHierarchy() && EffectiveGroup(*o).alpha > 0.0f;
}

float UiHarness::FillOf(std::string_view name) const {
  const Object* o = Find(name);
  const Image* image = o ? o->GetComponent<Image>() : nullptr;
  // -1 marks a missing image, so a mistyped name is not mistaken for an empty bar at 0.
  return image ? image->fillAmount() : -1.0f;
}

bool UiHarness::IsInteractable(std::string_view name) const {
  const Object* o = Find(name);
  const Selectable* s = o ? o->GetComponent<Selectable>() : nullptr;
  return s && s->IsInteractable();
}

// The first component found in this order decides, and 0 stands both for no listeners and for no
// such widget.
size_t UiHarness::ListenerCount(std::string_view name) const {
  const Object* o = Find(name);
  if (!o) return 0;
  if (const auto* b = o->GetComponent<Button>()) return b->onClick.listenerCount();
  if (const auto* t = o->GetComponent<Toggle>()) return t->onValueChanged.listenerCount();
  if (const auto* s = o->GetComponent<Slider>()) return s->onValueChanged.listenerCount();
  if (const auto* f = o->GetComponent<InputField>()) return f->onEndEdit.listenerCount();
  return 0;
}

Vec2 UiHarness::CentreOf(std::string_view name) const {
  const Object* o = Find(name);
  const RectTransform* rt = RectOf(o);
  if (!rt) return {};
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre even when the widget
  // is rotated.
  const auto c = rt->GetWorldCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

// ---------------------------------------------------------------- acting

testing::AssertionResult UiHarness::Reachable(std::string_view name, Vec2& centre) const {
  // Checks in order that the widget exists, is active and has a rect, and then asks the UI system
  // what a pointer at its centre would hit. Each step has its own message, so a failed Tap tells a
  // missing widget from a covered one.
  const Object* o = Find(name);
  if (!o) return testing::AssertionFailure() << "no widget '" << name << "'";
  if (!o->activeInHierarchy()) return testing::AssertionFailure() << "'" << name << "' is not active";
  if (!RectOf(o)) return testing::AssertionFailure() << "'" << name << "' has no rect";
  centre = CentreOf(name);
  const Graphic* hit = ui_->Raycast(centre);
  if (!hit) return testing::AssertionFailure() << "nothing takes pointer hits at the centre of '" << name << "'";
  // A hit on a descendant counts, since a button's label or icon may be the graphic that takes the
  // pointer.
  if (hit->object() != o && !hit->transform()->IsChildOf(o->transform()))
    return testing::AssertionFailure() << "'" << name << "' is covered by '" << hit->object()->Path() << "'";
  return testing::AssertionSuccess();
}

testing::AssertionResult UiHarness::Tap(std::string_view name) { return Hold(name, 1.0 / 60.0); }

testing::AssertionResult UiHarness::Hold(std::string_view name, double seconds) {
  Vec2 centre;
  if (auto ok = Reachable(name, centre); !ok) return ok;
  input_.TouchBegin(kFinger, centre);
  // Seconds become frames at 60 a second: 0.5 gives 30, and a Tap's 1/60 gives 1. The minimum of 1
  // makes sure a frame sees the finger down before it lifts.
  Tick(std::max(1, static_cast<int>(std::lround(seconds * 60.0))));
  input_.TouchEnd(kFinger, centre);
  // The release needs a frame of its own to be dispatched, so its effects are in place when the
  // caller goes on.
  Tick();
  return testing::AssertionSuccess();
}

testing::AssertionResult UiHarness::Invoke(std::string_view name) {
  const Object* o = Find(name);
  Button* b = o ? o->GetComponent<Button>() : nullptr;
  if (!b) return testing::AssertionFailure() << "no button '" << name << "'";
  b->Invoke();
  return testing::AssertionSuccess();
}

testing::AssertionResult UiHarness::SetToggle(std::string_view name, bool on) {
  const Object* o = Find(name);
  Toggle* t = o ? o->GetComponent<Toggle>() : nullptr;
  if (!t) return testing::AssertionFailure() << "no toggle '" << name << "'";
  t->SetIsOn(on);
  return testing::AssertionSuccess();
}

testing::AssertionResult UiHarness::SetSlider(std::string_view name, float value) {
  const Object* o = Find(name);
  Slider* s = o ? o->GetComponent<Slider>() : nullptr;
  if (!s) return testing::AssertionFailure() << "no slider '" << name << "'";
  s->SetValue(value);
  return testing::AssertionSuccess();
}

testing::AssertionResult UiHarness::TypeText(std::string_view name, std::string_view text, bool submit) {
  const Object* o = Find(name);
  InputField* f = o ? o->GetComponent<InputField>() : nullptr;
  if (!f) return testing::AssertionFailure() << "no input field '" << name << "'";
  // A field that refuses the text returns before Submit, so no end of editing is triggered for
  // text that was not entered.
  if (!f->TypeText(text)) return testing::AssertionFailure() << "'" << name << "' takes no input";
  if (submit) f->Submit();
  return testing::AssertionSuccess();
}

std::string UiHarness::Dump() const { return Dump(root()); }

std::string UiHarness::Dump(const Object* from) const {
  if (!from) return {};
  // Layout changed since the last frame is settled first; otherwise the printed sizes and
  // positions could be stale.
  if (RectTransform* c = canvas()) c->SyncTree();
  std::ostringstream out;
  DumpInto(*from, 0, out);
  return out.str();
}

// The input is a parameter because it may differ from the harness's own, while the frames still
// come from ui.Tick.
void DragFinger(engine::Input& input, UiHarness& ui, engine::Vec2 from, engine::Vec2 by) {
  input.TouchBegin(UiHarness::kFinger, from);
  ui.Tick();
  constexpr int kSteps = 12;
  for (int i = 1; i <= kSteps; ++i) {
    // Positions are computed from the start, not added up, so rounding does not build up: a drag
    // by 120 moves 10 a frame and the twelfth step lands exactly on the end point.
    input.TouchMove(UiHarness::kFinger, from + by * (static_cast<float>(i) / kSteps));
    ui.Tick();
  }
  input.TouchEnd(UiHarness::kFinger, from + by);
  ui.Tick(2);
}

}  // namespace testsupport
