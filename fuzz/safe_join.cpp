// Names from data go through SafeJoin: whatever it accepts must stay below the root.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rel(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path root = "/fuzz/root";
  auto joined = engine::files::SafeJoin(root, rel);
  if (!joined) return 0;
  auto it = joined->begin();
  for (const auto& part : root) {
    if (it == joined->end() || *it != part) std::abort();
    ++it;
  }
  if (it == joined->end()) std::abort();  // names something below the root
  for (; it != joined->end(); ++it) {
    if (*it == ".." || *it == "." || it->empty() || it->string().find('\0') != std::string::npos) std::abort();
  }
  return 0;
}
