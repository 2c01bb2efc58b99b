#pragma once

#include "SampleSchema.hpp"

namespace sample {

inline engine::BigInteger Big(const char* decimal) { return *engine::BigInteger::Parse(decimal); }

// Every member set, shared references, nulls inside arrays and lists,
// dictionaries in a non-sorted insertion order, and the big integers and
// date-times whose stored forms differ.
inline Root FullGraph() {
  Root r;
  r.b = true;
  r.i = INT32_MIN;
  r.l = INT64_MAX;
  r.u = 4000000000u;
  r.f = -1.5f;
  r.d = 0.1;
  r.when = engine::DateTime::FromCalendar(2024, 5, 6, 7, 8, 9, 10, engine::DateTimeKind::Local);
  r.name = "Plaza \xe5\x95\x86\xe5\x9c\xba \xf0\x9f\x8e\x81";
  r.note = std::nullopt;
  r.big = Big("-1234567890123456789012345678901234567890");

  auto worker = std::make_shared<Worker>(Worker{1, 2});
  auto roomA = std::make_shared<Room>();
  roomA->id = 1;
  roomA->title = "";
  roomA->worker = worker;
  roomA->skills = std::make_shared<nrbf::Array<int32_t>>(nrbf::Array<int32_t>{-1, 5, -1, -1, 9});
  roomA->flags = std::make_shared<nrbf::Array<bool>>(nrbf::Array<bool>{true, false, false, true});
  roomA->speed = 12.25f;
  roomA->mood = Mood::Angry;
  roomA->gold = Big("4294967296");
  auto roomB = std::make_shared<Room>();
  roomB->id = 2;
  roomB->title = "second";
  roomB->worker = worker;  // shared with roomA
  roomB->gold = Big("-18446744073709551616");
  r.first = roomA;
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
  r.golds = std::make_shared<nrbf::List<engine::BigInteger>>(
      nrbf::List<engine::BigInteger>{0, 1, -1, INT32_MIN, INT32_MAX, Big("4294967296"), Big("-18446744073709551616"),
                                     Big("9999999999999999999999999999999999999999")});
  r.times = std::make_shared<nrbf::Array<engine::DateTime>>(nrbf::Array<engine::DateTime>{
      engine::DateTime(), engine::DateTime(engine::DateTime::kMaxTicks, engine::DateTimeKind::Utc),
      engine::DateTime(638500000000000000, engine::DateTimeKind::Local)});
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

}  // namespace sample
