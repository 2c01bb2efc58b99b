#pragma once

#include <array>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/time/Coroutine.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"
#include "tables/gen/Customer.hpp"
#include "tables/gen/CustomerFlow.hpp"
#include "tables/gen/CustomerFlowAds.hpp"

#include "engine/media/Animation.hpp"
#include "engine/scene/Object.hpp"

namespace Tovik {

class AiBase_Move;
class CarAi;
enum class carState : int32_t;

// The chapter's customer spawner: a car timer and a walker timer on the
// chapter's customer flow, the load-time fill of the car park, the customers
// other features ask for, and the end of every customer's visit.
class AIGenerator : public Singleton<AIGenerator> {
 public:
  bool CreateAi = false;
  float m_generaAI_Time_car = 0.0f;
  float m_generaAI_Time_prepol = 0.0f;
  SaveRef<CustomerFlowSave> CustomerFlowLv;
  // Copies taken at OnInit: the tables' own caches may be cleared later.
  std::vector<CustomerFlow_PropertyBase> CustomerFlow_Proper;
  std::vector<CustomerFlowAds_PropertyBase> CustomerFlowAds_Proper;
  std::vector<Customer_PropertyBase> Customer_Proper;
  std::vector<engine::Ref<AiBase_Move>> allAi;
  std::vector<engine::Ref<engine::Animator>> parkingAnimator;
  std::vector<engine::Ref<engine::Object>> parkingLotLvTab;
  bool testBol = false;
  std::array<int, 19> carID{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  engine::Ref<AiBase_Move> guide_ai;

  // Once, from the chapter start-up: the flow record, the tables, the fill,
  // then the timers run.
  void OnInit();
  // The customers' shells outlive the chapter scene in their pools: each one
  // listed goes back to them, or it would stand waiting for an arrival bound
  // to the gone scene's rooms.
  void OnDestroy() override;
  void BeginGenerator() { CreateAi = true; }
  // A car handed to the car park, which routes it by state.
  void GeneratorCar(carState _state);
  // The customer leaving a parked car; a basement one waits out of sight.
  AiBase_Move* GeneratorAI(bool parking, CarAi* car);
  // A customer (shell, model and bubble), registered here; car null for a
  // walker. He stands where the pool put him until the caller sends him.
  AiBase_Move* CreateAiModel(CarAi* car);
  AiBase_Move* CreateAiModel_TstageStudent(CarAi* car, int id);
  // One super tourist from the bus stop.
  void AdditionalCustomers();
  // Two walkers, 3 s apart.
  void MakeUpTwoCustomers();
  // i > 0: a walker from the fountain path; otherwise a pre-parked car.
  void Guide_CreatAi(int i);
  // Returns the bubble, the model and the shell to their pools.
  void DestroyAi(AiBase_Move* ai);
  void ChangeScene() {}

  // The next interval of a timer at a flow of a per minute with a running
  // boost of effect % (none: 0).
  static float CarInterval(int a, int effect, bool boost);
  static float WalkerInterval(int a, float customerFlowRatio, int effect, bool boost);

  FIELDS(AIGenerator, field("parkingAnimator", &AIGenerator::parkingAnimator),
         field("parkingLotLvTab", &AIGenerator::parkingLotLvTab))

 protected:
  void Update() override;

 private:
  void RunTimers(float dt);
  // The Effect of the running boost; false when none runs.
  bool BoostEffect(int& effect) const;
  int FlowPerMinute() const;
  // A random car of carID, set up for the car park; null when it is missing.
  CarAi* PickCar();
  CarAi* SpawnCar(int index);
  void FakeData();
  // Whether a car park is installed; says so once per scene when not.
  bool HasCarPark();
  engine::Routine TwoCustomers();
  bool noCarParkLogged_ = false;
};
ENGINE_COMPONENT_DECL(AIGenerator)
SINGLETON_DECL(AIGenerator)

}  // namespace Tovik
