/*
 * Hooks the local platform services into GameServices and implements the managers behind those
 * hooks. A static initializer fills the start-up slots and the service callbacks; nothing starts
 * until GameServices invokes them. Analytics events fan out from SendEvent to the handlers that
 * Init registered, and each handler writes into one shared record, guarded by one mutex. An event
 * sent before Init therefore reaches no handler and leaves no record.
 */
#include "platform/PlatformServices.hpp"

#include <deque>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/platform/AppInfo.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

namespace {

// The lock guards the three fields below it; copy data out under it and let go before running a
// handler.
struct Analytics {
  std::mutex lock;
  bool started = false;
  std::vector<EventAnalyticsMgr::Handler> handlers;
  std::deque<AnalyticsEvent> sent;
};

// Built on the first call, so it is ready even when another static initializer gets here first.
Analytics& State() {
  static Analytics state;
  return state;
}

// A local back end: starting always succeeds; it records what it receives.
EventAnalyticsMgr::Handler LocalBackEnd(std::string name) {
  // The closure owns its copy of the name and takes the lock itself, so a caller must not hold
  // that lock.
  return [name = std::move(name)](const std::string& event, const std::string& key, const std::string& value) {
    Analytics& s = State();
    std::lock_guard guard(s.lock);
    s.sent.push_back({name, event, key, value});
    // Each call adds one entry, so removing one is enough: the 1001st event pushes out the first.
    if (s.sent.size() > EventAnalyticsMgr::kMaxKept) s.sent.pop_front();
  };
}

}  // namespace

void EventAnalyticsMgr::Init() {
  Analytics& s = State();
  std::lock_guard guard(s.lock);
  if (s.started) return;
  // Set before the loop, so a back end that throws is not tried again until Reset clears the flag.
  s.started = true;
  for (const char* backEnd : {"Firebase", "Facebook"}) {
    // One try per back end: a failure is logged and the loop goes on to the next.
    try {
      s.handlers.push_back(LocalBackEnd(backEnd));
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(backEnd) + " analytics failed to start: " + e.what());
    }
  }
}

void EventAnalyticsMgr::SendEvent(const std::string& eventName, const std::string& eventKey, const std::string& value) {
  std::vector<Handler> handlers;
  {
    std::lock_guard guard(State().lock);
    // Handlers run on a copy after the lock is released. They lock the same non-recursive mutex,
    // so calling them inside this block would deadlock.
    handlers = State().handlers;
  }
  for (const Handler& handler : handlers) handler(eventName, eventKey, value);
}

std::vector<AnalyticsEvent> EventAnalyticsMgr::SentEvents() {
  std::lock_guard guard(State().lock);
  return {State().sent.begin(), State().sent.end()};
}

void EventAnalyticsMgr::Reset() {
  std::lock_guard guard(State().lock);
  State().started = false;
  State().handlers.clear();
  State().sent.clear();
}

void QuenorSDKUtilsMgr::Init() {
  if (initialized) return;
  initialized = true;
  engine::Log::Info("SDK通用工具开始初始化");
  engine::Log::Info("SDK通用工具 初始化成功");
}

void QuenorSDKUtilsMgr::InAppReview() {
  ++reviewFlowsRequested;
  engine::Log::Info("Not Use");
}

void CloudSaveMgr::Init() {
  if (initialized) return;
  initialized = true;
  engine::Log::Info("SDK CloudSave 初始化成功");
}

void GoogleAdsMgr::Init() { initialized = true; }

namespace {

// The device language the engine reports, as the phone bridge names it. The
// desktop has no bridge to ask further, so any other language is English.
PhoneLanguage LanguageBySystem(std::string_view system) {
  static constexpr std::pair<std::string_view, PhoneLanguage> kTable[] = {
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
  // The match is exact and case-sensitive: "Thai" gives Thai, while "thai" or "Hindi" falls
  // through to English.
  for (const auto& [name, language] : kTable)
    if (name == system) return language;
  return PhoneLanguage::English;
}

// The constant exists only so that its initializer runs the lambda once, during static
// initialization; GameServices::Get() must already work then.
const bool kInstalled = [] {
  GameServices& services = GameServices::Get();
  services.Startup(StartupStep::EventAnalyticsMgr) = [] { EventAnalyticsMgr::Init(); };
  services.Startup(StartupStep::QuenorSDKUtilsMgr) = [] { QuenorSDKUtilsMgr::Ins()->Init(); };
  services.Startup(StartupStep::CloudSaveMgr) = [] { CloudSaveMgr::Ins()->Init(); };
  services.StartGoogleAds = [] { GoogleAdsMgr::Ins()->Init(); };
  services.InAppReview = [] { QuenorSDKUtilsMgr::Ins()->InAppReview(); };
  // The language is read at each call, not when the hook is installed.
  services.GetPhoneLanguage = [] { return LanguageBySystem(engine::Application::info().systemLanguage); };
  services.SendEvent = [](const std::string& name, const std::string& key, const std::string& value) {
    EventAnalyticsMgr::SendEvent(name, key, value);
  };
  return true;
}();

}  // namespace

}  // namespace Tovik
