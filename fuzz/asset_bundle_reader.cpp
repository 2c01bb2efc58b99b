// Feeds arbitrary bytes to the bundle reader as a shipped bundle file (the
// container after the key byte's count of leading bytes) and reads back
// everything an accepted file holds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/AssetBundleManifest.hpp"
#include "engine/assets/BundleFile.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"

using namespace engine::assets;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto bundle = BundleFile::FromBytes(std::vector<uint8_t>(data, data + size), Tovik::kEncryptKey, &error);
  if (!bundle) return 0;
  size_t sum = 0;
  for (const auto& e : bundle->Entries()) {
    sum += bundle->Payload(e).size();
    if (bundle->Find(e.name) == nullptr) __builtin_trap();
    if (auto t = bundle->ReadText(e.name)) sum += t->size();
    if (auto t = bundle->ReadTexture(e.name)) sum += t->width;
    if (auto s = bundle->ReadSprite(e.name)) sum += s->texture.size();
    if (auto f = bundle->ReadSpriteFrames(e.name)) sum += f->frames.size();
    if (auto c = bundle->ReadAudioClip(e.name)) sum += c->name.size();
  }
  if (auto manifest = AssetBundleManifest::FromBundle(*bundle)) {
    for (const auto& key : manifest->GetAllAssetBundles()) {
      sum += manifest->GetDirectDependencies(key).size();
      sum += manifest->GetAllDependencies(key).size();
    }
  }
  volatile size_t sink = sum;
  (void)sink;
  return 0;
}
