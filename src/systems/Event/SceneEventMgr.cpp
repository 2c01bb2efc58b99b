/*
 * Runs a chapter's six monster encounters on the saved event list. OnStart loads the holders, puts
 * monsters that were already standing back and tops the list up to three shown events; ChangeScene
 * clears that start so that OnStart can run again. In between, Step counts armed events down and
 * hands them to CreateSceneEvent for a spawn point, and EventOver retires a beaten monster and
 * arms its partner through ComputeEventID. Monster id minus one indexes the table rows, holders,
 * items and save list alike, so their orders must agree.
 */
#include "systems/Event/SceneEventMgr.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/MonsterEventItem.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/SceneEvent.hpp"

namespace Tovik {

namespace {

// Without player data the chapter counts as 1, so callers need no null check.
int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

// A chapter the player has already moved on from: it has fewer than the
// records of every chapter reached.
bool InEarlierChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  // With three chapter records a current chapter of 2 gives 2 < 3, an earlier chapter, while 3 is
  // the latest. Missing data gives 1 < 0, so it counts as the latest.
  const size_t records = data && data->chapterData ? data->chapterData->size() : 0;
  return CurChapter() < static_cast<int>(records);
}

// The countdown before an armed monster shows up, from its row of the chapter's table.
float TouchEventCD(int monsterID) {
  const auto& rows = SceneEvent_DataGetter::GetArray(-1);
  // Monster 1 reads row 0. An id outside the table gives 0 seconds, so the event falls due on its
  // next visit in Step.
  const int i = monsterID - 1;
  return i >= 0 && i < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(i)].TouchEventCD : 0.0f;
}

// The partner monster armed when this one is beaten: 1-2, 3-4, 5-6.
int PartnerOf(int monsterID) { return monsterID % 2 == 1 ? monsterID + 1 : monsterID - 1; }

// State, countdown, power and posIndex keep their values. With isShow false, Step passes the event
// over and its posIndex no longer holds a spawn point.
void Clear(SceneMonsterEvent& event) {
  event.RewardType = 0;
  event.isDeath = false;
  event.isShow = false;
}

}  // namespace

std::vector<EventMonsterPos> SceneEventMgr::SpawnPoints() {
  return {{{-14.42f, 1.8f, 109.65f}}, {{-9.57f, 1.8f, 105.88f}}, {{10.32f, 1.8f, 108.63f}},
          {{-26.42f, 1.8f, 109.33f}}, {{28.93f, 1.8f, 79.3f}},   {{-5.2f, 1.8f, 103.19f}}};
}

// Null covers a missing list, a position out of range and an empty entry, so callers test one
// pointer.
SceneMonsterEvent* SceneEventMgr::EventAt(int listIndex) const {
  if (!eventSave || listIndex < 0 || listIndex >= static_cast<int>(eventSave->size())) return nullptr;
  return (*eventSave)[static_cast<size_t>(listIndex)].get();
}

MonsterEventItem* SceneEventMgr::ItemAt(int listIndex) const {
  return listIndex >= 0 && listIndex < static_cast<int>(MonsterIDList.size())
             ? MonsterIDList[static_cast<size_t>(listIndex)].Resolve()
             : nullptr;
}

engine::Object* SceneEventMgr::HolderAt(int listIndex) const {
  return listIndex >= 0 && listIndex < static_cast<int>(Monster.size())
             ? Monster[static_cast<size_t>(listIndex)].Resolve()
             : nullptr;
}

void SceneEventMgr::Init() {
  // Old holders go first and both reference lists are emptied, so a repeated Init does not leave a
  // second set in the scene.
  for (const engine::Ref<engine::Object>& holder : Monster)
    if (engine::Object* o = holder.Resolve()) engine::Destroy(o);
  Monster.clear();
  MonsterIDList.clear();
  monsterCreatePos_1 = SpawnPoints();

  AssetMgr& assets = *AssetMgr::Ins();
  std::vector<engine::Transform*> models;
  const int chapter = CurChapter();
  if (chapter == 1 || chapter == 2) {
    // The number is appended to the prefix: monster 3 loads "monster_3" in chapter 1 and
    // "monster_23" in chapter 2.
    const std::string prefix = chapter == 1 ? "monster_" : "monster_2";
    for (int i = 1; i <= kEventCount; ++i) models.push_back(assets.LoadGameobj(prefix + std::to_string(i)));
  } else {
    engine::Log::Error("待处理");
  }

  const auto& rows = SceneEvent_DataGetter::GetArray(-1);
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Transform* holder = assets.LoadGameobj("Monster_Basic");
    if (!holder) {
      // Empty references keep the place, so monster 4 stays at index 3 even if an earlier holder
      // failed to load.
      Monster.emplace_back();
      MonsterIDList.emplace_back();
      continue;
    }
    engine::Transform* model = i < models.size() ? models[i] : nullptr;
    if (model) {
      model->SetParent(holder, false);
      model->SetAsFirstSibling();
      holder->object()->tag = TagMgr::GetTag(TagType::Monster);
    }
    MonsterEventItem* item = holder->GetComponent<MonsterEventItem>();
    Monster.emplace_back(holder->object());
    MonsterIDList.emplace_back(item);
    // OnInit gets the monster id, one above the index. The holder is then hidden until
    // CreateSceneEvent activates it.
    if (item) item->OnInit(static_cast<int>(i) + 1);
    holder->object()->SetActive(false);
    holder->SetParent(transform(), false);
  }
  // Models no holder took (a table shorter than six rows) are not left in the scene.
  for (size_t i = rows.size(); i < models.size(); ++i)
    if (models[i]) engine::Destroy(models[i]->object());
}

void SceneEventMgr::OnStart() {
  // Once started, further calls do nothing. The early returns below leave isPause set, so a later
  // call tries again.
  if (!isPause) return;
  const int chapter = CurChapter();
  if (chapter < 1) return;
  // Chapter 1 waits for enough shop rooms; later chapters skip this check.
  if (chapter == 1) {
    const auto shops = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
    const int count = shops ? static_cast<int>(shops->size()) : 0;
    if (count < Const_DataGetter::Data().unlockMonsterEventRoomId) return;
  }
  if (!HolderAt(0)) Init();
  eventSave = PlayerDataMgr::Ins()->GetScenEventSave(-1);
  if (!eventSave) return;

  for (EventMonsterPos& p : monsterCreatePos_1) p.isCan = true;
  int next = 0;
  // Standing monsters get provisional points 0, 1, 2 and so on, and other events lose their old
  // index. CreateSceneEvent then draws anew for one event at a time while the rest keep theirs
  // reserved: with three standing, the first can land on 0, 3, 4 or 5.
  for (const SaveRef<SceneMonsterEvent>& e : *eventSave) {
    if (!e) continue;
    if (e->isShow && e->eventState == EventState::ES_SettlementIng &&
        next < static_cast<int>(monsterCreatePos_1.size())) {
      e->posIndex = next;
      monsterCreatePos_1[static_cast<size_t>(next++)].isCan = false;
    } else {
      e->posIndex = -1;
    }
  }
  for (const SaveRef<SceneMonsterEvent>& e : *eventSave)
    if (e && e->isShow && e->eventState == EventState::ES_SettlementIng && !CreateSceneEvent(*e))
      engine::Log::Error("创建场景事件失败");
  // Finished events must be hidden before the count below, or they would take up places among the
  // three.
  for (const SaveRef<SceneMonsterEvent>& e : *eventSave)
    if (e && e->isShow && e->eventState == EventState::ES_Over) e->isShow = false;

  if (!InEarlierChapter()) {
    auto shown = [this] {
      int n = 0;
      for (const SaveRef<SceneMonsterEvent>& e : *eventSave) n += e && e->isShow ? 1 : 0;
      return n;
    };
    // Each pass turns one hidden event into a shown one, so the loop ends at three or when none is
    // left to arm.
    while (shown() < 3) {
      engine::Log::Error("事件少于3");
      if (!ArmWeakestHidden()) break;
    }
  } else {
    // In an earlier chapter waiting events are closed and none is armed; monsters already standing
    // are left alone.
    for (const SaveRef<SceneMonsterEvent>& e : *eventSave) {
      if (!e || e->eventState != EventState::ES_Start) continue;
      e->isShow = false;
      e->eventState = EventState::ES_Over;
    }
  }
  isPause = false;
}

// Needs a non-null eventSave, which OnStart has checked. Hidden powers of 50, 30 and 30 pick the
// second, as an equal one does not replace it.
bool SceneEventMgr::ArmWeakestHidden() {
  SceneMonsterEvent* weakest = nullptr;
  for (const SaveRef<SceneMonsterEvent>& e : *eventSave)
    if (e && !e->isShow && (!weakest || e->cambatCapacity < weakest->cambatCapacity)) weakest = e.get();
  if (!weakest) return false;
  weakest->isShow = true;
  weakest->eventState = EventState::ES_Start;
  weakest->startDownTime = TouchEventCD(weakest->monsterID);
  return true;
}

void SceneEventMgr::Update() { Step(engine::Time::deltaTime()); }

void SceneEventMgr::Step(float dt) {
  if (isPause) return;
  if (!eventSave) {
    eventSave = PlayerDataMgr::Ins()->GetScenEventSave(-1);
    return;
  }
  if (eventSave->empty()) return;
  // The index moves before it is read, so the first visit is position 1. At 60 frames a second
  // each of six events is visited every 0.1 s and loses 6/60 = 0.1 s.
  index = index + 1 >= static_cast<int>(eventSave->size()) ? 0 : index + 1;
  SceneMonsterEvent* event = EventAt(index);
  if (!event || !event->isShow || event->eventState != EventState::ES_Start) return;
  // Six events are visited in turn, so each countdown moves six frames' worth.
  event->startDownTime -= 6.0f * dt;
  if (event->startDownTime > 0) return;
  const int chapter = CurChapter();
  // Chapters above 2 need no card. Up to 2 the card id joins both numbers: monster 3 in chapter 2
  // looks up 2003.
  const bool owned = chapter > 2 || PlayerDataMgr::Ins()->GetPictorialBook_id(event->monsterID + chapter * 1000);
  if (owned)
    CreateSceneEvent(*event);
  else
    event->startDownTime = kRetryTime;
}

bool SceneEventMgr::CreateSceneEvent(SceneMonsterEvent& event) {
  // Occupation is rebuilt from the other shown events on each call, so no step has to release a
  // point when a monster leaves. This event is left out and may draw its old point again.
  for (EventMonsterPos& p : monsterCreatePos_1) p.isCan = true;
  if (eventSave)
    for (const SaveRef<SceneMonsterEvent>& e : *eventSave)
      if (e && e.get() != &event && e->isShow && e->posIndex >= 0 &&
          e->posIndex < static_cast<int>(monsterCreatePos_1.size()))
        monsterCreatePos_1[static_cast<size_t>(e->posIndex)].isCan = false;
  event.posIndex = -1;
  if (!event.isShow) {
    engine::Log::Error("生成摄魂怪错误");
    return false;
  }
  // Set before the holder lookup, so the countdown ends even if no model exists; the next full
  // OnStart tries such an event again.
  event.eventState = EventState::ES_SettlementIng;
  const int i = event.monsterID - 1;
  engine::Object* holder = HolderAt(i);
  if (!holder) {
    engine::Log::Error("模型未实例化:" + std::to_string(i));
    return false;
  }
  holder->SetActive(true);
  MonsterEventItem* item = ItemAt(i);
  if (CurChapter() <= 3) {
    randIndex.clear();
    for (size_t p = 0; p < monsterCreatePos_1.size(); ++p)
      if (monsterCreatePos_1[p].isCan) randIndex.push_back(static_cast<int>(p));
    if (randIndex.empty()) {
      engine::Log::Error("没有空余地方放了");
    } else {
      const int point = randIndex[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(randIndex.size())))];
      monsterCreatePos_1[static_cast<size_t>(point)].isCan = false;
      event.posIndex = point;
      holder->transform()->SetLocalPosition(monsterCreatePos_1[static_cast<size_t>(point)].pos);
    }
    if (item) item->Init();
  }
  if (item) {
    item->cambatPower = event.cambatCapacity;
    item->SetCambatPower();
  }
  return true;
}

void SceneEventMgr::EventOver(int deathID) {
  // deathID 3 is list position 2. EventAt checks the range itself, so the lookup can precede the
  // test below.
  SceneMonsterEvent* event = EventAt(deathID - 1);
  if (deathID < 1 || deathID > kEventCount || !eventSave || eventSave->size() < kEventCount ||
      Monster.size() < kEventCount || !event) {
    engine::Log::Error("EventOver: no monster event " + std::to_string(deathID));
    return;
  }
  if (MonsterEventItem* item = ItemAt(deathID - 1)) item->BeginShoping();
  if (engine::Object* holder = HolderAt(deathID - 1)) holder->SetActive(false);
  event->eventState = EventState::ES_Over;
  event->IsDeath();
  ComputeEventID(*event);
}

int SceneEventMgr::ComputeEventID(SceneMonsterEvent& event) {
  // In an earlier chapter no partner replaces the beaten monster.
  if (InEarlierChapter()) {
    Clear(event);
    return 0;
  }
  const int partnerID = PartnerOf(event.monsterID);
  SceneMonsterEvent* partner = EventAt(partnerID - 1);
  if (event.monsterID < 1 || event.monsterID > kEventCount || !partner) {
    engine::Log::Error("ComputeEventID: no partner for monster " + std::to_string(event.monsterID));
    Clear(event);
    return 0;
  }
  PlayerDataMgr::ArmMonster(*partner, partnerID, PlayerDataMgr::Ins()->GetAllConbatPower());
  Clear(event);
  // Written after ArmMonster, so these values stand whatever that call stored. Beating 3 arms 4
  // and returns position 3.
  partner->eventState = EventState::ES_Start;
  partner->startDownTime = TouchEventCD(partnerID);
  partner->isShow = true;
  return partnerID - 1;
}

void SceneEventMgr::CheckCombatPower() {
  for (const engine::Ref<MonsterEventItem>& ref : MonsterIDList)
    if (MonsterEventItem* item = ref.Resolve()) item->SetCambatPower();
}

void SceneEventMgr::ChangeScene() {
  // The next start has to fetch the list afresh, and isPause stops Step until OnStart has run
  // again.
  eventSave = nullptr;
  isPause = true;
}

ENGINE_COMPONENT_DEFINE(SceneEventMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(SceneEventMgr)

}  // namespace Tovik
