#include "engine/media/Asset.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/base/MainThread.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"

namespace engine {

const char* AssetTypeName(AssetType type) {
  switch (type) {
    case AssetType::Texture:
      return "Texture";
    case AssetType::Sprite:
      return "Sprite";
    case AssetType::Font:
      return "Font";
    case AssetType::Shader:
      return "Shader";
    case AssetType::Material:
      return "Material";
    case AssetType::AudioClip:
      return "AudioClip";
    case AssetType::AnimationClip:
      return "AnimationClip";
    case AssetType::SkeletonData:
      return "SkeletonData";
    case AssetType::TextAsset:
      return "TextAsset";
  }
  return "?";
}

namespace {

// The store lives as long as the world it allocates handles in: a component
// on a detached object (never found, never called back) owns it, so the
// world's teardown frees the assets with everything else and a later engine
// starts with an empty store.
class AssetStoreKeeper : public Component {
 public:
  std::unique_ptr<AssetStore> store;
};
ENGINE_COMPONENT(AssetStoreKeeper, Component, "engine")

AssetStore* gStore = nullptr;

}  // namespace

struct AssetStore::Impl {
  std::unordered_map<const Asset*, std::unique_ptr<Asset>> live;
  std::vector<std::unique_ptr<Asset>> graveyard;
  std::vector<Asset*> byType[kAssetTypeCount];  // creation order per AssetType
  std::vector<std::pair<std::string, Ref<Asset>>> builtins;
  int hookId = 0;
};

AssetStore::AssetStore() : impl_(std::make_unique<Impl>()) {}

AssetStore::~AssetStore() {
  if (gStore == this) gStore = nullptr;
}

AssetStore& AssetStore::Current() {
  ENGINE_ASSERT_MAIN();
  if (gStore) return *gStore;
  World& world = World::Require();
  Object* holder = world.NewObject("AssetStore", TypeOf<Transform>(), nullptr, true);
  auto* keeper = static_cast<AssetStoreKeeper*>(world.AddComponent(*holder, TypeOf<AssetStoreKeeper>()));
  keeper->store.reset(new AssetStore());
  gStore = keeper->store.get();
  // Unloaded assets are freed at the start of the next frame, when no
  // callback can still hold a pointer resolved before the unload.
  if (Engine* engine = Engine::Current()) {
    gStore->impl_->hookId = engine->AddFrameHook(FrameHook::Input, [] {
      if (gStore) gStore->impl_->graveyard.clear();
    });
  }
  return *gStore;
}

Asset* AssetStore::Adopt(std::unique_ptr<Asset> asset) {
  ENGINE_ASSERT_MAIN();
  Asset* raw = asset.get();
  raw->handle_ = World::Require().slots().Allocate(raw);
  impl_->live.emplace(raw, std::move(asset));
  impl_->byType[static_cast<size_t>(raw->assetType())].push_back(raw);
  return raw;
}

void AssetStore::Unload(const Asset* asset) {
  ENGINE_ASSERT_MAIN();
  if (!asset) return;
  auto it = impl_->live.find(asset);
  if (it == impl_->live.end()) return;
  World::Require().slots().Release(asset->handle_);
  std::erase(impl_->byType[static_cast<size_t>(asset->assetType())], asset);
  impl_->graveyard.push_back(std::move(it->second));
  impl_->live.erase(it);
}

size_t AssetStore::LiveCount() const { return impl_->live.size(); }

std::vector<Asset*> AssetStore::All(AssetType type) const { return impl_->byType[static_cast<size_t>(type)]; }

Asset* AssetStore::Builtin(std::string_view key) const {
  for (const auto& [k, ref] : impl_->builtins)
    if (k == key) return ref.Resolve();
  return nullptr;
}

void AssetStore::SetBuiltin(std::string_view key, const Asset* asset) {
  for (auto& [k, ref] : impl_->builtins)
    if (k == key) {
      ref = Ref<Asset>(asset);
      return;
    }
  impl_->builtins.emplace_back(std::string(key), Ref<Asset>(asset));
}

}  // namespace engine
