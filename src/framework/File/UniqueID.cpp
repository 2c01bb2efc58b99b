/*
 * Builds identifier strings from one process-wide source that is set from outside. Getters that
 * need it take their own shared copy under the mutex and query it with the lock released, so a
 * source replaced meanwhile stays alive until the call ends.
 */
#include "framework/File/UniqueID.hpp"

#include <mutex>

namespace Tovik {

namespace {

std::mutex gMutex;
std::shared_ptr<const IDeviceIdSource> gSource;

std::shared_ptr<const IDeviceIdSource> Source() {
  std::lock_guard lock(gMutex);
  return gSource;
}

}  // namespace

void UniqueID::SetSource(std::shared_ptr<const IDeviceIdSource> source) {
  std::lock_guard lock(gMutex);
  gSource = std::move(source);
}

std::string UniqueID::GetUniqueID() { return GetAndroidUniqueID(); }

std::string UniqueID::GetAndroidUniqueID() {
  const auto source = Source();
  return "::" + (source ? source->DeviceUniqueIdentifier() : std::string());
}

std::string UniqueID::GetMacAddress() {
  const auto source = Source();
  if (!source) return "";
  static const char kHex[] = "0123456789ABCDEF";
  for (const auto& iface : source->NetworkInterfaces()) {
    if (iface.description != "en0" && iface.hardwareAddress.empty()) continue;
    std::string text;
    for (uint8_t b : iface.hardwareAddress) {
      // High nibble first, so byte 0x0A gives "0A" and a small byte keeps its leading zero.
      text += kHex[b >> 4];
      text += kHex[b & 15];
    }
    return text;
  }
  return "";
}

std::string UniqueID::GetAndroidID() {
  const auto source = Source();
  return source ? source->AndroidSecureSetting("android_id") : std::string();
}

}  // namespace Tovik
