#include <gtest/gtest.h>

#include "ProgressFixture.hpp"

namespace {

using Strings = std::vector<std::string>;

// Card 1 (arena card 9 is the other): level rows by star count, avatars for both cards,
// two default avatars, a worker and a monster avatar per chapter.
class Cards : public pdtest::ProgressFixture {
 protected:
  Cards() {
    PutTable("PictorialBook", R"([{"ID": 1, "AttackMagic": 10.9, "DefenseMagic": 5, "TreatmentMagic": 0,
                                   "BlessingMagic": 2.5}, {"ID": 9, "AttackMagic": 1}])");
    PutTable("CardLevel", R"([
      {"CardId": 1, "level": 0, "UpgradeExp": 10, "AttackMagic": 3, "DefenseMagic": 2, "TreatmentMagic": 1,
       "BlessingMagic": 4, "AttackFac": 1.5, "DefenseFac": 1, "TreatmentFacr": 0.5, "BlessingFac": 0.99},
      {"CardId": 1, "level": 1, "UpgradeExp": 20, "AttackMagic": 10, "DefenseMagic": 10, "TreatmentMagic": 10,
       "BlessingMagic": 10, "AttackFac": 2, "DefenseFac": 2, "TreatmentFacr": 2, "BlessingFac": 2},
      {"CardId": 9, "level": 0, "UpgradeExp": 5}])");
    PutTable("ChooseAvatar", R"([{"ID": 1, "AcquiescentIcon": 1}, {"ID": 2, "AcquiescentIcon": 1},
                                 {"ID": 3, "WizardId": 1}, {"ID": 4, "WizardId": 9},
                                 {"ID": 5, "Teacher": [1, 2]}, {"ID": 6, "Teacher": [2, 2]},
                                 {"ID": 7, "Monster": [1, 3]}])");
  }

  Tovik::CardData& card(int id = 1) { return *mgr().GetPictorialBook_id(id); }
  std::vector<int32_t> avatars() {
    return std::vector<int32_t>(mgr().GetUnlockAvatarID()->begin(), mgr().GetUnlockAvatarID()->end());
  }
};

// A new card starts at level 1 with its book values cut toward zero; the experience that found
// it is not counted; its avatar is unlocked with a tip, it is queued for the new-card window
// (opened when the queue has just become one long) and counts as task progress.
TEST_F(Cards, NewCardByExperience) {
  mgr().AddPictorialBookCar_exp(1, 30);
  EXPECT_EQ(card().Exp, 0);
  EXPECT_EQ(card().Lv, 1);
  EXPECT_EQ((std::vector<int>{card().value1, card().value2, card().value3, card().value4}),
            (std::vector<int>{10, 5, 0, 2}));
  EXPECT_EQ(Take(), (Strings{"avatar tip 3", "new card window", "task 13 1"}));
  EXPECT_EQ(Errors(), Strings{"解锁了新角色-1"});
  EXPECT_EQ(Tovik::ChapterSceneState::unlockCardId, std::vector<int>{1});
  EXPECT_EQ(avatars(), std::vector<int32_t>{3});

  // The arena card also builds the robots and shows the arena button; the window is not
  // opened again while the first card still waits in the queue.
  mgr().AddPictorialBookCar_exp(9, 1);
  EXPECT_EQ(Take(), (Strings{"avatar tip 4", "robots", "home arena", "combat", "task 13 9"}));
  EXPECT_EQ(Tovik::ChapterSceneState::unlockCardId, (std::vector<int>{1, 9}));
}

// Experience of an owned card: at most one level per call, the values growing by factor x magic
// of the current star's row (cut toward zero); at the star count's level cap the experience
// stops at the row's need.
TEST_F(Cards, ExperienceLevelsAndTheLevelCap) {
  mgr().AddPictorialBookCar_exp(1, 0);
  Take();
  struct Case {
    int lv, starLv, exp, add;
    int lvAfter, expAfter;
    bool levelled;
  } const cases[] = {
      {1, 0, 0, 9, 1, 9, false},  {1, 0, 9, 1, 2, 0, true},      {1, 0, 0, 25, 2, 15, true},
      {9, 0, 0, 10, 10, 0, true}, {10, 0, 3, 50, 10, 10, false}, {10, 1, 3, 50, 11, 43, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Lv " + std::to_string(c.lv) + " starLv " + std::to_string(c.starLv) + " +" + std::to_string(c.add));
    card().Lv = c.lv;
    card().starLv = c.starLv;
    card().star = 0;
    card().Exp = c.exp;
    card().value1 = card().value2 = card().value3 = card().value4 = 0;
    mgr().AddPictorialBookCar_exp(1, c.add);
    EXPECT_EQ(card().Lv, c.lvAfter);
    EXPECT_EQ(card().Exp, c.expAfter);
    const std::vector<int> grown = c.levelled ? std::vector<int>{4, 2, 0, 3} : std::vector<int>{0, 0, 0, 0};
    EXPECT_EQ((std::vector<int>{card().value1, card().value2, card().value3, card().value4}), grown);
    EXPECT_EQ(Take(), c.levelled ? (Strings{"combat", "task 13 1"}) : Strings{"task 13 1"});
  }
}

// One point of experience, never past the row's need and never a level.
TEST_F(Cards, SinglePointIsCapped) {
  mgr().AddPictorialBookCar(1);
  EXPECT_EQ(Take(), (Strings{"new card window", "task 13 1"})) << "no avatar, no tip here";
  EXPECT_EQ(card().Exp, 0);
  card().Exp = 9;
  mgr().AddPictorialBookCar(1);
  mgr().AddPictorialBookCar(1);
  EXPECT_EQ(card().Exp, 10);
  EXPECT_EQ(card().Lv, 1);
}

// Every third star step adds a star; the values grow by the new star's row; at three stars the
// review prompt is asked for.
TEST_F(Cards, StarSteps) {
  mgr().UpCarStar(1);
  EXPECT_EQ(mgr().GetPictorialBook_id(1), nullptr) << "a card not owned is not made";
  mgr().AddPictorialBookCar(1);
  Take();
  card().Exp = 7;
  for (int i = 0; i < 3; ++i) mgr().UpCarStar(1);
  EXPECT_EQ(card().starLv, 3);
  EXPECT_EQ(card().star, 1);
  EXPECT_EQ(card().Exp, 0);
  // Two steps on the star-0 row (4, 2, 0, 3 each), the third on the star-1 row (20 each).
  EXPECT_EQ((std::vector<int>{card().value1, card().value2, card().value3, card().value4}),
            (std::vector<int>{10 + 8 + 20, 5 + 4 + 20, 0 + 0 + 20, 2 + 6 + 20}));
  EXPECT_EQ(Take(), Strings(3, "combat"));
  card().starLv = 8;
  card().star = 2;
  mgr().UpCarStar(1);
  EXPECT_EQ(card().star, 3);
  EXPECT_EQ(Take(), (Strings{"combat", "review prompt"}));
}

// Single-card values pass through a 32-bit float; sums over all cards are plain integer sums.
TEST_F(Cards, CombatPower) {
  EXPECT_EQ(mgr().GetConbatPower(1), 0);
  EXPECT_EQ(mgr().GetRoleCardValue1(1), 0);
  mgr().AddPictorialBookCar(1);
  mgr().AddPictorialBookCar(9);
  card(1).value1 = 16777217;  // not a float
  card(1).value2 = 3;
  card(1).value4 = 0;
  EXPECT_EQ(mgr().GetRoleCardValue1(1), 16777216);
  EXPECT_EQ(mgr().GetRoleCardValue2(1), 3);
  EXPECT_EQ(mgr().GetAllRoleCardValue1(), 16777218);
  EXPECT_EQ(mgr().GetConbatPower(1), 16777220);
  EXPECT_EQ(mgr().GetAllConbatPower(), 16777220 + 1);
  EXPECT_EQ(mgr().GetfashionValue(), mgr().GetAllConbatPower());

  data().CardDataDic = nullptr;
  log.Clear();
  EXPECT_EQ(mgr().GetAllConbatPower(), 0);
  EXPECT_EQ(Errors(), Strings{"未找到巫师信息"});
}

// Avatars: the defaults without tips, else the first matching row not yet unlocked, with its tip.
TEST_F(Cards, AvatarUnlocks) {
  struct Case {
    int index, id, chapter;
    std::vector<int32_t> added;
  } const cases[] = {
      {0, 0, 0, {1, 2}}, {0, 0, 0, {}},  {1, 1, 0, {3}}, {1, 1, 0, {}}, {2, 2, 0, {5}},
      {2, 2, 2, {6}},    {3, 3, 0, {7}}, {3, 3, 2, {}},  {4, 1, 0, {}},
  };
  std::vector<int32_t> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.id) + " " + std::to_string(c.chapter));
    mgr().UnlockAvatarID(c.index, c.id, c.chapter);
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(avatars(), expected);
    const Strings tips =
        c.index == 0 || c.added.empty() ? Strings{} : Strings{"avatar tip " + std::to_string(c.added[0])};
    EXPECT_EQ(Take(), tips);
  }
}

}  // namespace
