#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The stand-in of the advert SDK (rewarded adverts) and of its consent
// platform. Every answer arrives later through AnswerLater; tests script the
// outcomes, plaza runs on the defaults (consent needs no form, the SDK is
// ready, every advert loads and rewards after the settings' delay). The
// consent status outlives a run in "<persistent>/LocalServices/consent.json".
namespace Tovik::Local {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ConsentStatusName(ConsentStatus status);

struct AdsScript {
  // Consent: an update error, what a first run needs, the form's outcome.
  std::optional<std::string> updateError;
  bool formRequired = false;
  std::optional<std::string> formError;
  bool formGivesConsent = true;  // false: the form closes and requests stay refused
  std::optional<std::string> privacyFormError;
  // The SDK's start: a status with its adapters, none at all, or adapters none of which is ready.
  enum class Start { Ready, NoStatus, NoAdapterReady, NoAdapterMap };
  Start start = Start::Ready;
  // Loads and shows in order; an empty list answers with an advert / a reward.
  enum class Load { Advert, Error, Nothing };
  std::deque<Load> loads;
  enum class Show { Rewarded, ClosedEarly, FailedToOpen };
  std::deque<Show> shows;
  std::optional<double> answerDelay;  // none: the settings' delays
};

// One loaded rewarded advert; its events run on the main thread.
class LocalRewardedAd {
 public:
  std::function<void(int64_t value, const std::string& currencyCode)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;

  bool CanShowAd() const { return !shown_ && !destroyed_; }
  // The reward callback gets (type, amount).
  void Show(std::function<void(const std::string& type, double amount)> onReward);
  void Destroy() { destroyed_ = true; }
  std::string GetResponseInfo() const { return "LocalAdapter unit " + unit; }
  std::string unit;

 private:
  bool shown_ = false;
  bool destroyed_ = false;
};

class LocalAds {
 public:
  static AdsScript& Script();

  // ---- consent
  static void RequestConsentInfoUpdate(std::function<void(std::optional<std::string> error)> done);
  static bool CanRequestAds();
  static ConsentStatus GetConsentStatus();
  static void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string> error)> done);
  static void ShowPrivacyOptionsForm(std::function<void(std::optional<std::string> error)> done);
  static void ResetConsentInformation();

  // ---- the advert SDK. A status is a map adapter name -> ready; none for a failed start.
  using AdapterMap = std::optional<std::map<std::string, bool>>;
  static void Initialize(std::function<void(std::optional<AdapterMap> status)> done);
  static void LoadRewarded(
      const std::string& unit,
      std::function<void(std::shared_ptr<LocalRewardedAd> ad, std::optional<std::string> error)> done);

  // What was asked in this engine's run (tests).
  static int InitializeCalls();
  static std::vector<std::string> LoadedUnits();
  static std::vector<std::string> TestDeviceIds();
  static void SetTestDeviceIds(std::vector<std::string> ids);
};

}  // namespace Tovik::Local
