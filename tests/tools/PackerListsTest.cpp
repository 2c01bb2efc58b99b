// The packer's built-in lists for the content update.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Json.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "packer/Packer.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// The same content folder is packed twice into one output folder, with the note's text changed in
// between, so a digest left over from the first pack would fail the second round.
TEST(PackerLists, TheBuiltInListHoldsTheDigestOfEveryBundleFileAndTheBuildsVersionCodes) {
  testsupport::TempDir dir;
  const fs::path content = dir.path() / "content", out = dir.path() / "data";
  const fs::path bundles = out / "streaming" / "AllAssetBundles" / "Andriod";
  testsupport::WriteFile(content / "bundles" / "Alpha" / "note.txt", "first");
  packer::Options options;
  options.contentDir = content;
  options.outDir = out;
  options.key = static_cast<uint8_t>(Tovik::EncryptHelp::GetKey());
  options.versionCode = 4;
  options.bundleCode = 2;

  for (const char* note : {"first", "second"}) {
    SCOPED_TRACE(note);
    // The first round writes the same text again; the second changes it, and with it the bytes of
    // Alpha's bundle.
    testsupport::WriteFile(content / "bundles" / "Alpha" / "note.txt", note);
    const packer::Result result = packer::Pack(options);
    ASSERT_TRUE(result.ok);
    const std::optional<engine::JsonValue> list =
        engine::ParseJson(testsupport::ReadFile(out / "resources" / "MD5File.txt"));
    ASSERT_TRUE(list && list->IsObject());
    std::vector<std::string> keys;
    for (const auto& member : list->members) keys.push_back(member.first);
    // ElementsAre also checks the order of the members, not just their presence.
    EXPECT_THAT(keys, ::testing::ElementsAre("gameVersion", "allowUpdateList", "md5Dic"));
    EXPECT_EQ(list->Find("gameVersion")->Dump(), R"({"versionCode":4,"bundleCode":2})");
    EXPECT_EQ(list->Find("allowUpdateList")->Dump(), "[]");
    std::vector<std::string> names;
    for (const auto& [name, md5] : list->Find("md5Dic")->members) {
      names.push_back(name);
      // The digest is taken from the bundle as it lies on disk after the pack, not from its
      // source.
      EXPECT_EQ(md5.text, Tovik::EncryptHelp::GetMD5Hash((bundles / name).string())) << name;
    }
    // One authored folder gives three names: its own bundle in lower case, the table bundle though
    // no table exists, and the manifest bundle.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("alpha.ab", "gamedatas.ab", "Andriod"));
    // This file keeps version 1 and 1 although the options ask for 4 and 2.
    EXPECT_EQ(testsupport::ReadFile(out / "resources" / "BuildInGameVersion.json"),
              "{\"GameVersion\":1,\"BundleVersion\":1,\"AssetStageList\":[0]}\n");
  }
}

}  // namespace
