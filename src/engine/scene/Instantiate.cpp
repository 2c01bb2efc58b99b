#include "engine/scene/Instantiate.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/scene/World.hpp"

namespace engine {

Object* World::Instantiate(const Object& source, Object* parent, const std::function<void(Object&)>& place,
                           Handle* counterpart) {
  ENGINE_ASSERT_MAIN();
  if (source.destroyed_ || (parent && parent->destroyed_)) return nullptr;
  CallbackDepth depth(*this);
  // Source handle -> clone handle; sorted once the clone is built.
  std::vector<std::pair<Handle, Handle>> map;
  std::vector<std::pair<Component*, Component*>> pairs;

  // Built outside every scene, so nothing is found or called back until the
  // whole clone is in place; creation (and so update) order is pre-order.
  SuspendActivation();
  auto clone = [&](auto& self, const Object& src, Object* into) -> Object* {
    // The lists' final sizes are known: one allocation each instead of one per doubling.
    Object* obj =
        NewObject(src.name, src.transform_->type(), into ? into->transform_ : nullptr, true, src.components_.size());
    obj->transform_->children_.reserve(src.transform_->children_.size());
    obj->tag = src.tag;
    obj->layer_ = src.layer_;
    obj->activeSelf_ = src.activeSelf_;
    // Kept its parent's and its own flag as everywhere, so later recomputes may stop where nothing changes.
    obj->activeInHierarchy_ = (into ? into->activeInHierarchy() : true) && obj->activeSelf_;
    map.emplace_back(src.handle_, obj->handle_);
    map.emplace_back(src.transform_->handle_, obj->transform_->handle_);
    pairs.emplace_back(src.transform_, obj->transform_);
    for (size_t i = 1; i < src.components_.size(); ++i) {
      Component* from = src.components_[i];
      Component* to = AddComponent(*obj, from->type());
      if (!to) continue;
      if (!from->enabled()) to->flags_ &= ~Component::kEnabled;
      map.emplace_back(from->handle_, to->handle_);
      pairs.emplace_back(from, to);
    }
    for (Transform* child : src.transform_->children_) self(self, *child->object(), obj);
    return obj;
  };
  Object* root = clone(clone, source, nullptr);

  const auto key = [](const std::pair<Handle, Handle>& e) { return std::pair(e.first.index, e.first.generation); };
  std::sort(map.begin(), map.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  const std::function<Handle(Handle)> remap = [&](Handle h) {
    auto it = std::lower_bound(map.begin(), map.end(), std::pair(h.index, h.generation),
                               [&](const auto& e, const auto& k) { return key(e) < k; });
    return it != map.end() && it->first == h ? it->second : h;
  };
  // Base types' fields first, as everywhere else.
  const auto copyLevel = [&](auto& self, const TypeInfo* t, Component* from, Component* to) -> void {
    if (!t) return;
    self(self, t->base, from, to);
    const FieldTable* table = t->fields ? t->fields() : nullptr;
    if (!table) return;
    void* src = t->cast(from);
    void* dst = t->cast(to);
    for (const FieldInfo& f : table->fields()) {
      CopyValue(*f.type, f.Address(dst), f.Address(src));
      RemapRefs(*f.type, f.Address(dst), remap);
    }
  };
  for (auto& [from, to] : pairs) copyLevel(copyLevel, &to->type(), from, to);

  UnlinkFromParent(*root);
  LinkUnder(*root, parent, parent ? parent->scene_ : activeScene_);
  RecomputeActive(*root, parent ? parent->activeInHierarchy() : true);
  if (place) place(*root);
  ResumeActivation();
  StructureChanged();  // the registered fields were copied in after the objects were made
  if (counterpart) *counterpart = remap(*counterpart);
  if (IsLiveActive(*root)) ActivateRoots(&root, 1);
  WakeHeldComponents();
  return root->destroyed_ ? nullptr : root;
}

Object* Instantiate(const Object* source, Transform* parent) {
  if (!source) {
    Log::Error("Instantiate: the source is null");
    return nullptr;
  }
  return World::Require().Instantiate(*source, parent ? parent->object() : nullptr, nullptr);
}

Object* Instantiate(const Object* source, Transform* parent, const Vec3& worldPosition, const Quat& worldRotation) {
  if (!source) {
    Log::Error("Instantiate: the source is null");
    return nullptr;
  }
  return World::Require().Instantiate(*source, parent ? parent->object() : nullptr, [&](Object& root) {
    root.transform()->SetPosition(worldPosition);
    root.transform()->SetRotation(worldRotation);
  });
}

Component* InstantiateComponent(const Component* component, Transform* parent) {
  if (!component) {
    Log::Error("Instantiate: the source is null");
    return nullptr;
  }
  Handle h = component->handle();
  if (!World::Require().Instantiate(*component->object(), parent ? parent->object() : nullptr, nullptr, &h))
    return nullptr;
  return Ref<Component>::FromHandle(h).Resolve();
}

}  // namespace engine
