#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/time/AsyncOperation.hpp"
#include "engine/time/Coroutine.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"

namespace Tovik {

class LoadingPanelData : public UIDataBase {};

// A loading bar that loads the current chapter's scene when its object
// starts: a made-up progress runs ahead of the load, and the scene is
// switched to once it passes 99. Nothing in the game shows it; the home page
// hides it.
class LoadingPanel : public UIBase {
 public:
  int sceneID = 0;
  std::shared_ptr<engine::AsyncOperation> op;
  float persent = 0.0f;
  bool beginLoding = false;
  engine::Ref<engine::Text> load_text;
  engine::Ref<engine::Image> Imagebar_Img;
  std::string LoadingStr;
  std::shared_ptr<LoadingPanelData> mPanelData;

  // The progress before the load starts, per second.
  static constexpr float kLeadRate = 20.0f;
  // From 90 on, per second, held at 99 until it passes.
  static constexpr float kTailRate = 5.0f;

  FIELDS(LoadingPanel, field("load_text", &LoadingPanel::load_text), field("Imagebar_Img", &LoadingPanel::Imagebar_Img),
         field("LoadingStr", &LoadingPanel::LoadingStr))

 protected:
  void OnShow(const UIData& uiDataBase) override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine LoadScene();
  void ShowProgress();
};
ENGINE_COMPONENT_DECL(LoadingPanel)

// The jump scene's bar, as a panel: its fields only, filled by nothing.
class JumpScenePanel : public UIBase {
 public:
  engine::Ref<engine::Image> ProgramFill_img;
  engine::Ref<engine::Text> Prgram_Text;

  FIELDS(JumpScenePanel, field("ProgramFill_img", &JumpScenePanel::ProgramFill_img),
         field("Prgram_Text", &JumpScenePanel::Prgram_Text))
};
ENGINE_COMPONENT_DECL(JumpScenePanel)

}  // namespace Tovik
