/*
 * Provides the phone utilities through a facade that forwards to an Android bridge object created
 * by its Init. The review request and the country text need that object and do nothing, or return
 * nullopt, without it. The phone language comes from the engine's system language first, then from
 * the bridge's text, and finally defaults to English. Feedback mail bypasses the bridge: the
 * facade builds a mailto address and hands it to the engine.
 */
#include "platform/SDKUtils/QuenorSDKUtilsMgr.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/platform/AppInfo.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Local/LocalBridge.hpp"

namespace Tovik {

namespace {

constexpr const char* kBridge = QuenorSDKUtils_Android::androidJavaClassName;

struct SystemLanguage {
  const char* name;
  PhoneLanguage value;
};

constexpr SystemLanguage kSystemLanguages[] = {
    {"Arabic", PhoneLanguage::Arabic},
    {"Chinese", PhoneLanguage::ChineseSimplified},
    {"ChineseSimplified", PhoneLanguage::ChineseSimplified},
    {"ChineseTraditional", PhoneLanguage::ChineseTraditional},
    {"Dutch", PhoneLanguage::Dutch},
    {"English", PhoneLanguage::English},
    {"French", PhoneLanguage::French},
    {"German", PhoneLanguage::German},
    {"Indonesian", PhoneLanguage::Indonesian},
    {"Italian", PhoneLanguage::Italian},
    {"Japanese", PhoneLanguage::Japanese},
    {"Korean", PhoneLanguage::Korean},
    {"Polish", PhoneLanguage::Polish},
    {"Portuguese", PhoneLanguage::Portuguese},
    {"Spanish", PhoneLanguage::Spanish},
    {"Thai", PhoneLanguage::Thai},
    {"Turkish", PhoneLanguage::Turkish},
};

// Plain ASCII ranges keep the result independent of the locale; bytes of 0x80 and above, as in
// UTF-8 text, fail every test and get encoded.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// The language part of the bridge's "country-language" text.
std::string LanguageName(const std::optional<std::string>& text) {
  // A missing text becomes empty, has no dash and so ends in the error branch below.
  std::string lower = text.value_or("");
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const size_t dash = lower.find('-');
  // Exactly one dash is accepted: "IN-hi" gives "hi", while "hi" or "a-b-c" is logged and gives an
  // empty name.
  if (dash != std::string::npos && lower.find('-', dash + 1) == std::string::npos) {
    const std::string first = lower.substr(0, dash);
    const std::string second = lower.substr(dash + 1);
    // For Chinese the country picks the script: "CN-zh" gives "zh-cn", any other country such as
    // "TW-zh" gives "zh-hant".
    if (second == "zh") {
      engine::Log::Info(first);
      return first == "cn" ? "zh-cn" : "zh-hant";
    }
    return second;
  }
  engine::Log::Error("获取语言失败: " + text.value_or(""));
  return "";
}

}  // namespace

// ---------------------------------------------------------------- the facade

void QuenorSDKUtilsMgr::Init() {
  if (isInit) return;
  // Set before the work, so a start that throws is not repeated by a later call.
  isInit = true;
  quenorSDKUtils = std::make_shared<QuenorSDKUtils_Android>();
  engine::Log::Info("SDK通用工具开始初始化");
  try {
    quenorSDKUtils->Init();
    engine::Log::Info("SDK通用工具 初始化成功");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("SDK通用工具 初始化失败:") + e.what());
  }
}

void QuenorSDKUtilsMgr::InAppReview() {
  if (quenorSDKUtils) quenorSDKUtils->InAppReview();
}

std::optional<std::string> QuenorSDKUtilsMgr::GetCountryAndLanguage() {
  return quenorSDKUtils ? quenorSDKUtils->GetCountryAndLanguage() : std::nullopt;
}

PhoneLanguage QuenorSDKUtilsMgr::GetPhoneLanguage() {
  // Before the start (a test, a tool): the system language still answers.
  if (!quenorSDKUtils) {
    // Unkow is replaced here so that callers get a usable language even before Init.
    const PhoneLanguage system = GetLanguageBySystem();
    return system != PhoneLanguage::Unkow ? system : PhoneLanguage::English;
  }
  return quenorSDKUtils->GetPhoneLanguage();
}

void QuenorSDKUtilsMgr::EmailFeed(const std::string& email) {
  const engine::AppInfo& app = engine::Application::info();
  // Subject and body are escaped separately, before joining, so an "&" or "?" in the product name
  // cannot split the query. The address itself goes in as given.
  const std::string subject = MyEscapeURL(app.productName + " Feedback");
  const std::string body = MyEscapeURL(std::string("\n\n\n\n") + "Your feedback is important to us\nThanks a lot.\n" +
                                       "App Name:" + app.productName + "\n" + "App Version:" + app.version);
  engine::Application::OpenURL("mailto:" + email + "?subject=" + subject + "&body=" + body);
}

std::string QuenorSDKUtilsMgr::MyEscapeURL(std::string_view url) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string plus;
  // Three characters per byte is the worst case, so this string never reallocates.
  plus.reserve(url.size() * 3);
  for (unsigned char c : url) {
    if (IsUnreserved(c)) {
      plus += static_cast<char>(c);
    } else if (c == ' ') {
      plus += '+';
    } else {
      plus += '%';
      // High four bits first: "+" is 0x2B and becomes "%2B".
      plus += kHex[c >> 4];
      plus += kHex[c & 0xF];
    }
  }
  std::string escaped;
  escaped.reserve(plus.size());
  // A "+" in this string can only stand for a space, because one from the input was already
  // encoded above.
  for (char c : plus) escaped += c == '+' ? std::string("%20") : std::string(1, c);
  return escaped;
}

PhoneLanguage QuenorSDKUtilsMgr::GetLanguageBySystem() {
  const std::string& system = engine::Application::info().systemLanguage;
  for (const SystemLanguage& entry : kSystemLanguages)
    if (system == entry.name) return entry.value;
  // Returns Unkow rather than a default, so the Android path can tell that it must ask the bridge.
  return PhoneLanguage::Unkow;
}

// ---------------------------------------------------------------- Android

void QuenorSDKUtils_Android::Init() {
  try {
    androidJavaClass = true;
    // The flag records a bridge instance that was obtained; a repeated Init does not ask for
    // another, and the bridge calls below are skipped while it is false.
    if (!androidJavaObject) androidJavaObject = Local::AndroidBridge::GetInstance(kBridge);
  } catch (const std::exception& e) {
    // The exception stops here, so the facade does not see this failure; it is logged and sent as
    // an analytics event.
    androidJavaObject = false;
    engine::Log::Error(std::string("初始化通用工具失败：") + e.what());
    EventAnalyticsMgr::SendEvent("common_utils_fail");
  }
}

void QuenorSDKUtils_Android::InAppReview() {
  if (androidJavaObject) Local::AndroidBridge::Call(kBridge, "InAppReview");
}

std::optional<std::string> QuenorSDKUtils_Android::GetCountryAndLanguage() {
  if (!androidJavaObject) return std::nullopt;
  return Local::AndroidBridge::CallText(kBridge, "GetCountryAndLanguage");
}

PhoneLanguage QuenorSDKUtils_Android::GetPhoneLanguage() {
  const PhoneLanguage system = QuenorSDKUtilsMgr::GetLanguageBySystem();
  // A listed system language wins without touching the bridge. With "Hindi", which is not listed,
  // the text "IN-hi" leads to India.
  if (system != PhoneLanguage::Unkow) return system;
  std::string name;
  try {
    name = LanguageName(GetCountryAndLanguage());
  } catch (const std::exception&) {
    engine::Log::Error("Android端获取语言失败");
    // An empty name matches neither test below, so a failed bridge call ends in English.
    name.clear();
  }
  // "in" is the old code of Indonesian, yet it maps to India as "hi" does.
  if (name == "hi" || name == "in") return PhoneLanguage::India;
  if (name == "ms") return PhoneLanguage::Malaysia;
  return PhoneLanguage::English;
}

void QuenorSDKUtils_Android::EmailFeed(const std::string& email) {
  const engine::AppInfo& app = engine::Application::info();
  const std::string subject = QuenorSDKUtilsMgr::MyEscapeURL(app.productName + " Feedback");
  const std::string body = QuenorSDKUtilsMgr::MyEscapeURL(std::string("\n\n\n\n\n") + "Thanks For Your Feedback\n" +
                                                          app.productName + "\n" + "App Version:" + app.version);
  engine::Application::OpenURL("mailto:" + email + "?subject=" + subject + "&body=" + body);
}

// ---------------------------------------------------------------- standalone

void QuenorSDKUtils_Standaralone::InAppReview() { engine::Log::Info("Not Use"); }
void QuenorSDKUtils_Standaralone::EmailFeed(const std::string&) { engine::Log::Info("SendEmail"); }

ENGINE_COMPONENT_DEFINE(QuenorSDKUtilsMgr, engine::Component, "")
SINGLETON_DEFINE(QuenorSDKUtilsMgr)

}  // namespace Tovik
