#pragma once

#include "engine/base/BigInteger.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// What a served customer really pays and the chance that is really rolled:
// a room's stored earning and base rate with the technology, room-skill and
// worker-skill bonuses and the director coefficient D. No state of its own:
// every call reads the current chapter's save and the rows afresh, so a new
// technology level, skill, worker level or a double income that starts or
// ends counts at the next call.
//
// Each revenue comes in two forms: the panels' display form (addaProb: the
// percent of the room's own bonuses, meaningful with doubleB false; doubleB:
// apply D) and the scene form, which always applies D. A room that does not
// exist is a caller error: logged, 0 gold or 0 %.
class SkillBonusMgr : public Singleton<SkillBonusMgr> {
 public:
  // classRoomID is 1-based: the entry at classRoomID - 1 of the shop rooms.
  engine::BigInteger GetShopRoomRevenue(int classRoomID, float& addaProb, bool doubleB);
  engine::BigInteger GetShopRoomRevenue(int classRoomID);
  // 0..100; addProb: the part above the room's base rate, before clamping.
  float GetShoppingProb(int _roomID, float& addProb);
  float GetShoppingProb(int _roomID);
  // index 0: promote lane 1, 1: lane 2. At most 100; never raised to 0.
  float GetPromoteProb(int index, int roleId);
  // The counter keyed index.
  engine::BigInteger GetCashCheckRevenue(int index, float& addaProb, bool doubleB);
  engine::BigInteger GetCashCheckRevenue(int index);
  // index is 0-based.
  engine::BigInteger GetLiveRoomRevenue(int index, float& addaProb, bool doubleB);
  engine::BigInteger GetLiveRoomRevenue(int index);
  engine::BigInteger GetToiletsRevenue(float& addaProb, bool doubleB);
  engine::BigInteger GetToiletsRevenue();
  engine::BigInteger GetPhotoStudioRevenue(float& addaProb, bool doubleB);
  engine::BigInteger GetPhotoStudioRevenue();
  // The stored income, never multiplied by D.
  engine::BigInteger GetVendingRevenue();
};
ENGINE_COMPONENT_DECL(SkillBonusMgr)
SINGLETON_DECL(SkillBonusMgr)

// A scene singleton with no fields and no operations; it takes part in nothing.
class AllSkillBuffMgr : public Singleton<AllSkillBuffMgr> {};
ENGINE_COMPONENT_DECL(AllSkillBuffMgr)
SINGLETON_DECL(AllSkillBuffMgr)

}  // namespace Tovik
