#pragma once

#include <string>

#include "engine/media/SkeletonGraphic.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"

namespace Tovik {

// Fills the skeleton widget of its object with skeleton data from a bundle:
// the asset N + "_SkeletonData.asset" of a skeleton named N. Loads only in
// bundle mode; every load takes one more reference on the bundle.
class SpineHelp_SkeletonGraphic : public engine::Component {
 public:
  std::string spineAssetBundleName;
  std::string spineAssetName;  // empty: the bundle's name
  bool m_autoLoadSpine = false;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

  // LoadSpine(): the widget, loaded on first use.
  engine::SkeletonGraphic* SkeletonGraphic_Loadeder() { return LoadSpine(); }
  // The kept widget; otherwise finds it and loads the set names. An empty
  // bundle name logs an error and answers none.
  engine::SkeletonGraphic* LoadSpine();
  // Finds the widget of the object and keeps it.
  void OnInit();
  // The skeleton spineName (ABname when spineName is "") from bundle ABname.
  void LoadSkeletonData(const std::string& ABname, const std::string& spineName);
  void LoadSkeletonDataAssetInAssetBundle();
  // Sets the widget's data and rebuilds it, dropping its skeleton and
  // animation state. A missing asset is reported by the asset manager and
  // leaves the widget without data.
  void LoadSkeletonDataAssetInAssetBundle(const std::string& ABname, const std::string& spineName);
  void LoadSkeletonDataAssetInEditor() {}

  FIELDS(SpineHelp_SkeletonGraphic, field("spineAssetBundleName", &SpineHelp_SkeletonGraphic::spineAssetBundleName),
         field("spineAssetName", &SpineHelp_SkeletonGraphic::spineAssetName),
         field("m_autoLoadSpine", &SpineHelp_SkeletonGraphic::m_autoLoadSpine),
         field("skeletonGraphic", &SpineHelp_SkeletonGraphic::skeletonGraphic))

 protected:
  void Start() override;

 private:
  static bool InBundleMode();
};
ENGINE_COMPONENT_DECL(SpineHelp_SkeletonGraphic)

// The name some panels know the skeleton loader by.
using SkeletonViewHelp = SpineHelp_SkeletonGraphic;

}  // namespace Tovik
