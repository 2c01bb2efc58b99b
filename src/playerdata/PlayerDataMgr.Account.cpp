/*
 * Reads and writes the parts of the save for purchases, settings, the tutorial, the lottery, the
 * fountain, wishes and the daily gift. Work goes through the shared data member, and getters
 * answer with a neutral value while it is null. Store, settings and lottery records are created on
 * first request and handed out by reference, so a caller's change lands in the save. The fountain
 * record is not created here, and its methods log an error when it is absent. Wish times belong to
 * a chapter and go through GetChapterData.
 */
#include <algorithm>
#include <string>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Fountain.hpp"

namespace Tovik {

// ---------------------------------------------------------------- store

SaveRef<StoreDataSave> PlayerDataMgr::GetStoreData() {
  if (!data) return nullptr;
  // The new record is put into the save before it is returned, so the purchase setters below write
  // to the same object that later reads see.
  if (!data->storeDataSave) data->storeDataSave = std::make_shared<StoreDataSave>(kNewRecord);
  return data->storeDataSave;
}

bool PlayerDataMgr::GetFreeOfAds() {
  SaveRef<StoreDataSave> store = GetStoreData();
  return store && store->buyAdsFree;
}

void PlayerDataMgr::BuyFreeOfAds() {
  if (SaveRef<StoreDataSave> store = GetStoreData()) store->buyAdsFree = true;
}

bool PlayerDataMgr::GetAdministrator() {
  SaveRef<StoreDataSave> store = GetStoreData();
  return store && store->buyAdministrator;
}

bool PlayerDataMgr::BuyAdministrator() {
  if (SaveRef<StoreDataSave> store = GetStoreData()) store->buyAdministrator = true;
  return true;
}

bool PlayerDataMgr::GetBuyDirector() {
  SaveRef<StoreDataSave> store = GetStoreData();
  return store && store->buyDirector;
}

bool PlayerDataMgr::BuyDirector() {
  if (SaveRef<StoreDataSave> store = GetStoreData()) store->buyDirector = true;
  return true;
}

SaveArray<bool> PlayerDataMgr::GetBuyGift() {
  SaveRef<StoreDataSave> store = GetStoreData();
  return store ? store->gift : nullptr;
}

// The purchase and the timed double income give the same bonus and do not stack. With a
// doubleIncomeCoe of 50, either or both yield 1 + 50 * 0.01 = 1.5; with neither, the factor of 1
// leaves income unchanged.
float PlayerDataMgr::GetDirectorCoe() {
  SaveRef<StoreDataSave> store = GetStoreData();
  if (store && (store->buyDirector || store->DoubleIncome_DownTime > 0))
    return 1.0f + Const_DataGetter::Data().doubleIncomeCoe * 0.01f;
  return 1.0f;
}

// ---------------------------------------------------------------- chapter and settings

int PlayerDataMgr::GetGameChaperId() { return data ? data->curChapter : 1; }

SaveRef<GameSetting> PlayerDataMgr::GetGameSetting() {
  if (!data) return nullptr;
  if (!data->gameSettingSave) data->gameSettingSave = std::make_shared<GameSetting>(kNewRecord);
  return data->gameSettingSave;
}

// ---------------------------------------------------------------- tutorial

GuideStep PlayerDataMgr::GetCurGuideRate() {
  if (!data) return GuideStep::FirstSigninGame;
  // The test switch overwrites the saved step, so turning the switch off later does not bring the
  // earlier tutorial progress back.
  if (InputTestMgr::Ins()->isCloseGuide) data->CurGameGuide = static_cast<int32_t>(GuideStep::guideOver);
  // Zero or a negative number means that no step was recorded. The first step is written back, so
  // the save and the answer agree.
  if (data->CurGameGuide <= 0) {
    data->CurGameGuide = static_cast<int32_t>(GuideStep::FirstSigninGame);
    return GuideStep::FirstSigninGame;
  }
  return static_cast<GuideStep>(data->CurGameGuide);
}

void PlayerDataMgr::SetCurGuideRate(GuideStep step, int) {
  if (data) data->CurGameGuide = static_cast<int32_t>(step);
}

// Two different steps mark the end of the tutorial, so code that needs to know whether it is
// running should ask here rather than compare with one of them.
bool PlayerDataMgr::IsOnGuide() {
  const GuideStep rate = GetCurGuideRate();
  return rate != GuideStep::guideOver && rate != GuideStep::guideOver_2;
}

bool PlayerDataMgr::CheckGuideRate(GuideStep step) {
  if (!data) return false;
  // The flags are seeded once, when the dictionary is missing. Keys 100 to 104 take the state of
  // the test switch at that moment, and a later change of the switch does not alter them.
  if (!data->gameGuideRate) {
    const bool closed = InputTestMgr::Ins()->isCloseGuide;
    data->gameGuideRate = detail::NewDict<int32_t, bool>();
    for (int key = 100; key <= 104; ++key) data->gameGuideRate->InsertOrAssign(key, closed);
  }
  // Asking about a step also records it: an unknown key is added as false, while a present one
  // keeps its value.
  return *data->gameGuideRate->TryEmplace(static_cast<int32_t>(step), false).first;
}

SaveDict<int32_t, bool> PlayerDataMgr::GetGuideRateDic() {
  // Called for its side effect of creating and seeding the dictionary. It also leaves an entry for
  // GuideNull, which anyone walking the result will meet.
  CheckGuideRate(GuideStep::GuideNull);
  return data ? data->gameGuideRate : nullptr;
}

// ---------------------------------------------------------------- lottery

SaveRef<LotterySave> PlayerDataMgr::GetLotteryDataSave() {
  if (!data) return nullptr;
  if (!data->lotterySave) data->lotterySave = std::make_shared<LotterySave>(kNewRecord);
  return data->lotterySave;
}

engine::DateTime PlayerDataMgr::GetLotteryTime() {
  SaveRef<LotterySave> lottery = GetLotteryDataSave();
  // Without a save the stamp is the present moment, so no waiting time appears to have passed.
  return lottery ? lottery->LotteryTime : TimeHelp::Now();
}

SaveList<int32_t> PlayerDataMgr::GetLotteryHasRewardList() {
  SaveRef<LotterySave> lottery = GetLotteryDataSave();
  if (!lottery) return detail::NewList<int32_t>();
  // Stored, so what the caller adds to it is kept.
  if (!lottery->LotteryHasRewardList) lottery->LotteryHasRewardList = detail::NewList<int32_t>();
  return lottery->LotteryHasRewardList;
}

// Adds to the count rather than replacing it, and restarts the lottery time on each call. With a
// maximum of 5, a count of 4 plus 3 becomes 7 and is cut to 5, while 1 minus 3 becomes -2 and is
// raised to 0.
void PlayerDataMgr::SetLotteryTimes(int addTimes) {
  SaveRef<LotterySave> lottery = GetLotteryDataSave();
  if (!lottery) return;
  lottery->LotteryCount = detail::SaturatingAdd(lottery->LotteryCount, addTimes);
  lottery->LotteryTime = TimeHelp::Now();
  const int most = Const_DataGetter::Data().LotteryMaxTimesEvery;
  // A negative maximum from the table is lifted to 0, because std::clamp requires its upper bound
  // not to lie below the lower one.
  lottery->LotteryCount = std::clamp(lottery->LotteryCount, 0, std::max(most, 0));
}

// Fills the count to the table's maximum, forgets the rewards already drawn and reopens the claim.
// LotteryTime is left as it was.
void PlayerDataMgr::ResetLotteryTimes() {
  SaveRef<LotterySave> lottery = GetLotteryDataSave();
  if (!lottery) return;
  lottery->LotteryCount = Const_DataGetter::Data().LotteryMaxTimesEvery;
  // The result can be used unchecked here, since the lottery record was just found and the getter
  // creates a missing list.
  GetLotteryHasRewardList()->clear();
  lottery->isReceive = false;
}

int PlayerDataMgr::GetLotteryElapsedSeconds(int maxSecond) {
  return TimeHelp::SecondsSince(GetLotteryTime(), maxSecond);
}

// ---------------------------------------------------------------- fountain

int PlayerDataMgr::GetFountainLevel() {
  if (!data || !data->fountainSave) {
    engine::Log::Error("未获取 数据");
    return 1;
  }
  return data->fountainSave->level;
}

void PlayerDataMgr::SetFountainLevel(int _level) {
  if (!data || !data->fountainSave) {
    engine::Log::Error("未获取 数据");
    return;
  }
  // The level is the key of the capacity row in SetCurCapaityJewel. When both change, set the
  // level first, or the jewels are cut to the old level's capacity.
  data->fountainSave->level = _level;
}

engine::DateTime PlayerDataMgr::GetLastFountainTime() {
  if (!data || !data->fountainSave) {
    engine::Log::Error("未获取 数据");
    return TimeHelp::Now();
  }
  return data->fountainSave->LastFountainTime;
}

void PlayerDataMgr::SetLastFountainTime() {
  if (!data || !data->fountainSave) {
    engine::Log::Error("未获取 数据");
    return;
  }
  data->fountainSave->LastFountainTime = TimeHelp::Now();
}

int PlayerDataMgr::GetCurCapaityJewel() {
  if (!data || !data->fountainSave) {
    engine::Log::Error("未获取 数据");
    return 0;
  }
  return data->fountainSave->capaityJewel;
}

void PlayerDataMgr::SetCurCapaityJewel(int jewel) {
  if (!data || !data->fountainSave) {
    engine::Log::Error("未获取 数据");
    return;
  }
  FountainSave& fountain = *data->fountainSave;
  fountain.capaityJewel = jewel;
  // The limit comes from the row of the current fountain level. With a MaxCapaity of 100, storing
  // 130 leaves 100.
  const int capacity = Fountain_DataGetter::GetDataByID(fountain.level).MaxCapaity;
  if (fountain.capaityJewel > capacity) fountain.capaityJewel = capacity;
}

// ---------------------------------------------------------------- wish house and daily gift

engine::DateTime PlayerDataMgr::GetLastWishTime(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) {
    engine::Log::Error("未获取数据");
    return TimeHelp::Now();
  }
  return chapter->LastWishTime;
}

void PlayerDataMgr::SetLastWishTime(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) {
    engine::Log::Error("未获取数据");
    return;
  }
  chapter->LastWishTime = TimeHelp::Now();
}

int PlayerDataMgr::GetWishElapsedSeconds(int chapterID, int maxSecond) {
  return TimeHelp::SecondsSince(GetLastWishTime(chapterID), maxSecond);
}

engine::DateTime PlayerDataMgr::GetDailyGiftPack() { return data ? data->DailyGiftPack : TimeHelp::Now(); }

engine::DateTime PlayerDataMgr::SetDailyGiftPack() {
  // The clock is read once, so the returned time is exactly the one stored.
  const engine::DateTime now = TimeHelp::Now();
  if (data) data->DailyGiftPack = now;
  return now;
}

bool PlayerDataMgr::IsDailyGiftClaimedToday() {
  // The whole date: the same day of another month is another day.
  return data && data->DailyGiftPack.Date() == TimeHelp::Now().Date();
}

int PlayerDataMgr::GetDailyGiftPack_adsNum() { return data ? data->DailyGiftPack_adsNum : 0; }

// Adds i to the count and returns the new total: a count of 2 with i = 1 gives 3.
int PlayerDataMgr::SetDailyGiftPack_adsNum(int i) {
  if (!data) return 0;
  data->DailyGiftPack_adsNum = detail::SaturatingAdd(data->DailyGiftPack_adsNum, i);
  return data->DailyGiftPack_adsNum;
}

}  // namespace Tovik
