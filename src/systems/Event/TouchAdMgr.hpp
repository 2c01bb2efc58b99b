#pragma once

#include <functional>
#include <memory>

#include "engine/time/Coroutine.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class AsyncOperation;
}

namespace Tovik {

// The three touch offers of the HUD (a gold reward, a bus of customers, a
// celebration): each cools down, is offered for a while and, once accepted
// in its panel, delivered. One offer's countdown runs per frame and one kind
// is examined every 3 s, so the per-frame work stays small. The bus and the
// celebration are routines of this manager and stop with its object.
class TouchAdMgr : public Singleton<TouchAdMgr> {
 public:
  SaveDict<TouchAdType, SaveRef<TouchAdSave>> AdSaveDic;
  bool isBegin = false;
  TouchAdType curEvent1 = TouchAdType::T_Reward;  // the countdown's cursor
  TouchAdType curEvent2 = TouchAdType::T_Reward;  // the examination's cursor
  float curTime = 0;
  float waitExamineTime = 3;
  float waitInit = 3;
  float upspeedTime = 1;
  static constexpr float kBusCustomerWait = 3;

  // The customer spawner and the bus belong to the mall scene. Each call is
  // one hook (empty: nothing happens, and a bus counts as arrived at once).
  static inline std::function<void()> AIGenerator_MakeUpTwoCustomers;
  // One super tourist leaves the bus for the mall door.
  static inline std::function<void()> AIGenerator_AdditionalCustomers;
  // A pooled "car_21".."car_24" along pathIn_bus; done when it arrived.
  static inline std::function<std::shared_ptr<engine::AsyncOperation>()> CarAi_DriveBusIn;
  // The bus along pathOut_bus, back to its pool at the path's end.
  static inline std::function<void()> CarAi_DriveBusOut;

  void Init();
  void PauseEvent(TouchAdType _type, bool _isPause);
  void StartEvent(TouchAdType _type);
  void StopEvent(TouchAdType _type);
  void BeginDisposeIng(TouchAdType _Type);
  void ChangeScene();

  // One frame of dt seconds (what the per-frame step runs).
  void Step(float dt);

 protected:
  void Update() override;

 private:
  void Examine(TouchAdSave& save);
  SaveRef<TouchAdSave> SaveOf(TouchAdType type) const;
  engine::Routine BusRoutine();
  engine::Routine CelebrationRoutine();
};
ENGINE_COMPONENT_DECL(TouchAdMgr)
SINGLETON_DECL(TouchAdMgr)

}  // namespace Tovik
