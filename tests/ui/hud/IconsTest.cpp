#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Json.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "ui/hud/HudFixture.hpp"

namespace {

// Panels load every icon the tables name as a whole texture made into a
// sprite; an icon shipped in any other form loads as nothing, silently.
class Icons : public hudtest::HudGame {};

TEST_F(Icons, EveryIconTheTablesNameLoadsAsASprite) {
  std::ifstream in(std::string(PLAZA_CONTENT_DIR) + "/AssetCatalogue.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  const auto catalogue = engine::ParseJson(text.str(), &error);
  ASSERT_TRUE(catalogue.has_value()) << error;
  int icons = 0;
  for (const auto& [where, names] : catalogue->members) {
    if (where.rfind("sprite:", 0) != 0) continue;
    const std::string bundle = where.substr(7);
    for (const auto& name : names.items) {
      ++icons;
      EXPECT_NE(Tovik::AssetMgr::Ins()->LoadTexture(bundle, name.text), nullptr) << bundle << "/" << name.text;
    }
  }
  EXPECT_GT(icons, 500);
}

}  // namespace
