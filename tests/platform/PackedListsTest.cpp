// The built-in lists and the network settings this build packed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/Encrypt/EncryptHelp.hpp"
#include "platform/ContentUpdate/MD5Info.hpp"
#include "platform/GameVersion/GameVersionMgr.hpp"
#include "platform/Http/JsonRecord.hpp"
#include "platform/Http/NetSetting.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kData = PLAZA_DATA_DIR;

TEST(PackedLists, TheBuiltInListNamesEveryPackedBundleFileWithItsDigest) {
  // The order is checked on the raw text, since the parsed record no longer shows it. One
  // assertion is enough for three keys: a missing key gives npos, the largest size_t, so a missing
  // "gameVersion" or "allowUpdateList" fails its less-than check below.
  const std::string text = testsupport::ReadFile(kData / "resources" / "MD5File.txt");
  // Keys in the list file's order.
  const size_t version = text.find("\"gameVersion\""), allow = text.find("\"allowUpdateList\""),
               dic = text.find("\"md5Dic\"");
  ASSERT_NE(dic, std::string::npos);
  EXPECT_LT(version, allow);
  EXPECT_LT(allow, dic);
  std::string why;
  auto list = Tovik::jsonrecord::Parse<Tovik::MD5Info>(text, why);
  ASSERT_TRUE(list) << why;
  ASSERT_TRUE(list->gameVersion && list->md5Dic);
  EXPECT_EQ(list->gameVersion->versionCode, 1);

  const fs::path bundles = kData / "streaming" / "AllAssetBundles" / "Andriod";
  std::vector<std::string> files, listed;
  for (const auto& entry : fs::directory_iterator(bundles)) files.push_back(entry.path().filename().string());
  // This direction checks that each listed name is a plain file name whose digest matches the
  // packed file. The comparison after the loop covers the other direction: a packed file the list
  // leaves out, or a listed name with no file, makes the two sets differ.
  for (const auto& [name, md5] : *list->md5Dic) {
    listed.push_back(name);
    EXPECT_TRUE(Tovik::IsPlainBundleName(name)) << name;
    EXPECT_EQ(md5, Tovik::EncryptHelp::GetMD5Hash((bundles / name).string())) << name;
  }
  // Directory iteration has no fixed order, hence the unordered match.
  EXPECT_THAT(listed, ::testing::UnorderedElementsAreArray(files));
  EXPECT_THAT(listed, ::testing::Contains("gamedatas.ab"));
}

TEST(PackedLists, TheBuiltInVersionRecordAndTheNetworkSettingsParse) {
  std::string why;
  auto record = Tovik::jsonrecord::Parse<Tovik::LocalGameVersion>(
      testsupport::ReadFile(kData / "resources" / "BuildInGameVersion.json"), why);
  ASSERT_TRUE(record) << why;
  EXPECT_EQ(record->GameVersion, 1);
  EXPECT_EQ(record->BundleVersion, 1);
  EXPECT_THAT(*record->AssetStageList, ::testing::ElementsAre(Tovik::AssetStage::Basic));

  // The text in why is passed in again, so a failure here prints what this second parse reported.
  auto setting = Tovik::jsonrecord::Parse<Tovik::NetSetting>(
      testsupport::ReadFile(kData / "resources" / "ModulesAssets" / "NetSetting.json"), why);
  ASSERT_TRUE(setting) << why;
  EXPECT_FALSE(setting->allowLoopbackHttp);  // shipped builds speak https only
  EXPECT_THAT(setting->contentBaseUrl, ::testing::StartsWith("https://"));
  EXPECT_EQ(setting->giftCodePort, 8080);
  // The two limits are 1048576 and 65536 bytes.
  EXPECT_EQ(setting->maxServerListBytes, 1 << 20);
  EXPECT_EQ(setting->maxGiftReplyBytes, 64 << 10);
}

}  // namespace
