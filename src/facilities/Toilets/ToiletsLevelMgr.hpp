#pragma once

#include <array>
#include <vector>

#include "framework/Singleton/Singleton.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class Animator;
}

namespace Tovik {

class Toilets;

// The toilets' looks: the chapter's model under child 0 with its eight
// stalls (door animator on child 0, ten prop slots of three variants), the
// room-wide items 2 and 4 (children 8 and 9) and the stall effects (child 11).
class ToiletsLevelCol : public RoomLevelBase {
 public:
  static constexpr int kStalls = 8;
  static constexpr int kSlots = 10;
  static constexpr int kVariants = 3;
  using Objs = std::vector<engine::Ref<engine::Object>>;

  SaveRef<ToiletSave> WcSave;
  engine::Ref<Toilets> toilets;
  engine::Ref<engine::Object> model;
  std::array<engine::Ref<engine::Animator>, kStalls> doorAnim{};
  std::array<std::array<Objs, kSlots>, kStalls> sitProbArr{};
  std::array<engine::Ref<engine::Object>, kStalls> wcEff{};
  std::array<engine::Ref<engine::Object>, kVariants> prob3{};
  std::array<engine::Ref<engine::Object>, kVariants> prob5{};

  void OnInit(int index) override;
  // 2: item 2 only, 4: item 4 only, else every stall's slots.
  void UpdateRoom(int index);
  void UpdateRoom() override {}
  void UnlockSit() override;
  void OpenDoor(int stall) { SetDoor(stall, true); }
  void CloseDoor(int stall) { SetDoor(stall, false); }
  void ShowEffect(int stall, bool on);

  // The variant slot 0 shows for this many stalls.
  static int StallLook(int stalls);
  // The variant slot 1 shows at this visit-time level, by the row's t1 and t2.
  static int TimeLook(int level, int t1, int t2);

 private:
  bool built_ = false;
  void Build();
  void ShowStallSlots();
  void ShowSlot0();
  void ShowItems(int item);
  int Level(int k) const;
  void SetDoor(int stall, bool open);
};
ENGINE_COMPONENT_DECL(ToiletsLevelCol)

// The toilets' level view (child 0) and its save.
class ToiletsLevelMgr : public Singleton<ToiletsLevelMgr> {
 public:
  engine::Ref<ToiletsLevelCol> allRoom;
  SaveRef<ToiletSave> toiltesSave;

  void OnInit();
  void UnlockRoom(int index);
  void UpdateRoomLevel(int index);
  void UnlockRoomSit(int index);
  ToiletsLevelCol* View() const { return allRoom.Resolve(); }
};
ENGINE_COMPONENT_DECL(ToiletsLevelMgr)
SINGLETON_DECL(ToiletsLevelMgr)

}  // namespace Tovik
