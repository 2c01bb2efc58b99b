#include "playerdata/CheckPlayerDataMgr.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgrDetail.hpp"
#include "playerdata/RoomRules.hpp"
#include "tables/gen/AdcancerUpMsg.hpp"
#include "tables/gen/Advancer.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomSit.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/LiveRoomServerTime.hpp"
#include "tables/gen/ParkingLot1F.hpp"
#include "tables/gen/ParkingLot2F.hpp"
#include "tables/gen/PhotoStudioSit.hpp"
#include "tables/gen/PhotoStudioTime.hpp"
#include "tables/gen/TStageUp.hpp"
#include "tables/gen/Worker.hpp"

namespace Tovik {

namespace {

using rooms::Clamp;

// The table caps worker levels at 5: five skill slots, one per level from 2 on.
constexpr int kMaxWorkerLevel = 5;

SaveRef<ChapterData> Current() { return PlayerDataMgr::Ins()->GetChapterData(-1); }

void RepairClassRoom(ClassRoomSave& room) {
  const ClassRoomBasic_PropertyBase& b = ClassRoomBasic_DataGetter::GetDataByID(room.id);
  room.roomLevel = Clamp(room.roomLevel, 1, rooms::kMaxRoomLevel);
  room.CurSitCount = Clamp(room.CurSitCount, 1, ClassRoomSit_DataGetter::GetDataByID(room.id).MaxSitCount);
  if (!room.worker) room.worker = std::make_shared<WorkerSave>(room.id);
  // The worker's level is bounded before it bounds the skill copy below.
  const int workerCap = std::min(Worker_DataGetter::GetDataByID(room.id).maxLevel, kMaxWorkerLevel);
  room.worker->lv = Clamp(room.worker->lv, 0, workerCap);

  PlayerDataMgr::ComputUpRoomGold(room);
  const int w = room.worker->lv;
  if (room.roomLevel >= 2 && w >= 2 && room.skillId) {
    // Each worker level from 2 on unlocks the skill at its position.
    const int slots = std::min({w - 1, 5, rooms::Length(b.skillID), static_cast<int>(room.skillId->size())});
    for (int i = 0; i < slots; ++i) (*room.skillId)[static_cast<size_t>(i)] = (*b.skillID)[static_cast<size_t>(i)];
  }

  PlayerDataMgr::CheckCurTime(room);  // maxTimeLev from the table in use
  room.TimeLevel = Clamp(room.TimeLevel, 1, room.maxTimeLev);
  PlayerDataMgr::CheckCurTime(room);
  // Which time stars the room has had; the stars themselves are not touched.
  const float max = static_cast<float>(room.maxTimeLev);
  const float level = static_cast<float>(room.TimeLevel);
  room.upTimeAddStar = std::make_shared<engine::nrbf::Array<bool>>(std::initializer_list<bool>{
      max * 0.25f < level, max * 0.5f < level, max * 0.75f < level, room.TimeLevel >= room.maxTimeLev});
}

void RepairLiveRoom(LiveRoomSave& room) {
  const LiveRoomBase_PropertyBase& base = LiveRoomBase_DataGetter::GetDataByID(room.id);
  const LiveRoomServerTime_PropertyBase& t = LiveRoomServerTime_DataGetter::GetDataByID(room.id);
  if (int32_t* places = rooms::At(room.Level, 0)) *places = Clamp(*places, 1, base.MaxSeatCount);
  int32_t* timeLevel = rooms::At(room.Level, 1);
  if (timeLevel) *timeLevel = Clamp(*timeLevel, 1, base.MaxSleepTime);

  PlayerDataMgr::ComputUpLiveRoomGold(room);

  const int n = timeLevel ? *timeLevel - 1 : 0;
  float time = t.ServerTime1;
  for (int i = 0; i < n; ++i) time -= t.ReduceTime1;
  room.curTime = time;
  const float steps = static_cast<float>(n);
  room.upTimeGold = GlobalFunction::Multiplication(t.BasicCost + GlobalFunction::Multiplication(t.Increase, steps),
                                                   t.IncreaseRate * steps + 1.0f);
}

}  // namespace

void CheckPlayerDataMgr::CheckPlayerData() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (!mgr.data || !mgr.data->chapterData || mgr.data->chapterData->empty()) {
    mgr.data = std::make_shared<PlayerData>(kNewRecord);
    mgr.data->Init();
  }
  // A chapter's first start-up makes its car park, so it is repaired from its second start on.
  SaveRef<ChapterData> chapter = Current();
  if (!chapter || !chapter->parkingSave) return;

  CheckClassRoom();
  CheckLiveRoom();
  CheckPhotoStudio();
  CheckTstageData();
  CheckPromoteData();
  CheckParkingLotData();
  CheckCashCheckData();
  CheckAvatar();
}

void CheckPlayerDataMgr::CheckClassRoom() {
  SaveRef<ChapterData> c = Current();
  if (!c || !c->classRoomSave) return;
  for (const SaveRef<ClassRoomSave>& room : *c->classRoomSave)
    if (room) RepairClassRoom(*room);
}

void CheckPlayerDataMgr::CheckLiveRoom() {
  SaveRef<ChapterData> c = Current();
  if (!c || !c->LiveRoomSaveList) return;
  for (const SaveRef<LiveRoomSave>& room : *c->LiveRoomSaveList)
    if (room) RepairLiveRoom(*room);
}

void CheckPlayerDataMgr::CheckPhotoStudio() {
  SaveRef<ChapterData> c = Current();
  if (!c || !c->photoStudioSave) return;
  PhotoStudioSave& studio = *c->photoStudioSave;
  studio.roomLevel = Clamp(studio.roomLevel, 1, rooms::kMaxRoomLevel);
  studio.CurSitCount =
      Clamp(studio.CurSitCount, 1, rooms::Length(PhotoStudioSit_DataGetter::GetDataByIndex(0).UnlockSeatCost));
  // The sale chance is kept as saved; only earning and price follow the level.
  const float successRate = studio.successRate;
  PlayerDataMgr::ComputPhotoStudio(studio);
  studio.successRate = successRate;

  studio.TimeLevel = Clamp(studio.TimeLevel, 1, PhotoStudioTime_DataGetter::GetDataByID(1).maxTimeLev);
  PlayerDataMgr::PhotoStudioTime(studio);
}

void CheckPlayerDataMgr::CheckTstageData() {
  SaveRef<ChapterData> c = Current();
  if (!c || !c->T_StageSave) return;
  TStageSave& stage = *c->T_StageSave;
  const TStageUp_PropertyBase& up = TStageUp_DataGetter::GetDataByIndex(0);
  stage.roomLevel = Clamp(stage.roomLevel, 1, up.maxIncomeLv);
  stage.timeLv = Clamp(stage.timeLv, 1, up.maxTimeLv);
  // The runway panel's last step takes the level one past maxSuccRate; nothing goes higher.
  stage.VipNumLv = Clamp(stage.VipNumLv, 1, detail::SaturatingAdd(up.maxSuccRate, 1));
  stage.curTime = up.timebase - up.timeUp * rooms::StepsAbove1(stage.timeLv);
  stage.succRate = rooms::IntRule(up.SuccessRate, up.upSuccessRate, stage.VipNumLv);
}

void CheckPlayerDataMgr::CheckPromoteData() {
  SaveRef<ChapterData> c = Current();
  if (!c || !c->PromoteSaveList) return;
  for (const auto& [key, save] : *c->PromoteSaveList) {
    if (!save) break;
    const AdcancerUpMsg_PropertyBase& msg = AdcancerUpMsg_DataGetter::GetDataByID(save->id);
    save->lv = Clamp(save->lv, 1, msg.MaxFeeLv);
    save->timelv = Clamp(save->timelv, 1, msg.MaxTimeLv);
    save->peoplelv = Clamp(save->peoplelv, 1, Advancer_DataGetter::GetDataByID(save->id).maxPeople);
    save->CheckUpInfo();
  }
}

void CheckPlayerDataMgr::CheckParkingLotData() {
  SaveRef<ChapterData> c = Current();
  if (!c || !c->parkingSave) return;
  ParkingSave& park = *c->parkingSave;
  park.Lv1F = Clamp(park.Lv1F, 1, ParkingLot1F_DataGetter::GetArrayLenth());
  park.adsLv = Clamp(park.adsLv, 1, ParkingLot2F_DataGetter::GetArrayLenth());
  const ParkingLot1F_PropertyBase& upper = ParkingLot1F_DataGetter::GetDataByIndex(park.Lv1F - 1);
  park.parkingSpacNum_1F = upper.num1;
  park.parkingSpacNum_2F = upper.num2;
  park.ganZiCD = ParkingLot2F_DataGetter::GetDataByIndex(park.adsLv - 1).CD;
}

// Over the counters the save holds, whatever their keys. Counter 0 is not made
// here: its getter adds a star when it makes it, and the repair moves no stars.
void CheckPlayerDataMgr::CheckCashCheckData() {
  // Through the getter, which makes counter 0 with its unlock star on a
  // chapter that lacks it; then every counter held is recomputed (a gap in the
  // keys is skipped, never filled).
  SaveDict<int32_t, SaveRef<CashCheckSave>> counters = PlayerDataMgr::Ins()->GetAllCashCheck(-1);
  if (!counters) return;
  for (const auto& [key, counter] : *counters)
    if (counter) counter->CheckUpInfo();
}

void CheckPlayerDataMgr::CheckAvatar() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (SaveDict<int32_t, SaveRef<CardData>> cards = mgr.GetPictorialBook()) {
    // The ids first, so a tip shown for a grant cannot disturb the walk.
    const std::vector<int32_t> ids = cards->Keys();
    for (int32_t id : ids) mgr.UnlockAvatarID(1, id, 0);
  }
  SaveRef<ChapterData> c = Current();
  if (!c || !c->classRoomSave) return;
  for (const SaveRef<ClassRoomSave>& room : *c->classRoomSave)
    if (room && room->worker && room->worker->lv > 0) mgr.UnlockAvatarID(2, room->id, 0);
}

}  // namespace Tovik
