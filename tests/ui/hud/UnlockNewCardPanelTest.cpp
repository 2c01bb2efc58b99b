// The new-card reveal: cards won together are shown one after the other in
// one opening, a reveal waits while another window is open, a tap collects
// only 2 s after the reveal, and the arena's card adds its own step.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "framework/UI/ComButton.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "ui/hud/CardSkeleton.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/hud/TaskPanel.hpp"
#include "ui/hud/UnlockNewCardPanel.hpp"

namespace {

using Tovik::ChapterSceneState;
using Tovik::UnlockNewCardPanel;

// Follows the reveal window from winning a card to the window closing itself. Win() queues the
// card's id in ChapterSceneState::unlockCardId and brings the window up; a collecting tap takes
// the front id off the queue and starts the token's flight, and the landing leads to the next
// card, the arena step or the close. The helpers read what a player would see, and Wait runs game
// frames, as the reveal depends on elapsed time. A test must therefore wait 2 s before it can
// collect.
class NewCardReveal : public hudtest::HudGame {
 protected:
  // The queue is static and outlives the window, so cards left uncollected by one test would show
  // up in the next.
  ~NewCardReveal() override { ChapterSceneState::unlockCardId.clear(); }

  void Win(int id) { Tovik::PlayerDataMgr::Ins()->AddPictorialBookCar_exp(id, 1); }
  bool Open() { return Mgr().CheckUIIsShow<UnlockNewCardPanel>(); }
  UnlockNewCardPanel& Panel() { return *Mgr().GetUIByAllUIDic<UnlockNewCardPanel>(); }
  static std::string NameOf(int id) {
    return Tovik::LanguageMgr::GetTranstion(*Tovik::PictorialBook_DataGetter::GetDataByID(id).Name);
  }
  // An empty string stands for a hidden card, so one comparison covers both the name and its
  // visibility.
  std::string Shown() { return ui.IsVisible("Show_obj/Middle_obj") ? ui.TextOf("Show_obj/Middle_obj/Name_Text") : ""; }
  std::string Loop() {
    auto* view = Panel().roleSkeleton.Resolve();
    // Either reference may be unresolved, in which case the empty result fails the comparison
    // instead of crashing the test.
    engine::SkeletonGraphic* g = view ? view->skeletonGraphic.Resolve() : nullptr;
    return g ? g->CurrentAnimation(0) : "";
  }
  // Seconds of game time in frames of 1/60 s.
  void Wait(double seconds) { engine().RunFor(seconds); }
};

TEST_F(NewCardReveal, TwoCardsWonTogetherShowOneAfterTheOtherInOneOpening) {
  Win(1001);
  Win(1002);
  engine::LogCapture log;  // from here on: the two wins log themselves
  ASSERT_TRUE(Open());
  Watch("UnlockNewCardPanel");
  EXPECT_EQ(Shown(), NameOf(1001));
  EXPECT_EQ(Loop(), "daiji");
  EXPECT_EQ(ChapterSceneState::unlockCardId, (std::vector<int>{1001, 1002}));
  Wait(2.0);
  ASSERT_TRUE(ui.Tap("Show_obj/Middle_obj/Collect_btn"));
  // The id leaves the queue at the tap, not when the token lands.
  EXPECT_EQ(ChapterSceneState::unlockCardId, std::vector<int>{1002});
  EXPECT_EQ(Shown(), "") << "the card leaves while its token flies";
  EXPECT_TRUE(ui.IsVisible("Show_obj/Token"));
  Wait(1.5);
  EXPECT_FALSE(ui.IsVisible("Show_obj/Token"));
  EXPECT_EQ(Shown(), NameOf(1002));
  Wait(2.0);
  ASSERT_TRUE(ui.Tap("Show_obj/Bg_btn")) << "the background collects too";
  Wait(1.5);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(ChapterSceneState::unlockCardId.empty());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(NewCardReveal, ATapCollectsOnlyTwoSecondsAfterTheReveal) {
  Win(1003);
  Watch("UnlockNewCardPanel");
  Wait(1.0);
  // The tap still reaches the button, so ui.Tap returns true; the queue is what tells whether it
  // collected.
  ASSERT_TRUE(ui.Tap("Show_obj/Middle_obj/Collect_btn"));
  EXPECT_EQ(ChapterSceneState::unlockCardId, std::vector<int>{1003}) << "1 s after the reveal";
  Wait(1.0);
  ASSERT_TRUE(ui.Tap("Show_obj/Middle_obj/Collect_btn"));
  EXPECT_TRUE(ChapterSceneState::unlockCardId.empty()) << "at 2 s";
  ASSERT_TRUE(ui.Tap("Show_obj/Bg_btn"));
  // The running animation must survive the extra tap, which would otherwise start or cut short a
  // second collection.
  EXPECT_TRUE(Panel().animator) << "a tap during the flight does nothing";
}

TEST_F(NewCardReveal, ACardWonWhileAnotherWindowIsOpenWaitsAndShowsWithinHalfASecondOfItsClosing) {
  Mgr().ShowUI<Tovik::TaskPanel>();
  Win(1004);
  // The window counts as shown while its content is hidden; checkShowUI marks that it is waiting.
  ASSERT_TRUE(Open());
  Watch("UnlockNewCardPanel");
  EXPECT_FALSE(ui.IsVisible("Show_obj"));
  EXPECT_TRUE(Panel().checkShowUI);
  Wait(3.0);
  EXPECT_FALSE(ui.IsVisible("Show_obj")) << "still waiting while the task window is open";
  Watch("TaskPanel");
  ASSERT_TRUE(ui.Tap("Frame/Close_btn")) << "a waiting reveal covers nothing";
  EXPECT_FALSE(Mgr().CheckUIIsShow<Tovik::TaskPanel>());
  Watch("UnlockNewCardPanel");
  // A waiting reveal looks again at intervals of up to half a second, so 0.55 s is just enough for
  // one more look.
  Wait(0.55);
  EXPECT_TRUE(ui.IsVisible("Show_obj"));
  EXPECT_EQ(Shown(), NameOf(1004));
}

// A window opened while the last card's token flies (the player goes on
// tapping the mall): the reveal must close when the flight lands, not wait
// for a card that never comes, holding the mall's input.
TEST_F(NewCardReveal, TheLastCardCollectedClosesTheWindowWhileAnotherIsOpen) {
  const int arena = Tovik::Const_DataGetter::Data().unlockArenaID;
  for (const bool arenaCard : {false, true}) {
    SCOPED_TRACE(arenaCard ? "the arena card" : "a plain card");
    Win(arenaCard ? arena : 1005);
    Watch("UnlockNewCardPanel");
    Wait(2.0);
    ASSERT_TRUE(ui.Tap("Show_obj/Middle_obj/Collect_btn"));
    // The arena card has two steps: 1.5 s for its token to land, then a tap on the arena button.
    // The other window is then opened during the last animation, as for the plain card.
    if (arenaCard) {
      Wait(1.5);
      ASSERT_TRUE(ui.Tap("Show_obj/ArenaUnlock_btn"));
    }
    Mgr().ShowUI<Tovik::TaskPanel>();
    Wait(1.5);
    EXPECT_FALSE(Open()) << "closed on landing";
    EXPECT_FALSE(Panel().checkShowUI);
    // The task window must be gone before the next round, or that round's card would wait and the
    // tap at 2 s would collect nothing.
    Mgr().HideUI<Tovik::TaskPanel>();
    Wait(0.1);
  }
}

TEST_F(NewCardReveal, TheArenaCardShowsTheArenaStepBeforeTheNextCard) {
  const int arena = Tovik::Const_DataGetter::Data().unlockArenaID;
  Win(arena);
  Win(1001);
  Watch("UnlockNewCardPanel");
  EXPECT_EQ(Shown(), NameOf(arena));
  Wait(2.0);
  ASSERT_TRUE(ui.Tap("Show_obj/Middle_obj/Collect_btn"));
  Wait(1.5);
  EXPECT_TRUE(ui.IsVisible("Show_obj/ArenaUnlock_btn"));
  EXPECT_FALSE(ui.IsVisible("Show_obj/ArenaUnlock_btn/ArenaGlow_obj"));
  EXPECT_EQ(Shown(), "") << "the next card waits for the arena step";
  // Time alone does not move the arena step on; it stays until it is tapped.
  Wait(3.0);
  EXPECT_EQ(Shown(), "");
  ASSERT_TRUE(ui.Tap("Show_obj/ArenaUnlock_btn"));
  EXPECT_TRUE(ui.IsVisible("Show_obj/ArenaUnlock_btn/ArenaGlow_obj"));
  Wait(1.5);
  EXPECT_FALSE(ui.IsVisible("Show_obj/ArenaUnlock_btn"));
  EXPECT_EQ(Shown(), NameOf(1001));
}

// The samples sit around the change of names: 2000 still has "daiji", 2001 has "Idle", and from
// 2002 the sampled ids have "animation".
TEST(CardSkeletonLoop, ByCardId) {
  const struct {
    int id;
    const char* loop;
  } cases[] = {{1001, "daiji"}, {1012, "daiji"},     {2000, "daiji"},
               {2001, "Idle"},  {2002, "animation"}, {2012, "animation"}};
  for (const auto& c : cases) EXPECT_EQ(Tovik::CardLoopName(c.id), c.loop) << c.id;
}

// Every card of the book loads its placeholder skeleton and plays its loop
// without a log line.
TEST_F(NewCardReveal, EveryCardSkeletonLoadsAndPlaysItsLoop) {
  // One win is enough to open the window and get its skeleton view, which is then reused for each
  // card.
  Win(1001);
  Watch("UnlockNewCardPanel");
  auto* view = Panel().roleSkeleton.Resolve();
  ASSERT_NE(view, nullptr);
  engine::LogCapture log;
  int cards = 0;
  for (const auto& row : Tovik::PictorialBook_DataGetter::GetArray()) {
    // Rows with an ID of 1000 or less are left out of both the check and the count.
    if (row.ID <= 1000) continue;
    ++cards;
    Tovik::PlayCardSkeleton(view, row);
    engine::SkeletonGraphic* g = view->skeletonGraphic.Resolve();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->IsValid()) << row.ID;
    EXPECT_EQ(g->CurrentAnimation(0), Tovik::CardLoopName(row.ID)) << row.ID;
  }
  // The fixed count stops the loop from passing on an empty or shortened table; adding a card to
  // the book means raising it.
  EXPECT_EQ(cards, 24);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

}  // namespace
