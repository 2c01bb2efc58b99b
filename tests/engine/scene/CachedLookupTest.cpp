// The kept registries (active objects, cameras, colliders) answer every find,
// main-camera and ray query exactly as a walk of the world does, through
// enable, disable, destroy, re-tag, rename, re-layer and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Recorder.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Transform.hpp"

using engine::Object;

namespace {

// The answers as a walk of every scene in find order computes them.
Object* WalkFind(const std::function<bool(Object*)>& match) {
  // The activity test comes first, so match never sees an inactive object. The helpers below also
  // use this as a loop: a match that returns false for an object sends the walk on to the next
  // one, and the return value can then be ignored.
  return engine::World::Require().FirstObject([&](Object* o) { return o->activeInHierarchy() && match(o); });
}

// The answer leaves through found, not through the walk's result. A tagged object without an
// enabled camera does not end the walk, so a later tagged object can still supply the main camera.
engine::Camera* WalkMainCamera() {
  engine::Camera* found = nullptr;
  WalkFind([&](Object* o) {
    if (o->tag != "MainCamera") return false;
    for (engine::Component* c : o->components())
      if (auto* cam = engine::detail::As<engine::Camera>(c); cam && cam->enabled()) found = cam;
    return found != nullptr;
  });
  return found;
}

// Looks at each active object, as the nearest box can sit anywhere in find order. The 1000 limit
// matches the distance ExpectSameAnswers passes to Physics::Raycast; the two must stay equal or
// the answers may differ for far boxes.
engine::BoxCollider* WalkFirstHit(const engine::Ray& ray) {
  engine::BoxCollider* best = nullptr;
  float bestDistance = 0.0f;
  WalkFind([&](Object* o) {
    // ExpectSameAnswers calls Physics::Raycast without a mask, so the walk has to apply the
    // default one itself.
    if (!engine::LayerMask::Contains(engine::Physics::kDefaultRaycastLayers, o->layer())) return false;
    for (engine::Component* c : o->components())
      if (auto* box = engine::detail::As<engine::BoxCollider>(c); box && box->enabled())
        if (auto hit = box->Raycast(ray, 1000.0f); hit && (!best || hit->distance < bestDistance)) {
          // Only a strictly nearer hit gets here once a box is held, so of two boxes at the same
          // distance the first in find order stays.
          best = box;
          bestDistance = hit->distance;
        }
    return false;
  });
  return best;
}

// Collects in find order and, within an object, in component order. Enabled state is not tested,
// so a disabled component on an active object belongs in the list. The vectors are compared whole,
// which checks order as well as content.
template <class T>
std::vector<T*> WalkAll() {
  std::vector<T*> found;
  WalkFind([&](Object* o) {
    for (engine::Component* c : o->components())
      if (T* t = engine::detail::As<T>(c)) found.push_back(t);
    return false;
  });
  return found;
}

class CachedLookups : public scenetest::SceneFixture {
 protected:
  CachedLookups() {
    // The scene reuses the names Cam and Counter, so after the load a find by name has a new
    // object to return where an old one once matched.
    engine::SceneManager::RegisterScene("Shop", [] {
      Object* cam = Node("Cam", nullptr, false);
      cam->tag = "MainCamera";
      cam->AddComponent<engine::Camera>();
      Object* box = Node("Counter", nullptr, false);
      box->AddComponent<engine::BoxCollider>();
      box->transform()->SetPosition({0, 0, 4});
    });
  }

  // Names and tags that match nothing at a given step are asked for too: "Renamed" has no owner
  // until the rename, and both sides must then answer null.
  void ExpectSameAnswers(const std::string& step) {
    SCOPED_TRACE(step);
    for (const char* name : {"Cam", "Cam2", "Counter", "Back", "Hidden", "Renamed"})
      EXPECT_EQ(Object::Find(name), WalkFind([&](Object* o) { return o->name == name; })) << name;
    for (const char* tag : {"MainCamera", "Player", "Untagged"})
      EXPECT_EQ(Object::FindWithTag(tag), WalkFind([&](Object* o) { return o->tag == tag; })) << tag;
    EXPECT_EQ(engine::Camera::main(), WalkMainCamera());
    // Type finds (a singleton's lookup among them) read the kept list of active objects.
    EXPECT_EQ(engine::FindAll<engine::BoxCollider>(), WalkAll<engine::BoxCollider>());
    EXPECT_EQ(engine::FindAllCached<engine::Camera>(), WalkAll<engine::Camera>());
    const auto cameras = WalkAll<engine::Camera>();
    EXPECT_EQ(engine::FindFirst<engine::Camera>(), cameras.empty() ? nullptr : cameras.front());
    // The ray runs along the z axis from z = -10, so boxes placed at z 0, 4, 5 and 9 all lie on
    // its line and the nearest one depends on the step.
    const engine::Ray ray({0, 0, -10}, {0, 0, 1});
    const auto hit = engine::Physics::Raycast(ray, 1000.0f);
    // The hit holds a reference to its collider, so it is resolved before the pointers are
    // compared; a miss must be null on both sides.
    EXPECT_EQ(hit ? hit->collider.Resolve() : nullptr, WalkFirstHit(ray));
  }
};

TEST_F(CachedLookups, EqualTheWalkingAnswersThroughEveryChange) {
  Object* cam = Node("Cam", nullptr, false);
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<engine::Camera>();
  Object* cam2 = Node("Cam2", nullptr, false);
  auto* camera2 = cam2->AddComponent<engine::Camera>();
  Object* front = Node("Counter", nullptr, false);
  auto* frontBox = front->AddComponent<engine::BoxCollider>();
  Object* back = Node("Back", nullptr, false);
  back->AddComponent<engine::BoxCollider>();
  back->transform()->SetPosition({0, 0, 5});
  Object* hidden = Node("Hidden", back, false);
  hidden->tag = "Player";
  // Asking before the first change gives the lookups a chance to keep answers that the later steps
  // then make out of date.
  ExpectSameAnswers("start");

  // The steps build on each other, so their order matters. For the main camera: both tagged gives
  // Cam, disabling its camera gives Cam2, enabling gives Cam again, object off gives Cam2, on
  // gives Cam, and the re-tag leaves Cam2. No step may use cam2 or front after the step that
  // destroys it.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"second camera tagged", [&] { cam2->tag = "MainCamera"; }},
      {"first camera disabled", [&] { camera->SetEnabled(false); }},
      {"first camera enabled", [&] { camera->SetEnabled(true); }},
      {"first camera's object off", [&] { cam->SetActive(false); }},
      {"first camera's object on", [&] { cam->SetActive(true); }},
      {"first camera re-tagged", [&] { cam->tag = "Untagged"; }},
      {"second camera sent first", [&] { cam2->transform()->SetAsFirstSibling(); }},
      {"front collider disabled", [&] { frontBox->SetEnabled(false); }},
      {"front collider enabled", [&] { frontBox->SetEnabled(true); }},
      {"front moved behind",
       [&] {
         // Moves the front box from z 0 to z 9, past the back box at z 5, so the nearest hit
         // changes without any object being added or removed.
         front->transform()->SetPosition({0, 0, 9});
       }},
      {"back put on another layer", [&] { back->SetLayer(2); }},
      {"back's parent off", [&] { back->SetActive(false); }},
      {"back's parent on", [&] { back->SetActive(true); }},
      {"renamed", [&] { hidden->name = "Renamed"; }},
      {"re-parented", [&] { hidden->transform()->SetParent(cam2->transform()); }},
      {"new object", [&] { Node("Hidden", nullptr, false)->tag = "Player"; }},
      {"second camera destroyed",
       [&] {
         // Destroy takes effect at the end of a frame, hence the Step before comparing. The
         // renamed object was put under cam2 earlier and goes with it; the "Hidden" made one step
         // before remains as the object tagged "Player".
         engine::Destroy(cam2);
         engine::Engine::Require().Step();
       }},
      {"front destroyed at once", [&] { engine::DestroyImmediate(front); }},
      {"scene loaded",
       [&] {
         engine::SceneManager::LoadScene("Shop");
         engine::Engine::Require().Step();
       }},
  };
  for (const auto& [what, change] : steps) {
    change();
    ExpectSameAnswers(what);
  }
  (void)camera2;
}

}  // namespace
