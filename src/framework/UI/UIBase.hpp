#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/UI/UILevel.hpp"

// The panel base and its enumerations live outside the game's namespace; the
// panels themselves are in Tovik.

// What showing a panel does to the others.
enum class UIShowMode : int32_t { DoNothing = 0, HideAll = 1, HideAllExceptTop = 2 };
ENGINE_ENUM(UIShowMode, {"DoNothing", UIShowMode::DoNothing}, {"HideAll", UIShowMode::HideAll},
            {"HideAllExceptTop", UIShowMode::HideAllExceptTop})

// The open and close animation of a panel.
enum class UIAnimType : int32_t { DoNothing = 0, DoScale = 1, DoHoriz = 2, DoVertl = 3, DoFade = 4 };
ENGINE_ENUM(UIAnimType, {"DoNothing", UIAnimType::DoNothing}, {"DoScale", UIAnimType::DoScale},
            {"DoHoriz", UIAnimType::DoHoriz}, {"DoVertl", UIAnimType::DoVertl}, {"DoFade", UIAnimType::DoFade})

// The argument record a caller passes when it shows a panel; each panel that
// takes arguments has its own record type ("<Panel>Data") and casts to it.
class UIDataBase {
 public:
  virtual ~UIDataBase() = default;
};
using UIData = std::shared_ptr<UIDataBase>;

// The base of every panel. UIMgr creates, shows and hides panels; the panel
// overrides the four On* operations. The open and close sequences are built
// once, at the first show, and run on unscaled time, so panels open and close
// while the game is paused (time scale 0) or idling (0.01).
class UIBase : public engine::Component {
 public:
  UIShowMode showMode = UIShowMode::DoNothing;
  Tovik::UILevel uiLevel = Tovik::UILevel::View;
  UIAnimType animType = UIAnimType::DoNothing;
  engine::Ref<engine::CanvasGroup> animCanvasGroup;
  engine::Sequence showSeq;
  engine::Sequence hideSeq;
  float animPlayTime = 0.5f;
  // A permanent panel (the HUD); not counted by UIMgr::GetShowUICount_NotUp.
  bool AlwaysDisplayed = false;

  // Builds the animations, then OnInit.
  void Init();
  // Open step, activate the object, then OnShow.
  void Show(const UIData& uiDataBase);
  // Close step, OnHide, then action (at once, not at the end of the animation);
  // a panel without animation is deactivated before this returns, an animated
  // one when its close sequence completes.
  void Hide(const std::function<void()>& action);
  // Deactivates the object, then OnPreLoad.
  void PreLoad();
  // Hides this panel through UIMgr by its object's name (its class name).
  void ClosePanel(const std::function<void()>& action = {});

  // What a panel template must satisfy beyond the field rules, one finding a
  // line: a UIBase on the root, a layout rectangle, and the permanent panels
  // (HomePagePanel, HeadPanel, TipsPanel, GoldEffPanel) AlwaysDisplayed. The
  // content sweep and the UI manager's loading both apply it.
  static std::vector<std::string> CheckPanelTemplate(const engine::Object& root);

  void InitUIAnimation();
  void OnShowScaleTween();
  void OnShowHorizTween();
  void OnShowVertlTween();
  void OnShowFadeTween();
  void OnHideScaleTween();
  void OnHideHorizTween();
  void OnHideVertlTween();
  void OnHideFadeTween();

  FIELDS(UIBase, field("showMode", &UIBase::showMode), field("uiLevel", &UIBase::uiLevel),
         field("animType", &UIBase::animType), field("animCanvasGroup", &UIBase::animCanvasGroup),
         field("animPlayTime", &UIBase::animPlayTime), field("AlwaysDisplayed", &UIBase::AlwaysDisplayed))

 protected:
  virtual void OnInit() {}
  virtual void OnShow(const UIData& uiDataBase) {}
  virtual void OnHide() {}
  virtual void OnPreLoad() {}

 private:
  // Pause the close sequence and play the open one from its start.
  void RestartShow();
  // Pause the open sequence and play the close one from its start.
  void RestartHide();
};
ENGINE_COMPONENT_DECL(UIBase)
