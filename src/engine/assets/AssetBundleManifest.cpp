/*
 * Answers dependency questions from a validated manifest. The constructor checks the data and maps
 * each key to its position; a query lowers the case of its key, finds that position and follows
 * dependency numbers, which are positions in the same bundle list. Results hold copies of the
 * keys, so they stay valid after the manifest is gone.
 */
#include "engine/assets/AssetBundleManifest.hpp"

#include <stdexcept>

#include "engine/assets/AssetName.hpp"
#include "engine/assets/BundleCodec.hpp"

namespace engine::assets {

AssetBundleManifest::AssetBundleManifest(ManifestData data) : data_(std::move(data)) {
  std::string why;
  // The queries index bundles by dependency number without a bounds test, so bad data has to stop
  // here.
  if (!detail::CheckManifest(data_, why)) throw std::invalid_argument("manifest: " + why);
  for (size_t i = 0; i < data_.bundles.size(); ++i) index_.emplace(data_.bundles[i].key, i);
}

std::optional<AssetBundleManifest> AssetBundleManifest::FromBundle(const BundleFile& bundle, std::string* error) {
  auto data = bundle.ReadManifest(kManifestAssetName);
  if (!data) {
    if (error) *error = "asset bundle: no manifest asset '" + std::string(kManifestAssetName) + "'";
    return std::nullopt;
  }
  // The bundle checked it when it was opened.
  return AssetBundleManifest(std::move(*data));
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(data_.bundles.size());
  for (const auto& b : data_.bundles) out.push_back(b.key);
  return out;
}

bool AssetBundleManifest::Contains(std::string_view key) const { return index_.count(LowerInvariant(key)) != 0; }

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view key) const {
  std::vector<std::string> out;
  const auto it = index_.find(LowerInvariant(key));
  if (it == index_.end()) return out;
  for (uint32_t d : data_.bundles[it->second].dependencies) out.push_back(data_.bundles[d].key);
  return out;
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view key) const {
  std::vector<std::string> out;
  const auto it = index_.find(LowerInvariant(key));
  if (it == index_.end()) return out;
  // Post-order walk without recursion; the graph has no cycle.
  std::vector<bool> listed(data_.bundles.size(), false);
  std::vector<std::pair<size_t, size_t>> stack{{it->second, 0}};
  // Marked when pushed, so a shared bundle is listed once. If a needs b and c, and b needs c, the
  // result for a is c, b.
  listed[it->second] = true;
  while (!stack.empty()) {
    auto& [b, next] = stack.back();
    const auto& deps = data_.bundles[b].dependencies;
    if (next == deps.size()) {
      // The bottom entry is the requested bundle itself, which is left out.
      if (stack.size() > 1) out.push_back(data_.bundles[b].key);
      stack.pop_back();
      continue;
    }
    // next is advanced before push_back, which may reallocate the stack and leave b and next
    // dangling.
    const uint32_t d = deps[next++];
    if (!listed[d]) {
      listed[d] = true;
      stack.push_back({d, 0});
    }
  }
  return out;
}

}  // namespace engine::assets
