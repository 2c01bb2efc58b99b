#pragma once

#include <optional>
#include <string>

#include "engine/nrbf/Nrbf.hpp"

// Sample saved classes covering every shape the codec supports.
namespace sample {

enum class Mood : int32_t { Calm = 0, Happy = 1, Angry = 2 };

struct Worker {
  int32_t id = 0;
  int32_t lv = 0;
};

struct Room {
  int32_t id = 0;
  std::optional<std::string> title;
  engine::nrbf::Ref<Worker> worker;
  engine::nrbf::ArrayRef<int32_t> skills;
  engine::nrbf::ArrayRef<bool> flags;
  float speed = 0;
  Mood mood = Mood::Calm;
};

struct Root {
  bool b = false;
  int32_t i = 0;
  int64_t l = 0;
  uint32_t u = 0;
  float f = 0;
  double d = 0;
  std::string name;
  std::optional<std::string> note;
  engine::nrbf::Ref<Room> first;
  engine::nrbf::Ref<Room> second;
  engine::nrbf::ListRef<engine::nrbf::Ref<Room>> rooms;
  engine::nrbf::ListRef<int32_t> numbers;
  engine::nrbf::ListRef<std::optional<std::string>> texts;
  engine::nrbf::ArrayRef<engine::nrbf::Ref<Worker>> slots;
  engine::nrbf::ListRef<Mood> moods;
};

}  // namespace sample

template <>
struct engine::nrbf::EnumSchema<sample::Mood> {
  static constexpr std::string_view kName = "Mood";
};

template <>
struct engine::nrbf::Schema<sample::Worker> {
  using T = sample::Worker;
  static constexpr std::string_view kName = "Tovik.Worker";
  static constexpr auto kMembers = std::make_tuple(Field("id", &T::id), Field("lv", &T::lv));
};

template <>
struct engine::nrbf::Schema<sample::Room> {
  using T = sample::Room;
  static constexpr std::string_view kName = "Tovik.Room";
  static constexpr auto kMembers = std::make_tuple(
      Field("id", &T::id), Field("title", &T::title), Field("worker", &T::worker), Field("skills", &T::skills),
      Field("flags", &T::flags), Field("speed", &T::speed), Field("mood", &T::mood));
};

template <>
struct engine::nrbf::Schema<sample::Root> {
  using T = sample::Root;
  static constexpr std::string_view kName = "Tovik.Root";
  static constexpr auto kMembers =
      std::make_tuple(Field("b", &T::b), Field("i", &T::i), Field("l", &T::l), Field("u", &T::u), Field("f", &T::f),
                      Field("d", &T::d), Field("name", &T::name), Field("note", &T::note), Field("first", &T::first),
                      Field("second", &T::second), Field("rooms", &T::rooms), Field("numbers", &T::numbers),
                      Field("texts", &T::texts), Field("slots", &T::slots), Field("moods", &T::moods));
};
