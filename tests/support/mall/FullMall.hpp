#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameEntry.hpp"
#include "mall/Scene/MallStateHash.hpp"
#include "support/Programs.hpp"
#include "support/ShippedChapter.hpp"
#include "support/mall/MallInvariants.hpp"

namespace testmall {

// The game time of a soak: PLAZA_SOAK_SECONDS when set, else the fallback.
inline double SoakSeconds(double fallback) {
  const char* s = std::getenv("PLAZA_SOAK_SECONDS");
  return s && *s ? std::atof(s) : fallback;
}

// The packed game started on the save the full-mall writer (PLAZA_FULLMALL,
// set by the test binary) puts into this test's data folder, or on a new
// game; stepped with the mall's books checked after every frame.
class FullMallGame : public testsupport::ShippedChapter {
 protected:
  bool Open(int chapter) {
#ifdef PLAZA_FULLMALL
    std::string out;
    const int status = testsupport::RunCommand(
        {PLAZA_FULLMALL, "--data-dir", (dir.path() / "persistent").string(), "--chapter", std::to_string(chapter)},
        out);
    if (status != 0) {
      ADD_FAILURE() << "the full-mall writer failed: " << out;
      return false;
    }
    const size_t said = out.find("fullmall: chapter ");
    if (said != std::string::npos) taps = std::atoi(out.c_str() + out.find(", ", said) + 2);
#endif
    return Start(chapter);
  }

  // The start-up on whatever save the data folder holds, into its chapter.
  bool Start(int chapter) {
    // The save's dates on the simulated clock: one seed, one run.
    const auto simulated = std::shared_ptr<engine::IClock>(&engine.clock(), [](engine::IClock*) {});
    Tovik::TimeHelp::SetClock(simulated);
    Tovik::AssetMgr::RegisterSceneFiles();
    engine::SceneManager::LoadScene(Tovik::GameEntry::kLoadingScene);
    engine.Step();
    if (!engine.RunUntil(SceneIs(chapter), 600)) return false;
    Tovik::TimeHelp::SetClock(simulated);
    engine.Step();
    return true;
  }

  // Steps frames for the game time given, checking the books after each and
  // calling each frame's hook (the scripted owner, a reload), until the
  // game time has passed or `until` holds; a fault stops
  // the run and names the seed, frame and last state hash. Hashes every 600 frames.
  void Soak(double seconds, uint64_t seed, std::vector<uint64_t>* hashes = nullptr,
            const std::function<void(int64_t frame)>& hook = {}, const std::function<bool()>& until = {}) {
    const double start = engine::Time::timeAsDouble();
    uint64_t hash = Tovik::MallStateHash();
    for (int64_t frame = 1; engine::Time::timeAsDouble() - start < seconds && !(until && until()); ++frame) {
      // A player who touches a key now and then: the idle screen stays shut.
      if (frame % 3600 == 1) engine.input().KeyDown(engine::KeyCode::LeftShift);
      engine.Step();
      if (frame % 3600 == 1) engine.input().KeyUp(engine::KeyCode::LeftShift);
      if (hook) hook(frame);
      if (frame % 600 == 0) {
        hash = Tovik::MallStateHash();
        if (hashes) hashes->push_back(hash);
      }
      const std::string fault = books.Check(frame, engine::Time::timeAsDouble());
      peak = books.peakAlive();
      ASSERT_TRUE(fault.empty()) << fault << " (seed " << seed << ", last state hash " << std::hex << hash << ")";
    }
  }

  MallInvariants books;
  int taps = 0;
  size_t peak = 0;
};

}  // namespace testmall
