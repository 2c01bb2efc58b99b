/*
 * Starts the Facebook SDK over the Android bridge and shares the app's store link. FacebookMgr
 * creates Facebook_Android, forwards events and shares to it, and adds its own handlers to the
 * EventAnalyticsMgr lists once the start has raised no exception. The app id and client token come
 * from FBConfig, which is loaded once and cached. Init must run before Share, which does nothing
 * without a successful start.
 */
#include "platform/Analytics/FacebookMgr.hpp"

#include <cstdlib>
#include <exception>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/platform/Resources.hpp"
#include "framework/Config/GameConfig.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"

namespace Tovik {

namespace {

std::optional<FBConfig>& CachedConfig() {
  static std::optional<FBConfig> cached;
  return cached;
}

// Each value is independent of the other: the token is read from the environment even if the asset
// is missing or malformed, in which case the app id stays empty.
FBConfig LoadConfig() {
  FBConfig config;
  if (std::optional<std::string> text = engine::Resources::LoadText(FBConfig::kAssetPath)) {
    std::optional<engine::JsonValue> doc = engine::ParseJson(*text, nullptr, 4);
    const engine::JsonValue* id = doc ? doc->Find("FaceBookAppId") : nullptr;
    if (id && id->IsString()) config.FaceBookAppId = id->text;
    // A token in the asset would sit in the repository; it is not read.
    const engine::JsonValue* token = doc ? doc->Find("FaceBookClientToken") : nullptr;
    if (token && token->IsString() && !token->text.empty())
      engine::Log::Warning("FBConfig: the asset holds a client token; it is not read");
  }
  // getenv returns null for an unset variable, and a std::string must not be assigned from null.
  if (const char* token = std::getenv(FBConfig::kTokenVariable)) config.FaceBookClientToken = token;
  return config;
}

// Decided at run time by the game model and not by compiler flags. A missing GameSetting counts as
// debug.
bool IsDebugBuild() {
  const GameConfig* setting = GameConfig::GameSetting();
  return !setting || setting->gameModel == GameModel::Debug;
}

}  // namespace

const FBConfig& FBConfig::Instance() {
  std::optional<FBConfig>& cached = CachedConfig();
  if (!cached) cached = LoadConfig();
  return *cached;
}

// With nullopt the next Instance call reads the asset and the environment again. References
// returned earlier by Instance are no longer valid after that.
void FBConfig::SetInstance(std::optional<FBConfig> config) { CachedConfig() = std::move(config); }

std::string StorePageLink() {
  return "https://play.google.com/store/apps/details?id=" + engine::Application::info().identifier;
}

// ---------------------------------------------------------------- the manager

void FacebookMgr::Init() {
  if (init) return;
  // Set before the attempt, so Init runs once even if it fails.
  init = true;
  engine::Log::Info("SDK Facebook 开始初始化");
  isSuccess = true;
  try {
    facebookInterface = std::make_shared<Facebook_Android>();
    facebookInterface->Init();
  } catch (const std::exception& e) {
    // Only exceptions that leave the back end arrive here; it handles those of its SDK call itself
    // and records them in its own initSuccess.
    isSuccess = false;
    engine::Log::Error(std::string("SDK Facebook 初始化失败: ") + e.what());
  }
  if (!isSuccess) return;
  engine::Log::Info("SDK Facebook 初始化成功");
  engine::Ref<FacebookMgr> self(this);
  // After a full start the back end has added handlers of its own, so each event reaches it twice,
  // once directly and once through this manager. Its SendEvent bodies are empty; giving them
  // content would send every event double unless one of the two registrations goes.
  EventAnalyticsMgr::stringEvent().push_back([self](const std::string& n, const std::string& k, const std::string& v) {
    if (FacebookMgr* mgr = self.Resolve()) mgr->SendEvent(n, k, v);
  });
  EventAnalyticsMgr::doubleEvent().push_back([self](const std::string& n, const std::string& k, double v) {
    if (FacebookMgr* mgr = self.Resolve()) mgr->SendEvent(n, k, v);
  });
}

void FacebookMgr::SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& eventValue) {
  if (isSuccess && facebookInterface) facebookInterface->SendEvent(eventName, eventKey, eventValue);
}

void FacebookMgr::SendEvent(const std::string& eventName, const std::string& eventKey, double eventValue) {
  if (isSuccess && facebookInterface) facebookInterface->SendEvent(eventName, eventKey, eventValue);
}

void FacebookMgr::Share() {
  // isSuccess can be true although the back end's SDK call failed, so Facebook_Android::Share
  // checks its own flag as well.
  if (!isSuccess || !facebookInterface) return;
  engine::Log::Info("Facebook 开始分享");
  facebookInterface->Share();
  engine::Log::Info("Facebook 分享结束");
}

// ---------------------------------------------------------------- Android

void Facebook_Android::Init() {
  initSuccess = true;
  androidEventClass = true;
  androidEventObjIns = Local::AndroidBridge::GetInstance(kEventClass);
  // A missing event object is not treated as a failed start: initSuccess stays true, so Share can
  // still try its separate bridge class.
  if (!androidEventObjIns) {
    engine::Log::Info("安卓Event目标对象为空");
    return;
  }
  try {
    const FBConfig& config = FBConfig::Instance();
    engine::Log::Info("appid:" + config.FaceBookAppId);
    // The token goes to the SDK only; the stand-in records whether one was given.
    Local::AndroidBridge::Call(
        kEventClass, "InitFacebookSDK",
        {config.FaceBookAppId, config.FaceBookClientToken.empty() ? "" : "<token>", IsDebugBuild() ? "true" : "false"});
  } catch (const std::exception& e) {
    initSuccess = false;
    engine::Log::Error(std::string("初始化Facebook Event 失败:") + e.what());
    // None of the Facebook handlers is registered yet at this point, so the event goes to the back
    // ends started earlier, such as Firebase.
    EventAnalyticsMgr::SendEvent("SDK_Facebook_InitFail");
  }
  // The back end's handlers send nothing; registered as the SDK's own order has it.
  if (initSuccess) {
    // Unlike the Firebase back end there is no registered flag here: a second successful Init
    // would add the handlers again, and the init check in FacebookMgr prevents that.
    std::weak_ptr<Facebook_Android> self = weak_from_this();
    EventAnalyticsMgr::stringEvent().push_back(
        [self](const std::string& n, const std::string& k, const std::string& v) {
          if (auto backEnd = self.lock()) backEnd->SendEvent(n, k, v);
        });
    EventAnalyticsMgr::doubleEvent().push_back([self](const std::string& n, const std::string& k, double v) {
      if (auto backEnd = self.lock()) backEnd->SendEvent(n, k, v);
    });
  }
}

void Facebook_Android::Share() {
  if (!initSuccess) {
    engine::Log::Error("Facebook 尝试分享，但是并未初始化");
    return;
  }
  try {
    androidShareClass = true;
    // Asked for anew on each share, so an object that was missing once does not block later
    // attempts.
    androidShareObjIns = Local::AndroidBridge::GetInstance(kShareClass);
    if (!androidShareObjIns) {
      engine::Log::Info("安卓Event目标对象为空");
      return;
    }
    // Sent before the bridge call, so it counts attempts and not completed shares.
    EventAnalyticsMgr::SendEvent("FacebookShare");
    const std::string link = StorePageLink();
    engine::Log::Info("Facebook 分享链接：" + link);
    Local::AndroidBridge::Call(kShareClass, "ShareLink", {link});
  } catch (const std::exception& e) {
    // Caught here, so a failed share does not reach the caller and FacebookMgr::Share still logs
    // its end.
    engine::Log::Error(std::string("Facebook 分享失败: ") + e.what());
  }
}

// ---------------------------------------------------------------- iPhone

void Facebook_iOS::SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& eventValue) {
  engine::Log::Info("Facebook开始发送事件，事件名：" + eventName + "  事件Key：" + eventKey + "  事件值：" +
                    eventValue);
}

void Facebook_iOS::SendEvent(const std::string& eventName, const std::string& eventKey, double eventValue) {
  // Uses the same number format as the Firebase back end, so the two logs can be compared.
  engine::Log::Info("Facebook开始发送事件，事件名：" + eventName + "  事件Key：" + eventKey + "  事件值：" +
                    EventAnalyticsMgr::NumberText(eventValue));
}

ENGINE_COMPONENT_DEFINE(FacebookMgr, engine::Component, "")
SINGLETON_DEFINE(FacebookMgr)

}  // namespace Tovik
