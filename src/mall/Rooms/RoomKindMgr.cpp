/*
 * Keeps one getter per room kind and one for the car park; a kind outside the table is ignored or
 * yields null.
 */
#include "mall/Rooms/RoomKindMgr.hpp"

#include <array>

namespace Tovik::RoomKinds {

namespace {

constexpr size_t kKinds = 10;

// Built on first use, so a library may register while it loads, whatever the order of static
// initialisation.
std::array<Getter, kKinds>& Getters() {
  static std::array<Getter, kKinds> getters;
  return getters;
}

std::function<CarParkOps*()>& CarParkGetter() {
  static std::function<CarParkOps*()> getter;
  return getter;
}

}  // namespace

void Register(RoomType type, Getter getter) {
  const auto i = static_cast<size_t>(type);
  if (i < kKinds) Getters()[i] = std::move(getter);
}

RoomKindMgr* Get(RoomType type) {
  const auto i = static_cast<size_t>(type);
  if (i >= kKinds) return nullptr;
  // Called through a copy, which stays valid if the call registers another getter.
  const Getter getter = Getters()[i];
  return getter ? getter() : nullptr;
}

Getter Registered(RoomType type) {
  const auto i = static_cast<size_t>(type);
  return i < kKinds ? Getters()[i] : Getter{};
}

void RegisterCarPark(std::function<CarParkOps*()> getter) { CarParkGetter() = std::move(getter); }

CarParkOps* CarPark() {
  const std::function<CarParkOps*()> getter = CarParkGetter();
  return getter ? getter() : nullptr;
}

}  // namespace Tovik::RoomKinds
