#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A versioned slot reference: generation 0 is never issued, so a default
// Handle is null. Reusing a slot bumps its generation, so an old handle never
// names a newer occupant.
struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr explicit operator bool() const { return generation != 0; }
  friend constexpr bool operator==(Handle, Handle) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::Handle> {
  size_t operator()(engine::Handle h) const noexcept {
    return std::hash<uint64_t>{}((uint64_t{h.generation} << 32) | h.index);
  }
};
