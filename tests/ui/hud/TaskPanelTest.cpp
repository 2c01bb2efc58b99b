// The task window on the real chapter: it opens on the chain's own record,
// checks at once, shows the reward and progress by the task's state, and its
// one button claims a done task or sends the player to a running one.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Task/TaskManager.hpp"
#include "tables/gen/Task.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/TaskPanel.hpp"

namespace {

using Tovik::LanguageMgr;
using Tovik::TaskPanel;
using Tovik::TaskTipsState;
using Tovik::TaskType;

// Fixture for the task window. Tests write the saved task record first and open the window
// afterwards, because opening is what checks the record and draws it.
class TaskWindow : public hudtest::HudGame {
 protected:
  // A reference into the live save, so what a test writes here is what the window reads, and a
  // claim shows up here at once.
  Tovik::TaskDataSave& Save() { return *Tovik::PlayerDataMgr::Ins()->GetTaskData(-1); }
  // The first task of the chapter of that kind; fails the test when there is none.
  const Tovik::Task_PropertyBase* RowOfType(int type) {
    // Returns the first match in table order as a pointer into the table itself, so nothing is
    // copied or owned.
    for (const Tovik::Task_PropertyBase& row : Tovik::Task_DataGetter::GetData().DataArray)
      if (row.TypeID == type) return &row;
    return nullptr;
  }
  // The current task becomes that row, running, with that progress.
  void MakeCurrent(const Tovik::Task_PropertyBase& row, int64_t progress) {
    // Init comes before the progress is written, so that setting up the record cannot overwrite
    // the number the test wants.
    Save().Init(row.TaskID);
    Save().completionNum = engine::BigInteger(progress);
  }
  TaskPanel& Open() {
    Mgr().ShowUI<TaskPanel>();
    Watch("TaskPanel");
    return *Mgr().GetUIByAllUIDic<TaskPanel>();
  }
  // Reads the label directly, whether or not its object is visible.
  std::string Text(const engine::Ref<engine::Text>& t) { return t.Resolve()->text; }
  bool Shown(const engine::Ref<engine::Object>& o) { return o.Resolve()->activeSelf(); }

  // A member, so it is already capturing when the window opens and covers the whole test.
  engine::LogCapture log;
};

// The progress already equals the target but the record still says running; it is the opening of
// the window that turns it to done.
TEST_F(TaskWindow, AFulfilledTaskShowsDoneOnOpeningAndItsClaimMovesToTheNextTask) {
  const Tovik::Task_PropertyBase* gold = RowOfType(static_cast<int>(TaskType::gold));
  ASSERT_NE(gold, nullptr);
  // The first condition number is the target of a gold task and the right-hand figure of the
  // progress text.
  const int n = gold->ConditionNum->at(0);
  MakeCurrent(*gold, n);
  TaskPanel& panel = Open();
  EXPECT_EQ(Save().state, 1) << "checked at once";
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(33, 3));
  EXPECT_EQ(Text(panel.RewardDesc_Text), std::to_string(n) + "/" + std::to_string(n));
  EXPECT_FLOAT_EQ(panel.ConditionIdFill_img.Resolve()->fillAmount(), 1.0f);
  EXPECT_TRUE(Shown(panel.Reward_obj));
  EXPECT_EQ(Text(panel.Name_text), LanguageMgr::GetTranstion(33, 1));
  EXPECT_EQ(Text(panel.Reward_Text), LanguageMgr::GetTranstion(33, 4));
  EXPECT_TRUE(TaskTipsState::taskTipsType == TaskType::None);

  // The id is kept before the claim, since claiming changes the record in place.
  const int claimed = Save().id;
  ASSERT_TRUE(ui.Tap("Frame/Go_Nbtn"));
  EXPECT_NE(Save().id, claimed);
  EXPECT_TRUE(Mgr().CheckUIIsShow<TaskPanel>()) << "the window shows the next task";
  // The description is computed from the record after the claim, so the label must already be
  // about the next task.
  EXPECT_EQ(Text(panel.RewardUpDesc_text), TaskPanel::TaskDescription(Save()));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TaskWindow, ARunningTaskShowsItsProgressAndTheRewardRule) {
  const Tovik::Task_PropertyBase* gold = RowOfType(static_cast<int>(TaskType::gold));
  ASSERT_NE(gold, nullptr);
  const int n = gold->ConditionNum->at(0);
  // Integer division keeps the task short of its target. With a target of 10 the progress is 2,
  // the text "2/10" and the bar 0.2.
  MakeCurrent(*gold, n / 4);
  TaskPanel& panel = Open();
  EXPECT_EQ(Save().state, 0);
  EXPECT_EQ(Text(panel.Btn_Text), LanguageMgr::GetTranstion(33, 2));
  EXPECT_EQ(Text(panel.RewardDesc_Text), std::to_string(n / 4) + "/" + std::to_string(n));
  EXPECT_NEAR(panel.ConditionIdFill_img.Resolve()->fillAmount(), static_cast<float>(n / 4) / n, 1e-6);
  // The reward icon responds only when the task pays gold, so the expectation is taken from the
  // row instead of being fixed.
  const bool paysGold = gold->RewardGold > 0;
  EXPECT_EQ(panel.rweard_btn.Resolve()->interactable, paysGold);

  // A task paying no gold shows its jewels, and its icon does not respond.
  const Tovik::Task_PropertyBase* jewelsOnly = nullptr;
  // Keeps the first row without gold; later ones are passed over because the pointer is already
  // set.
  for (const Tovik::Task_PropertyBase& row : Tovik::Task_DataGetter::GetData().DataArray)
    if (row.RewardGold == 0 && !jewelsOnly) jewelsOnly = &row;
  ASSERT_NE(jewelsOnly, nullptr);
  MakeCurrent(*jewelsOnly, 0);
  // The window is hidden and opened again so that it draws the new task. The panel reference taken
  // earlier is still used, as the same window object comes back.
  Mgr().HideUI<TaskPanel>();
  Open();
  EXPECT_EQ(Text(panel.RewardGoldCount_Text), std::to_string(jewelsOnly->RewarDiamond));
  EXPECT_FALSE(panel.rweard_btn.Resolve()->interactable);
}

TEST_F(TaskWindow, TheFinishedChainShowsItsTextAndAMaxButtonThatDoesNothing) {
  // State 3 marks the finished chain. It is written directly, which spares playing through all the
  // tasks.
  Save().state = 3;
  TaskPanel& panel = Open();
  EXPECT_EQ(Text(panel.RewardUpDesc_text), LanguageMgr::GetTranstion(33, 5));
  EXPECT_FALSE(Shown(panel.Reward_obj));
  EXPECT_FALSE(Shown(panel.ConditionId_obj));
  EXPECT_TRUE(panel.Go_Nbtn.Resolve()->m_MaxLevSprite.Resolve()->activeSelf());
  const int id = Save().id;
  // The result of the tap is ignored on purpose: whether the max button accepts it or not, the
  // record and the window must stay as they are.
  ui.Tap("Frame/Go_Nbtn");
  EXPECT_EQ(Save().state, 3);
  EXPECT_EQ(Save().id, id);
  EXPECT_TRUE(Mgr().CheckUIIsShow<TaskPanel>());
}

TEST_F(TaskWindow, GoHidesTheWindowAndArmsThePointerOnlyForKindsWithATargetPanel) {
  // The order of the cases matters. Gold comes after an armed parking lot task, so None there
  // shows that the pointer is cleared, while the panel name is expected to remain.
  struct Case {
    TaskType type;
    TaskType armed;
    const char* panel;
  } const cases[] = {
      {TaskType::mallStar, TaskType::None, ""},
      {TaskType::UpShoopRoom, TaskType::UpShoopRoom, "ClassRoomPanel"},
      {TaskType::parkingLot, TaskType::parkingLot, "ParkingLotPanel"},
      {TaskType::gold, TaskType::None, "ParkingLotPanel"},  // the panel name stays from before
  };
  for (const Case& c : cases) {
    const Tovik::Task_PropertyBase* row = RowOfType(static_cast<int>(c.type));
    ASSERT_NE(row, nullptr) << static_cast<int>(c.type);
    MakeCurrent(*row, 0);
    Open();
    // Makes sure the opening check left the task running; on a done task the same button would
    // claim the reward and the window would stay open.
    ASSERT_EQ(Save().state, 0);
    ASSERT_TRUE(ui.Tap("Frame/Go_Nbtn"));
    EXPECT_FALSE(Mgr().CheckUIIsShow<TaskPanel>());
    EXPECT_TRUE(TaskTipsState::taskTipsType == c.armed) << static_cast<int>(c.type);
    // Cases with an empty name make no claim about the panel name, which is shared state and may
    // hold something from earlier.
    if (*c.panel) EXPECT_EQ(TaskTipsState::taskTipsByteStr, c.panel);
  }
}

TEST_F(TaskWindow, EveryKindOfTheChapterIsDescribedWithAllItsArguments) {
  // Goes through the kind numbers 1 to 28 and skips those without a row in this chapter.
  for (int type = 1; type <= 28; ++type) {
    const Tovik::Task_PropertyBase* row = RowOfType(type);
    if (!row) continue;  // not a kind of this chapter
    MakeCurrent(*row, 0);
    const std::string text = TaskPanel::TaskDescription(Save());
    EXPECT_FALSE(text.empty()) << type;
    // A brace left in the text means a placeholder received no argument.
    EXPECT_EQ(text.find('{'), std::string::npos) << type << ": " << text;
    const int n = row->ConditionNum->at(0);
    // These kinds do not put the first condition number in their text, so looking for it there
    // would fail.
    const bool takesN = type != 1 && type != 6 && type != 4 && type != 14 && type != 19 && type != 22 && type != 25;
    if (takesN) {
      EXPECT_NE(text.find(std::to_string(n)), std::string::npos) << type << ": " << text;
    }
  }
  Tovik::TaskDataSave none;
  // Kind 29 lies just past the range tested above; an unknown kind must give an empty text and not
  // a failure.
  none.taskTypeId = 29;
  EXPECT_EQ(TaskPanel::TaskDescription(none), "");
}

}  // namespace
