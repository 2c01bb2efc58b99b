/*
 * Sets up what customers and cars need to spawn, without asset files. Small JSON templates go into
 * a loader that answers by name, the loader is handed to the asset manager, and the pools and
 * tables follow. Tests then change the customer flow or the parking spaces through the setters and
 * read the spawned customers that are still about. The loader is owned by the asset manager from
 * then on, and the destructor takes it out again.
 */
#include "SpawnerFixture.hpp"

#include <memory>

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveRecords.hpp"

namespace malltest {

// Hands out the template itself, not a copy, and null for an unknown name. Only names starting
// with "Chapter" enter the journal here, while LoadGameobj records each name it is asked for.
engine::Object* TemplateShop::LoadObjPfefab(std::string_view name) {
  if (journal && name.starts_with("Chapter")) journal->push_back("load " + std::string(name));
  const auto it = templates.find(std::string(name));
  return it == templates.end() ? nullptr : it->second.Resolve();
}

engine::Transform* TemplateShop::LoadGameobj(std::string_view name) {
  if (journal) journal->push_back("load " + std::string(name));
  const auto it = templates.find(std::string(name));
  // A template that has been destroyed is treated like an unknown name. Otherwise each call makes
  // a new copy, so changes to the result leave the template as it was.
  if (it == templates.end() || !it->second.Resolve()) return nullptr;
  return engine::Instantiate(it->second.Resolve())->transform();
}

// The template is stored under its root's name, so a later one of the same name replaces it. A
// finding fails the test but does not stop it, and nothing is stored if no root was made.
void TemplateShop::Add(std::string_view json) {
  engine::TemplateResult made = engine::LoadTemplate(json, {});
  EXPECT_TRUE(made.findings.empty()) << json;
  if (engine::Object* root = made.root.Resolve()) templates[root->name] = made.root;
}

SpawnerFixture::SpawnerFixture() {
  auto owned = std::make_unique<TemplateShop>();
  shop = owned.get();
  // The text continues right after the quoted name, and its "%s" is replaced by the actor type.
  // The two shells thus differ only in name and in their first component.
  const char* shell = R"(, "components": [{"type": "Tovik.%s"}, {"type": "Tovik.AiBase_Col"}],
      "children": [{"name": "uiPos", "transform": {"position": [0, 2.2, 0]}, "components": []}]})";
  for (const auto& [name, actor] : {std::pair{"AI_Basic", "AiStudent_Move"}, {"AI_Basic_Ts", "AiBase_Move"}}) {
    std::string json = std::string(R"({"name": ")") + name + "\"" + shell;
    json.replace(json.find("%s"), 2, actor);
    shop->Add(json);
  }
  for (const char* model : {"student1", "student2", "Card_2001"})
    shop->Add(std::string(R"({"name": ")") + model + R"(", "components": []})");
  for (int id = 1; id <= 20; ++id)
    shop->Add(R"({"name": "Car_)" + std::to_string(id) + R"(", "components": [{"type": "Tovik.CarAi"}]})");
  // The bubble with its parts, kept inactive as the pool's source.
  engine::Object* bubble = MakeBubbleObject();
  bubble->SetActive(false);
  shop->templates["Bubble"] = bubble;
  for (const char* ui : {"Chapter1UI", "Chapter2UI"})
    shop->Add(std::string(R"({"name": ")") + ui + R"(", "rect": {}, "components": [], "children": [
        {"name": "Down", "rect": {}, "components": [{"type": "Text"}]},
        {"name": "UpLeft", "rect": {}, "components": [{"type": "Text"}]},
        {"name": "UpRight", "rect": {}, "components": [{"type": "Text"}]}]})");
  // The templates are in place before the loader is handed over. The shop pointer stays valid
  // until the destructor resets the manager's loader.
  Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
  Tovik::PoolMgr::Ins()->Init();
  PutTable("PictorialBook", R"([{"ID": 2001, "abName": "Card_2001"}])");
  SetFlow(20);
  SetParkingSpaces(0, 0);
  // Cleared last, so messages from the setup cannot satisfy or spoil a test's check of the log.
  log.Clear();
}

SpawnerFixture::~SpawnerFixture() { Tovik::AssetMgr::Ins()->assetLoader.reset(); }

void SpawnerFixture::SetFlow(int attribute, int effect, float customerFlowRatio) {
  // The flow tables are written for the chapter current at the time of the call. A test that
  // changes the chapter has to call this again. The attribute given applies to level 1, while
  // level 2 keeps 7.
  const std::string ch = std::to_string(Data().curChapter);
  PutTable("CustomerFlow_" + ch, R"([{"level": 1, "Attribute": )" + std::to_string(attribute) +
                                     R"(, "upNeedGold": 100}, {"level": 2, "Attribute": 7, "upNeedGold": 1000}])");
  PutTable("CustomerFlowAds_" + ch, R"([{"adsBtn": 1, "time": 600, "Effect": )" + std::to_string(effect) + "}]");
  PutTable("Customer_" + ch, R"([{"ID": 1, "abName": "student1"}])");
  PutTable("AppConst",
           R"({"bubbleCD": 30, "queueAngerEmo": 100, "CustomerFlowRatio": )" + std::to_string(customerFlowRatio) + "}");
}

void SpawnerFixture::SetParkingSpaces(int basement, int surface) {
  // A fresh record replaces the old one, so other parking data saved before is lost. The basement
  // count goes to the 1F field and the surface count to the 2F field.
  auto park = std::make_shared<Tovik::ParkingSave>();
  park->parkingSpacNum_1F = basement;
  park->parkingSpacNum_2F = surface;
  Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->parkingSave = park;
}

std::vector<Tovik::AiBase_Move*> SpawnerFixture::Alive() {
  std::vector<Tovik::AiBase_Move*> out;
  // Destroyed customers no longer resolve, and those put away are inactive, so both are left out.
  // The order of allAi is kept. The result holds plain pointers and should be fetched again after
  // frames have run.
  for (const engine::Ref<Tovik::AiBase_Move>& ai : Gen().allAi)
    if (Tovik::AiBase_Move* a = ai.Resolve(); a && a->object()->activeInHierarchy()) out.push_back(a);
  return out;
}

}  // namespace malltest
