#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

// The settings asset "ExcleSettingData" of the built-in resources: the asset
// names of the config tables stored without scrambling, as
// {"unEncryptSheetList": ["LanguageConfig", "RankName"]}.
class ExcleSetting {
 public:
  // None when the stored asset has no list; Instance() then gives it the defaults.
  std::optional<std::vector<std::string>> unEncryptSheetList;

  // The held asset; loaded from the resources on first use. A stored asset
  // without a list gets one holding "LanguageConfig" and "RankName".
  static ExcleSetting& Instance();
  // Replaces the held asset (none: the next Instance() loads it again).
  static void SetInstance(std::unique_ptr<ExcleSetting> setting);
  // The asset as stored in the resources, or none when it is missing or
  // unreadable (logged).
  static std::unique_ptr<ExcleSetting> GetExcleSettingInstance();

  // Exact, case-sensitive comparison with the plain list.
  bool IsUnencrypted(std::string_view assetName) const;

  static constexpr std::string_view kAssetName = "ExcleSettingData";
};

}  // namespace Tovik
