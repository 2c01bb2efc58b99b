#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The settings asset "ModulesAssets/FBConfig" (the app id). The client token
// is never part of the repository: it comes from the environment variable
// PLAZA_FB_CLIENT_TOKEN on the machine that runs the game, and it is never
// logged or stored.
class FBConfig {
 public:
  std::string FaceBookAppId;
  std::string FaceBookClientToken;
  // Loaded on first use and kept; a missing asset gives empty values.
  static const FBConfig& Instance();
  static void SetInstance(std::optional<FBConfig> config);  // tests
  static constexpr const char* kAssetPath = "ModulesAssets/FBConfig";
  static constexpr const char* kTokenVariable = "PLAZA_FB_CLIENT_TOKEN";
};

class FacebookInterface {
 public:
  virtual ~FacebookInterface() = default;
  virtual void Init() = 0;
  virtual void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& eventValue) = 0;
  virtual void SendEvent(const std::string& eventName, const std::string& eventKey, double eventValue) = 0;
  virtual void Share() = 0;
};

// On the bridge classes "com.quenor.facebook.facebookEvent" and
// "com.quenor.facebook.facebookShare". Its event handlers send nothing.
class Facebook_Android : public FacebookInterface, public std::enable_shared_from_this<Facebook_Android> {
 public:
  static constexpr const char* kEventClass = "com.quenor.facebook.facebookEvent";
  static constexpr const char* kShareClass = "com.quenor.facebook.facebookShare";
  void Init() override;
  void SendEvent(const std::string&, const std::string&, const std::string&) override {}
  void SendEvent(const std::string&, const std::string&, double) override {}
  void Share() override;

  bool androidEventClass = false;
  bool androidEventObjIns = false;
  bool androidShareClass = false;
  bool androidShareObjIns = false;
  bool initSuccess = false;
};

// The iPhone back end: its events only log.
class Facebook_iOS : public FacebookInterface {
 public:
  void Init() override {}
  void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& eventValue) override;
  void SendEvent(const std::string& eventName, const std::string& eventKey, double eventValue) override;
  void Share() override {}
};

class Facebook_Standalone : public FacebookInterface {
 public:
  void Init() override {}
  void SendEvent(const std::string&, const std::string&, const std::string&) override {}
  void SendEvent(const std::string&, const std::string&, double) override {}
  void Share() override {}
};

class FacebookMgr : public SDKSingleton<FacebookMgr>, public FacebookInterface {
 public:
  // Once per run.
  void Init() override;
  void SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& eventValue) override;
  void SendEvent(const std::string& eventName, const std::string& eventKey, double eventValue) override;
  // The settings panel's share button: the store page link, while the start succeeded.
  void Share() override;

  std::shared_ptr<FacebookInterface> facebookInterface;
  bool init = false;
  bool isSuccess = false;
};
ENGINE_COMPONENT_DECL(FacebookMgr)
SINGLETON_DECL(FacebookMgr)

// The app's store page, the link that is shared.
std::string StorePageLink();

}  // namespace Tovik
