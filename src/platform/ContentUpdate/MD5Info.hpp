#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/OrderedMap.hpp"
#include "engine/nrbf/Schema.hpp"

namespace Tovik {

// The result of one content-update run (so spelled).
enum class ReturnColde : int32_t { DontNeedUpdate = 0, Complete = 1, ServerError = 2, Fail = 3 };
std::string_view ReturnColdeName(ReturnColde code);

class GameVersion {
 public:
  int32_t versionCode = 0;  // compared between the built-in and the local list
  int32_t bundleCode = 0;   // carried, not read
};

using MD5Dic = engine::OrderedMap<std::string, std::string>;

// One list of bundle files with the MD5 of each, as 32 lower-case hex digits.
class MD5Info {
 public:
  std::shared_ptr<GameVersion> gameVersion;
  engine::nrbf::ListRef<int32_t> allowUpdateList;  // carried, not read
  std::shared_ptr<MD5Dic> md5Dic;

  // A list read from outside may leave members out or null: they become empty.
  void FillMissing();
  GameVersion Version() const { return gameVersion ? *gameVersion : GameVersion{}; }
};

// A bundle name that names a file directly inside its folder: not empty, no
// longer than 255 bytes, only [A-Za-z0-9._-], and neither "." nor "..". Names
// in a server's list are outside input; anything else is refused.
bool IsPlainBundleName(std::string_view name);
// The name for a log line: non-printable bytes as \xNN, cut after 80 bytes.
std::string PrintableName(std::string_view name);

}  // namespace Tovik

template <>
struct engine::nrbf::Schema<Tovik::GameVersion> {
  using T = Tovik::GameVersion;
  static constexpr std::string_view kName = "GameVersion";
  static constexpr auto kMembers =
      std::make_tuple(Field("versionCode", &T::versionCode), Field("bundleCode", &T::bundleCode));
};

template <>
struct engine::nrbf::Schema<Tovik::MD5Info> {
  using T = Tovik::MD5Info;
  static constexpr std::string_view kName = "MD5Info";
  static constexpr auto kMembers =
      std::make_tuple(Field("gameVersion", &T::gameVersion), Field("allowUpdateList", &T::allowUpdateList),
                      Field("md5Dic", &T::md5Dic));
};
