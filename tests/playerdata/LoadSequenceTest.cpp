/*
 * Drives the player data manager's start against real files in a temporary folder and checks which
 * save it adopts, what becomes of each file and what it logs. A test builds a marked graph, writes
 * it to the cloud, main or backup path, runs the load and flushes pending saves before it looks at
 * the disk. Further tests cover the version stamp, the repair of loaded chapter numbers, chapter
 * switching, offline stamps and damaged files. Expected log lines are compared in order and in
 * number, so the log is cleared shortly before the step under test.
 */
#include <gtest/gtest.h>

#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

#include "PlayerDataFixture.hpp"
#include "engine/platform/Files.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "playerdata/SaveSchema.hpp"
#include "tables/TableContext.hpp"

using Tovik::PlayerData;
using Tovik::SaveRef;

namespace {

// Flagged and Unflagged are both readable cloud saves; they differ only in loadFromCloud, which
// decides whether the copy may replace the local game.
enum class Cloud { Flagged, Unflagged, Corrupt, Absent };
enum class File { Good, Corrupt, Absent };

// Each source is told apart by its play time; a new game has 0.
constexpr int kCloudMark = 111;
// The marks differ from each other and from 0, so the play time alone names the adopted source.
constexpr int kMainMark = 222;
constexpr int kBackupMark = 333;
constexpr std::string_view kGarbage = "not a save at all";
// The trailing asterisk makes ExpectLines compare only the start, which leaves the reader's own
// error detail free to vary.
const std::string kReadFailed = "E 读取Tovik.PlayerData数据失败:*";

const char* Name(Cloud c) {
  switch (c) {
    case Cloud::Flagged:
      return "Flagged";
    case Cloud::Unflagged:
      return "Unflagged";
    case Cloud::Corrupt:
      return "Corrupt";
    case Cloud::Absent:
      return "Absent";
  }
  return "";
}
const char* Name(File f) { return f == File::Good ? "Good" : f == File::Corrupt ? "Corrupt" : "Absent"; }

// An expected line ending in "*" matches any line starting with the rest.
void ExpectLines(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // Sizes are compared first, so the loop can index both lists with the same counter and an extra
  // or missing line fails too.
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    const std::string& e = expected[i];
    // The empty check comes before back(), which is undefined on an empty string. Searching
    // backwards from position 0 can match only at the start, so rfind works as a prefix test.
    same = !e.empty() && e.back() == '*' ? actual[i].rfind(e.substr(0, e.size() - 1), 0) == 0 : actual[i] == e;
  }
  if (same) return;
  std::string text = "actual:\n";
  for (const std::string& line : actual) text += "  " + line + "\n";
  text += "expected:\n";
  for (const std::string& line : expected) text += "  " + line + "\n";
  ADD_FAILURE() << text;
}

class LoadSequence : public pdtest::PlayerDataFixture {
 protected:
  // Builds a fresh graph in memory only; the caller decides where it is written. The running
  // version is already in it, so loading it causes no version line in the log.
  SaveRef<PlayerData> Marked(int mark, bool flagged = false) {
    SaveRef<PlayerData> graph = NewGame();
    graph->playGameTime = mark;
    graph->moduleRequest->loadFromCloud = flagged;
    return graph;
  }
  // Absent writes nothing, so it relies on the path being empty beforehand.
  void Put(const std::filesystem::path& path, File state, int mark) {
    if (state == File::Good) WriteSave(path, *Marked(mark));
    if (state == File::Corrupt) {
      ASSERT_TRUE(engine::files::WriteAtomic(path, kGarbage));
    }
  }
  // The name under which the loader keeps an unreadable file: the original path plus the device
  // clock's ticks. The clock must not move between this call and the load, or the names differ.
  std::string Aside(const std::filesystem::path& path) {
    return path.string() + ".corrupt-" + std::to_string(engine.clock().DeviceNow().Ticks());
  }
  static std::optional<std::string> Contents(const std::filesystem::path& path) {
    return engine::files::ReadAllText(path);
  }
};

// One instance runs per combination of cloud, main and backup state.
class LoadMatrix : public LoadSequence, public ::testing::WithParamInterface<std::tuple<Cloud, File, File>> {};

}  // namespace

// Every combination of the three files: which graph is adopted, what becomes of each
// file, and the exact log.
TEST_P(LoadMatrix, AdoptsTheFirstUsableSource) {
  const auto [cloud, main, backup] = GetParam();
  if (cloud == Cloud::Flagged || cloud == Cloud::Unflagged)
    WriteSave(CloudPath(), *Marked(kCloudMark, cloud == Cloud::Flagged));
  if (cloud == Cloud::Corrupt) {
    ASSERT_TRUE(engine::files::WriteAtomic(CloudPath(), kGarbage));
  }
  Put(MainPath(), main, kMainMark);
  Put(BackupPath(), backup, kBackupMark);
  // The bytes are kept to show later that a readable main file was not rewritten, which equal
  // contents after parsing would not prove.
  const std::optional<std::string> mainBefore = Contents(MainPath());
  const std::string mainAside = Aside(MainPath()), backupAside = Aside(BackupPath());
  log.Clear();

  Mgr().LoadPlayerData();
  Flush();

  std::vector<std::string> lines;
  int adopted = 0;
  bool newGame = false;
  // A flagged cloud copy ends the search: neither local file is read, so no line about them is
  // expected even if both are corrupt.
  if (cloud == Cloud::Flagged) {
    lines = {"I 读取云端存档成功！", "I 加载云端存档成功！"};
    adopted = kCloudMark;
  } else {
    // An unflagged copy is read successfully but not adopted, so its read line is followed by the
    // local search.
    if (cloud == Cloud::Unflagged) lines = {"I 读取云端存档成功！"};
    if (cloud == Cloud::Corrupt) lines = {kReadFailed, "E 错误:读取云端存档失败"};
    if (main == File::Good) {
      lines.push_back("I 读取玩家存档成功！");
      // The backup is examined even when the main file is good, so a corrupt one is logged and
      // moved aside while the main save is adopted.
      if (backup == File::Corrupt) {
        lines.push_back(kReadFailed);
        lines.push_back("E 无法读取的存档已改名保留:" + backupAside);
      }
      adopted = kMainMark;
    } else {
      // An absent main file adds no line here; only an unreadable one is reported and renamed.
      if (main == File::Corrupt) {
        lines.push_back(kReadFailed);
        lines.push_back("E 无法读取的存档已改名保留:" + mainAside);
      }
      if (backup == File::Good) {
        // The same backup is adopted either way, but the log tells a failed main file from a
        // missing one.
        lines.push_back(main == File::Corrupt ? "E 错误:读取备份基础存档成功" : "E 没找到存档，但是找到了备份存档！");
        adopted = kBackupMark;
      } else {
        // The adopted mark stays 0, the play time of a new game.
        newGame = true;
        if (backup == File::Corrupt) {
          lines.push_back(kReadFailed);
          lines.push_back("E 无法读取的存档已改名保留:" + backupAside);
        }
        lines.push_back(main == File::Corrupt ? "E 错误:读取玩家备份基础数据失败,创建新的存档！！"
                                              : "I 没有存档，创建新的玩家数据！");
        // The new game also logs its language; ID 1 is English in the fixture's language table.
        lines.push_back("E 当前语言:  1  :English");
      }
    }
  }
  ExpectLines(Lines(), lines);

  ASSERT_TRUE(Mgr().data);
  EXPECT_EQ(Mgr().data->playGameTime, adopted);
  // The flag is cleared on adoption. If it stayed set, a later copy of this save used as a drop-in
  // would claim priority again.
  EXPECT_FALSE(Mgr().data->moduleRequest->loadFromCloud);
  EXPECT_FALSE(engine::files::Exists(CloudPath())) << "the drop-in is gone after every start";

  SaveRef<PlayerData> onDisk = ReadSave(MainPath());
  // Only these two outcomes write the main file at once. In the others the adopted graph has the
  // running version and nothing forces a save.
  if (cloud == Cloud::Flagged || newGame) {
    ASSERT_TRUE(onDisk) << "the main file is rewritten with the adopted graph";
    EXPECT_EQ(onDisk->playGameTime, adopted);
    EXPECT_FALSE(onDisk->moduleRequest->loadFromCloud);
  } else {
    // With a backup adopted, the main path stays empty after the load: the backup's graph lives in
    // memory until the next save.
    EXPECT_EQ(Contents(MainPath()), main == File::Good ? mainBefore : std::nullopt)
        << "a readable main file is left for the next timed save, an unreadable one is moved aside";
  }
  // Each unreadable local file is moved aside on its own (the adopted cloud copy reads neither).
  const bool localRead = cloud != Cloud::Flagged;
  // A missing aside file reads as nullopt, so one comparison covers both the kept bytes and the
  // case where nothing may be moved.
  EXPECT_EQ(Contents(mainAside),
            localRead && main == File::Corrupt ? std::optional<std::string>(kGarbage) : std::nullopt);
  EXPECT_EQ(Contents(backupAside),
            localRead && backup == File::Corrupt ? std::optional<std::string>(kGarbage) : std::nullopt);
  // A corrupt backup stays in place only under a flagged cloud copy, since that start never looks
  // at it. In the other starts it has been renamed.
  EXPECT_EQ(engine::files::Exists(BackupPath()), backup == File::Good || (backup == File::Corrupt && !localRead));
}

// Four cloud states times three main and three backup states give 36 tests.
INSTANTIATE_TEST_SUITE_P(AllFiles, LoadMatrix,
                         ::testing::Combine(::testing::Values(Cloud::Flagged, Cloud::Unflagged, Cloud::Corrupt,
                                                              Cloud::Absent),
                                            ::testing::Values(File::Good, File::Corrupt, File::Absent),
                                            ::testing::Values(File::Good, File::Corrupt, File::Absent)),
                         [](const auto& info) {
                           // Yields names such as CloudFlagged_MainGood_BackupAbsent; test names
                           // must be unique and may hold only letters, digits and underscores.
                           return std::string("Cloud") + Name(std::get<0>(info.param)) + "_Main" +
                                  Name(std::get<1>(info.param)) + "_Backup" + Name(std::get<2>(info.param));
                         });

// A cloud copy is given up only when the local game really holds it: while the main file
// cannot be written, the drop-in stays for the next start.
TEST_F(LoadSequence, AdoptedCloudCopyStaysWhileTheMainFileCannotBeWritten) {
  WriteSave(CloudPath(), *Marked(kCloudMark, true));
  std::filesystem::create_directories(MainPath() / "blocked");  // a folder where the main file goes
  Mgr().LoadPlayerData();
  Flush();
  // The failed write does not undo the adoption: the game in memory is still the cloud one.
  EXPECT_EQ(Mgr().data->playGameTime, kCloudMark);
  EXPECT_TRUE(engine::files::Exists(CloudPath()));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "写入云端存档失败，保留云端存档:"));
}

struct VersionCase {
  const char* name;
  // An empty optional stands for a save whose version text is null.
  std::optional<std::string> stored;
  // The number expected from parsing the stored text. The value 100 is also the fallback for text
  // that does not parse, and the test uses it to expect the second error line.
  int code;
  bool restamped;
  std::optional<std::string> logged = std::nullopt;  // how the log shows the stored text, when not as stored
};

// The stored version against the running one "1.4.0-Beta": any difference, letter case
// and a missing version included, re-stamps the save and writes it.
TEST_F(LoadSequence, VersionCheckRestampsAnyOtherVersion) {
  // The logged text is limited to 64 bytes. The last row holds 63 ones, a three-byte character and
  // ten twos, 76 bytes in all; a cut at 64 would split the character, so only the 63 ones are
  // kept. The 5000 ones have no such boundary and keep 64.
  const VersionCase cases[] = {
      {"same", std::string(pdtest::kVersion), 100, false},
      {"letter case", std::string("1.4.0-beta"), 100, true},
      {"older", std::string("1.2.3"), 123, true},
      {"null", std::nullopt, 100, true},
      {"very long", std::string(5000, '1'), 100, true, std::string(64, '1') + "...(5000 bytes)"},
      {"long, cut before a character", std::string(63, '1') + "\xe7\x89\x88" + std::string(10, '2'), 100, true,
       std::string(63, '1') + "...(76 bytes)"},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the file of the previous case, its existence afterwards tells whether this case
    // wrote a save.
    engine::files::Remove(MainPath());
    SaveRef<PlayerData> graph = Marked(kMainMark);
    graph->moduleRequest->gameVersion = c.stored;
    // The graph is handed over directly, so only the version check runs and no load lines enter
    // the log.
    Mgr().data = graph;
    log.Clear();
    Mgr().HandleGameVersion();
    Flush();
    EXPECT_EQ(*graph->moduleRequest->gameVersion, pdtest::kVersion);
    EXPECT_EQ(engine::files::Exists(MainPath()), c.restamped);
    std::vector<std::string> lines;
    // A null version is shown as empty text. The row with 1.2.3 parses to 123 and logs one line;
    // the other restamped rows log two.
    if (c.restamped) {
      lines.push_back("E 处理版本号不一致：存档版本号" + c.logged.value_or(c.stored.value_or("")) + "，当前版本号" +
                      std::string(pdtest::kVersion));
      // Parsing "1.4.0-beta" and a missing text fail like any other non-number.
      if (c.code == 100) lines.push_back("E 错误的版本号！请检查！！！");
    }
    ExpectLines(Lines(), lines);
  }
}

TEST_F(LoadSequence, VersionCodeIsTheDigitsWithoutDots) {
  // Dots are dropped and the rest is read as one number: 1.2.3 gives 123. Since 10.0 gives 100,
  // the same as the fallback, the result alone cannot show a failure.
  const std::pair<std::optional<std::string>, int> cases[] = {
      {"1.2.3", 123}, {"10.0", 100}, {"1.2a", 100}, {"", 100}, {std::nullopt, 100}};
  for (const auto& [text, code] : cases) {
    SCOPED_TRACE(text.value_or("(null)"));
    log.Clear();
    EXPECT_EQ(Tovik::DiffGameVersion::GetVersionCode(text), code);
    // The error line is what separates a real 100 from the fallback. An empty optional differs
    // from both texts, so null counts as an error.
    const bool error = text != "1.2.3" && text != "10.0";
    EXPECT_EQ(log.Count(engine::LogType::Error), error ? 1u : 0u);
    if (error) {
      EXPECT_TRUE(log.Contains(engine::LogType::Error, "错误的版本号！请检查！！！"));
    }
  }
}

// What a loaded save may lack or hold out of range is put right before play.
TEST_F(LoadSequence, LoadedGraphIsRepairedBeforeTheVersionCheck) {
  // A valid current chapter wins, else a valid request chapter, else chapter 1. Current 9 with
  // request 2 gives 2, current -3 with request 5 gives 1, and current 1 with request 2 stays 1.
  // Afterwards both fields and the tables agree.
  struct Case {
    const char* name;
    int curChapter;
    int curChapterID;  // 0: no request record at all
    int playedChapter;
    int tablesChapter;
  } const cases[] = {
      {"no request record", 2, 0, 2, 2},
      {"request chapter out of range", 2, 7, 2, 2},
      {"current chapter out of range", 9, 2, 2, 2},
      {"both out of range", -3, 5, 1, 1},
      {"both valid and different", 1, 2, 1, 1},
      {"both valid, the other way", 2, 1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRef<PlayerData> graph = Marked(kMainMark);
    graph->curChapter = c.curChapter;
    if (c.curChapterID == 0) {
      // Dropping the whole record also drops the stored version, which is why only this case
      // expects a version mismatch in the log.
      graph->moduleRequest = nullptr;
    } else {
      graph->moduleRequest->curChapterID = c.curChapterID;
    }
    graph->AddChapter(3);  // a chapter the game has no scene for: kept, never played
    WriteSave(MainPath(), *graph);
    log.Clear();
    Mgr().Init();
    Flush();
    PlayerData& d = *Mgr().data;
    EXPECT_EQ(d.curChapter, c.playedChapter);
    ASSERT_TRUE(d.moduleRequest);
    EXPECT_EQ(d.moduleRequest->curChapterID, c.tablesChapter);
    EXPECT_EQ(Tovik::TableContext::CurrentChapter(), c.tablesChapter);
    // Two checks are needed: Find may return an entry whose record is itself null.
    EXPECT_TRUE(d.chapterData->Find(c.playedChapter) && *d.chapterData->Find(c.playedChapter));
    EXPECT_TRUE(d.chapterData->Find(3));
    EXPECT_TRUE(Mgr().object()->scene()->isKeepAlive()) << "the manager outlives scene loads";
    // Without a request record the version is unknown: re-stamped and written.
    EXPECT_EQ(log.ContainsSubstring(engine::LogType::Error, "处理版本号不一致"), c.curChapterID == 0);
    // Holds in every case: either the version was already right or the check has stamped and saved
    // it.
    EXPECT_EQ(*ReadSave(MainPath())->moduleRequest->gameVersion, pdtest::kVersion);
  }
}

// The one chapter switch sets the chapter both the player data and the
// tables read, adding its record when it is new.
TEST_F(LoadSequence, SetCurChapterSwitchesBothChapters) {
  Mgr().Init();  // a new game; the tables read its chapter
  Flush();
  log.Clear();
  PlayerData& d = *Mgr().data;
  Mgr().SetCurChapter(2);
  EXPECT_EQ(d.curChapter, 2);
  EXPECT_EQ(d.moduleRequest->curChapterID, 2);
  EXPECT_EQ(Tovik::TableContext::CurrentChapter(), 2);
  ASSERT_TRUE(d.chapterData->Find(2) && *d.chapterData->Find(2)) << "the new chapter's record is made";
  (*d.chapterData->Find(2))->mallStar = 77;
  // Leaves chapter 2 and returns, to show that switching to a chapter already held does not
  // replace its record.
  Mgr().SetCurChapter(1);
  Mgr().SetCurChapter(2);
  EXPECT_EQ((*d.chapterData->Find(2))->mallStar, 77) << "a chapter held is kept";
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  log.Clear();

  // The refused number changes nothing: both chapter fields keep 2 and no record is added.
  Mgr().SetCurChapter(7);
  EXPECT_EQ(d.curChapter, 2);
  EXPECT_EQ(d.moduleRequest->curChapterID, 2);
  EXPECT_FALSE(d.chapterData->Find(7));
  ExpectLines(Lines(), {"E SetCurChapter: no chapter 7"});
}

TEST_F(LoadSequence, OfflineTimeOfAChapterWithoutRecord) {
  Mgr().CreateNewData();
  engine.RunFor(2);
  // Here -1 addresses the current chapter, which is 1 in a new game, as the next check shows.
  Mgr().SetOfflineTime(-1);
  EXPECT_EQ(Mgr().GetOfflineTime(1), Tovik::TimeHelp::Now());
  log.Clear();
  Mgr().SetOfflineTime(2);  // no record: nothing
  EXPECT_FALSE(Mgr().data->chapterData->Find(2));
  // Moving the clock on makes the present differ from chapter 1's stamp, so the answer below
  // cannot be that stamp.
  engine.RunFor(1);
  EXPECT_EQ(Mgr().GetOfflineTime(2), Tovik::TimeHelp::Now());
  // Only the read of the missing chapter logs; the earlier attempt to stamp it is silent.
  ExpectLines(Lines(), {"E 未获取离线收益数据:2"});
}

namespace {

// None means a good file, not a missing one: each case writes both saves first and then damages
// them.
enum class Damage { None, Cut, Garbage, Fifo, Folder, NoPermission, OtherClass };

struct DamagedCase {
  const char* name;
  Damage main;
  Damage backup;
  int adopted;  // the play time of the graph the game continues from; 0 for a new game
};

}  // namespace

// Whatever is wrong with a save file, the start neither hangs nor overwrites it: every
// unreadable file is moved aside and keeps its bytes, and the game goes on from the best
// readable one.
TEST_F(LoadSequence, DamagedFilesAreMovedAsideEachOnItsOwn) {
  const DamagedCase cases[] = {
      {"main cut", Damage::Cut, Damage::None, kBackupMark},
      {"main unreadable by permissions", Damage::NoPermission, Damage::None, kBackupMark},
      {"main a folder", Damage::Folder, Damage::None, kBackupMark},
      {"main a FIFO", Damage::Fifo, Damage::None, kBackupMark},
      {"backup cut", Damage::None, Damage::Cut, kMainMark},
      {"both bad", Damage::Cut, Damage::Garbage, 0},
      {"main of another class", Damage::OtherClass, Damage::None, kBackupMark},
  };
  namespace fs = std::filesystem;
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.main == Damage::NoPermission || c.backup == Damage::NoPermission) && ::geteuid() == 0) {
      // Permissions do not stop root's reads; the folder case takes the same failing open.
      continue;
    }
    // Aside names depend on the clock, which stands still across the cases, so leftovers would
    // collide with this case's names. remove_all is needed because some leftovers are folders.
    for (const std::string& name : engine::files::List(persistent())) fs::remove_all(persistent() / name);
    // Writes a good save, applies the damage and returns what the aside file must hold, or nullopt
    // if the file stays good and must not be moved.
    auto put = [&](const fs::path& path, Damage damage, int mark) -> std::optional<std::string> {
      WriteSave(path, *Marked(mark));
      std::string bytes = *Contents(path);
      switch (damage) {
        case Damage::None:
          return std::nullopt;
        case Damage::Cut:
          // Half of a genuine save starts like a valid one, so the reader fails only partway
          // through.
          bytes.resize(bytes.size() / 2);
          EXPECT_TRUE(engine::files::WriteAtomic(path, bytes));
          return bytes;
        case Damage::Garbage:
          EXPECT_TRUE(engine::files::WriteAtomic(path, kGarbage));
          return std::string(kGarbage);
        case Damage::NoPermission:
          // The bytes were read before this line, because afterwards the test could not open the
          // file either.
          fs::permissions(path, fs::perms::none);
          return bytes;
        case Damage::Fifo:
          fs::remove(path);
          // Opening a FIFO for reading normally blocks until a writer appears, so a loader that
          // simply opened it would hang here.
          EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
          // The empty text only marks the file as bad; for FIFOs and folders its contents are not
          // compared.
          return std::string();
        case Damage::Folder:
          fs::remove(path);
          fs::create_directories(path / "inside");
          return std::string();
        case Damage::OtherClass:
          // This stream is well formed, but its root is a ChapterData, so the refusal must come
          // from the type check and not from parsing.
          Tovik::BinarySerializ::SerializeObj(path.string(), Tovik::ChapterData(1));
          return *Contents(path);
      }
      return std::nullopt;
    };
    const std::optional<std::string> mainBad = put(MainPath(), c.main, kMainMark);
    const std::optional<std::string> backupBad = put(BackupPath(), c.backup, kBackupMark);
    // Taken before the load, while the clock reads the time the loader will use.
    const std::string mainAside = Aside(MainPath()), backupAside = Aside(BackupPath());

    log.Clear();
    Mgr().LoadPlayerData();
    Flush();
    ASSERT_TRUE(Mgr().data);
    EXPECT_EQ(Mgr().data->playGameTime, c.adopted);
    EXPECT_EQ(log.ContainsSubstring(engine::LogType::Error, "存档的根对象不是Tovik.PlayerData:" + MainPath().string()),
              c.main == Damage::OtherClass);
    // The timers' writes come later; what was set aside stays as it was.
    Mgr().SaveData();
    // Both ordinary saves now write to the paths that were vacated, which would show if they
    // touched an aside file.
    Mgr().SaveBackUpData();
    Flush();
    for (const auto& [bad, aside, damage] :
         {std::tuple(mainBad, mainAside, c.main), std::tuple(backupBad, backupAside, c.backup)}) {
      if (!bad) {
        EXPECT_FALSE(engine::files::Exists(aside));
        continue;
      }
      // The kind is checked without opening it, since reading a FIFO without a writer would block.
      if (damage == Damage::Fifo) {
        EXPECT_TRUE(fs::is_fifo(aside)) << aside;
      } else if (damage == Damage::Folder) {
        EXPECT_TRUE(fs::is_directory(fs::path(aside) / "inside")) << aside;
      } else {
        // The move keeps the file's missing permissions, so read access is added before the bytes
        // are compared.
        fs::permissions(aside, fs::perms::owner_read, fs::perm_options::add);
        EXPECT_EQ(Contents(aside), bad) << aside;
      }
    }
    // Even in the case where both files are bad, the save writes the new game with play time 0.
    EXPECT_EQ(ReadSave(MainPath())->playGameTime, c.adopted) << "the main file now holds the game";
  }
}
