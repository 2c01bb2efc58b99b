/*
 * Searches, resets and clears parts of a transform tree. One FindChilder recurses through the
 * transform's own Find, the other compares names over a flat list of the subtree. DestroyAllChild
 * gathers handles with CollectDescendants before it destroys anything.
 */
#include "framework/Extension/TransformExtension.hpp"

#include <vector>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

namespace {

// Pre-order: a child is added before its own descendants, and t itself is not added.
void CollectDescendants(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
  for (size_t i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    out.emplace_back(child);
    CollectDescendants(*child, out);
  }
}

}  // namespace

engine::Transform* TransformExtension::FindChilder(engine::Transform* selfTransform, std::string_view uniqueName) {
  if (!selfTransform) return nullptr;
  if (engine::Transform* direct = selfTransform->Find(uniqueName)) return direct;
  // Direct children were tried first, so one of them wins over a deeper match under an earlier
  // sibling.
  for (size_t i = 0; i < selfTransform->childCount(); ++i) {
    if (engine::Transform* found = FindChilder(selfTransform->GetChild(i), uniqueName)) return found;
  }
  engine::Log::Error("找不到子节点" + std::string(uniqueName));
  return nullptr;
}

engine::Transform* TransformExtension::FindChilder(engine::Transform* selfTransform, std::string_view uniqueName,
                                                   bool includeInactiveObj) {
  if (!selfTransform) {
    engine::Log::Error("父节点为空！");
    return nullptr;
  }
  // Names are compared whole, so a "/" in uniqueName does not act as a path here.
  for (engine::Transform* t : selfTransform->object()->GetComponentsInChildren<engine::Transform>(includeInactiveObj)) {
    if (t->object()->name == uniqueName) return t;
  }
  engine::Log::Error("找不到子节点" + std::string(uniqueName));
  return nullptr;
}

std::string TransformExtension::GetPath(engine::Transform* transform) {
  std::string path;
  // Climbs to the root, putting each parent's name in front; a null transform gives an empty path.
  for (engine::Transform* t = transform; t; t = t->parent()) {
    path = path.empty() ? t->object()->name : t->object()->name + "/" + path;
  }
  return path;
}

engine::Vec3 TransformExtension::GetLocalPosition(engine::Component* selfComponent) {
  engine::Transform* t = Of(selfComponent);
  return t ? t->localPosition() : engine::Vec3::zero;
}

engine::Vec3 TransformExtension::GetLocalScale(engine::Component* selfComponent) {
  engine::Transform* t = Of(selfComponent);
  return t ? t->localScale() : engine::Vec3::zero;
}

void TransformExtension::DestroyAllChild(engine::Transform* selfTrans) {
  if (!selfTrans) return;
  // Handles, taken before any destroy: a destroy callback may change the tree.
  std::vector<engine::Ref<engine::Transform>> all;
  CollectDescendants(*selfTrans, all);
  // Resolving just before each destroy avoids a stale pointer to an object that an earlier
  // callback removed.
  for (const auto& ref : all) GameObjectExtension::DestroyGameObjGracefully(ref.Resolve());
}

// Position and rotation are set in world space but scale is local, so the parents' scale still
// affects the visible size.
void TransformExtension::IdentityOf(engine::Transform& t) {
  t.SetPosition(engine::Vec3::zero);
  t.SetRotation(engine::Quat::identity);
  t.SetLocalScale(engine::Vec3::one);
}

void TransformExtension::LocalIdentityOf(engine::Transform& t) {
  t.SetLocalPosition(engine::Vec3::zero);
  t.SetLocalRotation(engine::Quat::identity);
  t.SetLocalScale(engine::Vec3::one);
}

}  // namespace Tovik
