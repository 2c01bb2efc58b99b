// fullmall: writes a full-mall save into a data folder, as the game writes its
// saves, for `plaza --data-dir` and the soak tests to start from. The game is
// started headless on the packed content into the chapter, every room and
// facility is built through its signs, the records are raised to late-game
// levels and seats with the top customer flow, and the game saves.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "fullmall/FullMallWriter.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "fullmall: %s\n", message.c_str());
  return 1;
}

fs::path ContentDir() {
  if (const char* dir = std::getenv("PLAZA_CONTENT_DIR"); dir && *dir) return dir;
  return PLAZA_DEFAULT_CONTENT_DIR;
}

bool InChapter(int chapter) {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene && scene->name() == "Chapter_" + std::to_string(chapter);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir;
  int chapter = 1;
  std::string epochText;
  CLI::App app{"Writes a full-mall save (every room and facility built, late-game levels) into a data folder."};
  app.add_option("--data-dir", dataDir, "Data folder to write the saves into (made if missing)")->required();
  app.add_option("--chapter", chapter, "Chapter of the mall")->check(CLI::Range(1, 2));
  app.add_option("--epoch", epochText, "Clock start, ISO-8601 (default the simulated clock's own)");
  CLI11_PARSE(app, argc, argv);

  std::optional<engine::DateTime> epoch;
  if (!epochText.empty()) {
    epoch = engine::DateTime::ParseIso8601(epochText);
    if (!epoch) return Fail("--epoch '" + epochText + "' is not an ISO-8601 date or date-time");
  }
  const fs::path dir = fs::absolute(dataDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) return Fail("data folder '" + dir.string() + "' cannot be made");
  // A game running on the folder would overwrite this save at its next write.
  std::string lockProblem;
  const std::optional<engine::FolderLock> lock = engine::FolderLock::Take(dir, &lockProblem);
  if (!lock) return Fail("data folder '" + dir.string() + "' is not usable: " + lockProblem);
  // A full mall replaces whatever game the folder held.
  for (const std::string& name :
       {Tovik::PlayerDataPath::PlayerDataSavePath(), Tovik::PlayerDataPath::PlayerBackUpDataSavePath()})
    fs::remove(dir / fs::path(name).filename(), ec);

  const fs::path content = ContentDir();
  engine::Paths::Configure({.persistentDataPath = dir,
                            .streamingAssetsPath = content / "streaming",
                            .temporaryCachePath = dir / "cache",
                            .resourcesRoot = content / "resources"});
  engine::Application::Configure(engine::AppInfo::FromEnvironment());
  engine::EngineConfig config;
  config.contentRoot = content / "resources";
  config.persistentFolder = dir;
  config.seed = 1;
  config.clockEpoch = epoch;
  config.firstScene = Tovik::GameEntry::kLoadingScene;
  engine::Engine engine(config);
  Tovik::AssetMgr::RegisterSceneFiles();
  if (!engine.Boot()) return Fail("the start-up scene was refused");
  if (const Tovik::GameEntry* entry = engine::FindFirst<Tovik::GameEntry>(); !entry || !entry->StartupFinished())
    return Fail("start-up stopped");
  Tovik::InputTestMgr::Ins()->isCloseGuide = true;
  Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
  if (!engine.RunUntil([] { return InChapter(1); }, 600)) return Fail("chapter 1 did not load");
  pd->data->CurGameGuide = static_cast<int32_t>(Tovik::GuideStep::guideOver);
  if (chapter != 1) {
    // As a chapter change does: through the jump scene.
    pd->SetCurChapter(chapter);
    engine::SceneManager::LoadScene("Jump");
    if (!engine.RunUntil([] { return !InChapter(1); }, 600) ||
        !engine.RunUntil([chapter] { return InChapter(chapter); }, 600))
      return Fail("chapter " + std::to_string(chapter) + " did not load");
    engine.Step();
  }
  const int taps = fullmall::BuildThroughTheSigns([&] { engine.Step(); });
  fullmall::RaiseToLateGame(chapter);
  pd->SaveData();
  pd->SaveBackUpData();
  Tovik::BinarySerializ::Flush();

  // The file must hold the game as written: a summary never claims a save the disk lacks.
  const fs::path savePath = Tovik::PlayerDataPath::PlayerDataSavePath();
  const std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(savePath);
  const std::vector<uint8_t> wanted = Tovik::BinarySerializ::ObjDeserializeToBytes(*pd->data);
  const bool written = bytes && !wanted.empty() && *bytes == wanted;
  const int shops = pd->GetAllClassRoomData(chapter) ? static_cast<int>(pd->GetAllClassRoomData(chapter)->size()) : 0;
  engine.Quit();
  Tovik::BinarySerializ::Flush();
  if (!written) return Fail("the save '" + savePath.string() + "' was not written");
  std::printf("fullmall: chapter %d, %d signs built, %d shop rooms, save '%s'\n", chapter, taps, shops,
              savePath.string().c_str());
  return 0;
}
