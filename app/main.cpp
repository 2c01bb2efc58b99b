// plaza: runs the game headless on simulated time.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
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
#include <vector>

#include "RunReport.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/InputScript.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/KeyValueStore.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Loading/SceneLoadingMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Scene/MallStateHash.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace fs = std::filesystem;

namespace {

// Set by SIGINT, SIGTERM and SIGHUP (a closed terminal): the run ends after
// the current frame, saving as at any other end.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int) { gStopSignal = 1; }

struct Options {
  std::string dataDir;
  // Numbers are parsed here rather than by the option library, so that a bad
  // one is refused with its range in one readable line.
  std::string seconds = "600";
  std::string seed = "1";
  std::string epoch;
  std::string speed = "max";
  std::string script;
  bool quiet = false;
  bool skipTutorial = false;
  std::string report;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "plaza: %s\n", message.c_str());
  return 2;
}

// The argument as typed, cut so that a refusal stays one short line.
std::string Shown(const std::string& text) {
  constexpr size_t kMax = 40;
  return "'" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "'";
}

constexpr double kMaxSeconds = 1e9;

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxSeconds) return std::nullopt;
  return value;
}

// Decimal digits only: no sign, nothing past 64 bits.
std::optional<uint64_t> ParseSeed(const std::string& text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Years the clock and every saved stamp can run on from for centuries without
// leaving the date range.
constexpr int kFirstEpochYear = 2000;
constexpr int kLastEpochYear = 9000;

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

// What the save file on disk holds, and whether it holds the game as the run
// ended: a summary never claims a save the disk does not have.
struct SaveReport {
  std::string onDisk = "no save";
  std::optional<std::string> problem;
};

SaveReport CheckFinalSave(const Tovik::PlayerData* game, const std::string& path) {
  SaveReport report;
  const std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(path);
  bool ok = false;
  Tovik::SaveRef<Tovik::PlayerData> disk;
  if (bytes) disk = Tovik::BinarySerializ::BytesDeserializeToObj<Tovik::PlayerData>(*bytes, ok);
  if (disk) {
    report.onDisk = "chapter " + std::to_string(disk->curChapter) + ", " + std::to_string(disk->playGameTime) +
                    " s played, language " + std::to_string(disk->playerGameLanguageID);
    // The arena's ranking robots and the unlocked avatars, made by the chapter start-up.
    report.onDisk += ", " + std::to_string(disk->RobotDataList ? disk->RobotDataList->size() : 0) + " robots";
    std::string avatars;
    if (disk->arenaTowerSave && disk->arenaTowerSave->unlockAvatarID)
      for (int32_t id : *disk->arenaTowerSave->unlockAvatarID) avatars += " " + std::to_string(id);
    report.onDisk += ", avatars" + (avatars.empty() ? std::string(" none") : avatars);
  }
  if (!game) return report;
  const std::vector<uint8_t> wanted = Tovik::BinarySerializ::ObjDeserializeToBytes(*game);
  if (wanted.empty()) {
    report.problem = "the game could not be serialised";
  } else if (!bytes || *bytes != wanted) {
    report.problem =
        Tovik::BinarySerializ::LastWriteError(path).value_or("the file on disk does not hold the game as it ended");
  }
  return report;
}

std::string Clock(double seconds) {
  const auto total = static_cast<long long>(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

// The text the loading screen's bar shows ("Loading...{n}%"), or null when no
// loading screen is up.
const engine::Text* LoadingBarText() {
  if (const Tovik::SceneLoadingMgr* startUp = engine::FindFirst<Tovik::SceneLoadingMgr>()) {
    const Tovik::SceneLoadingParm* parm = startUp->loadingParm.Resolve();
    return parm ? parm->PrecenText.Resolve() : nullptr;
  }
  if (const Tovik::JumpSceneMgr* jump = engine::FindFirst<Tovik::JumpSceneMgr>()) return jump->PrecenText.Resolve();
  return nullptr;
}

// What a watcher of the run sees between the minute lines: each scene that
// opens, the loading bar as it fills (a line a quarter), and each step of the
// tutorial (not in the minute lines' own format).
class Progress {
 public:
  void Sample(double seconds) {
    if (const engine::Scene* scene = engine::SceneManager::GetActiveScene(); scene && scene->name() != scene_) {
      scene_ = scene->name();
      barMark_ = -1;
      Say(seconds, "scene '" + scene_ + "' opens");
    }
    if (scene_ == Tovik::GameEntry::kLoadingScene || scene_ == Tovik::GameEntry::kJumpScene) SampleBar(seconds);
    Tovik::PlayerDataMgr* player = Tovik::PlayerDataMgr::Ins();
    if (!player || !player->data || scene_.rfind("Chapter_", 0) != 0) return;
    const int rate = static_cast<int>(player->GetCurGuideRate());
    if (rate == rate_) return;
    const bool first = rate_ < 0;
    rate_ = rate;
    if (rate == static_cast<int>(Tovik::GuideStep::guideOver)) {
      if (!first) Say(seconds, "tutorial over");
    } else if (rate < static_cast<int>(Tovik::GuideStep::guideOver)) {
      Say(seconds, "tutorial step " + std::to_string(rate));
    }
  }

 private:
  void SampleBar(double seconds) {
    const engine::Text* text = LoadingBarText();
    if (!text) return;
    // The number the bar shows; a text without one (not filled yet) shows nothing.
    const size_t digits = text->text.find_first_of("0123456789");
    if (digits == std::string::npos) return;
    int percent = 0;
    const char* begin = text->text.data() + digits;
    if (std::from_chars(begin, text->text.data() + text->text.size(), percent).ec != std::errc()) return;
    // The quarters, and the last number the bar shows before the chapter loads in its place.
    const int mark = percent >= 99 ? 4 : std::clamp(percent, 0, 100) / 25;
    if (mark <= barMark_) return;
    barMark_ = mark;
    Say(seconds, "loading bar " + text->text);
  }
  static void Say(double seconds, const std::string& what) {
    std::printf("plaza: %s %s\n", Clock(seconds).c_str(), what.c_str());
  }
  std::string scene_;
  int barMark_ = -1;  // the last mark of the bar said
  int rate_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  // Temporaries of writes older than this run belong to an interrupted one.
  const fs::file_time_type startedAt = fs::file_time_type::clock::now();
  Options opt;
  CLI::App app{"Plaza Keeper, headless: runs the mall on simulated time."};
  CLI::Option* dataDirOption =
      app.add_option("--data-dir", opt.dataDir, "Persistent folder (saves, settings); default a per-user data folder");
  app.add_option("--seconds", opt.seconds, "Simulated game time to run (0 to 1e9)");
  app.add_option("--seed", opt.seed, "Random seed");
  app.add_option("--epoch", opt.epoch, "Clock start of the simulation, ISO-8601 (default now)");
  app.add_option("--speed", opt.speed, "max: frames back to back; 1: real time")->check(CLI::IsMember({"max", "1"}));
  app.add_option("--script", opt.script, "Input script of timed taps and keys");
  app.add_flag("--quiet", opt.quiet, "Print only the summary");
  app.add_flag("--skip-tutorial", opt.skipTutorial, "Count the tutorial as finished (tests, the headless demo)");
  CLI::Option* reportOption =
      app.add_option("--report", opt.report, "Write one JSON object of the run's figures to this file at the end");
  CLI11_PARSE(app, argc, argv);

  const std::optional<double> seconds = ParseSeconds(opt.seconds);
  if (!seconds) return Fail("--seconds must be a number from 0 to 1e9, not " + Shown(opt.seconds));
  const std::optional<uint64_t> seed = ParseSeed(opt.seed);
  if (!seed) return Fail("--seed must be a whole number from 0 to 18446744073709551615, not " + Shown(opt.seed));
  // An empty folder name would otherwise fall back to the player's real folder.
  if (dataDirOption->count() > 0 && opt.dataDir.empty()) return Fail("--data-dir must name a folder, not ''");
  if (reportOption->count() > 0 && opt.report.empty()) return Fail("--report must name a file, not ''");

  // Every argument is checked before the data folder is touched.
  engine::DateTime epoch;
  if (!opt.epoch.empty()) {
    auto parsed = engine::DateTime::ParseIso8601(opt.epoch);
    if (!parsed) return Fail("--epoch '" + opt.epoch + "' is not an ISO-8601 date or date-time");
    if (parsed->Year() < kFirstEpochYear || parsed->Year() > kLastEpochYear)
      return Fail("--epoch must lie in the years " + std::to_string(kFirstEpochYear) + " to " +
                  std::to_string(kLastEpochYear) + ", not " + Shown(opt.epoch));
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
  // Held to the end of the run: a second copy on this folder would silently
  // discard one of the two games at its next save.
  std::string lockProblem;
  const std::optional<engine::FolderLock> folderLock = engine::FolderLock::Take(dataDir, &lockProblem);
  if (!folderLock) return Fail("data folder '" + dataDir.string() + "' is not usable: " + lockProblem);
  engine::RemoveStaleTemporaries(dataDir, startedAt);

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
  config.seed = *seed;
  config.clockEpoch = epoch;
  config.firstScene = Tovik::GameEntry::kLoadingScene;
  engine::Engine engine(config);
  // The panels' buttons take the script's taps; the idle watch sees the same input.
  std::optional<engine::UiSystem> ui(std::in_place, engine, engine.input());
  // The store holds only the console's switches: whatever is wrong with it, the game runs.
  engine::KeyValueStore::Shared().OpenOrRecover(dataDir);
  // The scenes of the packed resources; their asset references load through
  // the asset manager, which start-up step 6 starts.
  Tovik::AssetMgr::RegisterSceneFiles();
  const std::string refusedScene =
      "start-up failed: the start-up scene '" + std::string(Tovik::GameEntry::kLoadingScene) + "' was refused";
  if (!engine.Boot()) return Fail(refusedScene);
  // A scene file with an error loads as an empty scene: nothing started the game.
  if (const engine::Scene* scene = engine::SceneManager::GetActiveScene();
      !scene || scene->name() != Tovik::GameEntry::kLoadingScene || scene->rootCount() == 0)
    return Fail(refusedScene);
  if (const Tovik::GameEntry* entry = engine::FindFirst<Tovik::GameEntry>(); !entry || !entry->StartupFinished())
    return Fail("start-up stopped");

  // Boot ran the start-up sequence of the "Loading" scene: the managers, the
  // save (loaded or new), the global timers and the loading bar, which then
  // loads the saved chapter's scene. Without the manifest no content can load,
  // so the run stops here.
  if (!Tovik::AssetMgr::Ins()->assetBundleManifest) return Fail("start-up failed: the packed bundles are unusable");
  if (opt.skipTutorial) Tovik::InputTestMgr::Ins()->isCloseGuide = true;
  const Tovik::SaveRef<Tovik::PlayerData> game =
      Tovik::PlayerDataMgr::Ins()->data;  // the summary reads it after shutdown
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGHUP, OnStopSignal);
  const std::string savePath = Tovik::PlayerDataPath::PlayerDataSavePath();

  bool quit = false;
  if (script) {
    script->SetAppEventHandler([&](const engine::ScriptAppEvent& e) {
      if (e.kind == engine::ScriptAppEvent::Kind::Quit)
        quit = true;
      else
        engine.Focus(e.focused);
    });
  }

  plaza::CustomerWatch customers;
  Progress progress;
  const int64_t frames = std::llround(*seconds * 60.0);
  const auto wallStart = std::chrono::steady_clock::now();
  int64_t frame = 0;
  for (; frame < frames && !quit && !gStopSignal && !engine::Application::QuitRequested(); ++frame) {
    if (script) script->Feed(engine.input(), frame + 1);
    engine.Step();
    if (opt.speed == "1")
      std::this_thread::sleep_until(wallStart + std::chrono::microseconds((frame + 1) * 1000000 / 60));
    if ((frame + 1) % 60 == 0) customers.Sample(engine::Time::timeAsDouble());
    if (!opt.quiet) progress.Sample((frame + 1) / 60.0);
    if (!opt.quiet && (frame + 1) % 3600 == 0) {
      auto* scene = engine::SceneManager::GetActiveScene();
      const plaza::RunFigures figures = plaza::CurrentFigures(customers, engine::Time::timeAsDouble(), errors);
      std::printf("[%s] frame %lld, scene '%s', %zu roots, clock %s, time scale %g, %zu errors, %s\n",
                  Clock((frame + 1) / 60.0).c_str(), static_cast<long long>(frame + 1),
                  scene ? scene->name().c_str() : "", scene ? scene->rootCount() : size_t{0},
                  engine.clock().TrustedNow().ToString().c_str(), static_cast<double>(engine::Time::timeScale()),
                  errors, plaza::MinuteFigures(figures).c_str());
      std::fflush(stdout);
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  customers.Sample(engine::Time::timeAsDouble());
  plaza::RunFigures lastFigures = plaza::CurrentFigures(customers, engine::Time::timeAsDouble(), errors);
  lastFigures.stateHash = Tovik::MallStateHash();

  // Every end of the run saves: focus loss writes the game, then the writer is drained.
  // (The game's own quit already went through the engine's quit, focus loss included.)
  // The chapter scenes carry the focus handler; a run that ends while still
  // loading has it made on demand.
  Tovik::SaveMgr::Ins();
  engine.Focus(false);
  Tovik::BinarySerializ::Flush();
  ui.reset();
  engine.Quit();
  Tovik::BinarySerializ::Flush();
  const SaveReport save = CheckFinalSave(game.get(), savePath);
  Tovik::TimeHelp::SetClock(nullptr);
  engine::KeyValueStore::Shared().Close();
  engine::Log::Unsubscribe(logId);

  // Errors logged while shutting down count too.
  std::optional<std::string> reportProblem;
  if (!opt.report.empty()) {
    plaza::RunFigures figures = lastFigures;
    figures.errors = errors;
    const std::string text = plaza::ReportJson(figures);
    std::string error;
    if (!engine::files::WriteAtomic(fs::absolute(opt.report),
                                    std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &error))
      reportProblem = error;
  }

  const double simulated = frame / 60.0;
  if (save.problem) {
    std::fprintf(stderr, "plaza: the save could not be written: %s\n", save.problem->c_str());
    std::printf("plaza: save: not written; the disk still holds %s\n", save.onDisk.c_str());
  } else {
    std::printf("plaza: save: %s\n", save.onDisk.c_str());
  }
  std::printf("plaza: served by kind: %s\n", plaza::ServedByKind().c_str());
  std::printf("plaza: ran %s of game time (%lld frames) in %.3f s wall, %.0fx real time; %zu errors logged\n",
              Clock(simulated).c_str(), static_cast<long long>(frame), wall, wall > 0 ? simulated / wall : 0.0, errors);
  if (reportProblem)
    std::fprintf(stderr, "plaza: the report '%s' could not be written: %s\n", opt.report.c_str(),
                 reportProblem->c_str());
  return save.problem || reportProblem ? 1 : 0;
}
