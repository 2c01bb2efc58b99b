#pragma once

#include <cstdint>

#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/ui/Canvas.hpp"

namespace Qorv {

enum class AnimaType : int32_t { 旋转 = 0, 放大缩小 = 1, 移动 = 2, 消失 = 3 };
ENGINE_ENUM(AnimaType, {"旋转", AnimaType::旋转}, {"放大缩小", AnimaType::放大缩小}, {"移动", AnimaType::移动},
            {"消失", AnimaType::消失})

struct Rota_Anima {
  float speed = 5.0f;
  FIELDS(Rota_Anima, field("speed", &Rota_Anima::speed))
};

struct ZoomIn_Anima {
  bool loop = true;
  float speed = 5.0f;
  float _speed = 5.0f;               // the signed current rate
  engine::Vec2 max_min{1.2f, 0.8f};  // x: upper bound and start, y: lower bound and goal
  FIELDS(ZoomIn_Anima, field("loop", &ZoomIn_Anima::loop), field("speed", &ZoomIn_Anima::speed),
         field("_speed", &ZoomIn_Anima::_speed), field("max_min", &ZoomIn_Anima::max_min))
};

struct Move_Anima {
  bool loop = true;
  float speed = 5.0f;
  engine::Vec3 end_pos{0.0f, 1.0f, 0.0f};  // offset from the local position
  engine::Vec3 initPos;
  engine::Vec3 endPos;
  bool roundTrip = false;  // heading for endPos
  FIELDS(Move_Anima, field("loop", &Move_Anima::loop), field("speed", &Move_Anima::speed),
         field("end_pos", &Move_Anima::end_pos), field("initPos", &Move_Anima::initPos),
         field("endPos", &Move_Anima::endPos), field("roundTrip", &Move_Anima::roundTrip))
};

struct Hide_Anima {
  float time = 1.0f;  // seconds before the fade
  float speed = 5.0f;
  float curTime = 0.0f;
  FIELDS(Hide_Anima, field("time", &Hide_Anima::time), field("speed", &Hide_Anima::speed),
         field("curTime", &Hide_Anima::curTime))
};

// A UI object's own animation, one of four by type, on scaled time: turning
// about z, pulsing its scale, moving to an offset and back, or fading out and
// hiding. Each enabling starts it.
class ComAnima_UI : public engine::Component {
 public:
  bool followParent = true;
  AnimaType type = AnimaType::旋转;
  Rota_Anima rota;
  ZoomIn_Anima zoomIn;
  Move_Anima move;
  Hide_Anima hide;
  bool begin = false;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  FIELDS(ComAnima_UI, field("followParent", &ComAnima_UI::followParent), field("type", &ComAnima_UI::type),
         field("rota", &ComAnima_UI::rota), field("zoomIn", &ComAnima_UI::zoomIn), field("move", &ComAnima_UI::move),
         field("hide", &ComAnima_UI::hide), field("begin", &ComAnima_UI::begin),
         field("canvasGroup", &ComAnima_UI::canvasGroup))

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Rotate(float dt);
  void Zoom(float dt);
  void Move(float dt);
  void Fade(float dt);
};
ENGINE_COMPONENT_DECL(ComAnima_UI)

}  // namespace Qorv

namespace PravelTools {

// Faces the main camera's direction each time it is enabled (not followed afterwards).
class LookAtCamera : public engine::Component {
 protected:
  void OnEnable() override;
};
ENGINE_COMPONENT_DECL(LookAtCamera)

}  // namespace PravelTools

namespace Tovik {

// Turns its object about DirVector3 (its own axes) at RoateSpeed degrees a second.
class SelfRotate : public engine::Component {
 public:
  engine::Vec3 DirVector3;
  float RoateSpeed = 0.0f;

  FIELDS(SelfRotate, field("DirVector3", &SelfRotate::DirVector3), field("RoateSpeed", &SelfRotate::RoateSpeed))

 protected:
  void Update() override;
};
ENGINE_COMPONENT_DECL(SelfRotate)

// Sets the touch camera of its object to an auto-scroll damping of 600 at start.
class CameraSetting : public engine::Component {
 public:
  static constexpr float kAutoScrollDamp = 600.0f;

 protected:
  void Start() override;
};
ENGINE_COMPONENT_DECL(CameraSetting)

// Notch-layout placeholders: they keep their values and change nothing.
class IphoneXCutRact : public engine::Component {
 public:
  int32_t Hight = 45;
  int32_t ExtraHigt = 15;
  FIELDS(IphoneXCutRact, field("Hight", &IphoneXCutRact::Hight), field("ExtraHigt", &IphoneXCutRact::ExtraHigt))
};
ENGINE_COMPONENT_DECL(IphoneXCutRact)

class IphoneXSetting : public engine::Component {
 public:
  int32_t Hight = 45;
  int32_t ExtraHigt = 15;
  FIELDS(IphoneXSetting, field("Hight", &IphoneXSetting::Hight), field("ExtraHigt", &IphoneXSetting::ExtraHigt))
};
ENGINE_COMPONENT_DECL(IphoneXSetting)

}  // namespace Tovik
