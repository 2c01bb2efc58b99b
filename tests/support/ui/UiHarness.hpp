#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

// Drives UI through the real dispatch, for tests. It owns an engine (fixed
// 1/60 s frames), the input, the UI system and a UI root:
//   UIRoot / Canvas (Canvas + CanvasScaler 720 x 1280) / WorldToScreen, Bottom,
//   View, Dialog, Front, Guide, Tips   (full-stretch layers, later ones on top)
//
// Widget names: "A/B" is a path under the panel shown last; "/View/A/B" is a
// path from the canvas; "@field" is the object a registered reference field of
// the panel root's components names (a bound widget such as close_btn).
class UiHarness {
 public:
  explicit UiHarness(int screenWidth = 720, int screenHeight = 1280);
  ~UiHarness();
  UiHarness(const UiHarness&) = delete;
  UiHarness& operator=(const UiHarness&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::Input& input() { return input_; }
  engine::UiSystem& ui() { return *ui_; }
  engine::Object* root() const;
  engine::RectTransform* canvas() const;
  // One of the seven layer parents; null (and a test failure) for another name.
  engine::RectTransform* Layer(std::string_view name) const;
  // Sets the screen and the canvas match the way the UI root does: height on
  // screens wider than 9:16, width otherwise.
  void SetScreenSize(int width, int height);

  // Instantiates a template or live object under a layer, stretched over it, active.
  engine::Object* Show(const engine::Object* source, std::string_view layer = "View");
  // Moves a tree built in the test under a layer, stretched over it.
  engine::Object* Adopt(engine::Object* panel, std::string_view layer = "View");
  engine::Object* panel() const;
  // Looks widget names up under a panel made elsewhere (by the UI manager), without moving it.
  void SetPanel(engine::Object* panel);

  void Tick(int frames = 1);
  // round(seconds x 60) frames.
  void Advance(double seconds);

  // Null when nothing has that name.
  engine::Object* Find(std::string_view name) const;
  // The text of the Text on the widget, or of the first one under it.
  std::string TextOf(std::string_view name) const;
  struct Look {
    std::string sprite;    // the sprite shown, "" for none
    std::string material;  // "" for the default material
    bool grey = false;     // the material is the grey shader with _IsGray at -1
  };
  Look LookOf(std::string_view name) const;
  // Active in hierarchy with a visible effective group alpha.
  bool IsVisible(std::string_view name) const;
  float FillOf(std::string_view name) const;
  bool IsInteractable(std::string_view name) const;
  size_t ListenerCount(std::string_view name) const;

  // The widget's rect centre in screen pixels.
  engine::Vec2 CentreOf(std::string_view name) const;
  // Fails unless the widget exists and is the topmost target at its centre (or
  // holds it); then a touch begins there, the frame runs, it ends, the frame runs.
  testing::AssertionResult Tap(std::string_view name);
  // Like Tap, holding the finger down for round(seconds x 60) frames.
  testing::AssertionResult Hold(std::string_view name, double seconds);
  // Button::Invoke, whatever the button's state (the tutorial's press).
  testing::AssertionResult Invoke(std::string_view name);
  testing::AssertionResult SetToggle(std::string_view name, bool on);
  testing::AssertionResult SetSlider(std::string_view name, float value);
  // Types into an input field, then submits it when asked.
  testing::AssertionResult TypeText(std::string_view name, std::string_view text, bool submit = true);

  // A stable text tree of the UI root (or of one object), one object a line.
  std::string Dump() const;
  std::string Dump(const engine::Object* from) const;

  static constexpr int kFinger = 0;
  static constexpr const char* kGreyShader = "UI/ImageGreyShader";

 private:
  testing::AssertionResult Reachable(std::string_view name, engine::Vec2& centre) const;

  TempDir dir_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Input input_;
  std::unique_ptr<engine::UiSystem> ui_;
  engine::Ref<engine::Object> root_;
  engine::Ref<engine::RectTransform> canvas_;
  engine::Ref<engine::Object> panel_;
};

// A finger dragging from `from` by `by` in twelve moves, a frame each, on the
// given input (the mall's camera drag reads the engine's).
void DragFinger(engine::Input& input, UiHarness& ui, engine::Vec2 from, engine::Vec2 by);

// A test with a fresh harness.
class UiHarnessTest : public ::testing::Test {
 protected:
  UiHarness ui;
};

}  // namespace testsupport
