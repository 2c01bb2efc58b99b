#pragma once

#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

// Clones a live object or a template: the clone keeps the source's name and
// becomes parent's last child, or a root of the active scene. Each component
// is default-constructed, then its registered fields are copied; references
// into the source subtree point into the clone, others are kept. An active
// clone has run Awake and OnEnable before this returns.
Object* Instantiate(const Object* source, Transform* parent = nullptr);
Object* Instantiate(const Object* source, Transform* parent, const Vec3& worldPosition, const Quat& worldRotation);
// The clone's counterpart of component (same type and place), or null.
Component* InstantiateComponent(const Component* component, Transform* parent = nullptr);

template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) requires std::is_base_of_v<Component, T> {
  return static_cast<T*>(InstantiateComponent(component, parent));
}

}  // namespace engine
