#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TagName.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace engine {

class Scene;
class Transform;

// A node of the scene graph. Component 0 is its Transform (or a type derived
// from Transform); parent and children live on that Transform.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // A new object with a plain Transform: the last child of parent, or a root of
  // the active scene. It is active; creating it runs no game callback.
  static Object* Create(std::string name = "New Object", Transform* parent = nullptr);
  // The same, choosing the transform type (a RectTransform for UI nodes).
  static Object* Create(std::string name, Transform* parent, const TypeInfo& transformType);
  template <class TTransform>
  static Object* Create(std::string name, Transform* parent = nullptr) {
    return Create(std::move(name), parent, TypeOf<TTransform>());
  }
  // An object outside every scene (templates, assets): never found, never called back.
  static Object* CreateDetached(std::string name, const TypeInfo& transformType);

  // Active objects only, first in find order (keep-alive scene, then loaded scenes, pre-order).
  static Object* Find(std::string_view name);
  static Object* FindWithTag(std::string_view tag);

  Handle handle() const { return handle_; }
  std::string name;
  TagName tag;
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return lazy_ ? DerivedActive() : activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  // Null for objects outside every scene.
  Scene* scene() const { return scene_; }
  // True from Destroy until the end-of-frame flush (also for the subtree of a
  // pending ancestor).
  bool IsPendingDestroy() const;
  // "Root/Child/Self", for messages.
  std::string Path() const;
  // Path written into out, reusing its capacity (the players' call records).
  void WritePath(std::string& out) const;

  // Components in attach order; the pointers are good until the current callback returns.
  const std::vector<Component*>& components() const { return components_; }

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(TypeOf<T>()));
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (Component* c : components_)
      if (T* t = detail::As<T>(c)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (T* t = detail::As<T>(c)) out.push_back(t);
    return out;
  }
  // Self, then ancestors; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->ParentObject())
      if (includeInactive || o->activeInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Pre-order, self first; inactive objects are skipped unless asked.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    std::vector<Object*> objects;
    CollectPreorder(includeInactive, objects);
    for (Object* o : objects)
      for (Component* c : o->components_)
        if (T* t = detail::As<T>(c)) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    std::vector<Object*> objects;
    CollectPreorder(includeInactive, objects);
    for (Object* o : objects)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  Object* ParentObject() const;

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  Object() = default;

  void CollectPreorder(bool includeInactive, std::vector<Object*>& out) const;
  void CollectPreorderBelow(bool includeInactive, std::vector<Object*>& out) const;
  // A lazy object's activity: its own flag and its ancestors', up to the first that keeps its own.
  bool DerivedActive() const;
  // The activity of an object whose parent is active (or which is a root): its own flag, kept or not, decides.
  bool ActiveUnderActive() const { return lazy_ ? activeSelf_ : activeInHierarchy_; }

  Handle handle_;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<Component*> components_;
  size_t registryIndex_ = 0;  // place in the world's list of owned objects
  // Components in this subtree the UI can read (UI kinds, rect transforms), so
  // changes to subtrees without any skip the UI's bookkeeping and walks.
  uint32_t uiBelow_ = 0;
  // Components in this subtree that make switching it on run code (a type
  // with Awake or OnEnable) and off (a type with OnDisable, or an owner of
  // routines): a subtree with none flips in one walk, with no list.
  uint32_t wakeHooksBelow_ = 0;
  uint32_t sleepHooksBelow_ = 0;
  // Components in this subtree beyond plain transforms. A subtree with none
  // (a model's bones) runs nothing and feeds nothing when it switches, so
  // activity walks leave it out: below a parent such an object is lazy, its
  // activeInHierarchy_ and its transform's eligibility unkept and read from
  // its own flag and its ancestors' instead.
  uint32_t heldBelow_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool lazy_ = false;  // heldBelow_ is zero and the object has a parent
  bool pendingDestroy_ = false;
  bool dying_ = false;
  bool destroyed_ = false;
  // Whether flipList_ still lists, in pre-order, the objects a switch of this
  // one reaches: any activity change or re-linking below clears it.
  bool flipListValid_ = false;
  // Set when an ancestor's kept list took this object in, so a change here
  // clears lists upward only as far as one may hold it.
  bool inListAbove_ = false;
  // A list is kept from an object's second switch on: most objects switch
  // once or rarely (a popup shown, an effect), and a list costs memory.
  bool switchedBefore_ = false;
  // Kept from the last switch, so a model switched back and forth is flipped
  // from one array rather than walked through its children again.
  std::unique_ptr<std::vector<Object*>> flipList_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

// Destruction is deferred to the end-of-frame flush; until then the target is
// alive, counted and called back. Destroying a dead or pending target does nothing.
void Destroy(Object* object);
void Destroy(Component* component);
// The same sequence (OnDisable, OnDestroy, detach) before returning.
void DestroyImmediate(Object* object);
void DestroyImmediate(Component* component);

}  // namespace engine
