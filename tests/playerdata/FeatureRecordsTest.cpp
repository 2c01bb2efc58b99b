#include <gtest/gtest.h>

#include "ProgressFixture.hpp"
#include "engine/base/Random.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"

namespace {

using pdtest::ProgressFixture;
using Strings = std::vector<std::string>;
using Tovik::SpecialEventType;
using Tovik::TechType;
using Tovik::TouchAdType;

class FeatureRecords : public ProgressFixture {
 protected:
  FeatureRecords() {
    PutTable("SpecialEvent_1", R"([{"ID": 1, "MaintainTime": 30}, {"ID": 2, "MaintainTime": 45}])");
    PutTable("EventType2_1", R"([{"ID": 1}, {"ID": 2}, {"ID": 3}, {"ID": 4}])");
  }

  // The draw the generator gives next, without consuming it.
  static int PeekRange(int a, int b) {
    const engine::PcgState state = engine::Random::State();
    const int value = engine::Random::Range(a, b);
    engine::Random::SetState(state);
    return value;
  }

  void AddReviews(int good, int bad) {
    for (int i = 0; i < good + bad; ++i) {
      auto review = std::make_shared<Tovik::EvaluationSave>();
      review->id = i;
      review->goodReview = i < good;
      mgr().AddEvaluation(review);
    }
  }
};

// The kinds alternate from Event2; each start rolls its variant, takes its wait from the
// kind's row, clears the reward and tells the home panel.
TEST_F(FeatureRecords, SpecialEventsAlternate) {
  Tovik::SpecialEventSave& event = *chapter().specialEventSave;
  event.RewardRand = 99;
  const int variant = PeekRange(0, 4);
  mgr().ChangeSpecialEvent(-1);
  EXPECT_EQ(event.eventType, SpecialEventType::ST_Event2);
  EXPECT_EQ(event.eventIndex, variant);
  EXPECT_EQ(event.waitDisposeTime, 45);
  EXPECT_EQ(event.RewardRand, -1);
  EXPECT_EQ(Take(), Strings{"home event 0"});

  mgr().ChangeSpecialEvent(-1);
  EXPECT_EQ(event.eventType, SpecialEventType::ST_Event1);
  EXPECT_EQ(event.eventIndex, 0);
  EXPECT_EQ(event.waitDisposeTime, 30);
  mgr().ChangeSpecialEvent(-1);
  EXPECT_EQ(event.eventType, SpecialEventType::ST_Event2);
  // A saved kind outside the cycle starts it again.
  for (int saved : {3, 9, -2}) {
    event.eventType = static_cast<SpecialEventType>(saved);
    mgr().ChangeSpecialEvent(-1);
    EXPECT_EQ(event.eventType, SpecialEventType::ST_Event2) << saved;
  }
}

// Reviews by value keep the newest 51 in order, as the shared ones do; the
// record dropped at the cap is written over only when nothing else holds it.
TEST_F(FeatureRecords, ReviewsByValueKeepTheNewestAndSpareAHeldRecord) {
  AddReviews(51, 0);
  const Tovik::SaveList<Tovik::SaveRef<Tovik::EvaluationSave>> list = mgr().GetEvaluationSaveList(-1);
  ASSERT_TRUE(list);
  const Tovik::SaveRef<Tovik::EvaluationSave> held = list->front();
  for (int i = 51; i < 160; ++i) {
    Tovik::EvaluationSave review;
    review.id = i % 7;
    review.ContentIndex = i;
    review.goodReview = i % 2 == 0;
    mgr().AddEvaluation(review);
  }
  ASSERT_EQ(list->size(), 51u);
  for (size_t k = 0; k < list->size(); ++k) {
    const int i = 160 - 51 + static_cast<int>(k);
    ASSERT_TRUE((*list)[k]);
    EXPECT_EQ((*list)[k]->ContentIndex, i);
    EXPECT_EQ((*list)[k]->goodReview, i % 2 == 0);
  }
  EXPECT_EQ(held->id, 0) << "a record still held elsewhere is not reused";
  EXPECT_TRUE(held->goodReview);
}

TEST_F(FeatureRecords, ChapterWithoutRecordIsToleratedByTheEventsAndOffers) {
  mgr().ChangeSpecialEvent(3);
  EXPECT_EQ(mgr().GetSpecialEventSave(3), nullptr);
  EXPECT_EQ(mgr().GetAllTouchAdSaveList(3), nullptr);
  EXPECT_FALSE(mgr().CheckUpRevenue(3));
  mgr().InitSceneEvent(3);
  EXPECT_EQ(Errors(), (Strings{"为获取事件信息", "为获取事件信息", "未找到点触广告:3"}));
  EXPECT_TRUE(Take().empty());
}

// The three offers are made on first access, in order; an entry read as null is made anew.
TEST_F(FeatureRecords, TouchOffersMadeOnFirstAccess) {
  auto offers = mgr().GetAllTouchAdSaveList(-1);
  ASSERT_NE(offers, nullptr);
  EXPECT_EQ(offers->Keys(),
            (std::vector<TouchAdType>{TouchAdType::T_Reward, TouchAdType::T_AddCustomer, TouchAdType::T_Celebration}));
  for (const auto& [type, offer] : *offers) {
    EXPECT_EQ(offer->touchAdType, type);
    EXPECT_EQ(offer->touchAdState, Tovik::TouchAdState::Over);
  }
  offers->InsertOrAssign(TouchAdType::T_AddCustomer, nullptr);
  EXPECT_EQ(mgr().GetAllTouchAdSaveList(-1), offers);
  ASSERT_NE(*offers->Find(TouchAdType::T_AddCustomer), nullptr);

  EXPECT_FALSE(mgr().CheckUpRevenue(-1));
  (*offers->Find(TouchAdType::T_Celebration))->touchAdState = Tovik::TouchAdState::inProgress;
  EXPECT_TRUE(mgr().CheckUpRevenue(-1));
  EXPECT_FALSE(mgr().CheckAddSpeed());
}

// Technology rows 0 and 2 share the effect kind skill6; row 1 is skill7.
class Technology : public FeatureRecords {
 protected:
  Technology() {
    PutTable("TechTreeFruit_1", R"([{"ID": 1, "Effect": 6}, {"ID": 2, "Effect": 7}, {"ID": 3, "Effect": 6}])");
    PutTable("FruitLevelData_1", R"([{"ID": 6, "level": 1, "SkillEffect": 1.5}, {"ID": 6, "level": 2, "SkillEffect": 3},
                                     {"ID": 6, "level": 3, "SkillEffect": 4.5}, {"ID": 7, "level": 1, "SkillEffect": 10},
                                     {"ID": 7, "level": 2, "SkillEffect": 20}])");
  }
  Tovik::TechSkillSave& tech() { return *mgr().GetTechSkillSave(); }
};

TEST_F(Technology, UnlockAndUpgradeSetTheEffectOfTheRowsKind) {
  EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill7), 0.0f) << "before any chapter start";
  EXPECT_EQ(mgr().GetTechSkillLv(1), 0);
  EXPECT_EQ(tech().skillList->Keys(), std::vector<int32_t>{1}) << "a row asked for is added at 0";
  mgr().UnlockTechSkill(1);
  EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill7), 10.0f);
  mgr().UpTechSkill(1);
  EXPECT_EQ(mgr().GetTechSkillLv(1), 2);
  EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill7), 20.0f);
  mgr().UpTechSkill(0);  // a row not yet in the map starts at 0
  EXPECT_EQ(mgr().GetTechSkillLv(0), 1);
  EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill6), 1.5f);
}

// The rebuild walks the saved levels in the map's order: a later row of the same kind wins,
// level 0 gives 0, a row the table lacks is skipped.
TEST_F(Technology, RebuildAtChapterStart) {
  struct Case {
    std::vector<std::pair<int, int>> levels;
    float skill6, skill7;
  } const cases[] = {
      {{{0, 3}, {2, 1}}, 1.5f, 0.0f},
      {{{2, 1}, {0, 3}}, 4.5f, 0.0f},
      {{{0, 2}, {2, 0}, {1, 2}}, 0.0f, 20.0f},
      {{{1, 1}, {9, 2}, {-1, 1}}, 0.0f, 10.0f},
  };
  for (const Case& c : cases) {
    tech().skillList->Clear();
    for (const auto& [index, level] : c.levels) tech().skillList->InsertOrAssign(index, level);
    mgr().InitSkillBonus();
    EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill6), c.skill6);
    EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill7), c.skill7);
  }
  EXPECT_EQ(Errors(), (Strings{"科技不存在:9", "科技不存在:-1"}));
  // Rebuilt from nothing: an entry of an earlier build does not stay.
  tech().skillList->Clear();
  mgr().InitSkillBonus();
  EXPECT_EQ(mgr().GetSkillBonusCount(TechType::skill7), 0.0f);
  EXPECT_TRUE(Tovik::TechSkillEff::skillEffList->empty());
}

// At most 51 reviews, the oldest dropped first (also from a longer list read from a file).
TEST_F(FeatureRecords, ReviewsKeepTheNewest51) {
  AddReviews(0, 52);
  auto list = mgr().GetEvaluationSaveList(-1);
  ASSERT_EQ(list->size(), 51u);
  EXPECT_EQ(list->front()->id, 1);
  EXPECT_EQ(list->back()->id, 51);
  for (int i = 0; i < 10; ++i) list->push_back(std::make_shared<Tovik::EvaluationSave>());
  AddReviews(1, 0);
  EXPECT_EQ(list->size(), 51u);
}

// Customers per minute: the factor of the good-review share times the flow level's base,
// rounded up. No review at all is the lowest factor.
TEST_F(FeatureRecords, CustomersPerMinute) {
  struct Case {
    int good, bad, attribute, perMinute;
  } const cases[] = {
      {0, 0, 3, 2},    // ceil(3 x 50 / 100)
      {4, 1, 3, 4},    // 80 %: ceil(3 x 125 / 100)
      {3, 2, 10, 9},   // 60 %: 90
      {2, 3, 10, 8},   // 40 %: ceil(7.5)
      {1, 4, 20, 13},  // 20 %: 65
      {0, 5, 4, 2},    // 0 %: 50
      {4, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.good) + "/" + std::to_string(c.good + c.bad) + " of " + std::to_string(c.attribute));
    PutTable("CustomerFlow_1", R"([{"level": 1, "Attribute": )" + std::to_string(c.attribute) + "}]");
    chapter().EvaluationSaveList = nullptr;
    AddReviews(c.good, c.bad);
    EXPECT_EQ(mgr().CalculateStudentsPerMinute(-1), c.perMinute);
  }
  chapter().EvaluationSaveList = nullptr;
  EXPECT_EQ(mgr().CheckGoodReviewsProp(), 0.0f);
  chapter().CustomerFlowLv = nullptr;
  mgr().CalculateStudentsPerMinute(-1);
  EXPECT_EQ(chapter().CustomerFlowLv->lv, 1) << "the flow record is made when missing";
}

// The last row of a task table closes the chain and is never offered: with
// three rows, tasks 1 and 2 are offered, then the chain ends on task 2.
TEST_F(FeatureRecords, TaskChainEndsBeforeTheClosingRow) {
  PutTable("Task_1", R"([{"TaskID": 1, "TypeID": 1, "ConditionId": [1], "ConditionNum": [1]},
                         {"TaskID": 2, "TypeID": 4, "ConditionId": [1], "ConditionNum": [3]},
                         {"TaskID": 3, "TypeID": 8, "ConditionId": [1], "ConditionNum": [1]}])");
  Tovik::TaskDataSave& task = *mgr().GetTaskData(-1);
  ASSERT_EQ(task.id, 1);
  task.state = 1;
  task.completionNum = 40;
  mgr().GoToNextTask(-1);
  EXPECT_EQ(task.id, 2);
  EXPECT_EQ(task.taskTypeId, 4);
  EXPECT_EQ(task.state, 0);
  EXPECT_EQ(task.completionNum, 0);
  EXPECT_EQ(task.taskTime, 6.0f) << "10 s less two cuts of 2 s";
  task.state = 1;
  mgr().GoToNextTask(-1);
  EXPECT_EQ(task.state, 3);
  EXPECT_EQ(task.id, 2) << "the closing row is never the current task";
  mgr().GoToNextTask(-1);
  EXPECT_EQ(task.state, 3);
  EXPECT_EQ(task.id, 2);
  EXPECT_TRUE(Errors().empty()) << "no row past the table is looked up";
}

class MonsterEvents : public FeatureRecords {
 protected:
  MonsterEvents() {
    const char* rows = R"([{"ID": 1, "NeedCombatLowe": 10, "DownFloating": 1, "UpFloating": 5, "RewardGold": 1},
                           {"ID": 2, "NeedCombatLowe": 50, "DownFloating": -3, "UpFloating": 4, "RewardGold": 2},
                           {"ID": 3, "NeedCombatLowe": 100, "DownFloating": 0, "UpFloating": 9, "RewardGold": 1}])";
    PutTable("Monster1_1", rows);
    PutTable("Monster3_1", rows);
    PutTable("Monster5_1", rows);
    PutTable("PictorialBook", R"([{"ID": 1, "AttackMagic": 60}])");
  }
};

// The shown events are armed from the last row the player's power reaches: its reward kind and
// the power plus a draw from its spread; below every row, row 0's lowest power.
TEST_F(MonsterEvents, SixEventsArmedFromThePlayersPower) {
  struct Case {
    bool ownsCard;  // power 60, else 0
    int rewardType;
    int low, high;  // the draw
    int base;
  } const cases[] = {{true, 2, -3, 4, 60}, {false, 1, 0, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownsCard);
    data().CardDataDic->Clear();
    if (c.ownsCard) data().CardDataDic->InsertOrAssign(1, std::make_shared<Tovik::CardData>(1));
    std::vector<int> draws;
    const engine::PcgState state = engine::Random::State();
    if (c.ownsCard)
      for (int i = 0; i < 3; ++i) draws.push_back(engine::Random::Range(c.low, c.high));
    engine::Random::SetState(state);

    mgr().InitSceneEvent(-1);
    const auto& events = *chapter().monsterEventList;
    ASSERT_EQ(events.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      const Tovik::SceneMonsterEvent& e = *events[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(e.monsterID, i + 1);
      EXPECT_EQ(e.eventState, Tovik::EventState::ES_Start);
      EXPECT_EQ(e.posIndex, -1);
      EXPECT_EQ(e.Reward_new, -1);
      EXPECT_FALSE(e.isFirst);
      EXPECT_EQ(e.isShow, i % 2 == 0);
      if (i % 2 == 0) {
        EXPECT_EQ(e.RewardType, c.rewardType);
        EXPECT_EQ(e.cambatCapacity, c.base + (c.ownsCard ? draws[i / 2] : 0));
      } else {
        EXPECT_EQ(e.cambatCapacity, 0);
      }
    }
  }
}

// Exactly six events are kept as they are; five or fewer, or a missing one, are rebuilt.
TEST_F(MonsterEvents, DamagedListIsRebuilt) {
  auto list = mgr().GetScenEventSave(-1);
  ASSERT_EQ(list->size(), 6u);
  (*list)[1]->count = 4;
  EXPECT_EQ(mgr().GetScenEventSave(-1), list);
  EXPECT_EQ((*list)[1]->count, 4);
  list->pop_back();
  mgr().GetScenEventSave(-1);
  EXPECT_EQ(list->size(), 6u);
  EXPECT_EQ((*list)[1]->count, 0);
  (*list)[3] = nullptr;
  mgr().GetScenEventSave(-1);
  EXPECT_NE((*list)[3], nullptr);
}

// Challenges: the first spent from a full count starts the refill clock; none below zero.
TEST_F(FeatureRecords, TowerChallenges) {
  Tovik::ArenaTowerSave& arena = *mgr().GetArenaTowerSave();
  EXPECT_EQ(mgr().GetArenaSave().get(), &arena);
  EXPECT_EQ(arena.challengesNum, 7);
  const engine::DateTime before = arena.RenovateTime;
  engine.clock().Jump(30);
  mgr().BeginChallenge();
  EXPECT_EQ(mgr().GetChallengesNum(), 6);
  EXPECT_EQ(arena.RenovateTime, Tovik::TimeHelp::Now());
  ASSERT_NE(arena.RenovateTime, before);
  const engine::DateTime started = arena.RenovateTime;
  engine.clock().Jump(30);
  mgr().BeginChallenge();
  EXPECT_EQ(arena.RenovateTime, started);

  arena.challengesNum = 0;
  mgr().BeginChallenge();
  EXPECT_EQ(mgr().GetChallengesNum(), 0);
  EXPECT_EQ(Errors(), Strings{"挑战出错，剩余挑战次数-1,已修改为0"});
}

TEST_F(FeatureRecords, ArenaRecordAndRobots) {
  data().arenaTowerSave = nullptr;
  EXPECT_EQ(mgr().GetCurTowerLayter(), 1);
  data().arenaTowerSave->arenaName = std::nullopt;
  EXPECT_EQ(mgr().GetPlayAreaName(), "");
  EXPECT_EQ(data().arenaTowerSave->arenaName, std::optional<std::string>(""));
  mgr().SetPlayAreaName("Mall");
  EXPECT_EQ(mgr().GetPlayAreaName(), "Mall");
  // Typed text is cleaned where it enters: bad bytes become U+FFFD, the length is bounded.
  const struct {
    std::string typed, stored;
  } names[] = {
      {"bad \xff name", "bad \xEF\xBF\xBD name"},
      {"\xc3", "\xEF\xBF\xBD"},
      {"\xe0\xb8\x81\xc0\xaf", "\xe0\xb8\x81\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong '/' after a Thai letter
      {std::string(40, 'a'), std::string(Tovik::PlayerDataMgr::kArenaNameMaxLength, 'a')},
  };
  for (const auto& n : names) {
    mgr().SetPlayAreaName(n.typed);
    EXPECT_EQ(mgr().GetPlayAreaName(), n.stored);
  }
  EXPECT_EQ(mgr().GetFakeAobotList(), nullptr);
  EXPECT_EQ(data().fakeAobotList->size(), 5u);

  EXPECT_EQ(mgr().GetRobotDataList(), nullptr);
  EXPECT_EQ(Take(), Strings{"robots"});
  data().RobotDataList = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::RobotData>>>();
  EXPECT_EQ(mgr().GetRobotDataList(), data().RobotDataList);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
