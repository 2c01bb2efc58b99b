#pragma once

#include <array>
#include <vector>

#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class AdcancerUpMsg_PropertyBase;
class Advancer_PropertyBase;
class Promote;

// The lane effects on advancer 1's model: one for the single lane, one per
// lane for the two- and three-lane layouts.
class PromoteEff : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> eff1;
  std::vector<engine::Ref<engine::ParticleSystem>> eff2;
  std::vector<engine::Ref<engine::ParticleSystem>> eff3;

  void BeginAdvance(int lv, int index);
  void StopAdvance(int lv, int index);
  engine::ParticleSystem* Effect(int lv, int index) const;

  FIELDS(PromoteEff, field("eff1", &PromoteEff::eff1), field("eff2", &PromoteEff::eff2),
         field("eff3", &PromoteEff::eff3))
};
ENGINE_COMPONENT_DECL(PromoteEff)

// One advancer's look. View 0 (advancer 1): the three lane layouts of
// "Promote1_1" with their score texts and lane effects. View 1 (advancer 2):
// the chapter's booth room, booths by people level, booth models by level and
// the back wall moved by the people level.
class PromoteLvCol : public RoomLevelBase {
 public:
  static constexpr int kBooths = 7;

  const AdcancerUpMsg_PropertyBase* PromoteUpgrade_proper = nullptr;
  const Advancer_PropertyBase* PromoteBase_proper = nullptr;
  SaveRef<PromoteSave> promoteSave;
  // The spelling differs from the type it names.
  engine::Ref<Promote> Promote_;
  std::array<engine::Ref<engine::Object>, 3> sitArr{};
  std::array<std::array<engine::Ref<engine::Animator>, kBooths>, 3> animatorArr{};
  engine::Ref<engine::Object> Wall2;
  std::array<engine::Ref<engine::Object>, kBooths> wcEff{};
  std::array<engine::Ref<engine::Text>, 3> scoreText{};
  engine::Ref<engine::Object> model;
  int level = 0;
  engine::Ref<PromoteEff> promoteEff;

  void OnInit(int index) override;
  void UpdateRoom() override;
  void UnlockSit() override;

  void ShowBoothEffect(int seat, bool on);
  // Every booth model whose controller for the seat is shown.
  void SetDoors(int seat, bool open);
  engine::Text* ScoreText(int lane) const;

  // Which of the three booth models shows at lv (-1: none).
  static int BoothModel(const std::vector<int32_t>& sitChangeLv, int lv);
  // The wall's place by people level: false when hidden; `moved` false when it stays where it is.
  static bool WallPlace(int peoplelv, engine::Vec3& at, bool& moved);

 private:
  void LoadBoothRoom();
  void LoadLanes();
  void ShowBooths();
  void PlaceWall();
  // Bounded to the seven booths; 0 without a record.
  int PeopleLv() const;
};
ENGINE_COMPONENT_DECL(PromoteLvCol)

// The two advancers' views, one per child: 0 advancer 1, 1 advancer 2.
class PromoteLvMgr : public Singleton<PromoteLvMgr> {
 public:
  std::vector<engine::Ref<PromoteLvCol>> allRoom;
  SaveDict<int32_t, SaveRef<PromoteSave>> PromoteSave_;

  void OnInit();
  PromoteLvCol* View(int index) const;
};
ENGINE_COMPONENT_DECL(PromoteLvMgr)
SINGLETON_DECL(PromoteLvMgr)

}  // namespace Tovik
