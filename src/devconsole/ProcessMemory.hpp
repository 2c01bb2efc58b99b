#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tovik {

// The memory figures of the running process, read from the system. Byte counts.
struct ProcessMemory {
  bool supported = false;       // the figures could be read
  int64_t heapInUse = 0;        // allocator blocks in use
  int64_t heapSize = 0;         // what the allocator holds from the system
  int64_t residentSize = 0;     // in physical memory (VmRSS)
  int64_t privateResident = 0;  // private memory in physical memory (RssAnon)
  int64_t virtualSize = 0;      // the address space reserved (VmSize)

  // Now, from /proc/self/status and the allocator; supported is false where they cannot be read.
  static ProcessMemory Read();
  // The "Name:   123 kB" lines of a status text; lines it does not know are
  // skipped, and a text without VmRSS gives none.
  static std::optional<ProcessMemory> ParseStatus(std::string_view status);
};

}  // namespace Tovik
