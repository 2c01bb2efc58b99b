#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Fields.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The tags of tappable scene objects; an object's tag string is the value's name.
enum class TagType : int32_t {
  StartTag = 0,
  ShopRoom = 1,
  ToiletsRoom = 2,
  WaitOpen = 3,
  vending = 4,
  WishHouse = 5,
  magicTree = 6,
  ParkingLot = 7,
  Billboard = 8,
  buildList = 9,
  vendingUI = 10,
  fountain = 11,
  vipRoom = 12,
  CashCheck = 13,
  liveRoom = 14,
  StoreRoom = 15,
  promote = 16,
  T_Stage = 17,
  office = 18,
  PhotoStudio = 19,
  Monster = 20,
  EndTag = 21,
};
ENGINE_ENUM(TagType, {"StartTag", TagType::StartTag}, {"ShopRoom", TagType::ShopRoom},
            {"ToiletsRoom", TagType::ToiletsRoom}, {"WaitOpen", TagType::WaitOpen}, {"vending", TagType::vending},
            {"WishHouse", TagType::WishHouse}, {"magicTree", TagType::magicTree}, {"ParkingLot", TagType::ParkingLot},
            {"Billboard", TagType::Billboard}, {"buildList", TagType::buildList}, {"vendingUI", TagType::vendingUI},
            {"fountain", TagType::fountain}, {"vipRoom", TagType::vipRoom}, {"CashCheck", TagType::CashCheck},
            {"liveRoom", TagType::liveRoom}, {"StoreRoom", TagType::StoreRoom}, {"promote", TagType::promote},
            {"T_Stage", TagType::T_Stage}, {"office", TagType::office}, {"PhotoStudio", TagType::PhotoStudio},
            {"Monster", TagType::Monster}, {"EndTag", TagType::EndTag})

// The tag strings of the scene objects.
class TagMgr : public Singleton<TagMgr> {
 public:
  static constexpr int kTagCount = 22;
  // The value's name ("ShopRoom" for 1); empty for a value outside the range.
  static std::string GetTag(TagType tagType);
  // The names of the values 0 to 21 in value order.
  static std::array<std::string, kTagCount> ConverTagToArray();
};
ENGINE_COMPONENT_DECL(TagMgr)
SINGLETON_DECL(TagMgr)

}  // namespace Tovik
