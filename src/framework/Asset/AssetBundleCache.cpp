/*
 * Counts the references on an open bundle and remembers what was made from it, so that the last
 * release can destroy those things or leave them alive. Handles are kept instead of pointers, so
 * something destroyed elsewhere simply stops being found.
 */
#include "framework/Asset/AssetBundleCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/media/Asset.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

engine::Handle AssetBundle::FindLoaded(std::string_view lowerName, int assetClass) const {
  for (const Loaded& l : loaded_) {
    // The empty-name test keeps per-call objects from ever matching, even for an empty lowerName.
    if (l.name.empty() || l.assetClass != assetClass || l.name != lowerName) continue;
    const bool alive = l.isObject ? engine::Ref<engine::Object>::FromHandle(l.handle).IsAlive()
                                  : engine::Ref<engine::Asset>::FromHandle(l.handle).IsAlive();
    if (alive) return l.handle;
  }
  return {};
}

void AssetBundle::RememberLoaded(std::string lowerName, int assetClass, engine::Handle handle, bool isObject) {
  loaded_.push_back({std::move(lowerName), assetClass, handle, isObject});
}

void AssetBundle::RememberMade(engine::Handle handle, bool isObject) { loaded_.push_back({"", 0, handle, isObject}); }

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  std::vector<Loaded> loaded = std::move(loaded_);
  loaded_.clear();
  if (!unloadAllLoadedObjects) return;
  for (const Loaded& l : loaded) {
    if (l.isObject) {
      if (engine::Object* o = engine::Ref<engine::Object>::FromHandle(l.handle).Resolve()) engine::DestroyImmediate(o);
    } else {
      engine::UnloadAsset(engine::Ref<engine::Asset>::FromHandle(l.handle).Resolve());
    }
  }
}

bool AssetBundleCache::Unload() {
  if (!bundle_) return false;
  // With two references the first call leaves 1 and answers false; the second reaches 0 and closes
  // the bundle. Unless the type is Texture, the loaded objects outlive it.
  if (--refenceCount <= 0) {
    bundle_->Unload(assetType == AssetType::Texture);
    bundle_.reset();
    return true;
  }
  engine::Log::Info("卸载ab包:" + bundle_->name() + "失败，还有" + std::to_string(refenceCount) + "次引用");
  return false;
}

bool AssetBundleCache::ForceUnload() {
  if (!bundle_) return false;
  refenceCount = 0;
  bundle_->Unload(true);
  bundle_.reset();
  return true;
}

}  // namespace Tovik
