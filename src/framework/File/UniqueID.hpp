#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

struct NetworkInterfaceInfo {
  std::string description;
  std::vector<uint8_t> hardwareAddress;
};

// What the device id is built from. The app wires the engine's device and
// app info here; without a source every part is empty.
class IDeviceIdSource {
 public:
  virtual ~IDeviceIdSource() = default;
  virtual std::string DeviceUniqueIdentifier() const = 0;
  // In the system's order.
  virtual std::vector<NetworkInterfaceInfo> NetworkInterfaces() const = 0;
  // An Android secure setting by name ("android_id"); "" elsewhere.
  virtual std::string AndroidSecureSetting(std::string_view name) const = 0;
};

class UniqueID {
 public:
  static void SetSource(std::shared_ptr<const IDeviceIdSource> source);

  static std::string GetUniqueID();
  // "::" + the device identifier. The id is made to be sent, so the place
  // between the colons, once a hardware address, stays empty: hardware
  // addresses are never logged or sent. The id itself is never logged.
  static std::string GetAndroidUniqueID();
  // The address, as upper-case hex digits with no separators, of the first
  // interface described "en0" or having an address; "" when none has. For
  // local use only: it is not part of any id.
  static std::string GetMacAddress();
  static std::string GetIOSUniqueID() { return ""; }
  static std::string GetAndroidID();
};

}  // namespace Tovik
