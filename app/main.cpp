// plaza: runs the game headless on simulated time.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/UiSystem.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"

namespace fs = std::filesystem;

namespace {

// Set by SIGINT and SIGTERM: the run ends after the current frame, saving as at any other end.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int) { gStopSignal = 1; }

struct Options {
  std::string dataDir;
  double seconds = 600;
  uint64_t seed = 1;
  std::string epoch;
  std::string speed = "max";
  std::string script;
  bool quiet = false;
  bool skipTutorial = false;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "plaza: %s\n", message.c_str());
  return 2;
}

std::optional<fs::path> DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "plaza-keeper";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/plaza-keeper";
  return std::nullopt;
}

// The data folder must exist (or be creatable) and take a real write.
std::optional<std::string> CheckDataDir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return "cannot create it: " + ec.message();
  if (!fs::is_directory(dir, ec)) return "it is not a folder";
  const fs::path probe = dir / ".plaza-write-check";
  std::string error;
  const std::string text = "ok";
  if (!engine::files::WriteAtomic(probe, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &error))
    return "cannot write to it: " + error;
  fs::remove(probe, ec);
  return std::nullopt;
}

// The content the build packed: next to the build tree's app folder unless
// PLAZA_CONTENT_DIR says otherwise.
fs::path ContentDir() {
  if (const char* dir = std::getenv("PLAZA_CONTENT_DIR"); dir && *dir) return dir;
  return PLAZA_DEFAULT_CONTENT_DIR;
}

std::string Clock(double seconds) {
  const auto total = static_cast<long long>(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App app{"Plaza Keeper, headless: runs the mall on simulated time."};
  app.add_option("--data-dir", opt.dataDir, "Persistent folder (saves, settings); default a per-user data folder");
  app.add_option("--seconds", opt.seconds, "Simulated game time to run")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", opt.seed, "Random seed");
  app.add_option("--epoch", opt.epoch, "Clock start of the simulation, ISO-8601 (default now)");
  app.add_option("--speed", opt.speed, "max: frames back to back; 1: real time")->check(CLI::IsMember({"max", "1"}));
  app.add_option("--script", opt.script, "Input script of timed taps and keys");
  app.add_flag("--quiet", opt.quiet, "Print only the summary");
  app.add_flag("--skip-tutorial", opt.skipTutorial, "Count the tutorial as finished (tests, the headless demo)");
  CLI11_PARSE(app, argc, argv);

  if (!std::isfinite(opt.seconds) || opt.seconds > 1e9) return Fail("--seconds must be a finite number up to 1e9");

  fs::path dataDir;
  if (!opt.dataDir.empty()) {
    dataDir = fs::absolute(opt.dataDir);
  } else if (auto dir = DefaultDataDir()) {
    dataDir = *dir;
  } else {
    return Fail("no data folder: set --data-dir (HOME is not set)");
  }
  if (auto problem = CheckDataDir(dataDir))
    return Fail("data folder '" + dataDir.string() + "' is not usable: " + *problem);

  engine::DateTime epoch;
  if (!opt.epoch.empty()) {
    auto parsed = engine::DateTime::ParseIso8601(opt.epoch);
    if (!parsed) return Fail("--epoch '" + opt.epoch + "' is not an ISO-8601 date or date-time");
    epoch = *parsed;
  } else {
    epoch = engine::RealClock().UtcNow();
  }

  std::optional<engine::InputScript> script;
  if (!opt.script.empty()) {
    std::string error;
    script = engine::InputScript::Load(opt.script, &error);
    if (!script) return Fail("script '" + opt.script + "': " + error);
  }

  const fs::path content = ContentDir();
  engine::Paths::Configure({.persistentDataPath = dataDir,
                            .streamingAssetsPath = content / "streaming",
                            .temporaryCachePath = dataDir / "cache",
                            .resourcesRoot = content / "resources"});
  engine::Application::Configure(engine::AppInfo::FromEnvironment());

  size_t errors = 0;
  const int logId = engine::Log::Subscribe([&](const std::string& message, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Error || type == engine::LogType::Exception || type == engine::LogType::Assert) {
      ++errors;
      std::fprintf(stderr, "[%s] %s\n", engine::LogTypeName(type), message.c_str());
    }
  });

  engine::EngineConfig config;
  config.contentRoot = content / "resources";
  config.persistentFolder = dataDir;
  config.seed = opt.seed;
  config.clockEpoch = epoch;
  config.firstScene = Tovik::GameEntry::kLoadingScene;
  engine::Engine engine(config);
  // The panels' buttons take the script's taps; the idle watch sees the same input.
  std::optional<engine::UiSystem> ui(std::in_place, engine, engine.input());
  if (!engine::KeyValueStore::Shared().Open(dataDir))
    return Fail("cannot open the settings store in '" + dataDir.string() + "'");
  // The scenes of the packed resources; their asset references load through
  // the asset manager, which start-up step 6 starts.
  Tovik::AssetMgr::RegisterSceneFiles();
  if (!engine.Boot()) return Fail("start-up failed");
  if (const Tovik::GameEntry* entry = engine::FindFirst<Tovik::GameEntry>(); !entry || !entry->StartupFinished())
    return Fail("start-up stopped");

  // Boot ran the start-up sequence of the "Loading" scene: the managers, the
  // save (loaded or new), the global timers and the loading bar, which then
  // loads the saved chapter's scene. Without the manifest no content can load,
  // so the run stops here.
  if (!Tovik::AssetMgr::Ins()->assetBundleManifest) return Fail("start-up failed: the packed bundles are unusable");
  if (opt.skipTutorial) Tovik::InputTestMgr::Ins()->isCloseGuide = true;
  // The focus handler saves at every end of the run; kept until the chapter scenes carry it.
  engine::KeepAlive(Tovik::SaveMgr::Ins()->object());
  const Tovik::SaveRef<Tovik::PlayerData> game =
      Tovik::PlayerDataMgr::Ins()->data;  // the summary reads it after shutdown
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  bool quit = false;
  if (script) {
    script->SetAppEventHandler([&](const engine::ScriptAppEvent& e) {
      if (e.kind == engine::ScriptAppEvent::Kind::Quit)
        quit = true;
      else
        engine.Focus(e.focused);
    });
  }

  const int64_t frames = std::llround(opt.seconds * 60.0);
  const auto wallStart = std::chrono::steady_clock::now();
  int64_t frame = 0;
  for (; frame < frames && !quit && !gStopSignal && !engine::Application::QuitRequested(); ++frame) {
    if (script) script->Feed(engine.input(), frame + 1);
    engine.Step();
    if (opt.speed == "1")
      std::this_thread::sleep_until(wallStart + std::chrono::microseconds((frame + 1) * 1000000 / 60));
    if (!opt.quiet && (frame + 1) % 3600 == 0) {
      auto* scene = engine::SceneManager::GetActiveScene();
      std::printf("[%s] frame %lld, scene '%s', %zu roots, clock %s, time scale %g, %zu errors\n",
                  Clock((frame + 1) / 60.0).c_str(), static_cast<long long>(frame + 1),
                  scene ? scene->name().c_str() : "", scene ? scene->rootCount() : size_t{0},
                  engine.clock().TrustedNow().ToString().c_str(), static_cast<double>(engine::Time::timeScale()),
                  errors);
      std::fflush(stdout);
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  // Every end of the run saves: focus loss writes the game, then the writer is drained.
  // (The game's own quit already went through the engine's quit, focus loss included.)
  engine.Focus(false);
  Tovik::BinarySerializ::Flush();
  std::string saved = "no save";
  if (game)
    saved = "chapter " + std::to_string(game->curChapter) + ", " + std::to_string(game->playGameTime) +
            " s played, language " + std::to_string(game->playerGameLanguageID);
  ui.reset();
  engine.Quit();
  Tovik::BinarySerializ::Flush();
  Tovik::TimeHelp::SetClock(nullptr);
  engine::KeyValueStore::Shared().Close();
  engine::Log::Unsubscribe(logId);

  const double simulated = frame / 60.0;
  std::printf("plaza: save: %s\n", saved.c_str());
  std::printf("plaza: ran %s of game time (%lld frames) in %.3f s wall, %.0fx real time; %zu errors logged\n",
              Clock(simulated).c_str(), static_cast<long long>(frame), wall, wall > 0 ? simulated / wall : 0.0, errors);
  return 0;
}
