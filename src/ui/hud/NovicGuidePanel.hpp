#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "systems/Guide/GuideOverlay.hpp"

namespace engine {
class Object;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

class DialogBoxItem;
class GuideBegin;

class NovicGuidePanelData : public UIDataBase {};

// The screen the tutorial plays on: a main layer for the main steps and a
// trigger layer for the trigger lessons, each with its full-screen blocker,
// its dialog box and its pointing hand, whose own button is all the player
// can press. Beyond starting the step engine and ending trigger lessons it
// holds no tutorial logic.
class NovicGuidePanel : public UIBase, public GuideOverlay {
 public:
  // A hand whose anchored x is past this points inwards from the right.
  static constexpr float kMirrorX = 600.0f;

  // ---- the main layer
  engine::Ref<engine::Object> NovicGuide_obj;
  engine::Ref<engine::Button> Bg_btn;
  engine::Ref<engine::Object> DialogBG_obj;
  engine::Ref<engine::Object> DialogBox1_obj;
  engine::Ref<DialogBoxItem> dialogBoxItem1;
  engine::Ref<engine::Object> HandSpine_obj;
  engine::Ref<engine::Button> Hand_btn;
  engine::Ref<engine::Object> Tips_obj;
  engine::Ref<engine::Text> Tips_Text;
  engine::Ref<engine::Object> GuQing_obj;
  engine::Ref<engine::Text> GuQing_Text;
  engine::Ref<engine::Object> UnlockTask_obj;
  // ---- the trigger layer
  engine::Ref<engine::Object> TriggerGuide_obj;
  engine::Ref<engine::Button> TriggerBg_btn;
  engine::Ref<engine::Object> DialogBGTrg_obj;
  engine::Ref<engine::Object> DialogBoxTrg1_obj;
  engine::Ref<DialogBoxItem> dialogBoxItem1_trg;
  engine::Ref<engine::Object> TriggerHandSpine_obj;
  engine::Ref<engine::Button> TriggerHand_btn;
  engine::Ref<engine::Object> TipsTrg_obj;
  engine::Ref<engine::Text> TipsTrg_Text;

  engine::Ref<GuideBegin> Guide_GameBegin;
  // A main step was asked to start while a trigger lesson ran.
  bool BeginGuide = false;
  std::string descText;
  std::string descText2;
  std::vector<engine::Ref<engine::Transform>> guideArrow;
  engine::Ref<engine::RectTransform> tipsRect;
  engine::Ref<engine::RectTransform> tipsRect_trg;
  engine::Ref<engine::RectTransform> canvas;
  engine::Ref<engine::RectTransform> HandBtn_rect;
  std::shared_ptr<NovicGuidePanelData> mPanelData;

  // ---- what the tutorial calls
  void GuidStart() override;
  void BeginTriggerGuide(GuideStep guide, const Action& action) override;
  void CheckGuide() override;
  void HideThisPanelAllUI() override;
  void HideThisPanelTriggerUI() override;
  void SetBgActive(bool active) override;
  void SetTriggerBgActive(bool active) override;
  void SetGuideText(const std::string& desc, const Action& action, int phiz, int roleID) override;
  void SetGuideText(const std::string& desc, int God, int index);
  void SetGuideText_TrgGuide(const std::string& desc, const Action& action, int roleId, int phiz) override;
  void RemoveAllBgBtnClickEvent() override;
  void RemoveAllTriggerBgBtnClickEvent() override;
  void SetBgBtnClickEvent(const Action& action);
  void SetBgBtnClickEvent_Trg(const Action& action);
  void SetHandPos(engine::Transform* UIpos) override;
  void SetHandPos2(engine::Transform* TransPos) override;
  void SetHandPos_trigger(const engine::Vec3& pos) override;
  void SetHandPos_trigger2(const engine::Vec3& pos) override;
  void HideHandSpine_trigger() override;
  void SetHandOnClickEvent(const Action& action) override;
  void SetTrigHandOnClickEvent(const Action& action, GuideStep step) override;

  // ---- the rest of the panel, which no script calls
  void FirstSigninGame_2();
  void SetTipsText(const std::string& text);
  void SetTipsActive(bool active, bool isBuild);
  void SetTipsText_trg(const std::string& text);
  void SetTipsActive_trg(bool active, bool isBuild);
  void ShowJuqingObj(const std::vector<int32_t>& des);
  void HideJuqingObj();
  void GuideDialogBoxActive(bool active);
  void DespawnEff();
  engine::Vec2 GetHandTrans() const;
  void GetGuideTouchPos() {}
  void GetGuideTouchPos_arr() {}
  void CheckGuideProcess() {}

  FIELDS(NovicGuidePanel, field("NovicGuide_obj", &NovicGuidePanel::NovicGuide_obj),
         field("Bg_btn", &NovicGuidePanel::Bg_btn), field("DialogBG_obj", &NovicGuidePanel::DialogBG_obj),
         field("DialogBox1_obj", &NovicGuidePanel::DialogBox1_obj),
         field("dialogBoxItem1", &NovicGuidePanel::dialogBoxItem1),
         field("HandSpine_obj", &NovicGuidePanel::HandSpine_obj), field("Hand_btn", &NovicGuidePanel::Hand_btn),
         field("Tips_obj", &NovicGuidePanel::Tips_obj), field("Tips_Text", &NovicGuidePanel::Tips_Text),
         field("GuQing_obj", &NovicGuidePanel::GuQing_obj), field("GuQing_Text", &NovicGuidePanel::GuQing_Text),
         field("UnlockTask_obj", &NovicGuidePanel::UnlockTask_obj),
         field("TriggerGuide_obj", &NovicGuidePanel::TriggerGuide_obj),
         field("TriggerBg_btn", &NovicGuidePanel::TriggerBg_btn),
         field("DialogBGTrg_obj", &NovicGuidePanel::DialogBGTrg_obj),
         field("DialogBoxTrg1_obj", &NovicGuidePanel::DialogBoxTrg1_obj),
         field("dialogBoxItem1_trg", &NovicGuidePanel::dialogBoxItem1_trg),
         field("TriggerHandSpine_obj", &NovicGuidePanel::TriggerHandSpine_obj),
         field("TriggerHand_btn", &NovicGuidePanel::TriggerHand_btn),
         field("TipsTrg_obj", &NovicGuidePanel::TipsTrg_obj), field("TipsTrg_Text", &NovicGuidePanel::TipsTrg_Text))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  // The same hand placed anywhere points inwards: mirrored past kMirrorX.
  static void Mirror(engine::RectTransform* hand);
  engine::RectTransform* HandRect(const engine::Ref<engine::Object>& hand) const;
  void PlaceTips(const engine::Ref<engine::Object>& tips, bool active, bool isBuild);
};
ENGINE_COMPONENT_DECL(NovicGuidePanel)

}  // namespace Tovik
