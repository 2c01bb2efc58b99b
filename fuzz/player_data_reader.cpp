// Feeds arbitrary bytes to the reader of the save graph: a damaged save file
// must be refused with an error, never crash, hang or allocate without bound,
// and whatever is accepted must write again.
#include <cstddef>
#include <cstdint>

#include "playerdata/SaveSchema.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  auto root = engine::nrbf::Deserialize<Tovik::PlayerData>(bytes);
  if (root) {
    std::vector<uint8_t> again = engine::nrbf::Serialize(*root.value);
    if (!engine::nrbf::Deserialize<Tovik::PlayerData>(again)) __builtin_trap();
  }
  return 0;
}
