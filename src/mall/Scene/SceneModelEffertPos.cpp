/*
 * Turns parent transforms in the scene into nested lists of references to their children. A list
 * of required field names is declared for the component type during static initialization, while
 * the lists themselves are made in OnInit. OnInit walks one or two levels below a parent and keeps
 * sibling order, so an index in a list is a position in the hierarchy. It has to run before a
 * built list is read, and a second run rebuilds the lists from the children present then.
 */
#include "mall/Scene/SceneModelEffertPos.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"

namespace Tovik {

namespace {

using Ts = SceneModelEffertPos::Ts;

// The camera table's anchors and the lists OnInit builds from.
const bool kNeedsDeclared = [] {
  // These strings repeat names registered in FIELDS, so renaming such a field means changing it in
  // both places.
  engine::DeclareTemplateNeeds(engine::TypeOf<SceneModelEffertPos>(), {{"ShopRoomList",
                                                                        "upShopRoomLookList",
                                                                        "liveRoomList",
                                                                        "upliveRoomLookList",
                                                                        "liveRoomChairParentList",
                                                                        "wcEffParent",
                                                                        "LookShopRoomPos",
                                                                        "LookLiveRoomPos",
                                                                        "LookReceptionPosList",
                                                                        "LookTechTreePos",
                                                                        "LookWishHousePos",
                                                                        "LookFountainPos",
                                                                        "LookVendingPos",
                                                                        "LookDoorPos",
                                                                        "Lookwc",
                                                                        "CamTo_Office",
                                                                        "CamTo_vip",
                                                                        "CamTo_PhotoStudio",
                                                                        "CamTo_TStage",
                                                                        "CamTo_CashChack",
                                                                        "CamTo_parking",
                                                                        "CamTo_promote"},
                                                                       {}});
  // The value itself carries nothing; initializing the constant is what makes the declaration run.
  return true;
}();

// A null parent gives an empty list, which lets callers pass an unresolved anchor straight
// through.
Ts Children(const engine::Transform* parent) {
  Ts out;
  if (!parent) return out;
  for (size_t i = 0; i < parent->childCount(); ++i) out.emplace_back(parent->GetChild(i));
  return out;
}

// The outer index is the child and the inner one the grandchild. A childless child keeps its place
// as an empty list: children with 3, 0 and 2 children give lists of 3, 0 and 2 entries, so later
// indexes do not shift.
std::vector<Ts> GrandChildren(const engine::Transform* parent) {
  std::vector<Ts> out;
  for (const auto& child : Children(parent)) out.push_back(Children(child.Resolve()));
  return out;
}

// A short list and an unresolved entry both end as null, which Children turns into an empty list.
const engine::Transform* At(const Ts& list, size_t i) { return i < list.size() ? list[i].Resolve() : nullptr; }

}  // namespace

void SceneModelEffertPos::OnInit() {
  ShopRoomArr.assign(kShopRooms, {});
  upShopRoomLookArr.assign(kShopRooms, {});
  for (size_t r = 0; r < kShopRooms; ++r) {
    ShopRoomArr[r] = GrandChildren(At(ShopRoomList, r));
    upShopRoomLookArr[r] = Children(At(upShopRoomLookList, r));
  }
  const engine::Transform* root = transform();
  ShopRoomChairList = GrandChildren(root->childCount() > 1 ? root->GetChild(1) : nullptr);
  // The child count decides the length up to here; this pads with empty rooms or cuts to nine, so
  // indexing by room stays in bounds.
  ShopRoomChairList.resize(kShopRooms);
  liveRoomArr.assign(kLiveRooms, {});
  upliveRoomLookArr.assign(kLiveRooms, {});
  liveRoomChairList.assign(kLiveRooms, {});
  for (size_t r = 0; r < kLiveRooms; ++r) {
    liveRoomArr[r] = GrandChildren(At(liveRoomList, r));
    upliveRoomLookArr[r] = Children(At(upliveRoomLookList, r));
    liveRoomChairList[r] = Children(At(liveRoomChairParentList, r));
  }
  // Not padded to a fixed length: the outer size is the number of children found.
  photoRoomArr = GrandChildren(photoRoomList.Resolve());
  wcEffList.assign(kWcSlots, {});
  // Child s fills slot s, so child 0 is passed over. With 4 children, slots 1 to 3 are filled and
  // 4 to 9 stay empty.
  if (const engine::Transform* wc = wcEffParent.Resolve())
    for (size_t s = 1; s < kWcSlots && s < wc->childCount(); ++s) wcEffList[s] = Children(wc->GetChild(s));
}

ENGINE_COMPONENT_DEFINE(SceneModelEffertPos, engine::Component, "Tovik")

}  // namespace Tovik
