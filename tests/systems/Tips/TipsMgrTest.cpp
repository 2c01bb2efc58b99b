#include "systems/Tips/TipsMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Log.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Asset/AssetBundleLoader.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UiFixture.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"

namespace uifw {
// The other two permanent overlays' stand-ins, beside the UI fixture's TipsPanel.
class GoldEffPanel : public RecordingPanel {};
ENGINE_COMPONENT(GoldEffPanel, RecordingPanel, "UiTest")
class HeadPanel : public RecordingPanel {};
ENGINE_COMPONENT(HeadPanel, RecordingPanel, "UiTest")
}  // namespace uifw

namespace {

using Tovik::RestId;
using Tovik::SystemsServices;
using Tovik::TaskTipsState;
using Tovik::TaskType;
using Tovik::TipsMgr;
using Tovik::TipsType;

// The test's loader, which also instances the marker template it was given,
// or the packed one through the bundle loader.
class MarkerAssets : public uifw::FakeAssets {
 public:
  engine::Ref<engine::Object> marker;
  // Null in all tests but the packed one; once set it takes over marker loading, and the template
  // in `marker` is no longer used.
  std::unique_ptr<Tovik::AssetBundleLoader> packed;
  engine::Transform* LoadGameobj(std::string_view name) override {
    if (packed) return packed->LoadGameobj(name);
    // Any name but the marker's, or a template that is gone, ends in a null transform, so an
    // unexpected load shows up as a missing object.
    engine::Object* tpl = name == TipsMgr::kMarkerAsset ? marker.Resolve() : nullptr;
    engine::Object* instance = tpl ? engine::Instantiate(tpl) : nullptr;
    return instance ? instance->transform() : nullptr;
  }
};

// The UI manager on the packed UI root with the three overlays as test
// panels, a marker template whose child 2 carries the glow material (or
// none), a panel with two plain buttons and a common button, and recording
// slots for the overlays' own operations.
class Tips : public uifw::UiTest {
 protected:
  // The copy in saved_ is taken before the body replaces any slot; taken later, it would hand this
  // test's lambdas on to the next one.
  Tips() : saved_(SystemsServices::Get()) {
    auto loader = std::make_unique<MarkerAssets>();
    // The raw pointer is taken before the move, which leaves `loader` null. The asset manager owns
    // the loader from then on, and assets_ is good only while it keeps this one.
    assets_ = loader.get();
    Tovik::AssetMgr::Ins()->assetLoader = std::move(loader);
    AddPanel("TipsPanel", R"({"uiLevel": "Tips", "AlwaysDisplayed": true})");
    AddPanel("GoldEffPanel", R"({"uiLevel": "Tips", "AlwaysDisplayed": true})");
    AddPanel("HeadPanel", R"({"uiLevel": "View", "AlwaysDisplayed": true})");
    AddPanel("ShopPanel", R"({"uiLevel": "View"})", R"("children": [
        {"name": "A", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "B", "components": [{"type": "Image"}, {"type": "Button"}]},
        {"name": "C", "components": [{"type": "Image"}, {"type": "Tovik.ComButton"}]},
        {"name": "Target", "rect": {"anchoredPosition": [120, -80]}}])");
    MakeMarker(true);

    SystemsServices& s = SystemsServices::Get();
    // The lambdas capture this fixture, so they must not outlive it; the destructor's restore
    // takes them out of the shared slots.
    s.TipsPanel_OpenTips = [this](UIBase& p, TipsType t, const std::string& dec) {
      Record(p, "OpenTips " + std::to_string(static_cast<int>(t)) + " " + dec);
    };
    s.TipsPanel_TaskFinish = [this](UIBase& p) { Record(p, "TaskFinish"); };
    s.TipsPanel_ShowRoomUI = [this](UIBase& p, Tovik::TagType t, const std::string& icon, const std::string& name,
                                    const std::string& text) {
      Record(p, "ShowRoomUI " + std::to_string(static_cast<int>(t)) + " " + icon + " " + name + " " + text);
    };
    s.TipsPanel_UnlockAvatar = [this](UIBase& p, int id) { Record(p, "UnlockAvatar " + std::to_string(id)); };
    s.GoldEffPanel_SetEffShow = [this](UIBase& p, RestId id, const engine::BigInteger* num) {
      Record(p, "SetEffShow " + std::to_string(static_cast<int>(id)) + (num ? " " + num->ToString() : ""));
    };
  }
  ~Tips() override { SystemsServices::Get() = saved_; }

  // The marker: three children, the third with an image, its glow material when asked.
  void MakeMarker(bool withMaterial) {
    engine::TemplateOptions options;
    options.source = "TaskTips";
    engine::TemplateResult result = engine::LoadTemplate(R"({"name": "TaskTips", "children": [
        {"name": "Hand"}, {"name": "Frame"}, {"name": "Glow", "components": [{"type": "Image"}]}]})",
                                                         options);
    // A failed ASSERT returns from this helper only, so the caller runs on with no marker template
    // set.
    ASSERT_TRUE(result.root.IsAlive()) << engine::DescribeFindings(result.findings, "TaskTips");
    if (withMaterial) {
      glow_ = engine::Material::Create(engine::Shader::Create("UI/StreamerShader", {}));
      // Child 2 is "Glow", after "Hand" (0) and "Frame" (1). The manager looks for the material at
      // that position, so reordering the children breaks the highlight tests.
      result.root.Resolve()->transform()->GetChild(2)->object()->GetComponent<engine::Image>()->SetMaterial(glow_);
    }
    assets_->marker = result.root.Resolve();
  }

  void Record(UIBase& panel, const std::string& call) { calls.push_back(panel.object()->name + " " + call); }
  // Empties the list as it returns it, so each comparison covers only the calls made since the
  // last one.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  TipsMgr& tips() { return *TipsMgr::Ins(); }
  // Gives null until the panel has been loaded, which the tests use to prove that an overlay was
  // not opened early.
  UIBase* Panel(std::string_view name) { return Mgr().GetUIByAllUIDic(Tovik::UIMgr::Key(name)); }
  // A widget of the button panel, shown first.
  engine::Object* Widget(std::string_view name) {
    // Looking up a widget opens ShopPanel as a side effect, and so do ImageOf and MaterialOf,
    // which go through here. Opening a panel can end the task pointer, so tests of the pointer
    // fetch their widgets before setting it.
    Mgr().ShowUI("ShopPanel");
    return Panel("ShopPanel")->transform()->Find(std::string(name))->object();
  }
  engine::Image* ImageOf(std::string_view name) { return Widget(name)->GetComponent<engine::Image>(); }
  engine::Material* MaterialOf(std::string_view name) { return ImageOf(name)->material().Resolve(); }
  // How often the overlay's init step ran: once per loaded panel object.
  static int Inits(std::string_view panel) {
    // Reads the UI fixture's own list of lifecycle steps, not `calls`, which holds only the slot
    // operations.
    return static_cast<int>(std::count(uifw::Calls().begin(), uifw::Calls().end(), std::string(panel) + ".OnInit"));
  }

  std::vector<std::string> calls;
  engine::LogCapture log;
  engine::Material* glow_ = nullptr;
  MarkerAssets* assets_ = nullptr;

 private:
  SystemsServices saved_;
};

TEST_F(Tips, TheFirstTipOpensTheOverlayLaterTipsReuseIt) {
  EXPECT_EQ(Panel("TipsPanel"), nullptr);
  tips().OpenTips("hello");
  UIBase* overlay = Panel("TipsPanel");
  ASSERT_NE(overlay, nullptr);
  // The name is in lower case on purpose: the panel must be found whatever the case of the
  // letters.
  EXPECT_TRUE(Mgr().IsShowing("tipspanel"));
  tips().OpenTips(TipsType::WishHouseCDing, "42");
  tips().Taskfinish();
  tips().ShowUnlockRoomTips(static_cast<Tovik::TagType>(1), "icon_3", "Bakery", "Build it");
  tips().UnlockAvatar(9);
  // A tip given as text alone arrives with type 2, while WishHouseCDing arrives as 0, so the short
  // form has its own default type.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"TipsPanel OpenTips 2 hello", "TipsPanel OpenTips 0 42", "TipsPanel TaskFinish",
                                      "TipsPanel ShowRoomUI 1 icon_3 Bakery Build it", "TipsPanel UnlockAvatar 9"}));
  EXPECT_EQ(Inits("TipsPanel"), 1);
  EXPECT_EQ(std::count(uifw::Calls().begin(), uifw::Calls().end(), "TipsPanel.OnShow"), 1) << "shown once only";
  EXPECT_EQ(Panel("TipsPanel"), overlay);
  EXPECT_EQ(Panel("GoldEffPanel"), nullptr) << "each overlay on its own first use";
}

TEST_F(Tips, FlyInsGoToTheirOverlayWithAndWithoutAmount) {
  tips().SetResEff(RestId::gold, engine::BigInteger(1500));
  // Without an amount the slot receives a null pointer, and the recorded line ends after the id:
  // "SetEffShow 5".
  tips().SetResEff(RestId::balloon);
  // The player data reaches the same front through the part installed at load.
  Tovik::PlayerDataMgr::Services().TipsMgr_SetResEff(RestId::jewel, engine::BigInteger(7));
  Tovik::PlayerDataMgr::Services().TipsMgr_UnlockAvatar(3);
  // And the mall's construction signs through theirs.
  Tovik::MallServices::Get().TipsMgr_ShowUnlockRoomTips(static_cast<Tovik::TagType>(2), "", "WC", "Soon");
  // The empty icon is still passed on, which is why "ShowRoomUI 2  WC Soon" has two spaces in a
  // row.
  EXPECT_EQ(Take(), (std::vector<std::string>{"GoldEffPanel SetEffShow 1 1500", "GoldEffPanel SetEffShow 5",
                                              "GoldEffPanel SetEffShow 2 7", "TipsPanel UnlockAvatar 3",
                                              "TipsPanel ShowRoomUI 2  WC Soon"}));
  EXPECT_EQ(Inits("GoldEffPanel"), 1);
}

TEST_F(Tips, EmptySlotsDoNothingButTheOverlayStillOpens) {
  // Clears all slots, those set by the constructor too. The manager must test a slot before
  // calling it, yet open the overlay either way.
  SystemsServices::Get() = {};
  tips().OpenTips("quiet");
  tips().SetResEff(RestId::gold);
  EXPECT_NE(Panel("TipsPanel"), nullptr);
  EXPECT_NE(Panel("GoldEffPanel"), nullptr);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Tips, AnOverlayClearedWithTheUIRootIsOpenedAnew) {
  tips().OpenTips("one");
  UIBase* first = Panel("TipsPanel");
  // In the same frame the old overlay is only going; the tip must not land on it.
  Mgr().ClearUIRoot();
  tips().OpenTips("two");
  UIBase* second = Panel("TipsPanel");
  ASSERT_NE(second, nullptr);
  // `first` is only compared as an address here; its object is on the way out and must not be
  // used.
  EXPECT_NE(second, first);
  EXPECT_EQ(Inits("TipsPanel"), 2);
  // The tick lets the pending destruction of the first overlay finish. The third tip must then
  // still find the second one, so removing the old panel may not drop the new entry.
  ui.Tick();
  tips().OpenTips("three");
  EXPECT_EQ(Panel("TipsPanel"), second);
  EXPECT_EQ(Inits("TipsPanel"), 2);
  EXPECT_EQ(Take().size(), 3u);
}

TEST_F(Tips, OneImageGlowsAtATime) {
  Mgr().ShowUI("HeadPanel");
  tips().SetTaskTipsUiPos(Widget("A")->GetComponent<engine::Button>());
  ASSERT_EQ(MaterialOf("A"), glow_);
  // MakeMarker sets no duration on its material, so 0.7 has to come from the highlighting.
  EXPECT_FLOAT_EQ(glow_->GetFloat("duration"), 0.7f);
  // The marker was made for its material and stays hidden.
  engine::Object* marker = tips().taskTipsUI.Resolve();
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->activeSelf());
  // The marker is a sibling of HeadPanel, not its child: it hangs under the same layer.
  EXPECT_EQ(marker->transform()->parent(), Panel("HeadPanel")->transform()->parent());

  tips().SetTaskTipsUiPos(ImageOf("B"));
  // The old image goes back to no material before the glow counts as moved; both would glow
  // otherwise.
  EXPECT_EQ(MaterialOf("A"), nullptr);
  EXPECT_EQ(MaterialOf("B"), glow_);

  tips().SetTaskTipsUiPos(Widget("C")->GetComponent<Tovik::ComButton>());
  // On the repeat, the previous and the new image are the same one. Setting the glow first and
  // clearing the previous image afterwards would leave it dark.
  tips().SetTaskTipsUiPos(Widget("C")->GetComponent<Tovik::ComButton>());
  EXPECT_EQ(MaterialOf("B"), nullptr);
  EXPECT_EQ(MaterialOf("C"), glow_) << "the same image twice keeps its glow";
  EXPECT_EQ(tips().taskTipsUI.Resolve(), marker) << "one marker";
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Tips, HidingBeforeAnyHighlightOnlyEndsTheTaskPointer) {
  // The value only has to differ from None, so that the reset can be seen.
  TaskTipsState::taskTipsType = TaskType::UnlockSit;
  tips().HideTaskTipsUi();
  EXPECT_EQ(TaskTipsState::taskTipsType, TaskType::None);
  // Hiding must not create a marker just to hide it; there is no HeadPanel here to put one under,
  // and trying would log an error.
  EXPECT_EQ(tips().taskTipsUI.Resolve(), nullptr);
  tips().HideTaskTipsHand();
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Tips, TheMarkerMovesToItsTargetAndHidingTheHandKeepsTheGlow) {
  Mgr().ShowUI("HeadPanel");
  engine::Transform* target = Widget("Target")->transform();
  engine::Image* a = ImageOf("A");
  // Set after the panel opened: opening another panel ends the pointer.
  TaskTipsState::taskTipsType = TaskType::upWorker;
  tips().SetTaskTipsUiPos(target);
  engine::Object* marker = tips().taskTipsUI.Resolve();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf()) << "a marker made for a position starts shown";
  EXPECT_EQ(marker->transform()->localScale(), engine::Vec3::one);
  EXPECT_EQ(marker->transform()->position(), target->position());

  // The glow and the marker are independent: the image gets the glow while the marker was last
  // placed at the target.
  tips().SetTaskTipsUiPos(a);
  tips().HideTaskTipsHand();
  EXPECT_FALSE(marker->activeSelf());
  // Read through the kept pointer, since MaterialOf would call ShowUI again and could disturb the
  // pointer type checked next.
  EXPECT_EQ(a->material().Resolve(), glow_);
  EXPECT_EQ(TaskTipsState::taskTipsType, TaskType::upWorker);

  // Shown again, it becomes the first child of its layer.
  tips().SetTaskTipsUiPos(target);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->transform()->parent()->GetChild(0), marker->transform());

  // This is the full reset, unlike HideTaskTipsHand: marker hidden, glow taken off, remembered
  // image forgotten and pointer set to None.
  tips().HideTaskTipsUi();
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(a->material().Resolve(), nullptr);
  EXPECT_EQ(tips().Custom_img.Resolve(), nullptr);
  EXPECT_EQ(TaskTipsState::taskTipsType, TaskType::None);
}

TEST_F(Tips, AMarkerWithoutMaterialLogsAndHighlightsNothing) {
  // Must come before the first highlight, because the manager takes the material from the marker
  // instance it makes then.
  MakeMarker(false);
  Mgr().ShowUI("HeadPanel");
  tips().SetTaskTipsUiPos(ImageOf("A"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "未找到流光Shader")) << log.Describe();
  EXPECT_EQ(MaterialOf("A"), nullptr);
  // With no image remembered, a later hide has nothing to restore.
  EXPECT_EQ(tips().Custom_img.Resolve(), nullptr);
}

TEST_F(Tips, WithoutHeadPanelNothingIsHighlighted) {
  tips().SetTaskTipsUiPos(ImageOf("A"));
  tips().SetTaskTipsUiPos(Widget("Target")->transform());
  EXPECT_EQ(MaterialOf("A"), nullptr);
  EXPECT_EQ(tips().taskTipsUI.Resolve(), nullptr);
  // One error from each call: the image path and the position path both need HeadPanel and each
  // reports its absence.
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u) << log.Describe();
}

TEST_F(Tips, WhatWasDestroyedWithItsPanelIsForgotten) {
  Mgr().ShowUI("HeadPanel");
  tips().SetTaskTipsUiPos(ImageOf("A"));
  Mgr().ClearUIRoot();
  // After this tick the objects are really gone, so the manager's references must resolve to null
  // instead of reaching dead widgets.
  ui.Tick();
  // The glowing image and the marker went with their panels.
  tips().HideTaskTipsUi();
  tips().HideTaskTipsHand();
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  // The next chapter's panels: a new marker under the new layer, the glow kept.
  Mgr().ShowUI("HeadPanel");
  tips().SetTaskTipsUiPos(ImageOf("B"));
  EXPECT_EQ(MaterialOf("B"), glow_);
  ASSERT_NE(tips().taskTipsUI.Resolve(), nullptr);
  EXPECT_EQ(tips().taskTipsUI.Resolve()->transform()->parent(), Panel("HeadPanel")->transform()->parent());
}

// The marker as the game ships it: its own bundle, the glow on child 2.
TEST_F(Tips, ThePackedMarkerCarriesTheGlow) {
  Tovik::AssetMgr& mgr = *Tovik::AssetMgr::Ins();
  ASSERT_TRUE(mgr.LoadManifest());
  // From here the marker comes from its bundle, so its material is the bundle's own. The test
  // therefore checks the material's name and does not compare it with glow_.
  assets_->packed = std::make_unique<Tovik::AssetBundleLoader>(mgr);
  Mgr().ShowUI("HeadPanel");
  tips().SetTaskTipsUiPos(ImageOf("A"));
  engine::Material* glow = MaterialOf("A");
  ASSERT_NE(glow, nullptr) << log.Describe();
  EXPECT_EQ(glow->name, "TaskTipsGlow");
  EXPECT_FLOAT_EQ(glow->GetFloat("duration"), 0.7f);
  EXPECT_FALSE(tips().taskTipsUI.Resolve()->activeSelf());
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

}  // namespace
