#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetName.hpp"
#include "engine/assets/BundleFile.hpp"

namespace engine::assets {

// Every bundle of the build under its key ("name.ab") with its direct
// dependencies. The manifest bundle is the file named kRunTimePlatformName;
// it holds this as the asset kManifestAssetName. Lookups take a key in any
// letter case.
class AssetBundleManifest {
 public:
  AssetBundleManifest() = default;
  explicit AssetBundleManifest(ManifestData data);

  // The manifest asset of an opened manifest bundle; nullopt with a reason
  // when the bundle has none.
  static std::optional<AssetBundleManifest> FromBundle(const BundleFile& bundle, std::string* error = nullptr);

  // Every bundle key, in the manifest's order.
  std::vector<std::string> GetAllAssetBundles() const;
  bool Contains(std::string_view key) const;
  // Direct dependencies in the manifest's order; empty for an unknown key.
  std::vector<std::string> GetDirectDependencies(std::string_view key) const;
  // Every bundle the key needs, directly or not, each once, a bundle's own
  // dependencies before it (the order they can be opened in); the key itself
  // is not listed. Empty for an unknown key.
  std::vector<std::string> GetAllDependencies(std::string_view key) const;

  const ManifestData& Data() const { return data_; }

 private:
  ManifestData data_;  // checked: indexes in range, no cycle
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace engine::assets
