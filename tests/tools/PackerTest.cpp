/*
 * Packs small content folders into a temporary output folder, then reads the result back through
 * the engine's own bundle, manifest and JSON readers. Most packing cases go through PackFixture:
 * files are added first, Pack turns them into bundles and resources, and Bundle or Resource opens
 * what was stored. The PackedContent tests instead read the data folder that the build has already
 * filled, so they depend on that build step having run. One key is shared by packing, opening
 * bundles and working out the expected scrambled text, and these must agree for a read to succeed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetBundleManifest.hpp"
#include "engine/assets/BundleFile.hpp"
#include "engine/base/Json.hpp"
#include "engine/core/Engine.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "packer/Packer.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using namespace engine::assets;

namespace {

// Kept as an int because it also serves as a byte count: bundles start with this many zero bytes.
// The packer takes it as a uint8_t, so the value has to fit in one byte or the two sides would
// disagree.
const int kKey = Tovik::EncryptHelp::GetKey();

fs::path BundleDir(const fs::path& data) { return data / "streaming" / "AllAssetBundles" / "Andriod"; }

// A content folder and an output folder in one temporary folder.
struct PackFixture {
  // Must stay the first member: the two paths below are initialised from it, and members are
  // initialised in the order of their declaration.
  testsupport::TempDir dir;
  fs::path content = dir.path() / "content";
  fs::path out = dir.path() / "data";

  // The path is relative to the content folder, so it starts with "bundles/" or "resources/".
  void Add(const std::string& rel, std::string_view text) { testsupport::WriteFile(content / rel, text); }
  // The options are filled by position, so this relies on the order content folder, output folder,
  // key. Options not given here keep their defaults; tests that need a game model build their own
  // options.
  packer::Result Pack() { return packer::Pack({content, out, static_cast<uint8_t>(kKey)}); }
  // Opens a packed bundle by its file name. A failure is recorded with the reader's message and an
  // empty optional is returned; a fatal ASSERT can't be used in a function that returns a value,
  // so callers must check before they dereference.
  std::optional<BundleFile> Bundle(const std::string& file) {
    std::string error;
    auto b = BundleFile::Open(BundleDir(out) / file, kKey, &error);
    EXPECT_TRUE(b) << error;
    return b;
  }
  std::string Resource(const std::string& rel) { return testsupport::ReadFile(out / "resources" / rel); }
};

// The expected stored form of a text, made with the framework's own helper so that the packer is
// compared with that and not with itself.
std::string Scrambled(std::string_view text) {
  auto b = Tovik::EncryptHelp::SimpleEncypt(text, kKey);
  return {b.begin(), b.end()};
}

// Joins the errors with one per line, for failure messages and for searching; no errors give an
// empty string.
std::string AllErrors(const packer::Result& r) {
  std::string s;
  for (const auto& e : r.errors) s += e + "\n";
  return s;
}

}  // namespace

// What the build itself packed from content/: the game's bundles only (the
// sample panel and atlas are test content).
TEST(PackedContent, BundlesManifestAndResources) {
  const fs::path data = PLAZA_DATA_DIR;
  std::string error;
  auto manifestBundle = BundleFile::Open(BundleDir(data) / "Andriod", kKey, &error);
  ASSERT_TRUE(manifestBundle) << error;
  auto manifest = AssetBundleManifest::FromBundle(*manifestBundle, &error);
  ASSERT_TRUE(manifest) << error;
  for (const char* key : {"gamedatas.ab", "hanguppanel.ab", "getstar.ab", "bg0.ab"})
    EXPECT_TRUE(manifest->Contains(key)) << key;
  // These two names are packed by the sample test below from its own folder, so finding them here
  // would mean test content had leaked into the build's data.
  for (const char* key : {"sampleatlas.ab", "samplepanel.ab"}) EXPECT_FALSE(manifest->Contains(key)) << key;

  // Every bundle file of the manifest exists and opens at the key offset, and
  // nothing else lies in the folder.
  size_t files = 0;
  // Two checks together match folder and manifest: a stray file fails the lookup by name, while a
  // listed bundle without a file leaves the count short.
  for (const auto& entry : fs::directory_iterator(BundleDir(data))) {
    ++files;
    const std::string name = entry.path().filename().string();
    if (name != "Andriod") {
      EXPECT_TRUE(manifest->Contains(name)) << name;
    }
    const std::string bytes = testsupport::ReadFile(entry.path());
    ASSERT_GE(bytes.size(), static_cast<size_t>(kKey));
    // Opening at the key offset skips this prefix, so its bytes are checked separately here.
    EXPECT_EQ(bytes.substr(0, kKey), std::string(kKey, '\0')) << name;
    EXPECT_TRUE(BundleFile::Open(entry.path(), kKey, &error)) << name << ": " << error;
  }
  // The extra one is the manifest bundle, which does not list itself.
  EXPECT_EQ(files, manifest->GetAllAssetBundles().size() + 1);

  auto settings = engine::ParseJson(testsupport::ReadFile(data / "resources" / "ExcleSettingData.json"));
  ASSERT_TRUE(settings && settings->Find("unEncryptSheetList"));
}

// The sample panel and its atlas, packed as the build packs content: a
// template with a sprite of a texture in the bundle it depends on.
TEST(Packer, TheSamplePanelAndItsAtlas) {
  PackFixture f;
  const fs::path samples = fs::path(PLAZA_TESTS_DIR) / "tools" / "sample-content";
  // The samples are copied under the same relative paths, so the packer sees them as it would see
  // a normal content folder.
  for (const auto& entry : fs::recursive_directory_iterator(samples))
    if (entry.is_regular_file())
      f.Add(fs::relative(entry.path(), samples).string(), testsupport::ReadFile(entry.path()));
  const packer::Result r = f.Pack();
  ASSERT_TRUE(r.errors.empty()) << AllErrors(r);
  const fs::path data = f.out;
  std::string error;
  auto manifestBundle = BundleFile::Open(BundleDir(data) / "Andriod", kKey, &error);
  ASSERT_TRUE(manifestBundle) << error;
  auto manifest = AssetBundleManifest::FromBundle(*manifestBundle, &error);
  ASSERT_TRUE(manifest) << error;
  // Checks the whole list, so an extra dependency would fail as well as a missing one.
  EXPECT_EQ(manifest->GetDirectDependencies("samplepanel.ab"), std::vector<std::string>{"sampleatlas.ab"});
  auto panel = BundleFile::Open(BundleDir(data) / "samplepanel.ab", kKey, &error);
  ASSERT_TRUE(panel) << error;
  // The template and the sprite; the texture stays in the atlas bundle.
  EXPECT_EQ(panel->Count(), 2u);
  const auto text = panel->ReadText("SamplePanel", AssetKind::Template);
  ASSERT_TRUE(text);
  EXPECT_TRUE(engine::ParseJson(*text));
  // The sprite holds its texture by name, and the lookup below shows that this name leads to a
  // texture in the other bundle.
  EXPECT_EQ(panel->ReadSprite("sampleicon")->texture, "SampleAtlas");
  auto atlas = BundleFile::Open(BundleDir(data) / "sampleatlas.ab", kKey, &error);
  ASSERT_TRUE(atlas) << error;
  EXPECT_EQ(atlas->ReadTexture("SampleAtlas")->width, 64u);
}

// Packs each table to two places, the resources folder and gamedatas.ab. The settings list decides
// about scrambling in the first place and has no effect on the second.
TEST(Packer, TablesScrambledUnlessPlainAndPlainInGameData) {
  struct Case {
    const char* what;
    const char* settings;  // nullptr: no settings file
    std::vector<std::string> plain;
  };
  // An absent list and an empty one differ: "{}" falls back to the two default names, while "[]"
  // leaves no table plain. An own list replaces the defaults, so with AppConst listed, RankName is
  // scrambled.
  const Case cases[] = {
      {"default list without a settings file", nullptr, {"LanguageConfig", "RankName"}},
      {"default list when the member is absent", "{}", {"LanguageConfig", "RankName"}},
      {"an empty list scrambles every table", R"({"unEncryptSheetList": []})", {}},
      {"own list", R"({"unEncryptSheetList": ["AppConst"]})", {"AppConst"}},
  };
  // RankName_1 is in none of the lists. It must be scrambled even where RankName is plain, which
  // shows that names are compared whole and not by their beginning.
  const std::string tables[] = {"LanguageConfig", "RankName", "RankName_1", "AppConst"};
  // The text must come through byte for byte. Its number has 24 digits, more than a 64-bit integer
  // or a double can hold exactly, so passing it through a number would change it, and the
  // non-ASCII letters would show a change of encoding.
  const std::string text = R"({"name":"多语言","value":123456789012345678901234})";
  for (const auto& c : cases) {
    PackFixture f;
    if (c.settings) f.Add("resources/ExcleSettingData.json", c.settings);
    for (const auto& t : tables) f.Add("resources/AutoGeneratedCode/GameDatas/" + t + "_JsonData.json", text);
    f.Add("resources/Other/Note.txt", "kept");
    const auto r = f.Pack();
    ASSERT_TRUE(r.ok) << c.what << ": " << AllErrors(r);

    auto gameData = f.Bundle("gamedatas.ab");
    ASSERT_TRUE(gameData) << c.what;
    // One asset for each table; the note under Other is not taken in.
    EXPECT_EQ(gameData->Count(), 4u) << c.what;
    for (const auto& t : tables) {
      const bool plain = std::find(c.plain.begin(), c.plain.end(), t) != c.plain.end();
      const auto stored = f.Resource("AutoGeneratedCode/GameDatas/" + t + "_JsonData.json");
      EXPECT_EQ(stored, plain ? text : Scrambled(text)) << c.what << ": " << t;
      EXPECT_EQ(gameData->ReadText(t + "_JsonData"), text) << c.what << ": " << t;  // never scrambled in the bundle
    }
    // A resource outside the table folder is copied as it is, whatever the list says.
    EXPECT_EQ(f.Resource("Other/Note.txt"), "kept");
  }
}

// Covers the asset kinds chosen by extension, the overrides in bundle.json and what a later pack
// over the same output leaves, rewrites or removes.
TEST(Packer, BundlesTypesAndRepackOnlyChangesWhatChanged) {
  PackFixture f;
  f.Add("bundles/Common/Atlas.texture", R"({"width": 4, "height": 2})");
  f.Add(
      "bundles/Common/Walk.frames",
      R"({"frames": [{"texture": "Atlas", "rect": [0, 0, 2, 2]}, {"texture": "Atlas", "rect": [2, 0, 2, 2], "pivot": [0, 1]}]})");
  f.Add("bundles/Common/Click.clip", R"({"length": 0.5})");
  f.Add("bundles/Common/Glow.material", R"({"shader": "UI/Glow", "floats": {"duration": 0.7, "width": 3}})");
  // The subfolder does not become part of the asset's name: it is read back below as plain
  // "Notes".
  f.Add("bundles/Common/sub/Notes.txt", "any bytes");
  f.Add("bundles/Common/.hidden", "skipped");
  // The dependency is written in capitals, yet must resolve to Common and be stored as
  // "common.ab". The types member gives a kind by asset name, which lets Voice.wav in; without it
  // the extension .wav is an error, as the bad content cases show.
  f.Add("bundles/Hero/bundle.json",
        R"({"dependencies": ["COMMON"], "types": {"Hero_SkeletonData.asset": "skeleton", "Voice": "text"}})");
  // Just the last extension is dropped, so the asset is named "Hero_SkeletonData.asset", the very
  // key used in the types member.
  f.Add("bundles/Hero/Hero_SkeletonData.asset.json", R"({"bones": []})");
  f.Add("bundles/Hero/Voice.wav", "RIFF");
  // The texture lies in Common under the name "Atlas", so this sprite is valid through the
  // declared dependency and because the names match without regard to case.
  f.Add("bundles/Hero/Icon.sprite", R"({"texture": "atlas", "rect": [0, 0, 4, 2]})");
  auto r = f.Pack();
  ASSERT_TRUE(r.ok) << AllErrors(r);
  // Common, Hero and the generated table bundle, which is made even without tables. The manifest
  // bundle is not counted.
  EXPECT_EQ(r.bundles, 3u);

  auto common = f.Bundle("common.ab");
  ASSERT_TRUE(common);
  // Atlas, Walk, Click, Glow and Notes; the file that starts with a dot is left out.
  EXPECT_EQ(common->Count(), 5u);
  EXPECT_EQ(common->ReadTexture("Atlas"), (TextureData{4, 2, std::nullopt}));
  EXPECT_EQ(common->ReadSpriteFrames("Walk")->frames.size(), 2u);
  EXPECT_EQ(common->ReadAudioClip("Click"), (AudioClipData{"Click", 0.5f}));
  EXPECT_EQ(common->ReadMaterial("Glow"), (MaterialData{"UI/Glow", {{"duration", 0.7f}, {"width", 3}}}));
  EXPECT_EQ(common->ReadText("Notes"), "any bytes");
  auto hero = f.Bundle("hero.ab");
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->ReadText("Hero_SkeletonData.asset", AssetKind::Skeleton), R"({"bones": []})");
  EXPECT_EQ(hero->ReadText("Voice", AssetKind::Text), "RIFF");
  auto manifest = AssetBundleManifest::FromBundle(*f.Bundle("Andriod"));
  // The vectors are compared in order, so the manifest has to list its bundles in this
  // alphabetical order.
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"common.ab", "gamedatas.ab", "hero.ab"}));
  EXPECT_EQ(manifest->GetDirectDependencies("hero.ab"), std::vector<std::string>{"common.ab"});

  // Unchanged content rewrites nothing; a removed bundle's file goes.
  r = f.Pack();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.written, 0u);
  // Hero can go because no bundle depends on it. Removing Common instead would leave Hero with a
  // missing dependency, and the pack would fail.
  fs::remove_all(f.content / "bundles" / "Hero");
  r = f.Pack();
  ASSERT_TRUE(r.ok) << AllErrors(r);
  EXPECT_FALSE(fs::exists(BundleDir(f.out) / "hero.ab"));
  EXPECT_TRUE(fs::exists(BundleDir(f.out) / "common.ab"));
}

// Runs one broken content folder per case and expects a message that points to the cause, with no
// output folder created.
TEST(Packer, BadContentFailsWithTheFileAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    // Part of the expected message, searched for in the joined errors, so further errors beside it
    // do not fail the case.
    const char* error;
  };
  // Some cases turn on a small difference. The sprite without its texture does have a T in bundle
  // B, but A does not declare B as a dependency, so the name stays unresolved. The self dependency
  // is written "a" for the folder "A", so it is found despite the case. Misspelt members such as
  // "pivt" are errors and are not ignored.
  const Case cases[] = {
      {"unknown extension", {{"bundles/A/Voice.wav", "RIFF"}}, "bundles/A/Voice.wav: unknown type"},
      {"unknown type word",
       {{"bundles/A/bundle.json", R"({"types": {"X": "movie"}})"}, {"bundles/A/X.bin", ""}},
       "unknown type for 'X'"},
      {"types naming no asset", {{"bundles/A/bundle.json", R"({"types": {"Gone": "text"}})"}}, "names no asset 'Gone'"},
      {"duplicate name ignoring case",
       {{"bundles/A/Icon.txt", "1"}, {"bundles/A/sub/ICON.txt", "2"}},
       "duplicate asset name 'ICON' in bundle 'A'"},
      {"duplicate bundle ignoring case",
       {{"bundles/UI/a.txt", "1"}, {"bundles/ui/b.txt", "2"}},
       "duplicate bundle name"},
      {"missing dependency",
       {{"bundles/A/bundle.json", R"({"dependencies": ["Nowhere"]})"}},
       "bundles/A/bundle.json: missing dependency bundle 'Nowhere'"},
      {"self dependency", {{"bundles/A/bundle.json", R"({"dependencies": ["a"]})"}}, "depends on itself"},
      {"dependency cycle",
       {{"bundles/A/bundle.json", R"({"dependencies": ["B"]})"},
        {"bundles/B/bundle.json", R"({"dependencies": ["A"]})"}},
       "dependency cycle"},
      {"unknown bundle.json member",
       {{"bundles/A/bundle.json", R"({"dependencys": []})"}},
       "unknown member 'dependencys'"},
      {"broken template", {{"bundles/A/P.json", "{"}}, "bundles/A/P.json: not valid JSON"},
      {"texture without size", {{"bundles/A/T.texture", R"({"width": 2})"}}, "texture needs"},
      {"sprite typo",
       {{"bundles/A/S.sprite", R"({"texture": "T", "rect": [0,0,1,1], "pivt": [0,0]})"}},
       "unknown member 'pivt'"},
      {"sprite without its texture",
       {{"bundles/A/S.sprite", R"({"texture": "T", "rect": [0,0,1,1]})"},
        {"bundles/B/T.texture", R"({"width":1,"height":1})"}},
       "texture 'T' is in neither bundle 'A' nor a bundle it depends on"},
      {"negative clip", {{"bundles/A/C.clip", R"({"length": -1})"}}, "audio clip needs"},
      {"material without shader", {{"bundles/A/M.material", R"({"floats": {}})"}}, "material needs a \"shader\""},
      {"material property not a number",
       {{"bundles/A/M.material", R"({"shader": "S", "floats": {"duration": "fast"}})"}},
       "material property 'duration' must be a finite number"},
      {"authored gamedatas", {{"bundles/GameDatas/x.txt", "1"}}, "cannot be authored"},
      {"table without the suffix",
       {{"resources/AutoGeneratedCode/GameDatas/AppConst.json", "{}"}},
       "named <asset>_JsonData"},
      {"broken table", {{"resources/AutoGeneratedCode/GameDatas/AppConst_JsonData.json", "[1,"}}, "not valid JSON"},
      {"bad plain list",
       {{"resources/ExcleSettingData.json", R"({"unEncryptSheetList": "RankName"})"}},
       "must be a list of table names"},
      {"stray file in bundles/", {{"bundles/readme.txt", "x"}}, "only bundle folders"},
  };
  for (const auto& c : cases) {
    PackFixture f;
    // A valid bundle sits beside the broken files, so the check on the output folder also shows
    // that good bundles are not written when another one fails.
    f.Add("bundles/Fine/Fine.txt", "fine");
    for (const auto& [rel, text] : c.files) f.Add(rel, text);
    const auto r = f.Pack();
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(AllErrors(r).find(c.error), std::string::npos) << c.what << ":\n" << AllErrors(r);
    // The folder itself must be absent, which means that errors are found before the first write.
    EXPECT_FALSE(fs::exists(f.out)) << c.what;
  }
}

// The build model the packed settings asset says: the authored one, or the build's choice.
TEST(Packer, TheSettingsAssetSaysTheBuildsModelWhenOneIsGiven) {
  // A given model replaces the authored one or is added where the asset has none. "Beta" is
  // refused as a model, and the array "[1]" is refused because it has no members to set.
  struct Case {
    const char* model;  // "" keeps the authored asset
    const char* authored;
    const char* packed;  // the stored gameModel; nullptr: the pack fails
  } const cases[] = {
      {"", R"({"gameModel": "Release", "gameLanguageID": 16})", "Release"},
      {"Debug", R"({"gameModel": "Release", "gameLanguageID": 16})", "Debug"},
      {"Release", R"({"gameLanguageID": 16})", "Release"},
      {"Beta", R"({"gameModel": "Release"})", nullptr},
      {"Debug", R"([1])", nullptr},
  };
  for (const Case& c : cases) {
    PackFixture f;
    f.Add("resources/ModulesAssets/GameSetting.json", c.authored);
    packer::Options options{f.content, f.out, static_cast<uint8_t>(kKey)};
    options.gameModel = c.model;
    const auto r = packer::Pack(options);
    // The failing cases end here, as there is no packed asset to read.
    if (!c.packed) {
      EXPECT_FALSE(r.ok) << c.model << " " << c.authored;
      continue;
    }
    ASSERT_TRUE(r.ok) << AllErrors(r);
    auto doc = engine::ParseJson(f.Resource("ModulesAssets/GameSetting.json"));
    ASSERT_TRUE(doc && doc->Find("gameModel")) << c.model;
    EXPECT_EQ(doc->Find("gameModel")->text, c.packed) << c.model;
    ASSERT_TRUE(doc->Find("gameLanguageID")) << c.model;
    // The other member has to survive when the model is replaced or added.
    EXPECT_EQ(doc->Find("gameLanguageID")->text, "16");
  }
}

// The release model ships no developer console; the development model and a
// pack that names no model keep its template. A release pack over an earlier
// development one removes it.
TEST(Packer, OnlyTheReleaseModelLeavesOutTheConsoleTemplate) {
  PackFixture f;
  f.Add("resources/ModulesAssets/GameSetting.json", R"({"gameModel": "Release"})");
  f.Add("resources/ModulesAssets/DevelopPanel.json", R"({"name": "DevelopPanel"})");
  f.Add("resources/ModulesAssets/UIRoot.json", R"({"name": "UIRoot"})");
  // The four packs share one output folder, so the order matters: Release follows packs that left
  // the template there and must delete it, and the last Debug pack must bring it back.
  for (const char* model : {"Debug", "", "Release", "Debug"}) {
    packer::Options options;
    options.contentDir = f.content;
    options.outDir = f.out;
    options.key = static_cast<uint8_t>(kKey);
    options.gameModel = model;
    ASSERT_TRUE(packer::Pack(options).ok) << model;
    // The model is turned into a std::string first, because comparing two char pointers would
    // compare addresses and not text.
    EXPECT_EQ(fs::exists(f.out / "resources/ModulesAssets/DevelopPanel.json"), std::string(model) != "Release")
        << model;
    // A neighbouring template stays under each model, so the removal is limited to the console.
    EXPECT_TRUE(fs::exists(f.out / "resources/ModulesAssets/UIRoot.json")) << model;
  }
}

// The developer console's template, as this build packed it into the
// built-in resources (the scenes and bundle templates have their own test):
// every type, field and reference resolves.
TEST(PackedContent, TheConsoleTemplateValidates) {
  const fs::path data = PLAZA_DATA_DIR;
  testsupport::TempDir dir;
  engine::EngineConfig config;
  config.persistentFolder = dir.path();
  config.workerCount = 1;
  engine::Engine engine(config);
  engine::TemplateOptions options;
  // Answers the validator's asset references from the packed bundles. It checks that the bundle
  // opens and contains the name, then returns the handle of a new 1 by 1 sprite with that name;
  // the asset's own data is not read.
  options.resolveAsset = [&](const engine::AssetLookup& lookup, std::string& error) -> engine::Handle {
    std::string lower = lookup.bundle;
    // Bundle files have lower-case names, while a reference may use the folder's spelling. The
    // cast to unsigned char is needed because tolower is undefined for negative values.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto bundle = BundleFile::Open(BundleDir(data) / (lower + ".ab"), kKey, &error);
    if (!bundle || !bundle->Contains(lookup.name)) {
      // Replaces the message from Open, so that a finding names the bundle and asset that were
      // asked for. The empty handle reports the failure.
      error = "no " + lookup.bundle + "/" + lookup.name + " in the packed bundles";
      return {};
    }
    return engine::Sprite::Create(lookup.name, 1, 1)->handle();
  };
  std::vector<std::string> files = {"Scenes/Loading", "Scenes/Jump", "Scenes/Chapter_1", "Scenes/Chapter_2"};
  // A release build has no console template to validate, so there its absence is checked and just
  // the four scenes go through the loop.
  if (PLAZA_DEVELOPMENT_MODEL)
    files.push_back("ModulesAssets/DevelopPanel");
  else
    EXPECT_FALSE(fs::exists(data / "resources/ModulesAssets/DevelopPanel.json")) << "the release model has no console";
  for (const std::string& file : files) {
    // Set anew for each file before validating, as the options object is shared by the whole loop.
    options.source = file;
    const auto findings =
        engine::ValidateDescription(testsupport::ReadFile(data / "resources" / (std::string(file) + ".json")), options);
    EXPECT_FALSE(engine::HasErrors(findings)) << engine::DescribeFindings(findings, file);
  }
}
