#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/Screen.hpp"
#include "engine/math/Vector.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "support/EngineFixture.hpp"

namespace physicstest {

// A fresh engine, the default screen and only the fixed layer names.
class PhysicsFixture : public testsupport::EngineFixture {
 protected:
  PhysicsFixture() {
    engine::Screen::ResetSize();
    engine::LayerMask::ResetNames();
  }
  ~PhysicsFixture() override {
    engine::Screen::ResetSize();
    engine::LayerMask::ResetNames();
  }

  // A box of the given size at a world position: a root, or the last child of parent.
  static engine::BoxCollider* Box(const std::string& name, const engine::Vec3& position,
                                  const engine::Vec3& size = engine::Vec3::one, engine::Object* parent = nullptr) {
    engine::Object* o = engine::Object::Create(name, parent ? parent->transform() : nullptr);
    o->transform()->SetPosition(position);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
  }
};

inline ::testing::AssertionResult Near(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance) {
  if ((actual - expected).magnitude() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z
                                       << ")";
}

}  // namespace physicstest
