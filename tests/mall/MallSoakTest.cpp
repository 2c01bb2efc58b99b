// The full mall of each chapter headless: every room and facility built
// through its signs, late-game levels, the top customer flow with the
// strongest advert boost throughout, the books checked after every frame.
// PLAZA_SOAK_SECONDS sets the game time of the soak (default below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"

#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Records/GuideStep.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/Programs.hpp"
#include "support/ShippedChapter.hpp"
#include "support/StartUpErrors.hpp"
#include "support/mall/FullMall.hpp"
#include "support/mall/MallInvariants.hpp"

namespace {

double SoakSeconds(double fallback) {
  const char* s = std::getenv("PLAZA_SOAK_SECONDS");
  return s && *s ? std::atof(s) : fallback;
}

class FullMall : public testsupport::ShippedChapter {
 protected:
  // The chapter entered, built out and entered again on the saved full mall.
  bool Open(int chapter) {
    // The save's dates on the simulated clock: one seed, one run.
    const auto simulated = std::shared_ptr<engine::IClock>(&engine.clock(), [](engine::IClock*) {});
    Tovik::TimeHelp::SetClock(simulated);
    if (!StartInto(chapter)) return false;
    Tovik::TimeHelp::SetClock(simulated);
    Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
    pd->data->CurGameGuide = static_cast<int32_t>(Tovik::GuideStep::guideOver);
    taps = testmall::BuildThroughTheSigns([&] { engine.Step(); });
    testmall::RaiseToLateGame(chapter);
    pd->SaveData();
    return Reenter(chapter);
  }

  // Steps frames for the game time given, checking the books after each;
  // a fault stops the run and names the seed, frame and last state hash.
  void Soak(double seconds, uint64_t seed, std::vector<uint64_t>* hashes = nullptr) {
    testmall::MallInvariants books;
    const double start = engine::Time::timeAsDouble();
    uint64_t hash = testmall::StateHash();
    for (int64_t frame = 1; engine::Time::timeAsDouble() - start < seconds; ++frame) {
      // A player who touches a key now and then: the idle screen stays shut.
      if (frame % 3600 == 1) engine.input().KeyDown(engine::KeyCode::LeftShift);
      engine.Step();
      if (frame % 3600 == 1) engine.input().KeyUp(engine::KeyCode::LeftShift);
      if (frame % 600 == 0) {
        hash = testmall::StateHash();
        if (hashes) hashes->push_back(hash);
      }
      const std::string fault = books.Check(frame, engine::Time::timeAsDouble());
      if (!fault.empty()) peak = books.peakAlive();
      ASSERT_TRUE(fault.empty()) << fault << " (seed " << seed << ", last state hash " << std::hex << hash << ")";
    }
    peak = books.peakAlive();
  }

  int taps = 0;
  size_t peak = 0;
};

TEST_P(FullMall, AtTheTopFlowKeepsItsBooksEveryFrame) {
  ASSERT_TRUE(Open(GetParam()));
  EXPECT_GT(taps, 10) << "the signs built the mall";
  engine::LogCapture log;
  engine::Random::InitState(7);
  Soak(SoakSeconds(5 * 60), 7);
  EXPECT_GT(peak, 20u) << "the mall was busy";
  std::vector<std::string> errors = log.Messages(engine::LogType::Error);
  testsupport::EraseExpectedStartUpErrors(errors);
  // A served card and the arena it opens are logged at error level by design.
  std::erase_if(errors, [](const std::string& m) { return m.starts_with("解锁了新角色-") || m == "解锁竞技场"; });
  EXPECT_TRUE(errors.empty()) << log.Describe();
}

// The state hashes of one run, printed one a line for the run that compares;
// runs only when that run starts it.
TEST_P(FullMall, PrintsTheStateHashesOfOneSeededRun) {
  const char* seed = std::getenv("PLAZA_SOAK_HASH_SEED");
  if (!seed) GTEST_SKIP() << "started by the seed comparison";
  ASSERT_TRUE(Open(GetParam()));
  const uint64_t value = std::strtoull(seed, nullptr, 10);
  engine::Random::InitState(value);
  std::vector<uint64_t> hashes;
  Soak(SoakSeconds(90), value, &hashes);
  for (uint64_t h : hashes) std::printf("stateHash %016llx\n", static_cast<unsigned long long>(h));
}

// One seed gives one run, another seed another: the run above in fresh
// processes, its hash lines compared.
TEST_P(FullMall, OneSeedGivesOneRunAndAnotherSeedAnother) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter =
      "--gtest_filter=Chapters/FullMall.PrintsTheStateHashesOfOneSeededRun/" + std::to_string(GetParam() - 1);
  const auto run = [&](int seed) {
    std::string out;
    const int status =
        testsupport::RunCommand({"env", "PLAZA_SOAK_HASH_SEED=" + std::to_string(seed), self, filter}, out);
    EXPECT_EQ(status, 0) << out;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("stateHash ")) lines.push_back(line);
    return lines;
  };
  const std::vector<std::string> first = run(7);
  ASSERT_GT(first.size(), 5u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

INSTANTIATE_TEST_SUITE_P(Chapters, FullMall, ::testing::Values(1, 2));

}  // namespace
