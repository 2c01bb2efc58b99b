// World placement through parent chains, reparenting and rotations.
#include <gtest/gtest.h>

#include "Recorder.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;
using engine::Quat;
using engine::Space;
using engine::Transform;
using engine::Vec3;

namespace {

using Transforms = scenetest::SceneFixture;

void ExpectNear(const Vec3& actual, const Vec3& expected, const char* what, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Root at (1, 2, 3), turned 90 degrees about +Y, stretched 2x along its own x.
Transform* StretchedRoot() {
  Transform* root = Object::Create("Root")->transform();
  root->SetLocalPosition({1, 2, 3});
  root->SetLocalRotation(Quat::Euler(0, 90, 0));
  root->SetLocalScale({2, 1, 1});
  return root;
}

TEST_F(Transforms, WorldValuesComeThroughTheParentChainWithNonUniformScale) {
  Transform* root = StretchedRoot();
  Transform* child = Object::Create("Child", root)->transform();
  child->SetLocalPosition({1, 0, 0});
  child->SetLocalRotation(Quat::Euler(0, 0, 90));
  // +X of the root points along world -Z after the turn, and is stretched 2x.
  ExpectNear(child->position(), {1, 2, 1}, "position");
  ExpectNear(child->forward(), {1, 0, 0}, "forward");
  ExpectNear(child->rotation().eulerAngles(), {0, 90, 90}, "euler");
  ExpectNear(child->lossyScale(), {1, 2, 1}, "the child's own y lies along the root's stretched x");
  for (const Vec3& p : {Vec3{0, 0, 0}, Vec3{1, -2, 3}, Vec3{-4, 5, 0.5f}}) {
    ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p, "point round trip");
    ExpectNear(root->InverseTransformPoint(root->TransformPoint(p)), p, "root round trip");
  }
  ExpectNear(root->TransformDirection({1, 0, 0}), {0, 0, -1}, "directions ignore scale");
  ExpectNear(root->TransformVector({1, 0, 0}), {0, 0, -2}, "vectors take scale");
  ExpectNear(root->InverseTransformDirection({0, 0, -1}), {1, 0, 0}, "inverse direction");
  child->SetPosition({0, 0, 0});
  ExpectNear(child->position(), {0, 0, 0}, "world position write");
  child->SetRotation(Quat::identity);
  ExpectNear(child->eulerAngles(), {0, 0, 0}, "world rotation write");
}

TEST_F(Transforms, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
  Transform* root = StretchedRoot();
  Transform* a = Object::Create("A")->transform();
  a->SetLocalPosition({5, 0, 0});
  a->SetLocalRotation(Quat::Euler(0, 0, 30));
  a->SetParent(root);  // world stays
  ExpectNear(a->position(), {5, 0, 0}, "world position kept");
  ExpectNear(a->eulerAngles(), {0, 0, 30}, "world rotation kept");
  Transform* b = Object::Create("B")->transform();
  b->SetLocalPosition({5, 0, 0});
  b->SetParent(root, false);
  ExpectNear(b->localPosition(), {5, 0, 0}, "local position kept");
  ExpectNear(b->position(), root->TransformPoint({5, 0, 0}), "so the world one moves");
  // Aligned with the stretch axis, the lossy scale holds exactly through a round trip.
  Transform* c = Object::Create("C")->transform();
  c->SetLocalRotation(Quat::Euler(0, 90, 0));
  c->SetLocalScale({3, 3, 3});
  c->SetParent(root);
  ExpectNear(c->lossyScale(), {3, 3, 3}, "lossy scale kept");
  c->SetParent(nullptr);
  ExpectNear(c->localScale(), {3, 3, 3}, "and back");
}

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
  Transform* t = Object::Create("T")->transform();
  t->SetLocalEulerAngles({-90, 0, 0});
  ExpectNear(t->localEulerAngles(), {270, 0, 0}, "negative wraps");
  t->SetLocalEulerAngles({0, 450, 0});
  ExpectNear(t->localEulerAngles(), {0, 90, 0}, "over 360 wraps");
}

TEST_F(Transforms, RotateAroundLookAtAndRotateSpaces) {
  Transform* t = Object::Create("T")->transform();
  t->SetPosition({1, 0, 0});
  t->RotateAround({0, 0, 0}, Vec3::up, 90);
  ExpectNear(t->position(), {0, 0, -1}, "orbit position");
  ExpectNear(t->eulerAngles(), {0, 90, 0}, "orbit turns it too");

  Transform* eye = Object::Create("Eye")->transform();
  eye->LookAt(Vec3{5, 0, 0});
  ExpectNear(eye->forward(), {1, 0, 0}, "look at");
  eye->LookAt(eye->position());
  ExpectNear(eye->forward(), {1, 0, 0}, "a target at the position changes nothing");

  Transform* parent = Object::Create("P")->transform();
  parent->SetLocalRotation(Quat::Euler(0, 90, 0));
  Transform* self = Object::Create("S", parent)->transform();
  Transform* world = Object::Create("W", parent)->transform();
  self->Rotate({90, 0, 0}, Space::Self);
  world->Rotate({90, 0, 0}, Space::World);
  // Self turns about its own x (world -z); World turns about world x.
  ExpectNear(self->up(), {1, 0, 0}, "self space");
  ExpectNear(world->up(), {0, 0, 1}, "world space");
}

}  // namespace
