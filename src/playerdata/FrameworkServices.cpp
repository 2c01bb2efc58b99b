// What the framework asks of the save (the framework cannot link the player
// data). Start-up step 8 and the save fields of the global timers, the review
// rule and the chapter change are installed when this library loads; the
// parts bound to one manager when that manager starts.
#include "playerdata/FrameworkServices.hpp"

#include <algorithm>

#include "framework/Language/PhoneLanguageMgr.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "framework/Startup/GameServices.hpp"
#include "framework/Startup/TrustedClock.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/LanguageConfig.hpp"

namespace Tovik {
namespace {

PlayerData* Data() { return PlayerDataMgr::Ins()->data.get(); }

// The newest time the save stamped: the chapters' offline stamps.
engine::DateTime NewestStamp(const PlayerData& data) {
  engine::DateTime newest;
  if (!data.chapterData) return newest;
  for (const auto& [id, chapter] : *data.chapterData)
    if (chapter && chapter->OfflineSave && chapter->OfflineSave->LastOfflineTime > newest)
      newest = chapter->OfflineSave->LastOfflineTime;
  return newest;
}

const bool kInstalled = [] {
  GameServices& services = GameServices::Get();
  services.Startup(StartupStep::PlayerDataMgr) = [] {
    PlayerDataMgr::Ins()->Init();
    if (PlayerData* data = Data()) TrustedClock::Ins()->NotEarlierThan(NewestStamp(*data));
  };
  services.PlayGameTime = []() -> int32_t* {
    PlayerData* data = Data();
    return data ? &data->playGameTime : nullptr;
  };
  services.ReviewRecord = [](bool create) -> std::optional<ReviewRecordRef> {
    PlayerData* data = Data();
    if (!data) return std::nullopt;
    if (!data->playerInappReviewData) {
      if (!create) return std::nullopt;
      data->playerInappReviewData = std::make_shared<PlayerInappReviewData>();
    }
    PlayerInappReviewData& r = *data->playerInappReviewData;
    return ReviewRecordRef{&r.playerGameTime, &r.isReviewed, &r.cancleTime, &r.isCancle};
  };
  services.CurChapter = [] {
    PlayerData* data = Data();
    return data ? data->curChapter : 1;
  };
  services.HasChapter = [](int chapterID) {
    PlayerData* data = Data();
    return data && data->chapterData && data->chapterData->Contains(chapterID);
  };
  services.AddChapter = [](int chapterID) {
    if (PlayerData* data = Data()) data->AddChapter(chapterID);
  };
  services.SaveData = [] { PlayerDataMgr::Ins()->SaveData(); };
  services.SaveBackUpData = [] { PlayerDataMgr::Ins()->SaveBackUpData(); };
  return true;
}();

}  // namespace

void InstallFrameworkServices(PlayerDataMgr& mgr) {
  // Held by handle and world, so a manager of an earlier engine is never read.
  WorldRef<PlayerDataMgr> self;
  self.Store(&mgr);
  const auto live = [self]() -> PlayerDataMgr* { return self.Resolve(); };
  const auto save = [live]() -> const PlayerData* {
    const PlayerDataMgr* m = live();
    return m && m->data ? m->data.get() : nullptr;
  };
  GameServices& links = GameServices::Get();
  // Without the manager nothing is affordable, as with the links unset.
  links.CheckGold = [live](const engine::BigInteger& num, bool use) {
    PlayerDataMgr* m = live();
    return m && m->CheckGold(num, use);
  };
  links.CheckJewel = [live](int32_t num, bool use) {
    PlayerDataMgr* m = live();
    return m && m->CheckJewel(num, use);
  };
  links.playerGameLanguageID = [save] {
    const PlayerData* data = save();
    return data ? data->playerGameLanguageID : 1;
  };
  links.GetGameSetting = [save] {
    const PlayerData* data = save();
    GameSettingView view;
    if (data && data->gameSettingSave) {
      view.isMusicOn = data->gameSettingSave->isMusicOn;
      view.isEffectOn = data->gameSettingSave->isEffectOn;
    }
    return view;
  };
  links.GetLanguageConfig = [](int32_t id) {
    const LanguageConfig_PropertyBase& row = LanguageConfig_DataGetter::GetDataByID(id);
    return LanguageConfigView{row.LoadName, row.Order};
  };
  NewGameLanguage::SetProvider([] { return PhoneLanguageMgr::GetDefaultLanguageID(); });
}

}  // namespace Tovik
