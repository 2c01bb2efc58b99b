/*
 * Packs and unpacks real archives in temporary folders, using libzip directly as the independent
 * second side. MakeZip builds the input for UnZip, including names and links that Zip itself would
 * not produce, and ReadZip opens what Zip wrote. Recorder stands in for a caller's callback object
 * and keeps the order of its calls. Log captures tell refused entries, which only warn, from
 * failures, which end the run with false and in part log an error.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/Log.hpp"
#include "framework/File/UnZip.hpp"
#include "framework/File/Zip.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogType;
using Tovik::UnZip;
using Tovik::ZipEntry;

namespace {

// Builds an archive with libzip directly, entry names taken as given.
void MakeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries,
             const char* password = nullptr) {
  // The ASSERT macros below return from the function they stand in, which is why this helper
  // returns void.
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, data] : entries) {
    // A trailing slash marks a folder entry, which has no data and skips the source, link and
    // encryption steps.
    if (name.ends_with("/")) {
      ASSERT_GE(zip_dir_add(z, name.c_str(), 0), 0) << name;
      continue;
    }
    // libzip reads the buffer only in zip_close and then releases it with free, so it must be a
    // malloc copy. The extra byte keeps the request above zero for empty data.
    auto* copy = static_cast<char*>(malloc(data.size() + 1));
    memcpy(copy, data.data(), data.size());
    zip_source_t* s = zip_source_buffer(z, copy, data.size(), 1);
    const bool link = name.starts_with("@");  // "@name": a symbolic link whose data is its target
    const std::string stored = link ? name.substr(1) : name;
    const zip_int64_t at = zip_file_add(z, stored.c_str(), s, 0);
    ASSERT_GE(at, 0) << name;
    if (link) {
      // For Unix entries the file mode sits in the upper 16 bits of the external attributes.
      // S_IFLNK there turns a plain entry into a link.
      ASSERT_EQ(zip_file_set_external_attributes(z, at, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16), 0);
    }
    if (password) {
      ASSERT_EQ(zip_file_set_encryption(z, at, ZIP_EM_AES_256, password), 0);
    }
  }
  // The archive is written here and not before, so errors in the sources or in the encryption can
  // surface at this point.
  ASSERT_EQ(zip_close(z), 0);
}

// name -> (compression method, content)
std::map<std::string, std::pair<int, std::string>> ReadZip(const fs::path& path) {
  std::map<std::string, std::pair<int, std::string>> out;
  int code = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
  // An archive that cannot be opened gives an empty map, so the callers' checks on the number of
  // entries fail instead of crashing.
  if (!z) return out;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, i, 0, &st);
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, i, 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    out[st.name] = {st.comp_method, data};
  }
  // Closes the archive without writing, which suits one that was only read.
  zip_discard(z);
  return out;
}

// Serves as the callback object of the static UnzipFile calls. An entry whose name equals refuse
// is answered with false, which makes the extraction skip it.
struct Recorder : UnZip {
  std::vector<std::string> calls;
  std::string refuse;
  bool OnPreUnzip(const ZipEntry& e) override {
    calls.push_back("pre " + e.name);
    return e.name != refuse;
  }
  void OnPostUnzip(const ZipEntry& e) override { calls.push_back("post " + e.name); }
  void OnFinished(bool result) override { calls.push_back(result ? "finished true" : "finished false"); }
};

}  // namespace

TEST(Zip, FolderBecomesAFlatStoredArchive) {
  testsupport::TempDir dir;
  testsupport::WriteFile(dir.path() / "in" / "a.txt", "alpha");
  testsupport::WriteFile(dir.path() / "in" / "sub" / "b.txt", "beta");
  // Has the same file name as the one in the parent folder, so the two collide once the folders
  // are flattened.
  testsupport::WriteFile(dir.path() / "in" / "sub" / "a.txt", "second a");
  const fs::path archive = dir.path() / "out.zip";

  LogCapture log;
  Tovik::Zip::ZipFile((dir.path() / "in").string(), archive.string());
  const auto entries = ReadZip(archive);
  // Three files go in and two entries come out, with the a.txt of the top folder kept.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at("a.txt"), (std::pair<int, std::string>{ZIP_CM_STORE, "alpha"}));
  EXPECT_EQ(entries.at("b.txt").second, "beta");
  // The flat archive has one "a.txt": the second is left out, with an error.
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "压缩文件夹出错：entry a.txt already in the archive"));

  // With the caller's stream, the archive appears only when the caller finishes it.
  const fs::path own = dir.path() / "own.zip";
  auto stream = Tovik::ZipOutputStream::Create(own.string(), 4);
  ASSERT_TRUE(stream);
  // The archive path is empty because the output goes to the given stream. ZipFile does not finish
  // that stream, so the caller can add more before calling Finish.
  Tovik::Zip::ZipFile((dir.path() / "in" / "sub").string(), "", stream.get());
  EXPECT_FALSE(fs::exists(own));
  ASSERT_TRUE(stream->Finish());
  EXPECT_EQ(ReadZip(own).size(), 2u);
}

TEST(Zip, FileListIsDeflatedOrNotWrittenAtAll) {
  testsupport::TempDir dir;
  // A long run of one letter shrinks well, so the deflate method recorded for this entry reflects
  // real compression.
  testsupport::WriteFile(dir.path() / "x" / "a.txt", std::string(4000, 'a'));
  testsupport::WriteFile(dir.path() / "b.txt", "b");
  const fs::path archive = dir.path() / "list.zip";
  Tovik::Zip::ZipFile({(dir.path() / "x" / "a.txt").string(), (dir.path() / "b.txt").string()}, archive.string());
  const auto entries = ReadZip(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries.at("a.txt"), (std::pair<int, std::string>{ZIP_CM_DEFLATE, std::string(4000, 'a')}));

  LogCapture log;
  // The existing b.txt comes first, so the failure happens after work has begun. The whole list is
  // given up and the target keeps its two earlier entries.
  Tovik::Zip::ZipFile({(dir.path() / "b.txt").string(), (dir.path() / "missing.txt").string()}, archive.string());
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "压缩文件夹出错：no such file"));
  EXPECT_EQ(ReadZip(archive).size(), 2u);  // the earlier archive is untouched
}

TEST(UnZip, ExtractsFromFileBytesAndStreamWithCallbacks) {
  testsupport::TempDir dir;
  const fs::path archive = dir.path() / "a.zip";
  MakeZip(archive,
          {{"top.txt", "top"}, {"folder/", ""}, {"folder/inner.txt", std::string(3000, 'i')}, {"skip.txt", "s"}});
  const std::string bytes = testsupport::ReadFile(archive);

  // The same archive goes through the path, byte vector and stream overloads, each into its own
  // folder, and must give the same files and the same calls.
  for (int form = 0; form < 3; ++form) {
    const fs::path out = dir.path() / ("out" + std::to_string(form));
    Recorder r;
    r.refuse = "skip.txt";
    bool ok = false;
    // Made anew in each round, because extraction moves the read position.
    std::istringstream stream(bytes);
    if (form == 0) ok = UnZip::UnzipFile(archive.string(), out.string(), "", &r);
    if (form == 1) ok = UnZip::UnzipFile(std::vector<uint8_t>(bytes.begin(), bytes.end()), out.string(), "", &r);
    if (form == 2) ok = UnZip::UnzipFile(&stream, out.string(), "", &r);
    ASSERT_TRUE(ok) << form;
    EXPECT_EQ(testsupport::ReadFile(out / "top.txt"), "top") << form;
    EXPECT_EQ(testsupport::ReadFile(out / "folder" / "inner.txt"), std::string(3000, 'i')) << form;
    EXPECT_FALSE(fs::exists(out / "skip.txt")) << form;
    // Folder entries and refused entries get a pre call but no post call, so post means that a
    // file was written. Refusing an entry does not fail the run: the last call still reports true.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"pre top.txt", "post top.txt", "pre folder/", "pre folder/inner.txt",
                                                 "post folder/inner.txt", "pre skip.txt", "finished true"}))
        << form;
  }
  EXPECT_TRUE(UnZip::UnzipFile(archive.string(), (dir.path() / "plain").string()));  // no callback object
}

TEST(UnZip, EntriesLeavingTheOutputFolderAreNeverWritten) {
  testsupport::TempDir dir;
  const fs::path archive = dir.path() / "evil.zip";
  // The first six names would leave the output folder: by parent steps, by an absolute path, by
  // backslashes, by a drive letter, or by being the parent itself. The last two stay inside, and
  // "..name.txt" shows that only a whole ".." part counts.
  MakeZip(archive, {{"../escape1.txt", "x"},
                    {"a/../../escape2.txt", "x"},
                    {"/tmp/escape3.txt", "x"},
                    {"..\\escape4.txt", "x"},
                    {"C:\\escape5.txt", "x"},
                    {"..", "x"},
                    {"ok/fine.txt", "fine"},
                    {"ok/..name.txt", "dots in a name are fine"}});
  // Two levels down, so that a file one level above the output, such as deep/escape2.txt, would
  // still be inside the temporary folder and be found by the walk below.
  const fs::path out = dir.path() / "deep" / "out";
  LogCapture log;
  ASSERT_TRUE(UnZip::UnzipFile(archive.string(), out.string()));
  EXPECT_EQ(testsupport::ReadFile(out / "ok" / "fine.txt"), "fine");
  EXPECT_TRUE(fs::exists(out / "ok" / "..name.txt"));
  // One warning for each of the six refused names, while the run as a whole still succeeds.
  EXPECT_EQ(log.Count(LogType::Warning), 6u) << log.Describe();
  // Nothing anywhere in the temporary folder but the archive and the two files.
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 3u);
  // An absolute name would land outside the walked folder and needs its own check.
  EXPECT_FALSE(fs::exists("/tmp/escape3.txt"));
}

TEST(UnZip, FailuresFinishWithFalse) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::function<bool(Recorder&)> run;
    bool logs;
  };
  const std::string out = (dir.path() / "out").string();
  // Unusable arguments (an empty path or a null stream) end the run without a log entry, while an
  // archive that cannot be opened or read logs an error. The explicit std::string, vector and
  // istream types pick the overload.
  const Case cases[] = {
      {"missing archive", [&](Recorder& r) { return UnZip::UnzipFile((dir.path() / "no.zip").string(), out, "", &r); },
       true},
      {"empty archive path", [&](Recorder& r) { return UnZip::UnzipFile(std::string(), out, "", &r); }, false},
      {"empty output path", [&](Recorder& r) { return UnZip::UnzipFile(std::vector<uint8_t>{1}, "", "", &r); }, false},
      {"garbage bytes",
       [&](Recorder& r) {
         return UnZip::UnzipFile(std::vector<uint8_t>{'P', 'K', 3}, out, "", &r);
       },
       true},
      {"null stream", [&](Recorder& r) { return UnZip::UnzipFile(static_cast<std::istream*>(nullptr), out, "", &r); },
       false},
  };
  for (const auto& c : cases) {
    LogCapture log;
    Recorder r;
    EXPECT_FALSE(c.run(r)) << c.what;
    // Exactly one call is expected: OnFinished is reached even when no entry was looked at, so a
    // waiting caller always gets its answer in these cases.
    EXPECT_EQ(r.calls, std::vector<std::string>{"finished false"}) << c.what;
    EXPECT_EQ(log.ContainsSubstring(LogType::Error, "[ZipUtility.UnzipFile]: "), c.logs) << c.what << log.Describe();
  }
}

TEST(UnZip, PasswordProtectedEntries) {
  // AES support is a build option of libzip, so the test is skipped where the archive could not be
  // made.
  if (!zip_encryption_method_supported(ZIP_EM_AES_256, 1)) GTEST_SKIP() << "libzip built without AES";
  testsupport::TempDir dir;
  const fs::path archive = dir.path() / "locked.zip";
  MakeZip(archive, {{"secret.txt", "hidden"}}, "pw");
  EXPECT_TRUE(UnZip::UnzipFile(archive.string(), (dir.path() / "a").string(), "pw"));
  EXPECT_EQ(testsupport::ReadFile(dir.path() / "a" / "secret.txt"), "hidden");
  LogCapture log;
  // Opening the archive needs no password, so a wrong one shows up when the entry is read, and it
  // fails the whole run instead of skipping the entry.
  EXPECT_FALSE(UnZip::UnzipFile(archive.string(), (dir.path() / "b").string(), "wrong"));
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "[ZipUtility.UnzipFile]: "));
}

TEST(UnZipCallBack, ActionHearsTheRealResult) {
  testsupport::TempDir dir;
  std::vector<bool> results;
  // The lambda holds results by reference, so the vector is declared before the callback and
  // outlives it.
  Tovik::UnZipCallBack callback([&](bool ok) { results.push_back(ok); });
  const fs::path archive = dir.path() / "a.zip";
  MakeZip(archive, {{"x.txt", "x"}});
  LogCapture log;
  UnZip::UnzipFile(archive.string(), (dir.path() / "out").string(), "", &callback);
  // The same object serves a second run, so it must report that run's own result and not the
  // earlier one.
  UnZip::UnzipFile((dir.path() / "missing.zip").string(), (dir.path() / "out").string(), "", &callback);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
  EXPECT_EQ(log.Messages(LogType::Error).front(), "解压完成");
  Tovik::UnZipCallBack silent(nullptr);
  silent.OnFinished(true);  // no action: only the message
}

TEST(Zip, FolderRoundTripsThroughUnzipAndAnUnreadableFolderLeavesNoArchive) {
  testsupport::TempDir dir;
  // The binary content starts with a zero byte, so its length is given explicitly; without it the
  // string would be empty. The three file names differ, so flattening loses none of them.
  const std::map<std::string, std::string> files = {
      {"a.txt", "alpha"}, {"sub/b.bin", std::string("\0\1\2\xff", 4)}, {"sub/deeper/c.txt", std::string(5000, 'c')}};
  for (const auto& [name, data] : files) testsupport::WriteFile(dir.path() / "in" / name, data);
  const fs::path archive = dir.path() / "round.zip";
  engine::LogCapture log;
  Tovik::Zip::ZipFile((dir.path() / "in").string(), archive.string());
  ASSERT_TRUE(UnZip::UnzipFile(archive.string(), (dir.path() / "out").string()));
  for (const auto& [name, data] : files) {
    EXPECT_EQ(testsupport::ReadFile(dir.path() / "out" / fs::path(name).filename()), data)
        << name;  // the archive is flat
  }
  // Checked before the missing folder is tried, because the same capture then receives that error.
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();

  const fs::path none = dir.path() / "none.zip";
  Tovik::Zip::ZipFile((dir.path() / "missing").string(), none.string());
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "压缩文件夹出错："));
  EXPECT_FALSE(fs::exists(none));
}

TEST(UnZip, LinksLeavingTheOutputFolderAreRefusedAndNothingIsWrittenThroughThem) {
  testsupport::TempDir dir;
  // Lies beside the output folder, so "../../outside" written in a link in out/sub reaches it.
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(outside);
  const fs::path out = dir.path() / "out";
  fs::create_directories(out / "sub");
  // A link already in the folder that points out of it.
  fs::create_directory_symlink(outside, out / "planted");

  const fs::path archive = dir.path() / "links.zip";
  // The order matters, because later entries pass through links made by earlier ones. As plain
  // text, sub/back/../.. ends at the output folder, but back leads to that folder, so the two
  // steps up end two levels above it. The link named inside is allowed although its target is only
  // extracted later.
  MakeZip(archive, {{"@up", ".."},
                    {"@abs", outside.string()},
                    {"@sub/sneaky", "../../outside"},
                    {"@sub/back", ".."},         // the folder itself: allowed
                    {"@sub/hop", "back/../.."},  // looks inside as written, leaves once back is followed
                    {"planted/escape.txt", "x"},
                    {"sub/back/through.txt", "inside"},
                    {"@inside", "sub/real.txt"},
                    {"sub/real.txt", "real"},
                    {"@sub/back2", "../sub"},
                    {"sub/back2/again.txt", "again"}});
  LogCapture log;
  ASSERT_TRUE(UnZip::UnzipFile(archive.string(), out.string()));
  EXPECT_TRUE(fs::is_empty(outside));
  for (const char* refused : {"up", "abs", "sub/sneaky", "sub/hop"}) {
    // symlink_status looks at the entry itself and does not follow it, so even a link with a
    // missing target would be noticed.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(out / refused))) << refused;
    EXPECT_TRUE(log.ContainsSubstring(LogType::Warning, std::string("outside the output folder: ") + refused));
  }
  EXPECT_TRUE(log.ContainsSubstring(LogType::Warning, "outside the output folder: planted/escape.txt"));
  EXPECT_TRUE(fs::is_symlink(out / "sub" / "back"));
  // sub/back leads to the output folder, so sub/back/through.txt lands at its top. In the same way
  // sub/back2 leads to sub, where again.txt ends up.
  EXPECT_EQ(testsupport::ReadFile(out / "through.txt"), "inside");
  EXPECT_EQ(testsupport::ReadFile(out / "inside"), "real");
  EXPECT_EQ(testsupport::ReadFile(out / "sub" / "again.txt"), "again");
}
