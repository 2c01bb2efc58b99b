/*
 * Checks the manifest's dependency queries, both read from a bundle and built directly from data.
 * Names are matched without regard to case, and an unknown name gives an empty list, just as a
 * bundle without dependencies does.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetBundleManifest.hpp"
#include "engine/assets/BundleWriter.hpp"

namespace manifesttest {
using namespace engine::assets;

namespace {

// ui -> (common, icons), icons -> common, deep -> ui; lone stands alone.
ManifestData Diamond() {
  // Dependencies are indexes into this same list, so {0, 1} on ui.ab means common.ab and icons.ab.
  // Reordering the entries changes the graph.
  return {{{"common.ab", {}}, {"icons.ab", {0}}, {"ui.ab", {0, 1}}, {"deep.ab", {2}}, {"lone.ab", {}}}};
}

}  // namespace

TEST(AssetBundleManifest, DependenciesDirectAndTransitive) {
  BundleWriter w;
  ASSERT_TRUE(w.AddManifest(kManifestAssetName, Diamond()));
  auto bundle = BundleFile::FromBytes(w.Finish(23), 23);
  ASSERT_TRUE(bundle);
  std::string error;
  auto m = AssetBundleManifest::FromBundle(*bundle, &error);
  ASSERT_TRUE(m) << error;

  using V = std::vector<std::string>;
  EXPECT_EQ(m->GetAllAssetBundles(), (V{"common.ab", "icons.ab", "ui.ab", "deep.ab", "lone.ab"}));
  EXPECT_EQ(m->GetDirectDependencies("ui.ab"), (V{"common.ab", "icons.ab"}));
  EXPECT_EQ(m->GetDirectDependencies("UI.AB"), (V{"common.ab", "icons.ab"}));
  EXPECT_TRUE(m->GetDirectDependencies("lone.ab").empty());
  EXPECT_TRUE(m->GetDirectDependencies("nothing.ab").empty());
  // Each bundle once, its own dependencies before it.
  EXPECT_EQ(m->GetAllDependencies("deep.ab"), (V{"common.ab", "icons.ab", "ui.ab"}));
  EXPECT_EQ(m->GetAllDependencies("icons.ab"), (V{"common.ab"}));
  EXPECT_TRUE(m->GetAllDependencies("lone.ab").empty());
  EXPECT_TRUE(m->GetAllDependencies("nothing.ab").empty());
  EXPECT_TRUE(m->Contains("Deep.ab"));
  // The name must include its extension to match.
  EXPECT_FALSE(m->Contains("deep"));
}

TEST(AssetBundleManifest, BundleWithoutManifestOrBadData) {
  BundleWriter w;
  // The asset has the right name but is stored as text, and it counts as no manifest at all.
  ASSERT_TRUE(w.AddText(kManifestAssetName, "not a manifest"));
  auto bundle = BundleFile::FromBytes(w.Finish(0), 0);
  ASSERT_TRUE(bundle);
  std::string error;
  EXPECT_FALSE(AssetBundleManifest::FromBundle(*bundle, &error));
  EXPECT_NE(error.find("no manifest asset"), std::string::npos) << error;

  // The two bundles depend on each other, and the constructor reports such a cycle by throwing.
  EXPECT_THROW(AssetBundleManifest(ManifestData{{{"a.ab", {1}}, {"b.ab", {0}}}}), std::invalid_argument);
}

TEST(AssetBundleManifest, LongChainNeedsNoDeepStack) {
  ManifestData chain;
  // A walk that recursed once per link would need 200000 frames here. The result has n - 1 names,
  // since a bundle is not its own dependency.
  const uint32_t n = 200000;
  for (uint32_t i = 0; i < n; ++i) {
    chain.bundles.push_back({"b" + std::to_string(i) + ".ab", {}});
    if (i > 0) chain.bundles.back().dependencies.push_back(i - 1);
  }
  AssetBundleManifest m(std::move(chain));
  const auto all = m.GetAllDependencies("b199999.ab");
  ASSERT_EQ(all.size(), n - 1);
  EXPECT_EQ(all.front(), "b0.ab");
  EXPECT_EQ(all.back(), "b199998.ab");
}

}  // namespace manifesttest
