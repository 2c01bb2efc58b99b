#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

enum class AssetType : uint8_t {
  Texture,
  Sprite,
  Font,
  Shader,
  Material,
  AudioClip,
  AnimationClip,
  SkeletonData,
  TextAsset
};
inline constexpr size_t kAssetTypeCount = 9;

const char* AssetTypeName(AssetType type);

// Data that lives outside every scene (textures, sprites, fonts, shaders,
// materials, clips, skeleton data) and is named by the same versioned
// handles as objects: a Ref<Sprite> resolves to null once the sprite has been
// unloaded, and a widget that held it then shows none. Assets belong to the
// running engine and go with it.
class Asset {
 public:
  using RefRoot = Asset;

  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;
  virtual ~Asset() = default;

  Handle handle() const { return handle_; }
  virtual AssetType assetType() const = 0;

  std::string name;

 protected:
  Asset() = default;

 private:
  friend class AssetStore;
  Handle handle_;
};

// The assets of the running engine. Main thread only.
class AssetStore {
 public:
  // The store of the running engine, made on first use. Throws when no engine runs.
  static AssetStore& Current();

  template <class T, class... Args>
  T* Create(Args&&... args) {
    static_assert(std::is_base_of_v<Asset, T>);
    return static_cast<T*>(Adopt(std::unique_ptr<Asset>(new T(std::forward<Args>(args)...))));
  }

  // Every handle to the asset stops resolving at once; the memory is kept
  // until the next frame, so a pointer resolved in the current callback stays
  // readable. Unloading null or an unloaded asset does nothing.
  void Unload(const Asset* asset);
  size_t LiveCount() const;
  // Loaded assets of one type, in creation order.
  std::vector<Asset*> All(AssetType type) const;
  template <class T>
  T* FindByName(std::string_view name) const {
    for (Asset* a : All(T::kType))
      if (a->name == name) return static_cast<T*>(a);
    return nullptr;
  }
  // Engine-wide defaults made on first use (the default font and materials),
  // kept by key and made again if they were unloaded.
  Asset* Builtin(std::string_view key) const;
  void SetBuiltin(std::string_view key, const Asset* asset);

  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  struct Impl;

 private:
  AssetStore();
  Asset* Adopt(std::unique_ptr<Asset> asset);
  std::unique_ptr<Impl> impl_;
};

template <class T, class... Args>
T* NewAsset(Args&&... args) {
  return AssetStore::Current().Create<T>(std::forward<Args>(args)...);
}
inline void UnloadAsset(const Asset* asset) { AssetStore::Current().Unload(asset); }
template <class T>
void UnloadAsset(const Ref<T>& ref) {
  UnloadAsset(ref.Resolve());
}

// Resolves an untyped handle (a template's asset reference) only when it names
// an asset of type T; null otherwise, so a field typed Sprite never reads a font.
template <class T>
T* ResolveAssetAs(Handle handle) {
  Asset* a = Ref<Asset>::FromHandle(handle).Resolve();
  return a && a->assetType() == T::kType ? static_cast<T*>(a) : nullptr;
}

}  // namespace engine
