/*
 * Answers consent and advert requests from a script, through AnswerLater rather than inside the
 * call. The consent status isn't kept in memory: each query reads it from a JSON file, and the
 * consent requests act by rewriting that file. Consent and start outcomes are read from the script
 * when the answer is due, whereas load and show outcomes are taken from their queues at the moment
 * of the call.
 */
#include "platform/Local/LocalAds.hpp"

#include <utility>

#include "engine/base/Json.hpp"
#include "engine/platform/Files.hpp"
#include "platform/Local/LocalServices.hpp"

namespace Tovik::Local {

namespace {

struct AdsState {
  AdsScript script;
  int initializeCalls = 0;
  std::vector<std::string> loadedUnits;
  std::vector<std::string> testDevices;
};

AdsState& State() { return PerEngine<AdsState>(); }

// A scripted answerDelay replaces whatever is passed in, even the literal 0.0 used by Show. With
// answerDelay 0.5, both 0.0 and a setting of 3.0 become 0.5.
double Delay(double setting) {
  const AdsScript& s = State().script;
  return s.answerDelay ? *s.answerDelay : setting;
}

// Names that match no listed status become Unknown, so a damaged file counts as one never stored.
ConsentStatus StatusFromName(const std::string& name) {
  for (ConsentStatus s : {ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained})
    if (name == ConsentStatusName(s)) return s;
  return ConsentStatus::Unknown;
}

// The stored status; Unknown when never stored or unreadable.
ConsentStatus Stored() {
  std::optional<std::filesystem::path> path = StatePath("consent.json");
  if (!path) return ConsentStatus::Unknown;
  std::optional<std::string> text = engine::files::ReadAllText(*path);
  if (!text) return ConsentStatus::Unknown;
  std::optional<engine::JsonValue> doc = engine::ParseJson(*text, nullptr, 4);
  const engine::JsonValue* status = doc ? doc->Find("status") : nullptr;
  return status && status->IsString() ? StatusFromName(status->text) : ConsentStatus::Unknown;
}

void Store(ConsentStatus status) {
  if (std::optional<std::filesystem::path> path = StatePath("consent.json"))
    WriteState(*path, std::string("{\"status\": \"") + ConsentStatusName(status) + "\"}\n");
}

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired:
      return "NotRequired";
    case ConsentStatus::Required:
      return "Required";
    case ConsentStatus::Obtained:
      return "Obtained";
    default:
      return "Unknown";
  }
}

AdsScript& LocalAds::Script() { return State().script; }

void LocalAds::RequestConsentInfoUpdate(std::function<void(std::optional<std::string>)> done) {
  AnswerLater(Delay(LocalServicesSetting::Get().consentAnswerDelay), [done = std::move(done)] {
    const AdsScript& s = State().script;
    if (s.updateError) {
      done(s.updateError);
      return;
    }
    // Only an Unknown status is decided here. Consent obtained in an earlier run is kept, whatever
    // formRequired says now.
    if (Stored() == ConsentStatus::Unknown)
      Store(s.formRequired ? ConsentStatus::Required : ConsentStatus::NotRequired);
    done(std::nullopt);
  });
}

bool LocalAds::CanRequestAds() {
  const ConsentStatus status = Stored();
  return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

ConsentStatus LocalAds::GetConsentStatus() { return Stored(); }

void LocalAds::LoadAndShowConsentFormIfRequired(std::function<void(std::optional<std::string>)> done) {
  AnswerLater(Delay(LocalServicesSetting::Get().consentAnswerDelay), [done = std::move(done)] {
    const AdsScript& s = State().script;
    // Checked before formError, so a scripted form error shows up only when a form is really
    // required.
    if (Stored() != ConsentStatus::Required) {
      done(std::nullopt);
      return;
    }
    if (s.formError) {
      done(s.formError);
      return;
    }
    // Without consent the file isn't touched: the status stays Required and CanRequestAds stays
    // false.
    if (s.formGivesConsent) Store(ConsentStatus::Obtained);
    done(std::nullopt);
  });
}

void LocalAds::ShowPrivacyOptionsForm(std::function<void(std::optional<std::string>)> done) {
  AnswerLater(Delay(LocalServicesSetting::Get().consentAnswerDelay), [done = std::move(done)] {
    const AdsScript& s = State().script;
    if (s.privacyFormError) {
      done(s.privacyFormError);
      return;
    }
    // Unlike the form above, this one doesn't look at the stored status, so it can turn
    // NotRequired into Obtained. Closing it without consent withdraws nothing.
    if (s.formGivesConsent) Store(ConsentStatus::Obtained);
    done(std::nullopt);
  });
}

void LocalAds::ResetConsentInformation() {
  if (std::optional<std::filesystem::path> path = StatePath("consent.json")) engine::files::Remove(*path);
}

void LocalAds::Initialize(std::function<void(std::optional<AdapterMap>)> done) {
  ++State().initializeCalls;
  AnswerLater(Delay(LocalServicesSetting::Get().adsInitDelay), [done = std::move(done)] {
    // The argument is an optional within an optional: nullopt means no status came at all, while
    // an empty AdapterMap is a status that carries no map.
    switch (State().script.start) {
      case AdsScript::Start::NoStatus:
        done(std::nullopt);
        break;
      case AdsScript::Start::NoAdapterMap:
        done(AdapterMap{});
        break;
      case AdsScript::Start::NoAdapterReady:
        done(AdapterMap{{{"LocalAdapter", false}}});
        break;
      default:
        done(AdapterMap{{{"LocalAdapter", true}}});
        break;
    }
  });
}

void LocalAds::LoadRewarded(const std::string& unit,
                            std::function<void(std::shared_ptr<LocalRewardedAd>, std::optional<std::string>)> done) {
  State().loadedUnits.push_back(unit);
  AdsScript::Load outcome = AdsScript::Load::Advert;
  // Taken now and captured, so outcomes follow the order of the calls and not the order in which
  // the answers arrive.
  if (!State().script.loads.empty()) {
    outcome = State().script.loads.front();
    State().script.loads.pop_front();
  }
  AnswerLater(Delay(LocalServicesSetting::Get().adLoadDelay), [done = std::move(done), outcome, unit] {
    if (outcome == AdsScript::Load::Error) {
      done(nullptr, std::string("No fill"));
    } else if (outcome == AdsScript::Load::Nothing) {
      done(nullptr, std::nullopt);
    } else {
      auto ad = std::make_shared<LocalRewardedAd>();
      ad->unit = unit;
      done(ad, std::nullopt);
    }
  });
}

// Plays one scripted outcome, or Rewarded when the queue is empty. FailedToOpen fires the failure
// event alone. Otherwise the opened, impression and paid events are scheduled, then the reward if
// there is one, then the closed event. The advert counts as shown from the start, so CanShowAd is
// false even after a failure to open.
void LocalRewardedAd::Show(std::function<void(const std::string&, double)> onReward) {
  shown_ = true;
  AdsScript::Show outcome = AdsScript::Show::Rewarded;
  if (!State().script.shows.empty()) {
    outcome = State().script.shows.front();
    State().script.shows.pop_front();
  }
  // The events are copied now: the owner may drop the advert before they come.
  auto fire = [](const std::function<void()>& event) {
    const std::function<void()> copy = event;
    if (copy) copy();
  };
  if (outcome == AdsScript::Show::FailedToOpen) {
    const auto failed = OnAdFullScreenContentFailed;
    AnswerLater(Delay(0.0), [failed] {
      if (failed) failed("Ad failed to open: internal error");
    });
    return;
  }
  const auto opened = OnAdFullScreenContentOpened, impression = OnAdImpressionRecorded,
             closed = OnAdFullScreenContentClosed;
  const auto paid = OnAdPaid;
  AnswerLater(Delay(0.0), [fire, opened, impression, paid] {
    fire(opened);
    fire(impression);
    if (paid) paid(1000, "USD");
  });
  const double rewardDelay = Delay(LocalServicesSetting::Get().adRewardDelay);
  if (outcome == AdsScript::Show::Rewarded) {
    AnswerLater(rewardDelay, [onReward = std::move(onReward)] {
      if (onReward) onReward("Reward", 1.0);
    });
  }
  // The closed event is set 0.1 after the reward so that listeners learn of the reward first. With
  // a delay of 3.0, a rewarded advert rewards at 3.0 and closes at 3.1, while one closed early
  // closes at 3.0 with no reward.
  AnswerLater(rewardDelay + (outcome == AdsScript::Show::Rewarded ? 0.1 : 0.0), [fire, closed] { fire(closed); });
}

int LocalAds::InitializeCalls() { return State().initializeCalls; }
std::vector<std::string> LocalAds::LoadedUnits() { return State().loadedUnits; }
std::vector<std::string> LocalAds::TestDeviceIds() { return State().testDevices; }
void LocalAds::SetTestDeviceIds(std::vector<std::string> ids) { State().testDevices = std::move(ids); }

}  // namespace Tovik::Local
