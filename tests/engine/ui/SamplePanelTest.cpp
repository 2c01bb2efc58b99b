// The UI harness driving a small panel made from a template: show, tap, hold, invoke, dump.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;

// Repeats its button's click every `every` seconds of held, scaled time.
class HoldRepeat : public Component, public IPointerDown, public IPointerUp {
 public:
  // At most one click comes per frame, so an interval shorter than a frame gives one click each
  // frame, not several.
  float every = 0.5f;
  // Starts the count afresh, so time left over from an earlier press cannot bring the first repeat
  // forward.
  void OnPointerDown(PointerEventData&) override {
    held_ = 0;
    pressed_ = true;
  }
  void OnPointerUp(PointerEventData&) override { pressed_ = false; }

  FIELDS(HoldRepeat, field("every", &HoldRepeat::every))

 protected:
  void Update() override {
    if (!pressed_) return;
    held_ += Time::deltaTime();
    // The small slack lets a sum of frame times that rounds to just under the interval still count
    // as having reached it.
    if (held_ + 1e-6f >= every) {
      // Subtracting keeps the remainder, so repeats do not drift: at 0.51 s with an interval of
      // 0.5 s, 0.01 s counts towards the next one.
      held_ -= every;
      if (auto* b = GetComponent<Button>()) b->Invoke();
    }
  }

 private:
  bool pressed_ = false;
  float held_ = 0;
};
ENGINE_COMPONENT(HoldRepeat, Component, "Test")

// Wires its buttons when it wakes, as panels do when they initialise.
class SamplePanel : public Component {
 public:
  // The three references have to be bound before the panel wakes, because Awake uses both buttons
  // at once and the buy listener uses the text.
  Ref<Button> close_btn;
  Ref<Button> buy_btn;
  Ref<Text> count_txt;
  int bought = 0;

  FIELDS(SamplePanel, field("close_btn", &SamplePanel::close_btn), field("buy_btn", &SamplePanel::buy_btn),
         field("count_txt", &SamplePanel::count_txt))

 protected:
  void Awake() override {
    // The listeners hold a reference in place of `this`, so a click that comes after the panel is
    // gone resolves to null and does nothing.
    const Ref<SamplePanel> self(this);
    close_btn.Resolve()->onClick.AddListener([self] {
      if (SamplePanel* p = self.Resolve()) p->object()->SetActive(false);
    });
    buy_btn.Resolve()->onClick.AddListener([self] {
      // The count goes up before it is written, so the first purchase shows "x1".
      if (SamplePanel* p = self.Resolve()) p->count_txt.Resolve()->SetText("x" + std::to_string(++p->bought));
    });
  }
};
ENGINE_COMPONENT(SamplePanel, Component, "Test")

Object* Node(const char* name, Object* parent, Vec2 at, Vec2 size) {
  Object* o = Object::Create<RectTransform>(name, parent->transform());
  RectOf(o)->SetAnchoredPosition(at);
  RectOf(o)->SetSizeDelta(size);
  return o;
}

// A template: outside every scene, so nothing in it runs until it is shown.
Object* SampleTemplate() {
  // The root is created with a RectTransform from the start, since the children are laid out
  // inside it.
  Object* root = Object::CreateDetached("SamplePanel", TypeOf<RectTransform>());
  Object* body = Node("Body", root, {0, 0}, {600, 400});
  body->AddComponent<Image>();
  Text* title = Node("Title", body, {0, 160}, {400, 40})->AddComponent<Text>();
  title->SetText("<b>Shop</b>");
  Text* count = Node("Count", body, {0, 60}, {200, 40})->AddComponent<Text>();
  count->SetText("x0");
  Object* buy = Node("Buy_btn", body, {-120, -120}, {200, 80});
  buy->AddComponent<Image>();
  buy->AddComponent<Button>();
  buy->AddComponent<HoldRepeat>();
  Object* close = Node("Close_btn", body, {260, 160}, {60, 60});
  // A fill other than full, so that both FillOf and the dump have something to show; the dump
  // leaves a full fill out.
  close->AddComponent<Image>()->SetFillAmount(0.5f);
  close->AddComponent<Button>();
  // The panel can be added before its fields are bound only because a detached object does not
  // wake. In a live scene Awake would run here and find empty references.
  auto* panel = root->AddComponent<SamplePanel>();
  panel->close_btn = close->GetComponent<Button>();
  panel->buy_btn = buy->GetComponent<Button>();
  panel->count_txt = count;
  return root;
}

TEST(SamplePanel, TheHarnessShowsTapsHoldsInvokesAndDumpsAPanel) {
  testsupport::UiHarness ui;
  Object* shown = ui.Show(SampleTemplate());
  ASSERT_NE(shown, nullptr);
  // A name after "@" is looked up through the panel's bound field, while a plain one is a path
  // below the panel's root. Both must reach the same object.
  EXPECT_EQ(ui.Find("@buy_btn"), ui.Find("Body/Buy_btn")) << "bound fields point into the clone";
  // Exactly one listener shows that Awake ran once on the shown panel.
  EXPECT_EQ(ui.ListenerCount("@buy_btn"), 1u);
  EXPECT_EQ(ui.TextOf("Body/Title"), "<b>Shop</b>");
  EXPECT_FLOAT_EQ(ui.FillOf("@close_btn"), 0.5f);

  EXPECT_TRUE(ui.Tap("@buy_btn"));
  EXPECT_EQ(ui.TextOf("@count_txt"), "x1");

  // Held for 1.2 s: repeats at 0.5 s and 1.0 s, then the release clicks once more.
  EXPECT_TRUE(ui.Hold("@buy_btn", 1.2));
  // One from the tap, two repeats and the release click: 1 + 2 + 1 = 4.
  EXPECT_EQ(ui.TextOf("@count_txt"), "x4");

  ui.Find("@buy_btn")->GetComponent<Button>()->interactable = false;
  EXPECT_FALSE(ui.IsInteractable("@buy_btn"));
  // Tap reports whether the press reached the button, not whether a click came of it, so the count
  // is checked separately.
  EXPECT_TRUE(ui.Tap("@buy_btn")) << "reachable, but it does not click";
  EXPECT_EQ(ui.TextOf("@count_txt"), "x4");
  EXPECT_TRUE(ui.Invoke("@buy_btn")) << "the tutorial's press works anyway";
  EXPECT_EQ(ui.TextOf("@count_txt"), "x5");

  // The text is compared exactly. Each level is indented by two spaces, and a line gives the name,
  // size, anchored position and then the components in the order they were attached. Settings at
  // their defaults are left out, so a new default or another component changes this text.
  EXPECT_EQ(ui.Dump(shown),
            "SamplePanel [720x1280 @0,0] SamplePanel\n"
            "  Body [600x400 @0,0] Image(sprite=none)\n"
            "    Title [400x40 @0,160] Text(\"<b>Shop</b>\")\n"
            "    Count [200x40 @0,60] Text(\"x5\")\n"
            "    Buy_btn [200x80 @-120,-120] Image(sprite=none) Button(listeners=1 noninteractable) HoldRepeat\n"
            "    Close_btn [60x60 @260,160] Image(sprite=none fill=0.5) Button(listeners=1)\n");

  EXPECT_TRUE(ui.Tap("@close_btn"));
  // The empty path stands for the panel's root, which the close listener has just made inactive.
  EXPECT_FALSE(ui.IsVisible(""));
  EXPECT_FALSE(ui.Tap("@close_btn")) << "a hidden panel cannot be tapped";
}

}  // namespace
