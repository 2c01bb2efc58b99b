// Cloud save on the stand-in games service, across runs of the game on one folder.
#include <gtest/gtest.h>

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "platform/CloudSave/CloudSaveMgr.hpp"
#include "platform/Local/LocalSavedGames.hpp"
#include "platform/PlatformFixture.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/TempDir.hpp"

namespace {

using Tovik::CloudSaveMgr;
using Tovik::Local::LocalSavedGames;
using Tovik::Local::SavedGamesScript;

// Each test plays one or more runs of the game on the same folder. RestartRun drops what the run
// held in memory, while the local save, the drop-in and the cloud blob stay on disk for the next
// run. Sign-in is lost as well and has to be repeated before an upload or download.
class CloudSave : public testsupport::PlatformFixture {
 protected:
  CloudSave() { Tovik::CloudSaveMgr::Ins()->Init(); }
  // Init has to follow each Restart, just as the constructor calls it for the first run.
  void RestartRun() {
    Restart();
    CloudSaveMgr::Ins()->Init();
  }
  void SignIn() {
    CloudSaveMgr::Ins()->Authenticate([](bool) {});
    Run(1.0);
    // In a helper, a failed ASSERT leaves only the helper; the test itself goes on.
    ASSERT_TRUE(CloudSaveMgr::Ins()->IsAuthenticated());
  }
  std::filesystem::path Blob() const { return *LocalSavedGames::BlobPath("Plaza Keeper"); }
  std::filesystem::path Metadata() const { return *LocalSavedGames::MetadataPath("Plaza Keeper"); }
  std::filesystem::path Main() const { return persistent() / "PlayerData.data"; }
  std::filesystem::path DropIn() const { return persistent() / "PlayerCloudData.data"; }
  // Uploads the held save; the number of answers and the last one.
  std::pair<int, bool> Upload() {
    // Counting the answers shows a missing one as 0 and a doubled one as 2. The callback refers to
    // these locals, so the answer has to arrive within the two seconds below.
    int answers = 0;
    bool last = false;
    CloudSaveMgr::Ins()->SaveGameData([&](bool ok) { ++answers, last = ok; });
    Run(2.0);
    return {answers, last};
  }
  struct Download {
    int answers = 0;
    bool ok = false;
    std::shared_ptr<Tovik::PlayerData> data;
  };
  Download Load() {
    Download d;
    CloudSaveMgr::Ins()->LoadGameData(
        [&](bool ok, std::shared_ptr<Tovik::PlayerData> data) { ++d.answers, d.ok = ok, d.data = std::move(data); });
    Run(2.0);
    // Waits for pending writes, so that a check for the drop-in file sees the final state of the
    // disk.
    Tovik::BinarySerializ::Flush();
    return d;
  }
};

TEST_F(CloudSave, AnUploadWritesTheLocalSaveFirstThenTheBlobAndItsMetadata) {
  SignIn();
  HoldNewSave(77);
  // Each answer of the service takes half a second. At 0.6 seconds the open has been answered,
  // while the commit, due at about 1.0, has not.
  LocalSavedGames::Script().answerDelay = 0.5;
  bool answered = false;
  CloudSaveMgr::Ins()->SaveGameData([&](bool ok) { answered = ok; });
  // The request alone writes nothing; the local save waits until the cloud save has been opened.
  EXPECT_FALSE(engine::files::Exists(Main()));
  Run(0.6);  // opened: the local save is written, the commit is on its way
  EXPECT_TRUE(engine::files::Exists(Main()));
  EXPECT_FALSE(engine::files::Exists(Blob()));
  Run(1.0);
  EXPECT_TRUE(answered);
  // The blob is the local file byte for byte, so both can be read in the same way.
  EXPECT_EQ(engine::files::ReadAll(Blob()), engine::files::ReadAll(Main()));
  nlohmann::json meta = nlohmann::json::parse(*engine::files::ReadAllText(Metadata()));
  // The 77 given to HoldNewSave is play time in seconds, and the metadata holds milliseconds: 77 *
  // 1000 = 77000.
  EXPECT_EQ(meta["totalTimePlayedMs"], 77000);
  // "Saved game at yyyy-MM-dd HH:mm:ss"
  const std::string description = meta["description"];
  const std::string shape = "Saved game at 0000-00-00 00:00:00";
  // The lengths must match before the loop indexes both strings. A 0 in the shape stands for any
  // digit; other characters must be equal.
  ASSERT_EQ(description.size(), shape.size()) << description;
  for (size_t i = 0; i < shape.size(); ++i)
    EXPECT_TRUE(shape[i] == '0' ? std::isdigit(static_cast<unsigned char>(description[i])) != 0
                                : description[i] == shape[i])
        << description;
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "保存存档成功"));
}

TEST_F(CloudSave, TwoOverlappingUploadsEachGetExactlyOneAnswer) {
  SignIn();
  HoldNewSave(1);
  int first = 0, second = 0;
  // A success adds 1 and a failure 100, so only a single good answer gives 1. Two successes would
  // give 2, and a success with a failure 101.
  CloudSaveMgr::Ins()->SaveGameData([&](bool ok) { first += ok ? 1 : 100; });
  CloudSaveMgr::Ins()->SaveGameData([&](bool ok) { second += ok ? 1 : 100; });
  Run(2.0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(CloudSave, SignInRetriesManuallyOncePerRun) {
  // The first request uses up two failures, its own and that of its one retry, which gives two
  // errors but one answer. The second request uses the last failure, so the one after it succeeds.
  LocalSavedGames::Script().signInFailures = 3;
  std::vector<bool> answers;
  CloudSaveMgr::Ins()->Authenticate([&](bool ok) { answers.push_back(ok); });
  Run(2.0);
  EXPECT_EQ(answers, (std::vector<bool>{false}));
  EXPECT_EQ(log.Messages(engine::LogType::Error),
            (std::vector<std::string>{"Authenticat Failed with Canceled", "Authenticat Failed with Canceled"}));
  // The retry is used: a third request fails at its first failure.
  CloudSaveMgr::Ins()->Authenticate([&](bool ok) { answers.push_back(ok); });
  Run(2.0);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(log.Count(engine::LogType::Error), 3u);
  // Then the service lets the player in; signed in, a request gets no callback at all.
  CloudSaveMgr::Ins()->Authenticate([&](bool ok) { answers.push_back(ok); });
  Run(2.0);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Log, "Authentica successful, Local Player (local-player)"));
  CloudSaveMgr::Ins()->Authenticate([&](bool ok) { answers.push_back(ok); });
  Run(2.0);
  // The count stays at 3: a request made while signed in only logs, so code waiting for its
  // callback would wait for ever.
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "Already Authenticated"));
}

TEST_F(CloudSave, FailedOrEmptyDownloadsAnswerFalseAndWriteNoDropIn) {
  struct Case {
    const char* name;
    std::function<void(SavedGamesScript&, const std::filesystem::path& blob)> setUp;
    const char* logged;
  };
  // A save never written and an empty one log the same line, as zero bytes count as no save. Bytes
  // that cannot be read as a save are reported differently.
  const Case cases[] = {
      {"never written", [](SavedGamesScript&, const std::filesystem::path&) {},
       "加载云存档失败,找不到存档字节数据，可能没有存档！"},
      {"empty", [](SavedGamesScript&, const std::filesystem::path& b) { testsupport::WriteFile(b, ""); },
       "加载云存档失败,找不到存档字节数据，可能没有存档！"},
      {"corrupt", [](SavedGamesScript&, const std::filesystem::path& b) { testsupport::WriteFile(b, "not a save"); },
       "加载云存档失败，数据转换出问题"},
      {"read fails", [](SavedGamesScript& s, const std::filesystem::path&) { s.readFails = true; },
       "加载云存档失败：InternalError"},
      {"open fails", [](SavedGamesScript& s, const std::filesystem::path&) { s.openFails = true; },
       "OnSavedGameOpened 报错！"},
      {"no client", [](SavedGamesScript& s, const std::filesystem::path&) { s.noClient = true; },
       "打开存档失败！savedGameClient 为 null"},
  };
  for (const Case& c : cases) {
    RestartRun();
    // The blob outlives the restart, so it is removed to give each case a cloud without a save.
    std::filesystem::remove(Blob());
    SignIn();
    // Faults are set after the sign-in, so that it is the download that meets them.
    c.setUp(LocalSavedGames::Script(), Blob());
    const Download d = Load();
    // Even a failure must answer exactly once, or a caller waiting for the result would hang.
    EXPECT_EQ(d.answers, 1) << c.name;
    EXPECT_FALSE(d.ok) << c.name;
    EXPECT_FALSE(d.data) << c.name;
    EXPECT_FALSE(engine::files::Exists(DropIn())) << c.name;
    // Some of these lines are logged as errors and others as plain messages, so either type is
    // accepted.
    EXPECT_TRUE(log.Contains(engine::LogType::Log, c.logged) || log.Contains(engine::LogType::Error, c.logged))
        << c.name << log.Describe();
    log.Clear();
  }
}

TEST_F(CloudSave, FailedUploadsAnswerFalseOnce) {
  struct Case {
    const char* name;
    std::function<void(SavedGamesScript&)> setUp;
    bool holdSave;
  };
  const Case cases[] = {
      {"commit fails", [](SavedGamesScript& s) { s.commitFails = true; }, true},
      {"open fails", [](SavedGamesScript& s) { s.openFails = true; }, true},
      {"no client", [](SavedGamesScript& s) { s.noClient = true; }, true},
      {"no player data", [](SavedGamesScript&) {}, false},
  };
  for (const Case& c : cases) {
    RestartRun();
    SignIn();
    // The last case holds no save, so its upload fails for lack of data although the service
    // works.
    if (c.holdSave) HoldNewSave(5);
    c.setUp(LocalSavedGames::Script());
    EXPECT_EQ(Upload(), (std::pair<int, bool>{1, false})) << c.name;
  }
}

TEST_F(CloudSave, AGoodDownloadWritesTheDropInWhichTheNextStartDeletesUnlessItIsFlagged) {
  for (const bool flagged : {false, true}) {
    RestartRun();
    SignIn();
    HoldNewSave(55);
    ASSERT_EQ(Upload(), (std::pair<int, bool>{1, true}));
    // Local progress goes on after the upload.
    Tovik::PlayerDataMgr::Ins()->data->playGameTime = 99;
    // The local save now says 99 and the cloud copy 55, so the play time loaded at the end shows
    // which of the two was used.
    Tovik::PlayerDataMgr::Ins()->SaveData();
    Tovik::BinarySerializ::Flush();

    RestartRun();  // another run downloads it
    SignIn();
    Download d = Load();
    ASSERT_TRUE(d.ok);
    ASSERT_TRUE(d.data);
    EXPECT_EQ(d.data->playGameTime, 55);
    // The download writes the drop-in by itself, still without the flag.
    EXPECT_TRUE(engine::files::Exists(DropIn()));
    if (flagged) {
      // The player confirmed: the settings window writes the copy flagged.
      d.data->moduleRequest->loadFromCloud = true;
      // Replaces the drop-in at the same path with the flagged copy.
      Tovik::BinarySerializ::SerializeObj(DropIn().string(), *d.data);
    }

    RestartRun();
    // Loading looks at the drop-in: with the flag it replaces the local save and gives 55, without
    // it the local 99 stays. The file is deleted both times, so a download is applied once at
    // most.
    Tovik::PlayerDataMgr::Ins()->LoadPlayerData();
    Tovik::BinarySerializ::Flush();
    EXPECT_FALSE(engine::files::Exists(DropIn())) << flagged;
    EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->data->playGameTime, flagged ? 55 : 99) << flagged;
  }
}

}  // namespace
