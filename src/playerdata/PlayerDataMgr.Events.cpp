/*
 * Manages the timed and random events of a chapter: the alternating special event, the touch
 * offers and the six monster events. Each group lives in the chapter's save and is created or
 * repaired when its getter is called, so callers should go through the getters. Monster events are
 * scaled to the player's total card power at the moment they are armed. They do not follow later
 * growth until they are armed again.
 */
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "tables/gen/EventType2.hpp"
#include "tables/gen/Monster1.hpp"
#include "tables/gen/Monster2.hpp"
#include "tables/gen/Monster3.hpp"
#include "tables/gen/Monster4.hpp"
#include "tables/gen/Monster5.hpp"
#include "tables/gen/Monster6.hpp"
#include "tables/gen/SpecialEvent.hpp"

namespace Tovik {

using detail::Notify;
using S = PlayerDataServices;

namespace {

// Matches the cases 1 to 6 in ArmMonster. InitSceneEvent also reaches index 4 directly, so the
// count cannot drop below 5 without changing it.
constexpr int kMonsterEventCount = 6;

// Arms a shown monster event from its monster table: the last row whose
// lowest power the player reaches sets the reward kind and a power spread
// around the player's; below every row, row 0's lowest power is asked.
template <class Getter>
void ArmFrom(SceneMonsterEvent& event, int power) {
  const auto& rows = Getter::GetArray(-1);
  // The scan runs to the end and the last fitting row wins, so thresholds should rise down the
  // table. With 100, 300 and 600, a power of 450 selects row 1. A power of 50 leaves b at -1, so
  // row 0 supplies the reward and its 100 becomes the asked power.
  int b = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[i].NeedCombatLowe <= power) b = i;
  const auto& row = Getter::GetDataByIndex(b == -1 ? 0 : b, -1);
  event.RewardType = row.RewardGold;
  event.cambatCapacity = b == -1
                             ? Getter::GetDataByIndex(0, -1).NeedCombatLowe
                             : detail::SaturatingAdd(power, engine::Random::Range(row.DownFloating, row.UpFloating));
  event.isShow = true;
}

}  // namespace

// Each monster has its own table type, so the id has to be turned into a template argument here.
// An id outside 1 to 6 returns false and leaves the event untouched. The event's monsterID is not
// set, so the caller must keep it in step.
bool PlayerDataMgr::ArmMonster(SceneMonsterEvent& event, int monsterID, int power) {
  switch (monsterID) {
    case 1:
      ArmFrom<Monster1_DataGetter>(event, power);
      return true;
    case 2:
      ArmFrom<Monster2_DataGetter>(event, power);
      return true;
    case 3:
      ArmFrom<Monster3_DataGetter>(event, power);
      return true;
    case 4:
      ArmFrom<Monster4_DataGetter>(event, power);
      return true;
    case 5:
      ArmFrom<Monster5_DataGetter>(event, power);
      return true;
    case 6:
      ArmFrom<Monster6_DataGetter>(event, power);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- special event

SaveRef<SpecialEventSave> PlayerDataMgr::GetSpecialEventSave(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) {
    engine::Log::Error("为获取事件信息");
    return nullptr;
  }
  if (!chapter->specialEventSave) chapter->specialEventSave = std::make_shared<SpecialEventSave>(kNewRecord);
  return chapter->specialEventSave;
}

void PlayerDataMgr::ChangeSpecialEvent(int chapterID) {
  SaveRef<SpecialEventSave> event = GetSpecialEventSave(chapterID);
  if (!event) return;
  // Event2 and Event1 alternate, starting with Event2. A saved kind outside
  // that cycle (read from the file) starts it again rather than counting on
  // into values that name no kind.
  switch (event->eventType) {
    case SpecialEventType::ST_Start:
      event->eventType = SpecialEventType::ST_Event2;
      break;
    case SpecialEventType::ST_Event2:
      event->eventType = SpecialEventType::ST_Event1;
      break;
    default:
      event->eventType = SpecialEventType::ST_Event2;
      break;
  }
  // Runs after the switch, because the new kind decides which index and waiting time are drawn.
  RandEventIdex(event->eventType, *event);
  event->Init();
  Notify(&S::HomePagePanel_BeginSpecialEvent, false);
}

// ST_Event2 takes a random index into EventType2 and its waiting time from row 1 of SpecialEvent.
// Any other kind uses index 0 and the time of row 0, so the order of those two rows matters.
void PlayerDataMgr::RandEventIdex(SpecialEventType _type, SpecialEventSave& _eventSave) {
  if (_type == SpecialEventType::ST_Event2) {
    _eventSave.eventIndex = engine::Random::Range(0, EventType2_DataGetter::GetArrayLenth(-1));
    _eventSave.waitDisposeTime = static_cast<float>(SpecialEvent_DataGetter::GetDataByIndex(1, -1).MaintainTime);
  } else {
    _eventSave.eventIndex = 0;
    _eventSave.waitDisposeTime = static_cast<float>(SpecialEvent_DataGetter::GetDataByIndex(0, -1).MaintainTime);
  }
}

// ---------------------------------------------------------------- touch offers

SaveDict<TouchAdType, SaveRef<TouchAdSave>> PlayerDataMgr::GetAllTouchAdSaveList(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) {
    engine::Log::Error("未找到点触广告:" + std::to_string(chapterID));
    return nullptr;
  }
  if (!chapter->touchAdSave) chapter->touchAdSave = detail::NewDict<TouchAdType, SaveRef<TouchAdSave>>();
  for (TouchAdType type : {TouchAdType::T_Reward, TouchAdType::T_AddCustomer, TouchAdType::T_Celebration}) {
    // An entry that is already present is kept, so the state of a running offer survives repeated
    // calls.
    SaveRef<TouchAdSave>& entry = *chapter->touchAdSave->TryEmplace(type, nullptr).first;
    // A null entry read from a file counts as missing.
    if (!entry) entry = std::make_shared<TouchAdSave>(type);
  }
  return chapter->touchAdSave;
}

// Only looks, unlike GetAllTouchAdSaveList: a missing dictionary, a missing entry or a null one
// counts as no celebration, and nothing is created.
bool PlayerDataMgr::CheckUpRevenue(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter || !chapter->touchAdSave) return false;
  const SaveRef<TouchAdSave>* celebration = chapter->touchAdSave->Find(TouchAdType::T_Celebration);
  return celebration && *celebration && (*celebration)->touchAdState == TouchAdState::inProgress;
}

bool PlayerDataMgr::CheckAddSpeed(int) { return false; }

// ---------------------------------------------------------------- monster events

SaveList<SaveRef<SceneMonsterEvent>> PlayerDataMgr::GetScenEventSave(int chapterID) {
  SaveRef<ChapterData> chapter = RequireChapter(chapterID, "GetScenEventSave");
  if (!chapter) return nullptr;
  if (!chapter->monsterEventList) chapter->monsterEventList = detail::NewList<SaveRef<SceneMonsterEvent>>();
  // Fewer than six events or a single null entry counts as damage. The whole list is then rebuilt,
  // which also drops the progress of the intact entries.
  bool damaged = chapter->monsterEventList->size() < kMonsterEventCount;
  for (const SaveRef<SceneMonsterEvent>& event : *chapter->monsterEventList) damaged = damaged || !event;
  if (damaged) InitSceneEvent(chapterID);
  return chapter->monsterEventList;
}

void PlayerDataMgr::InitSceneEvent(int chapterID) {
  SaveRef<ChapterData> chapter = GetChapterData(chapterID);
  if (!chapter) return;
  if (!chapter->monsterEventList) chapter->monsterEventList = detail::NewList<SaveRef<SceneMonsterEvent>>();
  auto& events = *chapter->monsterEventList;
  // Emptied in place rather than replaced, so anyone already holding the shared list sees the new
  // events.
  events.clear();
  for (int monster = 1; monster <= kMonsterEventCount; ++monster) {
    auto event = std::make_shared<SceneMonsterEvent>(kNewRecord);
    event->monsterID = monster;
    event->isFirst = false;
    events.push_back(event);
  }
  // Taken once, so the three events armed below are measured against the same power.
  const int power = GetAllConbatPower();
  // Monster n sits at index n - 1. Only monsters 1, 3 and 5 are armed at the start; 2, 4 and 6
  // stay as created until ArmMonster is called for them.
  ArmMonster(*events[0], 1, power);
  ArmMonster(*events[2], 3, power);
  ArmMonster(*events[4], 5, power);
}

}  // namespace Tovik
