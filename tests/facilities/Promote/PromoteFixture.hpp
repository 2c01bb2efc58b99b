#pragma once

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteLvMgr.hpp"
#include "facilities/Promote/PromoteMgr.hpp"
#include "facilities/Promote/PromotePath.hpp"
#include "facilities/Promote/PromoteQueue.hpp"
#include "facilities/TStage/TStage.hpp"
#include "facilities/TStage/TStageLvMgr.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "facilities/TStage/TStagePath.hpp"
#include "facilities/TStage/TStageQueue.hpp"

namespace malltest {

// The builder mall with the real promote rooms and runway: three lanes (one
// seat, three slots) and room 3 (six waiting seats with their approach
// points, seven booths) under "PromoteMgr" with both views and their models,
// the runway (three places) under "TStageMgr" with its view. The promote
// roll answers `prob`; every review bubble shows.
class PromoteFixture : public LiveMallFixture {
 protected:
  static inline const engine::Vec3 kRoom3{-80, 0, 40};
  static inline const engine::Vec3 kStage{-80, 0, 70};

  PromoteFixture();

  // Advancer id's record (none when peoplelv is 0).
  void SetAdvancer(int id, int peoplelv, float time = 2, int lv = 1, int exp = 7);
  void SetStage(bool on, float curTime = 5, int succRate = 100);
  void SetStageCD(float seconds);
  // Builds the rooms and runs both managers' start-up.
  void MakeRooms();

  Tovik::PromoteMgr& Mgr() { return *Tovik::PromoteMgr::Ins(); }
  Tovik::Promote& Room(int i) { return *Mgr().Room(i); }
  Tovik::PromoteQueue& Queue(int i) { return *Room(i).Queue(); }
  Tovik::PromotePath& Path(int i) { return *dynamic_cast<Tovik::PromotePath*>(Room(i).GetPath()); }
  Tovik::PromoteLvCol& View(int i) { return *Tovik::PromoteLvMgr::Ins()->View(i); }
  Tovik::TStageMgr& StageMgr() { return *Tovik::TStageMgr::Ins(); }
  Tovik::TStage& Stage() { return *StageMgr().Room(); }
  Tovik::QueueLineBase& StageQueue() { return *Stage().GetQueueLine(0); }
  Tovik::TStageLvCol& StageView() { return *Tovik::TStageLvMgr::Ins()->View(0); }

  // The bubble types of the reviews written so far, then forgotten.
  std::vector<int> TakeReviews();
  // A card the service can credit.
  void MakeCard(int id);
  int CardExp(int id);
  // Runs this many seconds of frames, and a frame more.
  void RunSeconds(float s) { Run(static_cast<int>(s * 60) + 1); }

  float prob = 100;
};

}  // namespace malltest
