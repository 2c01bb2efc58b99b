#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/media/AudioClip.hpp"
#include "engine/scene/Object.hpp"

namespace Tovik {

// The bundle loads of the UI manager (panel templates), the audio manager
// (clips) and the localisation (language texts): AssetMgr.LoadAsset<T>(bundle,
// asset) and AssetMgr.ForceUnloadAsset(bundle). They meet here until the
// asset manager's bundle loader lands, which then installs itself as the
// source; tests install their own. Without a source nothing is found.
class BundleAssets {
 public:
  struct Source {
    // A template (an object outside every scene), or null.
    std::function<engine::Object*(const std::string& bundle, const std::string& asset)> LoadTemplate;
    std::function<engine::AudioClip*(const std::string& bundle, const std::string& asset)> LoadClip;
    // A text asset's content.
    std::function<std::optional<std::string>(const std::string& bundle, const std::string& asset)> LoadText;
    // Closes a bundle; nothing when it is not open.
    std::function<void(const std::string& bundle)> ForceUnloadAsset;
  };

  // An empty source puts back the default (nothing is found).
  static void SetSource(Source source);

  static engine::Object* LoadTemplate(const std::string& bundle, const std::string& asset);
  static engine::AudioClip* LoadClip(const std::string& bundle, const std::string& asset);
  static std::optional<std::string> LoadText(const std::string& bundle, const std::string& asset);
  static void ForceUnloadAsset(const std::string& bundle);
};

}  // namespace Tovik
