/*
 * Keeps the cache of open bundles and builds assets out of them. Init creates the loader, reads
 * the manifest that names each bundle's dependencies, and loads the font. Load requests are
 * forwarded to the loader, which calls back here: LoadAssetBundle opens a bundle after its direct
 * dependencies and counts references, then LoadFromOpenBundle finds or makes the single asset.
 * Templates and sprites reach further assets by calling LoadFromOpenBundle again, which neither
 * opens a bundle nor changes a count.
 */
#include "framework/Asset/AssetMgr.hpp"

#include <algorithm>
#include <span>

#include "engine/assets/AssetName.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/media/AudioClip.hpp"
#include "engine/media/Material.hpp"
#include "engine/media/SkeletonData.hpp"
#include "engine/media/TextAsset.hpp"
#include "engine/media/Texture.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneFiles.hpp"
#include "framework/Asset/AssetBundleLoader.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"

namespace Tovik {

namespace {

using engine::assets::AssetKind;

// Every bundle file starts with as many bytes as the key byte's value.
uint64_t BundleOffset() { return static_cast<uint64_t>(EncryptHelp::GetKey()); }

// The asset class an entry of this kind loads as when any class will do.
int NaturalClass(AssetKind kind) {
  switch (kind) {
    case AssetKind::Template:
      return engine::kTemplateAssetType;
    case AssetKind::Texture:
      return static_cast<int>(engine::AssetType::Texture);
    case AssetKind::Sprite:
      return static_cast<int>(engine::AssetType::Sprite);
    case AssetKind::AudioClip:
      return static_cast<int>(engine::AssetType::AudioClip);
    case AssetKind::AnimationClip:
      return static_cast<int>(engine::AssetType::AnimationClip);
    case AssetKind::Font:
      return static_cast<int>(engine::AssetType::Font);
    case AssetKind::Skeleton:
      return static_cast<int>(engine::AssetType::SkeletonData);
    case AssetKind::Text:
      return static_cast<int>(engine::AssetType::TextAsset);
    case AssetKind::Material:
      return static_cast<int>(engine::AssetType::Material);
    default:
      return -1;  // sprite frames and manifests are not loaded as single assets
  }
}

// Whether an entry of this kind can be loaded as that class; text assets also
// read the byte payloads of descriptions and skeleton data.
bool Loadable(AssetKind kind, int assetClass) {
  // Class -1 stands for any class: a Texture entry then loads as a texture, while a kind without a
  // natural class is refused.
  if (assetClass == -1) return NaturalClass(kind) != -1;
  if (assetClass == static_cast<int>(engine::AssetType::TextAsset))
    return kind == AssetKind::Text || kind == AssetKind::Template || kind == AssetKind::Skeleton;
  // Otherwise the kind must match exactly, so asking for a Sprite under the name of a Texture
  // entry finds nothing.
  return NaturalClass(kind) == assetClass;
}

}  // namespace

AssetMgr::AssetMgr() = default;
AssetMgr::~AssetMgr() = default;

// UnloadAssetByRefence is a method of AssetBundleLoader, so DropHeldDependencies needs the
// concrete type. Null before Init.
AssetBundleLoader* AssetMgr::Loader() const { return dynamic_cast<AssetBundleLoader*>(assetLoader.get()); }

bool AssetMgr::Init() {
  ENGINE_ASSERT_MAIN();
  // Started already: the cache and the font stay as they are. A start that
  // found no manifest may be tried again.
  if (assetLoader && assetBundleManifest) return true;
  if (GameConfig* config = GameConfig::GameSetting()) config->assetLoadMode = AssetLoadMode::AssetBundleMode;
  engine::KeepAlive(object());
  assetLoader = std::make_unique<AssetBundleLoader>(*this);
  if (!LoadManifest()) return false;
  // Comes last because it loads from a bundle and so needs the loader and the manifest. A missing
  // font is logged but does not fail the start.
  SetThaiFont();
  return true;
}

bool AssetMgr::LoadManifest() {
  // The manifest's file is named after the running platform and lies in the same folder as the
  // bundles.
  const std::string folder = PlatformLoadPath::GetAssetBundleDirPath();
  const std::string path = folder + PlatformLoadPath::GetRunTimePlatformName();
  std::string why;
  manifestAssetbundle = engine::assets::BundleFile::Open(path, BundleOffset(), &why);
  if (manifestAssetbundle)
    assetBundleManifest = engine::assets::AssetBundleManifest::FromBundle(*manifestAssetbundle, &why);
  // Reached when the file did not open and also when it holds no readable manifest; why tells
  // which. Dropping the file leaves both fields empty for another try by Init.
  if (!assetBundleManifest) {
    engine::Log::Error("AssetMgr: no usable bundle manifest \"" + PlatformLoadPath::GetRunTimePlatformName() +
                       "\" in " + folder + " (" + why + "); no bundle can be loaded");
    manifestAssetbundle.reset();
    return false;
  }
  return true;
}

// --- forwarding

engine::Object* AssetMgr::LoadObjPfefab(std::string_view name) {
  // Before Init there is no loader; this and the forwards below then answer null or empty, or do
  // nothing.
  return assetLoader ? assetLoader->LoadObjPfefab(name) : nullptr;
}
engine::Transform* AssetMgr::LoadGameobj(std::string_view name) {
  return assetLoader ? assetLoader->LoadGameobj(name) : nullptr;
}
engine::Sprite* AssetMgr::LoadTexture(std::string_view abName, std::string_view textureName) {
  return assetLoader ? assetLoader->LoadTexture(abName, textureName) : nullptr;
}
std::map<std::string, engine::Sprite*> AssetMgr::LoadAllTexture(std::string_view abName) {
  return assetLoader ? assetLoader->LoadAllTexture(abName) : std::map<std::string, engine::Sprite*>{};
}
engine::Handle AssetMgr::LoadAssetOfClass(std::string_view abName, std::string_view assetName, int assetClass) {
  return assetLoader ? assetLoader->LoadAssetOfClass(abName, assetName, assetClass) : engine::Handle{};
}
std::vector<engine::Handle> AssetMgr::LoadAllAssetsOfClass(std::string_view abName, int assetClass) {
  return assetLoader ? assetLoader->LoadAllAssetsOfClass(abName, assetClass) : std::vector<engine::Handle>{};
}
void AssetMgr::UnloadAsset(std::string_view abName) {
  if (assetLoader) assetLoader->UnloadAsset(abName);
}
void AssetMgr::ForceUnloadAsset(std::string_view abName) {
  if (assetLoader) assetLoader->ForceUnloadAsset(abName);
}

// --- the cache

AssetBundleCache* AssetMgr::LoadAssetBundle(const std::string& key, AssetType assetType) {
  ENGINE_ASSERT_MAIN();
  // An open bundle only has its own count raised, since its dependencies were counted when it
  // opened. If panel.ab needs atlas.ab, two loads of panel.ab leave panel.ab at 2 and atlas.ab at
  // 1. The assetType of the first opening also stays.
  if (AssetBundleCache* entry = GetAssetBundCache(key)) {
    entry->AddRefenceCount();
    return entry;
  }
  // A cycle in the manifest is refused when the manifest is read, so this recursion ends.
  std::vector<std::string> held;
  // held lists just the dependencies that opened, so a release never drops a reference that was
  // not taken. One that fails does not stop this bundle from opening.
  for (const std::string& dep : GetDependenciesAssets(key))
    if (LoadAssetBundle(engine::assets::LowerInvariant(dep), AssetType::None)) held.push_back(dep);
  std::string why;
  std::optional<engine::assets::BundleFile> file;
  // The key becomes part of a path, so a name that is not a plain file name is refused before the
  // file is touched.
  if (std::optional<std::filesystem::path> path =
          engine::files::SafeJoin(PlatformLoadPath::GetAssetBundleDirPath(), key))
    file = engine::assets::BundleFile::Open(*path, BundleOffset(), &why);
  else
    why = "the name is not a plain file name";
  if (!file) {
    engine::Log::Error("加载 " + key + " 出错！");
    engine::Log::Warning("AssetMgr: " + key + ": " + why);
    // Only an open bundle holds references on its dependencies.
    DropHeldDependencies(held);
    return nullptr;
  }
  // The entry starts with a count of 1, which is this call's own reference.
  auto entry = std::make_unique<AssetBundleCache>(std::make_unique<AssetBundle>(key, std::move(*file)), assetType);
  entry->heldDependencies = std::move(held);
  AssetBundleCache* raw = entry.get();
  // The map holds the entry by unique_ptr, so raw stays valid while other bundles come and go,
  // until this key is removed.
  assetBundleCachesDic[key] = std::move(entry);
  return raw;
}

void AssetMgr::DropHeldDependencies(const std::vector<std::string>& keys) {
  // A dependency that reaches 0 here closes and releases its own dependencies in turn, so a chain
  // unwinds from the top down.
  if (AssetBundleLoader* loader = Loader())
    for (const std::string& dep : keys) loader->UnloadAssetByRefence(engine::assets::LowerInvariant(dep));
}

// Takes a reference on each direct dependency without noting it in a heldDependencies list, so
// unloading key does not give these back.
void AssetMgr::LoadDependenciesAssets(const std::string& key) {
  for (const std::string& dep : GetDependenciesAssets(key))
    LoadAssetBundle(engine::assets::LowerInvariant(dep), AssetType::None);
}

// Direct dependencies only: LoadAssetBundle recurses for the deeper ones, and each bundle holds
// references on its own level.
std::vector<std::string> AssetMgr::GetDependenciesAssets(const std::string& key) const {
  return assetBundleManifest ? assetBundleManifest->GetDirectDependencies(key) : std::vector<std::string>{};
}

AssetBundleCache* AssetMgr::GetAssetBundCache(const std::string& key) const {
  auto it = assetBundleCachesDic.find(key);
  return it == assetBundleCachesDic.end() ? nullptr : it->second.get();
}

// Destroys the entry, so pointers obtained earlier from GetAssetBundCache for this key must not be
// used afterwards.
void AssetMgr::RemoveAssetBundCache(const std::string& key) {
  if (assetBundleCachesDic.erase(key) == 0) engine::Log::Error("找不到ab包:" + key + "的缓存");
}

void AssetMgr::SetThaiFont() {
  ThaiFont = LoadAsset<engine::Font>("thai", "thai");
  if (ThaiFont.IsNull()) engine::Log::Error("找不到泰语");
}

engine::AssetResolver AssetMgr::DescriptionAssets() {
  return [](const engine::AssetLookup& l, std::string& error) -> engine::Handle {
    // Asked at each lookup and not when the resolver is made, so a resolver created before Init
    // works once the manager has started.
    AssetMgr* mgr = Ins();
    if (!mgr || !mgr->assetLoader) {
      error = "the asset manager has not started";
      return {};
    }
    // Goes through the loader, so each lookup opens the bundle if needed and takes a reference on
    // it, unlike the resolver used inside templates.
    engine::Handle h = mgr->LoadAssetOfClass(l.bundle, l.name, l.assetType);
    if (h.IsNull()) error = "see the asset manager's message";
    return h;
  };
}

std::vector<std::string> AssetMgr::RegisterSceneFiles() {
  return engine::RegisterSceneFiles(engine::Paths::resourcesRoot() / "Scenes", DescriptionAssets());
}

// --- assets of an open bundle

engine::Handle AssetMgr::LoadFromOpenBundle(AssetBundleCache& entry, std::string_view assetName, int assetClass) {
  // Returns the live asset made earlier under this name and class, or makes and remembers a new
  // one. The handle is null when the name is absent, the kind does not fit the class or the data
  // cannot be read.
  AssetBundle* bundle = entry.Bundle();
  if (!bundle) return {};
  const engine::assets::BundleFile& file = bundle->file();
  const engine::assets::AssetEntry* e = file.Find(assetName);
  if (!e || !Loadable(e->kind, assetClass)) return {};
  // Settled before the lookup, so a texture asked for once with -1 and once as Texture shares one
  // record.
  const int cls = assetClass == -1 ? NaturalClass(e->kind) : assetClass;
  const std::string lower = engine::assets::LowerInvariant(e->name);
  // The class is part of the match: a Template entry loaded as a template and as text gives two
  // separate assets.
  if (engine::Handle h = bundle->FindLoaded(lower, cls); !h.IsNull()) return h;

  engine::Handle made;
  bool isObject = false;
  if (cls == engine::kTemplateAssetType) {
    const std::string source = bundle->name() + "/" + e->name;
    // The stack names the templates still being built, which FindLoaded cannot know because they
    // are remembered only when finished. If panel names icon and icon names panel, the inner
    // request for panel ends here instead of recursing forever.
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), source) != loadingTemplates_.end()) {
      engine::Log::Error("AssetMgr: template " + source + " refers to itself through its references");
      return {};
    }
    loadingTemplates_.push_back(source);
    const std::string key = bundle->name();
    engine::TemplateOptions options;
    options.source = source;
    // A template names assets of its own bundle and of the bundles it depends on, all open now.
    options.resolveAsset = [this, key](const engine::AssetLookup& l, std::string& error) -> engine::Handle {
      const std::string target = engine::assets::BundleKey(l.bundle);
      // The whole chain counts: if panel needs atlas and atlas needs fonts, a template in panel
      // may name assets of fonts.
      std::vector<std::string> reachable =
          assetBundleManifest ? assetBundleManifest->GetAllDependencies(key) : std::vector<std::string>{};
      // A bundle that merely happens to be open is refused, since this one holds no reference,
      // direct or through others, that would keep it open.
      if (target != key && std::find(reachable.begin(), reachable.end(), target) == reachable.end()) {
        error = "bundle " + target + " is not a dependency of " + key;
        return {};
      }
      AssetBundleCache* other = GetAssetBundCache(target);
      // Possible even for a listed dependency, because LoadAssetBundle carries on when one fails
      // to open.
      if (!other) {
        error = "bundle " + target + " is not open";
        return {};
      }
      // A nested template passes through the same loadingTemplates_ check.
      engine::Handle h = LoadFromOpenBundle(*other, l.name, l.assetType);
      if (h.IsNull()) error = "no such asset of that type in " + target;
      return h;
    };
    std::optional<std::string> text = file.ReadText(e->name, AssetKind::Template);
    engine::TemplateResult result = engine::LoadTemplate(text ? *text : std::string(), options);
    // Popped before the result is judged, so a refused template can be asked for again.
    loadingTemplates_.pop_back();
    if (!result.findings.empty() && engine::HasErrors(result.findings))
      engine::Log::Error("AssetMgr: template refused:\n" + engine::DescribeFindings(result.findings, source));
    else if (!result.findings.empty())
      engine::Log::Warning(engine::DescribeFindings(result.findings, source));
    // Findings are only logged; a null root is what makes the load fail and keeps it from being
    // remembered.
    made = result.root.handle();
    isObject = true;
  } else if (cls == static_cast<int>(engine::AssetType::Texture)) {
    if (auto data = file.ReadTexture(e->name)) made = engine::Texture::FromData(e->name, *data)->handle();
  } else if (cls == static_cast<int>(engine::AssetType::Sprite)) {
    if (auto data = file.ReadSprite(e->name)) {
      // The texture lies in this bundle or in one it depends on (the packer checks that).
      engine::Ref<engine::Texture> texture;
      // The sprite's own bundle comes first, so its texture wins over one of the same name in a
      // dependency.
      std::vector<std::string> keys{bundle->name()};
      if (assetBundleManifest)
        for (const std::string& dep : assetBundleManifest->GetAllDependencies(bundle->name())) keys.push_back(dep);
      for (const std::string& k : keys) {
        AssetBundleCache* holder = GetAssetBundCache(k);
        if (!holder) continue;
        // Found through the holder's loaded list, so sprites cut from one texture share it.
        engine::Handle t = LoadFromOpenBundle(*holder, data->texture, static_cast<int>(engine::AssetType::Texture));
        if (!t.IsNull()) {
          texture = engine::Ref<engine::Texture>::FromHandle(t);
          break;
        }
      }
      // The sprite is made even when no bundle yielded the texture; the Ref is then empty.
      made = engine::Sprite::FromData(e->name, *data, texture)->handle();
    }
  } else if (cls == static_cast<int>(engine::AssetType::AudioClip)) {
    if (auto data = file.ReadAudioClip(e->name)) made = engine::AudioClip::FromData(*data)->handle();
  } else if (cls == static_cast<int>(engine::AssetType::AnimationClip)) {
    // The clip is named by its data but remembered under the entry's name.
    if (auto data = file.ReadAnimationClip(e->name))
      made = engine::AnimationClip::Create(data->name, data->length, engine::WrapMode::Loop)->handle();
  } else if (cls == static_cast<int>(engine::AssetType::Font)) {
    // A span does not own its bytes. The font gets a copy, because it may live on after the bundle
    // file is closed.
    std::span<const uint8_t> bytes = file.Payload(*e);
    made = engine::Font::Create(e->name, std::vector<uint8_t>(bytes.begin(), bytes.end()))->handle();
  } else if (cls == static_cast<int>(engine::AssetType::SkeletonData)) {
    std::string why;
    std::optional<std::string> text = file.ReadText(e->name, AssetKind::Skeleton);
    // On failure made stays null, and why carries the reason into the message.
    if (engine::SkeletonData* data = engine::SkeletonData::FromJson(e->name, text ? *text : "", &why))
      made = data->handle();
    else
      engine::Log::Error("AssetMgr: skeleton data " + bundle->name() + "/" + e->name + " is unreadable: " + why);
  } else if (cls == static_cast<int>(engine::AssetType::Material)) {
    // The shader is found by name; the material keeps the name when none is loaded.
    if (auto data = file.ReadMaterial(e->name)) {
      engine::Material* material = engine::Material::Create(e->name, data->shader);
      for (const auto& [property, value] : data->floats) material->SetFloat(property, value);
      made = material->handle();
    }
  } else if (cls == static_cast<int>(engine::AssetType::TextAsset)) {
    // The payload is copied as it stands, so a template or skeleton loaded as text arrives
    // unparsed.
    std::span<const uint8_t> bytes = file.Payload(*e);
    made = engine::TextAsset::Create(e->name, std::string(bytes.begin(), bytes.end()))->handle();
  }
  // Failures are not remembered, so the next request tries the file again. After an asset was
  // destroyed its old record stays and the new one goes behind it; FindLoaded skips the dead one.
  if (!made.IsNull()) bundle->RememberLoaded(lower, cls, made, isObject);
  return made;
}

ENGINE_COMPONENT_DEFINE(AssetMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(AssetMgr)

}  // namespace Tovik
