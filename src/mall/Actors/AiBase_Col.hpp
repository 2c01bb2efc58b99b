#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/AiEnums.hpp"

namespace Tovik {

class AiBase_Move;

// The actor's companion on its shell: owns its bubble, the only service
// timer of the rooms, and rations its review bubbles.
class AiBase_Col : public engine::Component {
 public:
  float m_TimeCD = 0.0f;
  float Cur_CDDownTime = 0.0f;
  engine::Ref<AiBase_Move> _aiLogic;
  engine::Ref<AiBubble> aiBubble;
  bool bubbleShow = false;

  AiBase_Move* aiLogic();
  AiBubble* GetBubble() const { return aiBubble.Resolve(); }

  // Spawns the pooled "Bubble" under the world canvas when it has none, and
  // hands it to the actor.
  void Init();
  void SetCDTime(float cd);
  void BeginRunCD(AiBubble::FinishAction action);
  void BeginRunCD(AiBubble::FinishAction action, float downTime, AiBubble::MiddleAction middleAction);
  void BeginRunCD(AiBubble::FinishAction action, const std::vector<float>& downTime,
                  const std::vector<AiBubble::MiddleAction>& middleAction);
  void BeginRunCD_vending(AiBubble::FinishAction action);
  void BeginRunCD_vending(AiBubble::FinishAction action, float downTime, AiBubble::MiddleAction middleAction);
  // A review bubble, rationed per (kind, room); true when one shows.
  bool ShowBubble(BubbleType bubbleType, int roomID);
  // The anger emoticon of a full queue: no switch, no cool-down.
  bool ShowBubble2();
  void ShowBubble_Guide(const std::string& str);
  void SetMaSaiKeActive(bool) {}
};
ENGINE_COMPONENT_DECL(AiBase_Col)

// The cool-down gate shared by customers and cars: the (kind, room) pair's
// last request at least bubbleCD whole seconds ago; a passing request is restamped.
bool PassBubbleCooldown(BubbleType type, int roomID);
// Speech bubbles are switched on in the settings.
bool DialogueDisplayOn();

}  // namespace Tovik
