/*
 * Takes a tap on a reward button through to its payout. PlayAd filters the request, then either
 * pays an ads-free owner at once or hands the advert service a callback that ends in Outcome,
 * which runs the caller's action before it counts and reports the advert. Separately, panels call
 * OnPlayAdsSucce and OnCloseAdsPanel, whose tallies decide when the ads-free product is offered.
 * All the tallies live in one array of the save, reached through Counters.
 */
#include "systems/Ads/PlayAdsMgr.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace Tovik {

namespace {

// Indices of PlayerData.playAdsNum.
constexpr size_t kWatched = 0;
constexpr size_t kClosed = 1;
constexpr size_t kPromptDay = 2;
constexpr size_t kRewarded = 3;
constexpr size_t kCounters = 4;

// The rewarded-advert totals that are reported on their own.
constexpr std::array<int, 5> kReportedTotals = {1, 6, 10, 15, 20};

// The save's counters, grown to four when an older save is short; null without a save.
engine::nrbf::Array<int32_t>* Counters() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (!mgr.data) return nullptr;
  SaveArray<int32_t>& counters = mgr.data->playAdsNum;
  if (!counters) counters = std::make_shared<engine::nrbf::Array<int32_t>>();
  // Growing pads with zeros and keeps what is there: a save holding two entries keeps both and
  // gains a prompt day of 0 and a rewarded total of 0.
  if (counters->size() < kCounters) counters->resize(kCounters, 0);
  return counters.get();
}

bool AdsFree() { return PlayerDataMgr::Ins()->GetFreeOfAds(); }

void OfferAdsFree() {
  auto show = SystemsServices::Get().StorePanel_Show;
  if (show) show(StoreType::S_FreeAds);
}

}  // namespace

std::string PlayAdsMgr::EventValue(AdsType type) {
  static const std::array<const char*, 11> kValues = {
      "ad_reporter_1", "ad_tycoon_1",      "ad_passenger_1", "ad_promotion_1",    "ad_turntable_1", "ad_publicity_1",
      "ad_carnival_1", "ad_freeDiamond_1", "ad_offline_1",   "ad_doubleProfit_1", "ad_dailyGift_1",
  };
  // A negative value becomes a huge unsigned index, so the single comparison below rejects both
  // ends of the range.
  const auto index = static_cast<size_t>(type);
  return index < kValues.size() ? kValues[index] : "";
}

void PlayAdsMgr::PlayAd(Action _SucceAction, Action _FailAction, AdsType _adsType) {
  const float now = engine::Time::time();
  // A dropped tap leaves clickTime alone, so tapping on does not lengthen the wait: after a
  // request at 10.0, taps at 10.4 and 10.9 are dropped and one at 11.0 passes.
  if (now - clickTime < kDebounce) return;
  adsType = _adsType;
  clickTime = now;
  SucceAction = std::move(_SucceAction);
  FailAction = std::move(_FailAction);
  if (AdsFree()) {
    // Runs from a local copy, so the function stays alive even if the action causes SucceAction to
    // be replaced. This path touches no counter and sends no event.
    Action reward = SucceAction;
    if (reward) reward();
    return;
  }
  auto show = SystemsServices::Get().GoogleRewardMgr_ShowAd;
  if (!show) return;
  // Captured by value: a later PlayAd overwrites the members, but the callback of this advert
  // still holds its own actions and kind.
  Request request{SucceAction, FailAction, adsType};
  show([request](EADShowResult status) { Outcome(request, status); });
}

void PlayAdsMgr::OnShowAd(EADShowResult status) { Outcome(Request{SucceAction, FailAction, adsType}, status); }

void PlayAdsMgr::Outcome(const Request& request, EADShowResult status) {
  switch (status) {
    case EADShowResult::Fail:
      if (request.fail) {
        request.fail();
      } else {
        engine::Log::Error("广告事件获取失败");
      }
      return;
    case EADShowResult::HasNoLoad:
      engine::Log::Error("广告未加载成功");
      TipsMgr::Ins()->OpenTips(TipsType::CommonTips, LanguageMgr::GetTranstion(42, 6));
      return;
    case EADShowResult::Success:
      break;
    default:
      return;
  }
  engine::Log::Info("播放广告完成");
  if (!request.succe) {
    engine::Log::Error("广告事件获取失败");
    return;
  }
  // The reward comes before the counting. The action may itself call OnPlayAdsSucce and change the
  // same array, so Counters is fetched afterwards.
  request.succe();
  if (engine::nrbf::Array<int32_t>* counters = Counters()) {
    // The total includes this advert: the sixth rewarded one sends ad_6, the seventh sends no
    // total event.
    const int total = ++(*counters)[kRewarded];
    if (std::find(kReportedTotals.begin(), kReportedTotals.end(), total) != kReportedTotals.end()) {
      engine::Log::Info("总广告次数打点-" + std::to_string(PlayerDataMgr::Ins()->data->playGameTime / 60));
      GlobalFunction::Ins()->FireBaseSendEvent("ad_" + std::to_string(total));
    }
  }
  const std::string value = EventValue(request.type);
  engine::Log::Info("广告点打点-" + value);
  GlobalFunction::Ins()->FireBaseSendEvent("event_ad", "ad_id", value);
}

void PlayAdsMgr::OnCloseAdsPanel() {
  if (AdsFree()) return;
  engine::nrbf::Array<int32_t>* counters = Counters();
  if (!counters) return;
  const int closed = ++(*counters)[kClosed];
  // Tested for equality, so the sixth and later closes do not repeat the offer. Two watched
  // adverts by the fifth close are enough to suppress it.
  if (closed == 5 && (*counters)[kWatched] <= 1) OfferAdsFree();
}

void PlayAdsMgr::OnPlayAdsSucce() {
  if (AdsFree()) return;
  engine::nrbf::Array<int32_t>* counters = Counters();
  if (!counters) return;
  const int n = ++(*counters)[kWatched];
  // Goes on at the second watched advert if fewer than three offers were closed, and at 10, 20, 30
  // and so on whatever the closes.
  if (!((n == 2 && (*counters)[kClosed] < 3) || n % 10 == 0)) return;
  const int today = TimeHelp::Now().Day();
  // The stored value is a day of the month. An offer at 10 adverts on the 14th stores 14, so
  // reaching 20 on that day stops here. A fresh counter holds 0, which matches no day.
  if ((*counters)[kPromptDay] == today) return;
  OfferAdsFree();
  // The offer at the second advert does not hold back the one at the tenth.
  if (n != 2)
    if (engine::nrbf::Array<int32_t>* after = Counters()) (*after)[kPromptDay] = today;
}

ENGINE_COMPONENT_DEFINE(PlayAdsMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(PlayAdsMgr)

}  // namespace Tovik
