#include "framework/Extension/TransformExtension.hpp"

#include <vector>

#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"

namespace Tovik {

namespace {

void CollectDescendants(engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
  for (size_t i = 0; i < t.childCount(); ++i) {
    engine::Transform* child = t.GetChild(i);
    out.emplace_back(child);
    CollectDescendants(*child, out);
  }
}

}  // namespace

void TransformExtension::DestroyAllChild(engine::Transform* selfTrans) {
  if (!selfTrans) return;
  // Handles, taken before any destroy: a destroy callback may change the tree.
  std::vector<engine::Ref<engine::Transform>> all;
  CollectDescendants(*selfTrans, all);
  for (const auto& ref : all) GameObjectExtension::DestroyGameObjGracefully(ref.Resolve());
}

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

void GameObjectExtension::DestroyGameObjGracefully(engine::Component* selfBehaviour) {
  if (selfBehaviour && selfBehaviour->object()) DestroySelfGracefully(selfBehaviour->object());
}

engine::Object* GameObjectExtension::DestroySelfGracefully(engine::Object* selfObj) {
  if (selfObj) engine::Destroy(selfObj);
  return selfObj;
}

}  // namespace Tovik
