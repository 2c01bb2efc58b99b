#include "framework/Component/UIAnimation.hpp"

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "framework/Asset/AssetMgr.hpp"

namespace Tovik {

namespace {

// The frame step both animations share, once per frame while playing.
template <class Anim>
void Step(Anim& a) {
  if (!a.isStatr) return;
  a.m_delta += engine::Time::deltaTime();
  if (!(a.m_delta > a.m_sep)) return;
  a.m_delta = 0.0f;
  ++a.m_curFrame;
  // "Not yet the count" rather than "below it": a counter left past the end
  // by a re-enabled animation wraps to frame 0 through PlayAnitiom.
  if (a.isLoop || a.m_curFrame != a.FrameCount()) {
    a.PlayAnitiom(a.m_curFrame);
  } else {
    a.isStatr = false;
    a.OnAnimationComplete();
  }
}

template <class Anim>
void Complete(Anim& a) {
  const std::function<void()> callback = a._CallBackAction;  // copied: it may replace itself
  if (callback) callback();
  a.object()->SetActive(false);
}

// Which frame PlayAnitiom shows: frames at or past the end wrap to 0.
template <class Anim>
int32_t FrameToShow(Anim& a, int32_t frame) {
  if (frame >= a.FrameCount() || frame < 0) {
    a.m_curFrame = 0;
    return 0;
  }
  return frame;
}

}  // namespace

void UIAnimation::PlayAnitiom(int32_t frame) {
  if (SpriteArray.empty()) return;
  if (m_Image.IsNull()) m_Image = GetComponent<engine::Image>();
  const int32_t shown = FrameToShow(*this, frame);
  if (engine::Image* image = m_Image.Resolve()) image->overrideSprite = SpriteArray[static_cast<size_t>(shown)];
  isStatr = true;
}

void UIAnimation::OnAnimationComplete() { Complete(*this); }

void UIAnimation::Update() { Step(*this); }

void UISpriteAnimation::PlayAnitiom(int32_t frame) {
  if (SpriteArray.empty()) {
    for (engine::Sprite* sprite : AssetMgr::Ins()->LoadAllAssets<engine::Sprite>(abName)) {
      SpriteArray.emplace_back(sprite);
    }
  }
  if (SpriteArray.empty()) return;
  if (m_spriteRender.IsNull()) m_spriteRender = GetComponent<engine::SpriteRenderer>();
  const int32_t shown = FrameToShow(*this, frame);
  if (engine::SpriteRenderer* renderer = m_spriteRender.Resolve()) {
    renderer->sprite = SpriteArray[static_cast<size_t>(shown)];
  }
  isStatr = true;
}

void UISpriteAnimation::OnAnimationComplete() { Complete(*this); }

void UISpriteAnimation::Update() { Step(*this); }

ENGINE_COMPONENT_DEFINE(UIAnimation, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(UISpriteAnimation, engine::Component, "Tovik")

}  // namespace Tovik
