#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Transform.hpp"

namespace Tovik {

// Placement and hierarchy helpers on transforms. The setters work on any
// component (its object's transform) and return it.
class TransformExtension {
 public:
  // Destroys every descendant's object, inactive ones included. Destruction is
  // the engine's deferred kind: the objects go at the end of the frame.
  static void DestroyAllChild(engine::Transform* selfTrans);
  // World position zero, world rotation identity, local scale one.
  template <class T>
  static T* Identity(T* selfComponent) {
    if (selfComponent) IdentityOf(*selfComponent->transform());
    return selfComponent;
  }
  // Local position zero, local rotation identity, local scale one.
  template <class T>
  static T* LocalIdentity(T* selfComponent) {
    if (selfComponent) LocalIdentityOf(*selfComponent->transform());
    return selfComponent;
  }

 private:
  static void IdentityOf(engine::Transform& t);
  static void LocalIdentityOf(engine::Transform& t);
};

// Showing, hiding and graceful destruction of scene objects.
class GameObjectExtension {
 public:
  // Destroys the component's object when the component and its object still exist.
  static void DestroyGameObjGracefully(engine::Component* selfBehaviour);
  // Destroys the object when it still exists; returns it.
  static engine::Object* DestroySelfGracefully(engine::Object* selfObj);
};

}  // namespace Tovik
