/*
 * Keeps two groups of scene references: those registered by name in FIELDS, and nested lists that
 * OnInit derives from them or from the component's own hierarchy. Before OnInit the derived lists
 * are empty, except for wcEffList, which already has its empty slots. Afterwards the shop, live
 * and wc lists have a fixed outer length, while inner lengths follow the child counts in the
 * scene. A reader should therefore check the inner size before indexing.
 */
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

// The chapter's anchor set: effect points and camera targets, loaded by the
// effect manager from "SceneModelEffertPos_{chapter}". The lists marked built
// are filled by OnInit from the children of the set ones, in child order.
class SceneModelEffertPos : public engine::Component {
 public:
  using T = engine::Ref<engine::Transform>;
  using Ts = std::vector<T>;

  // Outer length of the three built shop lists, for rooms 0 to 8. Source entries past the ninth
  // are not read.
  static constexpr int kShopRooms = 9;
  // Outer length of the three built live room lists, for rooms 0 to 2.
  static constexpr int kLiveRooms = 3;
  // Slots run from 0 to 9, and children 1 to 9 of wcEffParent can fill them.
  static constexpr int kWcSlots = 10;

  // One parent per room, in room order. Its children become the stages and their children the
  // points, so reordering either in the scene changes the indexes.
  Ts ShopRoomList;
  std::vector<std::vector<Ts>> ShopRoomArr;  // built: [room][stage][point]
  // One level flatter than ShopRoomList: the direct children of an entry are already the targets.
  Ts upShopRoomLookList;
  std::vector<Ts> upShopRoomLookArr;  // built: [room][stage]
  // The source is found by sibling position and not through a field, so moving the root's second
  // child changes what is read here.
  std::vector<Ts> ShopRoomChairList;  // built: [room][seat], from the root's child 1
  Ts liveRoomList;
  std::vector<std::vector<Ts>> liveRoomArr;  // built: [room][item][point]
  Ts upliveRoomLookList;
  std::vector<Ts> upliveRoomLookArr;  // built: [room][item]
  // The direct children of entry r become the places of live room r.
  Ts liveRoomChairParentList;
  std::vector<Ts> liveRoomChairList;  // built: [room][place]
  Ts LoikParkingLot;
  // A single parent, unlike the shop and live lists: its children supply the first index of
  // photoRoomArr.
  T photoRoomList;
  std::vector<Ts> photoRoomArr;  // built: [stage][point]
  Ts upphotoRoomLookList;
  Ts photoRoomChairList;
  Ts promoteSitParent;
  Ts ToiletsChairList;
  T wcEffParent;
  // Sized at construction, so a slot from 0 to 9 can be indexed even before OnInit has run.
  std::vector<Ts> wcEffList = std::vector<Ts>(kWcSlots);  // built: [slot][point]; slot 0 stays empty
  T vendingEffPos;
  Ts EffPosList;
  T LookTechTreePos;
  T LookWishHousePos;
  Ts LookShopRoomPos;
  Ts LookLiveRoomPos;
  Ts LookReceptionPosList;
  T LookFountainPos;
  T LookVendingPos;
  T LookDoorPos;
  T Lookwc;
  T CamTo_Office;
  T CamTo_vip;
  T CamTo_PhotoStudio;
  T CamTo_TStage;
  T CamTo_CashChack;
  Ts CamTo_parking;
  Ts CamTo_promote;
  T testPos;

  // Builds the lists marked built. A missing source leaves its entry empty.
  void OnInit();

  // The built lists are left out because OnInit computes them. The names given here are also the
  // ones used in the template needs.
  FIELDS(SceneModelEffertPos, field("ShopRoomList", &SceneModelEffertPos::ShopRoomList),
         field("upShopRoomLookList", &SceneModelEffertPos::upShopRoomLookList),
         field("liveRoomList", &SceneModelEffertPos::liveRoomList),
         field("upliveRoomLookList", &SceneModelEffertPos::upliveRoomLookList),
         field("liveRoomChairParentList", &SceneModelEffertPos::liveRoomChairParentList),
         field("LoikParkingLot", &SceneModelEffertPos::LoikParkingLot),
         field("photoRoomList", &SceneModelEffertPos::photoRoomList),
         field("upphotoRoomLookList", &SceneModelEffertPos::upphotoRoomLookList),
         field("photoRoomChairList", &SceneModelEffertPos::photoRoomChairList),
         field("promoteSitParent", &SceneModelEffertPos::promoteSitParent),
         field("ToiletsChairList", &SceneModelEffertPos::ToiletsChairList),
         field("wcEffParent", &SceneModelEffertPos::wcEffParent),
         field("vendingEffPos", &SceneModelEffertPos::vendingEffPos),
         field("EffPosList", &SceneModelEffertPos::EffPosList),
         field("LookTechTreePos", &SceneModelEffertPos::LookTechTreePos),
         field("LookWishHousePos", &SceneModelEffertPos::LookWishHousePos),
         field("LookShopRoomPos", &SceneModelEffertPos::LookShopRoomPos),
         field("LookLiveRoomPos", &SceneModelEffertPos::LookLiveRoomPos),
         field("LookReceptionPosList", &SceneModelEffertPos::LookReceptionPosList),
         field("LookFountainPos", &SceneModelEffertPos::LookFountainPos),
         field("LookVendingPos", &SceneModelEffertPos::LookVendingPos),
         field("LookDoorPos", &SceneModelEffertPos::LookDoorPos), field("Lookwc", &SceneModelEffertPos::Lookwc),
         field("CamTo_Office", &SceneModelEffertPos::CamTo_Office), field("CamTo_vip", &SceneModelEffertPos::CamTo_vip),
         field("CamTo_PhotoStudio", &SceneModelEffertPos::CamTo_PhotoStudio),
         field("CamTo_TStage", &SceneModelEffertPos::CamTo_TStage),
         field("CamTo_CashChack", &SceneModelEffertPos::CamTo_CashChack),
         field("CamTo_parking", &SceneModelEffertPos::CamTo_parking),
         field("CamTo_promote", &SceneModelEffertPos::CamTo_promote), field("testPos", &SceneModelEffertPos::testPos))
};
ENGINE_COMPONENT_DECL(SceneModelEffertPos)

}  // namespace Tovik
