// The monster's window on the real chapter: the power against the monster's,
// the reward fixed at the first opening, and the fight that pays it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/MonsterEventItem.hpp"
#include "systems/Event/SceneEventMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Monster1.hpp"
#include "tables/gen/Monster2.hpp"
#include "tables/gen/Monster3.hpp"
#include "tables/gen/Monster4.hpp"
#include "tables/gen/Monster5.hpp"
#include "tables/gen/Monster6.hpp"
#include "ui/hud/EventFixture.hpp"
#include "ui/hud/SceneEventsPanel.hpp"

namespace {

using Tovik::GlobalFunction;
using Tovik::LanguageMgr;
using Tovik::SceneEventsPanel;
using Tovik::SceneMonsterEvent;

// One row of a monster table in short form. It carries no ID, because PutRows numbers the rows in
// list order.
struct EventRow {
  int need;
  int kind;  // 1 gold, 2 jewels
  float count;
};

class MonsterWindow : public hudtest::EventGame {
 protected:
  // Replaces the rows of one monster's table in place. The row type is taken from the cached list
  // itself, so one template serves all six generated tables as long as they share these field
  // names.
  template <class Getter>
  void PutRows(const std::vector<EventRow>& rows) {
    auto& cached = Rows(Getter::GetArray(-1));
    cached.clear();
    // IDs run from 1 without gaps, in the order the test lists its rows.
    int id = 1;
    for (const EventRow& r : rows) {
      typename std::remove_reference_t<decltype(cached)>::value_type row;
      row.ID = id++;
      row.NeedCombatLowe = r.need;
      row.RewardGold = r.kind;
      row.RewardCount = r.count;
      cached.push_back(row);
    }
  }
  // Each monster has a generated table of its own type, so the number has to be turned into a type
  // here. Six and any number outside 1 to 5 fill the sixth table.
  void PutMonsterRows(int monster, const std::vector<EventRow>& rows) {
    switch (monster) {
      case 1:
        return PutRows<Tovik::Monster1_DataGetter>(rows);
      case 2:
        return PutRows<Tovik::Monster2_DataGetter>(rows);
      case 3:
        return PutRows<Tovik::Monster3_DataGetter>(rows);
      case 4:
        return PutRows<Tovik::Monster4_DataGetter>(rows);
      case 5:
        return PutRows<Tovik::Monster5_DataGetter>(rows);
      default:
        return PutRows<Tovik::Monster6_DataGetter>(rows);
    }
  }
  // Monster numbers start at 1 and the save list at 0, so monster 4 is read at index 3. The result
  // refers to the save itself, and writing to it changes what the window reads.
  SceneMonsterEvent& Event(int monster) {
    return *(*Tovik::PlayerDataMgr::Ins()->GetScenEventSave(-1))[static_cast<size_t>(monster - 1)];
  }
  // A monster of that power whose reward is not computed yet.
  SceneMonsterEvent& Arm(int monster, int capacity) {
    SceneMonsterEvent& e = Event(monster);
    e.cambatCapacity = capacity;
    // Minus one marks a reward not computed yet, so the next opening picks it from the table. Any
    // amount the window should keep has to be written after Arm.
    e.Reward_new = engine::BigInteger(-1);
    e.RewardType = 0;
    e.eventState = Tovik::EventState::ES_Start;
    return e;
  }
  // A tap on a holder of the monster, through the tap dispatcher's part.
  SceneEventsPanel& Tap(int monster) {
    // The holder is made once and reused by later taps. A test that sets its own holder first, as
    // the won fight does, keeps that one.
    if (!holder) {
      holder = engine::Object::Create("MonsterHolder");
      holder->AddComponent<Tovik::MonsterEventItem>();
    }
    holder->GetComponent<Tovik::MonsterEventItem>()->monsterID = monster;
    const auto part = Tovik::MallServices::Get().MonsterEventItem_ShowSceneEventsPanel;
    // EXPECT does not stop the test, so the next line still has to guard the call.
    EXPECT_TRUE(part);
    if (part) part(*holder);
    ui.Tick();
    Watch("SceneEventsPanel");
    return *Mgr().GetUIByAllUIDic<SceneEventsPanel>();
  }
  void Close() {
    EXPECT_TRUE(ui.Tap("Frame/Close_Btn"));
    ui.Tick();
  }
  static std::string Num(int64_t n) { return GlobalFunction::Ins()->NumberExtension(n); }

  engine::Object* holder = nullptr;
};

TEST_F(MonsterWindow, ShortPowerShowsRedAGreyButtonAndAFightThatOnlyTips) {
  PutMonsterRows(1, {{0, 2, 7}});
  SetPower(900);
  SceneMonsterEvent& e = Arm(1, 1000);
  const int64_t jewels = Jewels();
  SceneEventsPanel& panel = Tap(1);
  // The player's own power comes first, in red when it falls short, then the monster's.
  EXPECT_EQ(panel.Item1RightCount_Text.Resolve()->text, "<color=#FD4B33>" + Num(900) + "</color>/" + Num(1000));
  EXPECT_TRUE(ui.LookOf("Frame/GreenBtn_Nbtn").grey);
  EXPECT_EQ(panel.btn_Text.Resolve()->text, LanguageMgr::GetTranstion(51, 2));
  EXPECT_EQ(panel.Item2Hand_Text.Resolve()->text, LanguageMgr::GetTranstion(51, 6));
  EXPECT_FALSE(panel.Item2Gold_btn.Resolve()->interactable) << "a jewel reward";

  // The grey button still takes the tap. The fight is refused with one tip, so the jewels, the
  // event's state and the open window all stay as they were.
  ASSERT_TRUE(ui.Tap("Frame/GreenBtn_Nbtn"));
  EXPECT_EQ(tips, std::vector<std::string>{LanguageMgr::GetTranstion(51, 5)});
  EXPECT_EQ(Jewels(), jewels);
  EXPECT_TRUE(e.eventState == Tovik::EventState::ES_Start);
  EXPECT_TRUE(Mgr().CheckUIIsShow<SceneEventsPanel>());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// Equal power is the edge case: 1000 against 1000 already counts as enough.
TEST_F(MonsterWindow, EnoughPowerShowsGreenAndANormalButton) {
  PutMonsterRows(2, {{0, 1, 3}});
  SetPower(1000);
  Arm(2, 1000);
  SceneEventsPanel& panel = Tap(2);
  EXPECT_EQ(panel.Item1RightCount_Text.Resolve()->text, "<color=#00FF42>" + Num(1000) + "</color>/" + Num(1000));
  EXPECT_FALSE(ui.LookOf("Frame/GreenBtn_Nbtn").grey);
  EXPECT_TRUE(panel.Item2Gold_btn.Resolve()->interactable) << "a gold reward";
}

// The last row the power reaches, whichever monster: rows 0, 500, 2000 and
// power 900 take the 500 row; below every row the first row.
TEST_F(MonsterWindow, TheRewardRowIsTheLastThePowerReaches) {
  struct Case {
    int power;
    int64_t reward;
  };
  // 499 is one short of the second row and stays on the first, while exactly 2000 takes the third,
  // so a row's need is itself included.
  const Case cases[] = {{900, 2}, {499, 1}, {2000, 3}, {-5, 1}};
  for (int monster = 1; monster <= 6; ++monster) {
    PutMonsterRows(monster, {{0, 2, 1}, {500, 2, 2}, {2000, 2, 3}});
    for (const Case& c : cases) {
      // Arming again puts the reward back to -1, so a result left by the case before cannot pass
      // for this one.
      SceneMonsterEvent& e = Arm(monster, 1);
      SceneEventsPanel::ComputeReward(e, c.power);
      EXPECT_EQ(e.Reward_new, c.reward) << "monster " << monster << " power " << c.power;
      EXPECT_EQ(e.RewardType, 2);
    }
  }
  // The same choice once more, this time through the window: power 900 passes 0 and 500 but not
  // 2000, so it shows 2.
  SetPower(900);
  Arm(4, 1);
  SceneEventsPanel& panel = Tap(4);
  EXPECT_EQ(panel.Item2Prower_Text.Resolve()->text, Num(2));
}

// With a count of 0 the reward comes to nothing for either kind, and the window shows and pays
// 10000 instead. The other currency must not move.
TEST_F(MonsterWindow, ARewardOfNothingPaysTenThousandOfItsKind) {
  for (int kind : {1, 2}) {
    PutMonsterRows(3, {{0, kind, 0}});
    SetPower(10);
    // The monster's power equals the player's 10, so the fight is won and pays.
    Arm(3, 10);
    const engine::BigInteger gold = Gold();
    const int64_t jewels = Jewels();
    SceneEventsPanel& panel = Tap(3);
    EXPECT_EQ(panel.Item2Prower_Text.Resolve()->text, Num(10000));
    ASSERT_TRUE(ui.Tap("Frame/GreenBtn_Nbtn"));
    if (kind == 1) {
      EXPECT_EQ(Gold(), gold + engine::BigInteger(10000));
      EXPECT_EQ(Jewels(), jewels);
    } else {
      EXPECT_EQ(Jewels(), jewels + 10000);
      EXPECT_EQ(Gold(), gold);
    }
  }
}

TEST_F(MonsterWindow, ReopeningShowsTheFirstRewardAfterThePowerChanged) {
  PutMonsterRows(5, {{0, 2, 1}, {500, 2, 2}, {2000, 2, 3}});
  SetPower(900);
  Arm(5, 100);
  SceneEventsPanel& panel = Tap(5);
  EXPECT_EQ(panel.Item2Prower_Text.Resolve()->text, Num(2));
  Close();
  EXPECT_FALSE(Mgr().CheckUIIsShow<SceneEventsPanel>());
  // Power 5000 would reach the 2000 row and give 3, but the 2 saved at the first opening stays.
  SetPower(5000);
  Tap(5);
  // This reads the reference from the first opening, so the window object has to outlive its
  // closing.
  EXPECT_EQ(panel.Item2Prower_Text.Resolve()->text, Num(2));
  EXPECT_EQ(Event(5).Reward_new, 2);
}

// On the monster events running in the scene, tapped on the monster's own holder.
TEST_F(MonsterWindow, AWonFightPaysGoldEndsTheEventAndUnlocksTheAvatar) {
  // Set before OnStart, so that the manager already starts with this room as the condition.
  Writable(Tovik::Const_DataGetter::Data()).unlockMonsterEventRoomId = 0;
  Tovik::SceneEventMgr::Ins()->OnStart();
  holder = Tovik::SceneEventMgr::Ins()->Monster.at(0).Resolve();
  // Stops here on null, since Tap would otherwise make a holder of its own that the manager does
  // not know.
  ASSERT_NE(holder, nullptr);
  PutMonsterRows(1, {{0, 1, 3}});
  SetPower(1200);
  SceneMonsterEvent& e = Arm(1, 1000);
  const size_t avatars = Tovik::PlayerDataMgr::Ins()->GetUnlockAvatarID()->size();
  const engine::BigInteger gold = Gold();
  // A gold reward is the mall's revenue times the row's count, here 3. It is worked out before the
  // fight, along with the gold and the avatar count, so that the checks compare against the state
  // before it.
  const engine::BigInteger reward =
      GlobalFunction::Multiplication(Tovik::PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1), 3.0f);
  Tap(1);
  ASSERT_TRUE(ui.Tap("Frame/GreenBtn_Nbtn"));
  ui.Tick();
  // If the revenue is 0 the product is 0 too, and the fallback of 10000 is paid.
  EXPECT_EQ(Gold(), gold + (reward > 0 ? reward : engine::BigInteger(10000)));
  EXPECT_FALSE(Mgr().CheckUIIsShow<SceneEventsPanel>());
  EXPECT_TRUE(e.eventState == Tovik::EventState::ES_Over);
  EXPECT_FALSE(holder->activeSelf()) << "the monster went shopping";
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetUnlockAvatarID()->size(), avatars + 1) << "the monster's avatar";
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// Saved values outside their range are logged, and the window still fills.
TEST_F(MonsterWindow, ANegativePowerAndAnUnknownRewardKindAreLogged) {
  SetPower(10);
  SceneMonsterEvent& e = Arm(2, -1);
  // Written after Arm, which would reset both fields. As 40 is not the -1 mark, nothing is
  // computed and this test needs no rows.
  e.Reward_new = engine::BigInteger(40);
  e.RewardType = 7;
  SceneEventsPanel& panel = Tap(2);
  // Both searched texts end in the bad value itself, -1 for the power and 7 for the kind, so the
  // log must name what was saved.
  EXPECT_NE(log.Describe().find("战斗力为0:-1"), std::string::npos);
  EXPECT_NE(log.Describe().find("场景事件奖励类型错误:7"), std::string::npos);
  EXPECT_EQ(panel.Item2Prower_Text.Resolve()->text, Num(40));
}

TEST_F(MonsterWindow, ANegativeRewardPaysNothing) {
  PutMonsterRows(6, {{0, 2, 5}});
  SetPower(10);
  SceneMonsterEvent& e = Arm(6, 10);
  Tap(6);
  // Overwritten between the opening, which computed 5 from the row, and the tap. The fight
  // therefore has to pay by the save as it is at the tap, and a negative amount must not take
  // jewels away.
  e.Reward_new = engine::BigInteger(-7);
  e.RewardType = 2;
  const int64_t jewels = Jewels();
  ASSERT_TRUE(ui.Tap("Frame/GreenBtn_Nbtn"));
  EXPECT_EQ(Jewels(), jewels);
}

}  // namespace
