#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AudioClip.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/IAssetLoader.hpp"
#include "framework/UI/UIBase.hpp"
#include "framework/UI/UIMgr.hpp"
#include "support/TempDir.hpp"
#include "support/ui/UiHarness.hpp"

namespace uifw {

// Every panel call of the test, "<object>.<call>", in order.
std::vector<std::string>& Calls();

// An argument record for the sample panels.
class SamplePanelData : public UIDataBase {
 public:
  explicit SamplePanelData(int v) : value(v) {}
  int value;
};

// A panel that records its four calls and keeps the last record it was shown with.
class RecordingPanel : public UIBase {
 public:
  int lastData = -1;
  // Runs inside OnHide, to show what a panel may do there.
  std::function<void()> onHide;

 protected:
  void OnInit() override { Calls().push_back(object()->name + ".OnInit"); }
  void OnShow(const UIData& data) override {
    Calls().push_back(object()->name + ".OnShow");
    if (auto* d = dynamic_cast<SamplePanelData*>(data.get())) lastData = d->value;
  }
  void OnHide() override {
    Calls().push_back(object()->name + ".OnHide");
    if (onHide) onHide();
  }
  void OnPreLoad() override { Calls().push_back(object()->name + ".OnPreLoad"); }
};

// The sample panels: one class per key, since a panel's key is its class name.
ENGINE_COMPONENT_DECL(RecordingPanel)

#define UIFW_PANEL(Name)                 \
  class Name : public RecordingPanel {}; \
  ENGINE_COMPONENT(Name, RecordingPanel, "UiTest")

UIFW_PANEL(HomePagePanel)
UIFW_PANEL(ShopPanel)
UIFW_PANEL(DialogPanel)
UIFW_PANEL(TipsPanel)
UIFW_PANEL(AnimPanel)
#undef UIFW_PANEL

// The asset manager's loader for tests: templates and clips by bundle and
// name, as the test registered them; every load is counted.
class FakeAssets : public Tovik::IAssetLoader {
 public:
  std::map<std::pair<std::string, std::string>, engine::Handle> assets;
  int loads = 0;

  engine::Object* LoadObjPfefab(std::string_view) override { return nullptr; }
  engine::Transform* LoadGameobj(std::string_view) override { return nullptr; }
  engine::Sprite* LoadTexture(std::string_view, std::string_view) override { return nullptr; }
  std::map<std::string, engine::Sprite*> LoadAllTexture(std::string_view) override { return {}; }
  engine::Handle LoadAssetOfClass(std::string_view abName, std::string_view assetName, int) override {
    ++loads;
    auto it = assets.find({std::string(abName), std::string(assetName)});
    return it == assets.end() ? engine::Handle{} : it->second;
  }
  std::vector<engine::Handle> LoadAllAssetsOfClass(std::string_view, int) override { return {}; }
  void UnloadAsset(std::string_view) override {}
  void ForceUnloadAsset(std::string_view) override {}
};

// A harness engine with the real UI root made by UIMgrLoader from the packed
// resources, and panel templates served from JSON the test gives.
class UiTest : public ::testing::Test {
 protected:
  UiTest();
  ~UiTest() override;

  // Registers a panel template under its key (the lower-cased class name):
  // { "name": <Class>, "rect": full stretch, "components": [{ <Class>, fields }] } plus children.
  void AddPanel(std::string_view className, std::string_view fieldsJson = "{}", std::string_view extra = "");
  // Registers any template JSON under a key.
  void AddTemplate(std::string_view key, std::string_view json);
  Tovik::UIMgr& Mgr() { return *Tovik::UIMgr::Ins(); }
  FakeAssets& Assets();
  engine::Object* Layer(std::string_view name) const;

  testsupport::TempDir dir;
  testsupport::UiHarness ui;
};

}  // namespace uifw
