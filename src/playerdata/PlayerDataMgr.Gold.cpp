/*
 * Holds the player's balances and reports their changes to the interface, tasks and analytics.
 * Gold, stars and mood belong to a chapter, with -1 standing for the current one, while jewels and
 * fruit belong to the player as a whole. The setters add a signed amount instead of overwriting
 * the balance. The gold, jewel and fruit checks test a price and, when asked to spend, pass its
 * negative to the matching setter. Notices go through a replaceable set of service callbacks,
 * after the new balance is stored.
 */
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"

namespace Tovik {

using detail::Notify;
using detail::SaturatingAdd;
using S = PlayerDataServices;

namespace {

// The services live in a local static, which is built on first use, so they can be installed
// before other static objects have been initialised.
PlayerDataServices& ServicesState() {
  static PlayerDataServices services;
  return services;
}

}  // namespace

// Replaces the whole set at once, so a callback left empty in the new set does not keep its
// earlier value.
void PlayerDataMgr::SetServices(PlayerDataServices services) { ServicesState() = std::move(services); }
const PlayerDataServices& PlayerDataMgr::Services() { return ServicesState(); }

// The operation name goes into the log to show which call asked for the missing chapter. Null is
// still returned, so callers have to test the result.
SaveRef<ChapterData> PlayerDataMgr::RequireChapter(int chapterID, const char* operation) const {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) engine::Log::Error(std::string(operation) + ":没有第" + std::to_string(chapterID) + "章的数据");
  return chapter;
}

// ---------------------------------------------------------------- gold

engine::BigInteger PlayerDataMgr::GetGold(int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "GetGold");
  return c ? c->gold : engine::BigInteger(0);
}

std::string PlayerDataMgr::GetCurGold_ToString(int chapter) {
  return GlobalFunction::Ins()->NumberExtension(GetGold(chapter));
}

void PlayerDataMgr::SetGold(const engine::BigInteger& _num, bool playEff, int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "SetGold");
  if (!c) return;
  c->gold += _num;
  // A negative balance is logged but kept: 50 plus -80 is stored as -30.
  if (c->gold < 0) engine::Log::Error("金币少于0");
  if (playEff) {
    Notify(&S::TipsMgr_SetResEff, RestId::gold, _num);
  } else {
    Notify(&S::HeadPanel_SetGold);
  }
  // Copied before it runs (it may clear or replace itself); never into a destroyed panel.
  GlobalFunction::GameGoldChangeEvent.Invoke();
  // Spending arrives here as a negative amount and does not count towards the gold task. The
  // change event above fires for gains and spending alike.
  if (_num > 0) Notify(&S::TaskManager_AddCompletionNum, TaskType::gold, _num);
}

// A negative price (table data is outside input) would turn spending into a
// gain; it is refused like a price the balance cannot meet.
bool PlayerDataMgr::CheckGold(const engine::BigInteger& _num, bool use) {
  if (_num < 0) {
    engine::Log::Error("金币消耗不能为负数:" + _num.ToString());
    return false;
  }
  // The balance is read from the same chapter that pays, the current one. With use false this is a
  // pure question and nothing changes.
  if (GetGold(-1) < _num) return false;
  if (use) SetGold(-_num, false, -1);
  return true;
}

// ---------------------------------------------------------------- jewels

int64_t PlayerDataMgr::GetJewel() { return data ? data->Jewel : 0; }

std::string PlayerDataMgr::GetCurJewel_ToString() { return GlobalFunction::Ins()->NumberExtension(GetJewel()); }

void PlayerDataMgr::SetJewel(int64_t _num, bool playEff) {
  if (!data) return;
  // Jewels are a 64-bit integer, so the sum is held at the type's limits, unlike gold, which is a
  // BigInteger.
  data->Jewel = SaturatingAdd(data->Jewel, _num);
  if (data->Jewel < 0) engine::Log::Error("钻石少于0");
  if (playEff) {
    Notify(&S::TipsMgr_SetResEff, RestId::jewel, engine::BigInteger(_num));
  } else {
    Notify(&S::HeadPanel_SetJewel);
  }
}

bool PlayerDataMgr::CheckJewel(int64_t _num, bool use) {
  if (_num < 0) {
    engine::Log::Error("钻石消耗不能为负数:" + std::to_string(_num));
    return false;
  }
  if (GetJewel() < _num) return false;
  // Negation stays in range because negative prices were refused above; the lowest 64-bit value
  // has no positive counterpart.
  if (use) SetJewel(-_num, false);
  return true;
}

// ---------------------------------------------------------------- stars

int PlayerDataMgr::GetMallStar(int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "GetMallStar");
  return c ? c->mallStar : 0;
}

int PlayerDataMgr::GetAllMallStar() {
  if (!data || !data->chapterData) return 0;
  int all = 0;
  for (const auto& [id, chapter] : *data->chapterData)
    if (chapter) all = SaturatingAdd(all, chapter->mallStar);
  return all;
}

// Stars are a threshold and not a currency: the check never spends them.
bool PlayerDataMgr::CheckMallStar(int _num) { return GetMallStar(-1) >= _num; }

void PlayerDataMgr::SetMallStar(int _num, int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "SetMallStar");
  if (!c) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_getStar);
  c->mallStar = SaturatingAdd(c->mallStar, _num);
  Notify(&S::HeadPanel_SetStar);
  // Each ten stars are reported once, in order, however many one call adds.
  const int reached = c->mallStar / 10;
  const std::string chapterText = std::to_string(data->curChapter);
  // The saved counter holds how many tens have been reported. Going from 8 to 23 stars with the
  // counter at 0 makes reached 2, so 10 and 20 are sent. If stars drop and rise again, the counter
  // stays ahead and nothing is sent twice.
  while (c->eventRend_Star < reached) {
    c->eventRend_Star += 1;
    const std::string stars = std::to_string(c->eventRend_Star * 10);
    engine::Log::Info("星级打点-" + stars);
    GlobalFunction::Ins()->FireBaseSendEvent("event_glory", "glory_lv", "glory_" + chapterText + "_" + stars);
  }
}

// ---------------------------------------------------------------- mood and fruit

int PlayerDataMgr::GetMood(int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "GetMood");
  return c ? c->moodValue : 0;
}

// Adds to the mood and returns the new total, or 0 when the chapter is missing.
int PlayerDataMgr::SetMood(int value, int chapter) {
  SaveRef<ChapterData> c = RequireChapter(chapter, "SetMood");
  if (!c) return 0;
  c->moodValue = SaturatingAdd(c->moodValue, value);
  return c->moodValue;
}

int PlayerDataMgr::GetfashionFruit() { return data ? data->fashionFruit : 0; }

// Without the effect, the change is stored silently; there is no header notice as there is for
// gold and jewels.
void PlayerDataMgr::SetfashionFruit(int value, bool playEff) {
  if (!data) return;
  data->fashionFruit = SaturatingAdd(data->fashionFruit, value);
  if (playEff) Notify(&S::TipsMgr_SetResEff, RestId::fruit, engine::BigInteger(value));
}

bool PlayerDataMgr::CheckfashionFruit(int num, bool use) {
  if (num < 0) {
    engine::Log::Error("果实消耗不能为负数:" + std::to_string(num));
    return false;
  }
  if (GetfashionFruit() < num) return false;
  if (use) SetfashionFruit(-num, false);
  return true;
}

}  // namespace Tovik
