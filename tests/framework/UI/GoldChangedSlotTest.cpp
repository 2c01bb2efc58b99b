// The gold-changed slot as the panels use it: the panel shown last holds it,
// hiding clears only one's own, and a destroyed panel is never called.
#include <gtest/gtest.h>

#include <map>

#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/UI/UiFixture.hpp"

namespace uifw {

// Panels that show the balance: they take the slot when shown and give it back when hidden.
class GoldPanel : public UIBase {
 public:
  static std::map<std::string, int>& Refreshes() {
    static std::map<std::string, int> refreshes;
    return refreshes;
  }

 protected:
  void OnShow(const UIData&) override {
    const engine::Ref<GoldPanel> self(this);
    Tovik::GlobalFunction::GameGoldChangeEvent.Assign(*this, [self] {
      if (GoldPanel* p = self.Resolve()) ++Refreshes()[p->object()->name];
    });
  }
  void OnHide() override { Tovik::GlobalFunction::GameGoldChangeEvent.Clear(*this); }
};
ENGINE_COMPONENT(GoldPanel, UIBase, "UiTest")

#define UIFW_GOLD_PANEL(Name)       \
  class Name : public GoldPanel {}; \
  ENGINE_COMPONENT(Name, GoldPanel, "UiTest")
UIFW_GOLD_PANEL(ShopGoldPanel)
UIFW_GOLD_PANEL(WorkerGoldPanel)
#undef UIFW_GOLD_PANEL

namespace {

using Tovik::GlobalFunction;

class GoldChangedSlotTest : public UiTest {
 protected:
  GoldChangedSlotTest() {
    GoldPanel::Refreshes().clear();
    AddPanel("ShopGoldPanel");
    AddPanel("WorkerGoldPanel");
  }
  ~GoldChangedSlotTest() override { GlobalFunction::GameGoldChangeEvent.Reset(); }
  // What a gold change does to the slot, then the refresh counts so far.
  std::map<std::string, int> GoldChanged() {
    GlobalFunction::GameGoldChangeEvent.Invoke();
    return GoldPanel::Refreshes();
  }
};

TEST_F(GoldChangedSlotTest, ThePanelShownLastHoldsTheSlotAndHidingAnotherLeavesIt) {
  Mgr().ShowUI<ShopGoldPanel>();
  EXPECT_EQ(GoldChanged(), (std::map<std::string, int>{{"ShopGoldPanel", 1}}));
  Mgr().ShowUI<WorkerGoldPanel>();
  EXPECT_EQ(GoldChanged(), (std::map<std::string, int>{{"ShopGoldPanel", 1}, {"WorkerGoldPanel", 1}}));
  Mgr().HideUI<ShopGoldPanel>();
  EXPECT_EQ(GoldChanged(), (std::map<std::string, int>{{"ShopGoldPanel", 1}, {"WorkerGoldPanel", 2}}))
      << "the shop panel no longer holds the slot, so its hide leaves it";
  Mgr().HideUI<WorkerGoldPanel>();
  EXPECT_EQ(GoldChanged(), (std::map<std::string, int>{{"ShopGoldPanel", 1}, {"WorkerGoldPanel", 2}}));
}

TEST_F(GoldChangedSlotTest, APanelDestroyedWhileItHoldsTheSlotIsNeverCalled) {
  for (bool clearRoot : {true, false}) {
    SCOPED_TRACE(clearRoot ? "ClearUIRoot" : "destroyed on its own");
    GoldPanel::Refreshes().clear();
    Mgr().ShowUI<ShopGoldPanel>();
    ShopGoldPanel* shop = Mgr().GetUIByAllUIDic<ShopGoldPanel>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(GlobalFunction::GameGoldChangeEvent.IsHeldBy(*shop));
    if (clearRoot) {
      Mgr().ClearUIRoot();
      ui.Tick();
    } else {
      engine::DestroyImmediate(shop->object());
    }
    EXPECT_TRUE(GoldChanged().empty()) << "nothing runs into the destroyed panel";

    // The panel made anew takes the slot again.
    Mgr().ShowUI<ShopGoldPanel>();
    EXPECT_EQ(GoldChanged(), (std::map<std::string, int>{{"ShopGoldPanel", 1}}));
    Mgr().HideUI<ShopGoldPanel>();
  }
}

// The slot is process-wide and an engine's handles are not: an owner of an
// earlier engine never counts, even where its slot was reused.
TEST(GoldChangedSlot, AnOwnerOfAnEarlierEngineNeverRuns) {
  int runs = 0;
  {
    testsupport::UiHarness first;
    engine::Object* owner = engine::Object::Create("Owner");
    GlobalFunction::GameGoldChangeEvent.Assign(*owner->transform(), [&] { ++runs; });
    GlobalFunction::GameGoldChangeEvent.Invoke();
    EXPECT_EQ(runs, 1);
  }
  testsupport::UiHarness second;
  engine::Object* other = engine::Object::Create("Owner");
  EXPECT_FALSE(GlobalFunction::GameGoldChangeEvent.IsHeldBy(*other->transform()));
  GlobalFunction::GameGoldChangeEvent.Invoke();
  EXPECT_EQ(runs, 1);
  GlobalFunction::GameGoldChangeEvent.Reset();
}

}  // namespace
}  // namespace uifw
