#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Singleton/Singleton.hpp"

// Analytics: one static fan-out to which each back end adds its handlers
// when its start succeeds. Only the Firebase back end sends anything; the
// Facebook one starts the SDK for link sharing.
namespace Tovik {

class EventAnalyticsMgr {
 public:
  using StringHandler =
      std::function<void(const std::string& eventName, const std::string& eventKey, const std::string& value)>;
  using DoubleHandler = std::function<void(const std::string& eventName, const std::string& eventKey, double value)>;

  // Start-up step 2: the Firebase back end, then the Facebook one.
  static void Init();
  // To every registered handler in registration order; nothing without one.
  static void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value);
  static void SendEvent(const std::string& eventName, const std::string& eventKey, double value);
  // The name-only form: the key "EmptyKey" and the value "EmptyValue".
  static void SendEvent(const std::string& eventName) { SendEvent(eventName, "EmptyKey", "EmptyValue"); }
  // A number value as the back ends log it (the shortest text that reads back the same).
  static std::string NumberText(double value);

  // The multicast delegates of this engine's run; they only grow.
  static std::vector<StringHandler>& stringEvent();
  static std::vector<DoubleHandler>& doubleEvent();
};

// The operations of the Firebase back ends, in this order.
class FirebaseAnalyticsInteface {
 public:
  virtual ~FirebaseAnalyticsInteface() = default;
  virtual void Init() = 0;
  virtual void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value) = 0;
  virtual void SendEvent(const std::string& eventName, const std::string& eventKey, double value) = 0;
};

// The back end on the bridge class "com.quenor.firebase.Analytics".
class FirebaseAnalytics_Android : public FirebaseAnalyticsInteface,
                                  public std::enable_shared_from_this<FirebaseAnalytics_Android> {
 public:
  static constexpr const char* kClassName = "com.quenor.firebase.Analytics";
  void Init() override;
  void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value) override;
  void SendEvent(const std::string& eventName, const std::string& eventKey, double value) override;

  bool androidClass = false;   // the class handle was taken
  bool androidObjIns = false;  // GetInstance answered an object
  bool initSucc = false;
  bool registered = false;
};

class FirebaseAnalyticsMgr : public SDKSingleton<FirebaseAnalyticsMgr>, public FirebaseAnalyticsInteface {
 public:
  // Once per run.
  void Init() override;
  // Forwards while the start succeeded; nothing registers or calls these.
  void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value) override;
  void SendEvent(const std::string& eventName, const std::string& eventKey, double value) override;

  std::shared_ptr<FirebaseAnalytics_Android> firebaseAnalyticsInteface;
  bool isInit = false;
  bool initSuccess = false;
};
ENGINE_COMPONENT_DECL(FirebaseAnalyticsMgr)
SINGLETON_DECL(FirebaseAnalyticsMgr)

}  // namespace Tovik
