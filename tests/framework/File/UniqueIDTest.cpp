/*
 * Checks the id texts of UniqueID against a fake device handed to SetSource. That source is static
 * state shared by both tests, so each one wires its own device before it reads, and the fixture
 * clears it at the end. The default answers, read with no source, must therefore come before the
 * first SetSource call of their test.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.hpp"
#include "framework/File/UniqueID.hpp"

using Tovik::NetworkInterfaceInfo;
using Tovik::UniqueID;

namespace {

struct FakeDevice : Tovik::IDeviceIdSource {
  std::vector<NetworkInterfaceInfo> interfaces;
  std::string DeviceUniqueIdentifier() const override { return "device-42"; }
  std::vector<NetworkInterfaceInfo> NetworkInterfaces() const override { return interfaces; }
  std::string AndroidSecureSetting(std::string_view name) const override { return name == "android_id" ? "a1b2" : ""; }
};

struct UniqueIDTest : ::testing::Test {
  // A destructor runs even when an assertion failed, so the fake never stays wired for the next
  // test.
  ~UniqueIDTest() override { UniqueID::SetSource(nullptr); }
};

}  // namespace

TEST_F(UniqueIDTest, MacAddressOfTheFirstFittingInterface) {
  struct Case {
    const char* what;
    std::vector<NetworkInterfaceInfo> interfaces;
    const char* mac;
  };
  // In the second row lo has no bytes and is passed over, then eth0 gives two upper-case hex
  // digits per byte, so 0x0B keeps its leading zero. The wlan0 entry is never used.
  const Case cases[] = {
      {"none", {}, ""},
      {"first with an address", {{"lo", {}}, {"eth0", {0x00, 0x1A, 0xFF, 0x0B}}, {"wlan0", {1}}}, "001AFF0B"},
      {"en0 counts even without an address", {{"en0", {}}, {"eth0", {1}}}, ""},
      {"no interface has one", {{"lo", {}}}, ""},
  };
  for (const auto& c : cases) {
    auto device = std::make_shared<FakeDevice>();
    device->interfaces = c.interfaces;
    UniqueID::SetSource(device);
    EXPECT_EQ(UniqueID::GetMacAddress(), c.mac) << c.what;
  }
}

TEST_F(UniqueIDTest, IdTextsCarryNoHardwareAddressAndAreNeverLogged) {
  EXPECT_EQ(UniqueID::GetUniqueID(), "::");  // no source wired
  EXPECT_EQ(UniqueID::GetAndroidID(), "");

  auto device = std::make_shared<FakeDevice>();
  device->interfaces = {{"eth0", {0xAB, 0x01}}};
  UniqueID::SetSource(device);
  engine::LogCapture log;
  EXPECT_EQ(UniqueID::GetAndroidUniqueID(), "::device-42");
  EXPECT_EQ(UniqueID::GetUniqueID(), "::device-42");
  EXPECT_EQ(UniqueID::GetMacAddress(), "AB01");  // known locally, never in the id
  EXPECT_EQ(UniqueID::GetAndroidID(), "a1b2");
  EXPECT_EQ(UniqueID::GetIOSUniqueID(), "");
  EXPECT_TRUE(log.Entries().empty()) << log.Describe();
}
