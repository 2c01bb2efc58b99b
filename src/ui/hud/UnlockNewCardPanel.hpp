#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class UnlockNewCardPanelData : public UIDataBase {};

// Presents the cards waiting in ChapterSceneState::unlockCardId one by one,
// only while no other ordinary window is open (it retries every 0.5 s of
// game time meanwhile). Collecting sends a token to the HUD's card button;
// the arena's card adds a step whose image flies to the arena button.
class UnlockNewCardPanel : public UIBase {
 public:
  engine::Ref<engine::Object> Show_obj;    // the shown group
  engine::Ref<engine::Object> Middle_obj;  // the card, its texts and the collect button
  engine::Ref<engine::Text> Name_Text;
  engine::Ref<engine::Text> Desc_Text;
  engine::Ref<SpineHelp_SkeletonGraphic> roleSkeleton;
  engine::Ref<engine::Button> Collect_btn;
  engine::Ref<engine::Text> Collect_Text;
  engine::Ref<engine::Button> Bg_btn;
  engine::Ref<engine::Transform> Token_trans;
  engine::Ref<engine::Button> ArenaUnlock_btn;
  engine::Ref<engine::Transform> ArenaImg_trans;
  engine::Ref<engine::Object> ArenaGlow_obj;
  engine::Ref<engine::Text> ArenaTitle_Text;
  engine::Ref<engine::Text> ArenaDesc_Text;

  bool checkShowUI = false;
  float time_ = 0.0f;     // game time of the last reveal
  float curtime = 0.0f;   // game time of the last retry
  bool animator = false;  // a token flight runs

  // Reveals the front card, or waits while another window is open; hides
  // the window when the queue is empty.
  void ShowRole();
  // The collect button and the background.
  void OnClickCollect();
  void BeginArenaStep();
  // After a flight: the next card, or the window closes when none is queued.
  void NextOrClose();
  void OnClickArena();

  FIELDS(UnlockNewCardPanel, field("Show_obj", &UnlockNewCardPanel::Show_obj),
         field("Middle_obj", &UnlockNewCardPanel::Middle_obj), field("Name_Text", &UnlockNewCardPanel::Name_Text),
         field("Desc_Text", &UnlockNewCardPanel::Desc_Text), field("roleSkeleton", &UnlockNewCardPanel::roleSkeleton),
         field("Collect_btn", &UnlockNewCardPanel::Collect_btn),
         field("Collect_Text", &UnlockNewCardPanel::Collect_Text), field("Bg_btn", &UnlockNewCardPanel::Bg_btn),
         field("Token_trans", &UnlockNewCardPanel::Token_trans),
         field("ArenaUnlock_btn", &UnlockNewCardPanel::ArenaUnlock_btn),
         field("ArenaImg_trans", &UnlockNewCardPanel::ArenaImg_trans),
         field("ArenaGlow_obj", &UnlockNewCardPanel::ArenaGlow_obj),
         field("ArenaTitle_Text", &UnlockNewCardPanel::ArenaTitle_Text),
         field("ArenaDesc_Text", &UnlockNewCardPanel::ArenaDesc_Text))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(UnlockNewCardPanel)

}  // namespace Tovik
