// Feeds arbitrary bytes to the object-graph reader: it must refuse damage
// with an error, never crash, hang or allocate without bound.
#include <cstddef>
#include <cstdint>

#include "../tests/engine/nrbf/SampleSchema.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto root = engine::nrbf::Deserialize<sample::Root>(bytes);
  if (root) {
    // What was read must write again.
    std::vector<uint8_t> again = engine::nrbf::Serialize(*root.value);
    if (!engine::nrbf::Deserialize<sample::Root>(again)) __builtin_trap();
  }
  engine::nrbf::Deserialize<sample::Room>(bytes);
  return 0;
}
