/*
 * Checks the lock that gives a data folder one holder and the clean-up of temporary files left in
 * it, both on a real temporary folder. The lock lasts as long as the FolderLock object that owns
 * it and follows that object when it is moved. The clean-up goes by file name, file type and age
 * together.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Files.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

// The lock belongs to one holder at a time, and comes free when it is dropped.
TEST(FolderLock, OneHolderAtATime) {
  testsupport::TempDir dir;
  std::string error;
  std::optional<engine::FolderLock> first = engine::FolderLock::Take(dir.path(), &error);
  ASSERT_TRUE(first.has_value()) << error;
  EXPECT_FALSE(engine::FolderLock::Take(dir.path(), &error).has_value());
  EXPECT_EQ(error, "another copy of the game is running on it");
  engine::FolderLock moved = std::move(*first);
  // Destroying the moved-from object must not release the lock, which now belongs to moved.
  first.reset();
  EXPECT_FALSE(engine::FolderLock::Take(dir.path()).has_value()) << "a moved lock is still held";
  { engine::FolderLock gone = std::move(moved); }
  // The inner block has ended and destroyed the last owner, so the folder can be locked again.
  EXPECT_TRUE(engine::FolderLock::Take(dir.path()).has_value());
  EXPECT_FALSE(engine::FolderLock::Take(dir.path() / "missing", &error).has_value());
  EXPECT_NE(error.find("cannot open the lock file"), std::string::npos) << error;
}

// Only an atomic write's temporaries older than the start go; newer ones (this run's
// writes in progress) and every other file stay.
TEST(RemoveStaleTemporaries, RemovesOnlyOldTemporaryFiles) {
  testsupport::TempDir dir;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  struct Case {
    const char* name;
    bool old;
    bool removed;
  };
  // A removable name needs a leading dot and an ending of .tmp, digits, an underscore and digits.
  // The old files that stay each break one part of that.
  const Case cases[] = {
      {".PlayerData.data.tmp4242_0", true, true},
      {".PlayerBackUpData.data.tmp1_17", true, true},
      {".PlayerData.data.tmp4242_1", false, false},  // written after the start
      {"PlayerData.data", true, false},
      {".PlayerData.data.tmp", true, false},
      {".PlayerData.data.tmpx_1", true, false},
      {".PlayerData.data.tmp12_", true, false},
      {"notes.tmp1_2", true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine::files::WriteAtomic(dir.path() / c.name, std::string_view("x")));
    if (c.old) fs::last_write_time(dir.path() / c.name, old);
  }
  // Its name and age both match, so being a folder is all that saves it.
  fs::create_directories(dir.path() / ".folder.tmp1_1");
  fs::last_write_time(dir.path() / ".folder.tmp1_1", old);
  // The cut-off lies between the hour-old files and those just written.
  const auto before = fs::file_time_type::clock::now() - std::chrono::minutes(1);

  EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path(), before), 2u);
  for (const Case& c : cases) EXPECT_EQ(engine::files::Exists(dir.path() / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir.path() / ".folder.tmp1_1")) << "folders are never removed";
  EXPECT_EQ(engine::RemoveStaleTemporaries(dir.path() / "missing", before), 0u);
}
