#pragma once

#include <array>

#include "mall/Rooms/QueueLineBase.hpp"

namespace Tovik {

// A promote room's line. A lane's customer joins where he stands and moves up
// slot by slot; room 3's wait on six numbered seats and keep them until they
// go in, so its head is whoever came first.
class PromoteQueue : public QueueLineBase {
 public:
  static constexpr int kWaitSeats = 6;
  // Room 3: which waiting seats are free.
  std::array<bool, kWaitSeats> canQueueArr{};

  void Init() override;
  void ToQueuePos(AiBase_Move* ai, int index) override;
  void FirstQueueAiExitEvent(AiBase_Move* ai) override;

  // A lane: false when full (he is turned away).
  bool CheckQueue1(AiBase_Move* ai);
  // Room 3: he walks to the nearer check point first.
  void CheckQueue3(AiBase_Move* ai);
  // The lowest free waiting seat, taken; seat 0 (nothing taken) when none is free.
  int TakeWaitSeat();
  bool IsRoom3() const;

 protected:
  bool JoinAtCheckPoint(AiBase_Move* ai) override;

 private:
  void Full(AiBase_Move* ai);
};
ENGINE_COMPONENT_DECL(PromoteQueue)

}  // namespace Tovik
