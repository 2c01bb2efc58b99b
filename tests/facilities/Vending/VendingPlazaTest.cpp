// plaza on a save with the machine built: its minute lines show the pile, and
// the pile grows between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/Paths.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/EngineFixture.hpp"
#include "support/Programs.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;

class VendingInPlaza : public testsupport::EngineFixture {
 protected:
  VendingInPlaza() {
    const fs::path data = PLAZA_DATA_DIR;
    fs::create_directories(Persistent());
    engine::Paths::Configure({Persistent(), data / "streaming", dir.path() / "cache", data / "resources"});
    Tovik::GameConfig::SetGameSetting(nullptr);
  }
  ~VendingInPlaza() override {
    Tovik::BinarySerializ::Flush();
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  fs::path Persistent() const { return dir.path() / "persistent"; }

  // A saved game of chapter 1 with five shop rooms and the machine built, its pile at `pile`.
  void WriteSave(int pile, bool machine) {
    auto graph = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
    graph->Init();
    Tovik::PlayerDataMgr* pd = Tovik::PlayerDataMgr::Ins();
    pd->data = graph;
    pd->SetCurChapter(1);
    auto shops = pd->GetAllClassRoomData(1);
    while (shops->size() < 5)
      shops->push_back(std::make_shared<Tovik::ClassRoomSave>(static_cast<int>(shops->size()) + 1, 1));
    if (machine) {
      pd->UnlocVendingMachineSave(1);
      pd->GetVendingMachineData(1)->ShopSavedIncome = pile;
    }
    // Stamped at the run's clock start, so no offline revenue window holds the mall still.
    pd->GetChapterData(1)->OfflineSave->LastOfflineTime = engine::DateTime::FromCalendar(2030, 1, 1);
    pd->SaveData();
    Tovik::BinarySerializ::Flush();
  }

  // The piles of the run's minute lines, in order.
  static std::vector<long long> Piles(const std::string& output) {
    std::vector<long long> out;
    const std::regex line(R"(parked cars, vending pile ([0-9]+))");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
      out.push_back(std::stoll((*it)[1].str()));
    return out;
  }

  static constexpr const char* kEpoch = "2030-01-01T00:00:00";
  testsupport::TempDir dir;
};

TEST_F(VendingInPlaza, TheMinuteLinesShowTheMachinesPileOnlyWithTheMachineBuilt) {
  WriteSave(100, true);
  std::string output;
  ASSERT_EQ(testsupport::RunCommand({PLAZA_APP, "--data-dir", Persistent().string(), "--seconds", "120",
                                     "--skip-tutorial", "--epoch", kEpoch},
                                    output),
            0)
      << output;
  const std::vector<long long> piles = Piles(output);
  ASSERT_EQ(piles.size(), 2u) << output;
  EXPECT_GT(piles[0], 100) << "the first minute's ticks are piled";
  EXPECT_GT(piles[1], piles[0]);
  // The machine, its look and its badge load from the shipped content without a word.
  EXPECT_FALSE(std::regex_search(output, std::regex(R"(\[Error\][^\n]*[Vv]ending)"))) << output;

  WriteSave(0, false);
  output.clear();
  ASSERT_EQ(testsupport::RunCommand({PLAZA_APP, "--data-dir", Persistent().string(), "--seconds", "60",
                                     "--skip-tutorial", "--epoch", kEpoch},
                                    output),
            0)
      << output;
  EXPECT_NE(output.find("parked cars"), std::string::npos) << output;
  EXPECT_EQ(output.find("vending pile"), std::string::npos) << output;
}

}  // namespace
