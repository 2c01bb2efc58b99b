#include "ui/hud/HudFixture.hpp"

#include <filesystem>

#include "engine/core/Time.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Scene/AIGenerator.hpp"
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
  // The new-card queue lives for the process; each game starts without one.
  Tovik::ChapterSceneState::unlockCardId.clear();
  // As plaza --skip-tutorial: the offline revenue is offered in chapter 1 too.
  Tovik::InputTestMgr::Ins()->isCloseGuide = true;
  engine().RunUntil(
      [] {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene && scene->name() == "Chapter_1";
      },
      600);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Chapter_1");
  // A quiet mall: the customers the chapter starts with (the car park's fill
  // sits them in the shops part-way through) would earn gold meanwhile, and
  // the panels' tests count the gold their taps pay.
  if (Tovik::AIGenerator* spawner = engine::FindFirst<Tovik::AIGenerator>()) {
    spawner->CreateAi = false;
    const std::vector<engine::Ref<Tovik::AiBase_Move>> customers = spawner->allAi;
    for (const engine::Ref<Tovik::AiBase_Move>& ai : customers)
      if (Tovik::AiBase_Move* a = ai.Resolve()) spawner->DestroyAi(a);
  }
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
