/*
 * Defines plain structs and, for each, a Schema specialization that ties it to a class name in the
 * stream and an ordered list of members. The codec works from these schemas, so a struct member
 * without a Field entry is not saved. Worker and Room are reached through Root by shared
 * references, which lets tests check identity as well as values.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/nrbf/Nrbf.hpp"

// Sample saved classes covering every shape the codec supports.
namespace sample {

namespace nrbf = engine::nrbf;

enum class Mood : int32_t { Calm = 0, Happy = 1, Angry = 2 };

struct Worker {
  int32_t id = 0;
  int32_t lv = 7;  // a default the reader must not use for a missing member
};

struct Room {
  int32_t id = 0;
  // Optional, so a null string and an empty one stay distinct; Root has both this form and a plain
  // std::string.
  std::optional<std::string> title;
  nrbf::Ref<Worker> worker;
  nrbf::ArrayRef<int32_t> skills;
  nrbf::ArrayRef<bool> flags;
  float speed = 0;
  Mood mood = Mood::Calm;
  engine::BigInteger gold;
};

struct Root {
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  uint32_t u = 0;
  float f = 0;
  double d = 0;
  engine::DateTime when;
  std::string name;
  std::optional<std::string> note;
  engine::BigInteger big;
  nrbf::Ref<Room> first;
  nrbf::Ref<Room> second;
  nrbf::ListRef<nrbf::Ref<Room>> rooms;
  nrbf::ListRef<int32_t> numbers;
  nrbf::ListRef<std::optional<std::string>> texts;
  nrbf::ArrayRef<nrbf::Ref<Worker>> slots;
  nrbf::ListRef<Mood> moods;
  nrbf::ListRef<engine::BigInteger> golds;
  nrbf::ArrayRef<engine::DateTime> times;
  // The map keeps insertion order, and its values may be null references.
  nrbf::Ref<engine::OrderedMap<int32_t, nrbf::Ref<Room>>> roomsById;
  nrbf::Ref<engine::OrderedMap<Mood, int32_t>> moodCounts;
  nrbf::Ref<engine::OrderedMap<int32_t, bool>> done;
};

// Another root class, for reads of the wrong type.
struct Other {
  int32_t x = 0;
};

}  // namespace sample

template <>
struct engine::nrbf::EnumSchema<sample::Mood> {
  // An enum needs only its name here; the underlying int32_t comes from the enum itself.
  static constexpr std::string_view kName = "Mood";
};

template <>
struct engine::nrbf::Schema<sample::Worker> {
  using T = sample::Worker;
  // The full class name as it stands in the stream. Together with a member name it also identifies
  // a value in logged errors, as in "Tovik.Root.name".
  static constexpr std::string_view kName = "Tovik.Worker";
  static constexpr auto kMembers = std::make_tuple(Field("id", &T::id), Field("lv", &T::lv));
};

template <>
struct engine::nrbf::Schema<sample::Room> {
  using T = sample::Room;
  static constexpr std::string_view kName = "Tovik.Room";
  static constexpr auto kMembers = std::make_tuple(
      Field("id", &T::id), Field("title", &T::title), Field("worker", &T::worker), Field("skills", &T::skills),
      Field("flags", &T::flags), Field("speed", &T::speed), Field("mood", &T::mood), Field("gold", &T::gold));
};

template <>
struct engine::nrbf::Schema<sample::Root> {
  using T = sample::Root;
  static constexpr std::string_view kName = "Tovik.Root";
  // The order here sets the position of each value in a parsed object: when is the seventh entry,
  // so tests read it at index 6. Add new members at the end or adjust those tests.
  static constexpr auto kMembers = std::make_tuple(
      Field("b", &T::b), Field("i", &T::i), Field("l", &T::l), Field("u", &T::u), Field("f", &T::f), Field("d", &T::d),
      Field("when", &T::when), Field("name", &T::name), Field("note", &T::note), Field("big", &T::big),
      Field("first", &T::first), Field("second", &T::second), Field("rooms", &T::rooms), Field("numbers", &T::numbers),
      Field("texts", &T::texts), Field("slots", &T::slots), Field("moods", &T::moods), Field("golds", &T::golds),
      Field("times", &T::times), Field("roomsById", &T::roomsById), Field("moodCounts", &T::moodCounts),
      Field("done", &T::done));
};

template <>
struct engine::nrbf::Schema<sample::Other> {
  using T = sample::Other;
  static constexpr std::string_view kName = "Other";
  // Shares no member with Root, so neither its name nor its members fit a Root stream.
  static constexpr auto kMembers = std::make_tuple(Field("x", &T::x));
};
