#include "engine/media/CallRecord.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The call texts of n calls alternating long and short names, as the
// reference the record is compared with.
std::string Text(int i) {
  const std::string name = i % 2 ? "a_rather_long_clip_name_" + std::to_string(i) : std::to_string(i);
  return "Play(" + name + ")";
}

// The record reads as the list of its recent calls, newest last: past its cap
// the older half goes, and a text written over a dropped one keeps nothing of
// it, whatever the lengths.
TEST(CallRecord, KeepsTheRecentCallsInOrder) {
  struct Case {
    size_t cap;
    int calls;
  };
  for (const Case c : {Case{8, 3}, Case{8, 8}, Case{8, 9}, Case{8, 100}, Case{64, 1000}, Case{3, 50}}) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + ", calls " + std::to_string(c.calls));
    engine::CallRecord record(c.cap);
    Strings all;
    for (int i = 0; i < c.calls; ++i) {
      const std::string name = Text(i).substr(5, Text(i).size() - 6);
      engine::RecordCall(record, "Play(", std::string_view(name), ")");
      all.push_back(Text(i));
    }
    const Strings& kept = record;
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), c.cap);
    ASSERT_LE(kept.size(), all.size());
    EXPECT_EQ(kept, Strings(all.end() - static_cast<std::ptrdiff_t>(kept.size()), all.end()));
    if (c.calls <= static_cast<int>(c.cap)) EXPECT_EQ(kept.size(), all.size());
  }
}

TEST(CallRecord, TakesAWholeTextToo) {
  engine::CallRecord record;
  engine::RecordCall(record, std::string("Stop"));
  engine::RecordCall(record, "wrapMode=", "Loop");
  EXPECT_EQ(static_cast<const Strings&>(record), (Strings{"Stop", "wrapMode=Loop"}));
}

// Entries that own texts are written over dropped ones: every field comes
// from the new call, nothing from the entry it reuses.
TEST(CallRecord, AnEntryWrittenInPlaceKeepsNothingOfTheOneItReuses) {
  struct Entry {
    std::string path;
    std::string clip;
  };
  std::vector<Entry> log;
  std::vector<Entry> spares;
  for (int i = 0; i < 40; ++i)
    engine::RecordCallInPlace(log, spares, 8, [&](Entry& e) {
      e.path = i % 3 ? "Room/Speaker/" + std::to_string(i) + "/a_longer_child_name" : "R";
      if (i % 2)
        e.clip = "money_" + std::to_string(i);
      else
        e.clip.clear();
    });
  ASSERT_FALSE(log.empty());
  EXPECT_LE(log.size(), 8u);
  const int first = 40 - static_cast<int>(log.size());
  for (size_t k = 0; k < log.size(); ++k) {
    const int i = first + static_cast<int>(k);
    EXPECT_EQ(log[k].path, i % 3 ? "Room/Speaker/" + std::to_string(i) + "/a_longer_child_name" : "R");
    EXPECT_EQ(log[k].clip, i % 2 ? "money_" + std::to_string(i) : "");
  }
}

// A record against a plain list that drops its oldest half at the cap: texts
// of every length (none, short, longer than any before), read after each call
// and read twice between calls, at odd and even caps.
TEST(CallRecord, ReadsAsThePlainListAfterEveryCall) {
  const std::vector<std::string> parts = {"Play(", "walk", "", ")", std::string(70, 'x'), "SetBool(door,true)"};
  for (const size_t cap : {size_t{2}, size_t{5}, size_t{64}}) {
    engine::CallRecord record(cap);
    std::vector<std::string> expected;
    for (size_t i = 0; i < 3 * cap + 7; ++i) {
      const std::string& a = parts[i % parts.size()];
      const std::string& b = parts[(i * 7 + 3) % parts.size()];
      record.Add(a, b);
      if (expected.size() >= cap) expected.erase(expected.begin(), expected.begin() + static_cast<long>(cap / 2));
      expected.push_back(a + b);
      ASSERT_EQ(static_cast<const std::vector<std::string>&>(record), expected) << "cap " << cap << ", call " << i;
      if (i % 3 == 0) {
        ASSERT_EQ(static_cast<const std::vector<std::string>&>(record), expected);
      }
    }
  }
}

}  // namespace
