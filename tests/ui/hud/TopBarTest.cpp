// The top bar and the resource fly-ins on the real game: the counters wait
// for the last icon of an effect, the icons fly on unscaled time but fade on
// scaled time, each kind lands on its own widget, and the gold refresh asks
// for the second-shop-room guide while the gold pays that room.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "mall/MallServices.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "ui/hud/GoldEffPanel.hpp"
#include "ui/hud/HeadPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

using Tovik::GoldEffPanel;
using Tovik::GoldItem;
using Tovik::HeadPanel;
using Tovik::PlayerDataMgr;
using Tovik::RestId;

// Checks the resource bar and the flying icons by changing balances through PlayerDataMgr or
// TipsMgr and then stepping time. A change made with the effect flag takes icons from a pool and
// the bar's text follows once they have landed; a change without it updates the text at once.
// Flying() reads the pool's list of spawned icons, so an empty result means they have gone back.
// The time scale and two service tables are global, so the fixture copies the tables on
// construction and its destructor restores them and sets the scale to 1.
class TopBar : public hudtest::HudGame {
 protected:
  TopBar() : savedMall_(Tovik::MallServices::Get()), savedSystems_(Tovik::SystemsServices::Get()) {}
  ~TopBar() override {
    // This runs even when an ASSERT leaves the test early, so a zero time scale or a hook that
    // captures a test's local variable does not reach the next test. The saved copies are still
    // alive here, as members are destroyed after the destructor's body.
    engine::Time::SetTimeScale(1.0f);
    Tovik::MallServices::Get() = savedMall_;
    Tovik::SystemsServices::Get() = savedSystems_;
  }
  HeadPanel& Bar() { return *Mgr().GetUIByAllUIDic<HeadPanel>(); }
  std::string Gold() { return Bar().GoldCount_Text.Resolve()->text; }
  // The flying icons out now.
  std::vector<GoldItem*> Flying() {
    std::vector<GoldItem*> out;
    for (const engine::Ref<engine::Transform>& t : Tovik::PoolMgr::Ins()->poolItemDic[GoldItem::kPoolName].spwanedList)
      if (engine::Transform* tr = t.Resolve()) out.push_back(tr->object()->GetComponent<GoldItem>());
    return out;
  }
  // GoldEffPanel is dereferenced unchecked, so an effect must have opened it before this is
  // called.
  int GoldParticles() { return Mgr().GetUIByAllUIDic<GoldEffPanel>()->gold_eff.Resolve()->playCount(); }

  engine::LogCapture log;

 private:
  Tovik::MallServices savedMall_;
  Tovik::SystemsServices savedSystems_;
};

TEST_F(TopBar, IsAPermanentPanelShowingTheThreeBalances) {
  ASSERT_NE(Mgr().GetUIByAllUIDic<HeadPanel>(), nullptr);
  EXPECT_TRUE(Mgr().CheckUIIsShow<HeadPanel>());
  EXPECT_TRUE(Bar().AlwaysDisplayed);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  EXPECT_EQ(Gold(), mgr.GetCurGold_ToString(-1));
  EXPECT_EQ(Bar().StarCount_Text.Resolve()->text, std::to_string(mgr.GetMallStar(-1)));
  EXPECT_EQ(Bar().Jewel_text.Resolve()->text, mgr.GetCurJewel_ToString());

  // The bar may have played this effect before, so the test compares with a starting count instead
  // of expecting exactly one.
  const int starPlays = Bar().starEff.Resolve()->playCount();
  mgr.SetMallStar(2);
  EXPECT_EQ(Bar().StarCount_Text.Resolve()->text, std::to_string(mgr.GetMallStar(-1)));
  EXPECT_EQ(Bar().starEff.Resolve()->playCount(), starPlays + 1);
  mgr.SetJewel(7, false);
  EXPECT_EQ(Bar().Jewel_text.Resolve()->text, mgr.GetCurJewel_ToString());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TopBar, TheRevenuePopupShowsTheIncomePerMinuteAndClosesWhenTapped) {
  Watch("HeadPanel");
  engine::Object* popup = Bar().Revenue_obj.Resolve();
  EXPECT_FALSE(popup->activeSelf());
  ASSERT_TRUE(ui.Tap("GoldBG_btn"));
  EXPECT_TRUE(popup->activeSelf());
  EXPECT_EQ(Bar().Revenue_Text.Resolve()->text, Tovik::LanguageMgr::GetTranstion(1, 22));
  EXPECT_FALSE(Bar().Revenue_Text.Resolve()->text.empty());
  EXPECT_EQ(Bar().Revenue2_Text.Resolve()->text,
            Tovik::GlobalFunction::Ins()->NumberExtension(PlayerDataMgr::Ins()->GetShoppingMallRevenue2(-1)) + "/" +
                Tovik::LanguageMgr::GetTranstion(1, 2));
  // The popup is its own close button: tapping the object that was just shown hides it.
  ASSERT_TRUE(ui.Tap("Revenue_obj"));
  EXPECT_FALSE(popup->activeSelf());

  std::vector<Tovik::StoreType> opened;
  // The hook records the store page asked for instead of opening the store; the fixture's
  // destructor puts the saved one back.
  Tovik::SystemsServices::Get().StorePanel_Show = [&](Tovik::StoreType t) { opened.push_back(t); };
  ASSERT_TRUE(ui.Tap("Jewel_obj/jewel_btn"));
  EXPECT_EQ(opened, std::vector<Tovik::StoreType>{Tovik::StoreType::S_jewel_1});
}

TEST_F(TopBar, GoldWithAnEffectWaitsForTheLastIconWithoutItRefreshesAtOnce) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // The old text is kept because the balance changes at once while the bar must go on showing this
  // value until the icons land.
  const std::string before = Gold();
  mgr.SetGold(engine::BigInteger(123456), true);
  ASSERT_NE(Mgr().GetUIByAllUIDic<GoldEffPanel>(), nullptr);
  EXPECT_EQ(Flying().size(), 15u);
  // The count is taken after the icons are out and before any lands, so the later +1 belongs to
  // this flight.
  const int particles = GoldParticles();
  ui.Advance(0.8 + 0.18);  // the burst and less than the shortest landing
  EXPECT_EQ(Gold(), before);
  EXPECT_EQ(GoldParticles(), particles);
  // This brings the total to 0.98 + 0.5 = 1.48 s, by which time the last icon has landed and the
  // text may change.
  ui.Advance(0.5);
  EXPECT_EQ(Gold(), mgr.GetCurGold_ToString(-1));
  EXPECT_NE(Gold(), before);
  EXPECT_TRUE(Flying().empty()) << "every icon back in its pool";
  EXPECT_EQ(GoldParticles(), particles + 1) << "the kind's particle once, at the second icon";

  // With the flag false no icon is taken from the pool and the text is right without any time
  // passing.
  mgr.SetGold(engine::BigInteger(1000), false);
  EXPECT_EQ(Gold(), mgr.GetCurGold_ToString(-1));
  EXPECT_TRUE(Flying().empty());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TopBar, AtTimeScaleZeroTheIconsFlyButFadeOnlyOnceTheScaleReturns) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // Zero stops scaled time while ui.Advance still moves unscaled time, which pulls the flight and
  // the fade apart.
  engine::Time::SetTimeScale(0.0f);
  mgr.SetJewel(5, true);
  // At 1.1 s some icons must still be out, or the loop below would have nothing to check. Those
  // left have begun to hide, yet their alpha is still 1.
  ui.Advance(0.8 + 0.3);
  std::vector<GoldItem*> landing = Flying();
  ASSERT_FALSE(landing.empty());
  for (GoldItem* item : landing) {
    EXPECT_TRUE(item->beginHide);
    EXPECT_FLOAT_EQ(item->alpha.Resolve()->alpha, 1.0f);
  }
  ui.Advance(0.4);
  EXPECT_TRUE(Flying().empty()) << "all landed on unscaled time";
  EXPECT_EQ(Bar().Jewel_text.Resolve()->text, mgr.GetCurJewel_ToString());

  // The same flight at normal scale is the counter-check: at the same 1.1 s at least one icon must
  // be partly faded. One is enough, because the icons do not all land together.
  engine::Time::SetTimeScale(1.0f);
  mgr.SetJewel(5, true);
  ui.Advance(0.8 + 0.3);
  bool faded = false;
  for (GoldItem* item : Flying()) faded = faded || item->alpha.Resolve()->alpha < 1.0f;
  EXPECT_TRUE(faded) << "0.3 s into the landing the fade has begun";
}

TEST_F(TopBar, EachKindLandsOnItsOwnWidgetAndOnlyTheBalloonUsesItsOwnSprite) {
  auto* home = Mgr().GetUIByAllUIDic<Tovik::HomePagePanel>();
  struct Case {
    RestId id;
    engine::Transform* target;
  } const cases[] = {
      {RestId::gold, Bar().GoldCount_Text.Resolve()->transform()},
      {RestId::jewel, Bar().Jewel_text.Resolve()->transform()},
      {RestId::fruit, home->Card_Btn.Resolve()->transform()},
      {RestId::balloon, home->UpRevenueTime_text.Resolve()->transform()},
  };
  for (const Case& c : cases) {
    // The balloon is sent without an amount, the other kinds with 10. The number of icons does not
    // follow the amount: 10 here and 123456 in the gold test both give fifteen.
    if (c.id == RestId::balloon)
      Tovik::TipsMgr::Ins()->SetResEff(c.id);
    else
      Tovik::TipsMgr::Ins()->SetResEff(c.id, engine::BigInteger(10));
    std::vector<GoldItem*> items = Flying();
    ASSERT_EQ(items.size(), 15u) << static_cast<int>(c.id);
    for (GoldItem* item : items) {
      // The target is compared by pointer, so an icon sent to another widget fails even if the two
      // lie at the same place.
      EXPECT_EQ(item->posCom.Resolve(), c.target) << static_cast<int>(c.id);
      EXPECT_EQ(item->_id, static_cast<int>(c.id));
    }
    // The flight must be over before the next case, or its count would include icons left from
    // this one.
    ui.Advance(1.5);
    EXPECT_TRUE(Flying().empty());
  }
  // The amount labels have a pool of their own and get 2.0 s more after the last flight before it
  // must be empty.
  ui.Advance(2.0);
  EXPECT_TRUE(Tovik::PoolMgr::Ins()->poolItemDic[Tovik::AddResAnim::kPoolName].spwanedList.empty())
      << "the amount labels fade out and go back";
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(TopBar, TheBurstOffsetLiesBetween150And350FromTheCentre) {
  // The offset is drawn anew on each call, so 200 draws are checked against the range. The
  // distance is the root of x² + y²: an offset of (120, 90) gives 150, the inner edge. The 0.01 of
  // slack allows for float rounding.
  for (int i = 0; i < 200; ++i) {
    const engine::Vec3 p = GoldItem::GetLocalPosition();
    const float d = std::sqrt(p.x * p.x + p.y * p.y);
    EXPECT_GE(d, 149.99f);
    EXPECT_LE(d, 350.01f);
    EXPECT_EQ(p.z, 0.0f);
  }
}

TEST_F(TopBar, EveryGoldRefreshAsksForTheSecondRoomGuideWhileTheGoldPaysIt) {
  std::vector<int> asked;
  Tovik::MallServices::Get().GuideMgr_CheckTriggerGuide = [&](int step) { asked.push_back(step); };
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // The guide must be marked as not done, or the refresh would not ask for it whatever the gold.
  mgr.GetGuideRateDic()->InsertOrAssign(static_cast<int32_t>(Tovik::GuideStep::BuildShopRoom), false);
  ASSERT_FALSE(mgr.CheckGuideRate(Tovik::GuideStep::BuildShopRoom));
  const engine::BigInteger price = Tovik::ClassRoomBasic_DataGetter::GetDataByID(2).CostGold;
  // SetGold adds to the balance, so this tops it up to one below the price. With a price of 500
  // and 120 held it adds 379, which leaves 499.
  mgr.SetGold(price - mgr.GetGold(-1) - engine::BigInteger(1), false);
  EXPECT_TRUE(asked.empty()) << "one short of the price";
  mgr.SetGold(engine::BigInteger(1), false);
  ASSERT_EQ(mgr.GetGold(-1), price);
  // Adding the last coin has already refreshed the bar once through the player data. This direct
  // call is the second refresh, hence two entries: the request is repeated while the guide is not
  // done.
  Bar().SetGold();
  EXPECT_EQ(asked, (std::vector<int>{100, 100})) << "the player data's refresh and this one";
  // The gold still covers the price here, so the done mark alone must stop a third request.
  mgr.GetGuideRateDic()->InsertOrAssign(static_cast<int32_t>(Tovik::GuideStep::BuildShopRoom), true);
  Bar().SetGold();
  EXPECT_EQ(asked.size(), 2u) << "a done guide is not asked for";
}

}  // namespace
