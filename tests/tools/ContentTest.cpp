// Every description the build packed loads without a finding: each template
// of each bundle through the asset manager (panels also by the panel rules),
// and each scene file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/AssetName.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/UI/UIBase.hpp"
#include "support/EngineFixture.hpp"

namespace fs = std::filesystem;

namespace {

class PackedDescriptions : public testsupport::EngineFixture {
 protected:
  PackedDescriptions() {
    const fs::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    // The game's persistent folder always exists; the chapter's saves are written there.
    fs::create_directories(dir.path() / "persistent");
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~PackedDescriptions() override {
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  testsupport::TempDir dir;
};

TEST_F(PackedDescriptions, EveryTemplateOfEveryBundleLoadsWithoutAFinding) {
  Tovik::AssetMgr* mgr = Tovik::AssetMgr::Ins();
  ASSERT_TRUE(mgr->Init());
  size_t templates = 0;
  for (const std::string& key : mgr->assetBundleManifest->GetAllAssetBundles()) {
    std::string error;
    auto file = engine::assets::BundleFile::Open(Tovik::PlatformLoadPath::GetAssetBundleDirPath() + key,
                                                 static_cast<uint64_t>(Tovik::EncryptHelp::GetKey()), &error);
    ASSERT_TRUE(file) << key << ": " << error;
    const std::string bundle = key.substr(0, key.size() - 3);
    for (const engine::assets::AssetEntry* e : file->EntriesOfKind(engine::assets::AssetKind::Template)) {
      engine::LogCapture log;
      engine::Object* root = mgr->LoadAsset<engine::Object>(bundle, e->name);
      EXPECT_NE(root, nullptr) << key << "/" << e->name;
      EXPECT_TRUE(log.Entries().empty()) << key << "/" << e->name << "\n" << log.Describe();
      // A panel template also meets the panel rules (the permanent panels AlwaysDisplayed).
      if (root && root->GetComponent<UIBase>())
        EXPECT_THAT(UIBase::CheckPanelTemplate(*root), ::testing::IsEmpty()) << key << "/" << e->name;
      ++templates;
    }
  }
  EXPECT_GT(templates, 0u);
}

TEST_F(PackedDescriptions, EverySceneFileValidatesCleanlyAndLoads) {
  ASSERT_TRUE(Tovik::AssetMgr::Ins()->Init());
  std::vector<std::string> scenes = Tovik::AssetMgr::RegisterSceneFiles();
  for (const char* needed : {"Loading", "Jump", "Chapter_1", "Chapter_2"})
    EXPECT_THAT(scenes, ::testing::Contains(needed));
  const fs::path folder = engine::Paths::resourcesRoot() / "Scenes";
  // In the game's order: "Loading" runs the start-up the other scenes rely on
  // (the jump screen reads the chapter's name from the loaded language).
  std::stable_partition(scenes.begin(), scenes.end(), [](const std::string& n) { return n == "Loading"; });
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    const std::optional<std::string> text = engine::files::ReadAllText(folder / (name + ".json"));
    ASSERT_TRUE(text);
    std::vector<engine::TemplateFinding> findings =
        engine::ValidateDescription(*text, {name + ".json", Tovik::AssetMgr::DescriptionAssets()});
    EXPECT_TRUE(findings.empty()) << engine::DescribeFindings(findings, name + ".json");
    engine::LogCapture log;
    engine::SceneManager::LoadScene(name);
    engine.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), name);
    // The language manager reports its language and load at error level, by design.
    std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    std::erase_if(errors, [](const std::string& m) { return m.starts_with("当前语言:") || m == "加载多语言成功"; });
    EXPECT_TRUE(errors.empty()) << log.Describe();
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << log.Describe();
  }
}

}  // namespace
