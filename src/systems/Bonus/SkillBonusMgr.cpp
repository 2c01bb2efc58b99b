/*
 * Works out payouts and chances by reading a record from the save and applying bonuses to its
 * stored base value. Shop revenue passes through technology, room skill, worker skill and director
 * coefficient in that order, while counters, live rooms, toilets and the photo studio go through
 * Plain, where the director coefficient is the one possible factor. The chances are sums of
 * percentage points instead of products. The short overloads call the full ones and throw the
 * reported bonus away, so a rule changed in a full form reaches both.
 */
#include "systems/Bonus/SkillBonusMgr.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/base/Log.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AdcancerUpMsg.hpp"
#include "tables/gen/Advancer.hpp"
#include "tables/gen/RoomSkill.hpp"
#include "tables/gen/WorkerLevel.hpp"

namespace Tovik {

namespace {

using engine::BigInteger;

// Worker skill ids: 1 adds to the sale probability, 2 to the revenue.
constexpr int kSaleSkill = 1;
constexpr int kRevenueSkill = 2;
// The room-skill slot whose revenue percent counts.
constexpr size_t kRevenueSlot = 4;
// The promote lane whose level raises every lane's chance.
constexpr int kLevelLane = 2;

PlayerDataMgr& Data() { return *PlayerDataMgr::Ins(); }

// One percent bonus as a factor, in single precision at every step (v x
// 0.01, then + 1): the result is part of what is paid.
float Factor(float percent) { return 1.0f + percent * 0.01f; }

BigInteger Scale(const BigInteger& amount, float percent) {
  return GlobalFunction::Multiplication(amount, Factor(percent));
}

BigInteger WithDirector(const BigInteger& amount) {
  return GlobalFunction::Multiplication(amount, Data().GetDirectorCoe());
}

SaveRef<ClassRoomSave> ShopRoom(int classRoomID) {
  SaveRef<ClassRoomSave> room = Data().GetClassRoomData_toIndex(classRoomID - 1, -1);
  if (!room) engine::Log::Error("技能加成：商店不存在 " + std::to_string(classRoomID));
  return room;
}

// A room without a worker counts as level 0, which the callers read as no worker bonus.
int WorkerLv(const ClassRoomSave& room) { return room.worker ? room.worker->lv : 0; }

// Display forms of the rooms that have no bonuses of their own.
BigInteger Plain(const BigInteger& earning, float& addaProb, bool doubleB) {
  // The percent is set to 0 because the director coefficient is not one of the room's own bonuses,
  // even when it is applied on the next line.
  addaProb = 0.0f;
  return doubleB ? WithDirector(earning) : earning;
}

}  // namespace

BigInteger SkillBonusMgr::GetShopRoomRevenue(int classRoomID, float& addaProb, bool doubleB) {
  addaProb = 0.0f;
  SaveRef<ClassRoomSave> room = ShopRoom(classRoomID);
  if (!room) return BigInteger(0);
  // Each step truncates on its own, so the order is part of the result.
  const float tech = Data().GetSkillBonusCount(TechType::skill7);
  // Truncation at each step shows in small amounts: 199 with 10 percent gives 218, and another 10
  // percent gives 239, while a single 20 percent would give 238.
  BigInteger r = Scale(room->curRoomEarning, tech);
  addaProb = tech;
  // The slot exists once the list has five entries; a value of 0 or less in it means no skill and
  // is not looked up.
  if (room->skillId && room->skillId->size() > kRevenueSlot) {
    const int s = (*room->skillId)[kRevenueSlot];
    if (s > 0) {
      const float income = RoomSkill_DataGetter::GetDataByID(s).RoomIncome;
      r = Scale(r, income);
      // The reported percent is a plain sum while the amount compounds: bonuses of 10 and 20
      // report 30 but multiply the earning by about 1.32.
      addaProb += income;
    }
  }
  if (const int lv = WorkerLv(*room); lv > 0) {
    // Worker levels start at 1 and the row offset at 0, so level 3 is looked up with 2.
    const WorkerLevel_PropertyBase& row = WorkerLevel_DataGetter::GetDataBySameID(classRoomID, lv - 1);
    // Either slot may hold the revenue skill. If both do, the first is applied before the second,
    // each with its own truncation.
    for (auto [id, effect] : {std::pair{row.Skill1ID, row.Skill1Effect}, std::pair{row.Skill2ID, row.Skill2Effect}}) {
      if (id != kRevenueSkill) continue;
      r = Scale(r, effect);
      addaProb += effect;
    }
  }
  return doubleB ? WithDirector(r) : r;
}

BigInteger SkillBonusMgr::GetShopRoomRevenue(int classRoomID) {
  float addaProb = 0.0f;
  return GetShopRoomRevenue(classRoomID, addaProb, true);
}

float SkillBonusMgr::GetShoppingProb(int _roomID, float& addProb) {
  addProb = 0.0f;
  SaveRef<ClassRoomSave> room = ShopRoom(_roomID);
  if (!room) return 0.0f;
  // Bonuses are added as points, not multiplied: a base of 60 with 5 from the worker and 10 from
  // technology gives 75.
  float p = room->successRate;
  if (const int lv = WorkerLv(*room); lv > 0) {
    const WorkerLevel_PropertyBase& row = WorkerLevel_DataGetter::GetDataBySameID(_roomID, lv - 1);
    if (row.Skill1ID == kSaleSkill) p += row.Skill1Effect;
    if (row.Skill2ID == kSaleSkill) p += row.Skill2Effect;
  }
  p += Data().GetSkillBonusCount(TechType::skill6);
  // Taken before the clamp, so it can exceed the visible gain: a base of 90 with bonuses of 20
  // returns 100 and reports 20.
  addProb = p - room->successRate;
  return std::clamp(p, 0.0f, 100.0f);
}

float SkillBonusMgr::GetShoppingProb(int _roomID) {
  float addProb = 0.0f;
  return GetShoppingProb(_roomID, addProb);
}

float SkillBonusMgr::GetPromoteProb(int index, int roleId) {
  float p = Advancer_DataGetter::GetDataByIndex(index).succProb;
  if (SaveList<SaveRef<ClassRoomSave>> rooms = Data().GetAllClassRoomData(-1)) {
    for (const SaveRef<ClassRoomSave>& room : *rooms) {
      if (!room || !room->skillId) continue;
      // Every slot of every shop room is searched here, unlike the revenue, which reads a single
      // slot. Several skills for the same role add up.
      for (const int32_t s : *room->skillId) {
        if (s <= 0) continue;
        const RoomSkill_PropertyBase& row = RoomSkill_DataGetter::GetDataByID(s);
        if (row.successRateRoleID == roleId) p += row.successRate;
      }
    }
  }
  // Lane 2's level counts for either lane; without its record the term is 0.
  if (SaveRef<PromoteSave> lane = Data().GetPromoteSave(kLevelLane, -1)) {
    // Level 1 adds nothing and each level above it adds addRate once: level 4 with a rate of 2
    // gives 6 points. The product is formed in 64 bits before it becomes a float.
    const int64_t rate = AdcancerUpMsg_DataGetter::GetDataByID(kLevelLane).addRate;
    p += static_cast<float>(rate * (static_cast<int64_t>(lane->lv) - 1));
  }
  return std::min(p, 100.0f);
}

BigInteger SkillBonusMgr::GetCashCheckRevenue(int index, float& addaProb, bool doubleB) {
  addaProb = 0.0f;
  // Read without making a counter: a revenue question changes nothing.
  SaveRef<ChapterData> chapter = Data().GetChapterData(-1);
  const SaveRef<CashCheckSave>* found =
      chapter && chapter->CashCheckSaveList ? chapter->CashCheckSaveList->Find(index) : nullptr;
  // Two kinds of absence are caught: no entry under that key, and an entry whose record is null.
  if (!found || !*found) {
    engine::Log::Error("技能加成：收银台不存在 " + std::to_string(index));
    return BigInteger(0);
  }
  return Plain((*found)->curRoomEarning, addaProb, doubleB);
}

BigInteger SkillBonusMgr::GetCashCheckRevenue(int index) {
  float addaProb = 0.0f;
  return GetCashCheckRevenue(index, addaProb, true);
}

BigInteger SkillBonusMgr::GetLiveRoomRevenue(int index, float& addaProb, bool doubleB) {
  addaProb = 0.0f;
  // The index goes through unchanged, whereas a shop room's id has 1 taken off first.
  SaveRef<LiveRoomSave> room = Data().GetLiveRoomData_toIndex(index, -1);
  if (!room) {
    engine::Log::Error("技能加成：直播间不存在 " + std::to_string(index));
    return BigInteger(0);
  }
  return Plain(room->curEarning, addaProb, doubleB);
}

BigInteger SkillBonusMgr::GetLiveRoomRevenue(int index) {
  float addaProb = 0.0f;
  return GetLiveRoomRevenue(index, addaProb, true);
}

BigInteger SkillBonusMgr::GetToiletsRevenue(float& addaProb, bool doubleB) {
  addaProb = 0.0f;
  // There is a single toilet record per lookup, so no index is needed and a null record is the one
  // failure to handle.
  SaveRef<ToiletSave> wc = Data().GetWcData(-1);
  if (!wc) {
    engine::Log::Error("技能加成：厕所不存在");
    return BigInteger(0);
  }
  return Plain(wc->curRoomEarning, addaProb, doubleB);
}

BigInteger SkillBonusMgr::GetToiletsRevenue() {
  float addaProb = 0.0f;
  return GetToiletsRevenue(addaProb, true);
}

BigInteger SkillBonusMgr::GetPhotoStudioRevenue(float& addaProb, bool doubleB) {
  addaProb = 0.0f;
  SaveRef<PhotoStudioSave> studio = Data().GetPhotoStudioData(-1);
  if (!studio) {
    engine::Log::Error("技能加成：照相馆不存在");
    return BigInteger(0);
  }
  return Plain(studio->curRoomEarning, addaProb, doubleB);
}

BigInteger SkillBonusMgr::GetPhotoStudioRevenue() {
  // Plain sets this to 0, so nothing is lost by dropping it.
  float addaProb = 0.0f;
  return GetPhotoStudioRevenue(addaProb, true);
}

BigInteger SkillBonusMgr::GetVendingRevenue() {
  SaveRef<VendingMachineSave> vending = Data().GetVendingMachineData(-1);
  if (!vending) {
    engine::Log::Error("技能加成：售货机不存在");
    return BigInteger(0);
  }
  // Does not pass through Plain, so a running double income leaves this amount as stored.
  return vending->ShopIncome;
}

ENGINE_COMPONENT_DEFINE(SkillBonusMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(SkillBonusMgr)
ENGINE_COMPONENT_DEFINE(AllSkillBuffMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(AllSkillBuffMgr)

}  // namespace Tovik
