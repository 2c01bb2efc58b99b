/*
 * Turns requests by bundle and asset name into calls on the asset manager's bundle cache. A load
 * first goes through GetAssetBundle, which takes the reference, and then finds or builds the asset
 * with LoadFromOpenBundle. Releasing runs the other way: drop the reference, and if the bundle
 * closed, remove its cache entry and let go of the dependencies it held.
 */
#include "framework/Asset/AssetBundleLoader.hpp"

#include "engine/assets/AssetName.hpp"
#include "engine/base/Log.hpp"
#include "engine/media/Texture.hpp"
#include "engine/scene/Instantiate.hpp"
#include "framework/Asset/AssetMgr.hpp"

namespace Tovik {

namespace {

constexpr int kTextureClass = static_cast<int>(engine::AssetType::Texture);

}  // namespace

AssetBundleLoader::AssetBundleLoader(AssetMgr& owner) : owner_(&owner) {}

AssetMgr* AssetBundleLoader::Owner() const { return owner_.Resolve(); }

// Null when the manager is gone or the bundle cannot be opened. After a non-null result the
// callers use Owner() and the cache entry without checking them again, so keep that guarantee.
AssetBundle* AssetBundleLoader::GetAssetBundle(std::string_view abName, AssetType assetType) {
  AssetMgr* mgr = Owner();
  if (!mgr) return nullptr;
  AssetBundleCache* entry = mgr->LoadAssetBundle(engine::assets::BundleKey(abName), assetType);
  return entry ? entry->Bundle() : nullptr;
}

// An operation with a missing-asset message logs it also after the bundle
// itself failed to open.
engine::Object* AssetBundleLoader::LoadObjPfefab(std::string_view name) {
  engine::Object* tpl = nullptr;
  if (GetAssetBundle(name, AssetType::None)) {
    // The one name serves both as bundle name and as the template's name inside it.
    AssetBundleCache* entry = Owner()->GetAssetBundCache(engine::assets::BundleKey(name));
    engine::Handle h = Owner()->LoadFromOpenBundle(*entry, name, engine::kTemplateAssetType);
    tpl = engine::Ref<engine::Object>::FromHandle(h).Resolve();
  }
  if (!tpl) engine::Log::Error("加载:" + std::string(name) + "错误！！");
  return tpl;
}

engine::Transform* AssetBundleLoader::LoadGameobj(std::string_view name) {
  // The template stays untouched: each call instantiates a new copy, while the template is built
  // once and reused as long as it lives.
  engine::Object* tpl = LoadObjPfefab(name);
  if (!tpl) return nullptr;
  engine::Object* instance = engine::Instantiate(tpl);
  return instance ? instance->transform() : nullptr;
}

// The texture is shared through the bundle's loaded list, but the sprite is new each time: two
// calls for one name give one texture and two sprites.
engine::Sprite* AssetBundleLoader::MakeSprite(AssetBundle& bundle, std::string_view textureName) {
  AssetBundleCache* entry = Owner()->GetAssetBundCache(bundle.name());
  engine::Handle h = Owner()->LoadFromOpenBundle(*entry, textureName, kTextureClass);
  engine::Texture* texture = engine::ResolveAssetAs<engine::Texture>(h);
  if (!texture) return nullptr;
  // The sprite covers the whole texture, so 256 by 128 gives Rect(0, 0, 256, 128). The field is
  // overwritten by each sprite made.
  spriteRect = engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  engine::Sprite* sprite =
      engine::Sprite::Create(texture->name, engine::Ref<engine::Texture>(texture), spriteRect, spritePivot);
  // Recorded as an asset (false), so that the unload uses engine::UnloadAsset and not
  // DestroyImmediate.
  bundle.RememberMade(sprite->handle(), false);
  return sprite;
}

engine::Sprite* AssetBundleLoader::LoadTexture(std::string_view abName, std::string_view textureName) {
  AssetBundle* bundle = GetAssetBundle(abName, AssetType::Texture);
  return bundle ? MakeSprite(*bundle, textureName) : nullptr;
}

std::map<std::string, engine::Sprite*> AssetBundleLoader::LoadAllTexture(std::string_view abName) {
  std::map<std::string, engine::Sprite*> out;
  // One reference covers the whole set, however many textures it holds, so one release undoes it.
  AssetBundle* bundle = GetAssetBundle(abName, AssetType::Texture);
  if (!bundle) return out;
  for (const engine::assets::AssetEntry* e : bundle->file().EntriesOfKind(engine::assets::AssetKind::Texture))
    if (engine::Sprite* s = MakeSprite(*bundle, e->name)) out[e->name] = s;
  return out;
}

engine::Handle AssetBundleLoader::LoadAssetOfClass(std::string_view abName, std::string_view assetName,
                                                   int assetClass) {
  // Stays null when the bundle does not open and when the asset is absent or of another class, so
  // one message covers both.
  engine::Handle h;
  if (GetAssetBundle(abName, AssetType::None)) {
    AssetBundleCache* entry = Owner()->GetAssetBundCache(engine::assets::BundleKey(abName));
    h = Owner()->LoadFromOpenBundle(*entry, assetName, assetClass);
  }
  if (h.IsNull()) engine::Log::Error("加载:" + std::string(abName) + ":" + std::string(assetName) + "错误！！");
  return h;
}

std::vector<engine::Handle> AssetBundleLoader::LoadAllAssetsOfClass(std::string_view abName, int assetClass) {
  std::vector<engine::Handle> out;
  AssetBundle* bundle = GetAssetBundle(abName, AssetType::None);
  if (!bundle) {
    engine::Log::Error("加载:" + std::string(abName) + "错误！！");
    return out;
  }
  AssetBundleCache* entry = Owner()->GetAssetBundCache(bundle->name());
  for (const engine::assets::AssetEntry& e : bundle->file().Entries()) {
    // Entries that cannot load as this class give a null handle and are left out.
    engine::Handle h = Owner()->LoadFromOpenBundle(*entry, e.name, assetClass);
    if (!h.IsNull()) out.push_back(h);
  }
  return out;
}

void AssetBundleLoader::UnloadAsset(std::string_view abName) {
  UnloadAssetByRefence(engine::assets::BundleKey(abName));
}

void AssetBundleLoader::ForceUnloadAsset(std::string_view abName) {
  ForceUnloadAssetCache(engine::assets::BundleKey(abName));
}

// A bundle that is not open holds no references, so releasing it touches
// nothing; once it unloads, the references it held on its dependencies go.
void AssetBundleLoader::UnloadAssetByRefence(const std::string& key) {
  AssetMgr* mgr = Owner();
  AssetBundleCache* entry = mgr ? mgr->GetAssetBundCache(key) : nullptr;
  if (!entry || !entry->Unload()) return;
  // Moved out first, because removing the cache entry destroys it together with this list.
  std::vector<std::string> held = std::move(entry->heldDependencies);
  mgr->RemoveAssetBundCache(key);
  mgr->DropHeldDependencies(held);
}

// The count is not consulted: a bundle with three references closes at once. Its dependencies lose
// just the one reference it held and stay open while others hold them.
void AssetBundleLoader::ForceUnloadAssetCache(const std::string& key) {
  AssetMgr* mgr = Owner();
  AssetBundleCache* entry = mgr ? mgr->GetAssetBundCache(key) : nullptr;
  if (!entry || !entry->ForceUnload()) return;
  std::vector<std::string> held = std::move(entry->heldDependencies);
  mgr->RemoveAssetBundCache(key);
  mgr->DropHeldDependencies(held);
}

}  // namespace Tovik
