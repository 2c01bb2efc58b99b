#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/media/Sprite.hpp"
#include "engine/media/SpriteRenderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/Graphic.hpp"

namespace Tovik {

// A sprite-frame animation on the image widget of its object: one sprite
// every m_sep seconds of scaled time (more than m_sep must gather; the rest
// is dropped), wrapping when isLoop, else running _CallBackAction and hiding
// the object after the last frame. Only a stored isStatr starts it.
class UIAnimation : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Sprite>> SpriteArray;
  float m_sep = 0.05f;
  engine::Ref<engine::Image> m_Image;
  float m_delta = 0.0f;
  int32_t m_curFrame = 0;
  bool isStatr = false;
  bool isLoop = false;
  std::function<void()> _CallBackAction;

  int32_t FrameCount() const { return static_cast<int32_t>(SpriteArray.size()); }
  // Shows the frame (as the image's override sprite) and plays; a frame at or
  // past the end shows frame 0 and sets m_curFrame to 0. Without sprites
  // there is nothing to show and it does not start.
  void PlayAnitiom(int32_t frame);
  void OnAnimationComplete();

  FIELDS(UIAnimation, field("SpriteArray", &UIAnimation::SpriteArray), field("m_sep", &UIAnimation::m_sep),
         field("m_Image", &UIAnimation::m_Image), field("m_delta", &UIAnimation::m_delta),
         field("m_curFrame", &UIAnimation::m_curFrame), field("isStatr", &UIAnimation::isStatr),
         field("isLoop", &UIAnimation::isLoop))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(UIAnimation)

// The same frame rules on the scene sprite renderer of its object. Its
// sprites, when none are set, are all sprites of the bundle abName in their
// stored order. It plays from frame 0 each time it is enabled, without
// resetting m_curFrame.
class UISpriteAnimation : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Sprite>> SpriteArray;
  float m_sep = 0.05f;
  std::string abName;
  engine::Ref<engine::SpriteRenderer> m_spriteRender;
  float m_delta = 0.0f;
  int32_t m_curFrame = 0;
  bool isStatr = false;
  bool isLoop = false;
  std::function<void()> _CallBackAction;

  int32_t FrameCount() const { return static_cast<int32_t>(SpriteArray.size()); }
  void PlayAnitiom(int32_t frame);
  void OnAnimationComplete();

  FIELDS(UISpriteAnimation, field("SpriteArray", &UISpriteAnimation::SpriteArray),
         field("m_sep", &UISpriteAnimation::m_sep), field("abName", &UISpriteAnimation::abName),
         field("m_spriteRender", &UISpriteAnimation::m_spriteRender), field("m_delta", &UISpriteAnimation::m_delta),
         field("m_curFrame", &UISpriteAnimation::m_curFrame), field("isStatr", &UISpriteAnimation::isStatr),
         field("isLoop", &UISpriteAnimation::isLoop))

 protected:
  void OnEnable() override { PlayAnitiom(0); }
  void Update() override;
};
ENGINE_COMPONENT_DECL(UISpriteAnimation)

}  // namespace Tovik
