#pragma once

#include <string>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace Tovik {

// The wish house in the mall scene: a countdown of the cool-down since the
// chapter's last wish (measured on the clock, so it runs on while the game is
// closed) or, once it is over, a gift with an arriving plane. A tap opens the
// wish-house window. A scene singleton that joins the "WishHouse" object when
// the scene loads it; the countdown is the "WishHouseDownTime" object the
// scene hangs below it, the gift the house's "Gift".
class WishHouseOpenBtn : public Singleton<WishHouseOpenBtn> {
 public:
  // How long the plane takes to land before the gift shows.
  static constexpr float kLandingTime = 5.5f;
  static constexpr float kFirstCompute = 0.5f;
  static constexpr const char* kCountdownName = "WishHouseDownTime";
  static constexpr const char* kGiftName = "Gift";

  engine::Ref<engine::Text> downTime_Text;
  engine::Ref<engine::Object> downTime_obj;
  engine::Ref<engine::Object> gift_obj;
  engine::Ref<engine::Object> plane;
  engine::Ref<engine::Animator> planeAnim;
  engine::Ref<engine::Animator> modelAnim;
  int downTime = 0;
  bool isBeginDownTime = false;

  // "mm:ss", minutes above 99 in full.
  static std::string DownTimeText(int seconds);
  void OpenWishHouseUI();
  void TimeCompute();
  void AgainComputeTime();
  void PlaneComein();

  FIELDS(WishHouseOpenBtn, field("downTime_Text", &WishHouseOpenBtn::downTime_Text),
         field("downTime_obj", &WishHouseOpenBtn::downTime_obj), field("gift_obj", &WishHouseOpenBtn::gift_obj))

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void RefreshText();
  // Makes the plane once; false when it could not.
  bool MakePlane();
  // Seconds to the first compute and to the landing's end; negative: none due.
  float firstCompute_ = -1;
  float landing_ = -1;
  int shownDownTime_ = -1;  // what the countdown text shows; it changes once a second
};
ENGINE_COMPONENT_DECL(WishHouseOpenBtn)
SINGLETON_DECL(WishHouseOpenBtn)

}  // namespace Tovik
