// The skeleton loader: names, bundle mode, the kept widget and rebuilds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/BundleWriter.hpp"
#include "engine/base/Log.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::LogCapture;
using engine::LogType;
using engine::Object;
using Tovik::AssetMgr;
using Tovik::SpineHelp_SkeletonGraphic;

// A bundle "cars" holding the skeletons "cars" (animation "Idle") and "Taxi" ("daiji").
class SkeletonLoader : public testsupport::EngineFixture {
 protected:
  // The bundle and its manifest have to be on disk before Init runs at the end, so the paths and
  // settings come first and the files next.
  SkeletonLoader() {
    engine::Paths::Configure({dir.path() / "p", dir.path() / "streaming", dir.path() / "c", dir.path() / "res"});
    Tovik::GameConfig::SetGameSetting(std::make_unique<Tovik::GameConfig>());
    const std::string folder = Tovik::PlatformLoadPath::GetAssetBundleDirPath();
    std::filesystem::create_directories(folder);
    engine::assets::BundleWriter cars;
    cars.AddText("cars_SkeletonData.asset", R"({"animations": {"Idle": {"duration": 1}}})",
                 engine::assets::AssetKind::Skeleton);
    cars.AddText("Taxi_SkeletonData.asset", R"({"animations": {"daiji": {"duration": 2}}})",
                 engine::assets::AssetKind::Skeleton);
    Write(folder + "cars.ab", cars);
    engine::assets::BundleWriter manifest;
    // The manifest lists the one bundle, "cars.ab", with an empty dependency list, so loading it
    // pulls in nothing else and the reference counts below concern this bundle alone.
    manifest.AddManifest("AssetBundleManifest", engine::assets::ManifestData{{{"cars.ab", {}}}});
    Write(folder + "Andriod", manifest);
    // A fatal assertion cannot be used in a constructor, so a failed Init is only recorded and the
    // test body still runs.
    EXPECT_TRUE(AssetMgr::Ins()->Init());  // bundle mode from here on
  }
  // The settings object and the paths are static state shared by the whole process, so both are
  // put back for whichever test runs next.
  ~SkeletonLoader() override {
    Tovik::GameConfig::SetGameSetting(nullptr);
    engine::Paths::Configure({});
  }
  // The writer gets the key from EncryptHelp when it finishes the bundle. Binary mode keeps the
  // bytes unchanged, and the temporary stream closes at the end of the statement, so the file is
  // complete on return.
  static void Write(const std::string& path, const engine::assets::BundleWriter& writer) {
    const std::vector<uint8_t> bytes = writer.Finish(static_cast<uint64_t>(Tovik::EncryptHelp::GetKey()));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // An inactive car item with the widget and the loader.
  SpineHelp_SkeletonGraphic* Item(const std::string& bundle, const std::string& skeleton) {
    Object* obj = Object::Create("CarItem");
    // The object is inactive while the names are filled in, so Start cannot run before they are
    // set. Each test activates it when it is ready.
    obj->SetActive(false);
    obj->AddComponent<engine::SkeletonGraphic>();
    auto* help = obj->AddComponent<SpineHelp_SkeletonGraphic>();
    help->spineAssetBundleName = bundle;
    help->spineAssetName = skeleton;
    help->m_autoLoadSpine = true;
    return help;
  }
  // Gives 0 when the bundle has no cache entry, so "never loaded" and "no references left" look
  // the same to the tests.
  static int References() {
    Tovik::AssetBundleCache* e = AssetMgr::Ins()->GetAssetBundCache("cars.ab");
    return e ? e->GetRefenceCount() : 0;
  }
  // Returns an empty string both for a missing widget and for a widget whose data does not
  // resolve, which lets tests compare names without null checks.
  static std::string Skeleton(const engine::SkeletonGraphic* widget) {
    const engine::SkeletonData* data = widget ? widget->skeletonDataAsset.Resolve() : nullptr;
    return data ? data->name : "";
  }
  testsupport::TempDir dir;
};

TEST_F(SkeletonLoader, StartLoadsTheSetNamesWithTheBundleNameDoublingAsSkeletonName) {
  // The capital in "Cars" is deliberate: the files are named in lower case, yet the load succeeds,
  // while spineAssetName keeps the spelling it was given.
  SpineHelp_SkeletonGraphic* help = Item("Cars", "");
  help->object()->SetActive(true);
  engine.Step();  // Start
  engine::SkeletonGraphic* widget = help->skeletonGraphic.Resolve();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(help->spineAssetName, "Cars");
  EXPECT_EQ(Skeleton(widget), "cars_SkeletonData.asset");
  EXPECT_TRUE(widget->SetAnimation(0, "Idle", true));  // ready for an animation at once
  EXPECT_EQ(References(), 1);
  // The kept widget comes back without a second load.
  EXPECT_EQ(help->LoadSpine(), widget);
  // Both calls hand back the widget that is already loaded. A second load would have raised the
  // count to 2.
  EXPECT_EQ(help->SkeletonGraphic_Loadeder(), widget);
  EXPECT_EQ(References(), 1);
}

TEST_F(SkeletonLoader, LoadSkeletonDataRebuildsEachTimeAndOnlyTheEmptyNameMeansTheBundle) {
  SpineHelp_SkeletonGraphic* help = Item("", "");
  // With automatic loading off, OnInit finds the widget without loading anything, so the two
  // explicit loads below account for both references counted later.
  help->m_autoLoadSpine = false;
  help->object()->SetActive(true);
  help->OnInit();
  engine::SkeletonGraphic* widget = help->skeletonGraphic.Resolve();
  ASSERT_NE(widget, nullptr);
  help->LoadSkeletonData("cars", "Taxi");
  EXPECT_EQ(Skeleton(widget), "Taxi_SkeletonData.asset");
  // Puts an animation on track 0 first, so that the empty track after the next load shows a
  // rebuild and not just a widget that never played.
  widget->SetAnimation(0, "daiji", true);
  help->LoadSkeletonData("cars", "");
  EXPECT_EQ(Skeleton(widget), "cars_SkeletonData.asset");
  EXPECT_EQ(widget->CurrentAnimation(0), "");  // the old animation state is gone
  EXPECT_THAT(widget->CallLog(), ::testing::Contains("Initialize(true)"));
  EXPECT_EQ(References(), 2);  // every load takes one more reference

  LogCapture log;
  // A single space is taken as a real skeleton name. No such asset exists in the bundle, so the
  // data set by the previous load is cleared and something is logged.
  help->LoadSkeletonData("cars", " ");  // only "" means the bundle's name
  EXPECT_EQ(Skeleton(widget), "");      // a missing asset leaves the widget without data
  EXPECT_FALSE(log.Entries().empty());
}

TEST_F(SkeletonLoader, EmptyBundleNameLogsAndOutsideBundleModeNothingLoads) {
  // The substitution works one way only: a skeleton name does not stand in for a missing bundle
  // name. The error carries the object's name, so the faulty item can be found.
  SpineHelp_SkeletonGraphic* help = Item("", "Taxi");
  LogCapture log;
  help->object()->SetActive(true);
  engine.Step();
  EXPECT_TRUE(log.ContainsSubstring(LogType::Error, "CarItem"));
  EXPECT_EQ(Skeleton(help->skeletonGraphic.Resolve()), "");

  // The mode is changed after Init has already succeeded in bundle mode, so the loader has to look
  // at the setting at load time.
  Tovik::GameConfig::GameSetting()->assetLoadMode = Tovik::AssetLoadMode::EditorMode;
  SpineHelp_SkeletonGraphic* editor = Item("cars", "Taxi");
  editor->object()->SetActive(true);
  engine.Step();
  EXPECT_EQ(Skeleton(editor->skeletonGraphic.Resolve()), "");
  // Neither item reached the bundle: the first had no bundle name and the second ran outside
  // bundle mode.
  EXPECT_EQ(References(), 0);
  // The plain assignment compiles without a cast, which is itself part of the check that both
  // names can be used for the loader.
  Tovik::SkeletonViewHelp* alias = editor;  // the other name of the loader
  EXPECT_EQ(alias->spineAssetName, "Taxi");
}

}  // namespace
