/*
 * Turns sales, mood changes, unlocks and upgrades into pop-ups, particle bursts and camera moves.
 * OnInit has to load the chapter's anchor set first, because the upgrade methods look up their
 * points in it and draw nothing while it is missing. Those methods pick one point for the camera
 * and a list of points for the bursts, addressed by room index and by stage, item or seat. An
 * unlock instead goes through CameraExcursion with a callback that opens the room once the camera
 * arrives.
 */
#include "mall/Scene/EffectMgr.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Calls.hpp"
#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Coroutine.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/EffectPrefab.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/ToiletsBasic.hpp"

namespace Tovik {

namespace {

using Ts = SceneModelEffertPos::Ts;

const engine::Vec3 kAnchorSetPosition{-3.0f, 0.0f, 9.97f};

// Gives null for a negative index or one past the end, so a short list in the scene data costs an
// effect and not a crash. The pointer goes into the vector itself and is good only while that
// vector is left unchanged.
template <class V>
const V* At(const std::vector<V>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}

// Accepts a null list so that the result of At can be passed straight in: Point(At(rooms, r), i)
// is null when either index misses.
engine::Transform* Point(const Ts* list, int index) {
  const SceneModelEffertPos::T* t = list ? At(*list, index) : nullptr;
  return t ? t->Resolve() : nullptr;
}

// The column may be absent or shorter than expected. Callers pass -1 as the fallback, which
// matches no level of 0 or more, so a missing entry triggers nothing.
template <class T>
T Entry(const std::optional<std::vector<T>>& arr, size_t i, T fallback) {
  return arr && i < arr->size() ? (*arr)[i] : fallback;
}

// A missing level reads as 0. Callers that subtract 1 to get a list index then ask for -1, which
// Point turns into null.
int ArrayAt(const SaveArray<int32_t>& arr, size_t i) { return arr && i < arr->size() ? (*arr)[i] : 0; }

void Burst(const engine::Transform* at) {
  if (at) PoolMgr::Ins()->Spawn(EffectMgr::kBurst, nullptr, at->position());
}

// A burst at each of the first `count` points (every point for a negative count).
void BurstEach(const Ts* points, int count = -1) {
  if (!points) return;
  // A count above the list size stops at the end of the list, and 0 spawns nothing. With 5 points
  // and a count of 3, points 0, 1 and 2 burst.
  for (size_t i = 0; i < points->size() && (count < 0 || static_cast<int>(i) < count); ++i)
    Burst((*points)[i].Resolve());
}

// A null target leaves the camera alone, so callers can pass the result of Point unchecked.
void Focus(engine::Transform* target) {
  if (target) CameraExcursion::Ins()->MoveCameOnPanel(target);
}

// The kinds whose unlock opens a room in RoomMgrController. For the rest the sequence ends with
// the burst.
std::optional<RoomType> UnlockedType(CamToTrans kind) {
  switch (kind) {
    case CamToTrans::CamTo_ShopRoom:
      return RoomType::ShopRoom;
    case CamToTrans::CamTo_Vending:
      return RoomType::vending;
    case CamToTrans::CamTo_Toilets:
      return RoomType::Wc;
    case CamToTrans::CamTo_Live:
      return RoomType::liveRoom;
    case CamToTrans::CamTo_promote:
      return RoomType::Promote;
    case CamToTrans::CamTo_PhotoStudio:
      return RoomType::PhotoStudio;
    case CamToTrans::CamTo_TStage:
      return RoomType::T_Stage;
    default:
      return std::nullopt;
  }
}

// Falls back to chapter 1 while there is no save data, so OnInit can still form an anchor set
// name.
int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

engine::Routine WaitThreeSeconds() { co_await engine::WaitSeconds(3.0f); }

}  // namespace

// A null parent puts the pop-up at the world origin. The result is also null when the pooled
// object has no EffectPrefab, so callers test it before playing.
EffectPrefab* SpawnPopup(const char* name, const engine::Transform* parent) {
  engine::Transform* canvas = WordUIMgr::Ins()->transform();
  const engine::Vec3 at = parent ? parent->position() : engine::Vec3::zero;
  engine::Transform* popup = PoolMgr::Ins()->Spawn(name, canvas, at);
  if (!popup) return nullptr;
  popup->SetLocalRotation(engine::Quat::identity);
  return popup->object()->GetComponent<EffectPrefab>();
}

SceneModelEffertPos* EffectMgr::ModelEffPos() const { return _ModelEffPos.Resolve(); }

void EffectMgr::OnInit() {
  // Repeated calls do nothing while a set is alive. The chapter is read only when loading, so a
  // change of chapter is not picked up until the current set is gone.
  if (ModelEffPos()) return;
  const std::string name = "SceneModelEffertPos_" + std::to_string(CurChapter());
  engine::Transform* loaded = AssetMgr::Ins()->LoadGameobj(name);
  SceneModelEffertPos* set = loaded ? loaded->object()->GetComponent<SceneModelEffertPos>() : nullptr;
  if (!set) {
    engine::Log::Error("EffectMgr: no anchor set " + name);
    return;
  }
  _ModelEffPos = set;
  loaded->SetParent(transform());
  set->OnInit();
  loaded->SetPosition(kAnchorSetPosition);
}

// The gold is credited before the pop-up is requested, so the player is paid even when the pool
// returns nothing.
void EffectMgr::PlayShoppingGoldEff(int roomIndex, engine::Transform* _parent, const engine::BigInteger& _money) {
  MusicSup::Ins()->Play3DEffect(static_cast<RoomId>(roomIndex));
  PlayerDataMgr::Ins()->SetGold(_money, false, -1);
  PlayGoldPopup(_parent, _money);
}

void EffectMgr::PlayGoldPopup(engine::Transform* _parent, const engine::BigInteger& _money) {
  if (EffectPrefab* popup = SpawnPopup("MoneyPool_Eff", _parent)) popup->PlayEff(_money);
}

// The mood change is applied first and does not depend on the pop-up. A value of 0 or below still
// spawns one, but PlayEff then hides its text and plays just the particles.
void EffectMgr::PlayMoodEff(int moodValue, engine::Transform* _parent) {
  PlayerDataMgr::Ins()->SetMood(moodValue, -1);
  if (EffectPrefab* popup = SpawnPopup("Mood_Eff", _parent)) popup->PlayEff(engine::BigInteger(moodValue));
}

void EffectMgr::PlayUnlockRoomEff(int index, int roomId, CamToTrans _roomType, engine::Object* _parent) {
  UIMgr::Ins()->ShowUI("CoveringPanel", std::make_shared<CoveringPanelData>(kCoveringSeconds));
  // The callback runs after the glide, when either object may have been destroyed, so it holds
  // Refs and resolves them on arrival instead of keeping raw pointers.
  const engine::Ref<EffectMgr> self(this);
  const engine::Ref<engine::Object> parent(_parent);
  auto arrived = [self, parent, index, _roomType] {
    EffectMgr* me = self.Resolve();
    // Not while the scene itself goes: the save holds the room for the next load.
    if (!me || me->object()->IsPendingDestroy()) return;
    // If the parent has gone by now, the burst falls back to the world origin and the room is
    // still unlocked.
    const engine::Object* at = parent.Resolve();
    PoolMgr::Ins()->Spawn("room_eff", nullptr, at ? at->transform()->position() : engine::Vec3::zero);
    if (std::optional<RoomType> type = UnlockedType(_roomType)) RoomMgrController::Ins()->UnlockRoom(*type, index);
  };
  // A kind whose glide never calls back shows its burst at once.
  if (!CameraExcursion::CallsBack(_roomType)) {
    // The glide gets no callback here, because arrived() is called directly on the next line and
    // must run once.
    ChangeCamPos(_roomType, index, nullptr);
    arrived();
    return;
  }
  ChangeCamPos(_roomType, index, std::move(arrived));
}

void EffectMgr::ChangeCamPos(CamToTrans _eff, int index, std::function<void()> UnlockClassRoom) {
  CameraExcursion::Ins()->UpdateChangeCamPos(_eff, index, false, std::move(UnlockClassRoom));
}

void EffectMgr::UpShopRoomEff(int roomIndex, const ClassRoomSave& save) {
  const int L = save.roomLevel;
  // Stages come every ten levels; at other levels there is no sound, focus or burst.
  if (L % 10 != 0) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_roomAdvanced);
  const SceneModelEffertPos* a = ModelEffPos();
  if (!a) return;
  // The stage indexes both the look points and the burst lists: level 30 gives stage 3. A stage
  // past the look list ends the method before any burst, including the chairs.
  const int s = L / 10;
  const Ts* looks = At(a->upShopRoomLookArr, roomIndex);
  if (!looks || s >= static_cast<int>(looks->size())) return;
  Focus(Point(looks, s));
  const std::vector<Ts>* stages = At(a->ShopRoomArr, roomIndex);
  if (stages && s < static_cast<int>(stages->size())) BurstEach(At(*stages, s));
  if (roomIndex < 0 || roomIndex >= ClassRoomBasic_DataGetter::GetArrayLenth()) return;
  const auto& change = ClassRoomBasic_DataGetter::GetDataByIndex(roomIndex).ChairChangeLv;
  // Entry 0 is never compared, and entry 2 counts only when the column holds exactly three values.
  // With {1, 20, 50}, levels 20 and 50 change the seats.
  const bool seatsChange = L == Entry(change, 1, -1) || (change && change->size() == 3 && L == Entry(change, 2, -1));
  // Only the chairs in use burst: the first CurSitCount points of the room's list.
  if (seatsChange) BurstEach(At(a->ShopRoomChairList, roomIndex), save.CurSitCount);
}

void EffectMgr::UnlockRoomSitEff(int roomIndex, int level) {
  const SceneModelEffertPos* a = ModelEffPos();
  // Levels count from 1 and the list from 0, so level 1 is chair 0. Level 0 gives index -1 and
  // ends in the null check.
  engine::Transform* seat = a ? Point(At(a->ShopRoomChairList, roomIndex), level - 1) : nullptr;
  if (!seat) return;
  Focus(seat);
  Burst(seat);
}

void EffectMgr::UnlockToiletSitEff(const ToiletSave& save) {
  const SceneModelEffertPos* a = ModelEffPos();
  engine::Transform* stall = a ? Point(&a->ToiletsChairList, ArrayAt(save.Level, 0) - 1) : nullptr;
  if (!stall) return;
  Focus(stall);
  Burst(stall);
}

void EffectMgr::UpPhotoStudioEff(const PhotoStudioSave& save) {
  const int L = save.roomLevel;
  // Level 100 is left out on purpose of the every-ten rule, so the last stage shown here is index
  // 9, for level 90, as long as levels stay at or below 100.
  if (L % 10 != 0 || L == 100) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_roomAdvanced);
  const SceneModelEffertPos* a = ModelEffPos();
  if (!a) return;
  Focus(Point(&a->upphotoRoomLookList, L / 10));
  BurstEach(At(a->photoRoomArr, L / 10));
}

void EffectMgr::UnlockPhotoStudioSitEff(int level) {
  const SceneModelEffertPos* a = ModelEffPos();
  engine::Transform* seat = a ? Point(&a->photoRoomChairList, level - 1) : nullptr;
  if (!seat) return;
  Focus(seat);
  Burst(seat);
}

void EffectMgr::UpLiveRoomEff(int roomIndex, int probIndex, const LiveRoomSave& roomSave) {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_roomAdvanced);
  const SceneModelEffertPos* a = ModelEffPos();
  if (!a) return;
  Focus(Point(At(a->upliveRoomLookArr, roomIndex), probIndex));
  // Item 1 has no burst list of its own. It bursts at the open seats, Level[0] of them, and only
  // when Level[1] equals entry 1 or 2 of the config column; at other levels the sound and the
  // focus are all that happens.
  if (probIndex == 1) {
    if (roomIndex < 0 || roomIndex >= LiveRoomBase_DataGetter::GetArrayLenth()) return;
    const auto& change = LiveRoomBase_DataGetter::GetDataByIndex(roomIndex).changeSitTimelv;
    const int timeLevel = ArrayAt(roomSave.Level, 1);
    if (timeLevel == Entry(change, 1, -1) || timeLevel == Entry(change, 2, -1))
      BurstEach(At(a->liveRoomChairList, roomIndex), ArrayAt(roomSave.Level, 0));
    return;
  }
  const std::vector<Ts>* items = At(a->liveRoomArr, roomIndex);
  if (items) BurstEach(At(*items, probIndex));
}

void EffectMgr::UnlockLiveRoomSitEff(int roomIndex, int level) {
  const SceneModelEffertPos* a = ModelEffPos();
  engine::Transform* place = a ? Point(At(a->liveRoomChairList, roomIndex), level - 1) : nullptr;
  if (!place) return;
  Focus(place);
  Burst(place);
}

void EffectMgr::UnlockParkingLotEff(int level) {
  const SceneModelEffertPos* a = ModelEffPos();
  engine::Transform* point = a ? Point(&a->LoikParkingLot, level - 1) : nullptr;
  if (!point) return;
  Focus(point);
  Burst(point);
}

void EffectMgr::UnlockParkingLotEff2(int level) {
  // Looks at the first CamTo_parking point whatever the level, and adds no burst.
  if (const SceneModelEffertPos* a = ModelEffPos()) Focus(Point(&a->CamTo_parking, 0));
}

void EffectMgr::UnlockWcProb(int index, const ToiletSave& roomSave) {
  const SceneModelEffertPos* a = ModelEffPos();
  if (!a) return;
  engine::Transform* look = a->Lookwc.Resolve();
  const int open = ArrayAt(roomSave.Level, 0);
  if (index == 1) {
    const auto& change = ToiletsBasic_DataGetter::GetDataByID(1).changeSitTimelv;
    const int timeLevel = ArrayAt(roomSave.Level, 1);
    // Unlike item 1 of a live room, a level that does not change the stalls returns before the
    // camera moves.
    if (timeLevel != Entry(change, 1, -1) && timeLevel != Entry(change, 2, -1)) return;
    Focus(look);
    BurstEach(At(a->wcEffList, 1), open);
  } else if (index == 2 || index == 4) {
    // Items 2 and 4 are viewed from the look point's first child, and burst at every point of
    // their list. The other items use the look point itself and stop after the number of open
    // stalls.
    Focus(look && look->childCount() > 0 ? look->GetChild(0) : nullptr);
    BurstEach(At(a->wcEffList, index));
  } else {
    Focus(look);
    BurstEach(At(a->wcEffList, index), open);
  }
}

void EffectMgr::GreneAdminiModel() { engine::StartCoroutine(this, WaitThreeSeconds()); }

void EffectMgr::Update() {
  const GameConfig* config = GameConfig::GameSetting();
  if (!config || !config->IsDebugModel()) return;
  engine::Engine* running = engine::Engine::Current();
  if (!running || !running->input().GetKeyDown(engine::KeyCode::Space)) return;
  if (const SceneModelEffertPos* a = ModelEffPos()) Focus(a->testPos.Resolve());
}

ENGINE_COMPONENT_DEFINE(EffectMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(EffectMgr)

}  // namespace Tovik
