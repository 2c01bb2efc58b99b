#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace engine {
class TouchCamera;
class Transform;
}  // namespace engine

namespace Tovik {

// What the camera can be sent to look at.
enum class CamToTrans : int32_t {
  CamTo_ShopRoom = 0,
  CamTo_Reception = 1,
  CamTo_TechTree = 2,
  CamTo_WishHouse = 3,
  CamTo_Fountain = 4,
  CamTo_Door = 5,
  CamTo_Vending = 6,
  CamTo_Toilets = 7,
  CamTo_Office = 8,
  CamTo_Parking = 9,
  CamTo_VIP = 10,
  CamTo_Live = 11,
  CamTo_promote = 12,
  CamTo_PhotoStudio = 13,
  CamTo_TStage = 14,
  CamTo_Cashchack = 15,
};

// Moves the scene camera on its own when the game wants the player to look
// at something, and blocks the player's dragging for a while (tutorial).
class CameraExcursion : public Singleton<CameraExcursion> {
 public:
  static constexpr float kGlideSeconds = 0.5f;
  static constexpr float kPanelGlideSeconds = 0.3f;
  static constexpr float kImmediateSeconds = 0.01f;
  static constexpr float kBlockSeconds = 10.0f;

  engine::Ref<engine::TouchCamera> mobileTouchCamera;
  float CamSize = 22.0f;
  float openCameraDowdtime = 0;

  void OnInit();
  void Init();
  void UpdateChangeCamPos(CamToTrans _eff, int _roomIndex, bool immediateChange, std::function<void()> UnlockClassRoom);
  // Zooms and glides in 0.3 s so that obj lies in the upper part of the screen.
  void MoveCameOnPanel(engine::Transform* obj);
  void MoveCamera(engine::Transform* obj, std::function<void()> action, float _time);
  void IsShowMoveCamera(bool Open);
  bool CanMoveCarmer() const;

  // The kinds whose glide calls back on arrival.
  static bool CallsBack(CamToTrans kind);
  // The anchor of a kind in the scene's anchor set; null when it has none.
  static engine::Transform* Anchor(CamToTrans kind, int index);

  FIELDS(CameraExcursion, field("CamSize", &CameraExcursion::CamSize))

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A focus glide's callback, run once: on arrival, or at once when the glide
  // died before it (its object destroyed, killed by another): a paid room opens.
  struct Pending {
    engine::Tween glide;
    std::shared_ptr<std::function<void()>> action;
  };
  // With runIfDies, the action also runs when the glide dies before its end.
  void Glide(const engine::Vec3& target, float seconds, std::function<void()> action, bool runIfDies);
  static void RunOnce(const std::shared_ptr<std::function<void()>>& action);
  std::vector<Pending> pending_;
};
ENGINE_COMPONENT_DECL(CameraExcursion)
SINGLETON_DECL(CameraExcursion)

}  // namespace Tovik
