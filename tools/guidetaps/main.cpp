// guide-taps: plays the first chapter's tutorial on the packed game, in the UI
// harness, by screen taps at whatever the tutorial panel asks for (the line
// once it is typed, the hand where it points) and writes those taps as a plaza
// input script, "first-run.txt"; beside it "collect-offline.txt", the tap on
// the offline-revenue window's collect button. With --check it compares the
// scripts it would write with the shipped ones, so a layout or timing change
// that moves a target fails there.
//
//   guide-taps --data build/release/data --out content/scripts
//   guide-taps --data build/release/data --check content/scripts
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/TempDir.hpp"
#include "support/ui/UiHarness.hpp"
#include "ui/hud/DialogBoxItem.hpp"
#include "ui/hud/NovicGuidePanel.hpp"
#include "ui/hud/OfflineRevenuePanel.hpp"

namespace fs = std::filesystem;

namespace {

// The first tap waits longer: plaza's start-up may reach the first line a
// little later than this one. Every later tap counts from the one before, so
// one wait covers them all.
constexpr int kFirstWaitFrames = 180;
constexpr int kWaitFrames = 30;
constexpr int kMaxFrames = 60 * 600;
constexpr int kOver = static_cast<int>(Tovik::GuideStep::guideOver);

struct Tap {
  int64_t frame = 0;
  long x = 0, y = 0;
  std::string what;
};

bool Active(const engine::Ref<engine::Object>& o) {
  const engine::Object* obj = o.Resolve();
  return obj && obj->activeInHierarchy();
}

bool Listened(const engine::Ref<engine::Button>& b) {
  const engine::Button* button = b.Resolve();
  return button && button->onClick.listenerCount() > 0;
}

bool Typed(const engine::Ref<Tovik::DialogBoxItem>& box) {
  const Tovik::DialogBoxItem* item = box.Resolve();
  return item && !item->begin;
}

// The widget the tutorial waits on now, or null while it runs on time.
const char* Prompt() {
  Tovik::UIMgr* mgr = Tovik::UIMgr::Ins();
  Tovik::NovicGuidePanel* p = mgr->GetUIByAllUIDic<Tovik::NovicGuidePanel>();
  if (!p || !mgr->CheckUIIsShow<Tovik::NovicGuidePanel>()) return nullptr;
  if (Active(p->HandSpine_obj) && Listened(p->Hand_btn)) return "NovicGuide_obj/HandSpine_obj/Hand_btn";
  if (Active(p->DialogBox1_obj) && Typed(p->dialogBoxItem1) && Listened(p->Bg_btn)) return "NovicGuide_obj/Bg_btn";
  if (Active(p->TriggerHandSpine_obj) && Listened(p->TriggerHand_btn))
    return "TriggerGuide_obj/TriggerHandSpine_obj/TriggerHand_btn";
  if (Active(p->DialogBoxTrg1_obj) && Typed(p->dialogBoxItem1_trg) && Listened(p->TriggerBg_btn))
    return "TriggerGuide_obj/TriggerBg_btn";
  return nullptr;
}

int Rate() { return static_cast<int>(Tovik::PlayerDataMgr::Ins()->GetCurGuideRate()); }

// Plays the tutorial from a new game to its end; false with *why when it stalls.
// offline: where the offline-revenue window's collect button sits once the tutorial is over.
bool Play(const fs::path& data, std::vector<Tap>& taps, engine::Vec2& offline, std::string* why) {
  testsupport::TempDir dir;
  testsupport::UiHarness ui;
  fs::create_directories(dir.path() / "persistent");
  engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
  Tovik::GameConfig::SetGameSetting(nullptr);
  // The UI manager makes the game's own root from its template.
  engine::DestroyImmediate(ui.root());
  Tovik::AssetMgr::RegisterSceneFiles();
  engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);

  int64_t readySince = -1;
  std::string last;
  bool ok = false;
  while (engine::Time::frameCount() < kMaxFrames) {
    ui.Tick();
    if (Tovik::PlayerDataMgr::Ins()->data && Rate() >= kOver) {
      ok = true;
      break;
    }
    const char* prompt = Prompt();
    if (!prompt) {
      readySince = -1;
      continue;
    }
    const int64_t now = engine::Time::frameCount();
    if (readySince < 0) readySince = now;
    if (now - readySince < (taps.empty() ? kFirstWaitFrames : kWaitFrames)) continue;
    ui.SetPanel(Tovik::UIMgr::Ins()->GetUIByAllUIDic<Tovik::NovicGuidePanel>()->object());
    const engine::Vec2 centre = ui.CentreOf(prompt);
    const engine::Vec2 at(std::round(centre.x), std::round(centre.y));
    // The touch begins in the next frame and ends in the one after, as a script's tap.
    taps.push_back({now + 1, std::lround(at.x), std::lround(at.y), prompt});
    ui.input().TouchBegin(testsupport::UiHarness::kFinger, at);
    ui.Tick();
    ui.input().TouchEnd(testsupport::UiHarness::kFinger, at);
    readySince = -1;
    if (taps.size() > 200) break;
  }
  if (!ok) {
    *why = "the tutorial stopped at rate " + std::to_string(Rate()) + " after " + std::to_string(taps.size()) + " taps";
  } else {
    ui.Tick(60);
    Tovik::UIMgr::Ins()->ShowUI<Tovik::OfflineRevenuePanel>();
    ui.Tick(30);
    ui.SetPanel(Tovik::UIMgr::Ins()->GetUIByAllUIDic<Tovik::OfflineRevenuePanel>()->object());
    const engine::Vec2 c = ui.CentreOf("Body/Continue_btn");
    offline = engine::Vec2(std::round(c.x), std::round(c.y));
    ui.Tick(2);
  }
  Tovik::BinarySerializ::Flush();
  Tovik::GameConfig::SetGameSetting(nullptr);
  engine::Paths::Configure({});
  return ok;
}

std::string Script(const std::vector<Tap>& taps) {
  std::ostringstream out;
  out << "# The first chapter's tutorial of a new game, tap by tap (written by tools/guidetaps;\n"
         "# regenerate it there when the tutorial's panels move). Frames count from the start\n"
         "# of the run, loading screen included.\n";
  for (const Tap& t : taps) {
    const bool hand = t.what.find("Hand") != std::string::npos;
    out << "f:" << t.frame << " tap " << t.x << " " << t.y << "  # " << (hand ? "the hand" : "the line") << "\n";
  }
  return out.str();
}

std::string Collect(const engine::Vec2& at) {
  std::ostringstream out;
  out << "# Collects the revenue of the time away when the game continues (written by tools/guidetaps).\n"
         "# The offline-revenue window holds the game still until it is collected.\n"
      << "70 tap " << std::lround(at.x) << " " << std::lround(at.y) << "  # collect\n";
  return out.str();
}

bool Matches(const fs::path& file, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream shipped;
  shipped << in.rdbuf();
  if (!in) {
    std::cerr << "guide-taps: cannot read '" << file.string() << "'\n";
    return false;
  }
  if (shipped.str() == text) return true;
  std::cerr << "guide-taps: '" << file.string() << "' no longer matches the game; it now reads\n"
            << text << "regenerate it with guide-taps --out\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes the first chapter's tutorial as a plaza input script of taps"};
  std::string data, out, check;
  app.add_option("--data", data, "The packed content folder (build/release/data)")->required();
  auto* outOption = app.add_option("--out", out, "Folder to write the scripts into");
  auto* checkOption = app.add_option("--check", check, "Folder of the scripts to compare with");
  outOption->excludes(checkOption);
  CLI11_PARSE(app, argc, argv);
  if (out.empty() && check.empty()) {
    std::cerr << "guide-taps: give --out or --check\n";
    return 2;
  }

  std::vector<Tap> taps;
  engine::Vec2 offline;
  std::string why;
  if (!Play(fs::absolute(data), taps, offline, &why)) {
    std::cerr << "guide-taps: " << why << "\n";
    return 1;
  }
  const std::pair<const char*, std::string> files[] = {{"first-run.txt", Script(taps)},
                                                       {"collect-offline.txt", Collect(offline)}};
  if (!out.empty()) {
    for (const auto& [name, text] : files) {
      std::ofstream file(fs::path(out) / name, std::ios::binary);
      file << text;
      if (!file) {
        std::cerr << "guide-taps: cannot write '" << (fs::path(out) / name).string() << "'\n";
        return 1;
      }
    }
    std::printf("guide-taps: %zu taps written to %s\n", taps.size(), out.c_str());
    return 0;
  }
  bool same = true;
  for (const auto& [name, text] : files) same = Matches(fs::path(check) / name, text) && same;
  if (!same) return 1;
  std::printf("guide-taps: ok, %zu taps match %s\n", taps.size(), check.c_str());
  return 0;
}
