// What the framework's managers ask of the save, installed when this library
// loads (the framework cannot link the player data): start-up step 8 and the
// save fields of the global timers, the review rule and the chapter change.
#include <algorithm>

#include "framework/Startup/GameServices.hpp"
#include "framework/Startup/TrustedClock.hpp"
#include "playerdata/PlayerDataMgr.hpp"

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
}  // namespace Tovik
