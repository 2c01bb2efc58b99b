#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Ref.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "playerdata/SaveRecords.hpp"
#include "systems/Task/TaskDecideCheck.hpp"
#include "tables/gen/Task.hpp"

class UIBase;

namespace Tovik {
class GameEntry;
}

namespace engine {
class BigInteger;
class Transform;
}  // namespace engine

namespace Tovik {

// The anchors of the chapter's anchor set that the go action points at.
enum class GoAnchor : int32_t {
  None = 0,    // nothing is placed
  OutOfSight,  // (0, -100, 0): placed, but not where the player looks
  LookShopRoomPos,
  CamTo_Office,
  CamTo_parking,
  CamTo_vip,
  CamTo_CashChack,
  CamTo_promote,
  LookLiveRoomPos,
  Lookwc,
  CamTo_TStage,
};

// The camera's targets the go action asks for, numbered as the camera numbers them.
enum class GoCamera : int32_t {
  CamTo_ShopRoom = 0,
  CamTo_Toilets = 7,
  CamTo_Office = 8,
  CamTo_Parking = 9,
  CamTo_VIP = 10,
  CamTo_Live = 11,
  CamTo_promote = 12,
  CamTo_TStage = 14,
  CamTo_Cashchack = 15,
};

// Where the go action of a task kind points and where it sends the camera.
struct GoTarget {
  GoAnchor anchor = GoAnchor::None;
  int anchorIndex = 0;  // the element of a per-room anchor list
  bool moveCamera = false;
  GoCamera camera = GoCamera::CamTo_ShopRoom;
  int cameraIndex = 0;
};

// The chapter's chain of tasks: one task is current, checked against the
// save every 0.75 s of game time until its condition holds, then waits for
// the player's claim, which pays and makes the next task current. Counts the
// progress the save alone cannot show (gold earned, VIP wins, promotions to
// a card). A scene singleton of the chapter scene; the task record is the
// save's own object, so claims and progress are saved with the chapter.
class TaskManager : public Singleton<TaskManager>, public TaskTipsState {
 public:
  SaveRef<TaskDataSave> taskSave;
  // The row of taskSave.id, reloaded when the id changes.
  Task_PropertyBase Task_proper;
  // The 28 checks in TaskType order: index TypeID - 1.
  const std::array<TaskDecideCheck::Check, TaskDecideCheck::kCheckCount>* CheckMethods = nullptr;
  TaskDecideCheck check;
  TaskProper taskProper;
  float checkTime = 0.0f;
  float checkTimeInterval = 0.75f;
  // Set by the task panel's first show; from then on every check refreshes it, shown or hidden.
  bool TaskPanelIsOpen = false;
  engine::Ref<UIBase> taskPanel;

  // Tasks from this id on are not checked on the timer.
  static constexpr int32_t kUncheckedTaskId = 1000;
  // The pooled pointer of the go action.
  static constexpr const char* kPointerAsset = "ToComplete";

  // The chapter scene's start-up; the per-frame step runs it while no save is cached.
  void OnInit();
  // Checks the current task now (the argument is not used).
  void CheckTask(TaskType TypeID = TaskType::None);
  // A progress event: gold earned, a card gained (its id), a VIP win (the room's id).
  void AddCompletionNum(TaskType task, const engine::BigInteger& num);
  // The go action of a running task: the pointer on the task's place and the camera there.
  void ToComplete();
  // The claim of a done task: the reward with its fly-ins, the next task of
  // the chain, checked at once, the home page's badge and the claim's
  // event. False, changing nothing, unless the current task is done.
  bool ClaimTask();

  // The go action's choice for a task kind; k is the row's ConditionId[0] - 1.
  static GoTarget ChooseGoTarget(int taskTypeId, int k);

  // The chapter's anchor set and the camera belong to the mall scene: these
  // two calls reach them (empty: no anchor found, no camera move).
  static inline std::function<engine::Transform*(GoAnchor anchor, int index)> EffectMgr_ModelEffPos;
  static inline std::function<void(GoCamera target, int index)> CameraExcursion_UpdateChangeCamPos;

  // The instance of the running scene, never made here (progress reported
  // outside a chapter scene has no task to count for); null without one.
  static TaskManager* Existing() { return existing_.Resolve(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  // Task_proper for taskSave.id, reloaded when it names another task.
  const Task_PropertyBase& CurrentRow();
  // The anchor of the go target, null when the list has no such element.
  static engine::Transform* FindGoAnchor(const GoTarget& target);
  static void MoveGoCamera(const GoTarget& target);
  // The task panel's refresh, when the panel is loaded.
  void RefreshTaskPanel();

  // The task whose kind has no check, logged once.
  int32_t loggedUncheckedTask_ = 0;
  WorldRef<GameEntry> entry_;
  static inline WorldRef<TaskManager> existing_;
};
ENGINE_COMPONENT_DECL(TaskManager)
SINGLETON_DECL(TaskManager)

}  // namespace Tovik
