#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/nrbf/Schema.hpp"

namespace Tovik {

enum class AssetStage : int32_t { Basic = 0 };

// The local record of the content version and of the asset stages reached.
class LocalGameVersion {
 public:
  int32_t GameVersion = 0;
  int32_t BundleVersion = 0;
  engine::nrbf::ListRef<AssetStage> AssetStageList;  // each stage once
};

// The record lives in "GameVersion.data" of the persistent folder, as JSON
// text; the built-in default is the resource "BuildInGameVersion". Nothing in
// the game calls these yet: they serve a staged asset download.
class GameVersionMgr {
 public:
  static constexpr std::string_view kBuildInAsset = "BuildInGameVersion";

  // The local record, else the built-in one (also when the file does not parse).
  static std::shared_ptr<LocalGameVersion> GetLocalGameVersion();
  // None only when the built-in resource is missing or broken (logged).
  static std::shared_ptr<LocalGameVersion> GetBuildInGameVersion();
  static engine::nrbf::ListRef<AssetStage> GetAssetStageList();
  // Adds the stage unless it is there, and writes the record in every case.
  static void AddPlayerAssetStage(AssetStage assetStage);
  // Made now, written on the save writer's thread; nothing is reported back.
  static void SaveGameVersion(const LocalGameVersion& gameVersion);
  // Logs "本地版本存档文件被破坏" when the file exists and does not parse.
  static void HandleDiffGameVersion();
  static void UpdateGameVersionFile() {}
};

}  // namespace Tovik

template <>
struct engine::nrbf::Schema<Tovik::LocalGameVersion> {
  using T = Tovik::LocalGameVersion;
  static constexpr std::string_view kName = "LocalGameVersion";
  static constexpr auto kMembers =
      std::make_tuple(Field("GameVersion", &T::GameVersion), Field("BundleVersion", &T::BundleVersion),
                      Field("AssetStageList", &T::AssetStageList));
};
