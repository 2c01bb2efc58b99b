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
#include "engine/media/Audio.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/Shader.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Graphic.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Component/SequenceFrameAnimation.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/Extension/ImageExtension.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageData.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIBase.hpp"
#include "support/EngineFixture.hpp"
#include "support/StartUpErrors.hpp"

namespace fs = std::filesystem;

namespace {

// Goes through the packed content as the game would load it and expects nothing to be reported.
// The fixture's tests each initialise the asset manager first, then walk the bundles, the scenes,
// or the sounds and shaders, with a log capture collecting what loading says. The check of fixed
// texts needs no engine and reads the language files straight from the build's data folder.
class PackedDescriptions : public testsupport::EngineFixture {
 protected:
  PackedDescriptions() {
    const fs::path data = PLAZA_DATA_DIR;
    // Streaming and resources come from the build's data, while the persistent and cache folders
    // lie in the temporary directory, so a run does not write into the packed content.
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
  // Must succeed before the manifest is read on the loop's first line.
  ASSERT_TRUE(mgr->Init());
  size_t templates = 0;
  for (const std::string& key : mgr->assetBundleManifest->GetAllAssetBundles()) {
    std::string error;
    // The bundle is opened directly only to list its entries; the loading under test goes through
    // the asset manager. On failure the error text names the cause in the assertion.
    auto file = engine::assets::BundleFile::Open(Tovik::PlatformLoadPath::GetAssetBundleDirPath() + key,
                                                 static_cast<uint64_t>(Tovik::EncryptHelp::GetKey()), &error);
    ASSERT_TRUE(file) << key << ": " << error;
    // The manager wants the bundle name without the key's last three characters, so a
    // ten-character key gives a seven-character name. Keys must be at least that long.
    const std::string bundle = key.substr(0, key.size() - 3);
    for (const engine::assets::AssetEntry* e : file->EntriesOfKind(engine::assets::AssetKind::Template)) {
      // A fresh capture for each template, so a logged line is blamed on the template that caused
      // it.
      engine::LogCapture log;
      engine::Object* root = mgr->LoadAsset<engine::Object>(bundle, e->name);
      // A soft expectation, so one run lists every bad template; the panel check below therefore
      // has to test root for null again.
      EXPECT_NE(root, nullptr) << key << "/" << e->name;
      EXPECT_TRUE(log.Entries().empty()) << key << "/" << e->name << "\n" << log.Describe();
      // A panel template also meets the panel rules (the permanent panels AlwaysDisplayed).
      if (root && root->GetComponent<UIBase>())
        EXPECT_THAT(UIBase::CheckPanelTemplate(*root), ::testing::IsEmpty()) << key << "/" << e->name;
      ++templates;
    }
  }
  // Without this count, a manifest with no bundles or bundles with no templates would pass
  // unnoticed.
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
  // All scenes load into the same engine one after another, so what "Loading" set up is still
  // there for the later ones. The partition is stable: Chapter_1, Jump, Loading becomes Loading,
  // Chapter_1, Jump.
  for (const std::string& name : scenes) {
    SCOPED_TRACE(name);
    const std::optional<std::string> text = engine::files::ReadAllText(folder / (name + ".json"));
    ASSERT_TRUE(text);
    // The text is validated before the scene is loaded, so a broken description is reported with
    // its findings and not only through whatever the load logs.
    std::vector<engine::TemplateFinding> findings =
        engine::ValidateDescription(*text, {name + ".json", Tovik::AssetMgr::DescriptionAssets()});
    EXPECT_TRUE(findings.empty()) << engine::DescribeFindings(findings, name + ".json");
    engine::LogCapture log;
    engine::SceneManager::LoadScene(name);
    // The scene change takes effect at the end of a frame, so the active scene's name can only be
    // checked after this step.
    engine.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), name);
    std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    // Only the copied list loses the expected lines; a failure still prints the full log.
    testsupport::EraseExpectedStartUpErrors(errors);
    EXPECT_TRUE(errors.empty()) << log.Describe();
    // Exceptions are a separate log type and would not show up in the error list above.
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0u) << log.Describe();
  }
}

// The sounds and shaders the game uses are shipped: every effect kind and both
// chapters' background tracks play from the packed bundles without an error,
// and both UI shaders are there without any test fixture making them.
TEST_F(PackedDescriptions, EveryClipPlaysAndBothShadersAreShipped) {
  ASSERT_TRUE(Tovik::AssetMgr::Ins()->Init());
  Tovik::MusicMgr* music = Tovik::MusicMgr::Ins();
  music->Init();
  engine::LogCapture log;
  // Cleared so that the comparison below sees only what this test plays.
  engine::AudioSource::ClearGlobalLog();
  std::vector<std::string> expected;
  // Runs from 0 up to and including M_creatProp, so an effect kind with a higher value would not
  // be covered until this bound is moved.
  for (int type = 0; type <= static_cast<int>(Tovik::MusicEffType::M_creatProp); ++type) {
    music->PlayMusicEff(static_cast<Tovik::MusicEffType>(type));
    expected.emplace_back(Tovik::ClipNameOf(static_cast<Tovik::MusicEffType>(type)));
  }
  // Preloading and loading "click" must not start a sound: nothing is added to the expected list
  // for them, and an extra play would break the comparison.
  music->PreLoadClip();
  EXPECT_TRUE(music->LoadClip("click")) << "the preloaded click";
  for (const char* track : {"BG0", "BG1"}) {
    music->PlayMusicBG(track, true);
    expected.emplace_back(track);
    engine.Step();
    engine::AudioSource* bg = music->defaultBGAudioSource.Resolve();
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isPlaying()) << track;
    // A missing clip counts as length 0 and fails the expectation instead of being dereferenced.
    EXPECT_GT(bg->clip.Resolve() ? bg->clip.Resolve()->length() : 0.0f, 10.0f) << track;
  }
  std::vector<std::string> played;
  for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
    if (e.call == "PlayOneShot" || e.call == "Play") played.push_back(e.clip);
  // Compares order and number as well as names, so a sound played twice, skipped or out of turn
  // fails.
  EXPECT_EQ(played, expected);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();

  const engine::Shader* grey = engine::Shader::Find(Tovik::ImageExtension::kGrayShaderName);
  ASSERT_NE(grey, nullptr);
  EXPECT_NE(grey->FindProperty("_IsGray"), nullptr);
  const engine::Shader* sequence = engine::Shader::Find(Tovik::SequenceFrameAnimation::kShaderName);
  ASSERT_NE(sequence, nullptr);
  for (const char* p : {"_RowCount", "_Speed", "_Pause", "_Stop"}) EXPECT_NE(sequence->FindProperty(p), nullptr) << p;
  auto* image = engine::Object::Create("Icon")->AddComponent<engine::Image>();
  Tovik::ImageExtension::SetSpriteGray(image);
  EXPECT_EQ(image->material().Resolve()->GetInt("_IsGray"), -1);
  // The same image moves on from the grey effect to the animation, and the row count of 4 passed
  // here must arrive in its material as _RowCount.
  Tovik::SequenceFrameAnimation::PlayUISecqueAnimation(image, 4, 2);
  EXPECT_EQ(image->material().Resolve()->GetFloat("_RowCount"), 4.0f);
  // This capture began before the first sound, so it covers the shader work as well.
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

// Every text the code names by a fixed (table, row) pair is in both shipped
// language files, not empty.
TEST(FixedUiTexts, EveryFixedPairResolvesInBothLanguages) {
  const std::vector<Tovik::FixedTexts::Entry> fixed = Tovik::FixedTexts::All();
  // An empty list would let both loops below pass without checking anything.
  ASSERT_FALSE(fixed.empty());
  const fs::path folder = fs::path(PLAZA_DATA_DIR) / "resources" / "AutoGeneratedCode" / "LanguageDatas";
  for (const char* language : {"English", "ChineseSimplified"}) {
    SCOPED_TRACE(language);
    const std::optional<std::string> text =
        engine::files::ReadAllText(folder / (std::string(language) + "_Language_JsonData.json"));
    ASSERT_TRUE(text);
    std::string error;
    const std::optional<Tovik::LanguageData> data = Tovik::LanguageData::Parse(*text, &error);
    ASSERT_TRUE(data) << error;
    for (const Tovik::FixedTexts::Entry& e : fixed) {
      const auto table = data->_languageData.find(e.text.table);
      // Rows count from 1: in a table of five, row 5 reads index 4, while rows 0 and 6 are not
      // found. The order of the conditions matters, as each one guards the access in the next.
      const bool found = table != data->_languageData.end() && e.text.row >= 1 &&
                         static_cast<size_t>(e.text.row) <= table->second.size() &&
                         !table->second[static_cast<size_t>(e.text.row) - 1].empty();
      EXPECT_TRUE(found) << e.owner << ": (" << e.text.table << ", " << e.text.row << ")";
    }
  }
}

}  // namespace
