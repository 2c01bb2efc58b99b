// Input scripts come from files on the command line: parsing and feeding any text must be safe.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.hpp"
#include "engine/input/InputScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEnabled(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = engine::InputScript::Parse(text, &error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  int64_t last = -1;
  for (const auto& e : script->events()) {
    if (e.frame < last) std::abort();
    last = e.frame;
  }
  engine::Input input;
  int quits = 0;
  script->SetAppEventHandler(
      [&](const engine::ScriptAppEvent& e) { quits += e.kind == engine::ScriptAppEvent::Kind::Quit; });
  // Feed at each event's own frame (at most a few hundred steps for a small input).
  for (const auto& e : script->events()) {
    script->Feed(input, e.frame);
    input.ApplyPending(e.frame);
  }
  script->Feed(input, last + 1);
  input.ApplyPending(last + 1);
  if (!script->finished()) std::abort();
  for (int i = 0; i < input.touchCount(); ++i) (void)input.GetTouch(i);
  return 0;
}
