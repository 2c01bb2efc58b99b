#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// What the local stand-ins of the phone's outside services share: answers
// that come later on the main thread, the folder where their state outlives a
// run, their settings asset, and state that belongs to one engine.
namespace Tovik::Local {

// Runs answer on the main thread once delaySeconds of unscaled time have
// passed, at the earliest in the next frame: a stand-in never answers inside
// the call that asked. Dropped when no engine runs or the engine changes.
void AnswerLater(double delaySeconds, std::function<void()> answer);

// "<persistent>/LocalServices/<name>", its folder made; none when the name
// is unsafe or the folder cannot be made (logged).
std::optional<std::filesystem::path> StatePath(std::string_view name);
// Atomic replacement of a state file; false (logged) when it failed.
bool WriteState(const std::filesystem::path& path, std::string_view text);

// The stand-ins' settings asset "ModulesAssets/LocalServices": the defaults
// plaza runs with. A missing or unreadable asset keeps these values.
struct LocalServicesSetting {
  double bridgeAnswerDelay = 0.0;
  double consentAnswerDelay = 0.2;
  double adsInitDelay = 0.5;
  double adLoadDelay = 0.5;
  double adRewardDelay = 1.0;  // unscaled seconds from opening to the reward
  double storeAnswerDelay = 0.3;
  double cloudAnswerDelay = 0.3;
  std::string storeCurrency = "USD";
  std::string storeCurrencySymbol = "$";
  // Product id -> decimal price text; others cost kDefaultPrice.
  std::map<std::string, std::string> storePrices;
  static constexpr const char* kDefaultPrice = "0.99";
  std::string PriceOf(const std::string& productId) const;
  std::string userName = "Local Player";
  std::string userId = "local-player";
  static const LocalServicesSetting& Get();
  // Tests and tools: replaces the cached settings; none loads the asset again.
  static void Set(std::optional<LocalServicesSetting> setting);
};

// One T per engine: a new engine (a restart, the next test) starts from a
// default T, so what a stand-in remembers in memory never leaks across runs.
uint64_t CurrentWorldSerial();
template <class T>
T& PerEngine() {
  static T state;
  static uint64_t owner = 0;
  const uint64_t serial = CurrentWorldSerial();
  if (serial != owner) {
    state = T{};
    owner = serial;
  }
  return state;
}

}  // namespace Tovik::Local
