/*
 * Brings customers and cars into the mall from the object pools and returns the customers to them.
 * OnInit loads the flow record and the tables, fills the car park and switches spawning on; Update
 * then counts down one timer for cars and one for walkers, whose intervals follow the flow per
 * minute and a timed boost. Cars are handed to the car park and walkers to RoadPathMgr. Each
 * customer made here is listed in allAi and leaves through DestroyAi, which keeps the list and the
 * pools in step.
 */
#include "mall/Scene/AIGenerator.hpp"

#include <algorithm>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/PictorialBook.hpp"

namespace Tovik {

namespace {

PlayerDataMgr& Data() { return *PlayerDataMgr::Ins(); }

// The boost adds Effect % of the count, truncated, but at least one.
int Boosted(int count, int effect) {
  // A count of 25 with effect 30 gives 7.5, cut to 7, so 32; a count of 2 gives 0.6, cut to 0 and
  // raised to 1, so 3.
  int b = engine::num::TruncToInt(static_cast<float>(count * effect) * 0.01f);
  if (b == 0) b = 1;
  return count + b;
}

// 60 s for -1..1 a minute, else 60 over half the count (integer halving).
float IntervalOf(int count) {
  // Counts from -1 to 1 halve to zero and would leave nothing to divide by. A count of 5 halves to
  // 2, which makes 30 s.
  if (count >= -1 && count <= 1) return 60.0f;
  return 60.0f / static_cast<float>(count / 2);
}

void Place(engine::Transform* model, engine::Transform* shell, const engine::Vec3& euler, const engine::Vec3& pos,
           const engine::Vec3& scale) {
  // The parent comes first, since the pose set next is local to it; setting all three values also
  // overwrites the pose a pooled model kept from its last use.
  model->SetParent(shell, false);
  model->SetLocalEulerAngles(euler);
  model->SetLocalPosition(pos);
  model->SetLocalScale(scale);
}

}  // namespace

// A flow of 10 gives 60 / 5 = 12 s; with a boost of 25 it becomes 12, so 60 / 6 = 10 s.
float AIGenerator::CarInterval(int a, int effect, bool boost) {
  if (boost) a = Boosted(a, effect);
  return IntervalOf(a);
}

// Takes customerFlowRatio percent off the flow before the boost: 11 a minute at ratio 25 is 8.25,
// cut to 8, so a walker comes every 15 s. A result below 2 counts as 1, which without a boost
// means 60 s.
float AIGenerator::WalkerInterval(int a, float customerFlowRatio, int effect, bool boost) {
  int n = engine::num::TruncToInt((1.0f - 0.01f * customerFlowRatio) * static_cast<float>(a));
  if (n < 2) n = 1;
  if (boost) n = Boosted(n, effect);
  return IntervalOf(n);
}

void AIGenerator::OnInit() {
  CustomerFlowLv = Data().GetCustomerFlowSave(-1);
  CustomerFlow_Proper = CustomerFlow_DataGetter::GetArray(-1);
  CustomerFlowAds_Proper = CustomerFlowAds_DataGetter::GetArray(-1);
  Customer_Proper = Customer_DataGetter::GetArray(-1);
  // Needs CustomerFlowLv, so it follows the load above. Both timers start at zero, so the first
  // update that runs them spawns a car and a walker at once.
  FakeData();
  CreateAi = true;
}

void AIGenerator::OnDestroy() {
  // Without the pools (the world going down) there is nothing to return to.
  if (!engine::FindFirst<PoolMgr>()) return;
  // Walks a copy, because DestroyAi erases from allAi and would invalidate the loop over it.
  const std::vector<engine::Ref<AiBase_Move>> listed = allAi;
  for (const engine::Ref<AiBase_Move>& ref : listed)
    if (AiBase_Move* ai = ref.Resolve(); ai && !ai->object()->IsPendingDestroy()) DestroyAi(ai);
}

void AIGenerator::Update() {
  // A developer pause of both timers, read only in the development model.
  if (GameConfig::Model() == GameModel::Debug)
    if (engine::Engine* running = engine::Engine::Current(); running && running->input().GetKeyDown(engine::KeyCode::V))
      testBol = !testBol;
  const GuideStep rate = Data().GetCurGuideRate();
  // During these guide steps the whole update stops, the boost's countdown included.
  if (static_cast<int>(rate) < 2 || rate == GuideStep::FirstSigninGame_2) return;
  const float dt = engine::Time::deltaTime();
  if (CreateAi) {
    if (!testBol) RunTimers(dt);
    if (CarParkOps* park = RoomKinds::CarPark()) park->CheckParkingLot();
  }
  // The boost runs down even while CreateAi is off or the timers are paused. The time left and the
  // id live in the save record, and -1 marks that no boost runs.
  if (CustomerFlowLv && CustomerFlowLv->curAddSpeedId > 0) {
    CustomerFlowLv->downTime -= dt;
    if (CustomerFlowLv->downTime <= 0.0f) CustomerFlowLv->curAddSpeedId = -1;
  }
}

bool AIGenerator::BoostEffect(int& effect) const {
  if (!CustomerFlowLv || CustomerFlowLv->curAddSpeedId <= 0) return false;
  // Ids count from 1, so id 1 is row 0. On false, effect keeps the caller's value.
  const size_t row = static_cast<size_t>(CustomerFlowLv->curAddSpeedId) - 1;
  if (row >= CustomerFlowAds_Proper.size()) return false;  // a save naming no row boosts nothing
  effect = CustomerFlowAds_Proper[row].Effect;
  return true;
}

int AIGenerator::FlowPerMinute() const {
  // A negative flow counts as none: its interval would be negative, a spawn every frame.
  return std::max(0, Data().CalculateStudentsPerMinute(-1));
}

// Each timer is set again after its spawn, even when the spawn failed, so a missing pool or car
// park is not retried every frame. The flow and the boost are read afresh each time, so a change
// takes hold from the next interval on.
void AIGenerator::RunTimers(float dt) {
  m_generaAI_Time_car -= dt;
  if (m_generaAI_Time_car < 0.0f) {
    GeneratorCar(carState::enter);
    int effect = 0;
    const bool boost = BoostEffect(effect);
    m_generaAI_Time_car = CarInterval(FlowPerMinute(), effect, boost);
  }
  m_generaAI_Time_prepol -= dt;
  if (m_generaAI_Time_prepol < 0.0f) {
    if (AiBase_Move* ai = CreateAiModel(nullptr)) RoadPathMgr::Ins()->WalkToSchoolDoor(ai);
    int effect = 0;
    const bool boost = BoostEffect(effect);
    m_generaAI_Time_prepol = WalkerInterval(FlowPerMinute(), Const_DataGetter::Data().CustomerFlowRatio, effect, boost);
  }
}

bool AIGenerator::HasCarPark() {
  if (RoomKinds::CarPark()) return true;
  if (!noCarParkLogged_) {
    noCarParkLogged_ = true;
    engine::Log::Warning("没有停车场：不生成汽车，也不预填顾客");
  }
  return false;
}

// The index is a place in carID, not the car's number: index 8 spawns "Car_10", as the list has no
// 9. It must lie within carID and is also what the car is initialised with.
CarAi* AIGenerator::SpawnCar(int index) {
  engine::Transform* t = PoolMgr::Ins()->Spawn("Car_" + std::to_string(carID[static_cast<size_t>(index)]));
  CarAi* car = t ? t->GetComponent<CarAi>() : nullptr;
  if (car) car->OnInit(index);
  return car;
}

CarAi* AIGenerator::PickCar() { return SpawnCar(engine::Random::Range(0, static_cast<int>(carID.size()))); }

void AIGenerator::GeneratorCar(carState _state) {
  // Checked before a car is picked, or one would leave its pool with nobody to take it.
  if (!HasCarPark()) return;
  CarAi* car = PickCar();
  if (!car) return;
  car->transform()->SetRotation(engine::Quat::Euler({0.0f, 90.0f, 0.0f}));
  RoomKinds::CarPark()->GeneratorCar(car, _state);
}

AiBase_Move* AIGenerator::GeneratorAI(bool parking, CarAi* car) {
  AiBase_Move* ai = CreateAiModel(car);
  if (ai && parking) {
    ai->transform()->SetPosition({0.0f, -100.0f, 0.0f});
    ai->creatTime = engine::Time::time();
  }
  return ai;
}

// Takes the shell first and a model only when the shell carries AiStudent_Move. If either is
// missing the shell goes back to its pool, so that only complete customers are initialised and
// listed.
AiBase_Move* AIGenerator::CreateAiModel(CarAi* car) {
  PoolMgr& pool = *PoolMgr::Ins();
  engine::Transform* shell = pool.Spawn("AI_Basic");
  AiStudent_Move* ai = shell ? shell->GetComponent<AiStudent_Move>() : nullptr;
  engine::Transform* model = ai ? pool.Spawn("student" + std::to_string(Data().GetGameChaperId())) : nullptr;
  if (!model) {
    if (shell) pool.Despawn(shell);
    return nullptr;
  }
  ai->Init(model, car);
  ai->m_RoleID = 1001;
  Place(model, shell, {0.0f, -45.0f, 0.0f}, {0.077f, 0.128f, 0.098f}, {0.28f, 0.33f, 0.28f});
  allAi.emplace_back(ai);
  return ai;
}

// Works like CreateAiModel, but the PictorialBook row of id names the model, and id becomes the
// role.
AiBase_Move* AIGenerator::CreateAiModel_TstageStudent(CarAi* car, int id) {
  PoolMgr& pool = *PoolMgr::Ins();
  engine::Transform* shell = pool.Spawn("AI_Basic_Ts");
  AiBase_Move* ai = shell ? shell->GetComponent<AiBase_Move>() : nullptr;
  engine::Transform* model = ai ? pool.Spawn(PictorialBook_DataGetter::GetDataByID(id).abName) : nullptr;
  if (!model) {
    if (shell) pool.Despawn(shell);
    return nullptr;
  }
  ai->Init(model, car);
  ai->m_RoleID = id;
  Place(model, shell, {0.0f, -45.0f, 0.0f}, engine::Vec3::zero, {1.8f, 2.1f, 1.8f});
  allAi.emplace_back(ai);
  return ai;
}

void AIGenerator::AdditionalCustomers() {
  AiBase_Move* ai = CreateAiModel(nullptr);
  if (!ai) return;
  ai->superTourist = true;
  RoadPathMgr::Ins()->AdditionalCustomers(ai);
}

void AIGenerator::MakeUpTwoCustomers() {
  engine::Log::Error("补充两个顾客");
  StartCoroutine(TwoCustomers());
}

// The two spawns do not depend on each other: if the first yields no customer, the second is still
// tried after the wait.
engine::Routine AIGenerator::TwoCustomers() {
  if (AiBase_Move* ai = CreateAiModel(nullptr)) RoadPathMgr::Ins()->WalkToSchoolDoor(ai);
  co_await engine::WaitSeconds(3.0f);
  if (AiBase_Move* ai = CreateAiModel(nullptr)) RoadPathMgr::Ins()->WalkToSchoolDoor(ai);
}

void AIGenerator::Guide_CreatAi(int i) {
  if (i > 0) {
    AiBase_Move* ai = CreateAiModel(nullptr);
    if (!ai) return;
    ai->transform()->SetPosition({3.8f, -2.3f, 81.22f});
    RoadPathMgr::Ins()->GoToSchoolDoor_Fountion(ai);
    return;
  }
  if (!HasCarPark()) return;
  if (CarAi* car = PickCar()) RoomKinds::CarPark()->FakeData_Guide(car);
}

void AIGenerator::DestroyAi(AiBase_Move* ai) {
  if (!ai) return;
  // Monsters leave the registry too: their pooled shell would otherwise be
  // listed twice once it is reused.
  const auto it =
      std::find_if(allAi.begin(), allAi.end(), [ai](const engine::Ref<AiBase_Move>& r) { return r.Resolve() == ai; });
  if (it == allAi.end()) {
    // A customer who is not listed is only logged; his parts still go back to the pools below.
    engine::Log::Error("尽然没有这个人");
  } else {
    allAi.erase(it);
  }
  engine::Transform* shell = ai->transform();
  engine::Transform* outside = shell->parent();
  engine::Transform* model = ai->m_modelTrans.Resolve();
  AiBubble* bubble = nullptr;
  if (AiBase_Col* col = ai->GetAiBase_Col()) {
    bubble = col->GetBubble();
    // The shell will serve another customer, so it must not keep pointing at a bubble that is back
    // in its own pool.
    col->aiBubble = nullptr;
  }
  // The model and the bubble are moved out to the shell's parent before anything is despawned, so
  // the shell returns to its pool without them.
  if (model) model->SetParent(outside);
  if (bubble) bubble->transform()->SetParent(outside);
  PoolMgr& pool = *PoolMgr::Ins();
  if (bubble) pool.Despawn(bubble->transform());
  if (model) pool.Despawn(model);
  pool.Despawn(shell);
}

void AIGenerator::FakeData() {
  const GuideStep rate = Data().GetCurGuideRate();
  if (Data().IsOnGuide() || rate == GuideStep::FirstSigninGame_2 ||
      (Data().GetGameChaperId() == 2 && rate == GuideStep::guideOver))
    return;
  if (!HasCarPark() || !CustomerFlowLv) return;
  // Levels count from 1 and table rows from 0.
  const int attribute = CustomerFlow_DataGetter::GetDataByIndex(CustomerFlowLv->lv - 1, -1).Attribute;
  CarParkOps& park = *RoomKinds::CarPark();
  if (attribute > 1) {
    const int spaces = Data().GetAllParkingSpaceNum(-1);
    // Half the attribute is filled in, with cars only while there are spaces: attribute 9 and 3
    // spaces make four calls, the first three with a car and the last with null.
    for (int i = 0; i < attribute / 2; ++i) {
      const int k = engine::Random::Range(0, static_cast<int>(carID.size()));
      park.FakeData(i < spaces ? SpawnCar(k) : nullptr);
    }
  }
  // Comes after all the entries have been handed over, and also runs when there were none.
  park.AllotFakeData();
}

ENGINE_COMPONENT_DEFINE(AIGenerator, engine::Component, "Tovik")
SINGLETON_DEFINE(AIGenerator)

}  // namespace Tovik
