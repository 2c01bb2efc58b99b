// The wish house on the real chapter: the cool-down from the save's stamp,
// the three weighted draws, pick, reveal and take (one, or all after an
// advert) with the gift bonus, and the plane's comings and goings.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/Random.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/WishHouse.hpp"
#include "ui/hud/EventFixture.hpp"
#include "ui/hud/HangUpPanel.hpp"
#include "ui/hud/MapExplorationPanel.hpp"
#include "ui/hud/WishHouseOpenBtn.hpp"
#include "ui/hud/WishHousePanel.hpp"

namespace {

using engine::DateTime;
using Tovik::AwardMsg;
using Tovik::WishHouse_PropertyBase;
using Tovik::WishHouseOpenBtn;
using Tovik::WishHousePanel;

// Drives the house button and its window together on a clock that a test sets by hand. A test
// writes the time of the last wish into the save or moves the clock, lets the button work out the
// seconds left, then opens the window, picks a gift and takes it. Results are read back from gold,
// jewels, the save's stamp and the animators' call logs. Order matters: the stamp comes before the
// recompute, and the cool-down must be over before the window will open.
class WishClock : public engine::IClock {
 public:
  // A fixed start keeps the sums repeatable. Running frames does not move this value; a test has
  // to assign it.
  DateTime now = DateTime::FromCalendar(2026, 3, 10, 12);
  // The three readings agree, so no result depends on which of them the game asks for.
  DateTime TrustedNow() override { return now; }
  DateTime DeviceNow() override { return now; }
  DateTime UtcNow() override { return now; }
};

// Award holds the kind first and the amount second, so WishRow(1, 2, 11, 2) is row 1 with kind 2,
// amount 11 and weight 2. The default precondition of 1 lets the row be drawn in the first
// chapter.
WishHouse_PropertyBase WishRow(int id, int kind, float amount, int weight, int precondition = 1) {
  WishHouse_PropertyBase r;
  r.ID = id;
  r.Award = std::vector<float>{static_cast<float>(kind), amount};
  r.Weight = weight;
  r.Precondition = precondition;
  return r;
}

class WishHouse : public hudtest::EventGame {
 protected:
  WishHouse() : clock(std::make_shared<WishClock>()) {
    Tovik::TimeHelp::SetClock(clock);
    // Pins the cool-down at 1800 seconds, which the expected numbers below build on: a wish 1100
    // seconds ago leaves 700.
    Writable(Tovik::Const_DataGetter::Data()).WishHouseCD = 1800;
    Pass(0.6f);  // the house's first compute
  }
  // Looks the house up afresh on each call, so after a change of chapter the caller gets the new
  // scene's house and not a stale reference.
  WishHouseOpenBtn& House() {
    WishHouseOpenBtn* house = engine::FindFirst<WishHouseOpenBtn>();
    EXPECT_NE(house, nullptr);
    return *house;
  }
  // The last wish was that many seconds ago.
  void WishedAgo(int seconds) {
    // Writes only the save. The button's downTime follows once AgainComputeTime, the idle screen's
    // hook or the house's own compute has run.
    Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->LastWishTime = clock->now.AddSeconds(-seconds);
  }
  DateTime LastWish() { return Tovik::PlayerDataMgr::Ins()->GetLastWishTime(-1); }
  void PutRows(std::vector<WishHouse_PropertyBase> rows) { Rows(Tovik::WishHouse_DataGetter::GetArray(-1)) = rows; }
  // The gift waiting: the cool-down is over.
  void GiftWaits() {
    // 5000 seconds is well past the 1800 of the cool-down, so nothing is left to wait.
    WishedAgo(5000);
    House().AgainComputeTime();
  }
  // Opens the window through the mall service, the same call the cool-down test uses, so it needs
  // GiftWaits or ToChapterTwo first. During the cool-down that call only gives a tip.
  WishHousePanel& Tap() {
    Tovik::MallServices::Get().WishHouseOpenBtn_OpenWishHouseUI();
    ui.Tick();
    WishHousePanel* p = Mgr().GetUIByAllUIDic<WishHousePanel>();
    EXPECT_NE(p, nullptr);
    if (p) Watch("WishHousePanel");
    return *p;
  }
  std::vector<std::string> Log(const engine::Ref<engine::Animator>& a) { return a.Resolve()->CallLog(); }
  // The real switch from the map into the second chapter, its needs met.
  void ToChapterTwo() {
    Tovik::PlayerDataMgr& player = *Tovik::PlayerDataMgr::Ins();
    const Tovik::ChapterMap_PropertyBase& second = Tovik::ChapterMap_DataGetter::GetDataByIndex(1);
    // Sets exactly the stars the second chapter asks for; the loop below then adds its VIP guests
    // one by one.
    player.GetChapterData(-1)->mallStar = second.CoudStar;
    for (int i = 0; i < second.VIPcount; ++i) player.SetVIPNum(-1);
    Mgr().ShowUI<Tovik::MapExplorationPanel>();
    Mgr().GetUIByAllUIDic<Tovik::MapExplorationPanel>()->mapItemList.at(1).Resolve()->ChangeScene();
    ASSERT_TRUE(engine().RunUntil([] { return engine::SceneManager::GetActiveScene()->name() == "Chapter_2"; }, 1200));
    WishedAgo(5000);  // the gift waits from the new house's first compute on
    Pass(0.6f);
  }

  std::shared_ptr<WishClock> clock;
};

TEST_F(WishHouse, TheCountdownReadsMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // Minutes are not folded into hours, so 6000 seconds reads 100:00, and a negative rest is shown
  // as zero. 700 is 11 * 60 + 40.
  const Case cases[] = {{700, "11:40"}, {59, "00:59"}, {0, "00:00"}, {-3, "00:00"}, {6000, "100:00"}, {3599, "59:59"}};
  for (const Case& c : cases) EXPECT_EQ(WishHouseOpenBtn::DownTimeText(c.seconds), c.text) << c.seconds;

  // From the save's stamp, so the cool-down ran while the game was closed.
  WishedAgo(1100);
  House().AgainComputeTime();
  EXPECT_EQ(House().downTime, 700);
  EXPECT_EQ(House().downTime_Text.Resolve()->text, "11:40");
  EXPECT_TRUE(House().downTime_obj.Resolve()->activeSelf());
  EXPECT_FALSE(House().gift_obj.Resolve()->activeSelf());
  // 700 - 641 leaves 59. No recompute is asked for here: a single frame has to bring the text up
  // to date from the clock.
  clock->now = clock->now.AddSeconds(641);
  ui.Tick();
  EXPECT_EQ(House().downTime_Text.Resolve()->text, "00:59");
}

TEST_F(WishHouse, ATapDuringTheCoolDownOnlyTips) {
  WishedAgo(1100);
  House().AgainComputeTime();
  Tovik::MallServices::Get().WishHouseOpenBtn_OpenWishHouseUI();
  ui.Tick();
  // The tip carries the seconds left, 1800 - 1100.
  EXPECT_EQ(tips, std::vector<std::string>{"700"});
  EXPECT_FALSE(Mgr().CheckUIIsShow<WishHousePanel>());
}

TEST_F(WishHouse, TheIdleScreensHookRecomputesTheCoolDown) {
  // Stops the test before the call below if no house has set the hook.
  ASSERT_TRUE(Tovik::HangUpPanel::WishHouseTimeCompute);
  WishedAgo(1700);
  Tovik::HangUpPanel::WishHouseTimeCompute();
  // 1800 - 1700, reached through the hook alone.
  EXPECT_EQ(House().downTime, 100);
}

// Weights 2, 3: r 0-1 draw position 1, r 2-4 position 2.
TEST_F(WishHouse, TheDrawsWalkTheRunningSums) {
  struct Case {
    int r;
    int position;
  };
  // The position is the first whose running sum is above r. With sums 2 and 5, r = 2 is not below
  // 2 but is below 5, so it gives 2. 5 equals the total and -1 lies below the range, so neither
  // has a position.
  const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(WishHousePanel::PositionOf({2, 5}, c.r), c.position) << c.r;

  // The amounts 11 and 22 tell which row was drawn.
  PutRows({WishRow(1, 2, 11, 2), WishRow(2, 2, 22, 3)});
  GiftWaits();
  WishHousePanel& panel = Tap();
  for (int r = 0; r <= 4; ++r) {
    uint64_t seed = 0;
    // Searches for a seed whose first number in 0 to 4 is r. The trial uses that number up, so the
    // same seed is set again below and the first draw inside DrawAwards repeats it.
    for (;; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(0, 5) == r) break;
    }
    engine::Random::InitState(seed);
    panel.DrawAwards();
    // Only the first slot is checked, because the seed was chosen for the first draw alone.
    EXPECT_EQ(panel.awardMsgAr[0].count, r <= 1 ? 11 : 22) << "r = " << r;
  }
  // The panel keeps running sums and not the raw weights: 2, then 2 + 3.
  EXPECT_EQ(panel.weights, (std::vector<int>{2, 5}));
}

TEST_F(WishHouse, ARowOfALaterChapterIsNeverDrawn) {
  // Row 4 outweighs the other three together, 50 against 15. If its precondition of 2 were
  // ignored, it would turn up almost at once in a hundred rounds.
  PutRows({WishRow(1, 2, 1, 5), WishRow(2, 2, 2, 5), WishRow(3, 2, 3, 5), WishRow(4, 2, 4, 50, 2)});
  GiftWaits();
  WishHousePanel& panel = Tap();
  std::set<int64_t> drawn;
  for (int i = 0; i < 100; ++i) {
    panel.DrawAwards();
    for (const AwardMsg& a : panel.awardMsgAr) drawn.insert(a.count.ToInt64Saturating());
  }
  // Equality checks both sides: amount 4 never appears, and each of the three allowed rows does.
  EXPECT_EQ(drawn, (std::set<int64_t>{1, 2, 3}));
}

TEST_F(WishHouse, WithNothingToDrawEverySlotTakesTheFirstRow) {
  struct Case {
    std::vector<WishHouse_PropertyBase> rows;
    // Whether the draw is expected to write the random-award error to the log. Weights that add up
    // to 0 do so; having no row for this chapter stays silent.
    bool logged;
  };
  const Case cases[] = {{{WishRow(1, 2, 7, 0), WishRow(2, 2, 8, 0)}, true},          // weights all 0
                        {{WishRow(1, 2, 7, 3, 5), WishRow(2, 2, 8, 3, 5)}, false}};  // no row of this chapter
  GiftWaits();
  WishHousePanel& panel = Tap();
  for (const Case& c : cases) {
    PutRows(c.rows);
    // Without this the error logged by the first case would still be found in the second.
    log.Clear();
    panel.DrawAwards();
    // 7 is the amount of the first row in both cases, even in the second, where that row's own
    // precondition is not met.
    for (const AwardMsg& a : panel.awardMsgAr) EXPECT_EQ(a.count, 7);
    EXPECT_EQ(log.Describe().find("随机奖励错误") != std::string::npos, c.logged) << log.Describe();
  }
}

// skill8 20 and a gift of 1000 gold: 1200 taken, the reveal reads +200.
TEST_F(WishHouse, TakingThePickedGiftAddsTheBonusAndRestartsTheCoolDown) {
  SetSkill(Tovik::TechType::skill8, 20.0f);
  GiftWaits();
  WishHousePanel& panel = Tap();
  // Set after the window has opened, so the sums below do not depend on what was drawn.
  panel.awardMsgAr = {AwardMsg(1, 1000), AwardMsg(2, 50), AwardMsg(2, 60)};
  ASSERT_TRUE(ui.Tap("Frame/choose_obj/Gift1"));
  // The stamp is written at the pick, before anything is taken, so the cool-down counts from this
  // moment.
  EXPECT_EQ(LastWish(), clock->now);
  EXPECT_TRUE(ui.IsVisible("Frame/reveal_obj"));
  EXPECT_FALSE(ui.IsVisible("Frame/choose_obj"));
  Tovik::GiftItem& picked = *panel.giftItems.at(0).Resolve();
  EXPECT_EQ(picked.add_Text.Resolve()->text, "+200");
  // The count shows the gift without its bonus; the 200 stands apart in add_Text.
  EXPECT_EQ(picked.count_Text.Resolve()->text, "1,000");
  EXPECT_EQ(picked.count_Text.Resolve()->alignment, engine::TextAnchor::MiddleRight);
  EXPECT_EQ(picked.skeleton.Resolve()->skin(), "ui1");
  EXPECT_EQ(picked.skeleton.Resolve()->CurrentAnimation(), "1_up");
  // The picked gift is enlarged to 1.3, while the others stay at 1.
  EXPECT_FLOAT_EQ(picked.skeleton.Resolve()->transform()->localScale().x, 1.3f);
  Tovik::GiftItem& other = *panel.giftItems.at(1).Resolve();
  EXPECT_EQ(other.skeleton.Resolve()->skin(), "ui2");
  EXPECT_EQ(other.skeleton.Resolve()->CurrentAnimation(), "2_up");
  EXPECT_FLOAT_EQ(other.skeleton.Resolve()->transform()->localScale().x, 1.0f);

  const engine::BigInteger gold = Gold();
  const int64_t jewels = Jewels();
  ASSERT_TRUE(ui.Tap("Frame/reveal_obj/Take_btn"));
  ui.Tick();
  // 1000 plus 20 percent. The two jewel gifts that were not picked pay nothing, so the jewels stay
  // as they were.
  EXPECT_EQ(Gold(), gold + engine::BigInteger(1200));
  EXPECT_EQ(Jewels(), jewels);
  EXPECT_FALSE(Mgr().CheckUIIsShow<WishHousePanel>());
  // The clock has not moved since the pick, so the whole 1800 seconds are left.
  EXPECT_EQ(House().downTime, 1800);
  EXPECT_TRUE(House().downTime_obj.Resolve()->activeSelf());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(WishHouse, ClosingBeforeAPickLeavesTheCoolDownAndAfterOneTakesThePickedGift) {
  GiftWaits();
  const DateTime before = LastWish();
  WishHousePanel& panel = Tap();
  panel.awardMsgAr = {AwardMsg(2, 5), AwardMsg(2, 6), AwardMsg(2, 7)};
  const int64_t jewels = Jewels();
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  ui.Tick();
  EXPECT_FALSE(Mgr().CheckUIIsShow<WishHousePanel>());
  EXPECT_EQ(LastWish(), before);
  EXPECT_EQ(Jewels(), jewels);
  // Nothing was stamped, so the gift still waits and the window can be opened again below.
  EXPECT_EQ(House().downTime, 0);

  Tap();
  // Uses the reference from the first opening, which relies on the manager showing the same panel
  // object again. The awards are set once more so that this opening's gifts are known too.
  panel.awardMsgAr = {AwardMsg(2, 5), AwardMsg(2, 6), AwardMsg(2, 7)};
  ASSERT_TRUE(ui.Tap("Frame/choose_obj/Gift3"));
  ASSERT_TRUE(ui.Tap("Frame/Close_btn"));
  ui.Tick();
  // Gift3 is the third entry, so closing pays 7.
  EXPECT_EQ(Jewels(), jewels + 7);
  EXPECT_EQ(House().downTime, 1800);
}

TEST_F(WishHouse, TheAdvertTakesAllThreeOnce) {
  SetSkill(Tovik::TechType::skill8, 10.0f);
  GiftWaits();
  WishHousePanel& panel = Tap();
  panel.awardMsgAr = {AwardMsg(1, 1000), AwardMsg(2, 50), AwardMsg(2, 7)};
  ASSERT_TRUE(ui.Tap("Frame/choose_obj/Gift2"));
  const engine::BigInteger gold = Gold();
  const int64_t jewels = Jewels();
  ASSERT_TRUE(ui.Tap("Frame/reveal_obj/All_btn"));
  ui.Tick();
  EXPECT_EQ(adverts, 1);
  EXPECT_EQ(Gold(), gold + engine::BigInteger(1100));
  // 50 becomes 55, and 7 becomes 7.7, which is cut to 7. Rounding to the nearest would give 63 in
  // all.
  EXPECT_EQ(Jewels(), jewels + 55 + 7) << "each jewel gift truncated after the bonus";
  EXPECT_FALSE(Mgr().CheckUIIsShow<WishHousePanel>());
  // A late second success pays nothing more.
  panel.TakeReward();
  EXPECT_EQ(Jewels(), jewels + 62);
}

TEST_F(WishHouse, AnAdsFreePlayerOnlyTakesAll) {
  SetAdsFree(true);
  GiftWaits();
  WishHousePanel& panel = Tap();
  // With no advert to watch, the single take is withdrawn and the button for all three stays,
  // without its advert icon.
  EXPECT_FALSE(panel.Take_btn.Resolve()->object()->activeSelf());
  EXPECT_FALSE(panel.adIcon_obj.Resolve()->activeSelf());
  EXPECT_TRUE(panel.All_btn.Resolve()->object()->activeSelf());
}

TEST_F(WishHouse, ThePlanesStatesComeInOrder) {
  GiftWaits();
  WishHouseOpenBtn& house = House();
  ASSERT_NE(house.plane.Resolve(), nullptr);
  EXPECT_EQ(house.plane.Resolve()->name, "airplane1");
  EXPECT_TRUE(house.gift_obj.Resolve()->activeSelf());
  Tap();
  ASSERT_TRUE(ui.Tap("Frame/choose_obj/Gift1"));
  ASSERT_TRUE(ui.Tap("Frame/reveal_obj/Take_btn"));
  ui.Tick();
  EXPECT_FALSE(house.gift_obj.Resolve()->activeSelf());

  clock->now = clock->now.AddSeconds(1800);
  ui.Tick();
  EXPECT_EQ(house.downTime, 0);
  EXPECT_FALSE(house.gift_obj.Resolve()->activeSelf()) << "the plane is still landing";
  // The clock already stands at the end of the cool-down; what passes here is frame time for the
  // landing. The gift must still be hidden after 5.0 and be there after 5.6.
  Pass(5.0f);
  EXPECT_FALSE(house.gift_obj.Resolve()->activeSelf());
  Pass(0.6f);
  EXPECT_TRUE(house.gift_obj.Resolve()->activeSelf());
  // The log covers the plane's whole life so far, so an extra or repeated call fails as well as a
  // wrong order.
  EXPECT_EQ(Log(house.planeAnim),
            (std::vector<std::string>{"Play(plane_idle,0,0)", "Play(plane_out,0,0)", "Play(plane_comein,0,0)"}));
  EXPECT_EQ(Log(house.modelAnim),
            (std::vector<std::string>{"Play(start,0,0)", "Play(flight,0,0)", "SetTrigger(stop)"}));
}

// Each chapter stands the house at its own place and sends its own plane.
TEST_F(WishHouse, EachChapterHasItsPlaceAndPlane) {
  struct Case {
    int chapter;
    engine::Vec3 place;
    // Chapter 1 must come first: ToChapterTwo moves the game on, and nothing here leads back.
    const char* plane;
  } const cases[] = {{1, {0, 0, 0}, "airplane1"}, {2, {1.82f, 0, 0.56f}, "airplane2"}};
  for (const Case& c : cases) {
    if (c.chapter == 2)
      ToChapterTwo();
    else
      GiftWaits();
    // A failed assertion inside ToChapterTwo ends only that helper, so the chapter is checked here
    // before the house is looked at.
    ASSERT_EQ(Tovik::PlayerDataMgr::Ins()->data->curChapter, c.chapter);
    WishHouseOpenBtn& house = House();
    const engine::Vec3 at = house.transform()->localPosition();
    EXPECT_FLOAT_EQ(at.x, c.place.x) << c.chapter;
    EXPECT_FLOAT_EQ(at.y, c.place.y) << c.chapter;
    EXPECT_FLOAT_EQ(at.z, c.place.z) << c.chapter;
    ASSERT_NE(house.plane.Resolve(), nullptr) << c.chapter;
    EXPECT_EQ(house.plane.Resolve()->name, c.plane);
    EXPECT_TRUE(house.gift_obj.Resolve()->activeSelf()) << c.chapter;
    // Both the plane's animator and its model's answer, in either chapter.
    ASSERT_NE(house.planeAnim.Resolve(), nullptr) << c.chapter;
    ASSERT_NE(house.modelAnim.Resolve(), nullptr) << c.chapter;
    EXPECT_EQ(Log(house.planeAnim), std::vector<std::string>{"Play(plane_idle,0,0)"}) << c.chapter;
  }
  // The second chapter's plane goes and comes back as the first's does.
  WishHouseOpenBtn& house = House();
  Tap();
  ASSERT_TRUE(ui.Tap("Frame/choose_obj/Gift1"));
  ASSERT_TRUE(ui.Tap("Frame/reveal_obj/Take_btn"));
  ui.Tick();
  clock->now = clock->now.AddSeconds(1800);
  ui.Tick();
  // Covers in one stretch the 5.0 and 0.6 that the plane test above splits.
  Pass(5.6f);
  EXPECT_TRUE(house.gift_obj.Resolve()->activeSelf());
  EXPECT_EQ(Log(house.planeAnim),
            (std::vector<std::string>{"Play(plane_idle,0,0)", "Play(plane_out,0,0)", "Play(plane_comein,0,0)"}));
  EXPECT_EQ(Log(house.modelAnim),
            (std::vector<std::string>{"Play(start,0,0)", "Play(flight,0,0)", "SetTrigger(stop)"}));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

}  // namespace
