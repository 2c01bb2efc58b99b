/*
 * Plays a mall owner for one round per call to Act: it taps the active opening signs, then goes
 * through the saved shops and buys at most one seat and one level in each. A purchase needs a gold
 * reserve, is written to the player data first and is then passed to the room controller. The
 * counters add up over the calls.
 */
#include "support/mall/ScriptedOwner.hpp"

#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomSit.hpp"

namespace testmall {
namespace {

// Upgrades wait until the gold holds three times their price.
constexpr int kReserve = 3;

// A price of 100 needs at least 300 gold; exactly 300 is enough.
bool Affords(const engine::BigInteger& price) {
  return Tovik::PlayerDataMgr::Ins()->GetGold(-1) >= price * engine::BigInteger(kReserve);
}

}  // namespace

void ScriptedOwner::Act() {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  for (Tovik::WaitOpen* sign : engine::FindAll<Tovik::WaitOpen>()) {
    // A sign with no callback or out of sight cannot be tapped and is not counted.
    if (!sign->RoomUnLockCallBack || !sign->object()->activeInHierarchy()) continue;
    sign->OnClickWaitOpen();
    ++signTaps;
  }
  Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
  const auto shops = pd->GetAllClassRoomData(-1);
  for (int i = 0; shops && static_cast<size_t>(i) < shops->size(); ++i) {
    const Tovik::SaveRef<Tovik::ClassRoomSave> room = pd->GetClassRoomData_toIndex(i, -1);
    if (!room) continue;
    const Tovik::ClassRoomSit_PropertyBase& sit = Tovik::ClassRoomSit_DataGetter::GetDataByID(i + 1);
    // The price list starts with the second seat: with 1 seat the next price is element 0. A count
    // of 0 gives -1, which the test below rejects.
    const int next = room->CurSitCount - 1;
    if (room->CurSitCount < sit.MaxSitCount && sit.UnlockCost && next >= 0 &&
        static_cast<size_t>(next) < sit.UnlockCost->size() && Affords((*sit.UnlockCost)[static_cast<size_t>(next)]) &&
        pd->CheckGold((*sit.UnlockCost)[static_cast<size_t>(next)], true)) {
      pd->UnlockClassRoomSit(i, -1);
      rooms->UnlockRoomSit(Tovik::RoomType::ShopRoom, i);
      pd->SetMallStar(Tovik::ClassRoomBasic_DataGetter::GetDataByID(i + 1).UnlockSitAddStart, -1);
      ++seatsBought;
    }
    // Affords reads the gold again, after any seat bought above.
    if (Affords(room->upRoomGold) && pd->CheckGold(room->upRoomGold, true)) {
      pd->UpClassRoomLevel(i, -1);
      rooms->UpdateRoomLevel(Tovik::RoomType::ShopRoom, i);
      // Read after the level was raised: level 20 adds stars, level 21 does not.
      if (room->roomLevel % 10 == 0)
        pd->SetMallStar(Tovik::ClassRoomBasic_DataGetter::GetDataByID(i + 1).StageUpAddStart, -1);
      ++levelsBought;
    }
  }
}

}  // namespace testmall
