/*
 * Keeps the card collection, the avatars that cards and encounters unlock, and the arena record.
 * Gains of experience find or create a card by id, raise its four values from the CardLevel table
 * and notify the scene, task and arena services. The power getters are derived from those four
 * values on each call, so nothing has to be refreshed after a change. Avatars are stored inside
 * the arena record, which is created on first use, so unlocking one may create that record too.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/base/Utf8.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/CardLevel.hpp"
#include "tables/gen/ChooseAvatar.hpp"

namespace Tovik {

using detail::Notify;
using detail::SaturatingAdd;
using S = PlayerDataServices;

namespace {

// The single-card values pass through a 32-bit float and are rounded (ties to even).
int ThroughFloat(int64_t value) { return engine::num::RoundToInt(static_cast<float>(value)); }

int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Widening the first operand makes the whole sum 64-bit, so four values near the int limit do not
// overflow.
int64_t PowerOf(const CardData& card) { return int64_t{card.value1} + card.value2 + card.value3 + card.value4; }

// A new card waits in the chapter scene's list for the new-card window,
// which opens when the list has just become one long.
void QueueNewCard(int id) {
  std::vector<int>& list = ChapterSceneState::unlockCardId;
  if (std::find(list.begin(), list.end(), id) != list.end()) return;
  list.push_back(id);
  // Adding a second id while the first still waits makes the list two long, so the window is not
  // asked to open twice.
  if (list.size() == 1) Notify(&S::UnlockNewCardPanel_Show);
}

// A missing pair, or one with fewer than two entries, matches nothing, so table rows may leave the
// column empty.
bool PairIs(const std::optional<std::vector<int32_t>>& pair, int first, int second) {
  return pair && pair->size() >= 2 && (*pair)[0] == first && (*pair)[1] == second;
}

}  // namespace

// ---------------------------------------------------------------- cards

SaveDict<int32_t, SaveRef<CardData>> PlayerDataMgr::GetPictorialBook() { return data ? data->CardDataDic : nullptr; }

SaveRef<CardData> PlayerDataMgr::GetPictorialBook_id(int Id) {
  if (!data || !data->CardDataDic) return nullptr;
  const SaveRef<CardData>* card = data->CardDataDic->Find(Id);
  return card ? *card : nullptr;
}

// Adds one growth step to each of the four values, using the row for the card's id and current
// star. The product is cut toward zero: a factor of 1.5 and a magic of 5 give 7.5, so the value
// grows by 7. Callers that change the star must do so first.
void PlayerDataMgr::GrowCardValues(CardData& card) {
  const CardLevel_PropertyBase& row = CardLevel_DataGetter::GetDataBySameID(card.ID, card.star);
  auto grow = [](int32_t& value, float factor, int32_t magic) {
    value = SaturatingAdd(value, engine::num::TruncToInt(factor * static_cast<float>(magic)));
  };
  grow(card.value1, row.AttackFac, row.AttackMagic);
  grow(card.value2, row.DefenseFac, row.DefenseMagic);
  grow(card.value3, row.TreatmentFacr, row.TreatmentMagic);
  grow(card.value4, row.BlessingFac, row.BlessingMagic);
}

// Creates the card if it is new, otherwise adds experience and raises at most one level per call.
// With an UpgradeExp of 100, a card at 90 that gains 160 reaches 250, goes up one level and keeps
// 150 for the next call.
void PlayerDataMgr::AddPictorialBookCar_exp(int id, int exp) {
  if (!data) return;
  if (!data->CardDataDic) data->CardDataDic = detail::NewDict<int32_t, SaveRef<CardData>>();
  if (SaveRef<CardData> card = GetPictorialBook_id(id)) {
    card->Exp = SaturatingAdd(card->Exp, exp);
    const CardLevel_PropertyBase& level = CardLevel_DataGetter::GetDataBySameID(id, card->star);
    if (card->Exp >= level.UpgradeExp) {
      // The level cap of a star count: ten levels per star step, plus ten.
      if (int64_t{card->Lv} < int64_t{card->starLv} * 10 + 10) {
        // Reached below the cap only: a starLv of 2 gives 2 * 10 + 10 = 30, so level 29 can still
        // rise and level 30 cannot.
        card->Exp -= level.UpgradeExp;
        card->Lv = SaturatingAdd(card->Lv, 1);
        GrowCardValues(*card);
        Notify(&S::SceneEventMgr_CheckCombatPower);
      } else {
        // At the cap the experience is held at the threshold instead of piling up. UpCarStar later
        // sets it back to 0.
        card->Exp = level.UpgradeExp;
      }
    }
  } else {
    // The experience that found the card is not counted toward its first level.
    data->CardDataDic->InsertOrAssign(id, std::make_shared<CardData>(id));
    // Kind 1 matches avatars by card id alone, so the chapter argument of 0 has no effect on the
    // result.
    UnlockAvatarID(1, id, 0);
    QueueNewCard(id);
    engine::Log::Error("解锁了新角色-" + std::to_string(id));
    // One particular card opens the arena, so its first arrival sets up the robots and the home
    // page's arena button.
    if (id == Const_DataGetter::Data().unlockArenaID) {
      Notify(&S::RobotMgr_OnInit);
      Notify(&S::HomePagePanel_SetArenaAward_btn);
      engine::Log::Error("解锁竞技场");
      Notify(&S::SceneEventMgr_CheckCombatPower);
    }
  }
  // Reported for new and known cards alike, after the collection has been updated.
  Notify(&S::TaskManager_AddCompletionNum, TaskType::AdvancedStudent, engine::BigInteger(id));
}

// Unlike AddPictorialBookCar_exp, this adds a single point, never raises the level and unlocks no
// avatar. With an UpgradeExp of 10, 9 becomes 10 and a further card leaves it at 10.
void PlayerDataMgr::AddPictorialBookCar(int id) {
  if (!data) return;
  if (!data->CardDataDic) data->CardDataDic = detail::NewDict<int32_t, SaveRef<CardData>>();
  if (SaveRef<CardData> card = GetPictorialBook_id(id)) {
    card->Exp = SaturatingAdd(card->Exp, 1);
    const int most = CardLevel_DataGetter::GetDataBySameID(id, card->star).UpgradeExp;
    if (card->Exp > most) card->Exp = most;
  } else {
    data->CardDataDic->InsertOrAssign(id, std::make_shared<CardData>(id));
    QueueNewCard(id);
  }
  Notify(&S::TaskManager_AddCompletionNum, TaskType::AdvancedStudent, engine::BigInteger(id));
}

// Does not test level or experience, so the caller must decide beforehand whether the step is
// allowed.
void PlayerDataMgr::UpCarStar(int id) {
  SaveRef<CardData> card = GetPictorialBook_id(id);
  if (!card) return;
  card->Exp = 0;
  card->starLv = SaturatingAdd(card->starLv, 1);
  // Every third step raises the star: going from 5 to 6 does, going from 6 to 7 does not. This
  // comes before GrowCardValues, which picks its row by star.
  if (card->starLv % 3 == 0) card->star += 1;
  GrowCardValues(*card);
  Notify(&S::SceneEventMgr_CheckCombatPower);
  if (card->star == 3) GlobalFunction::Ins()->ShowInAppReview();
}

// The trip through a float is exact up to 16777216. Above that, neighbouring integers can merge:
// 16777217 comes back as 16777216.
int PlayerDataMgr::GetRoleCardValue1(int id) {
  SaveRef<CardData> card = GetPictorialBook_id(id);
  return card ? ThroughFloat(card->value1) : 0;
}

int PlayerDataMgr::GetRoleCardValue2(int id) {
  SaveRef<CardData> card = GetPictorialBook_id(id);
  return card ? ThroughFloat(card->value2) : 0;
}

int PlayerDataMgr::GetRoleCardValue3(int id) {
  SaveRef<CardData> card = GetPictorialBook_id(id);
  return card ? ThroughFloat(card->value3) : 0;
}

int PlayerDataMgr::GetRoleCardValue4(int id) {
  SaveRef<CardData> card = GetPictorialBook_id(id);
  return card ? ThroughFloat(card->value4) : 0;
}

int PlayerDataMgr::GetConbatPower(int id) {
  SaveRef<CardData> card = GetPictorialBook_id(id);
  return card ? ThroughFloat(PowerOf(*card)) : 0;
}

namespace {

// Adds in 64 bits and limits the result once at the end, so two cards of 2000000000 give
// 2147483647 rather than a wrapped negative number. Null entries are skipped.
template <class F>
int SumOverCards(const SaveDict<int32_t, SaveRef<CardData>>& cards, F value) {
  if (!cards) return 0;
  int64_t sum = 0;
  for (const auto& [id, card] : *cards)
    if (card) sum += value(*card);
  return ClampToInt(sum);
}

}  // namespace

// The totals add the stored integers directly, without the float rounding of the single-card
// getters, so for large values they can differ from the sum of those getters.
int PlayerDataMgr::GetAllRoleCardValue1() {
  return SumOverCards(GetPictorialBook(), [](const CardData& c) { return int64_t{c.value1}; });
}

int PlayerDataMgr::GetAllRoleCardValue2() {
  return SumOverCards(GetPictorialBook(), [](const CardData& c) { return int64_t{c.value2}; });
}

int PlayerDataMgr::GetAllRoleCardValue3() {
  return SumOverCards(GetPictorialBook(), [](const CardData& c) { return int64_t{c.value3}; });
}

int PlayerDataMgr::GetAllRoleCardValue4() {
  return SumOverCards(GetPictorialBook(), [](const CardData& c) { return int64_t{c.value4}; });
}

int PlayerDataMgr::GetAllConbatPower() {
  SaveDict<int32_t, SaveRef<CardData>> cards = GetPictorialBook();
  if (!cards) {
    engine::Log::Error("未找到巫师信息");
    return 0;
  }
  // Each card is rounded before it is added, so the total matches the sum of the GetConbatPower
  // results until the int limit is reached.
  return SumOverCards(cards, [](const CardData& c) { return int64_t{ThroughFloat(PowerOf(c))}; });
}

int PlayerDataMgr::GetfashionValue() { return GetAllConbatPower(); }

// ---------------------------------------------------------------- avatars

void PlayerDataMgr::UnlockAvatarID(int index, int id, int chapterID) {
  SaveList<int32_t> unlocked = GetUnlockAvatarID();
  if (!unlocked) return;
  // Zero stands for the current chapter. Only kinds 2 and 3 compare the chapter.
  const int chapter = chapterID == 0 ? GetGameChaperId() : chapterID;
  auto isUnlocked = [&](int avatar) {
    return std::find(unlocked->begin(), unlocked->end(), avatar) != unlocked->end();
  };
  for (const ChooseAvatar_PropertyBase& row : ChooseAvatar_DataGetter::GetArray()) {
    // Skipping owned avatars prevents duplicates and lets a repeated call move on: if two rows
    // match the same card, the first call unlocks one and the next call the other.
    if (isUnlocked(row.ID)) continue;
    bool match = false;
    switch (index) {
      case 0:
        // Kind 0 hands out the default avatars. It stays in the loop to collect them all and shows
        // no tip, whereas the other kinds stop at the first new match.
        if (row.AcquiescentIcon == 1) unlocked->push_back(row.ID);
        continue;
      case 1:
        match = row.WizardId == id;
        break;
      case 2:
        match = PairIs(row.Teacher, chapter, id);
        break;
      case 3:
        match = PairIs(row.Monster, chapter, id);
        break;
      default:
        return;
    }
    if (!match) continue;
    unlocked->push_back(row.ID);
    Notify(&S::TipsMgr_UnlockAvatar, row.ID);
    return;
  }
}

SaveList<int32_t> PlayerDataMgr::GetUnlockAvatarID() {
  SaveRef<ArenaTowerSave> arena = GetArenaTowerSave();
  if (!arena) return nullptr;
  if (!arena->unlockAvatarID) arena->unlockAvatarID = detail::NewList<int32_t>();
  return arena->unlockAvatarID;
}

// ---------------------------------------------------------------- arena

SaveRef<ArenaTowerSave> PlayerDataMgr::GetArenaTowerSave() {
  if (!data) return nullptr;
  if (!data->arenaTowerSave) data->arenaTowerSave = std::make_shared<ArenaTowerSave>(kNewRecord);
  return data->arenaTowerSave;
}

SaveRef<ArenaTowerSave> PlayerDataMgr::GetArenaSave() { return GetArenaTowerSave(); }

int PlayerDataMgr::GetCurTowerLayter() {
  SaveRef<ArenaTowerSave> arena = GetArenaTowerSave();
  return arena ? arena->TowerLayer : 0;
}

int PlayerDataMgr::GetCurAreaAvatarID() {
  SaveRef<ArenaTowerSave> arena = GetArenaTowerSave();
  return arena ? arena->avatarID : 0;
}

int PlayerDataMgr::GetChallengesNum() {
  SaveRef<ArenaTowerSave> arena = GetArenaTowerSave();
  return arena ? arena->challengesNum : 0;
}

std::string PlayerDataMgr::GetPlayAreaName() {
  SaveRef<ArenaTowerSave> arena = GetArenaTowerSave();
  if (!arena) return std::string();
  // An unset name is stored as an empty string, so reading it can change the save.
  if (!arena->arenaName) arena->arenaName = std::string();
  return *arena->arenaName;
}

void PlayerDataMgr::SetPlayAreaName(const std::string& _name) {
  if (SaveRef<ArenaTowerSave> arena = GetArenaTowerSave())
    arena->arenaName = engine::ToValidUtf8(_name, kArenaNameMaxLength);
}

void PlayerDataMgr::BeginChallenge() {
  SaveRef<ArenaTowerSave> arena = GetArenaTowerSave();
  if (!arena) return;
  // The count before the deduction decides whether the clock starts. With a maximum of 5, going
  // from 5 to 4 stamps the time and going from 4 to 3 keeps the earlier stamp.
  const int before = arena->challengesNum;
  arena->challengesNum = SaturatingAdd(arena->challengesNum, -1);
  // The refill clock starts with the first challenge spent from a full count.
  if (before == Const_DataGetter::Data().maxChallengesNum) arena->RenovateTime = TimeHelp::Now();
  // Starting with 0 left gives -1, which is logged as it stands and then set back to 0, so a
  // negative count does not stay in the save.
  if (arena->challengesNum < 0) {
    engine::Log::Error("挑战出错，剩余挑战次数" + std::to_string(arena->challengesNum) + ",已修改为0");
    arena->challengesNum = 0;
  }
}

SaveList<SaveRef<RobotData>> PlayerDataMgr::GetRobotDataList() {
  if (!data) return nullptr;
  if (!data->RobotDataList) Notify(&S::RobotMgr_OnInit);
  // Read after the notification, so a list stored by its handler is returned. It is still null if
  // none was stored.
  return data->RobotDataList;
}

// Has no list to offer, so callers must accept null.
SaveArray<SaveRef<FakeAobot>> PlayerDataMgr::GetFakeAobotList() { return nullptr; }

}  // namespace Tovik
