// An advancer's window on a started game: the fee, time and clerk steps at
// their prices, the star awards, the two advancers' looks and the tips rows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/base/NumberText.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/SceneModelEffertPos.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/AdcancerUpMsg.hpp"
#include "tables/gen/Advancer.hpp"
#include "ui/rooms/PromotePanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

using engine::BigInteger;
using Tovik::PlayerDataMgr;
using Tovik::PromotePanel;
using Tovik::PromoteSave;

// Returns a reference into the loaded table, not a copy, which is what lets RowOverride below
// change the row that the window itself prices from.
const Tovik::AdcancerUpMsg_PropertyBase& Up(int id) { return Tovik::AdcancerUpMsg_DataGetter::GetDataByID(id); }
const Tovik::Advancer_PropertyBase& Adv(int id) { return Tovik::Advancer_DataGetter::GetDataByID(id); }
std::string LangText(int table, int row) { return Tovik::LanguageMgr::GetTranstion(table, row); }

// Adds the advancer's save, window, burst and anchor helpers to the room fixture. A test first
// puts levels and balances into the save and then opens the window, so the panel draws from a
// known state.
class PromoteWindow : public roomstest::RoomsGame {
 public:
  PromoteSave& Advancer(int id) {
    PlayerDataMgr* data = PlayerDataMgr::Ins();
    // Unlocks on the first request alone. Later calls return the same save, so a test can call
    // this again without losing the levels it has set.
    if (!data->GetPromoteSave(id, -1)) data->UnlockPromote(id, -1);
    return *data->GetPromoteSave(id, -1);
  }
  PromotePanel& OpenAdvancer(int id) {
    // Hiding first means a window left open by an earlier case is shown afresh with the current
    // save and balance. The advancer must already be unlocked, since the panel is dereferenced at
    // the end.
    Mgr().HideUI<PromotePanel>();
    Mgr().ShowUI<PromotePanel>(std::make_shared<Tovik::PromotePanelData>(id));
    ui.Tick();
    Watch("PromotePanel");
    return *Mgr().GetUIByAllUIDic<PromotePanel>();
  }
  // Where the pooled bursts stand now, oldest first.
  std::vector<engine::Vec3> Bursts() {
    std::vector<engine::Vec3> at;
    // Without a pool for the burst asset the list stays empty, so a count taken before the first
    // burst is 0. Entries whose transform no longer resolves are left out.
    if (const Tovik::PoolMgr::PoolItem* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find(Tovik::EffectMgr::kBurst))
      for (const auto& t : pool->spwanedList)
        if (const engine::Transform* tr = t.Resolve()) at.push_back(tr->position());
    return at;
  }
  // Seat or lane k of the advancer in the chapter's anchor set.
  engine::Transform* Place(int advancer, int k) {
    Tovik::SceneModelEffertPos* a = Tovik::EffectMgr::Ins()->ModelEffPos();
    // Advancer ids count from 1 and the anchor parents from 0, so advancer 2 uses entry 1. Without
    // an anchor set the result is null.
    engine::Transform* parent = a ? a->promoteSitParent[static_cast<size_t>(advancer - 1)].Resolve() : nullptr;
    // k counts from 0. One past the last child gives null instead of reading outside the children,
    // so callers assert on the result before taking its position.
    return parent && static_cast<size_t>(k) < parent->childCount() ? parent->GetChild(static_cast<size_t>(k)) : nullptr;
  }
  // The index counts from 0, one less than the advancer's id. The text is built the way the window
  // prints it, so a test can compare strings and not floats.
  std::string Rate(int index, int role) {
    return engine::numtext::G7(Tovik::SkillBonusMgr::Ins()->GetPromoteProb(index, role)) + "%";
  }
};

// The price functions depend on the row and level they are given, so this test fills rows by hand
// and needs no started game.
TEST(PromotePrices, FeeAndTimeClimbByTheFactorCutToThreeDecimals) {
  Tovik::AdcancerUpMsg_PropertyBase row;
  row.FeeUpCoudGold = BigInteger(1000);
  row.FeeUpAddGold = BigInteger(500);
  row.FeeUpAddFactor = 1.5f;
  row.TimeUpBaseCoudGold = BigInteger(1000);
  row.TimeUpAddGold = BigInteger(500);
  row.TimeUpAddFactor = 1.2345f;
  struct Case {
    int lv;
    long fee, time;
  };
  // 1.2345 counts as 1.234: 1000 x 1.234 = 1234, 1500 x 1.234 = 1851.
  const Case cases[] = {{1, 1000, 1000}, {3, 2500, 2234}, {4, 3250, 2851}};
  // Both prices are the base plus the added gold times (level - 1) times the factor. Level 1 pays
  // the base alone: 1000. Fee level 4 is 1000 + 500 x 3 x 1.5 = 3250, and time level 4 is 1000 +
  // 1500 x 1.234 = 2851.
  for (const Case& c : cases) {
    EXPECT_EQ(PromotePanel::FeePrice(row, c.lv), BigInteger(c.fee)) << c.lv;
    EXPECT_EQ(PromotePanel::TimePrice(row, c.lv), BigInteger(c.time)) << c.lv;
  }

  Tovik::Advancer_PropertyBase adv;
  adv.UpClerkCountCoudGold = std::vector<BigInteger>{BigInteger(10), BigInteger(20), BigInteger(30)};
  // The price of a step sits at index level - 1 of the list. Null means there is no further step,
  // so the pointer is asserted before it is read.
  for (int lv = 1; lv <= 3; ++lv) {
    ASSERT_NE(PromotePanel::ClerkPrice(adv, lv), nullptr) << lv;
    EXPECT_EQ(*PromotePanel::ClerkPrice(adv, lv), BigInteger(10 * lv));
  }
  EXPECT_EQ(PromotePanel::ClerkPrice(adv, 4), nullptr) << "three prices, three steps";
  adv.CanAdvancerMagcian = std::vector<int32_t>{7, 8, 9};
  // Advancer 1 is shown with the last role of its list and advancer 2 with the first. The looks
  // test below picks back() and front() for the same reason.
  EXPECT_EQ(PromotePanel::PanelRole(adv, 1), 9);
  EXPECT_EQ(PromotePanel::PanelRole(adv, 2), 7);
}

// Each case opens the window twice from the same level, first one gold short and then with the
// exact price. A refused step must leave gold, level and stars as they were, or the second half
// would start from the wrong state.
TEST_F(PromoteWindow, EveryStepChargesTheShownPriceAndOneShortChangesNothing) {
  struct Case {
    const char* name;
    int advancer;
    int row;    // 1 fee, 2 time, 3 clerk
    int level;  // that row's level before the step
    int award;
  };
  const Case cases[] = {
      {"fee from 1", 1, 1, 1, 0},
      {"fee from 9", 1, 1, 9, 0},
      // The award comes with the steps out of 10, 20, ...
      {"fee from 10", 1, 1, 10, Adv(1).UpTenLevelAddStar},
      {"fee from 20 at the station", 2, 1, 20, Adv(2).UpTenLevelAddStar},
      {"time from 1", 1, 2, 1, 0},
      {"time from 7", 2, 2, 7, 0},
      {"clerk from 1", 1, 3, 1, Adv(1).upNumAddStar},
      {"clerk from 2", 1, 3, 2, Adv(1).upNumAddStar},
      {"station seat from 1", 2, 3, 1, Adv(2).upNumAddStar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PromoteSave& s = Advancer(c.advancer);
    // A reference to the saved field, so the checks after the tap read the level the window has
    // written and not a copy from before it.
    int& level = c.row == 1 ? s.lv : c.row == 2 ? s.timelv : s.peoplelv;
    level = c.level;
    // The level was written straight into the save, past the window's own step, so the save is
    // brought up to date before the panel opens.
    s.CheckUpInfo();
    // These are the functions the window prices with, so the case proves that the shown price is
    // the charged one. The figures themselves are checked against worked numbers in the tests with
    // hand-made rows. A clerk level must be below the top here, because the price pointer is
    // dereferenced.
    const BigInteger price = c.row == 1   ? PromotePanel::FeePrice(Up(c.advancer), c.level)
                             : c.row == 2 ? PromotePanel::TimePrice(Up(c.advancer), c.level)
                                          : *PromotePanel::ClerkPrice(Adv(c.advancer), c.level);
    const std::string button = "@Up" + std::to_string(c.row) + "_Nbtn";
    const std::string priceText = "@UpGold" + std::to_string(c.row) + "_text";
    SetStars(50);
    SetGold(price - 1);
    OpenAdvancer(c.advancer);
    EXPECT_TRUE(ui.LookOf(button).grey);
    // Grey is a look and not a block: the tap still reaches the button, and the press itself has
    // to refuse the sale.
    ASSERT_TRUE(ui.Tap(button));
    EXPECT_EQ(Gold(), price - 1);
    EXPECT_EQ(level, c.level);
    EXPECT_EQ(Stars(), 50);

    SetGold(price);
    OpenAdvancer(c.advancer);
    // Counted after opening and before the tap, so bursts still in the pool from earlier cases do
    // not count towards this step.
    const size_t bursts = Bursts().size();
    EXPECT_FALSE(ui.LookOf(button).grey);
    EXPECT_EQ(ui.TextOf(priceText), Money(price));
    ASSERT_TRUE(ui.Tap(button));
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(level, c.level + 1);
    // The difference from the 50 stars set above is the award. A fee step from 9 to 10 gives 0,
    // while the step from 10 to 11 gives the table's amount.
    EXPECT_EQ(Stars() - 50, c.award);
    EXPECT_EQ(ui.TextOf("@lvnum" + std::to_string(c.row) + "_Text"), "LV." + std::to_string(c.level + 1));
    // The level before a clerk step is also the index of the place it opens. Going from 1 to 2
    // opens child 1, the second place.
    if (c.row == 3) {
      // One burst at the newly opened place.
      engine::Transform* place = Place(c.advancer, c.level);
      ASSERT_NE(place, nullptr);
      ASSERT_EQ(Bursts().size(), bursts + 1);
      // The list runs oldest first, so the last entry is the burst this tap spawned.
      EXPECT_EQ(Bursts().back(), place->position());
    } else {
      EXPECT_EQ(Bursts().size(), bursts);
    }
  }
}

// Rows of the loaded tables changed for one test and put back after it.
template <class Row>
class RowOverride {
 public:
  // The getters hand out const rows, so the cast is needed to write into the shared table. The
  // copy is taken here, before the test changes anything.
  explicit RowOverride(const Row& row) : row_(const_cast<Row&>(row)), saved_(row) {}
  // Restoring in the destructor also covers a test that leaves early on a failed ASSERT. Otherwise
  // the changed row would stay in the table for later tests.
  ~RowOverride() { row_ = saved_; }
  Row& operator*() { return row_; }
  Row* operator->() { return &row_; }

 private:
  Row& row_;
  Row saved_;
};

// Repeats the price checks through the window with chosen table rows, so the expected numbers are
// written out here and not taken from the price functions.
TEST_F(PromoteWindow, FixtureRowsPriceTheStepsTheWindowSells) {
  RowOverride<Tovik::AdcancerUpMsg_PropertyBase> up(Up(1));
  up->FeeUpCoudGold = BigInteger(1000);
  up->FeeUpAddGold = BigInteger(500);
  RowOverride<Tovik::Advancer_PropertyBase> station(Adv(2));
  station->UpClerkCountCoudGold = std::vector<BigInteger>{BigInteger(100), BigInteger(200), BigInteger(300)};
  struct Case {
    const char* name;
    int advancer;
    int row;
    int level;
    float factor;
    long price;
  };
  const Case cases[] = {
      {"fee at 3 by 1.5", 1, 1, 3, 1.5f, 2500}, {"fee at 3 by 1.2345, counted as 1.234", 1, 1, 3, 1.2345f, 2234},
      {"station seat from 1", 2, 3, 1, 0, 100}, {"station seat from 2", 2, 3, 2, 0, 200},
      {"station seat from 3", 2, 3, 3, 0, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The station cases pass a factor of 0. It lands in advancer 1's row, while the seats are
    // priced from advancer 2's list, so it has no effect on them.
    up->FeeUpAddFactor = c.factor;
    PromoteSave& s = Advancer(c.advancer);
    // The cases cover rows 1 and 3, so anything other than a fee case means the clerk level.
    int& level = c.row == 1 ? s.lv : s.peoplelv;
    level = c.level;
    const std::string button = "@Up" + std::to_string(c.row) + "_Nbtn";
    SetGold(BigInteger(c.price - 1));
    OpenAdvancer(c.advancer);
    EXPECT_EQ(ui.TextOf("@UpGold" + std::to_string(c.row) + "_text"), Money(BigInteger(c.price)));
    ASSERT_TRUE(ui.Tap(button));
    EXPECT_EQ(level, c.level);
    // The window stays open while the gold changes, so the press has to check the balance of that
    // moment and not the one it was opened with.
    SetGold(BigInteger(c.price));
    ASSERT_TRUE(ui.Invoke(button));
    EXPECT_EQ(Gold(), BigInteger(0));
    EXPECT_EQ(level, c.level + 1);
  }
  // Three prices: the maximum at 4.
  SetGold(BigInteger(1000));
  // The last case left advancer 2 at 3 + 1 = 4, one level past the three prices, so there is
  // nothing more to sell.
  OpenAdvancer(2);
  EXPECT_FALSE(ui.IsVisible("@Up3_Nbtn"));
  EXPECT_EQ(ui.TextOf("@time3_text"), "4");
  // Invoke reaches the handler although the button is hidden. The handler must cope with having no
  // price: level and gold stay as they are.
  ASSERT_TRUE(ui.Invoke("@Up3_Nbtn"));
  EXPECT_EQ(Advancer(2).peoplelv, 4);
  EXPECT_EQ(Gold(), BigInteger(1000));
}

TEST_F(PromoteWindow, EveryRowAtItsTopShowsTheMaximumAndSellsNothing) {
  PromoteSave& s = Advancer(1);
  s.lv = Up(1).MaxFeeLv;
  s.timelv = Up(1).MaxTimeLv;
  // The top is one more than the number of prices, because each price pays for one step and the
  // levels start at 1. Three prices end at level 4.
  s.peoplelv = static_cast<int>(Adv(1).UpClerkCountCoudGold->size()) + 1;
  s.CheckUpInfo();
  // 10^18 gold rules out a lack of money as the reason that nothing is sold.
  SetGold(BigInteger(1000000000) * BigInteger(1000000000));
  const BigInteger gold = Gold();
  const int stars = Stars();
  OpenAdvancer(1);
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    const std::string button = "@Up" + std::to_string(row) + "_Nbtn";
    EXPECT_FALSE(ui.IsVisible(button));
    ASSERT_TRUE(ui.Invoke(button));
  }
  EXPECT_EQ(Gold(), gold);
  EXPECT_EQ(Stars(), stars);
  EXPECT_EQ(s.lv, Up(1).MaxFeeLv);
  EXPECT_EQ(s.timelv, Up(1).MaxTimeLv);
  // A row at its top still shows its current value: the rate of the role on display, the time in
  // seconds and the clerk level.
  EXPECT_EQ(ui.TextOf("@time1_text"), Rate(0, Adv(1).CanAdvancerMagcian->back()));
  EXPECT_EQ(ui.TextOf("@time2_text"), engine::numtext::G7(s.time) + "s");
  EXPECT_EQ(ui.TextOf("@time3_text"), std::to_string(s.peoplelv));
}

TEST_F(PromoteWindow, EachAdvancerShowsItsOwnLooksRateAndTipsRows) {
  // Both saves exist before the first case, so each window opens without the missing-save path.
  Advancer(1);
  Advancer(2);
  struct Case {
    int id;
    int table;
    float scale;
    bool thirdIcon;
    int role;
  };
  const Case cases[] = {
      {1, 57, 1.0f, true, Adv(1).CanAdvancerMagcian->back()},
      {2, 46, 1.4f, false, Adv(2).CanAdvancerMagcian->front()},
      {1, 57, 1.0f, true, Adv(1).CanAdvancerMagcian->back()},  // fewer rows again after more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PromotePanel& panel = OpenAdvancer(c.id);
    EXPECT_EQ(ui.TextOf("@title_Text"), LangText(c.table, 1));
    EXPECT_EQ(ui.TextOf("@name1_Text"), LangText(c.table, 2));
    EXPECT_EQ(ui.TextOf("@name3_Text"), LangText(c.table, 4));
    EXPECT_EQ(ui.TextOf("@Lv1_Text"), LangText(57, 5));
    // The icon list counts from 0, so advancer 1 takes the first sprite and advancer 2 the second.
    // The check compares the sprite objects themselves.
    const size_t sprite = c.id == 1 ? 0 : 1;
    EXPECT_EQ(panel.btn1_img.Resolve()->sprite.Resolve(), panel.btn1Icon[sprite].Resolve());
    EXPECT_FLOAT_EQ(panel.btn1_img.Resolve()->transform()->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(panel.btn3_btn.Resolve()->transform()->localScale().x, c.scale);
    EXPECT_EQ(ui.IsInteractable("@btn3_btn"), c.thirdIcon);
    const std::string rate = Rate(c.id - 1, c.role);
    EXPECT_EQ(ui.TextOf("@Num_Text"), rate);
    EXPECT_FALSE(ui.IsVisible("@tips_obj"));

    ASSERT_TRUE(ui.Tap("@tips_btn"));
    const std::vector<int32_t>& roles = *Adv(c.id).CanAdvancerMagcian;
    size_t shown = 0;
    for (const auto& ref : panel.tipsItemList) {
      Tovik::PromoteTipsItem* row = ref.Resolve();
      ASSERT_NE(row, nullptr);
      // The item list can hold more rows than this advancer has roles, for instance after another
      // advancer was shown. Spare rows are switched off and skipped, so the count below covers the
      // active ones.
      if (!row->object()->activeSelf()) continue;
      EXPECT_EQ(row->succRota_Text.Resolve()->text, rate) << "every row shows the window's rate";
      EXPECT_NE(row->icon_img.Resolve()->sprite.Resolve(), nullptr);
      ++shown;
    }
    EXPECT_EQ(shown, roles.size());
    ASSERT_TRUE(ui.Tap("@tipsClose_btn"));
    EXPECT_FALSE(ui.IsVisible("@tips_obj"));
  }
  Snapshot("PromotePanel", "PromotePanel");
}

TEST_F(PromoteWindow, TheTaskPointersLandOnTheirRowsAndGoAtThePress) {
  Tovik::TipsMgr* tips = Tovik::TipsMgr::Ins();
  engine::Transform* marker = Tovik::AssetMgr::Ins()->LoadGameobj(Tovik::TipsMgr::kMarkerAsset);
  ASSERT_NE(marker, nullptr);
  // The test loads the marker and hands it to the tips manager itself, so that a pointer has an
  // object to appear with.
  marker->SetParent(Mgr().TipsTrans.Resolve(), false);
  tips->taskTipsUI = marker->object();
  Advancer(1);
  struct Case {
    Tovik::TaskType type;
    int row;
  };
  const Case cases[] = {
      {Tovik::TaskType::promote_lv1, 1}, {Tovik::TaskType::promote_lv2, 2}, {Tovik::TaskType::promote_lv3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Mgr().HideUI<PromotePanel>();
    // The task is set while the window is hidden, so it is the opening that has to place the
    // pointer.
    Tovik::TaskTipsState::taskTipsByteStr = "PromotePanel";
    Tovik::TaskTipsState::taskTipsType = c.type;
    PromotePanel& panel = OpenAdvancer(1);
    Tovik::ComButton* target = c.row == 1   ? panel.Up1_Nbtn.Resolve()
                               : c.row == 2 ? panel.Up2_Nbtn.Resolve()
                                            : panel.Up3_Nbtn.Resolve();
    // Checked for null first, because two missing images would otherwise compare as equal below.
    ASSERT_NE(tips->Custom_img.Resolve(), nullptr);
    EXPECT_EQ(tips->Custom_img.Resolve(), target->_image());
    // Pressed without the gold: the pointer still goes.
    SetGold(BigInteger(0));
    ASSERT_TRUE(ui.Tap("@Up" + std::to_string(c.row) + "_Nbtn"));
    EXPECT_EQ(tips->Custom_img.Resolve(), nullptr);
  }
  // Read after the clerk case, this shows that the guide's button stays the fee button and does
  // not follow the last task pointer.
  EXPECT_EQ(Mgr().GetUIByAllUIDic<PromotePanel>()->Guide_GetBtn(),
            Mgr().GetUIByAllUIDic<PromotePanel>()->Up1_Nbtn.Resolve());
}

TEST_F(PromoteWindow, AShowBeforeTheAdvancerExistsLogsAndHides) {
  // The message has to match in full, including the id at its end. Without this entry TearDown
  // would fail the test on the logged error.
  expectedErrors.push_back("推广面板：没有推广存档 2");
  Advancer(1);
  // Shown directly and not through OpenAdvancer, because that helper dereferences the panel and
  // here there may be none.
  Mgr().ShowUI<PromotePanel>(std::make_shared<Tovik::PromotePanelData>(2));
  ui.Tick();
  PromotePanel* panel = Mgr().GetUIByAllUIDic<PromotePanel>();
  EXPECT_TRUE(!panel || !panel->object()->activeSelf());
}

}  // namespace
