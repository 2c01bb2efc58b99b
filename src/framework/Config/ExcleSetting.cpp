/*
 * Keeps one process-wide settings object that tells which config tables are stored plain. Instance
 * loads it through GetExcleSettingInstance when none is held, falls back to an empty object, and
 * then fills in a missing list. IsUnencrypted only searches that list.
 */
#include "framework/Config/ExcleSetting.hpp"

#include <algorithm>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/platform/Resources.hpp"

namespace Tovik {

namespace {

std::unique_ptr<ExcleSetting>& Held() {
  static std::unique_ptr<ExcleSetting> held;
  return held;
}

void AddIfMissing(std::vector<std::string>& list, std::string_view name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.emplace_back(name);
}

}  // namespace

ExcleSetting& ExcleSetting::Instance() {
  // The held pointer has no lock, so loading and filling it rely on a single thread.
  ENGINE_ASSERT_MAIN();
  std::unique_ptr<ExcleSetting>& held = Held();
  if (!held) {
    held = GetExcleSettingInstance();
    // The game ships the asset; without it every table but the default plain
    // ones is taken as scrambled, which is how the packer stores them.
    if (!held) held = std::make_unique<ExcleSetting>();
  }
  // Checked on every call, so an object given to SetInstance without a list gets the defaults too.
  // A stored [] counts as a list and stays empty, so no table is plain.
  if (!held->unEncryptSheetList) {
    held->unEncryptSheetList.emplace();
    AddIfMissing(*held->unEncryptSheetList, "LanguageConfig");
    AddIfMissing(*held->unEncryptSheetList, "RankName");
  }
  return *held;
}

// Destroys the previous object, so references obtained earlier from Instance dangle.
void ExcleSetting::SetInstance(std::unique_ptr<ExcleSetting> setting) { Held() = std::move(setting); }

std::unique_ptr<ExcleSetting> ExcleSetting::GetExcleSettingInstance() {
  std::optional<std::string> text = engine::Resources::LoadText(kAssetName);
  if (!text) {
    engine::Log::Warning(
        "ExcleSetting: no \"ExcleSettingData\" in the built-in resources; using the default plain list");
    return nullptr;
  }
  std::string error;
  std::optional<engine::JsonValue> document = engine::ParseJson(*text, &error);
  if (document && !document->IsObject()) error = "the asset is not a JSON object";
  auto setting = std::make_unique<ExcleSetting>();
  if (error.empty()) {
    const engine::JsonValue* list = document->Find("unEncryptSheetList");
    if (list && list->IsArray()) {
      // Created before the loop so that an empty array still counts as a list; an absent or null
      // one leaves it unset.
      setting->unEncryptSheetList.emplace();
      for (const engine::JsonValue& item : list->items) {
        if (!item.IsString()) {
          error = "unEncryptSheetList holds a value that is not a string";
          break;
        }
        setting->unEncryptSheetList->push_back(item.text);
      }
    } else if (list && !list->IsNull()) {
      error = "unEncryptSheetList is not an array";
    }
  }
  // One bad entry discards the whole asset, including names already read, rather than keeping half
  // a list.
  if (!error.empty()) {
    engine::Log::Error("ExcleSetting: \"ExcleSettingData\" is unreadable (" + error +
                       "); using the default plain list");
    return nullptr;
  }
  return setting;
}

bool ExcleSetting::IsUnencrypted(std::string_view assetName) const {
  // Reached only for an object that has not been through Instance.
  if (!unEncryptSheetList) return false;
  return std::find(unEncryptSheetList->begin(), unEncryptSheetList->end(), assetName) != unEncryptSheetList->end();
}

}  // namespace Tovik
