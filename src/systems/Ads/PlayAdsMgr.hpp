#pragma once

#include <functional>
#include <string>

#include "framework/Singleton/Singleton.hpp"
#include "systems/Ads/AdsType.hpp"
#include "systems/SystemsServices.hpp"

namespace Tovik {

// The one gate of every reward-for-advert button: debounces requests, lets
// an ads-free owner skip the advert, asks the advert service, runs the
// caller's action for the outcome, sends the advert events, and at fixed
// counts of watched and refused adverts offers the ads-free product.
class PlayAdsMgr : public Singleton<PlayAdsMgr> {
 public:
  using Action = std::function<void()>;

  // The latest accepted request.
  Action SucceAction;
  Action FailAction;
  float clickTime = 0.0f;
  AdsType adsType = AdsType::ad_reporter;

  void PlayAd(Action _SucceAction, Action _FailAction, AdsType _adsType);
  // The outcome for the latest accepted request.
  void OnShowAd(EADShowResult status);
  // A panel reports an advert offer closed without watching.
  void OnCloseAdsPanel();
  // A panel reports a watched advert, from inside its success action.
  void OnPlayAdsSucce();

  // The analytics value of an advert kind ("" for any other value).
  static std::string EventValue(AdsType type);

  // Requests closer than this (seconds of game time) are dropped.
  static constexpr float kDebounce = 1.0f;

 private:
  struct Request {
    Action succe;
    Action fail;
    AdsType type = AdsType::ad_reporter;
  };
  // Each advert's outcome pays the request that asked for that advert.
  static void Outcome(const Request& request, EADShowResult status);
};
ENGINE_COMPONENT_DECL(PlayAdsMgr)
SINGLETON_DECL(PlayAdsMgr)

}  // namespace Tovik
