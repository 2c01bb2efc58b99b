#include "engine/base/LargePages.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define ENGINE_LARGE_PAGES 1
#endif

namespace engine {

#if ENGINE_LARGE_PAGES

namespace {
constexpr uintptr_t kPage = 4096;
// Each growth of the heap adds this much beyond the request: a stretch the
// allocator has not yet touched when it is advised.
constexpr int kGrowthPad = 64 << 20;
// Blocks above this size are mapped apart: the most the allocator's own
// rule would raise that size to.
constexpr int kMapAbove = 32 << 20;
uintptr_t advisedEnd = 0;

uintptr_t Break() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

// Makes the heap grow now, by the pad, so that the first stretch is advised
// before anything lands in it: blocks below the size the allocator maps on
// its own, taken until the break moves and given back (they rejoin the top).
void GrowNow() {
  constexpr size_t kBlock = 64 << 10;
  void* blocks[64];
  int n = 0;
  const uintptr_t before = Break();
  while (n < 64 && Break() == before) {
    void* p = std::malloc(kBlock);
    if (!p) break;
    blocks[n++] = p;
  }
  while (n > 0) std::free(blocks[--n]);
}
}  // namespace

void AdviseLargeHeapPages() {
  uintptr_t end = Break();
  if (end == static_cast<uintptr_t>(-1)) return;
  if (end < advisedEnd) {
    // The heap gave memory back: what it grows into again is mapped anew.
    advisedEnd = end;
    return;
  }
  if (end == advisedEnd) return;
  uintptr_t start = advisedEnd;
  if (start == 0) {
    // The main arena's bytes all came from the program break, so the heap
    // begins that far below it.
    const size_t arena = mallinfo2().arena;
    start = arena < end ? end - arena : end;
    mallopt(M_TOP_PAD, kGrowthPad);
    // Setting the pad fixes the size above which blocks are mapped apart (on
    // small pages) at its default; the allocator would have raised it as
    // large blocks came and went. Such blocks (a handle table, a long list)
    // come from the advised heap instead.
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    GrowNow();
    end = Break();
  }
  start &= ~(kPage - 1);
  // Refused where the system has no large pages: the heap then stays as it was.
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
  advisedEnd = end;
}

#else

void AdviseLargeHeapPages() {}

#endif

}  // namespace engine
