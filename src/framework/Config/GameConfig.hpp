#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

enum class GameModel { Debug = 0, Release = 1 };
enum class AssetLoadMode { EditorMode = 0, AssetBundleMode = 1 };
enum class ExcleLoadMode { AssetBundle = 0, Resources = 1 };
enum class ExportType { APK = 0, Gradle = 1, AAB = 2 };
enum class GameScene { Loading = 0, Main = 1 };

ENGINE_ENUM(GameModel, {"Debug", GameModel::Debug}, {"Release", GameModel::Release})
ENGINE_ENUM(AssetLoadMode, {"EditorMode", AssetLoadMode::EditorMode},
            {"AssetBundleMode", AssetLoadMode::AssetBundleMode})
ENGINE_ENUM(ExcleLoadMode, {"AssetBundle", ExcleLoadMode::AssetBundle}, {"Resources", ExcleLoadMode::Resources})
ENGINE_ENUM(ExportType, {"APK", ExportType::APK}, {"Gradle", ExportType::Gradle}, {"AAB", ExportType::AAB})
ENGINE_ENUM(GameScene, {"Loading", GameScene::Loading}, {"Main", GameScene::Main})

// The build settings asset "ModulesAssets/GameSetting" of the built-in
// resources, a JSON object whose keys are the field names below (values by
// enumeration name or number); fields it leaves out keep these defaults, and
// a key that is no field is skipped with a warning.
class GameConfig {
 public:
  // The model of this build when the asset does not say: a release-model
  // build never falls back to the development model's movable device clock.
  static GameModel BuildDefaultModel();

  GameModel gameModel = BuildDefaultModel();
  AssetLoadMode assetLoadMode = AssetLoadMode::EditorMode;
  int32_t gameLanguageID = 16;
  ExcleLoadMode excleLoadMode = ExcleLoadMode::Resources;
  bool GenExcle = false;
  bool GenAssetBundle = false;
  ExportType exportType = ExportType::APK;
  bool UseOnlineServerDownload = false;
  bool SizeOver150 = false;
  std::string APK_Name;
  bool AutoSetKeySotre = true;
  std::string KeyStoreFileName = "test.keystore";
  // Signing passwords are build secrets: the packaging tools take them from
  // the build environment, and the loader never reads them from the asset,
  // so in the game they stay empty.
  std::string KeyStorePassWord;
  std::string AliasName = "kbrw";
  std::string AliasPassWord;
  engine::Ref<engine::Object> recordUIPanelObj;
  // The mailbox the settings window's feedback button writes to.
  std::string supportEmail;
  // The settings window's hidden unlock: the lengths of its four runs of taps
  // (left, right, left, right) and the longest pause between two taps, in
  // seconds of game time. Unset (not four positive lengths): no unlock.
  std::vector<int32_t> testUnlockRuns;
  float testUnlockInterval = 0.0f;

  // The cached settings asset, loaded on first read; null while the asset is
  // missing (one warning naming it) or unreadable (logged), until
  // SetGameSetting replaces the cache.
  static GameConfig* GameSetting();
  // The asset as stored, or null when it is missing or unreadable (logged).
  static std::unique_ptr<GameConfig> LoadGameConfig();
  // Replaces the cached asset (tests and tools); null: the next read loads it again.
  static void SetGameSetting(std::unique_ptr<GameConfig> config);

  // The model of the cached asset; without it, the build's default model.
  static GameModel Model();
  // Model() is Debug; reads the cached asset, not this one.
  bool IsDebugModel() const;
  engine::Ref<engine::Object> GetRecordObj() const { return recordUIPanelObj; }
  void SetRecordObj(engine::Ref<engine::Object> obj) { recordUIPanelObj = obj; }

  static constexpr std::string_view kAssetPath = "ModulesAssets/GameSetting";

  FIELDS(GameConfig, field("gameModel", &GameConfig::gameModel), field("assetLoadMode", &GameConfig::assetLoadMode),
         field("gameLanguageID", &GameConfig::gameLanguageID), field("excleLoadMode", &GameConfig::excleLoadMode),
         field("GenExcle", &GameConfig::GenExcle), field("GenAssetBundle", &GameConfig::GenAssetBundle),
         field("exportType", &GameConfig::exportType),
         field("UseOnlineServerDownload", &GameConfig::UseOnlineServerDownload),
         field("SizeOver150", &GameConfig::SizeOver150), field("APK_Name", &GameConfig::APK_Name),
         field("AutoSetKeySotre", &GameConfig::AutoSetKeySotre),
         field("KeyStoreFileName", &GameConfig::KeyStoreFileName), field("AliasName", &GameConfig::AliasName),
         field("supportEmail", &GameConfig::supportEmail), field("testUnlockRuns", &GameConfig::testUnlockRuns),
         field("testUnlockInterval", &GameConfig::testUnlockInterval))
};

}  // namespace Tovik
