/*
 * Answers questions about ancestry, activity and paths by walking parent links, and forwards calls
 * that create, find, switch or destroy things to the running World. The parent link lives on the
 * Transform, so the walks go through ParentObject. Activity comes in two forms: an object that
 * isn't lazy keeps its answer in activeInHierarchy_, while a lazy one has it derived from its own
 * flag and its ancestors'. Code here that reads activity has to ask which form applies first.
 */
#include "engine/scene/Object.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"

namespace engine {

Object* Object::Create(std::string name, Transform* parent) {
  return World::Require().NewObject(std::move(name), TypeOf<Transform>(), parent, false);
}

Object* Object::Create(std::string name, Transform* parent, const TypeInfo& transformType) {
  return World::Require().NewObject(std::move(name), transformType, parent, false);
}

Object* Object::CreateDetached(std::string name, const TypeInfo& transformType) {
  return World::Require().NewObject(std::move(name), transformType, nullptr, true);
}

Object* Object::Find(std::string_view name) { return World::Require().Find(name); }
Object* Object::FindWithTag(std::string_view tag) { return World::Require().FindWithTag(tag); }

// A layer outside the range is logged and the object keeps the one it had.
void Object::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer: layer " + std::to_string(layer) + " of '" + Path() + "' is outside 0-31");
    return;
  }
  layer_ = layer;
}

void Object::SetActive(bool value) { World::Require().SetActive(*this, value); }

bool Object::IsPendingDestroy() const {
  for (const Object* o = this; o; o = o->ParentObject())
    if (o->pendingDestroy_ || o->dying_) return true;
  return false;
}

std::string Object::Path() const {
  std::string path;
  WritePath(path);
  return path;
}

// Sizes the buffer in one walk up and fills it from the back in a second, since parents are met
// last. For Root/Child the lengths add up to 5 + 6 = 11, less one for the separator the root
// doesn't need: Child goes in at 5, the slash at 4 and Root at 0.
void Object::WritePath(std::string& out) const {
  size_t length = 0;
  for (const Object* o = this; o; o = o->ParentObject()) length += o->name.size() + 1;
  out.resize(length - 1);
  size_t end = out.size();
  for (const Object* o = this; o; o = o->ParentObject()) {
    end -= o->name.size();
    out.replace(end, o->name.size(), o->name);
    if (end > 0) out[--end] = '/';
  }
}

Component* Object::AddComponent(const TypeInfo& type) { return World::Require().AddComponent(*this, type); }

// Null for a root, and for an object that has no transform.
Object* Object::ParentObject() const {
  Transform* p = transform_ ? transform_->parent() : nullptr;
  return p ? p->object() : nullptr;
}

// The start's activity is checked here through all its ancestors, which lets the recursion below
// look at one flag per child.
void Object::CollectPreorder(bool includeInactive, std::vector<Object*>& out) const {
  if (!includeInactive && !activeInHierarchy()) return;
  CollectPreorderBelow(includeInactive, out);
}

void Object::CollectPreorderBelow(bool includeInactive, std::vector<Object*>& out) const {
  out.push_back(const_cast<Object*>(this));
  for (size_t i = 0; i < transform_->childCount(); ++i) {
    // Below an object taken while active, a child is active by its own flag.
    const Object* child = transform_->GetChild(i)->object();
    if (includeInactive || child->ActiveUnderActive()) child->CollectPreorderBelow(includeInactive, out);
  }
}

// Climbs only while objects are lazy. The first one that isn't has a kept flag that already
// accounts for everything above it, so the walk can end there.
bool Object::DerivedActive() const {
  const Object* o = this;
  while (o->lazy_) {
    if (!o->activeSelf_) return false;
    const Object* up = o->ParentObject();
    if (!up) break;  // unlinked while being destroyed
    o = up;
  }
  return o->activeInHierarchy_;
}

// A lazy object's transform doesn't have kEligible kept up to date, so the answer is put together
// from the flags and the object's state instead.
bool Component::TransformActiveAndEnabled() const {
  const Object* o = object_;
  if (!o || !o->lazy_) return Has(kEligible);
  return !Has(kDetached | kDying) && o->scene_ != nullptr && !o->destroyed_ && o->activeInHierarchy();
}

void Component::SetEnabled(bool value) { World::Require().SetEnabled(*this, value); }
void Component::SetUpdateAsleep(bool asleep) {
  World* world = World::Current();
  if (world && object_) {
    world->SetUpdateAsleep(*this, asleep);
    return;
  }
  // Not attached yet (a constructor): the pass reads the flag when it lists the component.
  flags_ = asleep ? (flags_ | kUpdateAsleep) : (flags_ & ~kUpdateAsleep);
}

bool Component::IsPendingDestroy() const {
  return Has(kDestroyRequested | kDying) || (object_ && object_->IsPendingDestroy());
}

// Null is dropped before the world is asked for, here and in the three overloads below.
void Destroy(Object* object) {
  if (object) World::Require().RequestDestroy(*object);
}
void Destroy(Component* component) {
  if (component) World::Require().RequestDestroy(*component);
}
void DestroyImmediate(Object* object) {
  if (object) World::Require().DestroyNow(*object);
}
void DestroyImmediate(Component* component) {
  if (component) World::Require().DestroyNow(*component);
}

}  // namespace engine
