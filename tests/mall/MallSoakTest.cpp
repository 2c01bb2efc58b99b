// The full mall of each chapter headless: every room and facility built
// through its signs, late-game levels, the top customer flow with the
// strongest advert boost throughout, the books checked after every frame.
// PLAZA_SOAK_SECONDS sets the game time of the soak (default below).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Find.hpp"
#include "framework/Records/GuideStep.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/MallStateHash.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/Programs.hpp"
#include "support/StartUpErrors.hpp"
#include "support/mall/FullMall.hpp"
#include "support/mall/MallInvariants.hpp"
#include "support/mall/ScriptedOwner.hpp"

namespace {

using testmall::SoakSeconds;

class FullMall : public testmall::FullMallGame {
 protected:
  static std::vector<std::string> UnexpectedErrors(const engine::LogCapture& log) {
    std::vector<std::string> errors = log.Messages(engine::LogType::Error);
    testsupport::EraseExpectedStartUpErrors(errors);
    // A served card and the arena it opens are logged at error level by design.
    std::erase_if(errors, [](const std::string& m) { return m.starts_with("解锁了新角色-") || m == "解锁竞技场"; });
    // These tests link no HUD: the input blocker a room's unlock shows, and the
    // review prompt a long play brings up, cannot load here.
    std::erase_if(errors, [](const std::string& m) {
      std::string lower = m;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return lower.find("coveringpanel") != std::string::npos || lower.find("inappreview") != std::string::npos;
    });
    return errors;
  }
};

TEST_P(FullMall, AtTheTopFlowKeepsItsBooksEveryFrame) {
  ASSERT_TRUE(Open(GetParam()));
  EXPECT_GT(taps, 10) << "the signs built the mall";
  engine::LogCapture log;
  engine::Random::InitState(7);
  books = testmall::MallInvariants(testmall::MallInvariants::ForTheFlow());
  Soak(SoakSeconds(5 * 60), 7);
  EXPECT_GT(peak, 20u) << "the mall was busy";
  std::printf("peak %zu customers of at most %zu\n", peak, books.limits().maxAlive);
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << log.Describe();
}

// A new game of each chapter grown by its owner, who builds, buys seats and
// levels whenever his gold allows, its books checked every frame.
TEST_P(FullMall, GrowingFromANewGameKeepsItsBooksEveryFrame) {
  ASSERT_TRUE(StartInto(GetParam()));
  Tovik::PlayerDataMgr::Ins()->data->CurGameGuide = static_cast<int32_t>(Tovik::GuideStep::guideOver);
  engine::LogCapture log;
  engine::Random::InitState(7);
  testmall::ScriptedOwner owner;
  Soak(SoakSeconds(5 * 60), 7, nullptr, [&](int64_t frame) {
    if (frame % 60 != 0) return;
    owner.Act();
    books.NoteSpending();  // his buys are no payment of the frame
  });
  EXPECT_GT(owner.seatsBought + owner.levelsBought, 0) << "the owner spent his gold";
  EXPECT_GT(peak, 5u) << "customers came";
  std::printf("owner: %d sign taps, %d seats, %d levels; peak %zu customers\n", owner.signTaps, owner.seatsBought,
              owner.levelsBought, peak);
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << log.Describe();
}

// No car stands still outside a space or a gate for over 10 s.
TEST_P(FullMall, NoCarStandsStillOutsideItsSpaceOrGate) {
  ASSERT_TRUE(Open(GetParam()));
  engine::Random::InitState(7);
  testmall::MallInvariants::Limits limits = testmall::MallInvariants::ForTheFlow();
  limits.carStillSeconds = 10.0;
  books = testmall::MallInvariants(limits);
  Soak(SoakSeconds(5 * 60), 7);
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
  // The reload pass: halfway the game saves and its chapter loads afresh.
  const bool reload = std::getenv("PLAZA_SOAK_RELOAD") != nullptr;
  const double seconds = SoakSeconds(90);
  const auto halfway = static_cast<int64_t>(seconds * 30);
  Soak(seconds, value, &hashes, [&](int64_t frame) {
    if (!reload || frame != halfway) return;
    Tovik::PlayerDataMgr::Ins()->SaveData();
    ASSERT_TRUE(Reenter(GetParam()));
    hashes.push_back(Tovik::MallStateHash());
  });
  for (uint64_t h : hashes) std::printf("stateHash %016llx\n", static_cast<unsigned long long>(h));
}

// One seed gives one run, another seed another: the run above in fresh
// processes, its hash lines compared.
TEST_P(FullMall, OneSeedGivesOneRunAndAnotherSeedAnother) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter =
      "--gtest_filter=Chapters/FullMall.PrintsTheStateHashesOfOneSeededRun/" + std::to_string(GetParam() - 1);
  const auto run = [&](int seed, bool reload = false) {
    std::string out;
    std::vector<std::string> command = {"env", "PLAZA_SOAK_HASH_SEED=" + std::to_string(seed)};
    if (reload) command.emplace_back("PLAZA_SOAK_RELOAD=1");
    command.insert(command.end(), {self, filter});
    const int status = testsupport::RunCommand(command, out);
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
  // A run that saves and reloads its chapter halfway goes on alike on a second pass.
  const std::vector<std::string> reloaded = run(7, true);
  ASSERT_GT(reloaded.size(), 5u);
  EXPECT_EQ(run(7, true), reloaded);
}

// Each check catches the fault it stands for, seeded into a running mall.
struct SeededFault {
  const char* name;
  std::function<bool()> seed;  // false when the mall offers no place for it
  const char* reported;
};

class FullMallFaults : public FullMall {};

TEST_F(FullMallFaults, EachCheckCatchesItsSeededFault) {
  const auto shop0 = [] { return Tovik::RoomKinds::Get(Tovik::RoomType::ShopRoom)->GetRoom(0); };
  const auto walker = []() -> Tovik::AiStudent_Move* {
    for (Tovik::AiStudent_Move* ai : engine::FindAll<Tovik::AiStudent_Move>())
      if (ai->GetAiState() == Tovik::AiState::move) return ai;
    return nullptr;
  };
  const std::vector<SeededFault> cases = {
      {"an exit that does not free its seat",
       [&] {
         Tovik::RoomPathBase* path = shop0()->GetPath();
         for (size_t i = 0; i < path->isCanComeIn.size(); ++i)
           if (path->isCanComeIn[i]) return !(path->isCanComeIn[i] = false);
         return false;
       },
       "seats taken"},
      {"a queue entry left behind by a despawn",
       [&] {
         Tovik::QueueLineBase* line = shop0()->GetQueueLine(0);
         Tovik::AiStudent_Move* ai = walker();
         if (!line || !ai) return false;
         Tovik::ListedAi gone = Tovik::ListedAi::Of(ai);
         --gone.spawn;  // listed under his last spawn
         line->_inQueueAiList.push_back(gone);
         line->QueueCount_cur = static_cast<int>(line->_inQueueAiList.size());
         return true;
       },
       "who left the mall"},
      {"a countdown whose end never fires",
       [] {
         for (Tovik::AiBubble* bubble : engine::FindAll<Tovik::AiBubble>())
           if (bubble->object()->activeInHierarchy() && bubble->m_CDing && bubble->finishCDAction &&
               bubble->aiLogic.Resolve()) {
             bubble->finishCDAction = nullptr;
             return true;
           }
         return false;
       },
       "has not moved on"},
      {"a customer sent along an empty route",
       [&] {
         Tovik::AiStudent_Move* ai = walker();
         if (!ai) return false;
         ai->SetAiTarget(std::make_shared<const Tovik::AiBase_Move::PointList>(), ai->arrivedAction);
         return true;
       },
       "walks an empty route"},
      {"a walk whose end never fires",
       [&] {
         Tovik::AiStudent_Move* ai = walker();
         if (!ai) return false;
         ai->SetAiState(Tovik::AiState::stop);
         return true;
       },
       "has not moved on"},
      // Last: the shell it leaves out outlives the scene.
      {"a pool object never returned",
       [] {
         Tovik::AIGenerator* gen = Tovik::AIGenerator::Ins();
         for (auto it = gen->allAi.begin(); it != gen->allAi.end(); ++it)
           if (Tovik::AiBase_Move* ai = it->Resolve(); ai && ai->GetAiState() == Tovik::AiState::move) {
             // Let go of as the end of a visit does, but left out of the pool.
             gen->allAi.erase(it);
             ai->SetAiState(Tovik::AiState::stop);
             return true;
           }
         return false;
       },
       "never returned"},
  };
  ASSERT_TRUE(Open(1));
  for (const SeededFault& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Reenter(1)) << "each fault on a fresh scene";
    for (int i = 0; i < 60 * 60; ++i) engine.Step();
    testmall::MallInvariants books;
    ASSERT_EQ(books.Check(0, engine::Time::timeAsDouble()), "") << "sound before the fault";
    ASSERT_TRUE(c.seed()) << "no place for the fault";
    // Checked at once too: the lines prune what reads as gone at their next change.
    std::string fault = books.Check(0, engine::Time::timeAsDouble());
    for (int64_t frame = 1; frame < 60 * 130 && fault.empty(); ++frame) {
      engine.Step();
      fault = books.Check(frame, engine::Time::timeAsDouble());
    }
    EXPECT_NE(fault.find(c.reported), std::string::npos) << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Chapters, FullMall, ::testing::Values(1, 2));

}  // namespace
