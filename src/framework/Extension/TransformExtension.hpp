#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Extension/GameObjectExtension.hpp"

namespace Tovik {

// Transforms. The setters take any component, work on its object's
// transform and answer the component. Main thread only: the scratch vectors
// are shared.
class TransformExtension {
 public:
  // The transform's own lookup (a direct child, or a "/" path), else each
  // child in order searched the same way, depth first. Every search that
  // fails logs "找不到子节点" + the name, the nested ones included.
  static engine::Transform* FindChilder(engine::Transform* selfTransform, std::string_view uniqueName);
  // The first transform named exactly uniqueName among selfTransform and its
  // descendants, pre-order (inactive ones only when asked). A null transform
  // logs "父节点为空！"; none found logs "找不到子节点" + the name.
  static engine::Transform* FindChilder(engine::Transform* selfTransform, std::string_view uniqueName,
                                        bool includeInactiveObj);

  // The first T of each descendant that has one, pre-order; never one of selfTrans itself.
  template <class T>
  static std::vector<T*> FindAllChildTypes(engine::Transform* selfTrans, bool includeInactiveObj) {
    std::vector<T*> out;
    if (!selfTrans) return out;
    for (engine::Transform* t : selfTrans->object()->GetComponentsInChildren<engine::Transform>(includeInactiveObj)) {
      if (t == selfTrans) continue;
      if (T* found = t->object()->GetComponent<T>()) out.push_back(found);
    }
    return out;
  }

  // Destroys every descendant's object, inactive ones included. Destruction is
  // the engine's deferred kind: the objects go at the end of the frame.
  static void DestroyAllChild(engine::Transform* selfTrans);
  // "Root/Child/Self".
  static std::string GetPath(engine::Transform* transform);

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

  // World x and y (z kept), or one world coordinate.
  template <class T>
  static T* Position(T* selfComponent, float x, float y) {
    return SetWorld(selfComponent, [&](engine::Vec3& p) {
      p.x = x;
      p.y = y;
    });
  }
  template <class T>
  static T* PositionX(T* selfComponent, float x) {
    return SetWorld(selfComponent, [&](engine::Vec3& p) { p.x = x; });
  }
  template <class T>
  static T* PositionY(T* selfComponent, float y) {
    return SetWorld(selfComponent, [&](engine::Vec3& p) { p.y = y; });
  }
  template <class T>
  static T* PositionZ(T* selfComponent, float z) {
    return SetWorld(selfComponent, [&](engine::Vec3& p) { p.z = z; });
  }

  // The same in local coordinates.
  template <class T>
  static T* LocalPosition(T* selfComponent, float x, float y) {
    return SetLocal(selfComponent, [&](engine::Vec3& p) {
      p.x = x;
      p.y = y;
    });
  }
  template <class T>
  static T* LocalPositionX(T* selfComponent, float x) {
    return SetLocal(selfComponent, [&](engine::Vec3& p) { p.x = x; });
  }
  template <class T>
  static T* LocalPositionY(T* selfComponent, float y) {
    return SetLocal(selfComponent, [&](engine::Vec3& p) { p.y = y; });
  }
  template <class T>
  static T* LocalPositionZ(T* selfComponent, float z) {
    return SetLocal(selfComponent, [&](engine::Vec3& p) { p.z = z; });
  }

  template <class T>
  static T* LocalScale(T* selfComponent, float xyz) {
    return SetScale(selfComponent, [&](engine::Vec3& s) { s = {xyz, xyz, xyz}; });
  }
  template <class T>
  static T* LocalScale(T* selfComponent, float x, float y, float z) {
    return SetScale(selfComponent, [&](engine::Vec3& s) { s = {x, y, z}; });
  }
  template <class T>
  static T* LocalScaleX(T* selfComponent, float x) {
    return SetScale(selfComponent, [&](engine::Vec3& s) { s.x = x; });
  }
  template <class T>
  static T* LocalScaleY(T* selfComponent, float y) {
    return SetScale(selfComponent, [&](engine::Vec3& s) { s.y = y; });
  }
  template <class T>
  static T* LocalScaleZ(T* selfComponent, float z) {
    return SetScale(selfComponent, [&](engine::Vec3& s) { s.z = z; });
  }

  // Zero for a null component.
  static engine::Vec3 GetLocalPosition(engine::Component* selfComponent);
  static engine::Vec3 GetLocalScale(engine::Component* selfComponent);

 private:
  static void IdentityOf(engine::Transform& t);
  static void LocalIdentityOf(engine::Transform& t);
  static engine::Transform* Of(engine::Component* c) { return c ? c->transform() : nullptr; }
  template <class T, class F>
  static T* SetWorld(T* c, F&& change) {
    if (engine::Transform* t = Of(c)) {
      mPos = t->position();
      change(mPos);
      t->SetPosition(mPos);
    }
    return c;
  }
  template <class T, class F>
  static T* SetLocal(T* c, F&& change) {
    if (engine::Transform* t = Of(c)) {
      mLocalPos = t->localPosition();
      change(mLocalPos);
      t->SetLocalPosition(mLocalPos);
    }
    return c;
  }
  template <class T, class F>
  static T* SetScale(T* c, F&& change) {
    if (engine::Transform* t = Of(c)) {
      mScale = t->localScale();
      change(mScale);
      t->SetLocalScale(mScale);
    }
    return c;
  }

  static inline engine::Vec3 mLocalPos;
  static inline engine::Vec3 mScale;
  static inline engine::Vec3 mPos;
};

}  // namespace Tovik
