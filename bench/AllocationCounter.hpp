#pragma once

// Counts heap allocations of the whole program by replacing the global
// operator new. Include it in exactly one .cpp of a benchmark binary; read
// bench::Allocations() before and after the measured loop. To find where they
// come from, bench::TraceAllocations(true) keeps each one's call stack and
// bench::PrintAllocationSites() lists the stacks by count.
#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// The replacements pair std::malloc with std::free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace bench {
inline std::atomic<size_t> allocationCount{0};
inline size_t Allocations() { return allocationCount.load(std::memory_order_relaxed); }

// The traced stacks live in a fixed table so that tracing itself allocates nothing.
struct TracedStack {
  static constexpr int kDepth = 24;
  void* frames[kDepth];
  int depth;
};
inline constexpr size_t kMaxTraced = 1 << 17;
inline TracedStack tracedStacks[kMaxTraced];
inline std::atomic<size_t> tracedCount{0};
inline std::atomic<bool> tracing{false};
inline thread_local bool inTrace = false;

inline void TraceAllocations(bool on) { tracing.store(on, std::memory_order_relaxed); }

// Never inlined: the listing leaves out exactly this frame and the
// operator's, so its first frame is the code that allocated.
[[gnu::noinline]] inline void TraceOne() {
  if (!tracing.load(std::memory_order_relaxed) || inTrace) return;
  const size_t i = tracedCount.fetch_add(1, std::memory_order_relaxed);
  if (i >= kMaxTraced) return;
  inTrace = true;
  tracedStacks[i].depth = backtrace(tracedStacks[i].frames, TracedStack::kDepth);
  inTrace = false;
}

// The traced stacks grouped, most frequent first, each with its count per
// `frames` frames; the first frames (the counting hook) are left out. Each
// frame is its file and offset in it (for addr2line) and its symbol if exported.
inline void PrintAllocationSites(double frames, std::FILE* out = stderr) {
  TraceAllocations(false);
  const size_t n = std::min(tracedCount.load(), kMaxTraced);
  const auto same = [](const TracedStack& a, const TracedStack& b) {
    return a.depth == b.depth && std::memcmp(a.frames, b.frames, sizeof(void*) * a.depth) == 0;
  };
  std::vector<std::pair<size_t, const TracedStack*>> groups;
  for (size_t i = 0; i < n; ++i) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return same(*g.second, tracedStacks[i]); });
    if (it == groups.end())
      groups.push_back({1, &tracedStacks[i]});
    else
      ++it->first;
  }
  std::sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
  std::fprintf(out, "%zu allocations traced (%zu kept) over %.0f frames\n", tracedCount.load(), n, frames);
  for (const auto& [count, stack] : groups) {
    std::fprintf(out, "-- %zu (%.4f a frame)\n", count, static_cast<double>(count) / frames);
    for (int f = 2; f < stack->depth; ++f) {
      Dl_info info{};
      if (dladdr(stack->frames[f], &info) == 0 || !info.dli_fname) {
        std::fprintf(out, "   ? %p\n", stack->frames[f]);
        continue;
      }
      const auto offset =
          static_cast<size_t>(static_cast<char*>(stack->frames[f]) - static_cast<char*>(info.dli_fbase));
      std::fprintf(out, "   %s +0x%zx %s\n", info.dli_fname, offset, info.dli_sname ? info.dli_sname : "");
    }
  }
  tracedCount = 0;
}
}  // namespace bench

void* operator new(std::size_t size) {
  bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  bench::TraceOne();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  bench::allocationCount.fetch_add(1, std::memory_order_relaxed);
  bench::TraceOne();
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
