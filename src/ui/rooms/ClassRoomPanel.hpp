#pragma once

#include <memory>
#include <vector>

#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/ClassSkillTab.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class ClassRoomPanelData;
class ClassRoomBasic_PropertyBase;
class ClassRoomSit_PropertyBase;
class ClassRoomStage_PropertyBase;
class Worker_PropertyBase;
class WorkerLevel_PropertyBase;
class WorkerSkill_PropertyBase;
class RoomSkill_PropertyBase;

// The widgets of the shop-room window, one entry each: (type, field).
#define PLAZA_CLASSROOM_PANEL_WIDGETS(X)        \
  X(engine::Object, roomHalf_obj)               \
  X(engine::Object, workerHalf_obj)             \
  X(engine::Button, close_btn)                  \
  X(engine::Button, left_btn)                   \
  X(engine::Button, right_btn)                  \
  X(engine::Button, roomToggle_btn)             \
  X(engine::Text, roomToggle_Text)              \
  X(engine::Button, workerToggle_btn)           \
  X(engine::Text, workerToggle_Text)            \
  X(engine::Button, roomIcon_btn)               \
  X(engine::Image, roomIcon_img)                \
  X(engine::Button, info_btn)                   \
  X(engine::Text, stageCaption_Text)            \
  X(engine::Text, stageName_Text)               \
  X(engine::Text, level_Text)                   \
  X(engine::Image, levelFill_img)               \
  X(engine::ParticleSystem, levelEff)           \
  X(engine::ParticleSystem, stageUpEff)         \
  X(engine::HorizontalLayoutGroup, revenue_obj) \
  X(engine::Text, revenueCaption_Text)          \
  X(engine::Text, revenue_Text)                 \
  X(engine::Object, successRate_obj)            \
  X(engine::Text, successRate_Text)             \
  X(engine::Object, charm_obj)                  \
  X(engine::Text, charmCaption_Text)            \
  X(engine::Text, charm_Text)                   \
  X(engine::Object, nextStage_obj)              \
  X(engine::Text, nextStageCaption_Text)        \
  X(engine::Text, nextStage_Text)               \
  X(ComButton, level_btn)                       \
  X(engine::Text, levelBtn_Text)                \
  X(engine::Text, levelPrice_Text)              \
  X(engine::Text, sit_Text)                     \
  X(engine::GridLayoutGroup, sitGrid)           \
  X(engine::Object, sitIcon_obj)                \
  X(ComButton, sit_btn)                         \
  X(engine::Text, sitBtn_Text)                  \
  X(engine::Text, sitPrice_Text)                \
  X(engine::ParticleSystem, sitEff)             \
  X(engine::Text, timeCaption_Text)             \
  X(engine::Text, time_Text)                    \
  X(engine::Image, timeFill_img)                \
  X(engine::Transform, timeEffParent)           \
  X(engine::ParticleSystem, timeEff)            \
  X(ComButton, time_btn)                        \
  X(engine::Text, timeBtn_Text)                 \
  X(engine::Text, timePrice_Text)               \
  X(engine::Text, workerName_Text)              \
  X(engine::Image, avatar_img)                  \
  X(engine::Image, avatarGray_img)              \
  X(engine::Object, lockCover_obj)              \
  X(engine::Text, cond1_Text)                   \
  X(engine::Text, cond1Count_Text)              \
  X(engine::Image, cond1Fill_img)               \
  X(engine::Button, cond1_btn)                  \
  X(engine::Text, cond2_Text)                   \
  X(engine::Text, cond2Count_Text)              \
  X(engine::Image, cond2Fill_img)               \
  X(engine::Button, cond2_btn)                  \
  X(engine::Object, lockedSkill_obj)            \
  X(engine::Text, lockedSkill_Text)             \
  X(engine::Object, levelCond_obj)              \
  X(engine::Text, levelCond_Text)               \
  X(engine::Text, levelCondCount_Text)          \
  X(engine::Image, levelCondFill_img)           \
  X(engine::Object, skill_obj)                  \
  X(engine::Text, skill1Title_Text)             \
  X(engine::Text, skill1_Text)                  \
  X(engine::Text, skill1Next_Text)              \
  X(engine::Text, skill2Title_Text)             \
  X(engine::Text, skill2_Text)                  \
  X(engine::Text, skill2Next_Text)              \
  X(engine::Object, upValues_obj)               \
  X(engine::Object, starCost_obj)               \
  X(engine::Text, starCost_Text)                \
  X(ComButton, worker_btn)                      \
  X(engine::Text, workerBtn_Text)               \
  X(engine::Button, workerPrice_btn)            \
  X(engine::Text, workerPrice_Text)             \
  X(engine::ParticleSystem, workerEff)          \
  X(engine::Object, skillPopup_obj)             \
  X(engine::Button, popupClose_btn)             \
  X(engine::Button, popupBg_btn)                \
  X(engine::Text, popupTitle_Text)              \
  X(engine::Text, popupDesc_Text)               \
  X(engine::Image, popupIcon_img)               \
  X(engine::Text, popupLine1Label_Text)         \
  X(engine::Text, popupLine1_Text)              \
  X(engine::Object, popupLine2_obj)             \
  X(engine::Text, popupLine2Label_Text)         \
  X(engine::Text, popupLine2_Text)              \
  X(engine::Object, popupFifthFrame_obj)        \
  X(engine::Object, popupLock_obj)              \
  X(ComButton, skillBuy_btn)                    \
  X(engine::Text, skillBuy_Text)                \
  X(engine::Text, skillBuyNum_Text)             \
  X(engine::ParticleSystem, unlockSkillEff)

// The upgrade window of one shop room. The room half sells the next level,
// seat and service-time step for gold (ClassRoomPanel.cpp); the worker half
// hires and raises the room's worker, who unlocks the room skills
// (ClassRoomPanel.Worker.cpp), and sells the fifth skill for jewels
// (ClassRoomPanel.Skills.cpp). It keeps no state of its own beyond the room's
// save record and its rows, re-read at every show.
class ClassRoomPanel : public UIBase {
 public:
  PLAZA_CLASSROOM_PANEL_WIDGETS(PLAZA_PANEL_REF)
  // The worker's level stars, the five room-skill tabs.
  std::vector<engine::Ref<engine::Object>> starList;
  std::vector<engine::Ref<ClassSkillTab>> skillTabs;

  std::shared_ptr<ClassRoomPanelData> mPanelData;
  SaveRef<ClassRoomSave> roomSave;
  const ClassRoomBasic_PropertyBase* ShopRoomBasic_Proper = nullptr;
  const ClassRoomSit_PropertyBase* ShopsRoomSit_Proper = nullptr;
  const ClassRoomStage_PropertyBase* ShopRoomStage_Proper = nullptr;
  const Worker_PropertyBase* worker_proper = nullptr;
  const WorkerLevel_PropertyBase* workerLevel_proper = nullptr;
  const std::vector<WorkerSkill_PropertyBase>* workerSkill_proper = nullptr;
  const RoomSkill_PropertyBase* roomSkill_proper = nullptr;
  engine::Ref<ClassSkillTab> choseSkillTab;
  kit::SecondTicker refresh;
  kit::RowList sitIcons;

  // The room list position shown (0-based), -1 before the first show.
  int Index() const;

  void ShowUI();
  void ShowRoomLevel();
  void ShowSitLevel();
  void ShowTimeLevel();
  void ShowBtn();
  void UpRoomEvent();
  void UnlockSit();
  void UpTime();
  // The time star one purchase earns: the first unset flag (of four) whose
  // share of maxTimeLev the level has reached, or -1. At most one per purchase.
  static int TimeStarToAward(const std::vector<bool>& flags, int timeLevel, int maxTimeLev);
  // The tutorial's targets: the level button and the seat button.
  engine::Button* Guide_GetUI1();
  engine::Button* Guide_GetUI2();

  // ---- the worker half
  void ShowWorker();
  void InitWorker();
  void ShowWorkerBtn() { InitWorker(); }
  void ShowWorkerSkillText();
  void UpWorker();
  void ShowSkillPanel(ClassSkillTab* skillTab);
  void BuySkill();
  // The tab that shows room skill id: (id mod 5) - 1, or 4 for a multiple of 5.
  engine::Transform* GetRightToggleTrans(int id);
  static int RightToggleIndex(int id);

  FIELDS(ClassRoomPanel, field("starList", &ClassRoomPanel::starList),
         field("skillTabs", &ClassRoomPanel::skillTabs) PLAZA_CLASSROOM_PANEL_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  void Update() override;

 private:
  // 1 - skill5 / 100, in single precision.
  static float Discount();
  engine::BigInteger Price(const engine::BigInteger& stored) const;
  // The stage row of the room's level (stage 9 at level 100).
  void LoadStage();
  void PointTask();
  // Jewel prices: a price beyond 64 bits is never affordable.
  static bool CanPay(int recruitType, const engine::BigInteger& price, bool spend);
  void SendWorkerEvent(int newLv);
};
ENGINE_COMPONENT_DECL(ClassRoomPanel)

}  // namespace Tovik
