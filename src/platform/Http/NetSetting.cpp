/*
 * Keeps one process-wide copy of the network settings, read from the JSON asset on first use and
 * handed out by value under a single mutex.
 */
#include "platform/Http/NetSetting.hpp"

#include <mutex>

#include "engine/base/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "platform/Http/JsonRecord.hpp"

namespace Tovik {

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::optional<NetSetting>& Cached() {
  static std::optional<NetSetting> cached;
  return cached;
}

NetSetting Load() {
  const std::optional<std::string> text = engine::Resources::LoadText(NetSetting::kAssetPath);
  if (!text) {
    engine::Log::Error("找不到网络配置文件：" + std::string(NetSetting::kAssetPath));
    return {};
  }
  std::string why;
  std::shared_ptr<NetSetting> setting = jsonrecord::Parse<NetSetting>(*text, why);
  if (!setting) {
    engine::Log::Error("网络配置文件错误：" + why);
    return {};
  }
  return *setting;
}

}  // namespace

NetSetting NetSetting::Get() {
  std::lock_guard guard(Lock());
  // Loading happens with the mutex held, so threads arriving together wait for one load. A failed
  // load is cached as plain defaults too.
  if (!Cached()) Cached() = Load();
  return *Cached();
}

void NetSetting::Set(std::optional<NetSetting> setting) {
  std::lock_guard guard(Lock());
  Cached() = std::move(setting);
}

}  // namespace Tovik
