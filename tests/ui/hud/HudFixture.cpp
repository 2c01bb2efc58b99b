#include "ui/hud/HudFixture.hpp"

#include <filesystem>

#include "engine/core/Time.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "ui/hud/HangUpPanel.hpp"

namespace hudtest {

HudGame::HudGame() : saved_(Tovik::GameServices::Get()), savedScreens_(Tovik::SaveMgr::Screens()) {
  const std::filesystem::path data = PLAZA_DATA_DIR;
  std::filesystem::create_directories(dir.path() / "persistent");
  engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
  Tovik::GameConfig::SetGameSetting(nullptr);
  // The UI manager makes the game's own root from its template.
  engine::DestroyImmediate(ui.root());
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
  ui.Tick();
  // As plaza --skip-tutorial: the offline revenue is offered in chapter 1 too.
  Tovik::InputTestMgr::Ins()->isCloseGuide = true;
  engine().RunUntil(
      [] {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "Chapter_1";
      },
      600);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Chapter_1");
}

HudGame::~HudGame() {
  Tovik::BinarySerializ::Flush();
  Tovik::GameServices::Get() = saved_;
  Tovik::SaveMgr::SetScreens(savedScreens_);
  Tovik::HangUpPanel::WishHouseTimeCompute = nullptr;
  Tovik::GlobalFunction::isOpenHangPanel = false;
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::TimeHelp::SetClock(nullptr);
  engine::Paths::Configure({});
}

engine::Object* HudGame::PanelObject(std::string_view className) {
  UIBase* panel = Mgr().GetUIByAllUIDic(Tovik::UIMgr::Key(className));
  return panel ? panel->object() : nullptr;
}

void HudGame::Watch(std::string_view className) {
  engine::Object* panel = PanelObject(className);
  ASSERT_NE(panel, nullptr) << className;
  ui.SetPanel(panel);
}

}  // namespace hudtest
