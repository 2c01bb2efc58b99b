#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/BundleFile.hpp"
#include "engine/base/Handle.hpp"

namespace Tovik {

// Recorded when a bundle is first opened: whether releasing it also destroys
// what was loaded from it.
enum class AssetType { None = 0, Texture = 1 };

// One open bundle file and everything made from it so far, so that an unload
// can destroy those objects.
class AssetBundle {
 public:
  AssetBundle(std::string name, engine::assets::BundleFile file) : name_(std::move(name)), file_(std::move(file)) {}

  // The cache key, "touchad.ab".
  const std::string& name() const { return name_; }
  const engine::assets::BundleFile& file() const { return file_; }

  // The live object or asset loaded earlier under this (lower-case) name as
  // this asset class; a null handle otherwise.
  engine::Handle FindLoaded(std::string_view lowerName, int assetClass) const;
  void RememberLoaded(std::string lowerName, int assetClass, engine::Handle handle, bool isObject);
  // Made per call (the sprites of LoadTexture): destroyed with the rest.
  void RememberMade(engine::Handle handle, bool isObject);
  // With unloadAllLoadedObjects, every asset made from the bundle is unloaded
  // and every template destroyed; otherwise they stay and only the file goes.
  void Unload(bool unloadAllLoadedObjects);

 private:
  struct Loaded {
    std::string name;  // empty for objects made per call
    int assetClass;
    engine::Handle handle;
    bool isObject;
  };
  std::string name_;
  engine::assets::BundleFile file_;
  std::vector<Loaded> loaded_;
};

// A bundle in the reference-counted cache.
class AssetBundleCache {
 public:
  AssetBundleCache(std::unique_ptr<AssetBundle> bundle, AssetType type)
      : refenceCount(1), assetType(type), bundle_(std::move(bundle)) {}

  AssetBundle* Bundle() const { return bundle_.get(); }
  void SetBundle(std::unique_ptr<AssetBundle> bundle) { bundle_ = std::move(bundle); }

  int32_t refenceCount;
  AssetType assetType;
  // The keys of the direct dependencies this bundle holds one reference on,
  // from its opening until it is unloaded.
  std::vector<std::string> heldDependencies;

  void AddRefenceCount() { ++refenceCount; }
  int32_t GetRefenceCount() const { return refenceCount; }
  // Drops one reference; at 0 unloads the bundle (destroying its loaded
  // objects when the type is Texture) and answers true. Otherwise logs the
  // references left and answers false. False at once for a cleared bundle.
  bool Unload();
  // Unloads at once, with every loaded object, whatever the count and type.
  bool ForceUnload();

 private:
  std::unique_ptr<AssetBundle> bundle_;
};

}  // namespace Tovik
