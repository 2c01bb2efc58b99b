#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Ref.hpp"
#include "framework/Records/RestId.hpp"
#include "framework/Singleton/Singleton.hpp"
#include "systems/Tips/TipsType.hpp"

class UIBase;

namespace engine {
class BigInteger;
class Button;
class Image;
class Material;
class Object;
class Transform;
}  // namespace engine

namespace Tovik {

class ComButton;
enum class TagType : int32_t;

// The one front for short messages, the task-finished and room-unlock
// banners, the resource fly-ins and the task pointer (a glow on a button's
// image, or a marker at a position). Callers never touch the overlays: the
// tips overlay (TipsPanel) and the fly-in overlay (GoldEffPanel) are opened
// here on first use and kept. Everything kept is a handle, so an overlay,
// marker or image destroyed with its panel (a chapter change clears the UI
// root) is forgotten: the next tip opens the overlay anew.
class TipsMgr : public Singleton<TipsMgr> {
 public:
  engine::Ref<UIBase> tipsPanel;
  engine::Ref<UIBase> goldEffPanel;
  // The task-pointer marker, instanced from "TaskTips" on first use.
  engine::Ref<engine::Object> taskTipsUI;
  // The glow, taken from the marker once.
  engine::Ref<engine::Material> CustomUI_Mat;
  // The image that carries the glow now, or none.
  engine::Ref<engine::Image> Custom_img;

  static constexpr const char* kMarkerAsset = "TaskTips";
  static constexpr float kGlowDuration = 0.7f;

  // A common tip.
  void OpenTips(const std::string& dec);
  void OpenTips(TipsType _tipsType, const std::string& dec);
  void Taskfinish();
  void ShowUnlockRoomTips(TagType roomType, const std::string& iconName, const std::string& roomName,
                          const std::string& tipsText);
  void UnlockAvatar(int id);
  // The fly-in with the amount, and without it.
  void SetResEff(RestId restId, const engine::BigInteger& num);
  void SetResEff(RestId restId);

  // The glow on the image (at most one image glows).
  void SetTaskTipsUiPos(engine::Image* image);
  // The glow on the button's image.
  void SetTaskTipsUiPos(engine::Button* btn);
  void SetTaskTipsUiPos(ComButton* btn);
  // The marker, shown, moved to the target's world position.
  void SetTaskTipsUiPos(engine::Transform* tipsPos);
  // Removes glow and marker and ends the task pointer.
  void HideTaskTipsUi();
  // Hides the marker only.
  void HideTaskTipsHand();

 private:
  // The kept overlay, or the one the UI manager shows and loads now.
  UIBase* Overlay(engine::Ref<UIBase>& kept, std::string_view className);
  // The parent of HeadPanel's object; logged and null without a loaded HeadPanel.
  engine::Transform* MarkerLayer();
  // A new marker under the layer, scale 1; null when the asset does not load.
  engine::Object* MakeMarker(engine::Transform* layer, bool shown);
};
ENGINE_COMPONENT_DECL(TipsMgr)
SINGLETON_DECL(TipsMgr)

}  // namespace Tovik
