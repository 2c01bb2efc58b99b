#pragma once

#include <functional>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "mall/Scene/CameraExcursion.hpp"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace Tovik {

class EffectPrefab;
class SceneModelEffertPos;
struct ClassRoomSave;
struct LiveRoomSave;
struct PhotoStudioSave;
struct ToiletSave;

// The chapter scene's visual feedback: sale and mood pop-ups, the room-unlock
// sequence, and the upgrade bursts with their camera focus. A burst is one
// pooled "roomupgrade_eff_x" at a point; to focus is MoveCameOnPanel.
// Points past the anchor set's lists are skipped: the set is scene data.
// The pooled pop-up under the world-space canvas at the parent, facing as
// the canvas; null when the pool has none.
EffectPrefab* SpawnPopup(const char* name, const engine::Transform* parent);

class EffectMgr : public Singleton<EffectMgr> {
 public:
  static constexpr float kCoveringSeconds = 2.5f;
  static constexpr const char* kBurst = "roomupgrade_eff_x";

  engine::Ref<SceneModelEffertPos> _ModelEffPos;
  SceneModelEffertPos* ModelEffPos() const;

  // Loads "SceneModelEffertPos_{chapter}" under this object once.
  void OnInit();
  // Credits a sale (no header effect) and shows "+" and the amount at the parent.
  void PlayShoppingGoldEff(int roomIndex, engine::Transform* _parent, const engine::BigInteger& _money);
  void PlayMoodEff(int moodValue, engine::Transform* _parent);
  // The money pop-up alone (the gold is the caller's to add).
  void PlayGoldPopup(engine::Transform* _parent, const engine::BigInteger& _money);
  // The unlock sequence; roomId is not used. Ends in RoomMgrController.UnlockRoom.
  void PlayUnlockRoomEff(int index, int roomId, CamToTrans _roomType, engine::Object* _parent);
  void ChangeCamPos(CamToTrans _eff, int index, std::function<void()> UnlockClassRoom);
  void UpShopRoomEff(int roomIndex, const ClassRoomSave& save);
  void UnlockRoomSitEff(int roomIndex, int level);
  void UnlockToiletSitEff(const ToiletSave& save);
  void UpPhotoStudioEff(const PhotoStudioSave& save);
  void UnlockPhotoStudioSitEff(int level);
  void UpLiveRoomEff(int roomIndex, int probIndex, const LiveRoomSave& roomSave);
  void UnlockLiveRoomSitEff(int roomIndex, int level);
  void UnlockParkingLotEff(int level);
  void UnlockParkingLotEff2(int level);
  void UnlockWcProb(int index, const ToiletSave& roomSave);
  // The offline-revenue panel's hook: a routine that waits 3 s and ends.
  void GreneAdminiModel();

 protected:
  // The development model's test key: space focuses on testPos.
  void Update() override;
};
ENGINE_COMPONENT_DECL(EffectMgr)
SINGLETON_DECL(EffectMgr)

}  // namespace Tovik
