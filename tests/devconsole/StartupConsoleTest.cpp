// The console as the start-up makes it: DevelopMgr loads the shipped
// template in the development model and the console captures from then on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "devconsole/DevelopPanelMgr.hpp"
#include "engine/base/Log.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Startup/DevelopMgr.hpp"
#include "support/EngineFixture.hpp"
#include "support/TempDir.hpp"

namespace devconsole {
namespace {

class StartupConsole : public testsupport::EngineFixture {
 protected:
  StartupConsole() {
    const std::filesystem::path data = PLAZA_DATA_DIR;
    engine::Paths::Configure({dir.path() / "persistent", data / "streaming", dir.path() / "cache", data / "resources"});
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~StartupConsole() override {
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  testsupport::TempDir dir;
};

TEST_F(StartupConsole, TheDevelopmentModelLoadsTheShippedConsoleWhichCapturesFromThenOn) {
  ASSERT_TRUE(Tovik::GameConfig::GameSetting());
  ASSERT_TRUE(Tovik::GameConfig::GameSetting()->IsDebugModel()) << "this build packs the development model";
  engine::LogCapture log;
  Tovik::DevelopMgr::Ins()->Init();
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  auto* console = Tovik::DevelopMgr::Ins()->object()->GetComponentInChildren<Tovik::DevelopPanelMgr>();
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->fps());
  engine::Log::Warning("stock low");
  ASSERT_FALSE(console->GetConsoleLogDic().empty());
  EXPECT_EQ(console->GetConsoleLogDic().back()->message, "<color=yellow>stock low</color>");
  EXPECT_EQ(console->WarningCount, 1u);
}

// The frame-rate line is written when the counter renews (every half
// second), not formatted again on every frame between.
TEST_F(StartupConsole, TheFrameRateLineIsWrittenOnlyWhenTheCounterRenews) {
  Tovik::DevelopMgr::Ins()->Init();
  auto* console = Tovik::DevelopMgr::Ins()->object()->GetComponentInChildren<Tovik::DevelopPanelMgr>();
  ASSERT_NE(console, nullptr);
  engine.Step();
  engine::Text* line = console->fpsText.Resolve();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, "0") << "shown from the first frame";
  line->SetText("mark");
  engine.Run(20);
  EXPECT_EQ(line->text, "mark") << "nothing renewed, nothing written";
  engine.Run(20);
  EXPECT_EQ(line->text, "60") << "renewed after half a second";
}

}  // namespace
}  // namespace devconsole
