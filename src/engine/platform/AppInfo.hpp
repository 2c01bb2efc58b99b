#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

// What the game may ask about itself and the device. Headless runs use these
// defaults unless the app configures others.
struct AppInfo {
  std::string productName = "Plaza Keeper";
  std::string version = "0.1.0";
  std::string identifier = "com.plazakeeper.game";
  std::string installerName;
  // The device language by name ("English", "ChineseSimplified", ...).
  std::string systemLanguage = "English";
  Reachability reachability = Reachability::NotReachable;
  std::string deviceModel = "Headless";
  std::string operatingSystem = "Headless";
  // A stub; treat as personal data: never log it.
  std::string deviceUniqueIdentifier = "00000000000000000000000000000000";
  std::string graphicsDeviceName = "Null Device";
  int32_t graphicsMemorySize = 0;  // MB
  int32_t systemMemorySize = 0;    // MB
  std::string processorType = "Headless";
  int32_t processorCount = 1;
  // The renderer a headless run does not have: no device, nothing threaded, no sync.
  std::string graphicsDeviceType = "Null";
  std::string graphicsDeviceVersion = "Null Device";
  bool graphicsMultiThreaded = false;
  std::string renderingThreadingMode = "Direct";
  std::string qualityLevelName = "Default";
  int32_t vSyncCount = 0;
  int32_t antiAliasing = 0;

  // The desktop stand-in's values: these defaults, with the device language
  // read from the locale (LC_ALL, else LC_MESSAGES, else LANG).
  static AppInfo FromEnvironment();
};

// The device language name of a POSIX locale ("zh_CN.UTF-8" gives
// "ChineseSimplified", "pt_BR" gives "Portuguese"); "English" for an empty,
// "C" or "POSIX" locale, "Unknown" for a language without a name here.
std::string SystemLanguageOfLocale(std::string_view locale);

// Application services. OpenURL and Quit are only recorded: nothing is opened
// and the process is not ended here; the frame loop acts on QuitRequested()
// after the current frame. Main thread only.
class Application {
 public:
  // Also clears what was recorded, so each engine starts afresh.
  static void Configure(AppInfo info);
  static const AppInfo& info();
  static std::string_view platformName() { return "Headless"; }

  static void OpenURL(std::string_view url);
  static const std::vector<std::string>& OpenedUrls();
  static void Quit();
  static bool QuitRequested();
};

}  // namespace engine
