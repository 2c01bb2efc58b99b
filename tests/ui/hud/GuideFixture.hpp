#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Records/GuideStep.hpp"
#include "systems/Guide/GuideOverlay.hpp"
#include "systems/SystemsServices.hpp"
#include "ui/hud/HudFixture.hpp"

namespace engine {
class Button;
class Object;
class Transform;
}  // namespace engine

namespace hudtest {

// An overlay that keeps what the tutorial shows (lines with their speakers,
// where the hands point) and holds the pending tap of each layer's dialog and
// each hand, so a test taps through a step without screen coordinates. Its
// start and end of steps follow the tutorial panel's rules.
class RecordingOverlay : public Tovik::GuideOverlay {
 public:
  struct Line {
    std::string text;
    int speaker = 0;  // the portrait shown
    int phiz = 0;
    bool trigger = false;
  };
  std::vector<Line> lines;
  Action dialog, dialogTrg, hand, handTrg;
  engine::Ref<engine::Transform> handTarget;
  engine::Vec3 triggerHandAt;
  bool shown = false;
  bool beginGuide = false;
  int lessonEnds = 0;

  bool Waiting() const { return dialog || dialogTrg || hand || handTrg; }
  // The tap that continues the shown line, or the press of the shown hand.
  void TapDialog(bool trigger = false);
  void PressHand(bool trigger = false);

  void GuidStart() override;
  void BeginTriggerGuide(Tovik::GuideStep guide, const Action& action) override;
  void CheckGuide() override;
  void HideThisPanelAllUI() override;
  void HideThisPanelTriggerUI() override;
  void SetBgActive(bool) override {}
  void SetTriggerBgActive(bool) override {}
  void SetGuideText(const std::string& desc, const Action& action, int phiz, int roleID) override;
  void SetGuideText_TrgGuide(const std::string& desc, const Action& action, int roleId, int phiz) override;
  void RemoveAllBgBtnClickEvent() override { dialog = nullptr; }
  void RemoveAllTriggerBgBtnClickEvent() override { dialogTrg = nullptr; }
  void SetHandPos(engine::Transform* UIpos) override;
  void SetHandPos2(engine::Transform* TransPos) override { SetHandPos(TransPos); }
  void SetHandPos_trigger(const engine::Vec3& pos) override { triggerHandAt = pos; }
  void SetHandPos_trigger2(const engine::Vec3& pos) override { triggerHandAt = pos; }
  void HideHandSpine_trigger() override {}
  void SetHandOnClickEvent(const Action& action) override { hand = action; }
  void SetTrigHandOnClickEvent(const Action& action, Tovik::GuideStep) override { handTrg = action; }
};

// The packed chapter 1 with the tutorial switched on (a new game at rate 1,
// every lesson still to come), a recording overlay in the panel's place and
// stand-ins for the car-park window, whose buttons make its purchases
// through the player data. The services tables are put back after.
class GuideGame : public HudGame {
 protected:
  // recording false: the tutorial plays on its own panel and the real
  // windows (HUD, task panel, shop room and car park), no stand-in at all.
  explicit GuideGame(bool recording = true);
  ~GuideGame() override;

  int Rate();
  void SetRate(Tovik::GuideStep step);
  // Frames until the overlay waits on a tap or press; false after maxFrames.
  bool RunToPrompt(int maxFrames = 1500);
  // Taps and presses through whatever the tutorial shows until pred holds.
  testing::AssertionResult PlayUntil(const std::function<bool()>& pred, int maxPrompts = 80);
  // "guide_1_1" and the like, in the order sent.
  std::vector<std::string> GuideEvents();
  engine::BigInteger Gold();

  RecordingOverlay overlay;
  // Gold before minus after, one entry per hand press, in order.
  std::vector<engine::BigInteger> pressCosts;
  bool parkingShown = false;
  engine::Ref<engine::Button> parkUpgrade, parkBoost;
  engine::Ref<engine::Transform> parkClose;

 private:
  Tovik::SystemsServices savedSystems_;
  engine::Ref<engine::Object> parkingPanel_;
};

}  // namespace hudtest
