#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.hpp"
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
ENGINE_COMPONENT(RecordingPanel, UIBase, "UiTest")

#define UIFW_PANEL(Name)                 \
  class Name : public RecordingPanel {}; \
  ENGINE_COMPONENT(Name, RecordingPanel, "UiTest")

UIFW_PANEL(HomePagePanel)
UIFW_PANEL(ShopPanel)
UIFW_PANEL(DialogPanel)
UIFW_PANEL(TipsPanel)
UIFW_PANEL(AnimPanel)
#undef UIFW_PANEL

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
  engine::Object* Layer(std::string_view name) const;

  testsupport::TempDir dir;
  testsupport::UiHarness ui;

 private:
  std::map<std::string, engine::Ref<engine::Object>> templates_;
};

}  // namespace uifw
