// World placement through parent chains, reparenting and rotations.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

#include "Recorder.hpp"
#include "engine/base/Random.hpp"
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

namespace {

bool SameMatrixBits(const engine::Mat4& a, const engine::Mat4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

// Random trees moved, turned, scaled and re-parented in every way the API
// allows: after each step every node's cached world matrix, position and
// lossy scale carry exactly the bits of a walk through the parent chain.
TEST_F(Transforms, CachedWorldValuesEqualTheRecomputedOnesBitForBit) {
  engine::Pcg32 rng(20261226);
  std::vector<Transform*> nodes;
  for (int i = 0; i < 40; ++i) {
    Transform* parent =
        nodes.empty() || rng.Range(0, 5) == 0 ? nullptr : nodes[rng.Range(0, static_cast<int32_t>(nodes.size()))];
    Transform* t = Object::Create("N", parent)->transform();
    t->SetLocalPosition({rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f)});
    if (rng.Range(0, 2) == 0) t->SetLocalEulerAngles({rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), 0.0f});
    if (rng.Range(0, 3) == 0) t->SetLocalScale({rng.Range(0.5f, 2.0f), rng.Range(0.5f, 2.0f), 1.0f});
    nodes.push_back(t);
  }
  auto expectAll = [&](int step) {
    for (size_t i = 0; i < nodes.size(); ++i) {
      const Transform* t = nodes[i];
      const engine::Mat4 walked = t->ComputeWorldUncached();
      ASSERT_TRUE(SameMatrixBits(t->localToWorldMatrix(), walked)) << "node " << i << " after step " << step;
      const Vec3 p =
          t->parent() ? t->parent()->ComputeWorldUncached().MultiplyPoint3x4(t->localPosition()) : t->localPosition();
      ASSERT_TRUE(engine::detail::SameBits(t->position(), p)) << "node " << i << " after step " << step;
      ASSERT_TRUE(engine::detail::SameBits(t->lossyScale(), walked.LossyScale(t->rotation())))
          << "node " << i << " after step " << step;
    }
  };
  for (int step = 0; step < 400; ++step) {
    Transform* t = nodes[rng.Range(0, static_cast<int32_t>(nodes.size()))];
    // Reads between the changes fill the caches, so stale entries would show.
    if (rng.Range(0, 2) == 0) (void)nodes[rng.Range(0, static_cast<int32_t>(nodes.size()))]->position();
    switch (rng.Range(0, 9)) {
      case 0:
        t->SetLocalPosition(t->localPosition() + Vec3{rng.Range(-1.0f, 1.0f), 0.5f, 0.25f});
        break;
      case 1:
        t->SetPosition({rng.Range(-9.0f, 9.0f), rng.Range(-9.0f, 9.0f), 1.0f});
        break;
      case 2:
        t->SetRotation(Quat::Euler(0.0f, rng.Range(0.0f, 360.0f), 10.0f));
        break;
      case 3:
        t->SetLocalScale({rng.Range(0.5f, 2.0f), 1.0f, rng.Range(0.5f, 2.0f)});
        break;
      case 4:
        t->Rotate({0.0f, rng.Range(-30.0f, 30.0f), 0.0f}, rng.Range(0, 2) ? Space::Self : Space::World);
        break;
      case 5:
        t->Translate({0.1f, 0.0f, rng.Range(-1.0f, 1.0f)}, rng.Range(0, 2) ? Space::Self : Space::World);
        break;
      case 6: {
        Transform* p = nodes[rng.Range(0, static_cast<int32_t>(nodes.size()))];
        if (p != t && !p->IsChildOf(t)) t->SetParent(p, rng.Range(0, 2) == 0);
        break;
      }
      case 7:
        t->SetParent(nullptr);
        break;
      default:
        t->LookAt({rng.Range(-9.0f, 9.0f), 0.0f, rng.Range(-9.0f, 9.0f)});
        break;
    }
    expectAll(step);
  }
}

// A move keeps the cached rotation-and-scale columns and recomputes only the
// translation column. Under an infinite or NaN ancestor translation the full
// product turns those columns to NaN; moving back to a finite place must give
// the finite columns again, whichever node is read first.
TEST_F(Transforms, MovesThroughNonFiniteTranslationsKeepTheRecomputedBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vec3 away;
    bool readChildFirst;
  };
  const Case cases[] = {
      {"infinite x, parent read first", {inf, 0.0f, 0.0f}, false},
      {"infinite x, child read first", {inf, 0.0f, 0.0f}, true},
      {"minus infinite z", {0.0f, 0.0f, -inf}, true},
      {"NaN y", {0.0f, nan, 0.0f}, false},
      {"NaN y, child read first", {0.0f, nan, 0.0f}, true},
  };
  for (const Case& c : cases) {
    Transform* root = Object::Create("Root")->transform();
    root->SetLocalPosition({1.0f, -2.0f, 0.5f});
    root->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    Transform* mid = Object::Create("Mid", root)->transform();
    mid->SetLocalPosition({-0.0f, 0.25f, 3.0f});
    mid->SetLocalScale({2.0f, 1.0f, 0.5f});
    Transform* leaf = Object::Create("Leaf", mid)->transform();
    leaf->SetLocalPosition({0.5f, 0.0f, -1.0f});
    leaf->SetLocalEulerAngles({10.0f, 0.0f, 45.0f});
    const Transform* nodes[] = {root, mid, leaf};
    auto expectAll = [&](const char* when) {
      if (c.readChildFirst) (void)leaf->localToWorldMatrix();
      for (const Transform* t : nodes)
        ASSERT_TRUE(SameMatrixBits(t->localToWorldMatrix(), t->ComputeWorldUncached()))
            << c.name << ", " << t->object()->name << " " << when;
    };
    expectAll("at the start");
    const Vec3 home = mid->localPosition();
    for (Transform* moved : {root, mid}) {
      const Vec3 before = moved->localPosition();
      moved->SetLocalPosition(c.away);
      expectAll("moved away");
      moved->SetLocalPosition(before);
      expectAll("moved back");
      leaf->SetLocalPosition(leaf->localPosition() + Vec3{0.125f, 0.0f, 0.0f});
      expectAll("after a leaf move");
    }
    EXPECT_TRUE(engine::detail::SameBits(mid->localPosition(), home)) << c.name;
    engine::DestroyImmediate(root->object());
  }
}

// Several changes between reads leave caches partly filled (translations
// stale under standing rotation columns, whole subtrees stale); reading only
// a few nodes between rounds must still give every node the walked bits.
TEST_F(Transforms, PartlyFilledCachesGiveTheRecomputedBits) {
  engine::Pcg32 rng(20261227);
  std::vector<Transform*> nodes;
  for (int i = 0; i < 30; ++i) {
    Transform* parent =
        nodes.empty() || rng.Range(0, 4) == 0 ? nullptr : nodes[rng.Range(0, static_cast<int32_t>(nodes.size()))];
    Transform* t = Object::Create("N", parent)->transform();
    t->SetLocalPosition({rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f), rng.Range(-5.0f, 5.0f)});
    if (rng.Range(0, 2) == 0) t->SetLocalEulerAngles({rng.Range(0.0f, 360.0f), rng.Range(0.0f, 360.0f), 0.0f});
    nodes.push_back(t);
  }
  auto any = [&] { return nodes[rng.Range(0, static_cast<int32_t>(nodes.size()))]; };
  for (int round = 0; round < 200; ++round) {
    for (int k = rng.Range(1, 5); k > 0; --k) {
      Transform* t = any();
      switch (rng.Range(0, 4)) {
        case 0:
          t->SetLocalPosition(t->localPosition() + Vec3{rng.Range(-1.0f, 1.0f), 0.5f, -0.25f});
          break;
        case 1:
          t->SetPosition({rng.Range(-9.0f, 9.0f), 0.0f, rng.Range(-9.0f, 9.0f)});
          break;
        case 2:
          t->SetLocalScale({rng.Range(0.5f, 2.0f), 1.0f, 1.0f});
          break;
        default:
          t->Rotate({0.0f, rng.Range(-30.0f, 30.0f), 0.0f});
          break;
      }
      if (rng.Range(0, 3) == 0) (void)any()->position();
    }
    const size_t start = static_cast<size_t>(rng.Range(0, static_cast<int32_t>(nodes.size())));
    for (size_t j = 0; j < nodes.size(); ++j) {
      const Transform* t = nodes[(start + j) % nodes.size()];
      ASSERT_TRUE(SameMatrixBits(t->localToWorldMatrix(), t->ComputeWorldUncached())) << "round " << round;
    }
  }
}

// A move or turn visits only the children read since the last visit; which
// child was read, how deep, and whether a move cleared the way first must not
// leave a stale cache behind. Every prefix of the steps runs on a fresh
// root -> (a -> a1, b), and only then are all nodes compared with the walked
// bits (the comparison itself fills every cache).
TEST_F(Transforms, ChangesReachEveryChildReadSinceTheLastVisit) {
  enum Node { kRoot, kA, kA1, kB };
  enum Act { kRead, kMove, kTurn };
  struct Step {
    const char* what;
    Act act;
    Node node;
  };
  const Step steps[] = {
      {"read the grandchild", kRead, kA1},
      {"move the root", kMove, kRoot},
      {"read the second child only", kRead, kB},
      {"move the root again", kMove, kRoot},
      {"read the grandchild", kRead, kA1},
      {"turn the root", kTurn, kRoot},
      {"read the grandchild", kRead, kA1},
      {"move the root", kMove, kRoot},
      {"read the child only", kRead, kA},
      {"move the root after the child alone was read", kMove, kRoot},
      {"read the child only", kRead, kA},
      {"turn the child", kTurn, kA},
      {"read the grandchild", kRead, kA1},
      {"move the child", kMove, kA},
      {"turn the root", kTurn, kRoot},
      {"read the second child only", kRead, kB},
      {"move the root", kMove, kRoot},
      {"read the grandchild", kRead, kA1},
      {"move the child", kMove, kA},
  };
  for (size_t count = 1; count <= std::size(steps); ++count) {
    Transform* root = Object::Create("Root")->transform();
    root->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    Transform* a = Object::Create("A", root)->transform();
    a->SetLocalPosition({1.0f, 0.0f, 0.0f});
    a->SetLocalScale({2.0f, 1.0f, 1.0f});
    Transform* a1 = Object::Create("A1", a)->transform();
    a1->SetLocalPosition({0.0f, 1.0f, 0.5f});
    Transform* b = Object::Create("B", root)->transform();
    b->SetLocalPosition({0.0f, 0.0f, 2.0f});
    Transform* const nodes[] = {root, a, a1, b};
    for (size_t i = 0; i < count; ++i) {
      Transform* t = nodes[steps[i].node];
      switch (steps[i].act) {
        case kRead:
          (void)t->localToWorldMatrix();
          break;
        case kMove:
          t->SetLocalPosition(t->localPosition() + Vec3{0.5f, 0.25f, -1.0f});
          break;
        case kTurn:
          t->Rotate({0.0f, 15.0f, 5.0f});
          break;
      }
    }
    for (const Transform* t : nodes)
      ASSERT_TRUE(SameMatrixBits(t->localToWorldMatrix(), t->ComputeWorldUncached()))
          << t->object()->name << " after: " << steps[count - 1].what << " (step " << count << ")";
    engine::DestroyImmediate(root->object());
  }
}

}  // namespace

namespace {

bool SamePointBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A world read or write under a parent goes through the parent's matrix, or
// skips the product while that matrix is the identity. Either way the bits
// must be the product's: over finite, signed-zero, infinite and NaN points,
// under parents that are the identity, equal to it only by value (-0.0), near
// it, or made the identity again after a move, and with a grandparent moving.
TEST_F(Transforms, WorldPointsUnderAnyParentHaveTheProductsBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float payload = 0.0f;
  const uint32_t payloadBits = 0x7fc01234u;
  std::memcpy(&payload, &payloadBits, sizeof payload);
  struct Parent {
    const char* name;
    Vec3 at, euler, scale;
  };
  const Parent parents[] = {
      {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
      {"at -0.0", {-0.0f, 0, -0.0f}, {0, 0, 0}, {1, 1, 1}},
      {"a hair off", {0, 1e-7f, 0}, {0, 0, 0}, {1, 1, 1}},
      {"scaled", {0, 0, 0}, {0, 0, 0}, {1, 1, 1.0000001f}},
      {"moved and turned", {3.5f, -1, 2}, {0, 40, 10}, {1.5f, 1, 0.75f}},
  };
  engine::Pcg32 rng(20261227);
  std::vector<Vec3> points = {{0, 0, 0},         {-0.0f, -0.0f, -0.0f}, {-0.0f, 1, -2}, {1e-42f, -1e-42f, 0},
                              {inf, 0, 1},       {0, -inf, 0},          {nan, 1, 2},    {1, payload, -0.0f},
                              {3e38f, -3e38f, 1}};
  for (int i = 0; i < 40; ++i)
    points.push_back({rng.Range(-50.0f, 50.0f), rng.Range(-1.0f, 1.0f), rng.Range(-50.0f, 50.0f)});
  for (const Parent& k : parents) {
    for (const bool grandparent : {false, true}) {
      Transform* top = Object::Create("Top")->transform();
      Transform* parent = Object::Create("Parent", grandparent ? top : nullptr)->transform();
      parent->SetLocalPosition(k.at);
      parent->SetLocalEulerAngles(k.euler);
      parent->SetLocalScale(k.scale);
      Transform* child = Object::Create("Child", parent)->transform();
      for (int round = 0; round < 3; ++round) {
        if (round == 1) {
          // Away and back: the matrix is made again and must be judged again.
          (grandparent ? top : parent)->SetLocalPosition({1, 2, 3});
          (void)child->position();
          (grandparent ? top : parent)->SetLocalPosition(grandparent ? Vec3{} : k.at);
        }
        if (round == 2 && grandparent) top->SetLocalPosition({0.5f, 0, 0});
        for (const Vec3& p : points) {
          child->SetPosition(p);
          const Vec3 local = parent->ComputeWorldUncached().Inverse().MultiplyPoint3x4(p);
          ASSERT_TRUE(SamePointBits(child->localPosition(), local))
              << k.name << (grandparent ? " under a grandparent" : "") << " round " << round << " writing " << p.x
              << "," << p.y << "," << p.z;
          const Vec3 world = parent->ComputeWorldUncached().MultiplyPoint3x4(child->localPosition());
          ASSERT_TRUE(SamePointBits(child->position(), world))
              << k.name << (grandparent ? " under a grandparent" : "") << " round " << round << " reading " << p.x
              << "," << p.y << "," << p.z;
          // The write-and-read of a step gives the bits of the two calls.
          child->SetLocalPosition({7, 7, 7});
          ASSERT_TRUE(SamePointBits(child->SetPositionAndRead(p), world)) << k.name << " round " << round;
          ASSERT_TRUE(SamePointBits(child->localPosition(), local)) << k.name << " round " << round;
          child->SetLocalPosition({-0.0f, -0.0f, -0.0f});
          const Vec3 read = child->SetPositionAndRead(p);
          ASSERT_TRUE(SamePointBits(read, child->position())) << k.name << " round " << round << " after -0.0";
          // A local write equal by value (a zero's sign) keeps the old bits.
          child->SetLocalPosition(p);
          ASSERT_TRUE(
              SamePointBits(child->position(), parent->ComputeWorldUncached().MultiplyPoint3x4(child->localPosition())))
              << k.name << (grandparent ? " under a grandparent" : "") << " round " << round << " local " << p.x << ","
              << p.y << "," << p.z;
        }
      }
      engine::DestroyImmediate(top->object());
      if (!grandparent) engine::DestroyImmediate(parent->object());
    }
  }
}

}  // namespace
