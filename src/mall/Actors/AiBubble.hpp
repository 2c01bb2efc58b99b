#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiEnums.hpp"

#include "engine/media/Sprite.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

class AiBase_Move;
struct EvaluationSave;

// The pooled bubble over an actor or a car: the service countdown ring, a
// review text or emoticon, the anger emoticon and the tutorial text. Speaking
// and counting are independent: a bubble may speak over a running countdown,
// whose end still comes on time.
class AiBubble : public engine::Component {
 public:
  using FinishAction = std::function<void(AiBase_Move*)>;
  using MiddleAction = std::function<void()>;

  // What a frame reads comes first, beside the component's own fields: a
  // crowd's bubbles lie apart in memory, and each line read is a wait.
  bool m_CDing = false;
  bool bubbleShow = false;
  float Wait5s = 5.0f;
  float m_TimeCD = 0.0f;
  float Cur_CDDownTime = 0.0f;
  engine::Ref<engine::Transform> pos;
  engine::Ref<engine::Image> CDFilled;
  engine::Ref<engine::Image> CDFilled_red;

 private:
  // The anchor resolved last, the guess for the next resolve of pos (the
  // bubble follows it every frame); never read through unless pos names it.
  engine::Transform* anchorSeen_ = nullptr;

 public:
  std::vector<float> _middleDownTime;
  std::vector<MiddleAction> _middleAction;
  engine::Ref<engine::Object> CDFilled_BG;
  engine::Ref<engine::Object> bubble_obj;
  engine::Ref<engine::Image> Emoticons_Img;
  std::vector<engine::Ref<engine::Sprite>> Emoticons_arr;
  std::vector<engine::Ref<engine::Sprite>> fillIcon_arr;
  engine::Ref<engine::Text> bubble_text;
  engine::Ref<AiBase_Move> aiLogic;
  FinishAction finishCDAction;

  std::vector<float>& middleDownTime() { return _middleDownTime; }
  std::vector<MiddleAction>& middleAction() { return _middleAction; }

  // A new owner: hidden, bound to the actor's anchor, nothing pending from
  // the bubble's former owner.
  void OnInit(AiBase_Move* ai);
  // The service countdowns, scaled by the actor's room (at least 1 s).
  void BeginRunCD(float time, AiBase_Move* ai, FinishAction action);
  void BeginRunCD(float time, AiBase_Move* ai, FinishAction action, float downTime, MiddleAction middle);
  void BeginRunCD(float time, AiBase_Move* ai, FinishAction action, const std::vector<float>& downTime,
                  const std::vector<MiddleAction>& middle);
  // Unscaled and without the minimum; a length of 0 or less ends inside the call.
  void BeginRunCD_vending(float time, AiBase_Move* ai, FinishAction action);
  void BeginRunCD_vending(float time, AiBase_Move* ai, FinishAction action, float downTime, MiddleAction middle);

  // Displays a review (null ai: a car's bubble, which keeps its anchor); false when the roll says no.
  bool ShowBubble(BubbleType type, const EvaluationSave& review, int roomID, AiBase_Move* ai);
  // The anger emoticon, by its chance.
  bool ShowEmo(AiBase_Move* ai);
  void ShowBubble_Guide(const std::string& str, AiBase_Move* ai);
  void Guide_ShowUI();
  // The celebration's speed-up: halves what is left.
  void AddSpeed();
  // A random point of the countdown, for customers placed in rooms at load.
  void FakeData();
  void ShowRedCDImg();
  void SetPos(engine::Transform* anchor);

  FIELDS(AiBubble, field("CDFilled_BG", &AiBubble::CDFilled_BG), field("CDFilled", &AiBubble::CDFilled),
         field("CDFilled_red", &AiBubble::CDFilled_red), field("bubble_obj", &AiBubble::bubble_obj),
         field("Emoticons_Img", &AiBubble::Emoticons_Img), field("Emoticons_arr", &AiBubble::Emoticons_arr),
         field("fillIcon_arr", &AiBubble::fillIcon_arr), field("bubble_text", &AiBubble::bubble_text),
         field("Wait5s", &AiBubble::Wait5s))

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Bind(AiBase_Move* ai);
  void PlaceAtAnchor();
  void ClearMoments();
  // Starts speaking for seconds: the ring stays as the countdown needs it.
  void BeginSpeaking(float seconds);
  void SetRingSprite(int index);
  void SetFill(float fill);
  bool RunDueMoment(float left);
  void StartCountdown(float length, FinishAction action);
};
ENGINE_COMPONENT_DECL(AiBubble)

}  // namespace Tovik
