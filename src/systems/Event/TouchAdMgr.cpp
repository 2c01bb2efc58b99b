/*
 * Runs the offer cycle of each kind in the save dictionary: Over while it cools down, Start while
 * it is on offer, inProgress while it is delivered. Step counts offers down and lets Examine open
 * new ones through StartEvent; BeginDisposeIng takes an accepted one into delivery, and StopEvent
 * closes expired and delivered ones alike. The bus and the celebration are coroutines that look
 * their save up again after each wait, so ChangeScene ends them by dropping the dictionary. Init
 * resumes deliveries the save shows as unfinished.
 */
#include "systems/Event/TouchAdMgr.hpp"

#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/HomePageCall.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/TouchAd.hpp"

namespace Tovik {

namespace {

const TouchAd_PropertyBase& Row(TouchAdType type) {
  return TouchAd_DataGetter::GetDataByIndex(static_cast<int>(type), -1);
}

// The celebration's length in seconds (RweardNumCoe[0] of its row).
float CelebrationLength() {
  const auto& coe = Row(TouchAdType::T_Celebration).RweardNumCoe;
  return coe && !coe->empty() ? coe->front() : 0.0f;
}

// T_Down serves as the number of kinds: the value just before it wraps to 0, and T_Down itself is
// not returned.
TouchAdType Next(TouchAdType type) {
  return static_cast<TouchAdType>((static_cast<int>(type) + 1) % static_cast<int>(TouchAdType::T_Down));
}

}  // namespace

SaveRef<TouchAdSave> TouchAdMgr::SaveOf(TouchAdType type) const {
  if (!AdSaveDic) return nullptr;
  const SaveRef<TouchAdSave>* save = AdSaveDic->Find(type);
  return save ? *save : nullptr;
}

void TouchAdMgr::Init() {
  if (AdSaveDic && isBegin) {
    engine::Log::Error("触发事件正在运行,又开启运行");
    return;
  }
  if (static_cast<int>(PlayerDataMgr::Ins()->GetCurGuideRate()) < 5) return;
  AdSaveDic = PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1);
  if (AdSaveDic) {
    // Copied first: a delivery started here may touch the dictionary's saves.
    std::vector<SaveRef<TouchAdSave>> saves;
    for (auto& [type, save] : *AdSaveDic)
      if (save) saves.push_back(save);
    for (const SaveRef<TouchAdSave>& save : saves) {
      // A saved pause is lifted, or its offer would stay frozen until PauseEvent released it.
      save->isPause = false;
      if (save->touchAdState == TouchAdState::Start) {
        // Its age in real seconds: a clock set back counts as no time.
        if (Row(save->touchAdType).EventKeepTime <=
            static_cast<float>(TimeHelp::SecondsSince(save->StartTime, std::numeric_limits<int>::max())))
          save->touchAdState = TouchAdState::Over;
      } else if (save->touchAdState == TouchAdState::inProgress) {
        // Restarts the delivery: the bus goes on with the customers still to come, the celebration
        // gets its full length again, and a reward is closed.
        BeginDisposeIng(save->touchAdType);
      }
    }
  }
  isBegin = true;
  curTime = 0;
}

void TouchAdMgr::Update() { Step(engine::Time::deltaTime()); }

void TouchAdMgr::Step(float dt) {
  if (!isBegin) return;
  if (!AdSaveDic) {
    // A dictionary found here is used from the next frame. If there is none, waitInit spaces the
    // Init attempts 3 s apart.
    AdSaveDic = PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1);
    if (AdSaveDic) return;
    engine::Log::Error("触发事件Update中获取失败,停止运行,3秒后重新开始");
    waitInit -= dt;
    if (waitInit <= 0) {
      waitInit = 3;
      Init();
    }
    return;
  }
  try {
    // One kind's offer countdown per frame.
    if (SaveRef<TouchAdSave> save = SaveOf(curEvent1);
        save && save->touchAdState == TouchAdState::Start && !save->isPause) {
      save->OverDownTime -= dt;
      if (save->OverDownTime <= 0) StopEvent(curEvent1);
    }
    curEvent1 = Next(curEvent1);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("触发事件Update运行错误1:") + e.what());
    return;
  }
  try {
    curTime += dt;
    // OverTime grows in every state, but StopEvent zeroes it, so the cool-down is measured from
    // there.
    for (auto& [type, save] : *AdSaveDic)
      if (save) save->OverTime += dt;
    if (curTime > waitExamineTime) {
      // With three kinds, each is examined about every 9 s, so an offer can appear that much after
      // its cool-down ended.
      curTime = 0;
      if (SaveRef<TouchAdSave> save = SaveOf(curEvent2)) Examine(*save);
      curEvent2 = Next(curEvent2);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("触发事件Update运行错误2:") + e.what());
    AdSaveDic = PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1);
  }
}

void TouchAdMgr::Examine(TouchAdSave& save) {
  if (save.touchAdState != TouchAdState::Over) return;
  const TouchAd_PropertyBase& row = Row(save.touchAdType);
  // frist is cleared at the end, once an offer has started. A bus held back for want of a second
  // room thus keeps FirstCD and its grown OverTime, and is offered at the first examination after
  // the room exists.
  float cd = save.frist ? row.FirstCD : row.TouchEventCD;
  if (PlayerDataMgr::Ins()->GetFreeOfAds()) cd *= Const_DataGetter::Data().BuyFreeAdTouchAdCDTimeCoe;
  if (!(save.OverTime > cd)) return;
  switch (save.touchAdType) {
    case TouchAdType::T_Reward:
      StartEvent(TouchAdType::T_Reward);
      if (save.frist && AIGenerator_MakeUpTwoCustomers) {
        const auto call = AIGenerator_MakeUpTwoCustomers;
        call();
      }
      break;
    case TouchAdType::T_Celebration:
      StartEvent(TouchAdType::T_Celebration);
      break;
    case TouchAdType::T_AddCustomer:
      // The bus comes only to a mall with a second shop room.
      if (!PlayerDataMgr::Ins()->GetClassRoomData_toIndex(1, -1)) return;
      StartEvent(TouchAdType::T_AddCustomer);
      break;
    default:
      return;
  }
  save.frist = false;
}

void TouchAdMgr::StartEvent(TouchAdType _type) {
  SaveRef<TouchAdSave> save = SaveOf(_type);
  if (!save) return;
  save->touchAdState = TouchAdState::Start;
  // StartTime is the clock by which Init judges an offer's age after a load; OverDownTime is the
  // frame countdown used by Step.
  save->StartTime = TimeHelp::Now();
  save->OverDownTime = Row(_type).EventKeepTime;
  save->Init();
  OnHomePage(&SystemsServices::HomePagePanel_StartAdEvent, _type);
}

void TouchAdMgr::StopEvent(TouchAdType _type) {
  SaveRef<TouchAdSave> save = SaveOf(_type);
  if (!save) return;
  save->touchAdState = TouchAdState::Over;
  save->OverTime = 0;
  OnHomePage(&SystemsServices::HomePagePanel_StopAdEvent, _type);
}

void TouchAdMgr::PauseEvent(TouchAdType _type, bool _isPause) {
  if (SaveRef<TouchAdSave> save = SaveOf(_type)) save->isPause = _isPause;
}

void TouchAdMgr::BeginDisposeIng(TouchAdType _Type) {
  SaveRef<TouchAdSave> save = SaveOf(_Type);
  if (!save) return;
  // inProgress keeps Examine from offering the kind again and tells Init to resume it after a
  // load.
  save->touchAdState = TouchAdState::inProgress;
  OnHomePage(&SystemsServices::HomePagePanel_StopAdEvent, _Type);
  switch (_Type) {
    case TouchAdType::T_Reward:
      StopEvent(_Type);  // the panel has paid the gold
      break;
    case TouchAdType::T_AddCustomer:
      StartCoroutine(BusRoutine());
      break;
    case TouchAdType::T_Celebration:
      save->upSpeedDownTime = CelebrationLength();
      StartCoroutine(CelebrationRoutine());
      break;
    default:
      break;
  }
}

void TouchAdMgr::ChangeScene() {
  AdSaveDic = nullptr;
  isBegin = false;
}

engine::Routine TouchAdMgr::BusRoutine() {
  // Every hook is copied before it runs; the save is dropped across each wait.
  std::shared_ptr<engine::AsyncOperation> arrival;
  std::function<void()> hook = nullptr;
  if (CarAi_DriveBusIn) arrival = std::function(CarAi_DriveBusIn)();
  co_await engine::WaitFor(arrival);
  for (;;) {
    SaveRef<TouchAdSave> save = SaveOf(TouchAdType::T_AddCustomer);
    if (!save || save->surplusConsumersCount <= 0) break;
    // Counted off before the hook runs, so a customer already sent is not sent again when the
    // routine resumes from the save.
    --save->surplusConsumersCount;
    hook = AIGenerator_AdditionalCustomers;
    if (hook) hook();
    // No wait follows the last customer: three leave at 0, 3 and 6 s, and the bus drives out
    // straight after the third.
    const bool more = save->surplusConsumersCount > 0;
    save.reset();
    if (more) co_await engine::WaitSeconds(kBusCustomerWait);
  }
  StopEvent(TouchAdType::T_AddCustomer);
  hook = CarAi_DriveBusOut;
  if (hook) hook();
}

engine::Routine TouchAdMgr::CelebrationRoutine() {
  ClassRoomMgr::Ins()->UpSpeedShopRoom();
  OnHomePage(&SystemsServices::HomePagePanel_OpenSchoolCelebrationUI, true);
  TipsMgr::Ins()->SetResEff(RestId::balloon);
  for (;;) {
    SaveRef<TouchAdSave> save = SaveOf(TouchAdType::T_Celebration);
    if (!save) break;
    if (save->upSpeedDownTime <= 0) {
      StopEvent(TouchAdType::T_Celebration);
      break;
    }
    if (CelebrationLength() != 0) OnHomePage(&SystemsServices::HomePagePanel_SetUpRevenueFilled, save->upSpeedDownTime);
    save.reset();
    co_await engine::WaitSeconds(upspeedTime);
    // A chapter change drops the dictionary: the routine ends with the timer hidden.
    if (!AdSaveDic) break;
    save = SaveOf(TouchAdType::T_Celebration);
    // One unit per wait of upspeedTime. A length of 2.5 goes to 1.5, 0.5 and -0.5, so it ends
    // after three waits.
    if (save) save->upSpeedDownTime -= 1;
  }
  // All three exits of the loop lead here, so the celebration display is closed in each case.
  OnHomePage(&SystemsServices::HomePagePanel_OpenSchoolCelebrationUI, false);
}

ENGINE_COMPONENT_DEFINE(TouchAdMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(TouchAdMgr)

}  // namespace Tovik
