#include <gtest/gtest.h>

#include "SampleGraph.hpp"

namespace nrbf = engine::nrbf;

// Damaged saves must fail cleanly: run under the sanitizers, these also
// prove that no read goes past the buffer.
TEST(NrbfRobustness, EveryTruncationFails) {
  const std::vector<uint8_t> full = nrbf::Serialize(sample::FullGraph());
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    auto r = nrbf::Deserialize<sample::Root>(cut);
    ASSERT_EQ(r.status, nrbf::ReadStatus::Error) << "prefix of " << n << " bytes";
    ASSERT_FALSE(r.error.empty());
  }
}

TEST(NrbfRobustness, RandomByteFlipsNeverCrash) {
  const std::vector<uint8_t> full = nrbf::Serialize(sample::FullGraph());
  uint64_t state = 0x9e3779b97f4a7c15ull;  // fixed seed: the same flips every run
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  int failures = 0;
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint8_t> bytes = full;
    int flips = 1 + static_cast<int>(next() % 3);
    for (int k = 0; k < flips; ++k) bytes[next() % bytes.size()] ^= static_cast<uint8_t>(1 + next() % 255);
    auto r = nrbf::Deserialize<sample::Root>(bytes);
    if (r.status != nrbf::ReadStatus::Ok) {
      ++failures;
      EXPECT_EQ(r.value, nullptr);
    }
  }
  EXPECT_GT(failures, 0);
}
