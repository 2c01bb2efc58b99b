// The asset manager's bundles: keys, reference counts with dependencies,
// release rules, loaded objects, templates from bundles and the exact messages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/BundleWriter.hpp"
#include "engine/base/Log.hpp"
#include "engine/media/AudioClip.hpp"
#include "engine/media/Font.hpp"
#include "engine/media/TextAsset.hpp"
#include "engine/media/Texture.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Find.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "support/EngineFixture.hpp"

namespace assettest {

// A component made for these tests, with one reference to a sprite and one to another template.
// The bundle templates fill both by name, so the field names here must match the keys in their
// JSON.
class IconHolder : public engine::Component {
 public:
  engine::Ref<engine::Sprite> icon;
  engine::Ref<engine::Object> row;
  FIELDS(IconHolder, field("icon", &IconHolder::icon), field("row", &IconHolder::row))
};
// The last argument is the prefix of the type name, which the templates write as
// AssetTest.IconHolder.
ENGINE_COMPONENT(IconHolder, engine::Component, "AssetTest")

}  // namespace assettest

namespace {

using engine::LogType;
using engine::assets::BundleWriter;
using engine::assets::ManifestData;
using namespace Tovik;
using ::testing::ElementsAre;

// Writes a small set of real bundle files and a manifest into a temporary folder for each test. A
// test may replace or remove files first and then calls Started, since the manager reads the
// manifest and the Thai font during Init.
class Bundles : public testsupport::EngineFixture {
 protected:
  Bundles() {
    // Every folder lies inside the temporary directory, and this is set before the bundle folder's
    // path is asked for, so nothing is written elsewhere.
    engine::Paths::Configure(
        {dir.path() / "persistent", dir.path() / "streaming", dir.path() / "cache", dir.path() / "res"});
    GameConfig::SetGameSetting(std::make_unique<GameConfig>());
    folder = PlatformLoadPath::GetAssetBundleDirPath();
    std::filesystem::create_directories(folder);
    // touchad: icons; atlas: a texture; panel: a template needing atlas; hud needs panel.
    BundleWriter touchad;
    // Gift is not square so that a test can tell width from height in the sprite's rect.
    touchad.AddTexture("Gift", {64, 32, std::nullopt});
    touchad.AddTexture("Coin", {8, 8, engine::assets::Color{1, 1, 0, 1}});
    touchad.AddAudioClip("click", {"click", 0.25f});
    touchad.AddText("notes", "héllo");
    Write("touchad", touchad);
    BundleWriter atlas;
    atlas.AddTexture("Atlas", {128, 128, std::nullopt});
    atlas.AddSprite("Star", {"Atlas", {0, 0, 16, 16}, 0.5f, 0.5f});
    Write("atlas", atlas);
    BundleWriter panel;
    // Panel's two references cover both allowed sources: the star comes from the atlas bundle,
    // which panel depends on, and the row comes from panel itself.
    panel.AddText("Panel", R"({"name": "Panel", "components": [{"type": "AssetTest.IconHolder",
        "fields": {"icon": "Atlas/Star", "row": "panel/Row"}}], "children": [{"name": "Body"}]})",
                  engine::assets::AssetKind::Template);
    panel.AddText("Row", R"({"name": "Row"})", engine::assets::AssetKind::Template);
    // Stray names a bundle that exists but is not among panel's dependencies, so its load has to
    // be refused.
    panel.AddText("Stray", R"({"name": "Stray", "components": [{"type": "AssetTest.IconHolder",
        "fields": {"icon": "touchad/Gift"}}]})",
                  engine::assets::AssetKind::Template);
    panel.AddText("Broken", R"({"name": "Broken", "layer": 40})", engine::assets::AssetKind::Template);
    // Loop's row is Loop itself; a loader that followed references without checking for this would
    // never finish.
    panel.AddText("Loop", R"({"name": "Loop", "components": [{"type": "AssetTest.IconHolder",
        "fields": {"row": "panel/Loop"}}]})",
                  engine::assets::AssetKind::Template);
    Write("panel", panel);
    BundleWriter hud;
    hud.AddText("Hud", R"({"name": "Hud"})", engine::assets::AssetKind::Template);
    Write("hud", hud);
    BundleWriter thai;
    // Three bytes are enough, because the tests only check that the font keeps its file's bytes.
    thai.Add("thai", engine::assets::AssetKind::Font, std::vector<uint8_t>{1, 2, 3});
    Write("thai", thai);
    // The numbers are positions in this same list: panel's 1 is atlas.ab and hud's 2 is panel.ab.
    // Inserting or moving an entry changes what the others depend on. The file broken.ab is listed
    // but not written here; the test of damaged files supplies it.
    WriteManifest({{"touchad.ab", {}},
                   {"atlas.ab", {}},
                   {"panel.ab", {1}},
                   {"hud.ab", {2}},
                   {"thai.ab", {}},
                   {"broken.ab", {1}}});
  }
  ~Bundles() override {
    GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }

  // Each bundle is finished with the key from EncryptHelp and gets the ending .ab, except the
  // manifest's file, which has none. Writing a name again replaces the file, which is how a test
  // swaps in a bundle of its own.
  void Write(const std::string& file, const BundleWriter& writer) {
    std::vector<uint8_t> bytes = writer.Finish(static_cast<uint64_t>(EncryptHelp::GetKey()));
    std::ofstream(folder + file + (file == "Andriod" ? "" : ".ab"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteManifest(std::vector<ManifestData::Bundle> bundles) {
    BundleWriter writer;
    ASSERT_TRUE(writer.AddManifest("AssetBundleManifest", ManifestData{std::move(bundles)}));
    Write("Andriod", writer);
  }
  // For tests that need a manager which started well; those about a failing start call Init
  // themselves.
  AssetMgr* Started() {
    AssetMgr* mgr = AssetMgr::Ins();
    EXPECT_TRUE(mgr->Init());
    return mgr;
  }
  // A bundle that is not open counts as 0. Where a test must know that the entry itself is gone,
  // it asks GetAssetBundCache for null.
  int Count(const std::string& key) {
    AssetBundleCache* e = AssetMgr::Ins()->GetAssetBundCache(key);
    return e ? e->GetRefenceCount() : 0;
  }

  testsupport::TempDir dir;
  std::string folder;
};

TEST_F(Bundles, StartUpForcesBundleModeKeepsItselfAliveAndLoadsTheThaiFont) {
  engine::LogCapture log;
  AssetMgr* mgr = Started();
  // The fixture installed plain settings, so the mode seen here was set by Init.
  EXPECT_EQ(GameConfig::GameSetting()->assetLoadMode, AssetLoadMode::AssetBundleMode);
  EXPECT_TRUE(mgr->object()->scene()->isKeepAlive());
  ASSERT_NE(mgr->ThaiFont.Resolve(), nullptr);
  EXPECT_EQ(mgr->ThaiFont.Resolve()->fileBytes()->size(), 3u);
  // Only direct dependencies are listed: atlas, which hud needs through panel, is absent.
  EXPECT_THAT(mgr->GetDependenciesAssets("hud.ab"), ElementsAre("panel.ab"));
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(Bundles, AMissingThaiFontLogsTwoErrorsAndLeavesTheFontUnset) {
  // The bundle still opens but holds no font. The load reports the missing asset, start-up adds
  // its own message, and Init succeeds all the same.
  Write("thai", BundleWriter());
  engine::LogCapture log;
  AssetMgr* mgr = Started();
  EXPECT_TRUE(mgr->ThaiFont.IsNull());
  EXPECT_THAT(log.Messages(LogType::Error), ElementsAre("加载:thai:thai错误！！", "找不到泰语"));
}

TEST_F(Bundles, AMissingOrBrokenManifestStopsStartUpWithOneErrorNamingTheFolder) {
  for (const char* content : {"", "garbage"}) {
    if (*content)
      std::ofstream(folder + "Andriod") << content;
    else
      std::filesystem::remove(folder + "Andriod");
    engine::LogCapture log;
    // Started is not used here, since it expects Init to succeed.
    AssetMgr* mgr = AssetMgr::Ins();
    EXPECT_FALSE(mgr->Init());
    ASSERT_EQ(log.Count(LogType::Error), 1u) << log.Describe();
    EXPECT_THAT(log.Messages(LogType::Error)[0], ::testing::HasSubstr(folder));
  }
}

TEST_F(Bundles, NamesInAnyLetterCaseAddressOneEntryAndEveryLoadTakesOneReference) {
  AssetMgr* mgr = Started();
  mgr->LoadTexture("touchad", "Gift");
  mgr->LoadTexture("TouchAD", "gift");
  mgr->LoadAsset<engine::AudioClip>("TOUCHAD", "click");
  // Three spellings lead to one key in lower case with the ending added, so the three loads add up
  // to a count of 3 on a single entry.
  EXPECT_EQ(mgr->assetBundleCachesDic.count("touchad.ab"), 1u);
  EXPECT_EQ(Count("touchad.ab"), 3);
}

TEST_F(Bundles, DependenciesGainAReferenceOnlyWhenTheirBundleOpens) {
  AssetMgr* mgr = Started();
  // The first load opens hud, which opens panel, which opens atlas, each with one reference. The
  // second finds hud open and raises only hud, leaving 2, 1 and 1.
  mgr->LoadObjPfefab("hud");
  mgr->LoadObjPfefab("hud");
  EXPECT_EQ(Count("hud.ab"), 2);
  EXPECT_EQ(Count("panel.ab"), 1);
  EXPECT_EQ(Count("atlas.ab"), 1);
  // The first release keeps hud open, and so its dependencies; the second frees the chain.
  mgr->UnloadAsset("hud");
  EXPECT_EQ(Count("panel.ab"), 1);
  // Hud reaches 0 and gives back its reference on panel, which then reaches 0 and gives back the
  // one on atlas.
  mgr->UnloadAsset("hud");
  EXPECT_EQ(Count("hud.ab"), 0);
  EXPECT_EQ(Count("panel.ab"), 0);
  EXPECT_EQ(Count("atlas.ab"), 0);
  EXPECT_EQ(mgr->assetBundleCachesDic.size(), 1u);  // the Thai font's bundle, open for the run
}

TEST_F(Bundles, ReleasingABundleThatIsNotOpenTouchesNothingAndLogsNothing) {
  AssetMgr* mgr = Started();
  mgr->LoadTexture("atlas", "Atlas");
  engine::LogCapture log;
  // If the release went on to panel's dependencies without checking that panel is open, it would
  // take away the only reference on atlas and unload a texture still in use.
  mgr->UnloadAsset("panel");  // not open, but depends on atlas
  mgr->UnloadAsset("nothing");
  mgr->ForceUnloadAsset("panel");
  EXPECT_EQ(Count("atlas.ab"), 1);
  EXPECT_TRUE(log.Entries().empty()) << log.Describe();
}

TEST_F(Bundles, AReleaseAboveZeroLogsTheCountLeftAndAForcedReleaseUnloadsAtOnce) {
  AssetMgr* mgr = Started();
  mgr->LoadTexture("touchad", "Gift");
  mgr->LoadTexture("touchad", "Gift");
  engine::LogCapture log;
  mgr->UnloadAsset("touchad");
  // A release that leaves references behind is written as a plain log and not as an error; here 2
  // - 1 leaves 1.
  EXPECT_THAT(log.Messages(LogType::Log), ElementsAre("卸载ab包:touchad.ab失败，还有1次引用"));
  EXPECT_EQ(Count("touchad.ab"), 1);
  mgr->LoadTexture("touchad", "Gift");
  // The load before brought the count back to 2, and the forced release drops the entry without
  // counting down.
  mgr->ForceUnloadAsset("TouchAd");
  EXPECT_EQ(mgr->GetAssetBundCache("touchad.ab"), nullptr);
}

TEST_F(Bundles, AForcedReleaseDropsOnlyTheReferencesThatBundleHolds) {
  AssetMgr* mgr = Started();
  mgr->LoadTexture("atlas", "Atlas");  // the caller's own reference
  mgr->LoadObjPfefab("panel");         // panel holds one more
  mgr->LoadObjPfefab("panel");
  // One reference is the caller's and one is panel's. Loading panel twice adds just one, because
  // its dependencies are taken when it opens.
  EXPECT_EQ(Count("atlas.ab"), 2);
  mgr->ForceUnloadAsset("panel");
  EXPECT_EQ(Count("panel.ab"), 0);
  // Panel gives back its single reference, not one for each of its own two loads, so the caller's
  // texture stays loaded.
  EXPECT_EQ(Count("atlas.ab"), 1);
}

TEST_F(Bundles, WhatAReleaseDestroysDependsOnTheTypeOfTheFirstOpen) {
  // One round of the test: how the bundle is first opened, how it is let go, and whether the
  // loaded objects outlive it.
  struct Case {
    const char* name;
    bool firstByAsset;  // opened by LoadAsset (type None) before LoadTexture
    bool force;
    bool objectsSurvive;
  };
  const Case cases[] = {
      {"opened as Texture, released", false, false, false},
      {"opened as None, released", true, false, true},
      {"opened as None, forced", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AssetMgr* mgr = Started();
    // Loading the clip first makes the entry's type None, and the later LoadTexture does not
    // change it. It also adds a reference, which has to be given back below.
    if (c.firstByAsset) mgr->LoadAsset<engine::AudioClip>("touchad", "click");
    // Held as Ref so that the test can ask after the release whether the object still exists; a
    // plain pointer could not tell.
    engine::Ref<engine::Sprite> sprite(mgr->LoadTexture("touchad", "Gift"));
    ASSERT_NE(sprite.Resolve(), nullptr);
    engine::Ref<engine::Texture> texture = sprite.Resolve()->texture();
    EXPECT_EQ(mgr->GetAssetBundCache("touchad.ab")->assetType, c.firstByAsset ? AssetType::None : AssetType::Texture);
    if (c.force) {
      // One call is enough even with two references open, and it destroys the objects although the
      // type is None.
      mgr->ForceUnloadAsset("touchad");
    } else {
      mgr->UnloadAsset("touchad");
      // Opened through LoadAsset, the bundle holds two references, so only this second release
      // closes it.
      if (c.firstByAsset) mgr->UnloadAsset("touchad");
    }
    EXPECT_EQ(mgr->GetAssetBundCache("touchad.ab"), nullptr);
    EXPECT_EQ(sprite.IsAlive(), c.objectsSurvive);
    EXPECT_EQ(texture.IsAlive(), c.objectsSurvive);
  }
}

TEST_F(Bundles, AnIconBundleShownAndClosedTwiceOpensAndUnloadsTwice) {
  AssetMgr* mgr = Started();
  for (int show = 0; show < 2; ++show) {
    engine::Ref<engine::Sprite> icon(mgr->LoadTexture("touchad", "Gift"));
    // A count of 1 in the second round too shows that the bundle was opened afresh and no
    // reference stayed behind from the first.
    EXPECT_EQ(Count("touchad.ab"), 1);
    mgr->UnloadAsset("touchad");
    EXPECT_EQ(mgr->GetAssetBundCache("touchad.ab"), nullptr);
    EXPECT_FALSE(icon.IsAlive());  // opened as Texture: the icon goes with it
  }
}

TEST_F(Bundles, TexturesBecomeANewWholeTextureSpriteOnEveryCallOverOneSharedTexture) {
  AssetMgr* mgr = Started();
  engine::Sprite* a = mgr->LoadTexture("touchad", "Gift");
  engine::Sprite* b = mgr->LoadTexture("touchad", "Gift");
  ASSERT_TRUE(a && b);
  // Since each call makes a new sprite, code that compares icons has to compare their textures,
  // which are shared.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->texture(), b->texture());
  EXPECT_EQ(a->rect(), engine::Rect(0, 0, 64, 32));
  EXPECT_EQ(a->pivot(), engine::Vec2(0.5f, 0.5f));
  engine::LogCapture log;
  // LoadTexture returns null in silence when the bundle opens but has no such texture, so the
  // caller has to check the result; LoadAsset would log an error.
  EXPECT_EQ(mgr->LoadTexture("touchad", "click"), nullptr);  // not a texture: no message
  EXPECT_EQ(mgr->LoadTexture("touchad", "Nope"), nullptr);
  EXPECT_TRUE(log.Entries().empty()) << log.Describe();
  std::map<std::string, engine::Sprite*> all = mgr->LoadAllTexture("touchad");
  // Gift and Coin only: the clip and the text in the same bundle are passed over.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all["Coin"]->width(), 8.0f);
  // Unlike the sprites above, a loaded asset is kept, and both calls return the same object.
  EXPECT_EQ(mgr->LoadAsset<engine::AudioClip>("touchad", "click"),
            mgr->LoadAsset<engine::AudioClip>("touchad", "click"));
  EXPECT_EQ(mgr->LoadAsset<engine::TextAsset>("touchad", "notes")->text(), "héllo");
  EXPECT_EQ(mgr->LoadAllAssets<engine::Texture>("touchad").size(), 2u);
}

TEST_F(Bundles, TemplatesLoadWithTheirAssetsAndInstanceWithReferencesIntoTheBundles) {
  AssetMgr* mgr = Started();
  engine::LogCapture log;
  engine::Object* tpl = mgr->LoadObjPfefab("panel");
  ASSERT_NE(tpl, nullptr);
  // A template belongs to no scene, so it takes no part in the game until an instance is made from
  // it.
  EXPECT_EQ(tpl->scene(), nullptr);
  EXPECT_EQ(mgr->LoadObjPfefab("Panel"), tpl);
  engine::Transform* instance = mgr->LoadGameobj("panel");
  ASSERT_NE(instance, nullptr);
  auto* holder = instance->object()->GetComponent<assettest::IconHolder>();
  ASSERT_NE(holder->icon.Resolve(), nullptr);
  EXPECT_EQ(holder->icon.Resolve()->name, "Star");
  EXPECT_EQ(holder->icon.Resolve()->texture().Resolve()->name, "Atlas");  // from the dependency
  // The instance's row points at the template Row itself, not at a copy, which is why the row has
  // no scene either.
  EXPECT_EQ(holder->row.Resolve()->name, "Row");
  EXPECT_EQ(holder->row.Resolve()->scene(), nullptr);
  // The search finds the instance alone, although the template carries the same component.
  EXPECT_EQ(engine::FindAll<assettest::IconHolder>().size(), 1u);
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
  // A forced release destroys the templates loaded from the bundle, not their instances.
  engine::Ref<engine::Object> tplRef(tpl);
  mgr->ForceUnloadAsset("panel");
  EXPECT_FALSE(tplRef.IsAlive());
  EXPECT_TRUE(engine::Ref<engine::Object>(instance->object()).IsAlive());
  // The instance lives on, but its reference into the closed bundle is now dead; code that keeps
  // instances after a forced release has to expect this.
  EXPECT_FALSE(holder->row.IsAlive());
  // atlas went with panel's reference, but it opened as a dependency (type None): its sprite stays.
  EXPECT_EQ(Count("atlas.ab"), 0);
  EXPECT_TRUE(holder->icon.IsAlive());
}

TEST_F(Bundles, FailuresLogTheExactMessagesAndYieldNothing) {
  // One failing load with the exact error texts it must log, in order. The functions return true
  // if anything came back, so the loop can treat all kinds of result alike.
  struct Case {
    const char* name;
    std::function<bool(AssetMgr&)> load;  // true when something came back
    std::vector<std::string> errors;
  };
  // A bundle that cannot be opened gives two messages, one for the bundle and one for the asset
  // wanted from it. The exception is LoadTexture, which logs only the first. With the bundle open,
  // only the asset's message appears.
  const Case cases[] = {
      {"missing bundle",
       [](AssetMgr& m) { return m.LoadAsset<engine::AudioClip>("nope", "x") != nullptr; },
       {"加载 nope.ab 出错！", "加载:nope:x错误！！"}},
      {"missing asset",
       [](AssetMgr& m) { return m.LoadAsset<engine::AudioClip>("touchad", "x") != nullptr; },
       {"加载:touchad:x错误！！"}},
      {"asset of another type",
       [](AssetMgr& m) { return m.LoadAsset<engine::Font>("touchad", "click") != nullptr; },
       {"加载:touchad:click错误！！"}},
      {"missing template", [](AssetMgr& m) { return m.LoadObjPfefab("touchad") != nullptr; }, {"加载:touchad错误！！"}},
      {"no instance without a template",
       [](AssetMgr& m) { return m.LoadGameobj("touchad") != nullptr; },
       {"加载:touchad错误！！"}},
      {"template of a missing bundle",
       [](AssetMgr& m) { return m.LoadObjPfefab("nope") != nullptr; },
       {"加载 nope.ab 出错！", "加载:nope错误！！"}},
      {"all assets of a missing bundle",
       [](AssetMgr& m) { return !m.LoadAllAssets<engine::Texture>("nope").empty(); },
       {"加载 nope.ab 出错！", "加载:nope错误！！"}},
      {"missing texture bundle",
       [](AssetMgr& m) { return m.LoadTexture("nope", "x") != nullptr; },
       {"加载 nope.ab 出错！"}},
  };
  AssetMgr* mgr = Started();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    EXPECT_FALSE(c.load(*mgr));
    // The whole list is compared, so an extra message fails the test as much as a missing one.
    EXPECT_EQ(log.Messages(LogType::Error), c.errors) << log.Describe();
  }
}

TEST_F(Bundles, ATemplateWithAnErrorOrAnAssetOutsideItsDependenciesIsRefused) {
  AssetMgr* mgr = Started();
  for (const char* name : {"Broken", "Stray", "Loop"}) {
    engine::LogCapture log;
    EXPECT_EQ(mgr->LoadAsset<engine::Object>("panel", name), nullptr);
    std::vector<std::string> errors = log.Messages(LogType::Error);
    // The number of detailed errors may differ between templates, so only the ends are fixed: the
    // first names the template's path and the last is the general message for a failed load.
    ASSERT_GE(errors.size(), 2u) << log.Describe();
    EXPECT_THAT(errors.front(), ::testing::HasSubstr(std::string("panel.ab/") + name));
    EXPECT_EQ(errors.back(), std::string("加载:panel:") + name + "错误！！");
  }
  engine::LogCapture log;
  mgr->LoadAsset<engine::Object>("panel", "Stray");
  // The reason is checked as well, so that Stray and Loop are known to fail for what each was
  // built to show.
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "bundle touchad.ab is not a dependency of panel.ab"));
  log.Clear();
  mgr->LoadAsset<engine::Object>("panel", "Loop");
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "template panel.ab/Loop refers to itself"));
}

// A bundle whose file does not open takes nothing: the references taken for
// its dependencies are dropped again, and a damaged file never crashes.
TEST_F(Bundles, ADamagedOrMissingBundleIsRefusedAndHoldsNoDependency) {
  std::vector<uint8_t> good;
  {
    // A sound bundle to start from; every damaged file but the empty one is this file with a
    // single change.
    BundleWriter w;
    w.AddTexture("T", {1, 1, std::nullopt});
    good = w.Finish(static_cast<uint64_t>(EncryptHelp::GetKey()));
  }
  const std::vector<std::vector<uint8_t>> damaged = {
      {},
      std::vector<uint8_t>(good.begin(), good.end() - 1),  // truncated
      [&] {
        auto v = good;
        v.push_back(0);  // longer than it says
        return v;
      }(),
      [&] {
        auto v = good;
        // The key serves as a byte offset here: the asset count is reached 8 bytes past it.
        v[EncryptHelp::GetKey() + 8] = 0xff;  // an absurd asset count
        return v;
      }(),
  };
  AssetMgr* mgr = Started();
  // The loop runs one round more than there are damaged files: rounds 0 to 3 write them, and round
  // 4 removes the file to cover the missing bundle.
  for (size_t i = 0; i <= damaged.size(); ++i) {
    SCOPED_TRACE(i);
    if (i < damaged.size())
      std::ofstream(folder + "broken.ab", std::ios::binary)
          .write(reinterpret_cast<const char*>(damaged[i].data()), static_cast<std::streamsize>(damaged[i].size()));
    else
      std::filesystem::remove(folder + "broken.ab");
    engine::LogCapture log;
    EXPECT_EQ(mgr->LoadTexture("broken", "T"), nullptr);
    EXPECT_THAT(log.Messages(LogType::Error), ElementsAre("加载 broken.ab 出错！"));
    // The manifest makes broken.ab depend on atlas.ab, so a reference not given back after the
    // failed open would show here and add up over the rounds.
    EXPECT_EQ(Count("atlas.ab"), 0);
    // No entry is left for the failed bundle, so the next round reads the file again and logs its
    // own error.
    EXPECT_EQ(mgr->GetAssetBundCache("broken.ab"), nullptr);
  }
}

}  // namespace
