#pragma once

#include <vector>

#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class WorkerPanel;
class Worker_PropertyBase;
class WorkerLevel_PropertyBase;

// The widgets of one worker card, one entry each: (type, field).
#define PLAZA_WORKER_ITEM_WIDGETS(X)   \
  X(engine::Text, name_Text)           \
  X(engine::Image, avatar_img)         \
  X(engine::Image, avatarGray_img)     \
  X(engine::Image, roomIcon_img)       \
  X(engine::Object, starCost_obj)      \
  X(engine::Text, starCost_Text)       \
  X(engine::Button, price_btn)         \
  X(engine::Text, price_Text)          \
  X(engine::Text, lockedSkill_Text)    \
  X(engine::Object, lockCover_obj)     \
  X(engine::Text, cond1_Text)          \
  X(engine::Text, cond1Count_Text)     \
  X(engine::Image, cond1Fill_img)      \
  X(engine::Button, cond1_btn)         \
  X(engine::Text, cond2_Text)          \
  X(engine::Text, cond2Count_Text)     \
  X(engine::Image, cond2Fill_img)      \
  X(engine::Button, cond2_btn)         \
  X(engine::Text, skill1Title_Text)    \
  X(engine::Text, skill2Title_Text)    \
  X(engine::Object, curValues_obj)     \
  X(engine::Text, skill1_Text)         \
  X(engine::Text, skill2_Text)         \
  X(engine::Text, skill1Next_Text)     \
  X(engine::Text, skill2Next_Text)     \
  X(engine::Object, levelCond_obj)     \
  X(engine::Text, levelCond_Text)      \
  X(engine::Text, levelCondCount_Text) \
  X(engine::Image, levelCondFill_img)  \
  X(ComButton, worker_btn)             \
  X(engine::Text, workerBtn_Text)      \
  X(engine::ParticleSystem, workerEff)

// One card of the worker list: the shop room at its position, its worker's
// level and skills, and the hire or the next level on sale. A card whose
// room is not built is locked.
class WorkerItem : public engine::Component {
 public:
  PLAZA_WORKER_ITEM_WIDGETS(PLAZA_PANEL_REF)
  std::vector<engine::Ref<engine::Object>> starList;

  engine::Ref<WorkerPanel> workerPanel;
  int index = 0;
  SaveRef<ClassRoomSave> roomSave;
  const Worker_PropertyBase* Worker_proper = nullptr;
  const WorkerLevel_PropertyBase* WorkerLevel_proper = nullptr;

  void OnInit(int index, WorkerPanel* panel);
  // The card's button: the hire or the raise, then the list refreshes.
  void OnClickBtn();

  FIELDS(WorkerItem, field("starList", &WorkerItem::starList) PLAZA_WORKER_ITEM_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Awake() override;

 private:
  void ShowHired(int lv, const std::vector<int32_t>& roomName);
  void ShowLocked(const std::vector<int32_t>& roomName);
};
ENGINE_COMPONENT_DECL(WorkerItem)

}  // namespace Tovik
