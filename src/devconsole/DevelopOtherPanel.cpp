/*
 * Fills a single sub-tab with game, graphics and path details, each formatted as a label and value
 * line. The base class drives it: its Awake calls the overridden Init, which registers the tab,
 * collects the lines and shows them. Values are read once during that pass and are not refreshed.
 */
#include "devconsole/DevelopOtherPanel.hpp"

#include "engine/input/Screen.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/platform/Paths.hpp"

namespace Tovik {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void DevelopOtherPanel::Awake() {
  // Must precede the base Awake, which runs Init at once and makes tabs from the names present by
  // then.
  topBtnsArray = {kTabName};
  DevelopPanelBase::Awake();
}

void DevelopOtherPanel::Init() {
  DevelopPanelBase::Init();
  ResgiterSystemInfo(kTabName);
  // Comes last because showing works on a copy of the lines; items added later would not appear.
  ShowTopBtnItem(0);
}

void DevelopOtherPanel::ResgiterSystemInfo(const std::string& name) {
  // Selects the list that the ResgisterItem calls below append to; a name that was never
  // registered would drop them all.
  tempRecotdList = name;
  const engine::AppInfo& app = engine::Application::info();
  ResgisterItem("游戏名", app.productName);
  ResgisterItem("BundleID", app.identifier);
  ResgisterItem("当前版本", app.version);
  ResgisterItem("安装名称", app.installerName);
  // Gives text such as "1920 X 1080".
  ResgisterItem("分辨率", std::to_string(engine::Screen::width()) + " X " + std::to_string(engine::Screen::height()));
  ResgisterItem("显卡", app.graphicsDeviceType);
  ResgisterItem("显卡版本", app.graphicsDeviceVersion);
  ResgisterItem("显存大小", std::to_string(app.graphicsMemorySize) + " MB");
  ResgisterItem("多线程渲染", TrueFalse(app.graphicsMultiThreaded));
  ResgisterItem("渲染模式", app.renderingThreadingMode);
  ResgisterItem("游戏质量", app.qualityLevelName);
  ResgisterItem("垂直同步", GetvSyncNmae(app.vSyncCount));
  ResgisterItem("抗锯齿级别", std::to_string(app.antiAliasing));
  ResgisterItem("PersistentDataPath", engine::Paths::persistentDataPath().string());
  ResgisterItem("StreamingAssetsPath", engine::Paths::streamingAssetsPath().string());
}

std::string DevelopOtherPanel::GetvSyncNmae(int vSyncCount) {
  switch (vSyncCount) {
    case 0:
      return "Don't Sync";
    case 1:
      return "Every V Blank";
    case 2:
      return "Every Second V Blank";
    default:
      return "UnKnow";
  }
}

ENGINE_COMPONENT_DEFINE(DevelopOtherPanel, DevelopPanelBase, "Tovik")

}  // namespace Tovik
