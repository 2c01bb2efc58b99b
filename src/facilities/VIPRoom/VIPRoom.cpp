/*
 * Runs a customer's stay in the VIP room: a countdown at the place, a draw, a possible payout, and
 * the way out. The path calls BeginCd on arrival, and its callback leads to EndofCD_shop, which
 * pays the winner and returns him to the path's ExitDoor. The odds come from the table row cached
 * in vipRoom_proper, which Init and UpdateRoomLevel set.
 */
#include "facilities/VIPRoom/VIPRoom.hpp"

#include "engine/base/Random.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/Records/TechType.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/EffectPrefab.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/vipRoom.hpp"

namespace Tovik {

// Levels count from 1 and rows from 0, so level 1 reads row 0.
const vipRoom_PropertyBase& VIPRoom::LevelRow() {
  return vipRoom_DataGetter::GetDataByIndex(PlayerDataMgr::Ins()->GetVipLv(-1) - 1);
}

// The comparison includes equality: with a bonus of 5 and a probability of 10, draws 0 to 15 win,
// which is 16 of the 100.
bool VIPRoom::BecomesVip(bool visitedAllStores, float skillBonus, int probability, int r) {
  return visitedAllStores && skillBonus + static_cast<float>(probability) >= static_cast<float>(r);
}

// With a revenue of 1000 and a coe of 0.5 the amount is 500. For a super tourist it doubles to
// 1000, and a skill4Bonus of 20 then multiplies it by 1.2, giving about 1200.
engine::BigInteger VIPRoom::Payout(const engine::BigInteger& mallRevenue, float coe, bool superTourist,
                                   float skill4Bonus) {
  engine::BigInteger amount = GlobalFunction::Multiplication(mallRevenue, coe);
  if (superTourist) {
    amount = amount * engine::BigInteger(2);
    amount = GlobalFunction::Multiplication(amount, 1.0f + 0.01f * skill4Bonus);
  }
  return amount;
}

void VIPRoom::Init(RoomState state, int _index) {
  roomType = RoomType::VIPRoom;
  vipRoom_proper = &LevelRow();
  RoomBase::Init(state, _index);
}

// The level must rise before the row is looked up, or the cached row would still be the old
// level's.
void VIPRoom::UpdateRoomLevel() {
  PlayerDataMgr::Ins()->UpVip(-1);
  vipRoom_proper = &LevelRow();
}

void VIPRoom::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
}

void VIPRoom::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  ai->SetAiDir(AiDir::Up);
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  engine::Ref<VIPRoom> self(this);
  col->SetCDTime(Const_DataGetter::Data().vipCD);
  col->BeginRunCD([self](AiBase_Move* a) {
    if (VIPRoom* r = self.Resolve()) r->EndofCD_shop(a);
  });
}

void VIPRoom::EndofCD_shop(AiBase_Move* ai) {
  if (!ai) return;
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  // The draw only for a customer who may win.
  const bool vip = ai->VisitedAllStores &&
                   BecomesVip(true, pd->GetSkillBonusCount(TechType::skill10),
                              vipRoom_proper ? vipRoom_proper->probability : 0, engine::Random::Range(0, 100));
  if (vip) {
    const engine::BigInteger amount = Payout(pd->GetShoppingMallRevenue(-1), Const_DataGetter::Data().vipReveneCoe,
                                             ai->superTourist, pd->GetSkillBonusCount(TechType::skill4));
    pd->SetGold(amount, false, -1);
    if (EffectPrefab* popup = SpawnPopup("MoneyPool_Eff", ai->uiPos.Resolve())) popup->PlayEff(amount);
    if (const auto& part = PlayerDataMgr::Services().TaskManager_AddCompletionNum)
      part(TaskType::VIPNum, engine::BigInteger(id));
    pd->SetVIPNum(-1);
  }
  // Winner or not, he leaves here, after any payout has been made.
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
}

ENGINE_COMPONENT_DEFINE(VIPRoom, RoomBase, "Tovik")

}  // namespace Tovik
