/*
 * Runs a panel's life cycle around the virtual On* hooks and plays its open and close animations.
 * Init builds two paused sequences for the chosen animation type, so it has to run before the
 * first Show or Hide of an animated panel. Show starts the open sequence, activates the object and
 * calls OnShow; Hide starts the close sequence, calls OnHide and runs the caller's action. The two
 * sequences drive the same properties, so starting one pauses the other.
 */
#include "framework/UI/UIBase.hpp"

#include "engine/scene/Object.hpp"
#include "engine/ui/RectTransform.hpp"
#include "framework/UI/UIMgr.hpp"

void UIBase::Init() {
  // Comes first so that OnInit already finds the sequences and the canvas group in place.
  InitUIAnimation();
  OnInit();
}

void UIBase::Show(const UIData& uiDataBase) {
  switch (animType) {
    case UIAnimType::DoScale:
      OnShowScaleTween();
      break;
    case UIAnimType::DoHoriz:
      OnShowHorizTween();
      break;
    case UIAnimType::DoVertl:
      OnShowVertlTween();
      break;
    case UIAnimType::DoFade:
      OnShowFadeTween();
      break;
    case UIAnimType::DoNothing:
      break;
  }
  // The open step has already set its starting pose, so the panel does not appear at full size or
  // opacity first.
  object()->SetActive(true);
  OnShow(uiDataBase);
}

void UIBase::Hide(const std::function<void()>& action) {
  switch (animType) {
    case UIAnimType::DoScale:
      OnHideScaleTween();
      break;
    case UIAnimType::DoHoriz:
      OnHideHorizTween();
      break;
    case UIAnimType::DoVertl:
      OnHideVertlTween();
      break;
    case UIAnimType::DoFade:
      OnHideFadeTween();
      break;
    case UIAnimType::DoNothing:
      break;
  }
  // OnHide and the action may destroy this panel, so no member is touched after them except
  // through this reference.
  const engine::Ref<UIBase> self(this);
  OnHide();
  if (action) {
    const std::function<void()> run = action;  // the caller's copy may go with what it runs
    run();
  }
  if (UIBase* live = self.Resolve(); live && live->animType == UIAnimType::DoNothing) live->object()->SetActive(false);
}

void UIBase::PreLoad() {
  object()->SetActive(false);
  OnPreLoad();
}

// The object's name is the one the panel was shown under, and HideUI folds its case. If the panel
// is not listed as showing, nothing is hidden and the action does not run.
void UIBase::ClosePanel(const std::function<void()>& action) { Tovik::UIMgr::Ins()->HideUI(object()->name, action); }

std::vector<std::string> UIBase::CheckPanelTemplate(const engine::Object& root) {
  static constexpr const char* kPermanent[] = {"HomePagePanel", "HeadPanel", "TipsPanel", "GoldEffPanel"};
  std::vector<std::string> findings;
  const UIBase* panel = root.GetComponent<UIBase>();
  if (!panel) findings.push_back(root.name + ": no panel component (UIBase) on the root");
  if (!engine::RectOf(&root)) findings.push_back(root.name + ": the root has no layout rectangle");
  if (panel)
    for (const char* name : kPermanent)
      if (panel->type().name == name && !panel->AlwaysDisplayed)
        findings.push_back(root.name + ": " + name + " is a permanent panel and must be AlwaysDisplayed");
  return findings;
}

void UIBase::InitUIAnimation() {
  // The sequences stay unbuilt here, so animType must not change to an animated type after Init.
  if (animType == UIAnimType::DoNothing) return;
  engine::Object* obj = object();
  auto makeSequence = [obj] {
    engine::Sequence seq = engine::Tweens::NewSequence();
    // Auto-kill is off because the same two sequences are replayed at every show and hide.
    seq.SetAutoKill(false).SetEase(engine::Ease::OutExpo).SetUnscaled(true).SetLink(obj);
    seq.Pause();
    return seq;
  };
  showSeq = makeSequence();
  hideSeq = makeSequence();

  engine::CanvasGroup* group = obj->GetComponent<engine::CanvasGroup>();
  if (!group) group = obj->AddComponent<engine::CanvasGroup>();
  group->interactable = true;
  group->blocksRaycasts = true;
  group->ignoreParentGroups = false;
  animCanvasGroup = group;

  engine::Transform* t = transform();
  engine::RectTransform* rect = engine::RectOf(obj);
  switch (animType) {
    case UIAnimType::DoScale:
      showSeq.Append(engine::Tweens::LocalScale(t, engine::Vec3::one, animPlayTime))
          .Join(engine::Tweens::Fade(group, 1.0f, animPlayTime));
      hideSeq.Append(engine::Tweens::LocalScale(t, engine::Vec3::zero, animPlayTime))
          .Join(engine::Tweens::Fade(group, 0.0f, animPlayTime));
      break;
    case UIAnimType::DoHoriz: {
      // UIMgr refuses panels without a rect, so rect is set here.
      const float hidden = -2.0f - rect->rect().width;
      rect->SetAnchoredPosition3D({hidden, 0.0f, 0.0f});
      showSeq.Append(engine::Tweens::AnchorPosX(rect, 0.0f, animPlayTime));
      hideSeq.Append(engine::Tweens::AnchorPosX(rect, hidden, animPlayTime));
      break;
    }
    case UIAnimType::DoVertl: {
      // Same idea upwards: a height of 1280 gives 1282.
      const float hidden = rect->rect().height + 2.0f;
      rect->SetAnchoredPosition3D({0.0f, hidden, 0.0f});
      showSeq.Append(engine::Tweens::AnchorPosY(rect, 0.0f, animPlayTime));
      hideSeq.Append(engine::Tweens::AnchorPosY(rect, hidden, animPlayTime));
      break;
    }
    case UIAnimType::DoFade:
      showSeq.Append(engine::Tweens::Fade(group, 1.0f, animPlayTime));
      hideSeq.Append(engine::Tweens::Fade(group, 0.0f, animPlayTime));
      break;
    case UIAnimType::DoNothing:
      break;
  }
  const engine::Ref<engine::Object> self(obj);
  // The callback runs when a later hide finishes, so it holds a reference that can expire, not the
  // raw pointer.
  hideSeq.OnComplete([self] {
    if (engine::Object* o = self.Resolve()) o->SetActive(false);
  });
}

void UIBase::RestartShow() {
  // A close still running would otherwise complete and deactivate the panel that is being opened.
  hideSeq.Pause();
  showSeq.Restart();
}

void UIBase::RestartHide() {
  showSeq.Pause();
  hideSeq.Restart();
}

void UIBase::OnShowScaleTween() {
  transform()->SetLocalScale(engine::Vec3::zero);
  if (engine::CanvasGroup* group = animCanvasGroup.Resolve()) group->alpha = 0.0f;
  RestartShow();
}

// The sliding types set no pose here, because InitUIAnimation already moved the panel to its
// hidden position.
void UIBase::OnShowHorizTween() { RestartShow(); }
void UIBase::OnShowVertlTween() { RestartShow(); }

void UIBase::OnShowFadeTween() {
  if (engine::CanvasGroup* group = animCanvasGroup.Resolve()) group->alpha = 0.0f;
  RestartShow();
}

void UIBase::OnHideScaleTween() { RestartHide(); }
void UIBase::OnHideHorizTween() { RestartHide(); }
void UIBase::OnHideVertlTween() { RestartHide(); }
void UIBase::OnHideFadeTween() { RestartHide(); }

ENGINE_COMPONENT_DEFINE(UIBase, engine::Component, "")
