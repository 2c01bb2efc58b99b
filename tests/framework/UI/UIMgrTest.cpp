// The UI manager's bookkeeping: creation, init and show, show modes, hiding,
// preloading, clearing, the wait list and the task tip, through the real UI root.
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UiFixture.hpp"

namespace uifw {
namespace {

using engine::LogType;
using Tovik::UILevel;
using Tovik::UIMgr;

// Compares whole strings, so the object name and the call must both match exactly.
size_t CountOf(const std::string& call) { return std::count(Calls().begin(), Calls().end(), call); }

class UIMgrTest : public UiTest {
 protected:
  // Only registers templates; no panel exists until a test shows or preloads it. ShopPanel sets no
  // fields and lands on the View layer, and HomePagePanel is the only one marked AlwaysDisplayed,
  // which the counting and hiding tests depend on.
  UIMgrTest() {
    AddPanel("HomePagePanel", R"({"uiLevel": "Bottom", "AlwaysDisplayed": true})");
    AddPanel("ShopPanel");
    AddPanel("DialogPanel", R"({"uiLevel": "Dialog"})");
    AddPanel("TipsPanel", R"({"uiLevel": "Tips"})");
  }
};

TEST_F(UIMgrTest, FirstShowCreatesUnderItsLayerAndInitsOnceEveryLaterShowReusesTheObject) {
  engine::LogCapture log;
  Mgr().ShowUI<HomePagePanel>();
  HomePagePanel* first = Mgr().GetUIByAllUIDic<HomePagePanel>();
  ASSERT_NE(first, nullptr);
  // The Ref stops resolving once the panel is destroyed, so later comparisons through it show that
  // the object survived hiding and was not replaced.
  const engine::Ref<HomePagePanel> firstRef(first);
  EXPECT_EQ(first->object()->name, "HomePagePanel") << "named as the caller gave it";
  EXPECT_EQ(first->transform()->parent(), Layer("Bottom")->transform());
  EXPECT_EQ(engine::RectOf(first->object())->size(), engine::RectOf(Layer("Bottom"))->size()) << "stretched";

  // A show of a panel already showing ends at the log line: neither OnInit nor OnShow runs again,
  // so the record is dropped. To pass new data, a caller has to hide the panel first.
  Mgr().ShowUI<HomePagePanel>(std::make_shared<SamplePanelData>(3));
  EXPECT_TRUE(log.Contains(LogType::Log, "homepagepanel:该面板已经显示出来了!"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"HomePagePanel.OnInit", "HomePagePanel.OnShow"}));
  EXPECT_EQ(first->lastData, -1) << "a panel already showing never sees the new record";

  Mgr().HideUI<HomePagePanel>();
  EXPECT_FALSE(Mgr().CheckUIisShow<HomePagePanel>());
  EXPECT_FALSE(firstRef.Resolve()->object()->activeSelf());
  // ShowUI by name turns the name into the lower-case key itself, so any casing reaches the same
  // panel.
  Mgr().ShowUI("HOMEPAGEPANEL", std::make_shared<SamplePanelData>(7));
  EXPECT_EQ(Mgr().GetUIByAllUIDic<HomePagePanel>(), firstRef.Resolve()) << "the same object";
  EXPECT_EQ(CountOf("HomePagePanel.OnInit"), 1u);
  EXPECT_EQ(CountOf("HomePagePanel.OnShow"), 2u);
  EXPECT_EQ(firstRef.Resolve()->lastData, 7);
  EXPECT_TRUE(Mgr().CheckUIIsShow<HomePagePanel>());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// The string overload does not lower-case its argument, unlike ShowUI, while the template overload
// derives the key from the class. Callers with a class name should pass it through UIMgr::Key.
TEST_F(UIMgrTest, LookupByNameUsesTheKeyAsGiven) {
  Mgr().ShowUI<ShopPanel>();
  EXPECT_EQ(Mgr().GetUIByAllUIDic("ShopPanel"), nullptr);
  EXPECT_NE(Mgr().GetUIByAllUIDic("shoppanel"), nullptr);
  EXPECT_NE(Mgr().GetUIByAllUIDic<ShopPanel>(), nullptr);
  EXPECT_EQ(Mgr().GetUIByAllUIDic<DialogPanel>(), nullptr) << "never loaded";
}

TEST_F(UIMgrTest, ShowModesHideTheOtherPanels) {
  struct Case {
    const char* mode;
    bool bottomStays;
    bool viewStays;
  };
  // The home page is AlwaysDisplayed and sits on Bottom, the shop is neither. HideAllExceptTop
  // therefore spares the first and hides the second, and HideAll hides both.
  for (const Case& c :
       {Case{"DoNothing", true, true}, Case{"HideAllExceptTop", true, false}, Case{"HideAll", false, false}}) {
    SCOPED_TRACE(c.mode);
    // Has to come before the new dialog template is used, since a dialog still loaded would keep
    // the showMode of the previous case.
    Mgr().ClearUIRoot();
    AddPanel("DialogPanel", std::string(R"({"uiLevel": "Dialog", "showMode": ")") + c.mode + "\"}");
    Mgr().ShowUI<HomePagePanel>();
    Mgr().ShowUI<ShopPanel>();
    Mgr().ShowUI<DialogPanel>();
    EXPECT_EQ(Mgr().CheckUIisShow<HomePagePanel>(), c.bottomStays);
    EXPECT_EQ(Mgr().CheckUIisShow<ShopPanel>(), c.viewStays);
    // Hiding changes both the manager's list and the object's active state, so both are checked.
    EXPECT_EQ(Mgr().GetUIByAllUIDic<ShopPanel>()->object()->activeSelf(), c.viewStays);
    EXPECT_TRUE(Mgr().CheckUIisShow<DialogPanel>()) << "the panel shown is not hidden by its own mode";
    // Objects given up by ClearUIRoot are destroyed by the tick, while the manager forgets them at
    // once. That is why the next case can show new panels before the old ones are gone.
    ui.Tick();
  }
}

TEST_F(UIMgrTest, HideAllAndHideLevelLeaveTheOthers) {
  Mgr().ShowUI<HomePagePanel>();
  Mgr().ShowUI<ShopPanel>();
  Mgr().ShowUI<DialogPanel>();
  // Three panels show and one is on the Dialog level, so two remain.
  Mgr().HideUILevel(UILevel::Dialog);
  EXPECT_FALSE(Mgr().CheckUIisShow<DialogPanel>());
  EXPECT_EQ(Mgr().GetShowUICount(), 2);
  // With false the always-displayed home page is left alone; with true it is hidden as well.
  Mgr().HideAllUI(false);
  EXPECT_TRUE(Mgr().CheckUIisShow<HomePagePanel>());
  EXPECT_FALSE(Mgr().CheckUIisShow<ShopPanel>());
  Mgr().HideAllUI(true);
  EXPECT_EQ(Mgr().GetShowUICount(), 0);
  EXPECT_NE(Mgr().GetUIByAllUIDic<ShopPanel>(), nullptr) << "hidden panels stay loaded";
}

TEST_F(UIMgrTest, APanelShownWhileAnotherHidesInHideAllStaysShowing) {
  Mgr().ShowUI<ShopPanel>();
  // The shop's OnHide adds a panel to those showing while HideAllUI is still working through them.
  // The pass must neither hide the newcomer nor lose it from the bookkeeping, and changing the set
  // must not upset the loop.
  Mgr().GetUIByAllUIDic<ShopPanel>()->onHide = [this] { Mgr().ShowUI<TipsPanel>(); };
  Mgr().HideAllUI(true);
  EXPECT_FALSE(Mgr().CheckUIisShow<ShopPanel>());
  EXPECT_TRUE(Mgr().CheckUIisShow<TipsPanel>()) << "shown during the pass and active, so it is listed";
  EXPECT_TRUE(Mgr().GetUIByAllUIDic<TipsPanel>()->object()->activeSelf());
}

TEST_F(UIMgrTest, TheHideActionRunsWhileThePanelStillCountsAsShowing) {
  for (bool throughClosePanel : {false, true}) {
    SCOPED_TRACE(throughClosePanel ? "ClosePanel" : "HideUI");
    Mgr().ShowUI<ShopPanel>();
    bool showingInside = false, activeInside = false;
    Calls().clear();
    // Reads the manager's state from inside the hide. The order is OnHide, then the action, and
    // only then the removal from the showing panels and the deactivation, so an action that shows
    // the same panel again would still find it showing.
    auto action = [&] {
      showingInside = Mgr().CheckUIisShow<ShopPanel>();
      activeInside = Mgr().GetUIByAllUIDic<ShopPanel>()->object()->activeSelf();
      Calls().push_back("action");
    };
    if (throughClosePanel)
      Mgr().GetUIByAllUIDic<ShopPanel>()->ClosePanel(action);
    else
      Mgr().HideUI<ShopPanel>(action);
    EXPECT_TRUE(showingInside);
    EXPECT_TRUE(activeInside) << "a panel without animation goes inactive after the action";
    EXPECT_FALSE(Mgr().CheckUIisShow<ShopPanel>());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShopPanel.OnHide", "action"}));
  }
  // The panel is hidden by now, so this second hide runs neither OnHide nor the action. Code that
  // must run in any case cannot rely on the hide action.
  Calls().clear();
  Mgr().HideUI<ShopPanel>([] { Calls().push_back("action"); });
  EXPECT_TRUE(Calls().empty()) << "hiding a panel that is not showing does nothing at all";
}

TEST_F(UIMgrTest, PreloadedPanelsAreInactiveAndInitAtTheirFirstShow) {
  engine::LogCapture log;
  // Empty names in the list are skipped without an error.
  Mgr().PreLoadPanelName = {"", "ShopPanel", "", "DialogPanel"};
  Mgr().InitPreLoadPanel();
  EXPECT_TRUE(log.Contains(LogType::Log, "预加载面板:ShopPanel"));
  EXPECT_TRUE(log.Contains(LogType::Log, "预加载面板:DialogPanel"));
  // Preloading a loaded panel only logs. OnPreLoad is not run again, which the call list below
  // confirms with a single entry for the shop.
  Mgr().PreLoadUI("ShopPanel");
  EXPECT_TRUE(log.Contains(LogType::Log, "shoppanel:该面板已经预加载过!"));
  ShopPanel* shop = Mgr().GetUIByAllUIDic<ShopPanel>();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->object()->activeSelf());
  EXPECT_FALSE(Mgr().CheckUIisShow<ShopPanel>());
  EXPECT_TRUE(Mgr().initPanelList.empty());

  Mgr().ShowUI<ShopPanel>();
  // Both preloads come first, and OnInit waits for the first show. Code in OnPreLoad therefore
  // cannot count on anything OnInit sets up.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShopPanel.OnPreLoad", "DialogPanel.OnPreLoad", "ShopPanel.OnInit",
                                               "ShopPanel.OnShow"}));
  EXPECT_TRUE(shop->object()->activeSelf());
}

TEST_F(UIMgrTest, ShowCountsLeaveOutAlwaysDisplayedPanels) {
  Mgr().ShowUI<HomePagePanel>();
  Mgr().ShowUI<ShopPanel>();
  Mgr().ShowUI<TipsPanel>();
  // All three panels count here; without the always-displayed home page two are left.
  EXPECT_EQ(Mgr().GetShowUICount(), 3);
  EXPECT_EQ(Mgr().GetShowUICount_NotUp(), 2);
}

TEST_F(UIMgrTest, ClearUIRootDestroysThePanelsAndTheNextShowMakesANewOne) {
  Mgr().ShowUI<HomePagePanel>();
  Mgr().ShowUI<ShopPanel>();
  const engine::Ref<ShopPanel> old(Mgr().GetUIByAllUIDic<ShopPanel>());
  // A plain object, not a panel, placed on the one layer whose children must outlive the clear.
  engine::Object* marker = engine::Object::Create<engine::RectTransform>("Marker", Layer("WorldToScreen")->transform());
  const engine::Ref<engine::Object> markerRef(marker);

  Mgr().ClearUIRoot();
  // The bookkeeping is already empty before any frame has run, but the objects die only by the
  // tick below.
  EXPECT_EQ(Mgr().GetShowUICount(), 0);
  EXPECT_EQ(Mgr().dicAllUI.size(), 0u);
  EXPECT_TRUE(Mgr().initPanelList.empty());
  ui.Tick();
  EXPECT_FALSE(old.IsAlive());
  EXPECT_TRUE(markerRef.IsAlive()) << "the world-space layer keeps its children";

  Calls().clear();
  Mgr().ShowUI<ShopPanel>();
  ShopPanel* fresh = Mgr().GetUIByAllUIDic<ShopPanel>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShopPanel.OnInit", "ShopPanel.OnShow"}));
  // A single child shows that the old shop panel is gone and not just forgotten.
  EXPECT_EQ(Layer("View")->transform()->childCount(), 1u);
}

TEST_F(UIMgrTest, APanelDestroyedOutsideTheManagerIsMadeAgain) {
  Mgr().ShowUI<ShopPanel>();
  // The manager is not told of this, so it must notice for itself that its panel is dead. OnInit
  // in the calls below proves that a new object was made and the dead one not reused.
  engine::DestroyImmediate(Mgr().GetUIByAllUIDic<ShopPanel>()->object());
  EXPECT_FALSE(Mgr().CheckUIisShow<ShopPanel>());
  Calls().clear();
  Mgr().ShowUI<ShopPanel>();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ShopPanel.OnInit", "ShopPanel.OnShow"}));
}

TEST_F(UIMgrTest, TemplatesThatCannotBecomePanelsAreRefusedAndLeaveNothingBehind) {
  AddTemplate("nouibase", R"({"name": "NoUIBase", "rect": {}})");
  AddTemplate("norect", R"({"name": "NoRect", "transform": {}, "components": [{"type": "UiTest.ShopPanel"}]})");
  struct Case {
    const char* name;
    const char* first;
  };
  // The cases fail at different points: no template under the key, a template without a panel
  // component, and one with a panel component but a plain transform in place of a rect. Each logs
  // its own cause with the lower-case key, then a general line with the name as the caller gave
  // it.
  for (const Case& c : {Case{"Missing", "加载:missing失败!"}, Case{"NoUIBase", "请在nouibase上挂载脚本！"},
                        Case{"NoRect", "加载norect失败！"}}) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    Mgr().ShowUI(c.name);
    EXPECT_EQ(log.Messages(LogType::Error),
              (std::vector<std::string>{c.first, "加载" + std::string(c.name) + "失败！"}));
    EXPECT_EQ(Mgr().GetShowUICount(), 0);
    // A refused panel must not stay in the dictionary, where a later show would take it for a
    // loaded one.
    EXPECT_EQ(Mgr().GetUIByAllUIDic(UIMgr::Key(c.name)), nullptr);
    EXPECT_EQ(engine::Object::Find(c.name), nullptr) << "no instance left in the scene";
    EXPECT_EQ(Calls().size(), 0u);
  }
}

TEST_F(UIMgrTest, PermanentPanelsMustBeAlwaysDisplayedInTheirTemplates) {
  AddPanel("TipsPanel", R"({"uiLevel": "Tips"})");
  engine::Object* tips = Tovik::AssetMgr::Ins()->LoadAsset<engine::Object>("tipspanel", "tipspanel");
  ASSERT_NE(tips, nullptr);
  // The check runs on the template itself, so the fault can be found without showing the panel.
  EXPECT_EQ(UIBase::CheckPanelTemplate(*tips),
            std::vector<std::string>{"TipsPanel: TipsPanel is a permanent panel and must be AlwaysDisplayed"});
  engine::LogCapture log;
  Mgr().ShowUI<TipsPanel>();
  EXPECT_TRUE(log.Contains(LogType::Warning, "TipsPanel: TipsPanel is a permanent panel and must be AlwaysDisplayed"));
  EXPECT_TRUE(Mgr().CheckUIisShow<TipsPanel>()) << "reported, still shown";

  engine::Object* home = Tovik::AssetMgr::Ins()->LoadAsset<engine::Object>("homepagepanel", "homepagepanel");
  EXPECT_TRUE(UIBase::CheckPanelTemplate(*home).empty());
  AddTemplate("bare", R"({"name": "Bare", "transform": {}})");
  // This template has neither a rect nor a panel component, and each fault is to be reported, not
  // just the first.
  EXPECT_EQ(UIBase::CheckPanelTemplate(*Tovik::AssetMgr::Ins()->LoadAsset<engine::Object>("bare", "bare")).size(), 2u);
}

TEST_F(UIMgrTest, TheWaitListShowsARequestOnceOnlyItsConditionPanelsShow) {
  const engine::TypeInfo* tips = &engine::TypeOf<TipsPanel>();
  const std::vector<const engine::TypeInfo*> whileHome = {&engine::TypeOf<HomePagePanel>()};
  EXPECT_TRUE(Mgr().IsCanShowUI(tips, nullptr, {})) << "no condition";
  // A refusal queues the request only while some panel is showing. With none showing it is simply
  // dropped, and the caller has to ask again.
  EXPECT_FALSE(Mgr().IsCanShowUI(tips, nullptr, whileHome)) << "nothing showing";
  EXPECT_TRUE(UIMgr::WaitingShowList.empty()) << "and nothing waits";

  Mgr().ShowUI<HomePagePanel>();
  // True only tells the caller that it may show the panel now; the call does not show it.
  EXPECT_TRUE(Mgr().IsCanShowUI(tips, nullptr, whileHome));
  Mgr().ShowUI<ShopPanel>();
  // The shop is not among the condition panels, so the request waits. The second request for the
  // same type replaces the record of the first, which is why the panel later receives 2.
  EXPECT_FALSE(Mgr().IsCanShowUI(tips, std::make_shared<SamplePanelData>(1), whileHome));
  EXPECT_FALSE(Mgr().IsCanShowUI(tips, std::make_shared<SamplePanelData>(2), whileHome));
  ASSERT_EQ(UIMgr::WaitingShowList.size(), 1u) << "one entry per panel type, with the newest record";

  // Hiding the shop leaves only the home page, which meets the condition, so the waiting panel is
  // shown within this call and no frame is needed.
  Mgr().HideUI<ShopPanel>();
  EXPECT_TRUE(Mgr().CheckUIisShow<TipsPanel>());
  EXPECT_EQ(Mgr().GetUIByAllUIDic<TipsPanel>()->lastData, 2);
  EXPECT_TRUE(UIMgr::WaitingShowList.empty());

  // The tips panel shown just now is not a condition panel either, so the dialog request has to
  // wait.
  Mgr().IsCanShowUI(&engine::TypeOf<DialogPanel>(), nullptr, whileHome);
  ASSERT_EQ(UIMgr::WaitingShowList.size(), 1u);
  engine::SceneManager::RegisterScene("Next", [] {});
  engine::SceneManager::LoadScene("Next");
  ui.Tick();
  EXPECT_TRUE(UIMgr::WaitingShowList.empty()) << "a scene load empties the list";
}

TEST_F(UIMgrTest, ShowingAnyPanelButTheTipTargetResetsTheTaskTip) {
  // The string names the panel the tip points to. Showing that panel keeps the task type, and
  // showing a different one sets it back to None.
  Tovik::TaskTipsState::taskTipsByteStr = "ShopPanel";
  Tovik::TaskTipsState::taskTipsType = Tovik::TaskType::UpShoopRoom;
  Mgr().ShowUI<ShopPanel>();
  EXPECT_EQ(Tovik::TaskTipsState::taskTipsType, Tovik::TaskType::UpShoopRoom);
  Mgr().ShowUI<DialogPanel>();
  EXPECT_EQ(Tovik::TaskTipsState::taskTipsType, Tovik::TaskType::None);
}

}  // namespace
}  // namespace uifw
