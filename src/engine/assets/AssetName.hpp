#pragma once

#include <string>
#include <string_view>

namespace engine::assets {

// Folder of the shipped bundles below the streaming assets, the platform word
// (kept as the game spells it; it is also the manifest bundle's file name),
// the manifest asset and the bundle file extension.
inline constexpr std::string_view kAssetBundleFolder = "AllAssetBundles";
inline constexpr std::string_view kRunTimePlatformName = "Andriod";
inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";
inline constexpr std::string_view kBundleExtension = ".ab";

// Culture-independent lower case: the simple lower-case mapping of ASCII,
// Latin-1, Latin Extended-A, Greek, Cyrillic and fullwidth Latin letters; every
// other character (and any byte that is not valid UTF-8) is kept as it is. The
// same name gives the same key on every machine, whatever its locale.
std::string LowerInvariant(std::string_view utf8);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// A bundle's cache key and file name: the lower-case name plus ".ab".
std::string BundleKey(std::string_view bundleName);

}  // namespace engine::assets
