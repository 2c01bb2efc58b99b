/*
 * Drives one saved event record around a cycle. The pause (ES_Over) runs out into an offer
 * (ES_Start), which expires back into the pause or, for ST_Event2, goes through BeginDispose into
 * a settlement that then waits in ES_SettlementOver for EventOver. Init brings the HUD in line
 * with the saved state and lets Step begin; Step lowers the one countdown that belongs to the
 * current state. CountDown gates both the HUD text and the end of a countdown by curTime.
 */
#include "systems/Event/SpecialEventMgr.hpp"

#include <functional>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/HomePageCall.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace Tovik {

namespace {

// The kind as the log names it; a value read from a file may name none.
std::string KindName(SpecialEventType type) {
  // There is no default: a value outside the enum drops to the number below.
  switch (type) {
    case SpecialEventType::ST_Start:
      return "ST_Start";
    case SpecialEventType::ST_Event2:
      return "ST_Event2";
    case SpecialEventType::ST_Event1:
      return "ST_Event1";
    case SpecialEventType::ST_Down:
      return "ST_Down";
  }
  return std::to_string(static_cast<int>(type));
}

void BeginSpecialEvent(bool isGameBegin) {
  auto call = PlayerDataMgr::Services().HomePagePanel_BeginSpecialEvent;
  if (call) call(isGameBegin);
}

}  // namespace

void SpecialEventMgr::Init() {
  eventSave = PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
  if (eventSave) {
    switch (eventSave->eventState) {
      case EventState::ES_Start:
        BeginSpecialEvent(false);
        break;
      case EventState::ES_SettlementIng:
        BeginSpecialEvent(true);
        break;
      case EventState::ES_SettlementOver:
        BeginSpecialEvent(false);
        OnHomePage(&SystemsServices::HomePagePanel_WaitReceiveAward, true);
        break;
      case EventState::ES_Over:
        // The full interval, whatever was left, and without the ads-free factor.
        eventSave->startDownTime = Const_DataGetter::Data().SpecialEventInterval;
        break;
    }
  }
  // Set even without a record, so the cycle starts once Step has fetched one.
  isPause = false;
  focus = true;
}

void SpecialEventMgr::Update() { Step(engine::Time::deltaTime()); }

void SpecialEventMgr::Step(float dt) {
  if (!eventSave) {
    eventSave = PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
    return;
  }
  if (!focus) return;
  SpecialEventSave& save = *eventSave;
  switch (save.eventState) {
    case EventState::ES_Over:
      if (isPause) return;
      save.startDownTime -= dt;
      if (save.startDownTime <= 0) {
        save.eventState = EventState::ES_Start;
        PlayerDataMgr::Ins()->ChangeSpecialEvent(-1);
        // Read after ChangeSpecialEvent, so the mark fits the wait time as that call left it. For
        // 60 s the mark is 59, and 59.98 on the next frame is below 59 + 1, so the countdown shows
        // at once.
        curTime = save.waitDisposeTime - 1;
      }
      return;
    case EventState::ES_Start:
      if (isPause) return;
      save.waitDisposeTime -= dt;
      if (CountDown(save.waitDisposeTime)) {
        EventOver();
        save.waitDisposeTime = 0;
      }
      return;
    case EventState::ES_SettlementIng:
      // isPause is not tested here: a settlement runs on while the offer would be paused.
      save.DisposeDownTime -= dt;
      if (!CountDown(save.DisposeDownTime)) return;
      // The panel closes first; the state changes on a following frame.
      if (UIMgr::Ins()->IsShowing(UIMgr::Key("SpecialEventPanel"))) {
        UIMgr::Ins()->HideUI("SpecialEventPanel");
        return;
      }
      save.eventState = EventState::ES_SettlementOver;
      OnHomePage(&SystemsServices::HomePagePanel_WaitReceiveAward, false);
      return;
    case EventState::ES_SettlementOver:
      return;
  }
}

bool SpecialEventMgr::CountDown(float t) {
  // Right after a load curTime is 1000: a longer time is neither shown nor ended.
  if (!(t < curTime + 1)) return false;
  // The mark follows the time. After a load, 1500 s stays silent until it drops below 1001; from
  // then on each lower value passes, since curTime + 1 is the previous one.
  curTime = t - 1;
  OnHomePage(&SystemsServices::HomePagePanel_EventMaintainTime, shownText_.Of(t));
  return t <= 0;
}

void SpecialEventMgr::BeginDispose(bool /*isPlayAd*/) {
  if (!eventSave || eventSave->eventType != SpecialEventType::ST_Event2) return;
  eventSave->eventState = EventState::ES_SettlementIng;
  // Without this, a mark left at 5 by the offer would keep a 120 s settlement off the HUD until it
  // fell below 6.
  curTime = eventSave->DisposeDownTime - 1;
}

void SpecialEventMgr::EventOver() {
  // Comes before the HUD check, so a pause set earlier cannot hold up the retry on a later frame.
  isPause = false;
  if (!LoadedHomePage()) {
    // The state stays: the next call ends the event.
    UIMgr::Ins()->ShowUI("HomePagePanel");
    return;
  }
  OnHomePage(&SystemsServices::HomePagePanel_EndSpecialEvent);
  if (!eventSave) return;
  eventSave->eventState = EventState::ES_Over;
  const float coe =
      PlayerDataMgr::Ins()->GetFreeOfAds() ? Const_DataGetter::Data().BuyFreeAdSpecialEventCDTimeCoe : 1.0f;
  eventSave->startDownTime = Const_DataGetter::Data().SpecialEventInterval * coe;
}

// ES_Over opens nothing. Offer and settlement share the panel chosen by type; the reward panel
// does not depend on the type.
void SpecialEventMgr::OpenUIPanel() {
  if (!eventSave) return;
  const EventState state = eventSave->eventState;
  if (state == EventState::ES_Start || state == EventState::ES_SettlementIng) {
    switch (eventSave->eventType) {
      case SpecialEventType::ST_Event2:
        UIMgr::Ins()->ShowUI("SpecialEventPanel");
        break;
      case SpecialEventType::ST_Event1:
        UIMgr::Ins()->ShowUI("LotteryPanel");
        break;
      default:
        engine::Log::Error("事件开始有误:" + KindName(eventSave->eventType));
        break;
    }
  } else if (state == EventState::ES_SettlementOver) {
    UIMgr::Ins()->ShowUI("SpecialEventRewardPanel");
  }
}

ENGINE_COMPONENT_DEFINE(SpecialEventMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(SpecialEventMgr)

}  // namespace Tovik
