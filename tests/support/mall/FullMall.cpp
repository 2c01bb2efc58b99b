/*
 * Plays a mall up to a late, built-out state and boils the running game down to one number.
 * Building goes through the signs in the scene, while the later levels are raised directly in the
 * player data; both use shared singletons that must exist before the call. The hash covers that
 * same player data plus the students in the scene.
 */
#include "support/mall/FullMall.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace testmall {
namespace {

void Topped() {
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  pd->SetGold(*engine::BigInteger::Parse("1" + std::string(60, '0')), false);
  // Stars are only raised, so a save already above 100000 keeps its count, while gold is
  // overwritten every time.
  if (pd->GetMallStar(-1) < 100000) pd->SetMallStar(100000, -1);
}

// Chains on the h passed in, byte by byte, so order matters; an empty block returns h unchanged.
uint64_t Mix(uint64_t h, const void* bytes, size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

}  // namespace

// Rounds that tap 3, 2 and 0 signs return 5 after 90 steps: the round without a tap still steps
// before it ends the loop.
int BuildThroughTheSigns(const std::function<void()>& step, int maxRounds) {
  int taps = 0;
  for (int round = 0; round < maxRounds; ++round) {
    Topped();
    bool tapped = false;
    for (Tovik::WaitOpen* sign : engine::FindAll<Tovik::WaitOpen>()) {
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
    // At least 1 even when the table is empty; five rows give level 5.
    flow->lv = static_cast<int32_t>(std::max<size_t>(1, gen->CustomerFlow_Proper.size()));
    // The strongest boost, for good.
    size_t best = 0;
    for (size_t r = 0; r < gen->CustomerFlowAds_Proper.size(); ++r)
      if (gen->CustomerFlowAds_Proper[r].Effect > gen->CustomerFlowAds_Proper[best].Effect) best = r;
    if (!gen->CustomerFlowAds_Proper.empty()) {
      // The id counts from 1: effects 1.5, 3 and 2 make best 1 and the id 2. Equal effects keep
      // the earlier row.
      flow->curAddSpeedId = static_cast<int32_t>(best) + 1;
      flow->downTime = std::numeric_limits<float>::max();
    }
  }
}

uint64_t StateHash() {
  uint64_t h = 1469598103934665603ull;
  if (const auto& data = Tovik::PlayerDataMgr::Ins()->data) {
    const std::vector<uint8_t> bytes = Tovik::BinarySerializ::ObjDeserializeToBytes(*data);
    h = Mix(h, bytes.data(), bytes.size());
  }
  for (const Tovik::AiStudent_Move* ai : engine::FindAll<Tovik::AiStudent_Move>()) {
    const engine::Vec3 p = ai->transform()->position();
    h = Mix(h, &p, sizeof p);
    // Fields go in one at a time, so padding between them never reaches the hash.
    h = Mix(h, &ai->m_curIndex, sizeof ai->m_curIndex);
    h = Mix(h, &ai->queueIndex, sizeof ai->queueIndex);
    h = Mix(h, &ai->sitIndex, sizeof ai->sitIndex);
    h = Mix(h, &ai->roomIndex, sizeof ai->roomIndex);
    h = Mix(h, &ai->inRoomType, sizeof ai->inRoomType);
    h = Mix(h, &ai->aiState, sizeof ai->aiState);
  }
  return h;
}

}  // namespace testmall
