/*
 * Passes template, clip, text and unload requests to the functions last installed with SetSource;
 * one left empty yields null, no text or no action.
 */
#include "framework/Asset/BundleAssets.hpp"

namespace Tovik {

namespace {

// A function-local static is built on first use, so SetSource works even when called during the
// static initialisation of another file.
BundleAssets::Source& Current() {
  static BundleAssets::Source source;
  return source;
}

}  // namespace

void BundleAssets::SetSource(Source source) { Current() = std::move(source); }

// Each call copies the function first: a load may install another source.
engine::Object* BundleAssets::LoadTemplate(const std::string& bundle, const std::string& asset) {
  const auto fn = Current().LoadTemplate;
  return fn ? fn(bundle, asset) : nullptr;
}

engine::AudioClip* BundleAssets::LoadClip(const std::string& bundle, const std::string& asset) {
  const auto fn = Current().LoadClip;
  return fn ? fn(bundle, asset) : nullptr;
}

std::optional<std::string> BundleAssets::LoadText(const std::string& bundle, const std::string& asset) {
  const auto fn = Current().LoadText;
  return fn ? fn(bundle, asset) : std::nullopt;
}

void BundleAssets::ForceUnloadAsset(const std::string& bundle) {
  const auto fn = Current().ForceUnloadAsset;
  if (fn) fn(bundle);
}

}  // namespace Tovik
