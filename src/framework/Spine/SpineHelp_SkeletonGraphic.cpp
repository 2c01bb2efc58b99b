/*
 * Loads skeleton data through the asset manager into the widget on the same object. LoadSpine, run
 * by Start when the auto flag is set, finds the widget, settles the names and passes them to the
 * two-argument loader. LoadSkeletonData goes to that loader without looking for the widget, so it
 * has an effect only once skeletonGraphic is set.
 */
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"

#include "engine/base/Log.hpp"
#include "engine/media/SkeletonData.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"

namespace Tovik {

bool SpineHelp_SkeletonGraphic::InBundleMode() {
  // Missing settings count as not being in bundle mode, so nothing is loaded then.
  const GameConfig* settings = GameConfig::GameSetting();
  return settings && settings->assetLoadMode == AssetLoadMode::AssetBundleMode;
}

void SpineHelp_SkeletonGraphic::Start() {
  if (m_autoLoadSpine) LoadSpine();
}

engine::SkeletonGraphic* SpineHelp_SkeletonGraphic::LoadSpine() {
  // A widget already held ends the call before the names are checked or anything is loaded.
  if (engine::SkeletonGraphic* kept = skeletonGraphic.Resolve()) return kept;
  OnInit();
  if (spineAssetBundleName.empty()) {
    engine::Log::Error(object()->name + "：骨骼动画资源包名为空");
    return nullptr;
  }
  // The fallback is stored in the field: bundle "hero" with no asset name loads
  // "hero_SkeletonData.asset", and later calls see "hero" as the set name.
  if (spineAssetName.empty()) spineAssetName = spineAssetBundleName;
  if (InBundleMode()) LoadSkeletonDataAssetInAssetBundle();
  return skeletonGraphic.Resolve();
}

void SpineHelp_SkeletonGraphic::OnInit() { skeletonGraphic = GetComponent<engine::SkeletonGraphic>(); }

void SpineHelp_SkeletonGraphic::LoadSkeletonData(const std::string& ABname, const std::string& spineName) {
  const std::string& name = spineName.empty() ? ABname : spineName;
  if (InBundleMode()) LoadSkeletonDataAssetInAssetBundle(ABname, name);
}

void SpineHelp_SkeletonGraphic::LoadSkeletonDataAssetInAssetBundle() {
  LoadSkeletonDataAssetInAssetBundle(spineAssetBundleName, spineAssetName);
}

void SpineHelp_SkeletonGraphic::LoadSkeletonDataAssetInAssetBundle(const std::string& ABname,
                                                                   const std::string& spineName) {
  engine::SkeletonGraphic* widget = skeletonGraphic.Resolve();
  if (!widget) return;  // no widget on the object: nothing to fill
  widget->skeletonDataAsset =
      AssetMgr::Ins()->LoadAsset<engine::SkeletonData>(ABname, spineName + "_SkeletonData.asset");
  widget->Initialize(true);
}

ENGINE_COMPONENT_DEFINE(SpineHelp_SkeletonGraphic, engine::Component, "Tovik")

}  // namespace Tovik
