#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "RoomsFixture.hpp"
#include "framework/Asset/IAssetLoader.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "support/mall/MallBuilder.hpp"

namespace malltest {

// The templates the spawner and the chapter start-up load, by name: the
// shells, bare customer and card models, the 20 cars, the bubble and the
// car-park labels. Loads of scene objects (and of the chapter's label
// object) are noted in journal when one is set.
class TemplateShop : public Tovik::IAssetLoader {
 public:
  std::map<std::string, engine::Ref<engine::Object>> templates;
  std::vector<std::string>* journal = nullptr;

  engine::Object* LoadObjPfefab(std::string_view name) override;
  engine::Transform* LoadGameobj(std::string_view name) override;
  engine::Sprite* LoadTexture(std::string_view, std::string_view) override { return nullptr; }
  std::map<std::string, engine::Sprite*> LoadAllTexture(std::string_view) override { return {}; }
  engine::Handle LoadAssetOfClass(std::string_view, std::string_view, int) override { return {}; }
  std::vector<engine::Handle> LoadAllAssetsOfClass(std::string_view, int) override { return {}; }
  void UnloadAsset(std::string_view) override {}
  void ForceUnloadAsset(std::string_view) override {}

  void Add(std::string_view json);
};

// The builder mall with the spawner's templates and tables: customer flow
// rows by attribute, one boost row, the walker share and the parking spaces.
class SpawnerFixture : public RoomsFixture {
 protected:
  SpawnerFixture();
  ~SpawnerFixture() override;

  // Flow level 1 with this Attribute (no reviews: a = Attribute / 2 rounded
  // up), boost row 1 with effect, and CustomerFlowRatio.
  void SetFlow(int attribute, int effect = 50, float customerFlowRatio = 50.0f);
  void SetParkingSpaces(int basement, int surface);
  Tovik::AIGenerator& Gen() { return *Tovik::AIGenerator::Ins(); }
  Tovik::CustomerFlowSave& Flow() { return *Tovik::PlayerDataMgr::Ins()->GetCustomerFlowSave(-1); }
  // Customers the spawner made that are alive and active.
  std::vector<Tovik::AiBase_Move*> Alive();

  testmall::MallBuilder mall;
  TemplateShop* shop = nullptr;
};

}  // namespace malltest
