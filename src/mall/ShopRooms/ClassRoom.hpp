#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace Tovik {

class ClassRoomLvCol;
class WorkerBase_Col;

// What a successful sale's gold goes through after the room's own earning.
struct ShopPayFactors {
  bool celebrating = false;
  float celebrationCoe = 0;  // the offer's percent (TouchAd row 3, entry 1)
  bool superTourist = false;
  float skill4 = 0;  // percent
  bool isMonster = false;
};

// The payment chain of a sale in its order: the celebration, a super tourist's
// x 2 and his skill bonus, a monster's factor (a non-positive one is taken and
// written back as 1). Every float factor goes through GlobalFunction::Multiplication.
engine::BigInteger ShopRoomPay(engine::BigInteger gold, const ShopPayFactors& f, float& addRevenue);

// The sale roll: the celebration's speed-up wins, else the chance (percent)
// against r in 0-99.
bool ShopRoomRollWins(bool addSpeed, float prob, int r);

// The body parts a purchase changes, in order, by chapter and the room's saved id.
std::vector<int> ShopRoomNewLook(int chapter, int id);
// The same without a list of its own: a sale asks at every purchase.
std::span<const int> ShopRoomNewLookParts(int chapter, int id);

// A shop room: seats customers, serves them on the countdown, rolls the sale
// 2 s before the end and pays at the end.
class ClassRoom : public RoomBase {
 public:
  static constexpr size_t kCafeSeats = 6;

  SaveRef<ClassRoomSave> shopRommSave;
  // The construction sign's object while the room waits to be built.
  engine::Ref<engine::Transform> waitOpen;
  engine::Ref<WorkerBase_Col> worker;
  // The first chapter's coffee shop: each seat's coffee props and their holder.
  std::array<std::vector<engine::Ref<engine::Transform>>, kCafeSeats> cafe;
  std::array<engine::Ref<engine::Object>, kCafeSeats> cafeParent;
  bool isSucc[10] = {};

  void Init(RoomState state, int index) override;
  void SetState(RoomState state) override;
  void UnlockRoom() override;
  void UpdateRoomLevel() override;
  void UnlockSit() override;
  void CheckQueueLine(AiBase_Move* ai) override;
  // The hired worker's figure (after the level view saved the hire).
  virtual void UnlockWorker();
  virtual void UpWorker();
  // The placeholder waiter of a room without a hired worker.
  void CreateWorker();
  WorkerBase_Col* GetWorker() const;
  // Puts a coffee prop where its name says.
  static void SetCafePos(engine::Transform* prop);

  // A customer has just sat down on seat ai->queueIndex.
  void BeginCd(AiBase_Move* ai);
  void EndofCD_shop(AiBase_Move* ai);
  // Two seconds before the end of the seat's countdown.
  void RollSuccess(AiBase_Move* ai);

  // The room's earning and chance, through the skill bonuses (the saved
  // values, logged once, while nobody answers).
  engine::BigInteger Revenue() const;
  float ShoppingProb() const;

  ClassRoomLvCol* shopLevelCol() const;

 private:
  bool SeatOk(const AiBase_Move* ai) const;
  // The figure under the level view's worker holder with its model, on its walk.
  bool MakeWorker(const std::string& modelName);
  void DropWorker();
  // The sign's own binding to the room (its component's InitWaitOpen).
  void BeginDance(AiBase_Move* ai);
  void EndDance(AiBase_Move* ai);
  void StartCountdown(AiBase_Move* ai, bool dance);
  int ChangeLevel(size_t entry) const;
};
ENGINE_COMPONENT_DECL(ClassRoom)

}  // namespace Tovik
