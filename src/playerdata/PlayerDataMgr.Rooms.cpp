#include <algorithm>

#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomStage.hpp"
#include "tables/gen/ClassRoomTime.hpp"

namespace Tovik {

namespace {

// Levels run 1 to 100. A level read from a save is bounded before it drives a
// loop, so a damaged record costs a wrong price rather than a hung game.
int LoopLevel(int level) { return std::clamp(level, 1, 100); }

int StageOf(int level) { return level < 100 ? level / 10 : 9; }

}  // namespace

void PlayerDataMgr::ComputUpRoomGold(ClassRoomSave& shopSave, int chapterID) {
  const int id = shopSave.id;
  const int L = LoopLevel(shopSave.roomLevel);
  const ClassRoomBasic_PropertyBase& basic = ClassRoomBasic_DataGetter::GetDataByID(id, chapterID);
  auto stage = [&](int s) -> const ClassRoomStage_PropertyBase& {
    return ClassRoomStage_DataGetter::GetDataBySameID(id, s, chapterID);
  };

  engine::BigInteger earning = basic.BasicTuition;
  for (int i = 2; i <= L; ++i) earning += stage((i - 1) / 10).IncreaseTuition;
  for (int k = 1; k <= L / 10; ++k) earning += stage(k - 1).PromoteTuition;
  shopSave.curRoomEarning = earning;

  shopSave.successRate = static_cast<float>(stage(StageOf(L)).StudySucRate);

  if (L >= 2 && L <= 98 && (L + 1) % 10 == 0) {
    shopSave.upRoomGold = stage((L + 1) / 10).ProteShopCost;
  } else {
    engine::BigInteger price = basic.BasicCost;
    for (int j = 2; j <= L; ++j) price += stage(StageOf(j)).IncreaseCost;
    shopSave.upRoomGold = price;
  }
}

void PlayerDataMgr::CheckCurTime(ClassRoomSave& shopSave, int chapterID) {
  const ClassRoomTime_PropertyBase& tm = ClassRoomTime_DataGetter::GetDataByID(shopSave.id, chapterID);
  const float S = tm.StudyTime;
  const float R = tm.ReduceTime;
  const float Lim = tm.LimitTime;

  float v = S;
  int k = 0;
  while (k < 99) {
    v -= R;
    ++k;
    if (v < Lim) break;
  }
  shopSave.maxTimeLev = k + 1;

  const int T = shopSave.TimeLevel;
  if (T <= 1) {
    shopSave.curTime = S;
  } else {
    float t = S;
    const int steps = LoopLevel(T) - 1;
    for (int i = 0; i < steps; ++i) {
      t -= R;
      if (t < Lim) {
        t = Lim;
        break;
      }
    }
    shopSave.curTime = t;
  }

  const float n = static_cast<float>(T - 1);
  shopSave.UpTimeGold = GlobalFunction::Multiplication(
      tm.BasicStudyCost + GlobalFunction::Multiplication(tm.Increase, n), tm.IncreaseRate * n + 1.0f);
}

}  // namespace Tovik
