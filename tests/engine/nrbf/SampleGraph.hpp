/*
 * Builds one fixed graph and checks a graph read back against it. FullGraph makes new objects on
 * every call, so a test may change its copy freely. ExpectFullGraph takes most plain values from a
 * second FullGraph, but spells out the identities, the room members and the dictionary contents,
 * so a change to the builder has to be followed in the checks.
 */
#pragma once

#include <gtest/gtest.h>

#include "SampleSchema.hpp"

namespace sample {

// The parse result is dereferenced unchecked, so pass only valid decimal text.
inline engine::BigInteger Big(const char* decimal) { return *engine::BigInteger::Parse(decimal); }

// Every member set, shared references, nulls inside arrays and lists,
// dictionaries in a non-sorted insertion order, and the big integers and
// date-times whose stored forms differ.
inline Root FullGraph() {
  Root r;
  r.b = true;
  r.i = INT32_MIN;
  r.l = INT64_MAX;
  // Above INT32_MAX, so reading it as a signed number would show.
  r.u = 4000000000u;
  r.f = -1.5f;
  // 0.1 has no exact binary form, so a detour through float would change it and fail the equality
  // check.
  r.d = 0.1;
  r.when = engine::DateTime::FromCalendar(2024, 5, 6, 7, 8, 9, 10, engine::DateTimeKind::Local);
  // Has three-byte and four-byte UTF-8 characters, so byte length and character count differ.
  r.name = "Plaza \xe5\x95\x86\xe5\x9c\xba \xf0\x9f\x8e\x81";
  r.note = std::nullopt;
  r.big = Big("-1234567890123456789012345678901234567890");

  auto worker = std::make_shared<Worker>(Worker{1, 2});
  auto roomA = std::make_shared<Room>();
  roomA->id = 1;
  // Empty but not null: the reader has to keep the two apart.
  roomA->title = "";
  roomA->worker = worker;
  roomA->skills = std::make_shared<nrbf::Array<int32_t>>(nrbf::Array<int32_t>{-1, 5, -1, -1, 9});
  roomA->flags = std::make_shared<nrbf::Array<bool>>(nrbf::Array<bool>{true, false, false, true});
  roomA->speed = 12.25f;
  roomA->mood = Mood::Angry;
  roomA->gold = Big("4294967296");
  // roomB leaves skills and flags unset, which gives the graph null array members next to roomA's
  // filled ones.
  auto roomB = std::make_shared<Room>();
  roomB->id = 2;
  roomB->title = "second";
  roomB->worker = worker;  // shared with roomA
  roomB->gold = Big("-18446744073709551616");
  r.first = roomA;
  // The same object as first, so the second mention has to come back as a reference and not as a
  // copy.
  r.second = roomA;
  r.rooms = std::make_shared<nrbf::List<nrbf::Ref<Room>>>(nrbf::List<nrbf::Ref<Room>>{roomA, nullptr, roomB});
  r.numbers = std::make_shared<nrbf::List<int32_t>>(nrbf::List<int32_t>{3, 1, 4, 1, 5});
  r.texts = std::make_shared<nrbf::List<std::optional<std::string>>>(
      nrbf::List<std::optional<std::string>>{"a", std::nullopt, std::nullopt, "\xc3\xa9"});
  auto slots = std::make_shared<nrbf::Array<nrbf::Ref<Worker>>>(300);  // a long run of nulls
  (*slots)[0] = worker;
  (*slots)[299] = std::make_shared<Worker>(Worker{9, 0});
  r.slots = slots;
  r.moods = std::make_shared<nrbf::List<Mood>>(nrbf::List<Mood>{Mood::Happy, Mood::Calm});
  // INT32_MIN is the one 32-bit value here that does not fit the inline form; INT32_MAX still
  // does.
  r.golds = std::make_shared<nrbf::List<engine::BigInteger>>(
      nrbf::List<engine::BigInteger>{0, 1, -1, INT32_MIN, INT32_MAX, Big("4294967296"), Big("-18446744073709551616"),
                                     Big("9999999999999999999999999999999999999999")});
  // Non-zero times here are Utc or Local because an Unspecified one would come back as Local and
  // its Raw() would differ.
  r.times = std::make_shared<nrbf::Array<engine::DateTime>>(nrbf::Array<engine::DateTime>{
      engine::DateTime(), engine::DateTime(engine::DateTime::kMaxTicks, engine::DateTimeKind::Utc),
      engine::DateTime(638500000000000000, engine::DateTimeKind::Local)});
  // Keys go in as 7, 2, 5, so a reader that sorted them would be caught. Key 5 is present with a
  // null value, which is not the same as a missing key.
  r.roomsById = std::make_shared<engine::OrderedMap<int32_t, nrbf::Ref<Room>>>();
  r.roomsById->InsertOrAssign(7, roomB);
  r.roomsById->InsertOrAssign(2, roomA);
  r.roomsById->InsertOrAssign(5, nullptr);
  r.moodCounts = std::make_shared<engine::OrderedMap<Mood, int32_t>>();
  r.moodCounts->InsertOrAssign(Mood::Angry, 3);
  r.moodCounts->InsertOrAssign(Mood::Calm, 1);
  r.done = std::make_shared<engine::OrderedMap<int32_t, bool>>();  // empty
  return r;
}

// Checks a graph read back against FullGraph(), identities included.
inline void ExpectFullGraph(const Root& out) {
  // These are new objects, so their addresses never match those in out. Use expected for values
  // only; identities are compared inside out.
  const Root expected = FullGraph();

  EXPECT_EQ(out.b, expected.b);
  EXPECT_EQ(out.i, expected.i);
  EXPECT_EQ(out.l, expected.l);
  EXPECT_EQ(out.u, expected.u);
  EXPECT_EQ(out.f, expected.f);
  EXPECT_EQ(out.d, expected.d);
  EXPECT_EQ(out.when.Raw(), expected.when.Raw());
  EXPECT_EQ(out.name, expected.name);
  EXPECT_FALSE(out.note.has_value());
  EXPECT_EQ(out.big, expected.big);

  // Shared references keep their identity, also across containers.
  ASSERT_TRUE(out.first);
  EXPECT_EQ(out.first, out.second);
  ASSERT_EQ(out.rooms->size(), 3u);
  EXPECT_EQ((*out.rooms)[0], out.first);
  EXPECT_EQ((*out.rooms)[1], nullptr);
  // roomA and roomB were given one worker, so the pointers themselves must match, not just the
  // ids.
  EXPECT_EQ((*out.rooms)[2]->worker, out.first->worker);
  EXPECT_EQ((*out.slots)[0], out.first->worker);
  EXPECT_EQ(out.roomsById->Find(2)->get(), out.first.get());

  EXPECT_EQ(out.first->title, std::optional<std::string>(""));
  EXPECT_EQ(*out.first->skills, (nrbf::Array<int32_t>{-1, 5, -1, -1, 9}));
  EXPECT_EQ(*out.first->flags, (nrbf::Array<bool>{true, false, false, true}));
  EXPECT_EQ(out.first->speed, 12.25f);
  EXPECT_EQ(out.first->mood, sample::Mood::Angry);
  EXPECT_EQ((*out.rooms)[2]->title, std::optional<std::string>("second"));
  EXPECT_EQ((*out.rooms)[2]->skills, nullptr);

  EXPECT_EQ(*out.numbers, *expected.numbers);
  EXPECT_EQ(*out.texts, *expected.texts);
  ASSERT_EQ(out.slots->size(), 300u);
  EXPECT_EQ((*out.slots)[299]->id, 9);
  // Slots 1 to 298 are one run of 298 nulls, more than a one-byte count can hold.
  for (size_t k = 1; k < 299; ++k) ASSERT_EQ((*out.slots)[k], nullptr) << k;
  EXPECT_EQ(*out.moods, *expected.moods);
  EXPECT_EQ(*out.golds, *expected.golds);
  ASSERT_EQ(out.times->size(), 3u);
  // Raw() includes the kind bits, so a time with the right ticks but the wrong kind fails.
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ((*out.times)[k].Raw(), (*expected.times)[k].Raw()) << k;

  // Dictionaries keep insertion order, null values and emptiness.
  std::vector<int32_t> keys;
  for (const auto& [k, v] : *out.roomsById) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int32_t>{7, 2, 5}));
  EXPECT_EQ(*out.roomsById->Find(5), nullptr);
  std::vector<std::pair<sample::Mood, int32_t>> moods(out.moodCounts->begin(), out.moodCounts->end());
  EXPECT_EQ(moods, (std::vector<std::pair<sample::Mood, int32_t>>{{sample::Mood::Angry, 3}, {sample::Mood::Calm, 1}}));
  // An empty dictionary must come back as an object, not as null.
  ASSERT_TRUE(out.done);
  EXPECT_TRUE(out.done->empty());
}

}  // namespace sample
