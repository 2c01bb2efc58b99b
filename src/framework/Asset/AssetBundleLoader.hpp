#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Asset/AssetBundleCache.hpp"
#include "framework/Asset/IAssetLoader.hpp"

namespace Tovik {

class AssetMgr;

// Loads from the asset manager's reference-counted bundles. Every operation
// takes one reference on its bundle (opening it and its dependencies when
// needed), also when the bundle was already open.
class AssetBundleLoader : public IAssetLoader {
 public:
  explicit AssetBundleLoader(AssetMgr& owner);

  engine::Rect spriteRect;
  engine::Vec2 spritePivot{0.5f, 0.5f};

  engine::Object* LoadObjPfefab(std::string_view name) override;
  engine::Transform* LoadGameobj(std::string_view name) override;
  engine::Sprite* LoadTexture(std::string_view abName, std::string_view textureName) override;
  std::map<std::string, engine::Sprite*> LoadAllTexture(std::string_view abName) override;
  engine::Handle LoadAssetOfClass(std::string_view abName, std::string_view assetName, int assetClass) override;
  std::vector<engine::Handle> LoadAllAssetsOfClass(std::string_view abName, int assetClass) override;
  void UnloadAsset(std::string_view abName) override;
  void ForceUnloadAsset(std::string_view abName) override;

  // One reference on the bundle named abName (any letter case); its open bundle, or null.
  AssetBundle* GetAssetBundle(std::string_view abName, AssetType assetType);
  // The release steps for one key.
  void UnloadAssetByRefence(const std::string& key);
  void ForceUnloadAssetCache(const std::string& key);

 private:
  AssetMgr* Owner() const;
  engine::Sprite* MakeSprite(AssetBundle& bundle, std::string_view textureName);

  engine::Ref<AssetMgr> owner_;
};

}  // namespace Tovik
