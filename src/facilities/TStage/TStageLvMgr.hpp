#pragma once

#include <array>
#include <vector>

#include "engine/media/ParticleSystem.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class TStage;
class TStageBasic_PropertyBase;

// The runway's look: its model under child 0 with the light show, three
// score texts and the judges' verdict effects.
class TStageLvCol : public RoomLevelBase {
 public:
  const TStageBasic_PropertyBase* toildtesBasic_Proper = nullptr;
  SaveRef<TStageSave> T_StageSave;
  // The spelling differs from the type it names.
  engine::Ref<TStage> TStage_;
  engine::Ref<engine::Object> model;
  engine::Ref<engine::Object> eff;
  std::array<engine::Ref<engine::Text>, 3> scoreText{};
  engine::Ref<engine::ParticleSystem> succEff, failEff;
  std::array<engine::Ref<engine::ParticleSystem>, 3> succEff_O{}, failEff_X{};

  void OnInit(int index) override;
  void UpdateRoom() override {}
  void UnlockSit() override {}
  void ShowLight(bool on);
  void ClearScores();
};
ENGINE_COMPONENT_DECL(TStageLvCol)

class TStageLvMgr : public Singleton<TStageLvMgr> {
 public:
  std::vector<engine::Ref<TStageLvCol>> allRoom;
  SaveRef<TStageSave> T_StageSave;

  void OnInit();
  void UnlockRoom(int index);
  void UpdateRoomLevel(int index);
  void UnlockRoomSit(int index);
  TStageLvCol* View(int index) const;
};
ENGINE_COMPONENT_DECL(TStageLvMgr)
SINGLETON_DECL(TStageLvMgr)

}  // namespace Tovik
