// Customer and monster looks: skin draws, slot rules on both halves and both
// views, the monster table, the clips, the hand anchor.
#include <gtest/gtest.h>

#include <set>

#include "MallFixture.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Object.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/MallServices.hpp"

namespace malltest {
namespace {

using Tovik::BodyPartsCol;

// Reads the look in two ways. Shown and PartShown look at the objects in the scene, while
// ExpectDressed looks at the numbers the actor and its halves keep. A look can be right in one and
// wrong in the other, so a test picks the one that fits its claim.
class Looks : public MallFixture {
 protected:
  static bool Shown(const engine::Ref<engine::Object>& obj) { return obj.Resolve()->activeSelf(); }
  // The part of slot on variant v is shown on both views of both halves.
  static bool PartShown(const Customer& c, int variant, int slot) {
    // Up half and down half, front view and back view, make four objects for one part, and the
    // first hidden one ends the check. A false result therefore means that at least one of the
    // four is hidden, not that all are.
    for (const auto& half : {c.Ai().bodyPartsCol_up, c.Ai().bodyPartsCol_Down})
      for (const auto* items : {&half.Resolve()->body_front, &half.Resolve()->body_break})
        if (!(*items)[static_cast<size_t>(variant)].Resolve()->body[static_cast<size_t>(slot)].Resolve()->activeSelf())
          return false;
    return true;
  }
  // Slot 1 is expected to follow the skin and the other five slots the variant. With skin 4 and
  // variant 5 the six indices would have to read 5, 4, 5, 5, 5, 5. Both halves must agree with the
  // actor's own skin index.
  static void ExpectDressed(const Customer& c, int skin, int variant) {
    EXPECT_EQ(c.Ai().skinColor_index, skin);
    for (const auto& half : {c.Ai().bodyPartsCol_up, c.Ai().bodyPartsCol_Down}) {
      const BodyPartsCol& h = *half.Resolve();
      EXPECT_EQ(h.skinColor, skin);
      for (int slot = 0; slot < 6; ++slot) {
        const int expected = slot == 1 ? skin : variant;
        EXPECT_EQ(h.bodyIndexArr[static_cast<size_t>(slot)], expected) << "slot " << slot;
      }
    }
  }
};

TEST_F(Looks, TheOpeningStepDrawsOnlyTheFirstSkinGroup) {
  // The step has to be set before MakeCustomer, because the skin is read off the customer as soon
  // as it comes back.
  SetGuide(Tovik::GuideStep::FirstSigninGame);
  std::set<int> skins;
  for (int i = 0; i < 60; ++i) skins.insert(MakeCustomer().Ai().skinColor_index);
  EXPECT_EQ(skins, (std::set<int>{0, 2, 3}));
  SetGuide(Tovik::GuideStep::guideOver);
  // The set is not emptied in between, so 0, 2 and 3 are already in it and these 200 customers
  // only have to add 1 and 4.
  for (int i = 0; i < 200; ++i) skins.insert(MakeCustomer().Ai().skinColor_index);
  EXPECT_EQ(skins, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(Looks, ChapterSkinObjectsDefaultsAndHand) {
  // The variant here is the index of the skin object, 0 or 1, and the same skin can map
  // differently by chapter: skin 1 uses object 1 in chapter 1 and object 0 in chapter 2.
  struct Case {
    int chapter;
    int skin;
    int variant;
  } cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 3, 0}, {1, 4, 1}, {2, 1, 0}, {2, 2, 1}, {2, 3, 1}, {2, 4, 0}};
  for (const Case& k : cases) {
    // Chapter 2 stays current once it is played, so the chapter 1 cases must come first in the
    // table. The switch comes before MakeCustomer because the model is built for the current
    // chapter.
    if (k.chapter == 2 && Data().curChapter != 2) PlayChapter2();
    Customer c = MakeCustomer();
    BodyPartsCol& up = *c.Ai().bodyPartsCol_up.Resolve();
    // Replaces the skin that the customer got when he was made with the one of this case.
    up.OnInit(k.skin);
    // One object is taken from each view. For variant 0 the front object 0 must be shown and the
    // back object 1 hidden; for variant 1 it is the other way round.
    EXPECT_EQ(Shown(up.skin_front[0]), k.variant == 0) << k.chapter << "/" << k.skin;
    EXPECT_EQ(Shown(up.skin_break[1]), k.variant == 1) << k.chapter << "/" << k.skin;
    const Tovik::BodyInitPartsColI& init = *up.body_init_front.Resolve();
    for (int s = 0; s < 5; ++s) EXPECT_EQ(Shown(init.headArr[static_cast<size_t>(s)]), s == k.skin);
    ASSERT_TRUE(up.RightHand.Resolve());
    EXPECT_EQ(up.RightHand.Resolve()->object()->name, "RightHand");
    // Both halves are built with a bone named RightHand, so comparing the pointers proves that the
    // actor uses the one of the upper half.
    EXPECT_EQ(c.Ai().GetAiHand(), up.RightHand.Resolve());
  }
}

TEST_F(Looks, SlotOneTakesTheSkinsVariantAndPartsAccumulate) {
  Customer c = MakeCustomer();
  const int skin = c.Ai().skinColor_index;
  // Parts stay shown once set, so if one of the five calls picked another variant than the skin's,
  // that piece would still be visible in the loop below.
  for (int i = 0; i < 5; ++i) c.Ai().SetBody(1);
  EXPECT_TRUE(PartShown(c, skin, 1));
  for (int v = 0; v < 5; ++v) {
    if (v != skin) {
      EXPECT_FALSE(PartShown(c, v, 1));
    }
  }
  // The default piece of slot 1 (the head's first child) is hidden.
  const auto& head = c.Ai().bodyPartsCol_up.Resolve()->body_init_front.Resolve()->headArr[static_cast<size_t>(skin)];
  EXPECT_FALSE(head.Resolve()->transform()->GetChild(0)->object()->activeSelf());
  BodyPartsCol& up = *c.Ai().bodyPartsCol_up.Resolve();
  // A half's SetBody takes the slot first and the variant second, while body_front is indexed by
  // variant first and slot second.
  up.SetBody(4, 0);
  up.SetBody(4, 2);
  // A later variant never hides an earlier one of the slot; only OnInit does.
  EXPECT_TRUE(up.body_front[0].Resolve()->body[4].Resolve()->activeSelf());
  EXPECT_TRUE(up.body_front[2].Resolve()->body[4].Resolve()->activeSelf());
  up.SetBody(2, 9);  // no such variant: nothing shown, nothing breaks
  up.OnInit(skin);
  EXPECT_FALSE(up.body_front[0].Resolve()->body[4].Resolve()->activeSelf());
}

// The variant asked for is not the one stored here. Asking for 0 and then 1 gives 3 both times,
// the skin passed to OnInit; once slot 2 holds 4, asking for 0 gives 4.
TEST_F(Looks, ChapterTwoSlotThreeFollowsTheSkinThenSlotTwo) {
  PlayChapter2();
  Customer c = MakeCustomer();
  BodyPartsCol& up = *c.Ai().bodyPartsCol_up.Resolve();
  up.OnInit(3);
  up.SetBody(3, 0);
  EXPECT_EQ(up.bodyIndexArr[3], 3);
  up.SetBody(3, 1);  // slot 2 still unchanged: the skin's variant again
  EXPECT_EQ(up.bodyIndexArr[3], 3);
  up.SetBody(2, 4);
  up.SetBody(3, 0);
  EXPECT_EQ(up.bodyIndexArr[3], 4);
}

TEST_F(Looks, MonstersByTheirTable) {
  Customer monster;
  // The monster is also stored in the customer as its actor, which is why ExpectDressed and Clip
  // work on it unchanged.
  engine::Ref<Tovik::AiMonster_Move> m = MakeActor<Tovik::AiMonster_Move>(monster);
  EXPECT_TRUE(m.Resolve()->isMonster);
  // The monster takes its short number, 1, and ends with role 1001. The customer's own
  // SetModelBoty, used in the next test, takes the full role number instead.
  m.Resolve()->SetModelBoty(1, std::make_shared<Tovik::SceneMonsterEvent>());
  ExpectDressed(monster, 3, 3);
  EXPECT_EQ(m.Resolve()->m_RoleID, 1001);
  EXPECT_EQ(monster.Clip(), "idle");
  EXPECT_TRUE(m.Resolve()->_aiDir == Tovik::AiDir::None);
  const engine::Vec3 scale = monster.model.Resolve()->localScale();
  EXPECT_FLOAT_EQ(scale.y, 0.33f);
  // SetBody on a monster changes nothing.
  m.Resolve()->SetBody(4);
  ExpectDressed(monster, 3, 3);

  // Must come before the second actor is made, since MakeActor chooses the model by the current
  // chapter.
  PlayChapter2();
  Customer monster6;
  engine::Ref<Tovik::AiMonster_Move> m6 = MakeActor<Tovik::AiMonster_Move>(monster6);
  m6.Resolve()->SetModelBoty(6, std::make_shared<Tovik::SceneMonsterEvent>());
  ExpectDressed(monster6, 4, 4);
}

TEST_F(Looks, BeatenMonstersShopInTheirLook) {
  // Skin and variant are separate columns because they can differ: role 1006 has skin 4 but
  // variant 5, so slots 0 and 5 hold 5 while slot 1 holds 4.
  struct Case {
    int chapter;
    int role;
    int skin;
    int variant;
  } cases[] = {{1, 1001, 3, 3}, {1, 1005, 2, 2}, {2, 1003, 2, 2}, {2, 1006, 4, 5}};
  for (const Case& k : cases) {
    if (k.chapter == 2 && Data().curChapter != 2) PlayChapter2();
    Customer c = MakeCustomer();
    c.Ai().SetModelBoty(k.role);
    EXPECT_TRUE(c.Ai().isMonster);
    EXPECT_EQ(c.Ai().m_RoleID, k.role);
    EXPECT_EQ(c.Ai().skinColor_index, k.skin) << k.role;
    const BodyPartsCol& up = *c.Ai().bodyPartsCol_up.Resolve();
    EXPECT_EQ(up.bodyIndexArr[0], k.variant) << k.role;
    EXPECT_EQ(up.bodyIndexArr[5], k.variant) << k.role;
    EXPECT_EQ(up.bodyIndexArr[1], k.skin) << k.role;
    EXPECT_TRUE(c.Ai().dirRightObj.Resolve()->activeSelf());
    EXPECT_EQ(c.Clip(), "idle");
    // Once dressed as a monster, a customer keeps the look, so a later SetBody must leave the slot
    // as it was.
    c.Ai().SetBody(0);
    EXPECT_EQ(up.bodyIndexArr[0], k.variant);
  }
}

TEST_F(Looks, EveryStateHasItsClipAsWritten) {
  Customer c = MakeCustomer();
  // The position in the list is the numeric value of the AiState, so a state inserted in the enum
  // shifts the entries after it. Case counts: state 3 plays "Sit", although the models also carry
  // a clip named "sit".
  const char* expected[] = {
      "walk",    "idle", "coffee", "Sit", "lie",         "pose", "pose2", "pose3",      "clothing",       "Bag",
      "perfume", "shoe", "makeup", "Cap", "jewelrstore", "wash", "hair",  "clothing-2", "jewelrystore-2", "Manicure"};
  for (int s = 0; s < 20; ++s) {
    c.Ai().SetAiAnimator(static_cast<Tovik::AiState>(s));
    EXPECT_EQ(c.Clip(), expected[s]);
  }
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Describe();
}

TEST_F(Looks, TheEventOverClosesTheSaveAndRearmsThePartner) {
  // The services are one shared object that outlives the test. The copy is put back at the end,
  // otherwise the lambda would stay installed with a reference to the local rearmed.
  Tovik::MallServices saved = Tovik::MallServices::Get();
  int rearmed = 0;
  Tovik::MallServices::Get().SceneEventMgr_ComputeEventID = [&](Tovik::SceneMonsterEvent& e) { rearmed = e.monsterID; };
  Customer c;
  engine::Ref<Tovik::AiMonster_Move> m = MakeActor<Tovik::AiMonster_Move>(c);
  // MakeActor puts no collider on the shell itself, so one is added here to see EventOver switch
  // it off.
  auto* box = m.Resolve()->object()->AddComponent<engine::BoxCollider>();
  auto save = std::make_shared<Tovik::SceneMonsterEvent>();
  save->monsterID = 3;
  // The save is shared with the monster, so the change of state made by EventOver can be read
  // through the test's own pointer.
  m.Resolve()->SetModelBoty(3, save);
  m.Resolve()->EventOver();
  EXPECT_EQ(save->eventState, Tovik::EventState::ES_Over);
  EXPECT_EQ(rearmed, 3);
  EXPECT_FALSE(box->enabled());
  EXPECT_FALSE(m.Resolve()->object()->activeSelf());
  Tovik::MallServices::Get() = saved;
}

}  // namespace
}  // namespace malltest
