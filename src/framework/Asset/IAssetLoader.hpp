#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/media/Asset.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

// What LoadAsset<T> asks for: an engine asset type's code, or a template object.
template <class T>
constexpr int AssetClassOf() {
  if constexpr (std::is_same_v<T, engine::Object>)
    return engine::kTemplateAssetType;
  else
    return static_cast<int>(T::kType);
}

template <class T>
T* ResolveLoaded(engine::Handle h) {
  if constexpr (std::is_same_v<T, engine::Object>)
    return engine::Ref<engine::Object>::FromHandle(h).Resolve();
  else
    return engine::ResolveAssetAs<T>(h);
}

// The asset operations of the game, in their slot order. Results are good
// until the current callback returns; hold them by Ref. Main thread only.
class IAssetLoader {
 public:
  virtual ~IAssetLoader() = default;

  // The object template of that name from the bundle of that name (not instanced).
  virtual engine::Object* LoadObjPfefab(std::string_view name) = 0;
  // A new instance of that template, a root of the active scene; its transform.
  virtual engine::Transform* LoadGameobj(std::string_view name) = 0;
  // A new sprite over the whole texture, pivot at the centre, on every call.
  virtual engine::Sprite* LoadTexture(std::string_view abName, std::string_view textureName) = 0;
  // Every texture of the bundle as a new sprite, by texture name.
  virtual std::map<std::string, engine::Sprite*> LoadAllTexture(std::string_view abName) = 0;
  // LoadAsset<T> and LoadAllAssets<T> by asset class (AssetClassOf<T>()).
  virtual engine::Handle LoadAssetOfClass(std::string_view abName, std::string_view assetName, int assetClass) = 0;
  virtual std::vector<engine::Handle> LoadAllAssetsOfClass(std::string_view abName, int assetClass) = 0;
  virtual void UnloadAsset(std::string_view abName) = 0;
  virtual void ForceUnloadAsset(std::string_view abName) = 0;

  template <class T>
  T* LoadAsset(std::string_view abName, std::string_view assetName) {
    return ResolveLoaded<T>(LoadAssetOfClass(abName, assetName, AssetClassOf<T>()));
  }
  template <class T>
  std::vector<T*> LoadAllAssets(std::string_view abName) {
    std::vector<T*> out;
    for (engine::Handle h : LoadAllAssetsOfClass(abName, AssetClassOf<T>()))
      if (T* t = ResolveLoaded<T>(h)) out.push_back(t);
    return out;
  }
};

}  // namespace Tovik
