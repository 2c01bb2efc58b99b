// The service countdown and the bubbles: length by room, moments, speed-up,
// the vending forms, speaking over a countdown, reuse; then the rationing of
// review bubbles on the simulated clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MallFixture.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"

namespace malltest {
namespace {

using Tovik::BubbleType;
using Tovik::RoomType;

// Drives a customer's service countdown on the simulated clock, where 60 frames make one second,
// so that each expected length can be counted in whole frames.
class Countdown : public MallFixture {
 protected:
  // Frames until the countdown's end callback, at most limit.
  int FramesToEnd(Customer& c, float length, RoomType room, int limit = 2000) {
    c.Ai().SetRoomType(room);
    c.col.Resolve()->SetCDTime(length);
    int ended = 0;
    c.col.Resolve()->BeginRunCD([&](Tovik::AiBase_Move*) { ++ended; });
    for (int frame = 1; frame <= limit; ++frame) {
      Run(1);
      if (ended) return frame;
    }
    return -1;
  }
};

// Skill 9 takes off its percentage and a celebration leaves a quarter, but only in some rooms. In
// the CashCheck case 8 s stays 480 frames although both are set. The one-second floor holds in the
// Wc case too, where 0.2 s becomes 60 frames.
TEST_F(Countdown, LengthByRoomSkillAndCelebration) {
  struct Case {
    float length;
    RoomType room;
    float skill9;
    bool celebration;
    int frames;
  } cases[] = {
      {0.5f, RoomType::ShopRoom, 0, false, 60},     // at least 1 s
      {8.0f, RoomType::ShopRoom, 10, true, 108},    // 8 x 0.9 x 0.25 = 1.8 s
      {8.0f, RoomType::liveRoom, 10, false, 432},   // 7.2 s
      {8.0f, RoomType::PhotoStudio, 0, true, 120},  // 2 s
      {8.0f, RoomType::CashCheck, 50, true, 480},   // other rooms are not scaled
      {0.2f, RoomType::Wc, 0, false, 60},
  };
  for (const Case& k : cases) {
    // A new customer for every case keeps the bubble of the previous countdown out of the next
    // measurement.
    Customer c = MakeCustomer();
    SetSkill(Tovik::TechType::skill9, k.skill9);
    SetCelebration(k.celebration);
    EXPECT_EQ(FramesToEnd(c, k.length, k.room), k.frames) << k.length << " in room " << int(k.room);
  }
}

// A moment is given in seconds left, not seconds passed. With 1.5 s on the clock, 2.0 s left is
// already behind, so the moment is due at once, and the end still comes at 1.5 x 60 = 90 frames.
TEST_F(Countdown, AMomentBeyondTheLengthFiresInTheFirstFrameBeforeTheEnd) {
  Customer c = MakeCustomer();
  c.Ai().SetRoomType(RoomType::ShopRoom);
  Tovik::AiBase_Col& col = *c.col.Resolve();
  col.SetCDTime(1.5f);
  std::vector<std::string> order;
  // The callbacks capture the loop counter by reference, so each records the frame in which it was
  // called.
  int frame = 0;
  col.BeginRunCD([&](Tovik::AiBase_Move*) { order.push_back("end " + std::to_string(frame)); }, 2.0f,
                 [&] { order.push_back("roll " + std::to_string(frame)); });
  for (frame = 1; frame <= 100; ++frame) Run(1);
  EXPECT_EQ(order, (std::vector<std::string>{"roll 1", "end 90"}));
}

// With 3 s to run, the moments at 5 and 4 s left are both overdue from the start, yet they take
// frames 1 and 2 instead of sharing one. The moment at 1 s left comes after 2 s, in frame 120.
// Times and actions are paired by position.
TEST_F(Countdown, MomentsFireOnePerFrameInOrder) {
  Customer c = MakeCustomer();
  Tovik::AiBase_Col& col = *c.col.Resolve();
  col.SetCDTime(3.0f);
  std::vector<int> fired;
  int frame = 0;
  col.BeginRunCD(
      [](Tovik::AiBase_Move*) {}, std::vector<float>{5.0f, 4.0f, 1.0f},
      std::vector<Tovik::AiBubble::MiddleAction>{[&] { fired.push_back(frame); }, [&] { fired.push_back(frame); },
                                                 [&] { fired.push_back(frame); }});
  for (frame = 1; frame <= 200; ++frame) Run(1);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 120}));
}

// After 240 frames 4 of the 10 s are gone. Halving the remaining 6 s leaves 3 s, so the end must
// come exactly 180 frames later. CashCheck is used because its length is not scaled.
TEST_F(Countdown, AddSpeedHalvesWhatIsLeft) {
  Customer c = MakeCustomer();
  c.Ai().SetRoomType(RoomType::CashCheck);
  Tovik::AiBase_Col& col = *c.col.Resolve();
  col.SetCDTime(10.0f);
  int ended = 0;
  col.BeginRunCD([&](Tovik::AiBase_Move*) { ++ended; });
  Run(240);
  Tovik::AiBubble& bubble = c.Bubble();
  EXPECT_NEAR(bubble.Cur_CDDownTime, 6.0f, 1e-4f);
  bubble.AddSpeed();
  EXPECT_NEAR(bubble.Cur_CDDownTime, 3.0f, 1e-4f);
  Run(179);
  EXPECT_EQ(ended, 0);
  Run(1);
  EXPECT_EQ(ended, 1);
}

// The shop room and the celebration would shorten an ordinary countdown, and the floor would raise
// 0.5 s to 1 s. The vending form does neither, so 0.5 s lasts 30 frames.
TEST_F(Countdown, VendingFormsAreUnscaledAndAZeroLengthEndsInsideTheStart) {
  Customer c = MakeCustomer();
  c.Ai().SetRoomType(RoomType::ShopRoom);
  SetCelebration(true);
  Tovik::AiBase_Col& col = *c.col.Resolve();
  for (float length : {0.0f, -1.0f}) {
    col.SetCDTime(length);
    int ended = 0;
    Tovik::AiBase_Move* who = nullptr;
    // For a zero or negative length the callback runs before this call returns, with no frame in
    // between. Whatever the callback uses must therefore be ready before the call.
    col.BeginRunCD_vending([&](Tovik::AiBase_Move* a) {
      ++ended;
      who = a;
    });
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(who, &c.Ai());
    EXPECT_FALSE(c.Bubble().m_CDing);
  }
  col.SetCDTime(0.5f);
  int ended = 0;
  col.BeginRunCD_vending([&](Tovik::AiBase_Move*) { ++ended; });
  Run(29);
  EXPECT_EQ(ended, 0);
  Run(1);
  EXPECT_EQ(ended, 1);
}

// The countdown and the speech share one bubble object but end separately. The frames add up to 60
// + 302 + 237 + 1 = 600, the full 10 s, so speaking neither pauses nor lengthens the service.
TEST_F(Countdown, SpeakingLeavesTheCountdownRunningAndItsEndOnTime) {
  Customer c = MakeCustomer();
  c.Ai().SetRoomType(RoomType::CashCheck);
  Tovik::AiBase_Col& col = *c.col.Resolve();
  col.SetCDTime(10.0f);
  int ended = 0;
  col.BeginRunCD([&](Tovik::AiBase_Move*) { ++ended; });
  Run(60);
  EXPECT_TRUE(col.ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  EXPECT_TRUE(c.Bubble().bubbleShow);
  EXPECT_TRUE(c.Bubble().m_CDing);
  Run(302);
  EXPECT_FALSE(c.Bubble().bubbleShow);
  // The speech is over, but the object has to stay active while the countdown still uses it. It is
  // switched off only once the countdown has ended as well.
  EXPECT_TRUE(c.Bubble().object()->activeSelf());
  Run(237);
  EXPECT_EQ(ended, 0);
  Run(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(c.Bubble().object()->activeSelf());
}

// Init on the new customer must drop the running countdown, its end callback and its pending
// moments, and point the bubble at the new actor. Otherwise the first customer's callbacks would
// fire during the second one's visit.
TEST_F(Countdown, AReusedBubbleNeverCallsItsFormerCustomer) {
  Customer first = MakeCustomer();
  Tovik::AiBase_Col& col = *first.col.Resolve();
  col.SetCDTime(2.0f);
  int oldCalls = 0;
  // The end and the middle moment raise the same counter, so a leftover of either kind is noticed.
  col.BeginRunCD([&](Tovik::AiBase_Move*) { ++oldCalls; }, 1.0f, [&] { ++oldCalls; });
  Run(10);
  // The spawner hands the pooled bubble to a new customer.
  Customer second = MakeCustomer();
  // The bubble is handed over before Init, since Init is what resets it.
  second.col.Resolve()->aiBubble = first.bubble;
  second.Ai().Init(second.model.Resolve(), nullptr);
  EXPECT_FALSE(first.Bubble().m_CDing);
  EXPECT_FALSE(first.Bubble().finishCDAction);
  EXPECT_TRUE(first.Bubble().middleDownTime().empty());
  EXPECT_EQ(first.Bubble().aiLogic.Resolve(), &second.Ai());
  Run(300);
  EXPECT_EQ(oldCalls, 0);
}

TEST_F(Countdown, AnActorDestroyedInServiceGetsNoEnd) {
  Customer c = MakeCustomer();
  Tovik::AiBase_Col& col = *c.col.Resolve();
  col.SetCDTime(1.0f);
  int ended = 0;
  col.BeginRunCD([&](Tovik::AiBase_Move*) { ++ended; });
  // The bubble is a separate object that outlives its actor, so its reference is kept here to
  // check that the countdown was stopped and not just left without a listener.
  engine::Ref<Tovik::AiBubble> bubble = c.bubble;
  engine::Destroy(c.Ai().object());
  Run(120);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(bubble.Resolve()->m_CDing);
}

// The ring starts with the first fill picture and turns to the fourth for red. FakeData may leave
// any remaining time within the length, so only the bounds 0 and 10 s are checked.
TEST_F(Countdown, RedRingAndFakeData) {
  Customer c = MakeCustomer();
  c.Ai().SetRoomType(RoomType::ShopRoom);
  Tovik::AiBase_Col& col = *c.col.Resolve();
  col.SetCDTime(10.0f);
  col.BeginRunCD([](Tovik::AiBase_Move*) {});
  Tovik::AiBubble& bubble = c.Bubble();
  EXPECT_EQ(bubble.CDFilled.Resolve()->sprite, bubble.fillIcon_arr[0]);
  bubble.ShowRedCDImg();
  EXPECT_EQ(bubble.CDFilled.Resolve()->sprite, bubble.fillIcon_arr[3]);
  bubble.FakeData();
  EXPECT_GE(bubble.Cur_CDDownTime, 0.0f);
  EXPECT_LE(bubble.Cur_CDDownTime, 10.0f);
}

// Requests are rationed per pair of bubble kind and room, with stamps held in static tables of
// GlobalFunction rather than in the bubble.
class Rationing : public MallFixture {};

TEST_F(Rationing, APairIsRefusedWithinTheCooldownEvenWhenItDidNotShow) {
  Customer c = MakeCustomer();
  Tovik::AiBase_Col& col = *c.col.Resolve();
  // Kind 17 never passes its roll; the request still restamps the pair.
  EXPECT_FALSE(col.ShowBubble(BubbleType::Succeed_ClassRoom1, 1));
  // A probability of 100 rules out the roll as a reason for refusal, so the refusal 29 s later can
  // only come from the cooldown.
  PutTable("EvaluationSystem_1", R"([{"ID": 17, "Probability": 100, "Content1": [3, 1], "RelevantEmoj": 1}])");
  Run(29 * 60);
  EXPECT_FALSE(col.ShowBubble(BubbleType::Succeed_ClassRoom1, 1));
  // Another room of the same kind is its own pair.
  EXPECT_TRUE(col.ShowBubble(BubbleType::Succeed_ClassRoom1, 2));
  Run(60);
  // The bubble is still speaking for room 2 and would refuse any new request. Clearing the flag by
  // hand leaves the cooldown as the only thing tested.
  c.Bubble().bubbleShow = false;
  // 30 whole seconds after the last passing request at room 1 (the refused one did not restamp).
  EXPECT_TRUE(col.ShowBubble(BubbleType::Succeed_ClassRoom1, 1));
}

// Right after Init, room 0 is refused without any earlier request, while room 3 may speak at once.
// After 30 s room 0 is treated like the others.
TEST_F(Rationing, RoomZeroIsRefusedForTheFirstCooldownAfterStartUp) {
  Tovik::GlobalFunction::Ins()->Init();
  Customer c = MakeCustomer();
  Tovik::AiBase_Col& col = *c.col.Resolve();
  EXPECT_FALSE(col.ShowBubble(BubbleType::QueueTimeout_ClassRoom, 0));
  EXPECT_TRUE(col.ShowBubble(BubbleType::QueueTimeout_ClassRoom, 3));
  Run(30 * 60);
  c.Bubble().bubbleShow = false;
  EXPECT_TRUE(col.ShowBubble(BubbleType::QueueTimeout_ClassRoom, 0));
}

// The switch stops ShowBubble before a review is stored, but ShowBubble2 ignores it and shows its
// picture for 8 s. The end is checked from one frame before to one frame after that time.
TEST_F(Rationing, SwitchedOffStoresNoReviewButAngerStillShows) {
  Customer c = MakeCustomer();
  Tovik::AiBase_Col& col = *c.col.Resolve();
  Data().DialogueDisplay = false;
  const size_t before = Reviews();
  EXPECT_FALSE(col.ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  EXPECT_EQ(Reviews(), before);
  EXPECT_TRUE(col.ShowBubble2());
  EXPECT_TRUE(c.Bubble().bubbleShow);
  EXPECT_EQ(c.Bubble().Emoticons_Img.Resolve()->sprite, c.Bubble().Emoticons_arr[2]);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "排队满了"));
  Run(8 * 60 - 1);
  EXPECT_TRUE(c.Bubble().bubbleShow);
  Run(2);
  EXPECT_FALSE(c.Bubble().bubbleShow);
}

TEST_F(Rationing, ASpeakingBubbleIsNotTalkedOverAfterTheRestamp) {
  Customer c = MakeCustomer();
  Tovik::AiBase_Col& col = *c.col.Resolve();
  const size_t before = Reviews();
  EXPECT_TRUE(col.ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  EXPECT_EQ(Reviews(), before + 1);
  // This is a different kind, so its own cooldown would let it pass. It is refused because the
  // bubble is already speaking, and no review is stored for it.
  EXPECT_FALSE(col.ShowBubble(BubbleType::QueueTimeout_ClassRoom, 3));
  EXPECT_EQ(Reviews(), before + 1);
  // The refused request was stamped all the same.
  EXPECT_EQ(Tovik::GlobalFunction::bubbleTypeTimeCD.count({3, 3}), 1u);
  // A guide text is dropped while another speech is showing, and it is not kept for later. It has
  // to be requested again once the first speech is over, after about 5 s.
  col.ShowBubble_Guide("guide");
  EXPECT_NE(c.Bubble().bubble_text.Resolve()->text, "guide");
  Run(5 * 60 + 1);
  col.ShowBubble_Guide("guide");
  EXPECT_EQ(c.Bubble().bubble_text.Resolve()->text, "guide");
  // The guide text is set at once, but its box stays hidden until Guide_ShowUI is called.
  EXPECT_FALSE(c.Bubble().bubble_obj.Resolve()->activeSelf());
  c.Bubble().Guide_ShowUI();
  EXPECT_TRUE(c.Bubble().bubble_obj.Resolve()->activeSelf());
  Run(10 * 60 + 1);
  EXPECT_FALSE(c.Bubble().bubbleShow);
}

// The content index counts from 1 and picks one of three texts, and the new review is appended at
// the end of the list.
TEST_F(Rationing, TheReviewCarriesTheActorAndTheRoom) {
  Customer c = MakeCustomer();
  c.Ai().m_RoleID = 1001;
  ASSERT_TRUE(c.col.Resolve()->ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  auto list = Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  ASSERT_TRUE(list && !list->empty());
  const Tovik::EvaluationSave& review = *list->back();
  EXPECT_EQ(review.id, 4);
  EXPECT_EQ(review.roleId, 1001);
  EXPECT_EQ(review.roomId, 3);
  EXPECT_GE(review.ContentIndex, 1);
  EXPECT_LE(review.ContentIndex, 3);
}

TEST_F(Rationing, AShopQueueTextNamesTheShopAndTheEmoticonWindowCloses) {
  Tovik::LanguageData language;
  // The second table names the shops, counted from room 1, so room 3 is Books. In the third table
  // the queue-full texts are the last three entries, and {0} is replaced by the shop's name.
  language._languageData[2] = {"Cafe", "Bags", "Books"};
  language._languageData[3] = {"a", "b", "c", "{0} is full", "{0} is packed", "{0}: no room"};
  Tovik::LanguageMgr::languageData = language;
  Customer c = MakeCustomer();
  // The pair's first shown bubble was long ago: no more emoticons, always a text.
  Tovik::GlobalFunction::bubbleDialogueCD[{4, 3}] = Tovik::TimeHelp::Now().AddDays(-1.0);
  ASSERT_TRUE(c.col.Resolve()->ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  const std::string text = c.Bubble().bubble_text.Resolve()->text;
  EXPECT_TRUE(text == "Books is full" || text == "Books is packed" || text == "Books: no room") << text;
  EXPECT_TRUE(c.Bubble().bubble_obj.Resolve()->activeSelf());
  EXPECT_FALSE(c.Bubble().Emoticons_Img.Resolve()->object()->activeSelf());
  // The language data is static and would otherwise carry over into later tests.
  Tovik::LanguageMgr::languageData.reset();
}

// The probe starts from the same state as the shared generator and repeats the expected draws. Its
// first draw must equal the stored content index, and equal next numbers show that the request
// used three draws in all.
TEST_F(Rationing, DrawsComeInOrderContentRollThenEmoticonRoll) {
  Customer c = MakeCustomer();
  engine::Pcg32 probe;
  probe.SetState(engine::Random::State());
  // The upper bound of the integer range is exclusive, so this gives 1 to 3.
  const int content = probe.Range(1, 4);
  probe.Range(0, 100);  // the probability roll
  probe.Range(0, 100);  // emoticon or text
  ASSERT_TRUE(c.col.Resolve()->ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1)->back()->ContentIndex, content);
  EXPECT_EQ(engine::Random::NextUInt(), probe.Next());
  // A request refused by the cool-down draws nothing.
  probe.SetState(engine::Random::State());
  EXPECT_FALSE(c.col.Resolve()->ShowBubble(BubbleType::QueueFull_ClassRoom, 3));
  EXPECT_EQ(engine::Random::NextUInt(), probe.Next());
}

TEST_F(Rationing, EveryKindHasItsName) {
  EXPECT_STREQ(Tovik::BubbleTypeName(BubbleType::QueueTimeout_Cashcheck), "QueueTimeout_Cashcheck");
  EXPECT_STREQ(Tovik::BubbleTypeName(BubbleType::Failed_ClassRoom9), "Failed_ClassRoom9");
  EXPECT_STREQ(Tovik::BubbleTypeName(BubbleType::unlock_Tstage), "unlock_Tstage");
  // The success kinds of neighbouring rooms lie two apart, so room 9 is 2 x 8 = 16 above room 1.
  // Inserting a kind between them would break code that works out the kind from the room.
  EXPECT_EQ(static_cast<int>(BubbleType::Succeed_ClassRoom1) + 2 * 8, static_cast<int>(BubbleType::Succeed_ClassRoom9));
  // A value without a name gives an empty string and not a null pointer.
  EXPECT_STREQ(Tovik::BubbleTypeName(static_cast<BubbleType>(48)), "");
}

}  // namespace
}  // namespace malltest
