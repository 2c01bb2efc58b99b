#pragma once

#include <memory>
#include <string>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "framework/UI/UIBase.hpp"
#include "systems/Tips/TipsType.hpp"

namespace engine {
class Image;
class Object;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

enum class TagType : int32_t;

class TipsPanelData : public UIDataBase {};

// One pooled common tip line ("ComTips_trans"); it leaves on its own
// (AutoDespawn on the template).
class ComTipsTrans : public engine::Component {
 public:
  static constexpr const char* kPoolName = "ComTips_trans";
  engine::Ref<engine::Text> comTips_Text;

  void OnInit(const std::string& dec);

  FIELDS(ComTipsTrans, field("comTips_Text", &ComTipsTrans::comTips_Text))
};
ENGINE_COMPONENT_DECL(ComTipsTrans)

// The overlay of the common tip lines and the task-finished and room-unlock
// banners. Only TipsMgr opens and drives it; it has no buttons.
class TipsPanel : public UIBase {
 public:
  engine::Ref<engine::Object> TaskTipsBg_obj;
  engine::Ref<engine::Text> TaskTipsDec_Text;
  engine::Ref<engine::Object> TaskTipsIcon_obj;
  engine::Ref<engine::Transform> tipsParent_trans;
  engine::Ref<engine::Object> roomUnlockTips_obj;
  engine::Ref<engine::Image> roomIcon_img;
  engine::Ref<engine::Text> roomName_Text;
  engine::Ref<engine::Text> roomUnlockTips_Text;
  engine::Ref<engine::Object> unlockAvatar_obj;
  engine::Ref<engine::Text> avatarTips_Text;
  engine::Ref<engine::Image> avatarTipsIcon_img;
  std::shared_ptr<TipsPanelData> mPanelData;

  // A line for CommonTips; every other kind shows nothing.
  void OpenTips(TipsType _tipsType, const std::string& dec);
  // The task-finished banner, restarted, with its sound.
  void TaskFinish();
  void UnlockAvatar(int id);
  void ShowRoomUI(TagType roomType, const std::string& iconName, const std::string& roomName,
                  const std::string& tipsText);

  FIELDS(TipsPanel, field("TaskTipsBg_obj", &TipsPanel::TaskTipsBg_obj),
         field("TaskTipsDec_Text", &TipsPanel::TaskTipsDec_Text),
         field("TaskTipsIcon_obj", &TipsPanel::TaskTipsIcon_obj),
         field("tipsParent_trans", &TipsPanel::tipsParent_trans),
         field("roomUnlockTips_obj", &TipsPanel::roomUnlockTips_obj), field("roomIcon_img", &TipsPanel::roomIcon_img),
         field("roomName_Text", &TipsPanel::roomName_Text),
         field("roomUnlockTips_Text", &TipsPanel::roomUnlockTips_Text),
         field("unlockAvatar_obj", &TipsPanel::unlockAvatar_obj), field("avatarTips_Text", &TipsPanel::avatarTips_Text),
         field("avatarTipsIcon_img", &TipsPanel::avatarTipsIcon_img))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(TipsPanel)

}  // namespace Tovik
