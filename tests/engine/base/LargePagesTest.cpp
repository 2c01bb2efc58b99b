#include "engine/base/LargePages.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The heap's mappings that lack the large-page advice, as "start-end".
std::vector<std::string> UnadvisedHeap() {
  std::ifstream maps("/proc/self/smaps");
  std::vector<std::string> out;
  std::string line, range;
  bool heap = false;
  while (std::getline(maps, line)) {
    if (line.find(" [heap]") != std::string::npos) {
      heap = true;
      range = line.substr(0, line.find(' '));
    } else if (heap && line.rfind("VmFlags:", 0) == 0) {
      if ((line + " ").find(" hg ") == std::string::npos) out.push_back(range);
      heap = false;
    }
  }
  return out;
}

// The system's setting allows large pages on request, and the request is
// taken (a sandbox may refuse it).
bool SystemGrantsOnRequest() {
  std::ifstream f("/sys/kernel/mm/transparent_hugepage/enabled");
  std::stringstream text;
  text << f.rdbuf();
  if (text.str().empty() || text.str().find("[never]") != std::string::npos) return false;
  constexpr size_t kSize = 4 << 20;
  void* probe = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return false;
  const bool taken = madvise(probe, kSize, MADV_HUGEPAGE) == 0;
  munmap(probe, kSize);
  return taken;
}

uintptr_t Break() { return reinterpret_cast<uintptr_t>(sbrk(0)); }

// Small blocks until the heap has grown; false when it would not.
bool GrowHeap(std::vector<void*>& blocks) {
  const uintptr_t before = Break();
  while (Break() == before && blocks.size() < 4096) blocks.push_back(std::malloc(64 << 10));
  return Break() != before;
}

// The whole heap carries the advice after a call, again after it grew past
// the first stretch, and after it gave memory back and grew into it again.
TEST(LargePages, TheWholeHeapIsAdvisedAsItGrowsAndShrinks) {
  if (!SystemGrantsOnRequest()) GTEST_SKIP() << "no large pages on request here";
  engine::AdviseLargeHeapPages();
  EXPECT_EQ(UnadvisedHeap(), std::vector<std::string>{});
  std::vector<void*> blocks;
  blocks.reserve(8192);
  ASSERT_TRUE(GrowHeap(blocks));
  engine::AdviseLargeHeapPages();
  EXPECT_EQ(UnadvisedHeap(), std::vector<std::string>{}) << "after growing";

  const uintptr_t grown = Break();
  for (void* p : blocks) std::free(p);
  blocks.clear();
  malloc_trim(0);
  ASSERT_LT(Break(), grown) << "the heap kept its top";
  engine::AdviseLargeHeapPages();
  while (Break() < grown && blocks.size() < 8192) blocks.push_back(std::malloc(64 << 10));
  ASSERT_TRUE(GrowHeap(blocks));
  engine::AdviseLargeHeapPages();
  EXPECT_EQ(UnadvisedHeap(), std::vector<std::string>{}) << "after shrinking and growing again";
  for (void* p : blocks) std::free(p);
}

}  // namespace

#endif
