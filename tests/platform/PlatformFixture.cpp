/*
 * Gives a test an engine over temporary folders and the means to restart it as a new run of the
 * game. Start builds the engine and then sets paths, app info and local service settings; Restart
 * writes out pending saves, destroys the engine and calls Start again on the same folders, so
 * files are what carries over. The remaining helpers set up a save or a game model and read back
 * the events that reached the bridge.
 */
#include "platform/PlatformFixture.hpp"

#include <memory>

#include "engine/platform/AppInfo.hpp"
#include "engine/platform/Paths.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "platform/Ads/GoogleAdsMgr.hpp"
#include "platform/Analytics/EventAnalyticsMgr.hpp"
#include "platform/Analytics/FacebookMgr.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "platform/Local/LocalServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace testsupport {

PlatformFixture::PlatformFixture() { Start(); }

// The engine goes before the settings are cleared, so nothing it runs sees them vanish. These
// settings are process-wide and would otherwise leak into the next test.
PlatformFixture::~PlatformFixture() {
  Tovik::BinarySerializ::Flush();
  engine_.reset();
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::Local::LocalServicesSetting::Set(std::nullopt);
  Tovik::FBConfig::SetInstance(std::nullopt);
  Tovik::GoogleMediationConfig::SetGoogleMediationConfigSetting(std::nullopt);
}

void PlatformFixture::Start() {
  engine::EngineConfig config;
  config.persistentFolder = persistent();
  config.contentRoot = resources();
  config.workerCount = 2;
  engine_.emplace(config);
  engine::Paths::Configure({.persistentDataPath = persistent(),
                            .streamingAssetsPath = dir_.path() / "streaming",
                            .temporaryCachePath = dir_.path() / "cache",
                            .resourcesRoot = resources()});
  // App info returns to its defaults on each start, so a test configures its language or device
  // after Restart. The game model set by UseReleaseModel is not touched here and survives a
  // restart.
  engine::Application::Configure({});
  Tovik::Local::LocalServicesSetting::Set(std::nullopt);
}

void PlatformFixture::Restart() {
  Tovik::BinarySerializ::Flush();
  engine_.reset();
  Start();
}

void PlatformFixture::Run(double seconds) { engine_->RunFor(seconds); }

std::vector<std::string> PlatformFixture::FirebaseEvents() {
  std::vector<std::string> events;
  for (const Tovik::Local::BridgeCall& call :
       Tovik::Local::AndroidBridge::Calls(Tovik::FirebaseAnalytics_Android::kClassName, "FirebaseSendEvent"))
    events.push_back(call.args.at(0) + "|" + call.args.at(1) + "|" + call.args.at(2));
  return events;
}

void PlatformFixture::StartAnalytics() { Tovik::EventAnalyticsMgr::Init(); }

void PlatformFixture::HoldNewSave(int playGameTime) {
  auto data = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
  data->playGameTime = playGameTime;
  data->moduleRequest = std::make_shared<Tovik::ModuleRequest>(Tovik::kNewRecord);
  Tovik::PlayerDataMgr::Ins()->data = data;
}

void PlatformFixture::UseReleaseModel(bool release) {
  auto config = std::make_unique<Tovik::GameConfig>();
  config->gameModel = release ? Tovik::GameModel::Release : Tovik::GameModel::Debug;
  Tovik::GameConfig::SetGameSetting(std::move(config));
}

}  // namespace testsupport
