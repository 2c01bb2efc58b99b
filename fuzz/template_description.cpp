// Feeds arbitrary text to the description loader as a template or scene file:
// every input is either refused with findings or built, dumped, built again
// from its dump and destroyed; nothing may crash or leak an object.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"

namespace {

engine::Engine* gEngine = nullptr;

engine::TemplateOptions Options() {
  engine::TemplateOptions options;
  options.source = "fuzz.json";
  // Any well-formed reference names one fixed handle, so typed fields get exercised.
  options.resolveAsset = [](const engine::AssetLookup& l, std::string& error) -> engine::Handle {
    if (l.name.size() % 2) {
      error = "odd";
      return {};
    }
    return engine::Handle{7, 1};
  };
  return options;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::EngineConfig config;
  config.workerCount = 1;
  gEngine = new engine::Engine(config);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const size_t before = gEngine->world().liveObjectCount();
  engine::ValidateDescription(text, Options());
  engine::TemplateResult result = engine::LoadTemplate(text, Options());
  if (engine::Object* root = result.root.Resolve()) {
    const std::string dump = engine::Dump(*root);
    engine::TemplateResult again = engine::LoadTemplate(dump, Options());
    if (engine::Object* copy = again.root.Resolve()) engine::DestroyImmediate(copy);
    engine::DestroyImmediate(root);
  } else if (!engine::HasErrors(result.findings)) {
    __builtin_trap();  // refused without saying why
  }
  if (gEngine->world().liveObjectCount() != before) __builtin_trap();
  gEngine->world().ReleaseGraveyard();
  return 0;
}
