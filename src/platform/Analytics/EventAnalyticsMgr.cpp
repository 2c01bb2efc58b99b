/*
 * Passes analytics events to whichever back ends have registered, and holds the Firebase back end.
 * The static SendEvent calls the handlers in two per-engine lists, one for text values and one for
 * numbers. FirebaseAnalyticsMgr::Init creates the Android back end, which adds its handlers once
 * its bridge call has succeeded. Events are not queued, so those sent before Init has registered a
 * handler are lost.
 */
#include "platform/Analytics/EventAnalyticsMgr.hpp"

#include <charconv>
#include <exception>

#include "engine/base/Log.hpp"
#include "platform/Analytics/FacebookMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "platform/Local/LocalServices.hpp"

namespace Tovik {

namespace {

// A value goes only to the list of its own type, so a back end that wants both text and numbers
// must register in both.
struct Delegates {
  std::vector<EventAnalyticsMgr::StringHandler> strings;
  std::vector<EventAnalyticsMgr::DoubleHandler> doubles;
};

}  // namespace

std::vector<EventAnalyticsMgr::StringHandler>& EventAnalyticsMgr::stringEvent() {
  return Local::PerEngine<Delegates>().strings;
}
std::vector<EventAnalyticsMgr::DoubleHandler>& EventAnalyticsMgr::doubleEvent() {
  return Local::PerEngine<Delegates>().doubles;
}

// The shorter of plain and exponent form is chosen: 2.5 gives "2.5", but 100000 gives "1e+05".
// to_chars writes no terminating zero, so the string is built from the range.
std::string EventAnalyticsMgr::NumberText(double value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc{} ? std::string(buf, end) : std::string("NaN");
}

void EventAnalyticsMgr::Init() {
  // Firebase comes first so that its handlers can already receive the event Facebook_Android sends
  // when its own start fails.
  FirebaseAnalyticsMgr::Ins()->Init();
  FacebookMgr::Ins()->Init();
}

void EventAnalyticsMgr::SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value) {
  // A snapshot: a handler that starts a back end again may add handlers.
  const std::vector<StringHandler> handlers = stringEvent();
  for (const StringHandler& handler : handlers) handler(eventName, eventKey, value);
}

void EventAnalyticsMgr::SendEvent(const std::string& eventName, const std::string& eventKey, double value) {
  // Copied for the same reason as in the text overload; a handler added during the loop first runs
  // for the next event.
  const std::vector<DoubleHandler> handlers = doubleEvent();
  for (const DoubleHandler& handler : handlers) handler(eventName, eventKey, value);
}

// ---------------------------------------------------------------- Firebase

void FirebaseAnalyticsMgr::Init() {
  if (isInit) return;
  // Set before the attempt, so a failed start is not repeated by calling Init again.
  isInit = true;
  // The back end must be owned by a shared_ptr: its Init uses weak_from_this, which would
  // otherwise be empty and turn its handlers into no-ops.
  firebaseAnalyticsInteface = std::make_shared<FirebaseAnalytics_Android>();
  engine::Log::Info("SDK Firebase 开始初始化");
  initSuccess = true;
  try {
    firebaseAnalyticsInteface->Init();
    engine::Log::Info("SDK Firebase 初始化成功");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SDK Firebase 初始化失败:") + e.what());
    // Reached only by exceptions that leave the back end. It handles those of its own start call
    // itself, so initSuccess can be true here while its initSucc is false.
    initSuccess = false;
  }
}

void FirebaseAnalyticsMgr::SendEvent(const std::string& eventName, const std::string& eventKey,
                                     const std::string& value) {
  if (initSuccess && firebaseAnalyticsInteface) firebaseAnalyticsInteface->SendEvent(eventName, eventKey, value);
}

void FirebaseAnalyticsMgr::SendEvent(const std::string& eventName, const std::string& eventKey, double value) {
  if (initSuccess && firebaseAnalyticsInteface) firebaseAnalyticsInteface->SendEvent(eventName, eventKey, value);
}

void FirebaseAnalytics_Android::Init() {
  initSucc = true;
  androidClass = true;
  androidObjIns = Local::AndroidBridge::GetInstance(kClassName);
  // Without a bridge object initSucc stays true but no handlers are added, so a direct SendEvent
  // logs the event and does not try to start again.
  if (!androidObjIns) {
    engine::Log::Info("安卓目标对象为空");
    return;
  }
  try {
    Local::AndroidBridge::Call(kClassName, "InitFirebaseAnalytics");
  } catch (const std::exception& e) {
    initSucc = false;
    engine::Log::Error(std::string("Init FirebaseAnalytics Fail: ") + e.what());
  }
  // Registered once, however often a failed start is re-run.
  if (initSucc && !registered) {
    registered = true;
    // Weak, because the lists only grow: a strong pointer in a handler would keep the back end
    // alive as long as the lists.
    std::weak_ptr<FirebaseAnalytics_Android> self = weak_from_this();
    EventAnalyticsMgr::stringEvent().push_back(
        [self](const std::string& n, const std::string& k, const std::string& v) {
          if (auto backEnd = self.lock()) backEnd->SendEvent(n, k, v);
        });
    EventAnalyticsMgr::doubleEvent().push_back([self](const std::string& n, const std::string& k, double v) {
      if (auto backEnd = self.lock()) backEnd->SendEvent(n, k, v);
    });
  }
}

void FirebaseAnalytics_Android::SendEvent(const std::string& eventName, const std::string& eventKey,
                                          const std::string& value) {
  // After a failed start the call is spent on another attempt, and this event is dropped even if
  // that attempt succeeds.
  if (!initSucc) {
    Init();
    return;
  }
  if (androidObjIns) Local::AndroidBridge::Call(kClassName, "FirebaseSendEvent", {eventName, eventKey, value});
  engine::Log::Info("Firebase发送事件 " + eventName + " : " + eventKey + " : " + value + " ");
}

void FirebaseAnalytics_Android::SendEvent(const std::string& eventName, const std::string& eventKey, double value) {
  if (!initSucc) {
    Init();
    return;
  }
  const std::string text = EventAnalyticsMgr::NumberText(value);
  if (androidObjIns) Local::AndroidBridge::Call(kClassName, "FirebaseSendEvent", {eventName, eventKey, text});
  engine::Log::Info("Firebase发送事件 " + eventName + " : " + eventKey + " : " + text + " ");
}

ENGINE_COMPONENT_DEFINE(FirebaseAnalyticsMgr, engine::Component, "")
SINGLETON_DEFINE(FirebaseAnalyticsMgr)

}  // namespace Tovik
