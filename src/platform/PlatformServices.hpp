#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Singleton/Singleton.hpp"

// The platform-service managers that start-up steps 2-4 and 10 start. This
// build has no phone SDKs: each starts a local stand-in back end, which logs
// as the real one does and keeps what it was given for inspection.
namespace Tovik {

// One analytics event as the back ends receive it.
struct AnalyticsEvent {
  std::string backEnd;
  std::string name;
  std::string key;
  std::string value;
};

class EventAnalyticsMgr {
 public:
  using Handler =
      std::function<void(const std::string& eventName, const std::string& eventKey, const std::string& value)>;

  // Step 2: the Firebase back end, then the Facebook one; each registers its
  // handler only when its start succeeded. Later calls start nothing more.
  static void Init();
  // To every registered handler; dropped silently with none.
  static void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value);

  // The stand-in back ends' record, oldest first (the most recent kMaxKept).
  static std::vector<AnalyticsEvent> SentEvents();
  static void Reset();  // no handlers, nothing recorded (tests)
  static constexpr size_t kMaxKept = 1000;
};

// Step 3: the phone-utility bridge.
class QuenorSDKUtilsMgr : public SDKSingleton<QuenorSDKUtilsMgr> {
 public:
  void Init();
  // Asks the phone store for its review flow; no answer comes back. The
  // stand-in back end logs "Not Use" and counts the request.
  void InAppReview();
  bool initialized = false;
  int reviewFlowsRequested = 0;
};
ENGINE_COMPONENT(QuenorSDKUtilsMgr, engine::Component, "")

// Step 4: the cloud-save service.
class CloudSaveMgr : public SDKSingleton<CloudSaveMgr> {
 public:
  void Init();
  bool initialized = false;
};
ENGINE_COMPONENT(CloudSaveMgr, engine::Component, "")

// Reached from step 10: the advert service (no adverts are shown headless).
class GoogleAdsMgr : public SDKSingleton<GoogleAdsMgr> {
 public:
  void Init();
  bool initialized = false;
};
ENGINE_COMPONENT(GoogleAdsMgr, engine::Component, "")

}  // namespace Tovik
