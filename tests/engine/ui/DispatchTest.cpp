// Pointer dispatch: who is hit, who is told, and what a tap may click.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "UiTestAssets.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Selectable.hpp"
#include "support/ui/UiHarness.hpp"

namespace {

using namespace engine;
using Dispatch = testsupport::UiHarnessTest;

// One list shared by every PointerLog, so the order of events across different objects can be
// checked. It lives as long as the process and has to be emptied between tests.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Writes "<object>.<event>" for each pointer event it gets; an optional action runs after.
class PointerLog : public Component, public IPointerDown, public IPointerUp, public IPointerClick {
 public:
  std::function<void(PointerLog&, const char*)> then;
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }

 private:
  void Note(const char* what) {
    Events().push_back(object()->name + "." + what);
    // The action runs from a copy because it may destroy this component, and with it the
    // std::function being called. Nothing touches a member after the call.
    if (auto fn = then) fn(*this, what);
  }
};
ENGINE_COMPONENT(PointerLog, Component, "Test")

// A box with an image at the given place (canvas units, from the centre).
Object* Box(const char* name, Transform* parent, Vec2 at = {0, 0}, Vec2 size = {200, 100}) {
  Object* o = Object::Create<RectTransform>(name, parent);
  RectOf(o)->SetAnchoredPosition(at);
  RectOf(o)->SetSizeDelta(size);
  // The image is what gives the box something for a pointer to hit; an object with only a
  // RectTransform has no graphic.
  o->AddComponent<Image>();
  return o;
}

Button* ButtonBox(const char* name, Transform* parent, int& clicks, Vec2 at = {0, 0}) {
  auto* b = Box(name, parent, at)->AddComponent<Button>();
  // The listener keeps a reference, so the counter must live at least as long as the button can be
  // clicked.
  b->onClick.AddListener([&clicks] { ++clicks; });
  return b;
}

class DispatchEvents : public Dispatch {
 protected:
  DispatchEvents() { Events().clear(); }
  // The panel is the root for plain paths: "Holder/Btn" is looked up below it, while a leading
  // slash, as in "/Tips/Tip", starts from the layers.
  Object* panel = ui.Adopt(Object::Create<RectTransform>("Panel"));
};

TEST_F(DispatchEvents, ATapIsRefusedByANonInteractableButtonOrGroupButNeverByItsLook) {
  struct Case {
    const char* what;
    std::function<void(Button&)> setup;
    bool clicks;
  };
  Material* grey = uitest::MakeGreyMaterial(testsupport::UiHarness::kGreyShader);
  // The first four cases change nothing or only the look and still click; the last three switch
  // off the button, its group or the component.
  const Case cases[] = {
      {"plain", [](Button&) {}, true},
      {"grey material", [&](Button& b) { b.GetComponent<Image>()->SetMaterial(grey); }, true},
      {"grey sprite and colour",
       [](Button& b) {
         b.GetComponent<Image>()->sprite = uitest::MakeSprite("btn_gray", 10, 10);
         b.GetComponent<Image>()->color = Color::grey;
       },
       true},
      {"transparent group", [](Button& b) { b.object()->AddComponent<CanvasGroup>()->alpha = 0; }, true},
      {"not interactable", [](Button& b) { b.interactable = false; }, false},
      {"group not interactable",
       [](Button& b) { b.object()->ParentObject()->AddComponent<CanvasGroup>()->interactable = false; }, false},
      {"button disabled", [](Button& b) { b.SetEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new holder for each case, because one of them adds a group to the button's parent that
    // would otherwise block the cases after it.
    Object* holder = Object::Create<RectTransform>("Holder", panel->transform());
    int clicks = 0;
    Button* b = ButtonBox("Btn", holder->transform(), clicks);
    c.setup(*b);
    // Tap tells whether the pointer reached the object, not whether a click came of it, so it is
    // true even for the refused cases.
    EXPECT_TRUE(ui.Tap("Holder/Btn"));
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    DestroyImmediate(holder);
  }
}

TEST_F(DispatchEvents, TheTopmostTargetWinsAndAGroupThatDoesNotBlockLetsTheTapThrough) {
  int below = 0, above = 0, tip = 0;
  ButtonBox("Below", panel->transform(), below);
  Button* cover = ButtonBox("Above", panel->transform(), above);  // a later sibling is drawn on top
  EXPECT_TRUE(ui.Tap("Above"));
  EXPECT_FALSE(ui.Tap("Below")) << "covered";
  EXPECT_EQ(below, 0);
  // Still 1: the refused tap on the covered button did not click the cover in its place.
  EXPECT_EQ(above, 1);

  // The cover stays visible and on top; only its part in hit testing ends, so the same tap now
  // reaches the button below.
  cover->object()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_TRUE(ui.Tap("Below"));
  EXPECT_EQ(below, 1);

  ButtonBox("Tip", ui.Layer("Tips"), tip);  // a later layer is on top of the panel's
  EXPECT_FALSE(ui.Tap("Below"));
  EXPECT_TRUE(ui.Tap("/Tips/Tip"));
  EXPECT_EQ(tip, 1);
  EXPECT_EQ(below, 1);
}

TEST_F(DispatchEvents, CanvasesGoBySortingOrder) {
  int mainClicks = 0, overlayClicks = 0;
  ButtonBox("Main", panel->transform(), mainClicks);
  Object* overlay = Object::Create<RectTransform>("Overlay");
  auto* canvas = overlay->AddComponent<Canvas>();
  ButtonBox("Cover", overlay->transform(), overlayClicks);
  // The two orders lie on either side of the main canvas's own, and the change between the taps
  // must take effect without rebuilding the overlay.
  canvas->sortingOrder = -1;
  EXPECT_TRUE(ui.Tap("Main")) << "a lower sorting order is below";
  canvas->sortingOrder = 1;
  EXPECT_FALSE(ui.Tap("Main"));
  EXPECT_EQ(mainClicks, 1);
}

TEST_F(DispatchEvents, EventsBubbleToTheFirstObjectWithAHandlerAndReachAllItsHandlersInAttachOrder) {
  Object* btn = Box("Btn", panel->transform());
  // Attached before the Button on purpose: "Btn.click" must therefore be noted before "onClick".
  btn->AddComponent<PointerLog>();
  int clicks = 0;
  btn->AddComponent<Button>()->onClick.AddListener([&] {
    Events().push_back("onClick");
    ++clicks;
  });
  Object* label = Box("Label", btn->transform(), {0, 0}, {50, 20});  // an image without handlers
  (void)label;
  // The label lies over the button's centre and is hit first. It has no handler, so all three
  // events go up to its parent.
  EXPECT_TRUE(ui.Tap("Btn/Label"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"Btn.down", "Btn.up", "Btn.click", "onClick"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(DispatchEvents, AClickNeedsTheReleaseOnThePressedTargetAndNoDrag) {
  // The boxes are 200 wide and centred 300 apart, so there is a gap of 100 between them and no
  // point belongs to both.
  Box("A", panel->transform(), {-150, 0})->AddComponent<PointerLog>();
  Box("B", panel->transform(), {150, 0})->AddComponent<PointerLog>();
  Input& in = ui.input();
  in.TouchBegin(0, ui.CentreOf("A"));
  ui.Tick();
  in.TouchMove(0, ui.CentreOf("B"));
  in.TouchEnd(0, ui.CentreOf("B"));
  ui.Tick();
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.down", "A.up"})) << "up goes to the press object, no click";

  Events().clear();
  in.TouchBegin(0, ui.CentreOf("A"));
  ui.Tick();
  // The box reaches 100 from its centre, so 60 stays inside it while being well over the ten-pixel
  // drag threshold.
  in.TouchMove(0, ui.CentreOf("A") + Vec2{60, 0});  // far, but still on A: no drag handler, no drag
  in.TouchEnd(0, ui.CentreOf("A") + Vec2{60, 0});
  ui.Tick();
  EXPECT_EQ(Events(), (std::vector<std::string>{"A.down", "A.up", "A.click"}));
}

TEST_F(DispatchEvents, ADragBeyondTenPixelsScrollsAndCancelsTheClick) {
  Object* view = Box("View", panel->transform(), {0, 0}, {400, 300});
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  Object* content = Object::Create<RectTransform>("Content", view->transform());
  // Both vertical anchors and the pivot are at the top, so the size delta of 900 is the full
  // height, and a positive y offset moves the content up.
  RectOf(content)->SetAnchorMin({0, 1});
  RectOf(content)->SetAnchorMax({1, 1});
  RectOf(content)->SetPivot({0.5f, 1});
  RectOf(content)->SetSizeDelta({0, 900});
  scroll->content = RectOf(content);
  int clicks = 0;
  Button* row = ButtonBox("Row", content->transform(), clicks, {0, -50});
  // Anchored to the content's top edge and centred 50 below it, the 100 high row starts at the
  // very top of the view.
  RectOf(row->object())->SetAnchorMin({0.5f, 1});
  RectOf(row->object())->SetAnchorMax({0.5f, 1});
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

  Input& in = ui.input();
  const Vec2 start = ui.CentreOf("View/Content/Row");
  in.TouchBegin(0, start);
  ui.Tick();
  in.TouchMove(0, start + Vec2{0, 10});  // not beyond the threshold yet
  ui.Tick();
  EXPECT_FALSE(scroll->isDragging());
  // The drag begins at this position, so the first 30 pixels do not move the content.
  in.TouchMove(0, start + Vec2{0, 30});
  ui.Tick();
  EXPECT_TRUE(scroll->isDragging());
  in.TouchMove(0, start + Vec2{0, 330});
  ui.Tick();
  // 330 - 30 = 300 of the 600 that can be scrolled, so the normalized position, which is 1 at the
  // top, falls to 0.5.
  EXPECT_FLOAT_EQ(RectOf(content)->anchoredPosition().y, 300.0f) << "moved by the pointer since the drag began";
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
  in.TouchEnd(0, start + Vec2{0, 330});
  ui.Tick();
  // The row moved along with the pointer and is still under it at the release, so it is the drag
  // that withholds the click.
  EXPECT_EQ(clicks, 0);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(RectOf(content)->anchoredPosition().y, 600.0f) << "content 900 in a 300 view";
  // Setting the position directly goes past the limit of 600, and it is pulled back only in the
  // next tick.
  RectOf(content)->SetAnchoredPosition({0, 2000});
  ui.Tick();
  EXPECT_FLOAT_EQ(RectOf(content)->anchoredPosition().y, 600.0f) << "clamped back at the rebuild";
  EXPECT_FALSE(ui.Tap("View/Content/Row")) << "scrolled out of the mask";
}

TEST_F(DispatchEvents, AHandlerThatDestroysOrHidesTheTargetEndsTheDelivery) {
  Object* btn = Box("Btn", panel->transform());
  auto* first = btn->AddComponent<PointerLog>();
  btn->AddComponent<PointerLog>();
  // Hiding during the first down must stop the second component's down as well as the up and click
  // that would follow.
  first->then = [](PointerLog& self, const char* what) {
    if (std::string(what) == "down") self.object()->SetActive(false);
  };
  EXPECT_TRUE(ui.Tap("Btn"));
  EXPECT_EQ(Events(), (std::vector<std::string>{"Btn.down"})) << "the hidden object gets nothing more";

  Events().clear();
  btn->SetActive(true);
  first->then = [](PointerLog& self, const char* what) {
    if (std::string(what) == "up") DestroyImmediate(self.object());
  };
  EXPECT_TRUE(ui.Tap("Btn"));
  // Both components get the down, but the first one's up destroys the object, so the second gets
  // no up and there is no click.
  EXPECT_EQ(Events(), (std::vector<std::string>{"Btn.down", "Btn.down", "Btn.up"}));
  EXPECT_EQ(ui.Find("Btn"), nullptr);
}

TEST_F(DispatchEvents, AThrowingHandlerIsLoggedAndTheNextHandlerStillRuns) {
  Object* btn = Box("Btn", panel->transform());
  btn->AddComponent<PointerLog>()->then = [](PointerLog&, const char* what) {
    if (std::string(what) == "click") throw std::runtime_error("handler failed");
  };
  btn->AddComponent<PointerLog>();
  LogCapture log;
  EXPECT_TRUE(ui.Tap("Btn"));
  EXPECT_EQ(Events().back(), "Btn.click");
  // A PointerLog notes the event before it runs its action, so the throwing one counts too; two
  // entries mean the second was still called.
  EXPECT_EQ(std::count(Events().begin(), Events().end(), "Btn.click"), 2);
  EXPECT_TRUE(log.Contains(LogType::Error,
                           "Exception in PointerLog.OnPointerClick on 'UIRoot/Canvas/View/Panel/Btn': handler failed"));
}

TEST_F(DispatchEvents, ATapSetsASliderFromThePointerAndATapElsewhereEndsAnEdit) {
  Object* bar = Box("Bar", panel->transform(), {0, 200}, {400, 40});
  auto* slider = bar->AddComponent<Slider>();
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  // The bar is 400 wide, so 110 right of the centre is (200 + 110) / 400 = 0.775, or 7.75 out of
  // 10, which whole numbers round to 8.
  ui.input().TouchBegin(0, ui.CentreOf("Bar") + Vec2{110, 0});  // 0.775 of the way along
  ui.Tick();
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);
  // This point lies 100 pixels left of the bar. The slider still follows the finger that pressed
  // it, and its value is held at the minimum.
  ui.input().TouchMove(0, ui.CentreOf("Bar") - Vec2{300, 0});  // dragged past the left end
  ui.Tick();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  ui.input().TouchEnd(0, ui.CentreOf("Bar"));
  ui.Tick();

  auto* field = Box("Name", panel->transform(), {0, -200})->AddComponent<InputField>();
  std::vector<std::string> ends;
  field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  EXPECT_TRUE(ui.Tap("Name"));
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(field->TypeText("Ann"));
  // The slider takes no text, but pressing it moves the focus away from the field, which reports
  // its text exactly once.
  EXPECT_TRUE(ui.Tap("Bar"));
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
}

TEST_F(DispatchEvents, PointerOverUiIsAskedPerFinger) {
  Box("Btn", panel->transform(), {-200, 0}, {100, 100});
  Input& in = ui.input();
  in.TouchBegin(0, ui.CentreOf("Btn"));
  // Finger 1 starts away from the only box, so the two fingers must give different answers in the
  // same frame.
  in.TouchBegin(1, {700, 40});
  ui.Tick();
  EXPECT_TRUE(in.IsPointerOverUI(0));
  EXPECT_FALSE(in.IsPointerOverUI(1));
  EXPECT_FALSE(in.IsPointerOverUI(2)) << "a finger that is not down";
  in.TouchMove(1, ui.CentreOf("Btn"));
  ui.Tick();
  EXPECT_TRUE(in.IsPointerOverUI(1));
  // No tick follows this change, so the question must be answered from the present state of the
  // image and not from a result kept since the last frame.
  ui.Find("Btn")->GetComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(in.IsPointerOverUI(0));
}

}  // namespace
