#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "mall/Actors/AiEnums.hpp"

#include "engine/scene/Transform.hpp"

namespace Tovik {

class AiBubble;

// What a new car is to do; the car park routes by it.
enum class carState : int32_t { lot_up = 0, lot_dow = 1, enter = 2, exit = 3 };

// A car: drives along scene nodes, turning smoothly toward the next one,
// forward or reversing, and calls back at the last node. It holds the
// parking data the car park writes and can show a review bubble.
class CarAi : public engine::Component {
 public:
  using ArrivedAction = std::function<void(CarAi*)>;

  std::vector<engine::Ref<engine::Transform>> targetLineList;
  int m_curIndex = 0;
  engine::Ref<engine::Transform> m_nextPoint;
  float MoveSpeed = 5.0f;
  int direction = 1;
  int id = 0;
  ArrivedAction arrivedAction;
  bool isLiftLot = false;
  int sitIndex = 0;
  bool isWait = false;
  bool bubbleShow = false;
  engine::Ref<AiBubble> aiBubble;

  // Forward, standing on node 0: drives from node 1.
  void SetAiTarget(std::span<const engine::Ref<engine::Transform>> targetList, ArrivedAction action);
  // Forward, from node 1 when the car stands within 0.1 of node 0, else from node 0.
  void SetAiTarget(ArrivedAction action, std::span<const engine::Ref<engine::Transform>> targetList);
  // The same, reversing (out of a parking space); _dir itself is not used.
  void SetAiTarget(ArrivedAction action, int _dir, std::span<const engine::Ref<engine::Transform>> targetList);
  void ArrivesAtDestination();
  // A review bubble over the car, under the customers' cool-down with room 0.
  bool ShowBubble(BubbleType bubbleType);
  void OnInit(int _id);

  FIELDS(CarAi, field("MoveSpeed", &CarAi::MoveSpeed))

 protected:
  void Update() override;

 private:
  void Drive(std::span<const engine::Ref<engine::Transform>> targetList, ArrivedAction action, int startIndex);
};
ENGINE_COMPONENT_DECL(CarAi)

}  // namespace Tovik
