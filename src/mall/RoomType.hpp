#pragma once

#include <cstdint>

#include "engine/scene/Fields.hpp"

namespace Tovik {

// The kinds of rooms of a mall; an actor's inRoomType scales his service
// countdown and routes his exit.
enum class RoomType : int32_t {
  path = 0,
  ShopRoom = 1,
  Wc = 2,
  vending = 3,
  VIPRoom = 4,
  CashCheck = 5,
  liveRoom = 6,
  Promote = 7,
  T_Stage = 8,
  PhotoStudio = 9,
};
ENGINE_ENUM(RoomType, {"path", RoomType::path}, {"ShopRoom", RoomType::ShopRoom}, {"Wc", RoomType::Wc},
            {"vending", RoomType::vending}, {"VIPRoom", RoomType::VIPRoom}, {"CashCheck", RoomType::CashCheck},
            {"liveRoom", RoomType::liveRoom}, {"Promote", RoomType::Promote}, {"T_Stage", RoomType::T_Stage},
            {"PhotoStudio", RoomType::PhotoStudio})

}  // namespace Tovik
