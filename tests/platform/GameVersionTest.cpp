// The local content-version record and its built-in default.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "framework/Serializ/JsonSerializ.hpp"
#include "platform/GameVersion/GameVersionMgr.hpp"
#include "platform/Http/JsonRecord.hpp"
#include "platform/NetFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"

using Tovik::AssetStage;
using Tovik::GameVersionMgr;

namespace {

// The constructor puts the built-in record in place for all tests, and a test adds the player's
// own file at File() when it needs one. Records are compared as JSON text, which covers all stored
// fields at once. Saves may still be pending when a call returns, so Flush must run before the
// file is read.
class GameVersionRecord : public testsupport::NetFixture {
 protected:
  GameVersionRecord() {
    testsupport::WriteFile(root / "resources" / "BuildInGameVersion.json",
                           R"({"GameVersion":1,"BundleVersion":1,"AssetStageList":[0]})");
  }
  std::filesystem::path File() const { return Tovik::PlayerDataPath::PlayerGameVersionSavePath(); }
  // Turns a missing record into "none", so that it shows up as a text mismatch instead of a null
  // dereference.
  static std::string Text(const std::shared_ptr<Tovik::LocalGameVersion>& record) {
    return record ? Tovik::jsonrecord::Text(*record) : "none";
  }
  static void Flush() { Tovik::JsonSerializ::Flush(); }
};

TEST_F(GameVersionRecord, WithoutAFileTheBuiltInRecordAnswers) {
  EXPECT_EQ(Text(GameVersionMgr::GetLocalGameVersion()), R"({"GameVersion":1,"BundleVersion":1,"AssetStageList":[0]})");
  // The 0 in the stored list stands for AssetStage::Basic.
  EXPECT_THAT(*GameVersionMgr::GetAssetStageList(), ::testing::ElementsAre(AssetStage::Basic));
}

TEST_F(GameVersionRecord, AStageIsStoredOnceAndTheFileIsWrittenOnEveryCall) {
  // Starts with an empty stage list and versions unlike the built-in 1 and 1, so the result also
  // shows that adding a stage keeps the file's own version numbers.
  testsupport::WriteFile(File(), R"({"GameVersion":4,"BundleVersion":2,"AssetStageList":[]})");
  GameVersionMgr::AddPlayerAssetStage(AssetStage::Basic);
  Flush();
  const std::string once = R"({"GameVersion":4,"BundleVersion":2,"AssetStageList":[0]})";
  EXPECT_EQ(testsupport::ReadFile(File()), once);
  // The same record laid out another way: the second call writes it again.
  testsupport::WriteFile(File(), R"({ "GameVersion": 4, "BundleVersion": 2, "AssetStageList": [0] })");
  GameVersionMgr::AddPlayerAssetStage(AssetStage::Basic);
  Flush();
  // Equal to the compact text again, so the file was rewritten, and the list is still [0] and not
  // [0,0].
  EXPECT_EQ(testsupport::ReadFile(File()), once);
}

TEST_F(GameVersionRecord, ABrokenFileGivesTheBuiltInRecordAndIsReported) {
  engine::LogCapture log;
  // Valid JSON, but with text where the version needs a number.
  testsupport::WriteFile(File(), R"({"GameVersion":"one"})");
  EXPECT_EQ(Text(GameVersionMgr::GetLocalGameVersion()), Text(GameVersionMgr::GetBuildInGameVersion()));
  // Reading falls back to the built-in record without a log entry. The report comes from
  // HandleDiffGameVersion, so this check has to stand before that call.
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  GameVersionMgr::HandleDiffGameVersion();
  EXPECT_THAT(log.Messages(engine::LogType::Error), ::testing::ElementsAre("本地版本存档文件被破坏"));

  log.Clear();
  // A readable record with a version other than the built-in one is not reported as damaged.
  testsupport::WriteFile(File(), R"({"GameVersion":2,"BundleVersion":1,"AssetStageList":[0]})");
  GameVersionMgr::HandleDiffGameVersion();
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(GameVersionRecord, AWrittenRecordReadsBackUnchanged) {
  Tovik::LocalGameVersion record;
  record.GameVersion = 12;
  // A negative number must come back with its sign.
  record.BundleVersion = -3;
  record.AssetStageList = std::make_shared<engine::nrbf::List<AssetStage>>(1, AssetStage::Basic);
  GameVersionMgr::SaveGameVersion(record);
  Flush();
  EXPECT_EQ(Text(GameVersionMgr::GetLocalGameVersion()), Tovik::jsonrecord::Text(record));
}

}  // namespace
