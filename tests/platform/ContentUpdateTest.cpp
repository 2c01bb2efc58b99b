// The content update against a loopback content server: the copy step from
// the built-in bundles, the server step, resumable checked downloads, and the
// refusal of names that would leave the bundle folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "platform/ContentUpdate/AssetDownLoadMgr.hpp"
#include "platform/Http/HttpRequest.hpp"
#include "platform/NetFixture.hpp"

namespace fs = std::filesystem;
using testsupport::LoopbackServer;
using Tovik::AssetDownLoadMgr;
using Tovik::HttpRequest;
using Tovik::ReturnColde;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // name, content

std::string Md5(const std::string& bytes) { return Tovik::EncryptHelp::GetMD5HashFromString(bytes); }

// FillMissing has to come first, because gameVersion and md5Dic are dereferenced on the lines
// after it. The bundle code stays at 1, so two lists from here differ only in version code and
// digests. A name given twice keeps its last digest.
Tovik::MD5Info List(int versionCode, const std::vector<std::pair<std::string, std::string>>& digests) {
  Tovik::MD5Info info;
  info.FillMissing();
  info.gameVersion->versionCode = versionCode;
  info.gameVersion->bundleCode = 1;
  for (const auto& [name, md5] : digests) info.md5Dic->InsertOrAssign(name, md5);
  return info;
}

// Keeps the order of the files, so a list built twice from the same files gives the same text. The
// first test compares lists by that text.
std::vector<std::pair<std::string, std::string>> Digests(const Files& files) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, bytes] : files) out.emplace_back(name, Md5(bytes));
  return out;
}

// Three places hold content here: the built-in folder with its list under resources, the local
// folder under persistent, and the loopback server. A test fills the ones it needs, lets Run drive
// one CheckDownload to its result, and then looks at the local files, the captured log and the
// requests the server saw. Lists and bundles can be written separately, so that a test can make
// them disagree.
class ContentUpdate : public testsupport::NetFixture {
 protected:
  // Prefix of the URL paths the server answers on: the list lies directly below it, the bundles
  // one level down in AssetBundle. The spelling has to match what the client asks for, or the
  // server has nothing registered under the requested path.
  static constexpr const char* kFolder = "/Update/MyTestGame/Andriod";

  fs::path BuiltInDir() const { return root / "streaming" / "AllAssetBundles" / "Andriod"; }
  fs::path LocalDir() const { return root / "persistent" / "AssetBundles"; }
  fs::path LocalList() const { return LocalDir() / "MD5File.txt"; }
  std::string Local(const std::string& name) const { return testsupport::ReadFile(LocalDir() / name); }

  // The built-in bundles and their list.
  void BuiltIn(int versionCode, const Files& files) {
    for (const auto& [name, bytes] : files) testsupport::WriteFile(BuiltInDir() / name, bytes);
    // The list goes to resources, not beside the bundles. Its digests come from the bytes just
    // written, so both agree until a test removes or rewrites one of them.
    testsupport::WriteFile(root / "resources" / "MD5File.txt",
                           Tovik::jsonrecord::Text(List(versionCode, Digests(files))));
  }
  void LocalCopies(const Files& files) {
    for (const auto& [name, bytes] : files) testsupport::WriteFile(LocalDir() / name, bytes);
  }
  // Writes through the manager's own SaveLocalMD5File, so the file has the format a run reads
  // back. The folder is created first to give the save a place to go.
  void LocalListOf(int versionCode, const Files& files) {
    fs::create_directories(LocalDir());
    AssetDownLoadMgr::SaveLocalMD5File(List(versionCode, Digests(files)));
  }
  // Serving the same path again takes the place of the earlier answer. Tests use this to add or
  // lift a fault between two runs.
  void ServerList(const std::string& text, LoopbackServer::Fault fault = {}) {
    server.Serve(std::string(kFolder) + "/MD5File.txt", text, fault);
  }
  void ServerFiles(const Files& files, int versionCode = 5) {
    ServerList(Tovik::jsonrecord::Text(List(versionCode, Digests(files))));
    for (const auto& [name, bytes] : files) ServerBundle(name, bytes);
  }
  void ServerBundle(const std::string& name, const std::string& bytes, LoopbackServer::Fault fault = {}) {
    server.Serve(BundlePath(name), bytes, fault);
  }
  static std::string BundlePath(const std::string& name) { return std::string(kFolder) + "/AssetBundle/" + name; }
  // Counts bundle GETs since the server began recording, over all runs of a test. HEAD requests
  // and the list's own GET stay out, since the list path has no "/AssetBundle/" in it.
  size_t BundleGets() const {
    size_t n = 0;
    for (const auto& seen : server.Requests())
      n += seen.method == "GET" && seen.path.find("/AssetBundle/") != std::string::npos;
    return n;
  }

  // One run; the result, which must arrive on this (the main) thread.
  std::optional<ReturnColde> Run() {
    std::optional<ReturnColde> result;
    const std::thread::id main = std::this_thread::get_id();
    AssetDownLoadMgr::Ins()->CheckDownload([&](ReturnColde r) {
      EXPECT_EQ(std::this_thread::get_id(), main);
      EXPECT_FALSE(result) << "a second result";
      result = r;
    });
    // The callback arrives while RunUntil turns the loop, and it writes to a local of this method
    // by reference. If no result comes, the optional stays empty and compares unequal to any
    // ReturnColde, so the caller's check fails too.
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result;
  }

  // Captures from the start of the test. The code under test also logs normal progress at Error
  // level, so an Error entry alone does not mean failure, and tests match the message text. Call
  // Clear between runs when only the later one matters.
  engine::LogCapture log;
};

TEST_F(ContentUpdate, FirstStartSavesTheBuiltInListAndCopiesEveryBuiltInBundle) {
  const Files files = {{"a.ab", "alpha"}, {"b.ab", "bravo"}};
  BuiltIn(3, files);
  ServerFiles(files);
  // The server list has version code 5 and the built-in one 3, but the digests are equal. Digests
  // decide whether there is something to download, not the version code.
  EXPECT_EQ(Run(), ReturnColde::DontNeedUpdate);
  EXPECT_EQ(Local("a.ab"), "alpha");
  EXPECT_EQ(Local("b.ab"), "bravo");
  auto local = AssetDownLoadMgr::Ins()->GetLocalMD5File();
  ASSERT_TRUE(local);
  EXPECT_EQ(Tovik::jsonrecord::Text(*local), Tovik::jsonrecord::Text(List(3, Digests(files))));
  EXPECT_EQ(AssetDownLoadMgr::Ins()->GetLastGameVersion().versionCode, 3);
  // There was no local list to replace, so saving the built-in one for the first time does not
  // count as covering.
  EXPECT_FALSE(AssetDownLoadMgr::Ins()->isCoverd);
  // ElementsAre fixes the complete set of Error entries and their order: the copies in list order,
  // then the outcome.
  EXPECT_THAT(log.Messages(engine::LogType::Error),
              ::testing::ElementsAre("复制文件:a.ab", "复制文件:b.ab", "没有需要更新的资源"));
  EXPECT_EQ(BundleGets(), 0u);
}

TEST_F(ContentUpdate, OnlyAHigherBuiltInVersionReplacesTheLocalListAndItRecopiesOnlyChangedDigests) {
  struct Case {
    int local, builtIn;
    bool replaced;
  };
  // With 1 -> 2 the built-in list wins and b.ab becomes "new b". With 2 -> 2 the versions are
  // equal, which is not higher, so "old b" stays although the built-in digest differs. With 3 -> 2
  // the newer local content is kept.
  for (const Case c : {Case{1, 2, true}, Case{2, 2, false}, Case{3, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.local) + " -> " + std::to_string(c.builtIn));
    // The fixture lives through all three cases, so the files and the list of the previous case
    // have to go first.
    fs::remove_all(LocalDir());
    const Files old = {{"a.ab", "same"}, {"b.ab", "old b"}};
    LocalCopies(old);
    LocalListOf(c.local, old);
    BuiltIn(c.builtIn, {{"a.ab", "same"}, {"b.ab", "new b"}});
    log.Clear();
    // The run gets as far as asking the server, which means the copy step has finished and its
    // effects can be checked alone.
    EXPECT_EQ(Run(), ReturnColde::ServerError);  // this server has no list
    AssetDownLoadMgr* mgr = AssetDownLoadMgr::Ins();
    EXPECT_EQ(mgr->isCoverd, c.replaced);
    // The last version is the one found before any replacement, so in the first case it is still 1
    // while curGameVersion is already 2.
    EXPECT_EQ(mgr->GetLastGameVersion().versionCode, c.local);
    EXPECT_EQ(mgr->curGameVersion.versionCode, c.replaced ? c.builtIn : c.local);
    EXPECT_EQ(mgr->GetLocalMD5File()->Version().versionCode, c.replaced ? c.builtIn : c.local);
    EXPECT_EQ(Local("b.ab"), c.replaced ? "new b" : "old b");
    EXPECT_EQ(log.Contains(engine::LogType::Error, "复制文件:b.ab"), c.replaced);
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "复制文件:a.ab"));
  }
}

TEST_F(ContentUpdate, CopiesWithTheRightDigestAreNeitherCopiedNorFetchedAndTheLocalListStaysUntouched) {
  const Files files = {{"a.ab", "alpha"}, {"b.ab", "bravo"}};
  BuiltIn(2, files);
  LocalCopies(files);
  LocalListOf(2, files);
  const std::string before = testsupport::ReadFile(LocalList());
  // The text alone could not tell a rewrite with equal content from no write at all, so the write
  // time is compared as well.
  const auto stamp = fs::last_write_time(LocalList());
  ServerFiles(files, 9);  // another version code, the same files
  EXPECT_EQ(Run(), ReturnColde::DontNeedUpdate);
  EXPECT_FALSE(log.ContainsSubstring(engine::LogType::Error, "复制文件"));
  EXPECT_EQ(BundleGets(), 0u);
  EXPECT_EQ(testsupport::ReadFile(LocalList()), before);
  EXPECT_EQ(fs::last_write_time(LocalList()), stamp);
}

TEST_F(ContentUpdate, ADigestMatchesOnlyAsTheExactLowerCaseText) {
  testsupport::WriteFile(root / "x.ab", "data");
  const std::string md5 = Md5("data");
  std::string upper = md5;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // A digest made of digits only would look the same in both cases, and the checks below would
  // then prove nothing.
  ASSERT_NE(upper, md5);
  EXPECT_TRUE(AssetDownLoadMgr::IsSameMD5((root / "x.ab").string(), md5));
  EXPECT_FALSE(AssetDownLoadMgr::IsSameMD5((root / "x.ab").string(), upper));
  // A missing file simply does not match. This lets a bundle that is absent be treated like one
  // with the wrong content.
  EXPECT_FALSE(AssetDownLoadMgr::IsSameMD5((root / "missing.ab").string(), md5));

  // An upper-case digest in the built-in list forces the copy of an identical file.
  LocalCopies({{"a.ab", "data"}});
  testsupport::WriteFile(BuiltInDir() / "a.ab", "data");
  testsupport::WriteFile(root / "resources" / "MD5File.txt", Tovik::jsonrecord::Text(List(1, {{"a.ab", upper}})));
  // ServerError, not Fail: the copied file still does not match the upper-case digest, yet the
  // copy step does not end the run over that and the server step is reached.
  EXPECT_EQ(Run(), ReturnColde::ServerError);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "复制文件:a.ab"));
}

TEST_F(ContentUpdate, TheCopyStepFailsWithoutABuiltInListOrWhenABuiltInBundleIsMissing) {
  // Nothing is built in yet. Fail instead of ServerError shows that the run ended before it turned
  // to the server.
  EXPECT_EQ(Run(), ReturnColde::Fail);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "包体内部没有打入MD5文件"));

  BuiltIn(1, {{"a.ab", "alpha"}, {"b.ab", "bravo"}});
  // The list still names b.ab, so the copy step looks for a file that is gone.
  fs::remove(BuiltInDir() / "b.ab");
  log.Clear();
  EXPECT_EQ(Run(), ReturnColde::Fail);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "复制文件出错:"));
  EXPECT_EQ(Local("a.ab"), "alpha");  // copied before the failure, kept
}

TEST_F(ContentUpdate, ABrokenLocalListIsLoggedAndTheBuiltInOneTakesItsPlace) {
  BuiltIn(1, {{"a.ab", "alpha"}});
  testsupport::WriteFile(LocalList(), "not a list");
  // A local list that cannot be read does not stop the run. The built-in list is taken, the copy
  // step passes and only the absent server list ends it.
  EXPECT_EQ(Run(), ReturnColde::ServerError);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "读取Local MD5Info出错"));
  EXPECT_EQ(AssetDownLoadMgr::Ins()->GetLocalMD5File()->Version().versionCode, 1);
}

TEST_F(ContentUpdate, ChangedBundlesAreDownloadedInstalledAndTheServerListSaved) {
  BuiltIn(1, {{"a.ab", "alpha"}, {"b.ab", "bravo"}});
  // Against the built-in content a.ab is unchanged, b.ab has another digest and c.ab is new, so
  // two of the three bundles are fetched.
  const Files newer = {{"a.ab", "alpha"}, {"b.ab", "bravo 2"}, {"c.ab", "charlie"}};
  ServerFiles(newer, 7);
  EXPECT_EQ(Run(), ReturnColde::Complete);
  EXPECT_EQ(Local("b.ab"), "bravo 2");
  EXPECT_EQ(Local("c.ab"), "charlie");
  // A download is collected under the bundle's name with "Temp" added, and nothing may be left
  // under that name after the install.
  EXPECT_FALSE(fs::exists(LocalDir() / "b.abTemp"));
  EXPECT_EQ(server.Count("GET", BundlePath("a.ab")), 0u);
  EXPECT_EQ(server.Count("GET", BundlePath("b.ab")), 1u);
  EXPECT_EQ(AssetDownLoadMgr::Ins()->GetLocalMD5File()->Version().versionCode, 7);
  for (const char* line : {"开始下载更新资源", "下载AB包：b.ab", "下载AB包：c.ab", "下载完毕：Complete"})
    EXPECT_TRUE(log.Contains(engine::LogType::Error, line)) << line;
}

TEST_F(ContentUpdate, AFailingOrEmptyLengthQueryGivesServerError) {
  // An empty built-in list leaves the copy step nothing to do, so the result depends on the server
  // step alone. Several tests below start this way.
  BuiltIn(1, {});
  for (const LoopbackServer::Fault& fault :
       {LoopbackServer::Fault::HeadStatus(500), LoopbackServer::Fault::ZeroLength()}) {
    // Of the list: nothing to compare with.
    ServerList(Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5("x")}})), fault);
    EXPECT_EQ(Run(), ReturnColde::ServerError);
    // Of a bundle, even though its GET would answer.
    ServerList(Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5("x")}})));
    ServerBundle("a.ab", "x", fault);
    EXPECT_EQ(Run(), ReturnColde::ServerError);
    // Lengths are asked for before the bundle is fetched, so a failing query stops the run without
    // a GET.
    EXPECT_EQ(BundleGets(), 0u);
  }
}

TEST_F(ContentUpdate, ACutDownloadLeavesItsPartialAndTheNextRunResumesItWithARange) {
  BuiltIn(1, {});
  const std::string bytes(5000, 'q');
  ServerList(Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5(bytes)}})));
  // The connection breaks after 3072 of 5000 bytes. Those bytes must stay on disk, because their
  // number is the offset where the next run continues.
  ServerBundle("a.ab", bytes, LoopbackServer::Fault::DropAfter(3072));
  EXPECT_EQ(Run(), ReturnColde::Fail);
  EXPECT_EQ(fs::file_size(LocalDir() / "a.abTemp"), 3072u);
  EXPECT_FALSE(fs::exists(LocalDir() / "a.ab"));
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "下载ab包失败："));

  ServerBundle("a.ab", bytes);
  EXPECT_EQ(Run(), ReturnColde::Complete);
  EXPECT_EQ(Local("a.ab"), bytes);
  EXPECT_FALSE(fs::exists(LocalDir() / "a.abTemp"));
  std::vector<std::string> ranges;
  for (const auto& seen : server.Requests())
    if (seen.method == "GET" && seen.path == BundlePath("a.ab")) ranges.push_back(seen.range);
  // A fresh download sends a range as well, starting at 0. The second run asks from 3072 on, which
  // leaves 1928 bytes to add to the partial.
  EXPECT_THAT(ranges, ::testing::ElementsAre("bytes=0-", "bytes=3072-"));
}

TEST_F(ContentUpdate, AServerThatIgnoresTheRangeSendsTheWholeFileWhichReplacesThePartial) {
  BuiltIn(1, {});
  ServerList(Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5("the whole file")}})));
  ServerBundle("a.ab", "the whole file", LoopbackServer::Fault::IgnoreRange());
  // The partial is 4 bytes long, hence the range "bytes=4-" below. The server sends all 14 bytes
  // anyway. Appending them would give "the the whole file", 18 bytes with a wrong digest, so the
  // partial has to be overwritten.
  testsupport::WriteFile(LocalDir() / "a.abTemp", "the ");
  EXPECT_EQ(Run(), ReturnColde::Complete);
  EXPECT_EQ(Local("a.ab"), "the whole file");
  ASSERT_EQ(server.Count("GET", BundlePath("a.ab")), 1u);
  // back() is the last request of the run, so this also needs the bundle's GET to come after the
  // list and length queries.
  EXPECT_EQ(server.Requests().back().range, "bytes=4-");
}

TEST_F(ContentUpdate, APartialAsLongAsTheRemoteFileIsCheckedAndInstalledWithoutAGet) {
  BuiltIn(1, {});
  ServerFiles({{"a.ab", "whole file"}});
  // The partial has the 10 bytes that the HEAD reports. A range from 10 on would start behind the
  // end of the file, so there is nothing left to ask for and the digest can be checked directly.
  testsupport::WriteFile(LocalDir() / "a.abTemp", "whole file");
  EXPECT_EQ(Run(), ReturnColde::Complete);
  EXPECT_EQ(Local("a.ab"), "whole file");
  EXPECT_EQ(server.Count("HEAD", BundlePath("a.ab")), 1u);
  EXPECT_EQ(BundleGets(), 0u);
}

TEST_F(ContentUpdate, AWrongDigestDeletesThePartialEndsTheRunAndKeepsWhatWasReplacedBefore) {
  BuiltIn(1, {{"a.ab", "old a"}, {"b.ab", "old b"}});
  ServerList(Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5("new a")}, {"b.ab", Md5("new b")}, {"c.ab", Md5("c")}})));
  ServerBundle("a.ab", "new a");
  ServerBundle("b.ab", "not b");
  ServerBundle("c.ab", "c");
  // The bundles are handled one after the other: a.ab is installed, b.ab arrives with the wrong
  // digest and ends the run, and c.ab is never requested. Unlike a cut download, wrong content is
  // not kept for resuming.
  EXPECT_EQ(Run(), ReturnColde::Fail);
  EXPECT_EQ(Local("a.ab"), "new a");
  EXPECT_EQ(Local("b.ab"), "old b");
  EXPECT_FALSE(fs::exists(LocalDir() / "b.abTemp"));
  EXPECT_EQ(server.Count("GET", BundlePath("c.ab")), 0u);
  // The local list keeps the built-in content.
  EXPECT_EQ(AssetDownLoadMgr::Ins()->GetLocalMD5File()->Version().versionCode, 1);
}

TEST_F(ContentUpdate, QuittingMidFileStopsTheReadAndDeletesThePartial) {
  BuiltIn(1, {});
  const std::string bytes(8192, 'z');
  ServerList(Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5(bytes)}})));
  ServerBundle("a.ab", bytes, LoopbackServer::Fault::HoldAfter(2048));
  std::optional<ReturnColde> result;
  // Run would block until the result, but the quit has to come in the middle of the file, so the
  // check is started by hand and the loop turned in two stages.
  AssetDownLoadMgr::Ins()->CheckDownload([&](ReturnColde r) { result = r; });
  const fs::path partial = LocalDir() / "a.abTemp";
  // The existence check goes first because file_size throws for a missing file. At 2048 bytes all
  // that the server sends before it holds has been written.
  ASSERT_TRUE(RunUntil([&] { return fs::exists(partial) && fs::file_size(partial) == 2048; }));
  HttpRequest::Application_quitting();
  // Release has to follow the quit. The other way round, the remaining 6144 bytes could arrive and
  // complete the download before the flag is set.
  server.Release();
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result, ReturnColde::Fail);
  EXPECT_FALSE(fs::exists(partial));
  EXPECT_FALSE(fs::exists(LocalDir() / "a.ab"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "退出游戏"));
}

TEST_F(ContentUpdate, TheApplicationsQuitReachesARunningDownload) {
  auto dic = std::make_shared<Tovik::MD5Dic>();
  dic->InsertOrAssign("a.ab", Md5("a"));
  // Holds the answer before the first body byte, so the download is surely still running when the
  // application quits. Calling DownLoadAssetsAsync directly leaves the lists out of it.
  ServerBundle("a.ab", "a", LoopbackServer::Fault::HoldAfter(0));
  std::optional<ReturnColde> result;
  HttpRequest::DownLoadAssetsAsync(dic, [&](ReturnColde r) { result = r; });
  ASSERT_TRUE(RunUntil([&] { return server.Count("GET", BundlePath("a.ab")) == 1; }));
  engine.Quit();  // quit callbacks, then the workers drain and the posted result runs
  server.Release();
  // No RunUntil here: Quit has already delivered the result. The server was still holding the body
  // then, so the read had to end because of the quit and not because data came.
  EXPECT_EQ(result, ReturnColde::Fail);
  EXPECT_TRUE(HttpRequest::m_gameQuite);
}

TEST_F(ContentUpdate, OversizedListsAndBodiesBeyondTheirLengthAreRefused) {
  BuiltIn(1, {});
  // A list longer than 1 MiB is not even fetched.
  ServerList(std::string((1 << 20) + 1, ' '));
  EXPECT_EQ(Run(), ReturnColde::ServerError);
  // The body is 1,048,577 bytes, one over the limit. Only its length is queried; the GET is never
  // sent.
  EXPECT_EQ(server.Count("GET", std::string(kFolder) + "/MD5File.txt"), 0u);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "读取Server MD5File错误 ："));

  // A list whose body runs past the length its HEAD gave.
  const std::string list = Tovik::jsonrecord::Text(List(2, {{"a.ab", Md5("a")}}));
  // The HEAD gives the length of the plain list and the GET sends 100 spaces more. Trailing spaces
  // do not break JSON, so it is the length that causes the refusal.
  ServerList(list, LoopbackServer::Fault::GetBody(list + std::string(100, ' ')));
  EXPECT_EQ(Run(), ReturnColde::ServerError);

  // A bundle body longer than its length: refused, nothing kept.
  ServerList(list);
  // The announced length is 1, the body has 10 bytes. Cut to its first byte it would even match
  // the digest of "a", so the surplus itself must lead to the refusal.
  ServerBundle("a.ab", "a", LoopbackServer::Fault::GetBody("a and more"));
  EXPECT_EQ(Run(), ReturnColde::Fail);
  EXPECT_FALSE(fs::exists(LocalDir() / "a.abTemp"));
  EXPECT_FALSE(fs::exists(LocalDir() / "a.ab"));
}

TEST_F(ContentUpdate, AnEmptySetAnswersDontNeedUpdateAtOnce) {
  std::vector<ReturnColde> results;
  HttpRequest::DownLoadAssetsAsync(std::shared_ptr<Tovik::MD5Dic>(), [&](ReturnColde r) { results.push_back(r); });
  HttpRequest::DownLoadAssetsAsync(std::make_shared<Tovik::MD5Dic>(), [&](ReturnColde r) { results.push_back(r); });
  // A null set and an empty one are treated alike. The callback runs inside the call, so the
  // results are there without turning the loop.
  EXPECT_THAT(results, ::testing::ElementsAre(ReturnColde::DontNeedUpdate, ReturnColde::DontNeedUpdate));
}

TEST_F(ContentUpdate, ServerNamesThatLeaveTheBundleFolderAreRefusedAndNothingIsWritten) {
  BuiltIn(1, {});
  testsupport::WriteFile(root / "persistent" / "PlayerData.data", "the save");
  // Covers a parent path, a subfolder, an absolute path, percent-encoded dots, the bare parent
  // name and a backslash as separator.
  for (const char* name : {"../PlayerData.data", "a/b.ab", "/etc/x", "%2e%2e", "..", "a\\b.ab"}) {
    SCOPED_TRACE(name);
    // The valid ok.ab stands in the same list to show that one bad name refuses the whole list,
    // before any bundle is fetched.
    ServerList(Tovik::jsonrecord::Text(List(2, {{"ok.ab", Md5("ok")}, {name, Md5("evil")}})));
    ServerBundle("ok.ab", "ok");
    EXPECT_EQ(Run(), ReturnColde::Fail);
    EXPECT_EQ(BundleGets(), 0u);
    EXPECT_FALSE(fs::exists(LocalDir() / "ok.ab"));

    // Handed straight to the download, the name is refused there too.
    auto dic = std::make_shared<Tovik::MD5Dic>();
    dic->InsertOrAssign(name, Md5("evil"));
    std::optional<ReturnColde> result;
    HttpRequest::DownLoadAssetsAsync(dic, [&](ReturnColde r) { result = r; });
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result, ReturnColde::Fail);
  }
  EXPECT_EQ(testsupport::ReadFile(root / "persistent" / "PlayerData.data"), "the save");
  // The first run saved the built-in list here, which accounts for the one entry. Any bundle or
  // partial would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(LocalDir()), fs::directory_iterator()), 1);  // the local list only
  EXPECT_EQ(BundleGets(), 0u);
}

TEST_F(ContentUpdate, ARunIsRefusedWhileAnotherIsActiveAndFreedWhenTheManagerGoes) {
  BuiltIn(1, {{"a.ab", "alpha"}});
  std::vector<ReturnColde> results;
  AssetDownLoadMgr* mgr = AssetDownLoadMgr::Ins();
  mgr->CheckDownload([&](ReturnColde r) { results.push_back(r); });  // waits on its copy
  log.Clear();
  mgr->CheckDownload([&](ReturnColde r) { results.push_back(r); });
  // The second call gets its Fail inside the call, without a turn of the loop. The log was cleared
  // in between, so the single Error entry belongs to this refusal.
  EXPECT_THAT(results, ::testing::ElementsAre(ReturnColde::Fail));
  EXPECT_EQ(log.Count(engine::LogType::Error), 1u);

  engine::DestroyImmediate(mgr->object());  // stops the run with its object
  EXPECT_FALSE(AssetDownLoadMgr::IsRunning());
  EXPECT_EQ(Run(), ReturnColde::ServerError);
  // The first run's callback never came, neither on destruction nor while the later Run turned the
  // loop. That run also shows that Ins() gives a usable manager again.
  EXPECT_THAT(results, ::testing::SizeIs(1));
}

}  // namespace
