#include "framework/Config/GameConfig.hpp"

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/scene/Template.hpp"

namespace Tovik {

namespace {

std::unique_ptr<GameConfig>& Cached() {
  static std::unique_ptr<GameConfig> cached;
  return cached;
}

// A missing or refused asset is reported once and not read again until the
// cache is replaced: the game clock asks for the model at every reading.
bool& Failed() {
  static bool failed = false;
  return failed;
}

}  // namespace

GameConfig* GameConfig::GameSetting() {
  std::unique_ptr<GameConfig>& cached = Cached();
  if (!cached && !Failed()) {
    cached = LoadGameConfig();
    Failed() = !cached;
  }
  return cached.get();
}

void GameConfig::SetGameSetting(std::unique_ptr<GameConfig> config) {
  Cached() = std::move(config);
  Failed() = false;
}

std::unique_ptr<GameConfig> GameConfig::LoadGameConfig() {
  const std::string source = std::string(kAssetPath);
  std::optional<std::string> text = engine::Resources::LoadText(kAssetPath);
  if (!text) {
    engine::Log::Warning("GameConfig: the settings asset \"" + source + "\" is missing; the build's model (" +
                         (BuildDefaultModel() == GameModel::Debug ? "Debug" : "Release") + ") applies");
    return nullptr;
  }
  std::string error;
  std::optional<engine::JsonValue> doc = engine::ParseJson(*text, &error, 16);
  if (!doc) {
    engine::Log::Error("GameConfig: " + source + " is not valid JSON: " + error);
    return nullptr;
  }
  // Signing passwords belong to the build environment: a stored one is never read.
  if (doc->IsObject())
    std::erase_if(doc->members, [&](const engine::JsonMember& m) {
      const bool secret = m.first == "KeyStorePassWord" || m.first == "AliasPassWord";
      if (secret) engine::Log::Warning("GameConfig: " + source + " holds \"" + m.first + "\"; it is not read");
      return secret;
    });
  // An unknown key is skipped, as the table rules skip an unknown column: a
  // newer or misspelt key must not cost the whole asset (and with it the model).
  if (doc->IsObject())
    std::erase_if(doc->members, [&](const engine::JsonMember& m) {
      const bool unknown = !engine::ValueTypeOf<GameConfig>().record()->Find(m.first);
      if (unknown) engine::Log::Warning("GameConfig: " + source + " has no field \"" + m.first + "\"; skipped");
      return unknown;
    });
  auto config = std::make_unique<GameConfig>();
  std::vector<engine::TemplateFinding> findings = engine::LoadRecord(*config, *doc, {source, {}});
  if (engine::HasErrors(findings)) {
    engine::Log::Error("GameConfig: the settings asset is refused:\n" + engine::DescribeFindings(findings, source));
    return nullptr;
  }
  return config;
}

GameModel GameConfig::BuildDefaultModel() {
#if PLAZA_DEVELOPMENT_MODEL
  return GameModel::Debug;
#else
  return GameModel::Release;
#endif
}

GameModel GameConfig::Model() {
  const GameConfig* setting = GameSetting();
  return setting ? setting->gameModel : BuildDefaultModel();
}

bool GameConfig::IsDebugModel() const { return Model() == GameModel::Debug; }

}  // namespace Tovik
