/*
 * Opens one packed data folder in an engine of its own and turns each chapter's state into report
 * lines. Template lookups go through a finder that asks the manifest first, the scene description
 * is read straight from its file, and both are handed to CheckChapter. Loader errors and broken
 * rules share one list per chapter, followed by the manager homes and a verdict line. Paths are
 * configured before the engine is built, and the asset manager is initialised before the first
 * lookup.
 */
#include "mallcheck/MallCheckRun.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/assets/AssetName.hpp"
#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "mallcheck/MallCheck.hpp"

namespace mallcheck {

RunResult CheckDataFolder(const std::filesystem::path& data, const std::filesystem::path& scratch,
                          const std::vector<int>& chapters) {
  RunResult result;
  std::filesystem::create_directories(scratch / "persistent");
  engine::Paths::Configure({scratch / "persistent", data / "streaming", scratch / "cache", data / "resources"});
  engine::EngineConfig config;
  config.persistentFolder = scratch / "persistent";
  config.contentRoot = data / "resources";
  config.workerCount = 1;
  engine::Engine engine(config);
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::AssetMgr* mgr = Tovik::AssetMgr::Ins();
  if (!mgr->Init() || !mgr->assetBundleManifest) {
    result.problem = "the bundles of " + data.string() + " do not open";
    return result;
  }
  const std::vector<std::string> bundles = mgr->assetBundleManifest->GetAllAssetBundles();
  // A name whose bundle key is not in the manifest gives null without a load being tried, so the
  // rules can report it as a missing template.
  auto find = [&](const std::string& name) -> const engine::Object* {
    if (std::find(bundles.begin(), bundles.end(), engine::assets::BundleKey(name)) == bundles.end()) return nullptr;
    return mgr->LoadAsset<engine::Object>(name, name);
  };
  for (int ch : chapters) {
    const std::string c = std::to_string(ch);
    const std::string sceneFile = "Chapter_" + c + ".json";
    const std::optional<std::string> text = engine::files::ReadAllText(data / "resources" / "Scenes" / sceneFile);
    std::optional<engine::JsonValue> scene;
    std::vector<Finding> findings;
    // A missing file is one finding and leaves the scene null; the chapter's templates are still
    // looked up and checked below.
    if (!text) {
      findings.push_back({"Chapter_" + c, "no scene file"});
    } else {
      // The loader's own findings first: unknown types or fields, references that do not resolve.
      for (const engine::TemplateFinding& f :
           engine::ValidateDescription(*text, {sceneFile, Tovik::AssetMgr::DescriptionAssets()}))
        if (f.level == engine::FindingLevel::Error) findings.push_back({"Chapter_" + c + "/" + f.node, f.message});
      scene = engine::ParseJson(*text);
    }
    ChapterContent content;
    content.chapter = ch;
    content.aiPath = find("AiPath_" + c);
    content.roomModel = find("RoomModel_" + c);
    content.anchorSet = find("SceneModelEffertPos_" + c);
    // Points into the local optional, so the content must not be used after this pass of the loop.
    content.scene = scene ? &*scene : nullptr;
    content.find = find;
    for (Finding& f : CheckChapter(content)) findings.push_back(std::move(f));
    for (const Finding& f : findings) result.lines.push_back(f.ToString());
    // Counts loader errors as well as broken rules, but not the manager homes or the verdict, so
    // it stays below the number of lines.
    result.findings += findings.size();
    for (const std::string& home : ManagerHomes(content)) result.lines.push_back("chapter " + c + ": " + home);
    result.lines.push_back("mallcheck: chapter " + c + ": " +
                           (findings.empty() ? std::string("ok") : std::to_string(findings.size()) + " broken rules"));
  }
  Tovik::GameConfig::SetGameSetting(nullptr);
  engine::Paths::Configure({});
  return result;
}

}  // namespace mallcheck
