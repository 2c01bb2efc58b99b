// Cameras: rays from the screen into the colliders, conversions through the
// camera's world matrix and the screen's aspect, the main camera and lookups
// by name, the touch controller's zoom, and the registered fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "PhysicsFixture.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TouchCamera.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Scene.hpp"

using engine::BoxCollider;
using engine::Camera;
using engine::Object;
using engine::Physics;
using engine::Quat;
using engine::RaycastHit;
using engine::Screen;
using engine::TouchCamera;
using engine::Vec3;
using physicstest::Near;

namespace {

using Cameras = physicstest::PhysicsFixture;

// A null parent makes the object a root. The default tag keeps the camera out of Camera::main().
Camera* MakeCamera(const std::string& name, const char* tag = "Untagged", Object* parent = nullptr) {
  Object* o = Object::Create(name, parent ? parent->transform() : nullptr);
  o->tag = tag;
  return o->AddComponent<Camera>();
}

// Comparing names instead of pointers makes a failed check readable, and null becomes "none".
std::string NameOf(const Camera* c) { return c ? c->object()->name : "none"; }

// Projects a known point to the screen, casts a ray back through that pixel and expects to hit the
// box there. This ties WorldToScreenPoint, ScreenPointToRay and the physics query together for
// both projections.
TEST_F(Cameras, RayThroughTheScreenHitsTheBoxInView) {
  struct Case {
    const char* what;
    bool orthographic;
    Vec3 position;
    Vec3 lookAt;
    Vec3 boxAt;  // seen at the screen centre when it is lookAt
  };
  const Case cases[] = {
      {"perspective, straight ahead", false, Vec3(0, 0, -10), Vec3::zero, Vec3::zero},
      {"orthographic, straight ahead", true, Vec3(0, 0, -10), Vec3::zero, Vec3::zero},
      {"perspective, pitched down over the floor", false, Vec3(0, 20, -15), Vec3::zero, Vec3::zero},
      {"orthographic, pitched down over the floor", true, Vec3(0, 20, -15), Vec3::zero, Vec3::zero},
      {"perspective, box off centre", false, Vec3(0, 20, -15), Vec3::zero, Vec3(3, 0, 4)},
      {"orthographic, box off centre", true, Vec3(0, 20, -15), Vec3::zero, Vec3(-3, 0, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera* cam = MakeCamera("Cam");
    cam->orthographic = c.orthographic;
    cam->orthographicSize = 8.0f;
    cam->transform()->SetPosition(c.position);
    cam->transform()->LookAt(c.lookAt);
    BoxCollider* box = Box("Box", c.boxAt, Vec3(2, 2, 2));

    Vec3 screen = cam->WorldToScreenPoint(c.boxAt);
    // Only a box at the look-at point belongs in the middle of the screen; the off-centre cases
    // skip this check.
    if (c.boxAt == c.lookAt) {
      EXPECT_NEAR(screen.x, Screen::width() * 0.5f, 1e-2f);
      EXPECT_NEAR(screen.y, Screen::height() * 0.5f, 1e-2f);
    }
    std::optional<RaycastHit> hit = Physics::Raycast(cam->ScreenPointToRay(screen));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Resolve(), box);
    // On the box's surface, facing the camera.
    Vec3 local = hit->point - c.boxAt;
    // The box is 2 units wide, so its faces lie 1 unit from the centre. On the surface the largest
    // of the three offsets is therefore 1, whichever face was hit.
    float outermost = std::fmax(std::fabs(local.x), std::fmax(std::fabs(local.y), std::fabs(local.z)));
    EXPECT_NEAR(outermost, 1.0f, 1e-3f);
    EXPECT_LT(Vec3::Dot(hit->normal, cam->transform()->forward()), 0.0f);
    // The ray starts on the near plane.
    Vec3 start = cam->ScreenPointToRay(screen).origin;
    // The z of a viewport point is its depth in front of the camera.
    EXPECT_NEAR(cam->WorldToViewportPoint(start).z, cam->nearClipPlane, 1e-4f);

    // Removed at once, because an object under a plain Destroy stays until the next flush and this
    // box could then block the next case's ray.
    engine::DestroyImmediate(cam->object());
    engine::DestroyImmediate(box->object());
  }
}

// The camera's world matrix (through its parent) and the screen's current
// size decide the conversions.
TEST_F(Cameras, ConversionsFollowTheWorldMatrixAndTheScreen) {
  Object* rig = Object::Create("Rig");
  rig->transform()->SetPosition(Vec3(5, 0, 0));
  // A yaw of 90 degrees turns forward from +z to +x, so with the rig at x = 5 a point at x = 8 has
  // depth 3.
  rig->transform()->SetRotation(Quat::Euler(0, 90, 0));
  rig->transform()->SetLocalScale(Vec3(3, 3, 3));  // scale never reaches the view
  Camera* cam = MakeCamera("Cam", "Untagged", rig);
  cam->orthographic = true;
  cam->orthographicSize = 5.0f;

  ASSERT_TRUE(Screen::SetSize(1000, 500));
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  Vec3 forward = cam->transform()->forward();
  ASSERT_TRUE(Near(forward, Vec3::right, 1e-5f));
  // Straight ahead at depth 3: the centre.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(Vec3(8, 0, 0)), Vec3(500, 250, 3), 1e-3f));
  // Half the height is 5 units, so half the width is 10; the camera's right is world -z.
  Vec3 rightEdge = Vec3(8, 0, 0) + cam->transform()->right() * 10.0f;
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(rightEdge), Vec3(1000, 250, 3), 1e-3f));
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(rightEdge), Vec3(1, 0.5f, 3), 1e-5f));
  EXPECT_TRUE(Near(cam->ScreenToWorldPoint(Vec3(1000, 500, 3)),
                   Vec3(8, 0, 0) + cam->transform()->right() * 10.0f + Vec3::up * 5.0f, 1e-4f));
  // The viewport centre at depth 7 lies straight ahead: 5 + 7 = 12 on x.
  EXPECT_TRUE(Near(cam->ViewportToWorldPoint(Vec3(0.5f, 0.5f, 7)), Vec3(12, 0, 0), 1e-4f));

  // rightEdge is still 10 units off axis, now twice the half width, so it lands at 250 + 2 x 250 =
  // 750 px, outside the screen.
  ASSERT_TRUE(Screen::SetSize(500, 500));
  EXPECT_TRUE(Near(cam->WorldToScreenPoint(rightEdge), Vec3(750, 250, 3), 1e-3f)) << "half the width is now 5";

  // Perspective: a 90 degree view puts a point one unit up at depth 1 on the top edge.
  cam->orthographic = false;
  cam->fieldOfView = 90.0f;
  // Half of 90 degrees has a tangent of 1, so at depth 1 the view reaches 1 unit up.
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(Vec3(6, 1, 0)), Vec3(0.5f, 1, 1), 1e-4f));
  engine::Ray viewportRay = cam->ViewportPointToRay(Vec3(0.5f, 1, 0));
  // On the 500 by 500 screen this pixel is viewport point (0.5, 1), so both rays must agree.
  engine::Ray screenRay = cam->ScreenPointToRay(Vec3(250, 500, 0));
  EXPECT_TRUE(Near(viewportRay.direction, Vec3(1, 1, 0).normalized(), 1e-5f));
  EXPECT_TRUE(Near(screenRay.direction, viewportRay.direction, 1e-5f));
  EXPECT_TRUE(Near(screenRay.origin, viewportRay.origin, 1e-5f));
}

TEST_F(Cameras, MainIsTheFirstEnabledTaggedCameraInFindOrder) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera("Untagged");
  // The tag alone is not enough: main() needs a Camera on the tagged object.
  Object* tagged = Object::Create("TaggedNoCamera");
  tagged->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* disabled = MakeCamera("Disabled", "MainCamera");
  disabled->SetEnabled(false);
  Camera* inactive = MakeCamera("Inactive", "MainCamera");
  inactive->object()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  // Holder is created before LaterRoot but its child after it, so the result shows that position
  // in the hierarchy decides and not creation order.
  Object* holder = Object::Create("Holder");
  Camera* later = MakeCamera("LaterRoot", "MainCamera");
  Camera* child = MakeCamera("Child", "MainCamera", holder);  // pre-order: before the later root
  EXPECT_EQ(NameOf(Camera::main()), "Child");

  disabled->SetEnabled(true);  // earlier in find order than both
  EXPECT_EQ(NameOf(Camera::main()), "Disabled");
  disabled->object()->tag = "Untagged";
  EXPECT_EQ(NameOf(Camera::main()), "Child");

  Camera* kept = MakeCamera("Kept", "MainCamera");
  // Kept is created last, yet KeepAlive puts it ahead of the other cameras in find order.
  engine::KeepAlive(kept->object());
  EXPECT_EQ(NameOf(Camera::main()), "Kept");
  kept->SetEnabled(false);
  EXPECT_EQ(NameOf(Camera::main()), "Child");
  (void)later;
  (void)child;
}

TEST_F(Cameras, MainStaysUntilTheFlushAfterDestroy) {
  Camera* first = MakeCamera("First", "MainCamera");
  // Destroy only marks the object; the removal happens in the flush that Step runs.
  engine::Destroy(first->object());
  EXPECT_EQ(Camera::main(), first) << "pending destroy is still found";
  engine.Step();
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* second = MakeCamera("Second", "MainCamera");
  MakeCamera("Third", "MainCamera");
  engine::Ref<Camera> held(second);
  // The object lives on without its camera, so main() moves to the next tagged one and the held
  // reference resolves to null.
  engine::Destroy(second);  // the component alone
  engine.Step();
  EXPECT_EQ(NameOf(Camera::main()), "Third");
  EXPECT_EQ(held.Resolve(), nullptr);

  // Takes effect without a Step, unlike Destroy above.
  engine::DestroyImmediate(Camera::main()->object());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(Cameras, ByNameFindsTheFirstCameraOnAnActiveObjectOfThatName) {
  EXPECT_EQ(Camera::ByName("UICamera"), nullptr);
  Object::Create("UICamera");  // no camera on it
  Camera* hidden = MakeCamera("UICamera");
  hidden->object()->SetActive(false);
  EXPECT_EQ(Camera::ByName("UICamera"), nullptr);
  Camera* ui = MakeCamera("UICamera");
  // Unlike main(), ByName ignores whether the camera is enabled; only the object has to be active.
  ui->SetEnabled(false);  // found all the same
  MakeCamera("UICamera");
  EXPECT_EQ(Camera::ByName("UICamera"), ui);
  // The name match is case sensitive.
  EXPECT_EQ(Camera::ByName("uicamera"), nullptr);
  // hidden was created before ui, so once active it comes first and wins.
  hidden->object()->SetActive(true);
  EXPECT_EQ(Camera::ByName("UICamera"), hidden);
}

TEST_F(Cameras, TouchCameraZoomIsTheCameraOrthographicSize) {
  engine::LogCapture log;
  Camera* cam = MakeCamera("Mall");
  cam->orthographic = true;
  auto* touch = cam->object()->AddComponent<TouchCamera>();
  EXPECT_FLOAT_EQ(touch->zoom(), 5.0f);
  EXPECT_TRUE(touch->SetZoom(22.0f));
  EXPECT_FLOAT_EQ(cam->orthographicSize, 22.0f);
  EXPECT_TRUE(touch->SetZoom(100.0f)) << "the pinch limits are not the setter's";
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each bad value is refused, logs one error and leaves the zoom at 100, which gives the four
  // errors counted below.
  for (float bad : {0.0f, -3.0f, nan, engine::Mathf::Infinity}) {
    EXPECT_FALSE(touch->SetZoom(bad)) << bad;
  }
  EXPECT_FLOAT_EQ(touch->zoom(), 100.0f);
  EXPECT_EQ(log.Count(engine::LogType::Error), 4u);

  // Without a Camera on the object, zoom() reads 0 and SetZoom fails with the fifth error.
  auto* alone = Object::Create("NoCamera")->AddComponent<TouchCamera>();
  EXPECT_FLOAT_EQ(alone->zoom(), 0.0f);
  EXPECT_FALSE(alone->SetZoom(10.0f));
  EXPECT_EQ(log.Count(engine::LogType::Error), 5u);
}

// One finger drags the ground under it along; two fingers pinch the zoom
// within its limits; neither acts while the player may not move the camera.
TEST_F(Cameras, TouchCameraDragsTheGroundAndPinchesWithinItsLimits) {
  Camera* cam = MakeCamera("Mall", "MainCamera");
  cam->orthographic = true;
  cam->orthographicSize = 10.0f;
  cam->transform()->SetPosition({0.0f, 30.0f, 0.0f});
  // The camera looks straight down from a height of 30, so each screen ray meets the ground and
  // the drag moves it level.
  cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* touch = cam->object()->AddComponent<TouchCamera>();
  touch->zoomMin = 5.0f;
  touch->zoomMax = 20.0f;
  engine.Step();
  // Finds the world point under a pixel by meeting its ray with the plane y = 0. The result is
  // dereferenced unchecked, which relies on the camera facing the ground.
  auto ground = [&](engine::Vec2 screen) {
    const engine::Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0.0f});
    return ray.GetPoint(*engine::Plane(engine::Vec3::up, engine::Vec3::zero).Raycast(ray));
  };
  engine::Input& input = engine.input();
  const engine::Vec2 from{360.0f, 640.0f};
  const engine::Vec2 to{460.0f, 540.0f};
  // Taken before the drag, because ground() depends on where the camera is now.
  const engine::Vec3 grabbed = ground(from);
  input.TouchBegin(0, from);
  engine.Step();
  input.TouchMove(0, to);
  engine.Step();
  // The point first grabbed must now lie under the finger's new position, while the camera keeps
  // its height.
  EXPECT_TRUE(physicstest::Near(ground(to), grabbed, 1e-3f));
  EXPECT_FLOAT_EQ(cam->transform()->position().y, 30.0f);

  // Fingers twice as far apart halve the size; the limits hold either way.
  input.TouchEnd(0, to);
  engine.Step();
  input.TouchBegin(0, {360.0f, 640.0f});
  // Both fingers are down before the Step, 100 px apart, which is the starting distance for the
  // pinch.
  input.TouchBegin(1, {360.0f, 740.0f});
  engine.Step();
  struct Step {
    float y;  // finger 1
    float zoom;
  };
  // 100 -> 200 px: 10 to 5; -> 400: 2.5, held at zoomMin; -> 10: 200, held at
  // zoomMax; -> 60: 20 x 10 / 60, held at 5; -> 30: 10.
  for (const Step& step :
       {Step{840.0f, 5.0f}, Step{1040.0f, 5.0f}, Step{650.0f, 20.0f}, Step{700.0f, 5.0f}, Step{670.0f, 10.0f}}) {
    input.TouchMove(1, {360.0f, step.y});
    engine.Step();
    EXPECT_FLOAT_EQ(touch->zoom(), step.zoom) << step.y;
  }
  // Finger 0 stays down, so its next move would be a one-finger drag if canMove allowed it.
  input.TouchEnd(1, {360.0f, 670.0f});
  engine.Step();

  touch->canMove = false;
  const engine::Vec3 still = cam->transform()->position();
  input.TouchMove(0, {100.0f, 100.0f});
  engine.Step();
  // Compared exactly, since a locked camera must not be moved even slightly.
  EXPECT_EQ(cam->transform()->position(), still);
}

// Every setting lives in the field table, so templates and clones carry it.
TEST_F(Cameras, SettingsAreRegisteredFieldsThatClonesCarry) {
  Object* source = Object::Create("Source");
  auto* cam = source->AddComponent<Camera>();
  cam->orthographic = true;
  cam->fieldOfView = 35.0f;
  cam->orthographicSize = 22.0f;
  cam->nearClipPlane = 1.0f;
  cam->farClipPlane = 80.0f;
  cam->depth = 2.0f;
  cam->cullingMask = engine::LayerMask::GetMask({"UI"});
  cam->clearFlags = engine::CameraClearFlags::SolidColor;
  cam->backgroundColor = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
  auto* box = source->AddComponent<BoxCollider>();
  box->center = Vec3(1, 2, 3);
  box->size = Vec3(4, 5, 6);
  box->isTrigger = true;
  auto* touch = source->AddComponent<TouchCamera>();
  touch->autoScrollDamp = 12.0f;
  touch->canMove = false;
  touch->zoomMin = 8.0f;
  touch->zoomMax = 30.0f;

  // The checks below use exact equality even for floats, because cloning copies the values and
  // computes nothing.
  Object* clone = engine::Instantiate(source);
  auto* c = clone->GetComponent<Camera>();
  EXPECT_TRUE(c->orthographic);
  EXPECT_EQ(c->fieldOfView, 35.0f);
  EXPECT_EQ(c->orthographicSize, 22.0f);
  EXPECT_EQ(c->nearClipPlane, 1.0f);
  EXPECT_EQ(c->farClipPlane, 80.0f);
  EXPECT_EQ(c->depth, 2.0f);
  // 32 is 1 << 5, the single bit GetMask gives for the "UI" layer.
  EXPECT_EQ(c->cullingMask, 32);
  EXPECT_EQ(c->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(c->backgroundColor, cam->backgroundColor);
  auto* b = clone->GetComponent<BoxCollider>();
  EXPECT_EQ(b->center, box->center);
  EXPECT_EQ(b->size, box->size);
  EXPECT_TRUE(b->isTrigger);
  auto* t = clone->GetComponent<TouchCamera>();
  EXPECT_EQ(t->autoScrollDamp, 12.0f);
  EXPECT_FALSE(t->canMove);
  EXPECT_EQ(t->zoomMin, 8.0f);
  EXPECT_EQ(t->zoomMax, 30.0f);

  // Templates name the clear flags by name.
  engine::BoundField flags = engine::FindField(*c, "clearFlags");
  ASSERT_TRUE(flags);
  // enumInfo is called on the next line, so a null one must stop the test here.
  ASSERT_NE(flags.info->type->enumInfo, nullptr);
  EXPECT_EQ(flags.info->type->enumInfo()->ValueOf("Depth"), 3);
  // The registered names are spelled out, so renaming one of these types fails here.
  EXPECT_EQ(engine::TypeOf<Camera>().fullName, "engine.Camera");
  EXPECT_EQ(engine::TypeOf<BoxCollider>().fullName, "engine.BoxCollider");
  EXPECT_EQ(engine::TypeOf<TouchCamera>().fullName, "engine.TouchCamera");
}

}  // namespace
