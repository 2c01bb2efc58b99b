/*
 * Checks that resource names are resolved to files below a configured root and loaded as text or
 * bytes. The fixture builds a small tree on disk and points the process-wide Paths at it; the
 * tests then ask Resources by name without an extension. Names that leave the root, carry an
 * extension or match a folder must find nothing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Resources.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using engine::Paths;
using engine::Resources;

namespace {

// A resources root with a few files; restores the previous paths afterwards.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Paths::config();
    root_ = dir_.path() / "res";
    Put("Config/Shop.json", "{\"a\":1}");
    Put("Config/Shop.txt", "text wins only without json");
    Put("Lang/zh.txt", "你好");
    Put("Lang/zh.bytes", "bytes");
    Put("Bin/blob.bytes", std::string("\x00\x01\x02", 3));
    Put("Tpl/Panel.asset", "asset");
    Put("Other/readme.md", "not a resource extension");
    engine::files::CreateDirs(root_ / "Dir.json");  // a folder named like a resource
    // Put writes only below root_, so the file is created there and then moved out. It has a .txt
    // extension, so "../secret" would find it if parent steps were followed.
    Put("secret.txt", "outside");                   // beside the root, must stay out of reach
    fs::rename(root_ / "secret.txt", dir_.path() / "secret.txt");
    engine::PathConfig config;
    config.persistentDataPath = dir_.path() / "p";
    config.resourcesRoot = root_;
    Paths::Configure(config);
  }
  // Paths is shared by the whole process; without this, later tests would see this fixture's root.
  void TearDown() override { Paths::Configure(saved_); }

  void Put(const std::string& rel, const std::string& text) {
    fs::path p = root_ / rel;
    engine::files::CreateDirs(p.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Put
    // returns.
    std::ofstream(p, std::ios::binary) << text;
  }

  testsupport::TempDir dir_;
  fs::path root_;
  engine::PathConfig saved_;
};

}  // namespace

TEST_F(ResourcesTest, FindsByNameWithoutExtensionInFixedOrder) {
  struct Case {
    std::string name;
    std::optional<std::string> file;
  };
  const std::vector<Case> cases = {
      {"Config/Shop", "Config/Shop.json"},
      {"Lang/zh", "Lang/zh.txt"},
      {"Bin/blob", "Bin/blob.bytes"},
      {"Tpl/Panel", "Tpl/Panel.asset"},
      {"Config//Shop", "Config/Shop.json"},
      {"Other/readme", std::nullopt},
      {"Config/Shop.json", std::nullopt},  // names carry no extension
      {"Dir", std::nullopt},
      {"config/shop", std::nullopt},  // case matters
      {"../secret", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = Resources::FindFile(c.name);
    if (!c.file) {
      // The streamed part runs only on failure, so an empty result is not dereferenced.
      EXPECT_FALSE(got.has_value()) << c.name << " found " << got->string();
    } else {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(*got, root_ / *c.file) << c.name;
    }
  }
}

TEST_F(ResourcesTest, LoadsTextAndBytes) {
  EXPECT_EQ(Resources::LoadText("Lang/zh"), "你好");
  EXPECT_EQ(Resources::LoadBytes("Bin/blob"), (std::vector<uint8_t>{0, 1, 2}));
  EXPECT_FALSE(Resources::LoadText("../secret").has_value());
  EXPECT_FALSE(Resources::LoadBytes("Missing").has_value());
}

TEST_F(ResourcesTest, NothingLoadsWithoutARoot) {
  Paths::Configure({});
  EXPECT_FALSE(Resources::FindFile("Config/Shop").has_value());
}
