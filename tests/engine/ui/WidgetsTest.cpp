// Widget state rules: listeners, toggles and groups, sliders, input fields, images.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "UiTestAssets.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Selectable.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;
using Widgets = testsupport::UiHarnessTest;

// Makes an object with one component of type T, under the "View" layer unless a parent is given,
// and returns the component.
template <class T>
T* Widget(testsupport::UiHarness& ui, const char* name, Transform* parent = nullptr) {
  Object* o = Object::Create<RectTransform>(name, parent ? parent : ui.Layer("View"));
  return o->AddComponent<T>();
}

TEST_F(Widgets, ClickListenersRunFromASnapshot) {
  auto* b = Widget<Button>(ui, "Ok");
  std::vector<std::string> ran;
  ListenerId second = 0;
  // This listener clears the list it is being called from and adds to it. The click must therefore
  // walk a copy, or it would lose "second" and might run "added" too early.
  b->onClick.AddListener([&] {
    ran.push_back("first");
    b->onClick.RemoveAllListeners();
    // The inner closure refers to the test's own `ran`, not to the outer closure, so it stays
    // valid once the outer listener has been removed.
    b->onClick.AddListener([&] { ran.push_back("added"); });
  });
  second = b->onClick.AddListener([&] { ran.push_back("second"); });
  b->Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"})) << "removed during the click, still runs this time";
  EXPECT_EQ(b->onClick.listenerCount(), 1u);
  // The id went with RemoveAllListeners, and removing it again reports false without touching the
  // listener that was added since.
  EXPECT_FALSE(b->onClick.RemoveListener(second));
  ran.clear();
  b->Invoke();
  EXPECT_EQ(ran, (std::vector<std::string>{"added"})) << "added during the click, runs from the next one";
}

TEST_F(Widgets, AThrowingListenerIsLoggedAndTheOthersRun) {
  auto* b = Widget<Button>(ui, "Ok");
  int after = 0;
  // The throwing listener comes first, so the count below shows that the exception stopped neither
  // the click nor the listeners after it.
  b->onClick.AddListener([] { throw std::runtime_error("boom"); });
  b->onClick.AddListener([&] { ++after; });
  LogCapture log;
  b->Invoke();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains(LogType::Error, "Exception in Button.onClick on 'UIRoot/Canvas/View/Ok': boom"));
}

TEST_F(Widgets, InvokeFiresWhateverTheButtonsState) {
  auto* b = Widget<Button>(ui, "Ok");
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // Four separate ways to block a user's click are stacked here: the button's own flag, a group, a
  // disabled component and an inactive object. Invoke asks about none of them.
  b->interactable = false;
  b->object()->AddComponent<CanvasGroup>()->interactable = false;
  b->SetEnabled(false);
  b->object()->SetActive(false);
  b->Invoke();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->IsInteractable());
}

struct GroupFixture {
  ToggleGroup* group;
  std::vector<Toggle*> toggles;
  std::vector<std::string> events;
};

// Builds a group with one toggle per entry of `on`, named T0, T1 and so on. Events are written as
// the name with "+" for on and "-" for off, so a test can compare both order and direction.
GroupFixture MakeGroup(testsupport::UiHarness& ui, std::vector<bool> on, bool allowSwitchOff = false) {
  GroupFixture f;
  f.group = Widget<ToggleGroup>(ui, "Tabs");
  f.group->allowSwitchOff = allowSwitchOff;
  for (size_t i = 0; i < on.size(); ++i) {
    const std::string name = "T" + std::to_string(i);
    auto* t = Widget<Toggle>(ui, name.c_str(), f.group->transform());
    // The state is set silently and before joining, and the listener comes last, so setting up
    // records no events.
    t->SetIsOnWithoutNotify(on[i]);
    t->SetGroup(f.group);
    t->onValueChanged.AddListener([&events = f.events, name](bool v) { events.push_back(name + (v ? "+" : "-")); });
    f.toggles.push_back(t);
  }
  return f;
}

TEST_F(Widgets, ToggleGroupSwitchesTheOldOneOffBeforeTheNewOneOn) {
  GroupFixture f = MakeGroup(ui, {true, false, false});
  // T0 is reported off first, so a listener never sees two toggles on at once.
  f.toggles[2]->SetIsOn(true);
  EXPECT_EQ(f.events, (std::vector<std::string>{"T0-", "T2+"}));
  f.events.clear();
  f.toggles[2]->SetIsOn(true);
  EXPECT_TRUE(f.events.empty()) << "no change, no event";
  // The change is refused outright: the toggle stays on and no off event is sent that would have
  // to be taken back.
  f.toggles[2]->SetIsOn(false);
  EXPECT_TRUE(f.toggles[2]->isOn()) << "without allowSwitchOff the last one stays on";
  EXPECT_TRUE(f.events.empty());
  // Switching T1 on this way also switches T2 off silently; neither of them reports it.
  f.toggles[1]->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(f.events.empty());
  EXPECT_FALSE(f.toggles[2]->isOn()) << "the group rule holds without events too";
}

TEST_F(Widgets, ToggleGroupWithSwitchOffAndOutsideAnActiveGroup) {
  GroupFixture f = MakeGroup(ui, {true, false}, true);
  f.toggles[0]->SetIsOn(false);
  EXPECT_EQ(f.events, (std::vector<std::string>{"T0-"}));
  f.group->object()->SetActive(false);
  f.group->object()->SetActive(true);  // re-registers in activation order
  // With the group disabled, both toggles can be on together, and switching T1 on sends no "T0-".
  f.group->SetEnabled(false);
  f.events.clear();
  f.toggles[0]->SetIsOn(true);
  f.toggles[1]->SetIsOn(true);
  EXPECT_EQ(f.events, (std::vector<std::string>{"T0+", "T1+"})) << "a disabled group enforces nothing";
}

TEST_F(Widgets, ToggleGroupStartLeavesExactlyOneOn) {
  struct Case {
    std::vector<bool> on;
    std::vector<bool> after;
    std::vector<std::string> events;
  };
  // With none on, the first toggle is switched on. With several on, the first of them stays and
  // the others go off, so {off, on, on} keeps T1 and reports only "T2-". With exactly one on,
  // nothing happens.
  const Case cases[] = {
      {{false, false, false}, {true, false, false}, {"T0+"}},
      {{false, true, true}, {false, true, false}, {"T2-"}},
      {{true, false}, {true, false}, {}},
  };
  for (const Case& c : cases) {
    // Built the way a template arrives: fields written first, then one activation.
    Object* tabs = Object::Create<RectTransform>("Tabs", ui.Layer("View"));
    // Inactive while it is being built, so no toggle joins the group before all of them have their
    // state.
    tabs->SetActive(false);
    auto* group = tabs->AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> toggles;
    for (size_t i = 0; i < c.on.size(); ++i) {
      const std::string name = "T" + std::to_string(i);
      auto* t = Widget<Toggle>(ui, name.c_str(), tabs->transform());
      *FindField(*t, "isOn").Get<bool>() = c.on[i];
      *FindField(*t, "group").Get<Ref<ToggleGroup>>() = Ref<ToggleGroup>(group);
      // The name is captured by value because it ends with each pass of the loop, while `events`
      // lasts for the whole case.
      t->onValueChanged.AddListener([&events, name](bool v) { events.push_back(name + (v ? "+" : "-")); });
      toggles.push_back(t);
    }
    tabs->SetActive(true);
    EXPECT_TRUE(events.empty()) << "nothing changes before the group starts";
    // The rule is applied when the group starts, which is in the first tick after activation.
    ui.Tick();
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(toggles[i]->isOn(), c.after[i]) << i;
    EXPECT_EQ(events, c.events);
    // The listeners refer to this case's `events`, so the toggles are destroyed while it still
    // exists.
    DestroyImmediate(tabs);
  }
}

TEST_F(Widgets, AToggleJoiningAnActiveGroupWhileOnSwitchesTheOthersOff) {
  GroupFixture f = MakeGroup(ui, {true, false});
  // A new toggle is on by default, and that is what makes it displace T0 on joining.
  auto* late = Widget<Toggle>(ui, "Late", f.group->transform());
  late->SetGroup(f.group);
  EXPECT_EQ(f.events, (std::vector<std::string>{"T0-"}));
  EXPECT_EQ(f.group->ActiveToggles(), (std::vector<Toggle*>{late}));
}

TEST_F(Widgets, SliderClampsAndRoundsWholeNumbersHalfToEven) {
  auto* s = Widget<Slider>(ui, "Volume");
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  // The value is still 0 and lies within the new range, so no event is sent.
  s->SetMaxValue(10);
  struct Case {
    float set;
    float value;
  };
  // -3 clamps to the 0 the slider already has and sends no event, and NaN is ignored and leaves 10
  // in place. Only 4.25 and 10 are reported.
  for (const Case& c : {Case{-3, 0}, Case{4.25f, 4.25f}, Case{11, 10}, Case{NAN, 10}}) {
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value) << c.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{4.25f, 10}));
  s->SetWholeNumbers(true);
  // Clears whatever has been recorded up to here, so the list below covers rounded values only.
  seen.clear();
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 4.4 also rounds to 4, which is
  // no change, so four settings make three events.
  for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{4.4f, 4}, Case{-0.5f, 0}}) {
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value) << c.set;
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 4, 0}));
  s->SetValueWithoutNotify(7);
  EXPECT_EQ(seen.size(), 3u);
  // The value 7 was set silently, but clamping it to 5 does send an event.
  s->SetMaxValue(5);
  EXPECT_FLOAT_EQ(s->value(), 5.0f) << "a new range clamps the value, and says so";
  EXPECT_EQ(seen.back(), 5.0f);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST_F(Widgets, InputFieldTypesUpToItsLimitAndEndsEditOnce) {
  auto* f = Widget<InputField>(ui, "Name");
  auto* label = Widget<Text>(ui, "Label", f->transform());
  auto* hint = Widget<Text>(ui, "Hint", f->transform());
  f->textComponent = label;
  f->placeholder = hint;
  // The limit counts characters, not bytes: the text that fits below is four characters in six
  // bytes.
  f->SetCharacterLimit(4);
  std::vector<std::string> changes, ends;
  f->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  EXPECT_TRUE(f->TypeText("ab\xE0\xB8\x81xyz"));  // the third character is Thai
  EXPECT_EQ(f->text(), "ab\xE0\xB8\x81x");
  // The keystrokes past the limit are dropped without an event, so "y" and "z" add nothing.
  EXPECT_EQ(changes.size(), 4u) << "one change per keystroke";
  EXPECT_EQ(label->text, f->text());
  EXPECT_FALSE(hint->enabled());
  f->Submit();
  // Submit has already ended the edit and taken the focus, so this adds no second end event.
  f->Deselect();
  EXPECT_EQ(ends, (std::vector<std::string>{"ab\xE0\xB8\x81x"})) << "only a focused field ends its edit";
  // The placeholder follows the text even when no event is sent.
  f->SetTextWithoutNotify("");
  EXPECT_TRUE(hint->enabled());
  f->SetText("abcdef");
  EXPECT_EQ(f->text(), "abcd") << "code also respects the limit";
  f->interactable = false;
  EXPECT_FALSE(f->TypeText("z"));
}

TEST_F(Widgets, ImageFillClampsAndNativeSizeTakesTheSpriteSize) {
  auto* img = Widget<Image>(ui, "Icon");
  // NaN is covered as well: any comparison with it is false, so storing it would fail both checks.
  for (float v : {-1.0f, 0.25f, 2.0f, NAN}) {
    img->SetFillAmount(v);
    EXPECT_GE(img->fillAmount(), 0.0f);
    EXPECT_LE(img->fillAmount(), 1.0f);
  }
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(100, 100)) << "no sprite, no change";
  Sprite* normal = uitest::MakeSprite("btn_green", 120, 48);
  Sprite* hover = uitest::MakeSprite("btn_orange", 64, 64);
  img->sprite = normal;
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(120, 48));
  img->overrideSprite = hover;
  EXPECT_EQ(img->activeSprite(), hover);
  // The image still holds the override, but an unloaded sprite no longer counts, so nobody has to
  // clear the field.
  uitest::Unload(hover);
  EXPECT_EQ(img->activeSprite(), normal) << "an unloaded override shows the sprite again";
  uitest::Unload(normal);
  EXPECT_EQ(img->activeSprite(), nullptr);
  // Two sprites of the same name are distinct objects; the name is no key to a shared one.
  EXPECT_NE(uitest::MakeSprite("btn_green", 1, 1), uitest::MakeSprite("btn_green", 1, 1)) << "a new sprite per load";
}

}  // namespace
