// The four-mode UI animation, the camera-facing billboard, the spinner and the camera damping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.hpp"
#include "engine/render/TouchCamera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "framework/Component/ComAnima_UI.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Object;
using engine::Vec3;
using Qorv::AnimaType;
using Qorv::ComAnima_UI;

// Settings are written between Make and SetActive(true), because enabling is the step that reads
// them: it fixes the start alpha, the target position and the first scale.
class UiAnimation : public testsupport::EngineFixture {
 protected:
  // An inactive object with the animation, so its settings are in place before it is enabled.
  ComAnima_UI* Make(AnimaType type) {
    Object* obj = Object::Create("Anim");
    obj->SetActive(false);
    auto* anim = obj->AddComponent<ComAnima_UI>();
    anim->type = type;
    return anim;
  }
};

TEST_F(UiAnimation, FadeWaitsOneSecondThenDropsWithinAFewFramesAndHides) {
  ComAnima_UI* anim = Make(AnimaType::消失);
  Object* obj = anim->object();
  obj->SetActive(true);
  auto* group = obj->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  // The wait is checked at its far end: after a full second of frames alpha is still exactly 1 and
  // the object is still shown.
  engine.RunFor(1.0);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(obj->activeSelf());
  // 25 x the frame time per frame: from 1 to 0 in 0.04 s, three frames at 1/60 s.
  engine.Run(2);
  // Each fading frame takes 25/60 = 0.417 off alpha, so even if both of these frames fade, 1 -
  // 0.833 = 0.167 is left. A third drop passes zero, and that falls within the next two frames.
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_GT(group->alpha, 0.0f);
  engine.Run(2);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_FALSE(anim->begin);

  obj->SetActive(true);  // re-enabling restarts at full alpha
  EXPECT_EQ(group->alpha, 1.0f);
  // The timer goes back to zero with the alpha, so the one-second wait starts over. The
  // CanvasGroup from the first run is reused, not added a second time.
  EXPECT_EQ(anim->hide.curTime, 0.0f);
  EXPECT_EQ(obj->GetComponents<engine::CanvasGroup>().size(), 1u);
}

TEST_F(UiAnimation, MoveRisesByItsOffsetThenReturnsAndStopsWithoutLoop) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "loop" : "once");
    ComAnima_UI* anim = Make(AnimaType::移动);
    anim->move.loop = loop;
    Object* obj = anim->object();
    // The start has to be placed while the object is inactive, since enabling derives endPos from
    // it: 3 plus an offset of 1 gives 4.
    obj->transform()->SetLocalPosition({0, 3, 0});
    obj->SetActive(true);
    EXPECT_TRUE(anim->move.roundTrip);
    EXPECT_EQ(anim->move.endPos, (Vec3{0, 4, 0}));
    float highest = 3.0f;
    int turnedAt = -1;
    // The 60-frame limit ends the loop when the motion never turns; turnedAt then stays -1 and the
    // check below fails.
    for (int frame = 1; frame <= 60 && turnedAt < 0; ++frame) {
      engine.Step();
      highest = std::max(highest, obj->transform()->localPosition().y);
      // The arrival shows in two ways: a looping motion flips roundTrip to head back, a single one
      // clears begin.
      if (!anim->move.roundTrip || !anim->begin) turnedAt = frame;
    }
    // 2.5 x 1/60 a frame: 24 steps reach 4 and the 25th frame sees it arrived;
    // that frame's step already heads for the target, so it never overshoots.
    EXPECT_EQ(turnedAt, 25);
    EXPECT_NEAR(highest, 4.0f, 1e-4f);
    EXPECT_EQ(anim->begin, loop);
    if (loop) {
      // The way back is as long as the way out, so 26 frames cover it with one to spare. By then
      // the object may have taken one outward step again, hence the limit of 3 + 2.5/60.
      engine.Run(26);
      EXPECT_TRUE(anim->move.roundTrip);  // back at or below the start, heading out again
      EXPECT_LE(obj->transform()->localPosition().y, 3.0f + 2.5f / 60.0f + 1e-4f);
    }
    engine::Destroy(obj);
  }
}

TEST_F(UiAnimation, OneOffPulseShrinksFromUpperToLowerBoundAndStops) {
  ComAnima_UI* anim = Make(AnimaType::放大缩小);
  anim->zoomIn.loop = false;
  Object* obj = anim->object();
  obj->SetActive(true);
  EXPECT_EQ(obj->transform()->localScale(), (Vec3{1.2f, 1.2f, 1.2f}));
  // A negative speed means the pulse starts by shrinking. The way from 1.2 to 0.8 takes 0.4 /
  // (5/60) = 4.8 frames, so ten are ample, and the stop may miss the bound by up to one frame's
  // step.
  EXPECT_EQ(anim->zoomIn._speed, -5.0f);
  engine.Run(10);
  EXPECT_FALSE(anim->begin);
  EXPECT_NEAR(obj->transform()->localScale().x, 0.8f, 5.0f / 60.0f);
  // Compared exactly, because a stopped pulse must no longer write the scale.
  const Vec3 stopped = obj->transform()->localScale();
  engine.Run(5);
  EXPECT_EQ(obj->transform()->localScale(), stopped);
}

TEST_F(UiAnimation, LoopingPulseStaysBetweenItsBounds) {
  ComAnima_UI* anim = Make(AnimaType::放大缩小);
  Object* obj = anim->object();
  obj->SetActive(true);
  // Both start outside the pulse's range, so the first frame replaces them.
  float low = 10.0f, high = 0.0f;
  for (int i = 0; i < 300; ++i) {
    engine.Step();
    low = std::min(low, obj->transform()->localScale().x);
    high = std::max(high, obj->transform()->localScale().x);
  }
  EXPECT_NEAR(high, 1.2f, 5.0f / 60.0f + 1e-4f);
  EXPECT_NEAR(low, 0.8f, 5.0f / 60.0f + 1e-4f);
  EXPECT_TRUE(anim->begin);
}

TEST_F(UiAnimation, RotationSenseDependsOnFollowParent) {
  for (bool follow : {true, false}) {
    ComAnima_UI* anim = Make(AnimaType::旋转);
    anim->followParent = follow;
    Object* obj = anim->object();
    // Away from the origin, so a turn about the origin instead of the object's own position would
    // move it.
    obj->transform()->SetPosition({5, 0, 0});
    obj->SetActive(true);
    engine.Run(6);  // 6 frames x 50 degrees a second
    const float z = obj->transform()->eulerAngles().z;
    // Six frames at 50 degrees a second make 5 degrees. Following the parent turns the other way,
    // and -5 reads back as 355.
    EXPECT_NEAR(z, follow ? 355.0f : 5.0f, 1e-2f) << follow;
    EXPECT_EQ(obj->transform()->position(), (Vec3{5, 0, 0}));  // turned about its own position
    engine::Destroy(obj);
  }
}

class SmallMotion : public testsupport::EngineFixture {};

TEST_F(SmallMotion, BillboardSpinnerAndCameraDamping) {
  Object* cam = Object::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  cam->transform()->SetEulerAngles({30, 45, 0});
  cam->AddComponent<engine::TouchCamera>();
  cam->AddComponent<Tovik::CameraSetting>();

  Object* sign = Object::Create("Sign");
  // Kept inactive until the component is on, so that SetActive(true) is the moment the camera's
  // direction is taken. The camera must exist and be tilted by then.
  sign->SetActive(false);
  sign->AddComponent<PravelTools::LookAtCamera>();
  sign->SetActive(true);
  EXPECT_EQ(sign->transform()->forward(), cam->transform()->forward());
  cam->transform()->SetEulerAngles({0, 0, 0});
  engine.Step();
  EXPECT_NE(sign->transform()->forward(), cam->transform()->forward());  // set on enabling, not followed

  Object* fan = Object::Create("Fan");
  auto* spin = fan->AddComponent<Tovik::SelfRotate>();
  spin->DirVector3 = {0, 1, 0};
  spin->RoateSpeed = 90.0f;
  engine.Run(60);
  // Sixty frames are one second, so 90 degrees a second ends at 90; the tolerance absorbs the
  // rounding of the summed steps.
  EXPECT_NEAR(fan->transform()->eulerAngles().y, 90.0f, 0.05f);
  EXPECT_EQ(cam->GetComponent<engine::TouchCamera>()->autoScrollDamp, 600.0f);
}

}  // namespace
