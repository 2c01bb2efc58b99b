#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/nrbf/Schema.hpp"

namespace Tovik {

// Where the network services reach and how much they accept: the built-in
// settings asset "ModulesAssets/NetSetting" (a JSON object with these keys;
// keys it leaves out keep these defaults).
class NetSetting {
 public:
  std::string contentBaseUrl = "https://content.plazakeeper.example/";  // the content server's base address
  std::string contentUpdateFolder = "Update";                           // its update folder
  std::string giftCodeHost = "msg.plazakeeper.example";                 // the message server
  int32_t giftCodePort = 8080;
  int64_t maxServerListBytes = 1 << 20;
  int64_t maxBundleBytes = int64_t{512} << 20;
  int64_t maxGiftReplyBytes = 64 << 10;
  // Plain http to 127.0.0.1 only while this is on (the tests' loopback servers).
  bool allowLoopbackHttp = false;

  // Any thread: a copy of the settings, loaded on first use (defaults, with an
  // error log, when the asset is missing or broken).
  static NetSetting Get();
  // Replaces the settings (tests); none: the next Get loads the asset again.
  static void Set(std::optional<NetSetting> setting);

  static constexpr std::string_view kAssetPath = "ModulesAssets/NetSetting";
};

}  // namespace Tovik

template <>
struct engine::nrbf::Schema<Tovik::NetSetting> {
  using T = Tovik::NetSetting;
  static constexpr std::string_view kName = "NetSetting";
  static constexpr auto kMembers = std::make_tuple(
      Field("contentBaseUrl", &T::contentBaseUrl), Field("contentUpdateFolder", &T::contentUpdateFolder),
      Field("giftCodeHost", &T::giftCodeHost), Field("giftCodePort", &T::giftCodePort),
      Field("maxServerListBytes", &T::maxServerListBytes), Field("maxBundleBytes", &T::maxBundleBytes),
      Field("maxGiftReplyBytes", &T::maxGiftReplyBytes), Field("allowLoopbackHttp", &T::allowLoopbackHttp));
};
