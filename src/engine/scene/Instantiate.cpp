#include "engine/scene/Instantiate.hpp"

#include <unordered_map>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/scene/World.hpp"

namespace engine {

Object* World::Instantiate(const Object& source, Object* parent, const std::function<void(Object&)>& place,
                           Handle* counterpart) {
  ENGINE_ASSERT_MAIN();
  if (source.destroyed_ || (parent && parent->destroyed_)) return nullptr;
  CallbackDepth depth(*this);
  std::unordered_map<Handle, Handle> map;
  std::vector<std::pair<Component*, Component*>> pairs;

  // Built outside every scene, so nothing is found or called back until the
  // whole clone is in place; creation (and so update) order is pre-order.
  SuspendActivation();
  auto clone = [&](auto& self, const Object& src, Object* into) -> Object* {
    Object* obj = NewObject(src.name, src.transform_->type(), into ? into->transform_ : nullptr, true);
    obj->tag = src.tag;
    obj->layer_ = src.layer_;
    obj->activeSelf_ = src.activeSelf_;
    map.emplace(src.handle_, obj->handle_);
    map.emplace(src.transform_->handle_, obj->transform_->handle_);
    pairs.emplace_back(src.transform_, obj->transform_);
    for (size_t i = 1; i < src.components_.size(); ++i) {
      Component* from = src.components_[i];
      Component* to = AddComponent(*obj, from->type());
      if (!to) continue;
      if (!from->enabled()) to->flags_ &= ~Component::kEnabled;
      map.emplace(from->handle_, to->handle_);
      pairs.emplace_back(from, to);
    }
    for (Transform* child : src.transform_->children_) self(self, *child->object(), obj);
    return obj;
  };
  Object* root = clone(clone, source, nullptr);

  const auto remap = [&](Handle h) {
    auto it = map.find(h);
    return it == map.end() ? h : it->second;
  };
  for (auto& [from, to] : pairs) {
    for (const TypeInfo* t : to->type().Chain()) {
      const FieldTable* table = t->fields ? t->fields() : nullptr;
      if (!table) continue;
      void* src = t->cast(from);
      void* dst = t->cast(to);
      for (const FieldInfo& f : table->fields()) {
        CopyValue(*f.type, f.Address(dst), f.Address(src));
        RemapRefs(*f.type, f.Address(dst), remap);
      }
    }
  }

  UnlinkFromParent(*root);
  LinkUnder(*root, parent, parent ? parent->scene_ : activeScene_);
  RecomputeActive(*root, parent ? parent->activeInHierarchy_ : true);
  if (place) place(*root);
  ResumeActivation();
  if (counterpart) *counterpart = remap(*counterpart);
  if (IsLiveActive(*root)) ActivateTrees({root});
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
