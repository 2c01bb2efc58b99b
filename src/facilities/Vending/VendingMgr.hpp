#pragma once

#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Vec3;
}

namespace Tovik {

class AiBase_Move;
class VendingGoldUI;
class VendingMachine;

// The chapter's vending machine: two places and no line. It charges nobody;
// while built it piles its income on the coin badge every tick.
class VendingMgr : public Singleton<VendingMgr> {
 public:
  static constexpr int kShopRoomsToOpen = 5;

  engine::Ref<VendingMachine> room;
  SaveRef<VendingMachineSave> vendingMachineSave;
  engine::Ref<VendingGoldUI> goldUI;

  void Init();
  void UnlockRoom();
  void SetWaitOpen();
  void UpdateRoomLevel();
  void UnlockRoomSit();
  void CheckQueueLine(int index, AiBase_Move* ai);
  bool EnterDoor(int index, AiBase_Move* ai);
  bool GoIntoRoom(int index, AiBase_Move* ai) { return EnterDoor(index, ai); }
  void FristAiQueueGoToRoom(int roomIndex);

  static RoomState StartState(int shopRooms, bool saved);
  // The badge's place under the chapter root at the chapter's start; null for
  // a chapter without one (the badge stays where it was made).
  static const engine::Vec3* BadgeLocalPosition(int chapter);

 protected:
  void Update() override;

 private:
  // The chapter's badge, made once; null when its asset is missing.
  VendingGoldUI* MakeBadge(bool atUnlock);
};
ENGINE_COMPONENT_DECL(VendingMgr)
SINGLETON_DECL(VendingMgr)

}  // namespace Tovik
