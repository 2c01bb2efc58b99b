#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Asset/IAssetLoader.hpp"

namespace testsupport {

// Templates by name for the asset manager; a name it lacks is missing.
// LoadGameobj instantiates the template as the bundle loader does.
class TemplateLoader : public Tovik::IAssetLoader {
 public:
  std::map<std::string, engine::Ref<engine::Object>> templates;
  int loads = 0;

  engine::Object* LoadObjPfefab(std::string_view name) override {
    ++loads;
    auto it = templates.find(std::string(name));
    return it == templates.end() ? nullptr : it->second.Resolve();
  }
  engine::Transform* LoadGameobj(std::string_view name) override;
  engine::Sprite* LoadTexture(std::string_view, std::string_view) override { return nullptr; }
  std::map<std::string, engine::Sprite*> LoadAllTexture(std::string_view) override { return {}; }
  engine::Handle LoadAssetOfClass(std::string_view, std::string_view, int) override { return {}; }
  std::vector<engine::Handle> LoadAllAssetsOfClass(std::string_view, int) override { return {}; }
  void UnloadAsset(std::string_view) override {}
  void ForceUnloadAsset(std::string_view) override {}
};

}  // namespace testsupport
