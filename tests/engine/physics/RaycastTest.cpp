// Ray casts against box colliders: placement by the world matrix, which
// colliders take part, nearest-hit and tie order, layer masks and limits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.hpp"
#include "engine/math/Quat.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/scene/Scene.hpp"

using engine::BoxCollider;
using engine::LayerMask;
using engine::Object;
using engine::Physics;
using engine::Quat;
using engine::Ray;
using engine::RaycastHit;
using engine::Vec3;
using physicstest::Near;

namespace {

using Raycast = physicstest::PhysicsFixture;

// Along +Z through the origin, from z = -10.
const Ray kAlongZ(Vec3(0.0f, 0.0f, -10.0f), Vec3::forward);

// A miss gives "none" and a hit whose object no longer resolves gives "dead", so a stale handle
// shows as a text mismatch instead of a null dereference.
std::string HitName(const std::optional<RaycastHit>& hit) {
  if (!hit) return "none";
  Object* o = hit->object.Resolve();
  return o ? o->name : "dead";
}

// Keeps the order of the hits, since the callers compare it. The objects are resolved without a
// null check, so they must still be alive at the call.
std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (const RaycastHit& h : hits) out.push_back(h.object.Resolve()->name);
  return out;
}

TEST_F(Raycast, BoxesArePlacedByTheirWorldMatrix) {
  // Half the diagonal of a 2 by 2 square. Turned 45 degrees about y, the box has its edge at z =
  // -1.414, so a ray from z = -10 enters after about 8.586.
  const float r2 = std::sqrt(2.0f);
  struct Case {
    const char* what;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    Vec3 center;
    Vec3 size;
    Ray ray;
    std::optional<float> distance;
    std::optional<Vec3> normal;  // none where the ray meets an edge
  };
  // World distances come from position, rotation, scale, centre and size together. For the centre
  // offset case the middle lies at 1 + 2 * 2 = 5 and the half depth is 2 * 0.5 = 1, so the near
  // face is at z = 4. For the long box seen from the side, the half length 4 * 0.5 = 2 lies along
  // x, so the ray from x = -10 travels 8.
  const Case cases[] = {
      {"plain unit box", Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, Vec3::one, kAlongZ, 9.5f, Vec3::back},
      {"turned 45 degrees: the edge comes first", Vec3::zero, Vec3(0, 45, 0), Vec3::one, Vec3::zero, Vec3(2, 2, 2),
       kAlongZ, 10.0f - r2, std::nullopt},
      {"stretched along x reaches an off-axis ray", Vec3::zero, Vec3::zero, Vec3(4, 1, 1), Vec3::zero, Vec3::one,
       Ray(Vec3(-1.5f, 0, -10), Vec3::forward), 9.5f, Vec3::back},
      {"unstretched misses it", Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, Vec3::one,
       Ray(Vec3(-1.5f, 0, -10), Vec3::forward), std::nullopt, std::nullopt},
      {"long local z turned onto x, from the side", Vec3::zero, Vec3(0, 90, 0), Vec3(1, 1, 4), Vec3::zero, Vec3::one,
       Ray(Vec3(-10, 0, 0), Vec3::right), 8.0f, Vec3::left},
      {"long local z turned onto x, from the front", Vec3::zero, Vec3(0, 90, 0), Vec3(1, 1, 4), Vec3::zero, Vec3::one,
       Ray(Vec3(1.5f, 0, -10), Vec3::forward), 9.5f, Vec3::back},
      {"centre offset is scaled with the box", Vec3(0, 0, 1), Vec3::zero, Vec3(2, 2, 2), Vec3(0, 0, 2), Vec3::one,
       Ray(Vec3::zero, Vec3::forward), 4.0f, Vec3::back},
      {"negative size is a box all the same", Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, Vec3(-1, -1, -1), kAlongZ,
       9.5f, Vec3::back},
      {"mirrored box keeps outward normals", Vec3::zero, Vec3::zero, Vec3(-1, 1, 1), Vec3::zero, Vec3::one,
       Ray(Vec3(10, 0, 0), Vec3::left), 9.5f, Vec3::right},
      {"from inside: distance 0, normal against the ray", Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, Vec3(4, 4, 4),
       Ray(Vec3::zero, Vec3::up), 0.0f, Vec3::down},
      {"pointing away", Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, Vec3::one, Ray(Vec3(0, 0, -10), Vec3::back),
       std::nullopt, std::nullopt},
      {"flattened to nothing by its scale", Vec3::zero, Vec3::zero, Vec3(1, 0, 1), Vec3::zero, Vec3::one,
       Ray(Vec3(0, 10, 0), Vec3::down), std::nullopt, std::nullopt},
      {"flat box still hit across its face", Vec3::zero, Vec3::zero, Vec3::one, Vec3::zero, Vec3(10, 0, 10),
       Ray(Vec3(1, 10, 1), Vec3::down), 10.0f, Vec3::up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* o = Object::Create(c.what);
    o->transform()->SetPosition(c.position);
    o->transform()->SetEulerAngles(c.euler);
    o->transform()->SetLocalScale(c.scale);
    auto* box = o->AddComponent<BoxCollider>();
    box->center = c.center;
    box->size = c.size;
    // Asks the collider directly, so a failure here concerns the box geometry; the later call
    // through Physics adds the search over the scene.
    std::optional<RaycastHit> hit = box->Raycast(c.ray);
    // A case without a distance expects a miss. This is an ASSERT because the block below reads
    // *c.distance, which must hold a value whenever there is a hit.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (hit) {
      EXPECT_NEAR(hit->distance, *c.distance, 1e-4f);
      EXPECT_TRUE(Near(hit->point, c.ray.GetPoint(*c.distance), 1e-4f));
      if (c.normal) {
        EXPECT_TRUE(Near(hit->normal, *c.normal, 1e-4f));
      }
      EXPECT_EQ(hit->collider.Resolve(), box);
      EXPECT_EQ(hit->object.Resolve(), o);
      EXPECT_EQ(HitName(Physics::Raycast(c.ray)), c.what);
    }
    // Most boxes cover the origin, so one left over from this pass could be the nearest hit in the
    // next and give the wrong name.
    engine::DestroyImmediate(o);
  }
}

// Under a parent that stretches x, a child turned 45 degrees about z is a
// rhombus; the normal of its +x face must be perpendicular to that face
// (along (1, 2)), not the stretched local axis (along (2, 1)).
TEST_F(Raycast, NormalStaysPerpendicularUnderSkew) {
  Object* parent = Object::Create("Parent");
  parent->transform()->SetLocalScale(Vec3(2, 1, 1));
  // The world position is set while the parent is already stretched; the turn follows as a local
  // rotation, so the stretch applies after it and skews the box.
  BoxCollider* box = Box("Rhombus", Vec3::zero, Vec3::one, parent);
  box->transform()->SetLocalEulerAngles(Vec3(0, 0, 45));
  std::optional<RaycastHit> hit = Physics::Raycast(Ray(Vec3(0.5f, 10, 0), Vec3::down));
  ASSERT_TRUE(hit);
  // Half the diagonal of the unit square. After stretching, the corners lie at (0, h) and (2h, 0),
  // so the upper right side falls by 0.5 per unit of x. At x = 0.5 the ray from above meets it at
  // y = 0.707 - 0.25 = 0.457.
  const float h = std::sqrt(0.5f);
  EXPECT_NEAR(hit->point.y, h - 0.5f * 0.5f, 1e-4f);
  EXPECT_TRUE(Near(hit->normal, Vec3(1, 2, 0).normalized(), 1e-4f));
}

TEST_F(Raycast, SkipsDisabledCollidersAndInactiveObjects) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; each gets the near
    // box after both boxes are in place.
    void (*change)(BoxCollider& near);
    const char* expected;
  };
  const Case cases[] = {
      {"both eligible", [](BoxCollider&) {}, "Near"},
      {"collider disabled", [](BoxCollider& b) { b.SetEnabled(false); }, "Far"},
      {"object inactive", [](BoxCollider& b) { b.object()->SetActive(false); }, "Far"},
      {"parent inactive", [](BoxCollider& b) { b.transform()->parent()->object()->SetActive(false); }, "Far"},
      {"a trigger still counts", [](BoxCollider& b) { b.isTrigger = true; }, "Near"},
      {"pending destroy still counts", [](BoxCollider& b) { engine::Destroy(b.object()); }, "Near"},
      {"destroyed collider only", [](BoxCollider& b) { engine::DestroyImmediate(&b); }, "Far"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Object* holder = Object::Create("Holder");
    // Near hangs under a holder so that one case can switch off its parent. Far is a separate root
    // behind it, so it takes the ray whenever Near drops out.
    BoxCollider* nearBox = Box("Near", Vec3(0, 0, 0), Vec3::one, holder);
    BoxCollider* farBox = Box("Far", Vec3(0, 0, 5), Vec3::one);
    c.change(*nearBox);
    EXPECT_EQ(HitName(Physics::Raycast(kAlongZ)), c.expected);
    // Destroying the holder must take Near with it, even where Near is already queued for
    // destruction, or the next case would start with an extra box at the origin.
    engine::DestroyImmediate(holder);
    engine::DestroyImmediate(farBox->object());
  }
}

TEST_F(Raycast, DestroyedColliderLeavesAtTheFlushAndOldHitsGoNull) {
  BoxCollider* nearBox = Box("Near", Vec3::zero);
  Box("Far", Vec3(0, 0, 5));
  // This hit is kept across the destruction to see what its handles give afterwards.
  std::optional<RaycastHit> before = Physics::Raycast(kAlongZ);
  ASSERT_EQ(HitName(before), "Near");
  engine::Destroy(nearBox->object());
  EXPECT_EQ(HitName(Physics::Raycast(kAlongZ)), "Near");
  // Destroy only queues the object, so the ray still meets Near until this step carries the
  // destruction out.
  engine.Step();
  EXPECT_EQ(HitName(Physics::Raycast(kAlongZ)), "Far");
  // Stored hits hold handles that resolve to null once their target is gone, so code that keeps a
  // hit must resolve it again and check the result.
  EXPECT_EQ(before->collider.Resolve(), nullptr);
  EXPECT_EQ(before->object.Resolve(), nullptr);
}

TEST_F(Raycast, NearestHitWinsAndAllHitsComeSortedByDistance) {
  // Created out of distance order, so neither creation nor find order can pass for nearness.
  Box("Middle", Vec3(0, 0, 2));
  Box("Farthest", Vec3(0, 0, 6));
  Box("Nearest", Vec3(0, 0, -3));
  Box("Aside", Vec3(5, 0, 0));
  EXPECT_EQ(HitName(Physics::Raycast(kAlongZ)), "Nearest");
  std::vector<RaycastHit> all = Physics::RaycastAll(kAlongZ);
  EXPECT_THAT(Names(all), ::testing::ElementsAre("Nearest", "Middle", "Farthest"));
  // The near face of a unit box lies 0.5 before its centre: -3.5 - (-10) = 6.5 for Nearest and 5.5
  // - (-10) = 15.5 for Farthest.
  EXPECT_FLOAT_EQ(all[0].distance, 6.5f);
  EXPECT_FLOAT_EQ(all[2].distance, 15.5f);
  // Middle is entered at 1.5 - (-10) = 11.5, inside the limit of 12, while Farthest at 15.5 is cut
  // off.
  EXPECT_THAT(Names(Physics::RaycastAll(kAlongZ, 12.0f)), ::testing::ElementsAre("Nearest", "Middle"));
  EXPECT_TRUE(Physics::RaycastAll(Ray(Vec3(0, 10, 0), Vec3::up)).empty());
}

// Find order: the keep-alive scene first, then pre-order (a child before the
// next root), components in attach order.
TEST_F(Raycast, TiesGoToTheEarlierInFindOrder) {
  // The boxes coincide, so every hit has distance 9.5 and order alone decides. Child is created
  // after LaterRoot, which keeps creation order from passing for find order.
  BoxCollider* root = Box("Root", Vec3::zero);
  BoxCollider* later = Box("LaterRoot", Vec3::zero);
  BoxCollider* child = Box("Child", Vec3::zero, Vec3::one, root->object());
  // Hits are counted per collider, not per object, so Child appears twice in the full list.
  auto* second = child->object()->AddComponent<BoxCollider>();
  EXPECT_EQ(HitName(Physics::Raycast(kAlongZ)), "Root");
  EXPECT_THAT(Names(Physics::RaycastAll(kAlongZ)), ::testing::ElementsAre("Root", "Child", "Child", "LaterRoot"));

  // Disabling the collider takes out that box alone; the object stays active, so its child still
  // takes part and now wins the tie.
  root->SetEnabled(false);
  std::optional<RaycastHit> hit = Physics::Raycast(kAlongZ);
  EXPECT_EQ(hit->collider.Resolve(), child) << "the first collider of the object, not its second";
  EXPECT_NE(hit->collider.Resolve(), second);

  BoxCollider* kept = Box("Kept", Vec3::zero);
  // Kept was created last, yet being moved to the keep-alive scene puts it ahead of the others.
  engine::KeepAlive(kept->object());
  EXPECT_EQ(HitName(Physics::Raycast(kAlongZ)), "Kept");
  EXPECT_THAT(Names(Physics::RaycastAll(kAlongZ)), ::testing::ElementsAre("Kept", "Child", "Child", "LaterRoot"));
  (void)later;
}

TEST_F(Raycast, LayerMasksSelectByObjectLayer) {
  ASSERT_TRUE(LayerMask::SetLayerName(31, "Top"));
  // The boxes stand nearest first as Water, Ignored, Top, Default, so the name returned is the
  // first of them whose layer the mask lets through.
  BoxCollider* water = Box("Water", Vec3(0, 0, -4));
  water->object()->SetLayer(LayerMask::NameToLayer("Water"));
  BoxCollider* ignored = Box("Ignored", Vec3(0, 0, -2));
  ignored->object()->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  BoxCollider* top = Box("Top", Vec3(0, 0, 0));
  top->object()->SetLayer(31);
  Box("Default", Vec3(0, 0, 2));
  struct Case {
    const char* what;
    int32_t mask;
    const char* expected;
  };
  // Top lies in front of Default, so the sign bit case gives "Top" only if bit 31 is honoured; a
  // test such as mask > 0 would fail there, as the mask is negative.
  const Case cases[] = {
      {"default mask skips Ignore Raycast only", Physics::kDefaultRaycastLayers, "Water"},
      {"everything", LayerMask::kEverything, "Water"},
      {"Ignore Raycast asked for", LayerMask::GetMask({"Ignore Raycast"}), "Ignored"},
      {"Default only", LayerMask::GetMask({"Default"}), "Default"},
      {"layer 31 (the sign bit)", LayerMask::GetMask({"Top", "Default"}), "Top"},
      {"unknown names add nothing", LayerMask::GetMask({"Nope"}), "none"},
      {"nothing", 0, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitName(Physics::Raycast(kAlongZ, engine::Mathf::Infinity, c.mask)), c.expected) << c.what;
  }
  EXPECT_THAT(Names(Physics::RaycastAll(kAlongZ, engine::Mathf::Infinity, Physics::kDefaultRaycastLayers)),
              ::testing::ElementsAre("Water", "Top", "Default"));
}

TEST_F(Raycast, MaxDistanceBoundsTheHit) {
  Box("Box", Vec3::zero);  // entered at 9.5
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float maxDistance;
    bool hit;
  };
  // The limit is inclusive: 9.5 still hits and 9.49 does not. Comparisons with NaN are false, so a
  // check written as "skip if distance > limit" would wrongly let the NaN case through.
  const Case cases[] = {
      {engine::Mathf::Infinity, true}, {9.5f, true}, {9.49f, false}, {0.0f, false}, {-1.0f, false}, {nan, false}};
  for (const Case& c : cases) {
    // The single and the full cast must apply the same limit, so both run on each value.
    EXPECT_EQ(Physics::Raycast(kAlongZ, c.maxDistance).has_value(), c.hit) << c.maxDistance;
    EXPECT_EQ(Physics::RaycastAll(kAlongZ, c.maxDistance).size(), c.hit ? 1u : 0u) << c.maxDistance;
  }
}

}  // namespace
