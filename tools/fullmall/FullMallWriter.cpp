/*
 * Brings a loaded chapter to a late-game state through the game's own calls. One function presses
 * the unlock signs round by round, topping up gold and stars before each and stepping frames after
 * it, until a round finds nothing to press. The other raises the chapter's records directly
 * through the player data. Rooms must be built first, since the raising covers only rooms that
 * already have records.
 */
#include "fullmall/FullMallWriter.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Find.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace fullmall {
namespace {

// Gold becomes 1 followed by 60 zeros; stars are raised to 100000 but never lowered.
void Topped() {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  pd->SetGold(*engine::BigInteger::Parse("1" + std::string(60, '0')), false);
  if (pd->GetMallStar(-1) < 100000) pd->SetMallStar(100000, -1);
}

}  // namespace

int BuildThroughTheSigns(const std::function<void()>& step, int maxRounds) {
  int taps = 0;
  for (int round = 0; round < maxRounds; ++round) {
    Topped();
    bool tapped = false;
    for (Tovik::WaitOpen* sign : engine::FindAll<Tovik::WaitOpen>()) {
      // A sign without a callback is not counted, so such signs alone cannot keep the rounds
      // going.
      if (!sign->RoomUnLockCallBack) continue;
      sign->OnClickWaitOpen();
      ++taps;
      tapped = true;
    }
    for (int i = 0; i < 30; ++i) step();
    if (!tapped) break;
  }
  return taps;
}

void RaiseToLateGame(int chapter) {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  auto shops = pd->GetAllClassRoomData(chapter);
  // A missing list ends the loop at once.
  for (int i = 0; shops && static_cast<size_t>(i) < shops->size(); ++i) {
    for (int k = 0; k < 20; ++k) pd->UnlockClassRoomSit(i, chapter);
    for (int k = 0; k < 20; ++k) pd->UpClassRoomTime(i, chapter);
    for (int k = 0; k < 9; ++k) pd->UpClassRoomLevel(i, chapter);
  }
  auto lives = pd->GetAllLiveRoomData(chapter);
  for (int i = 0; lives && static_cast<size_t>(i) < lives->size(); ++i)
    for (int k = 0; k < 4; ++k) pd->UpLiveRoomLevel(i, 0, chapter);
  for (int k = 0; k < 4; ++k) {
    pd->UpParkingSpace_1F(chapter);
    pd->UpParkingSpace_2F(chapter);
  }
  Tovik::AIGenerator* gen = Tovik::AIGenerator::Ins();
  if (auto flow = pd->GetCustomerFlowSave(chapter)) {
    flow->lv = static_cast<int32_t>(std::max<size_t>(1, gen->CustomerFlow_Proper.size()));
    // The strongest boost, for good.
    size_t best = 0;
    for (size_t r = 0; r < gen->CustomerFlowAds_Proper.size(); ++r)
      if (gen->CustomerFlowAds_Proper[r].Effect > gen->CustomerFlowAds_Proper[best].Effect) best = r;
    if (!gen->CustomerFlowAds_Proper.empty()) {
      // Boost ids start at 1, so index 2 gives id 3; on a tie the earlier row wins.
      flow->curAddSpeedId = static_cast<int32_t>(best) + 1;
      flow->downTime = std::numeric_limits<float>::max();
    }
  }
}

}  // namespace fullmall
