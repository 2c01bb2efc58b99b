/*
 * Builds object trees from JSON descriptions and writes them back as JSON. A Builder makes the
 * objects and components of the whole document first, then fills in component fields, then checks
 * declared needs; this order lets a component's field refer to a node that comes later. Problems
 * are collected as findings rather than ending the build, so one run reports as many as it can,
 * and the entry points discard the result if any is an error. The Dumper works the other way,
 * indexing the tree's handles before it writes references as paths. The entry points differ in
 * where objects go and whether they are kept.
 */
#include "engine/scene/Template.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/base/Json.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"

namespace engine {

namespace {

// What a component type requires of its description. Types are told apart by the address of their
// TypeInfo, which therefore has to outlive the registry.
struct NeedsEntry {
  const TypeInfo* type;
  TemplateNeeds needs;
};

// A function-local static is constructed on first use, so types may declare their needs from
// static initializers in any order.
std::vector<NeedsEntry>& NeedsRegistry() {
  static std::vector<NeedsEntry> registry;
  return registry;
}

// Short wording of a value for messages. A string over 40 bytes is cut and marked with dots, and
// arrays and objects are only summed up, so a misplaced subtree doesn't flood the log.
std::string Describe(const JsonValue& v) {
  switch (v.kind) {
    case JsonValue::Kind::Null:
      return "null";
    case JsonValue::Kind::Bool:
      return v.boolean ? "true" : "false";
    case JsonValue::Kind::Number:
      return v.text;
    case JsonValue::Kind::String:
      return "\"" + (v.text.size() > 40 ? v.text.substr(0, 40) + "..." : v.text) + "\"";
    case JsonValue::Kind::Array:
      return "an array of " + std::to_string(v.items.size());
    case JsonValue::Kind::Object:
      return "an object";
  }
  return "?";
}

// Looked up by name so this code needs no link to the UI's type. Null when the type isn't
// registered, isn't a Transform or can't be created; callers report that instead of falling back
// silently.
const TypeInfo* RectTransformType() {
  const TypeInfo* t = TypeRegistry::Find("RectTransform");
  return t && t->IsA(TypeOf<Transform>()) && t->create ? t : nullptr;
}

// One description being built: objects first, then every field once all
// objects exist, so references may point anywhere in the description.
class Builder {
 public:
  Builder(const TemplateOptions& options, bool detached) : options_(options), detached_(detached) {}

  std::vector<TemplateFinding> findings;
  std::vector<Object*> roots;

  // Document level: a template node, or a scene's roots.
  void BuildDocument(const JsonValue& doc, bool expectScene) {
    if (!doc.IsObject()) {
      Error("", "the description is " + Describe(doc) + ", not an object");
      return;
    }
    // Either key is enough to make it a scene, so a document with only "roots" is told that
    // "scene" is missing rather than being read as a node with an unknown key.
    const bool isScene = doc.Find("scene") != nullptr || doc.Find("roots") != nullptr;
    if (expectScene && !isScene) {
      Error("", "a scene description needs \"scene\" and \"roots\"");
      return;
    }
    if (!isScene) {
      scene_ = false;
      if (Object* root = BuildNode(doc, nullptr, "")) roots.push_back(root);
    } else {
      scene_ = true;
      // None of these checks ends the build: the roots are still made, so problems inside the
      // nodes are reported in the same run.
      for (const JsonMember& m : doc.members)
        if (m.first != "scene" && m.first != "roots") Error("", "unknown key \"" + m.first + "\"");
      const JsonValue* name = doc.Find("scene");
      if (!name || !name->IsString()) Error("", "\"scene\" must be the scene's name");
      const JsonValue* list = doc.Find("roots");
      if (!list || !list->IsArray()) {
        Error("", "\"roots\" must be an array of nodes");
      } else {
        for (const JsonValue& node : list->items)
          if (Object* root = BuildNode(node, nullptr, "")) roots.push_back(root);
      }
    }
    // Has to wait until every root is in the list: paths are resolved through roots and ids
    // through ids_, and both are complete only now.
    ApplyFields();
    CheckNeeds();
  }

  // One value outside any description (a settings record's field).
  bool LoadLoose(const ValueType& type, void* dst, const JsonValue& v, const std::string& where) {
    return LoadValue(type, dst, v, "", where);
  }
  void AddError(std::string message) { Error("", std::move(message)); }

  // Drops whatever was built (a refused description, or a validation copy).
  void DiscardAll() {
    // Handles are taken before anything is destroyed, so a root that goes away along with an
    // earlier one resolves to null and is skipped.
    std::vector<Ref<Object>> refs(roots.begin(), roots.end());
    roots.clear();
    for (const Ref<Object>& r : refs)
      if (Object* o = r.Resolve()) DestroyImmediate(o);
  }

 private:
  // A component waiting for its fields. The fields pointer leads into the parsed document, which
  // must stay alive and unmoved until BuildDocument returns. The component is held by Ref because
  // it may be gone by the time its turn comes.
  struct Pending {
    Ref<Component> component;
    const TypeInfo* type;
    const JsonValue* fields;  // null when the entry has none
    std::string node;
  };

  void Error(const std::string& node, std::string message) {
    findings.push_back({FindingLevel::Error, node, std::move(message)});
  }
  void Warning(const std::string& node, std::string message) {
    findings.push_back({FindingLevel::Warning, node, std::move(message)});
  }

  // Makes one node and, by recursion, everything below it. Null comes back only when the value
  // isn't an object or the object couldn't be created; any other problem is recorded and the node
  // is built regardless, so its children are checked too.
  Object* BuildNode(const JsonValue& node, Transform* parent, const std::string& parentPath) {
    if (!node.IsObject()) {
      Error(parentPath, "a child is " + Describe(node) + ", not a node");
      return nullptr;
    }
    std::string name;
    const JsonValue* nameValue = node.Find("name");
    if (nameValue && nameValue->IsString())
      name = nameValue->text;
    else
      Error(parentPath,
            nameValue ? "\"name\" is " + Describe(*nameValue) + ", not a string" : "a node has no \"name\"");
    // The path serves the messages and includes the root's name, unlike the reference paths of a
    // template, which start below the root.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    // The full set of keys a node may have. Anything else is an error, so a misspelled key is
    // reported instead of being ignored.
    static constexpr std::string_view kKeys[] = {"name",      "tag",  "layer",      "active",  "id",
                                                 "transform", "rect", "components", "children"};
    for (const JsonMember& m : node.members)
      if (std::find(std::begin(kKeys), std::end(kKeys), m.first) == std::end(kKeys))
        Error(path, "unknown key \"" + m.first + "\"");

    const JsonValue* transform = node.Find("transform");
    const JsonValue* rect = node.Find("rect");
    const TypeInfo* transformType = &TypeOf<Transform>();
    if (transform && rect) Error(path, "a node has either \"transform\" or \"rect\", not both");
    if (rect) {
      if (const TypeInfo* rt = RectTransformType())
        transformType = rt;
      else
        Error(path, "\"rect\" needs the RectTransform type, which is not linked into this program");
    }

    // The parent decides where a child goes, so detached_ matters only for roots: outside every
    // scene, or in the active one. The transform type must be settled by now, as it is passed at
    // creation.
    Object* obj = parent ? Object::Create(name, parent, *transformType)
                         : (detached_ ? Object::CreateDetached(name, *transformType)
                                      : Object::Create(name, nullptr, *transformType));
    if (!obj) {
      Error(path, "the object could not be created");
      return nullptr;
    }
    if (const JsonValue* tag = node.Find("tag")) {
      if (tag->IsString() && !tag->text.empty())
        obj->tag = tag->text;
      else
        Error(path, "\"tag\" is " + Describe(*tag) + ", not a tag name");
    }
    if (const JsonValue* layer = node.Find("layer")) {
      // A value that is neither a string nor a 32-bit integer is set to -1, so it fails the same
      // range test as a layer number such as 32 and needs no message of its own.
      int32_t number = -1;
      if (layer->IsString())
        number = LayerMask::NameToLayer(layer->text);
      else if (!layer->GetInt32(number))
        number = -1;
      if (number < 0 || number > 31)
        Error(path, "\"layer\" is " + Describe(*layer) + ", not a layer name or a number from 0 to 31");
      else
        obj->SetLayer(number);
    }
    // Stored as a handle for the references resolved later. With a repeated id the first node
    // keeps it and the second is an error.
    if (const JsonValue* id = node.Find("id")) {
      if (!id->IsString() || id->text.empty())
        Error(path, "\"id\" is " + Describe(*id) + ", not a non-empty string");
      else if (!ids_.emplace(id->text, obj->handle()).second)
        Error(path, "the id \"" + id->text + "\" is used twice");
    }
    if (const JsonValue* active = node.Find("active")) {
      if (active->IsBool())
        obj->SetActive(active->boolean);
      else
        Error(path, "\"active\" is " + Describe(*active) + ", not true or false");
    }
    if (transform) LoadTransform(*obj, *transform, path);
    // When the RectTransform type was missing, that has been reported above, and the plain
    // transform has none of the rect's fields to fill.
    if (rect && transformType != &TypeOf<Transform>()) LoadRect(*obj, *rect, path);

    if (const JsonValue* components = node.Find("components")) {
      if (!components->IsArray())
        Error(path, "\"components\" is " + Describe(*components) + ", not an array");
      else
        for (const JsonValue& entry : components->items) AddComponent(*obj, entry, path);
    }
    // A child is attached as it is created, always as the last one, so sibling order follows the
    // array and the returned pointer isn't needed here.
    if (const JsonValue* children = node.Find("children")) {
      if (!children->IsArray())
        Error(path, "\"children\" is " + Describe(*children) + ", not an array");
      else
        for (const JsonValue& child : children->items) BuildNode(child, obj->transform(), path);
    }
    return obj;
  }

  // Each key is optional, and one left out keeps the transform's default. Values are read into a
  // local first, so a bad one is reported without reaching the setter.
  void LoadTransform(Object& obj, const JsonValue& t, const std::string& path) {
    if (!t.IsObject()) {
      Error(path, "\"transform\" is " + Describe(t) + ", not an object");
      return;
    }
    Transform* tr = obj.transform();
    for (const JsonMember& m : t.members) {
      Vec3 v;
      if (m.first != "position" && m.first != "euler" && m.first != "scale") {
        Error(path, "unknown key \"" + m.first + "\" in \"transform\"");
        continue;
      }
      if (!LoadValue(ValueTypeOf<Vec3>(), &v, m.second, path, "transform." + m.first)) continue;
      if (m.first == "position")
        tr->SetLocalPosition(v);
      else if (m.first == "euler")
        tr->SetLocalEulerAngles(v);
      else
        tr->SetLocalScale(v);
    }
  }

  // The allowed keys are the fields in the transform type's own table, plus euler and scale. Those
  // two go through Transform's setters, while table fields are written straight into the object.
  void LoadRect(Object& obj, const JsonValue& r, const std::string& path) {
    if (!r.IsObject()) {
      Error(path, "\"rect\" is " + Describe(r) + ", not an object");
      return;
    }
    Transform* tr = obj.transform();
    const TypeInfo& type = tr->type();
    const FieldTable* own = type.fields ? type.fields() : nullptr;
    for (const JsonMember& m : r.members) {
      if (m.first == "euler" || m.first == "scale") {
        Vec3 v;
        if (!LoadValue(ValueTypeOf<Vec3>(), &v, m.second, path, "rect." + m.first)) continue;
        if (m.first == "euler")
          tr->SetLocalEulerAngles(v);
        else
          tr->SetLocalScale(v);
        continue;
      }
      // With no field table, every key but euler and scale is unknown.
      const FieldInfo* f = own ? own->Find(m.first) : nullptr;
      if (!f) {
        Error(path, "unknown key \"" + m.first + "\" in \"rect\"");
        continue;
      }
      // Field addresses are relative to the concrete type, so the Transform pointer is cast to it
      // before the address is taken.
      LoadValue(*f->type, f->Address(type.cast(tr)), m.second, path, "rect." + m.first);
    }
  }

  // Attaches a component at once but leaves its fields for ApplyFields. The type is checked in
  // full before anything is created, so a refused entry adds nothing to the object.
  void AddComponent(Object& obj, const JsonValue& entry, const std::string& path) {
    if (!entry.IsObject()) {
      Error(path, "a component entry is " + Describe(entry) + ", not an object");
      return;
    }
    for (const JsonMember& m : entry.members)
      if (m.first != "type" && m.first != "enabled" && m.first != "fields")
        Error(path, "unknown key \"" + m.first + "\" in a component entry");
    const JsonValue* typeName = entry.Find("type");
    if (!typeName || !typeName->IsString()) {
      Error(path, "a component entry has no \"type\"");
      return;
    }
    const TypeInfo* type = TypeRegistry::Find(typeName->text);
    if (!type) {
      Error(path, "unknown component type \"" + typeName->text + "\"");
      return;
    }
    // Component 0 is already the node's transform, and a second one must not be attached.
    if (type->IsA(TypeOf<Transform>())) {
      Error(path, "\"" + typeName->text + "\" is a transform; use \"transform\" or \"rect\"");
      return;
    }
    if (!type->create) {
      Error(path, "component type \"" + typeName->text + "\" cannot be created (abstract)");
      return;
    }
    Component* c = obj.AddComponent(*type);
    if (!c) {
      Error(path, "component \"" + typeName->text + "\" could not be added");
      return;
    }
    if (const JsonValue* enabled = entry.Find("enabled")) {
      if (enabled->IsBool())
        c->SetEnabled(enabled->boolean);
      else
        Error(path, "\"enabled\" of " + type->fullName + " is " + Describe(*enabled) + ", not true or false");
    }
    const JsonValue* fields = entry.Find("fields");
    // The entry goes on without its fields, so the component is still listed and its needs are
    // still checked.
    if (fields && !fields->IsObject()) {
      Error(path, "\"fields\" of " + type->fullName + " is " + Describe(*fields) + ", not an object");
      fields = nullptr;
    }
    pending_.push_back({Ref<Component>(c), type, fields, path});
  }

  // Runs over the components in the order they were attached, parents before children. Fields a
  // description doesn't mention keep what the constructor gave them.
  void ApplyFields() {
    for (const Pending& p : pending_) {
      Component* c = p.component.Resolve();
      // A component destroyed since it was attached no longer resolves and is passed over.
      if (!c || !p.fields) continue;
      for (const JsonMember& m : p.fields->members) {
        BoundField f = FindField(*c, *p.type, m.first);
        if (!f) {
          Error(p.node, "unknown field \"" + m.first + "\" of " + p.type->fullName);
          continue;
        }
        LoadValue(*f.info->type, f.Address(), m.second, p.node, p.type->name + "." + m.first);
      }
    }
  }

  // Looks at the description, not at the component's memory: a default set by the constructor
  // doesn't satisfy a needed field, and neither does an explicit null.
  void CheckNeeds() {
    for (const Pending& p : pending_) {
      Component* c = p.component.Resolve();
      if (!c) continue;
      for (const NeedsEntry& e : NeedsRegistry()) {
        // Needs declared for a base type hold for derived types as well, so several entries may
        // apply to one component.
        if (!p.type->IsA(*e.type)) continue;
        for (const std::string& name : e.needs.fields) {
          const JsonValue* v = p.fields ? p.fields->Find(name) : nullptr;
          if (!v || v->IsNull()) Error(p.node, p.type->fullName + " needs the field \"" + name + "\"");
        }
        // Child paths start below the component's own object, so "Panel/Title" means its child
        // Panel and then Title under that.
        for (const std::string& child : e.needs.children)
          if (!FindBelow(c->object(), child, p.node))
            Error(p.node, p.type->fullName + " needs the child \"" + child + "\"");
      }
    }
  }

  // Looks a path up level by level, first match per level; a level with
  // several children of that name is worth a warning, as the lookup cannot
  // tell them apart.
  Object* FindBelow(Object* from, std::string_view path, const std::string& node) {
    // For "A/B/C" the parts start at 0, 2 and 4; the last one has no slash after it and ends the
    // loop. An empty path skips the loop and answers the starting object itself.
    Object* at = from;
    size_t start = 0;
    std::string walked = from->name;
    while (at && start <= path.size() && !path.empty()) {
      const size_t slash = path.find('/', start);
      const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
      Object* next = nullptr;
      int matches = 0;
      Transform* t = at->transform();
      for (size_t i = 0; i < t->childCount(); ++i) {
        Object* child = t->GetChild(i)->object();
        // The count rises for every child of that name, but only the first is kept.
        if (child->name == part && matches++ == 0) next = child;
      }
      walked += "/" + std::string(part);
      if (matches > 1) Warning(node, "several children are named \"" + walked + "\"; the first is used");
      // Null when nothing matched, which ends the loop and becomes the result.
      at = next;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return at;
  }

  // In a template a path starts below the single root, and an empty path is the root. In a scene
  // it starts with a root's name: "Canvas/Panel" picks the root Canvas and looks for Panel under
  // it.
  Object* FindByPath(std::string_view path, const std::string& node) {
    if (!scene_) return roots.empty() ? nullptr : FindBelow(roots.front(), path, node);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    Object* root = nullptr;
    int matches = 0;
    for (Object* r : roots)
      if (r->name == first && matches++ == 0) root = r;
    if (matches > 1) Warning(node, "several roots are named \"" + std::string(first) + "\"; the first is used");
    // Without a slash the path named the root alone.
    if (!root || slash == std::string_view::npos) return root;
    return FindBelow(root, path.substr(slash + 1), node);
  }

  // Object or component reference; false (and a finding) when it does not resolve.
  bool LoadReference(const ValueType& type, void* dst, const JsonValue& v, const std::string& node,
                     const std::string& where) {
    for (const JsonMember& m : v.members)
      if (m.first != "ref" && m.first != "id" && m.first != "component")
        return Fail(node, where, "unknown key \"" + m.first + "\" in a reference");
    const JsonValue* ref = v.Find("ref");
    const JsonValue* id = v.Find("id");
    // Equal when both are given or neither is, so exactly one of them passes.
    if ((ref != nullptr) == (id != nullptr)) return Fail(node, where, "a reference has either \"ref\" or \"id\"");
    Object* target = nullptr;
    std::string shown;
    if (ref) {
      if (!ref->IsString()) return Fail(node, where, "\"ref\" is " + Describe(*ref) + ", not a path");
      target = FindByPath(ref->text, node);
      shown = "\"" + ref->text + "\"";
    } else {
      if (!id->IsString()) return Fail(node, where, "\"id\" is " + Describe(*id) + ", not a string");
      auto it = ids_.find(id->text);
      // An id whose object has since been destroyed resolves to null and is reported like an
      // unknown one.
      if (it != ids_.end()) target = Ref<Object>::FromHandle(it->second).Resolve();
      shown = "id \"" + id->text + "\"";
    }
    if (!target) return Fail(node, where, "no object at " + shown);
    const JsonValue* comp = v.Find("component");
    if (type.kind == FieldKind::ObjectRef) {
      if (comp) return Fail(node, where, "an object field takes no \"component\"");
      type.setHandle(dst, target->handle());
      return true;
    }
    // The field's declared type decides which component is meant. A "component" key may narrow it
    // to a derived type but not to an unrelated one, and is required when the field declares none.
    const TypeInfo* wanted = type.componentType ? type.componentType() : nullptr;
    if (comp) {
      if (!comp->IsString()) return Fail(node, where, "\"component\" is " + Describe(*comp) + ", not a type name");
      const TypeInfo* named = TypeRegistry::Find(comp->text);
      if (!named) return Fail(node, where, "unknown component type \"" + comp->text + "\"");
      if (wanted && !named->IsA(*wanted))
        return Fail(node, where, "\"" + comp->text + "\" is not a " + wanted->fullName);
      wanted = named;
    }
    if (!wanted) return Fail(node, where, "name the component of the reference (\"component\")");
    // Attach order decides between several matches: the first wins. The transform is part of this
    // list, so a field may refer to it.
    for (Component* c : target->components())
      if (c->hasType() && c->type().IsA(*wanted)) {
        type.setHandle(dst, c->handle());
        return true;
      }
    return Fail(node, where, "no " + wanted->fullName + " on the object at " + shown);
  }

  bool LoadAsset(const ValueType& type, void* dst, const JsonValue& v, const std::string& node,
                 const std::string& where, int assetType) {
    // Splits at the first slash, so "ui/icons/coin" is the bundle "ui" with the name "icons/coin".
    // "coin", "/coin" and "ui/" are refused, as one half would be absent.
    const size_t slash = v.text.find('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == v.text.size())
      return Fail(node, where, "asset reference \"" + v.text + "\" is not \"bundle/name\"");
    if (!options_.resolveAsset) return Fail(node, where, "asset reference \"" + v.text + "\": no asset source here");
    std::string why;
    // The resolver may explain a failure through why; the text is added to the finding when there
    // is one.
    const Handle h = options_.resolveAsset({v.text.substr(0, slash), v.text.substr(slash + 1), assetType}, why);
    if (h.IsNull()) return Fail(node, where, "asset \"" + v.text + "\" not found" + (why.empty() ? "" : ": " + why));
    type.setHandle(dst, h);
    return true;
  }

  // Always false, so a caller can record the finding and give up on the value in one return
  // statement.
  bool Fail(const std::string& node, const std::string& where, const std::string& message) {
    Error(node, "field \"" + where + "\": " + message);
    return false;
  }

  // Passes ok through, so a check and its message fit in one condition.
  bool Expect(bool ok, const std::string& node, const std::string& where, const char* what, const JsonValue& v) {
    if (!ok) Fail(node, where, std::string("expected ") + what + ", found " + Describe(v));
    return ok;
  }

  // Reads an array of minCount to maxCount finite numbers. The length is checked before the loop,
  // so out is never written past maxCount. A bad item may leave out partly filled, which is why
  // callers pass a local array and copy it only on success.
  bool LoadFloats(const JsonValue& v, float* out, size_t minCount, size_t maxCount, const std::string& node,
                  const std::string& where, const char* what) {
    bool ok = v.IsArray() && v.items.size() >= minCount && v.items.size() <= maxCount;
    for (size_t i = 0; ok && i < v.items.size(); ++i) ok = v.items[i].GetFloat(out[i]) && std::isfinite(out[i]);
    return Expect(ok, node, where, what, v);
  }

  // Writes one JSON value into memory laid out as type says, calling itself for list elements and
  // record fields. False means a finding was recorded. The where text grows on the way down, as in
  // "Shop.items[2].count", so the message names the exact spot.
  bool LoadValue(const ValueType& type, void* dst, const JsonValue& v, const std::string& node,
                 const std::string& where) {
    switch (type.kind) {
      case FieldKind::Bool:
        if (!Expect(v.IsBool(), node, where, "true or false", v)) return false;
        *static_cast<bool*>(dst) = v.boolean;
        return true;
      case FieldKind::Int32:
        return Expect(v.GetInt32(*static_cast<int32_t*>(dst)), node, where, "a 32-bit integer", v);
      case FieldKind::Int64:
        return Expect(v.GetInt64(*static_cast<int64_t*>(dst)), node, where, "a 64-bit integer", v);
      case FieldKind::Float: {
        // Read into a local so that a number that isn't finite never reaches the field.
        float f = 0;
        if (!Expect(v.GetFloat(f) && std::isfinite(f), node, where, "a number", v)) return false;
        *static_cast<float*>(dst) = f;
        return true;
      }
      case FieldKind::Double: {
        double d = 0;
        if (!Expect(v.GetDouble(d) && std::isfinite(d), node, where, "a number", v)) return false;
        *static_cast<double*>(dst) = d;
        return true;
      }
      case FieldKind::String:
        if (!Expect(v.IsString(), node, where, "a string", v)) return false;
        *static_cast<std::string*>(dst) = v.text;
        return true;
      // Accepts a value's name or its number. A number has to belong to a known value when the
      // enum's names are available; without them any 32-bit integer is taken.
      case FieldKind::Enum: {
        const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
        int64_t value = 0;
        if (v.IsString()) {
          std::optional<int64_t> named = info ? info->ValueOf(v.text) : std::nullopt;
          if (!named)
            return Fail(node, where, "\"" + v.text + "\" is not a value of " + (info ? info->name : "this enum"));
          value = *named;
        } else {
          int32_t number = 0;
          if (!Expect(v.GetInt32(number), node, where, "an enum value name or number", v)) return false;
          if (info && !info->NameOf(number)) return Fail(node, where, v.text + " is not a value of " + info->name);
          value = number;
        }
        type.setInt(dst, value);
        return true;
      }
      case FieldKind::Vec2: {
        float f[2] = {};
        if (!LoadFloats(v, f, 2, 2, node, where, "[x, y]")) return false;
        *static_cast<Vec2*>(dst) = Vec2(f[0], f[1]);
        return true;
      }
      case FieldKind::Vec3: {
        // The third item is optional: [1, 2] gives (1, 2, 0).
        float f[3] = {};
        if (!LoadFloats(v, f, 2, 3, node, where, "[x, y, z]")) return false;
        *static_cast<Vec3*>(dst) = Vec3(f[0], f[1], f[2]);
        return true;
      }
      case FieldKind::Vec4: {
        float f[4] = {};
        if (!LoadFloats(v, f, 4, 4, node, where, "[x, y, z, w]")) return false;
        *static_cast<Vec4*>(dst) = Vec4(f[0], f[1], f[2], f[3]);
        return true;
      }
      case FieldKind::Color: {
        // Alpha starts at 1, so [1, 0, 0] is opaque red.
        float f[4] = {0, 0, 0, 1};
        if (!LoadFloats(v, f, 3, 4, node, where, "[r, g, b] or [r, g, b, a]")) return false;
        *static_cast<Color*>(dst) = Color{f[0], f[1], f[2], f[3]};
        return true;
      }
      case FieldKind::Quat: {
        float f[4] = {};
        if (!LoadFloats(v, f, 4, 4, node, where, "[x, y, z, w]")) return false;
        Quat q;
        q.x = f[0];
        q.y = f[1];
        q.z = f[2];
        q.w = f[3];
        *static_cast<Quat*>(dst) = q;
        return true;
      }
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        // An explicit null clears the reference, replacing whatever the constructor put there.
        if (v.IsNull()) {
          type.setHandle(dst, Handle{});
          return true;
        }
        // A string in an object field names a template asset as "bundle/name"; objects within the
        // description are referred to with {"ref"} or {"id"}.
        if (type.kind == FieldKind::ObjectRef && v.IsString())
          return LoadAsset(type, dst, v, node, where, kTemplateAssetType);
        if (!Expect(v.IsObject(), node, where, "a reference {\"ref\": path} or {\"id\": id}, or null", v)) return false;
        return LoadReference(type, dst, v, node, where);
      case FieldKind::AssetRef:
        if (v.IsNull()) {
          type.setHandle(dst, Handle{});
          return true;
        }
        if (!Expect(v.IsString(), node, where, "an asset reference \"bundle/name\", or null", v)) return false;
        return LoadAsset(type, dst, v, node, where, type.assetType);
      case FieldKind::List: {
        if (v.IsNull()) {
          type.resize(dst, 0);
          return true;
        }
        if (!Expect(v.IsArray(), node, where, "an array", v)) return false;
        // The list takes the array's length before its elements are read, so each has a place to
        // load into and a failed one doesn't shift those after it.
        type.resize(dst, v.items.size());
        // The &= below evaluates its right side even after a failure, so every element is tried
        // and every problem reported.
        bool ok = true;
        for (size_t i = 0; i < v.items.size(); ++i)
          ok &= LoadValue(*type.element, type.at(dst, i), v.items[i], node, where + "[" + std::to_string(i) + "]");
        return ok;
      }
      case FieldKind::Record: {
        if (!Expect(v.IsObject(), node, where, "an object", v)) return false;
        const FieldTable* table = type.record();
        // Only the members present are written; the record's other fields keep their values.
        bool ok = true;
        for (const JsonMember& m : v.members) {
          const FieldInfo* f = table->Find(m.first);
          if (!f) {
            ok = Fail(node, where, "unknown field \"" + m.first + "\"");
            continue;
          }
          ok &= LoadValue(*f->type, f->Address(dst), m.second, node, where + "." + m.first);
        }
        return ok;
      }
    }
    return false;
  }

  // Held by reference, so the options must outlive the builder.
  const TemplateOptions& options_;
  // True when roots are made outside every scene, as for templates and validation.
  bool detached_;
  // Chooses how FindByPath reads the first part of a path.
  bool scene_ = false;
  std::unordered_map<std::string, Handle> ids_;
  std::vector<Pending> pending_;
};

// A parse failure becomes a finding like any other, so callers only have to return when there is
// no document.
std::optional<JsonValue> ParseDescription(std::string_view json, std::vector<TemplateFinding>& findings) {
  std::string error;
  std::optional<JsonValue> doc = ParseJson(json, &error, 64);
  if (!doc) findings.push_back({FindingLevel::Error, "", "not valid JSON: " + error});
  return doc;
}

// ---------------------------------------------------------------- dump

class Dumper {
 public:
  // Indexes the whole tree before anything is written, since a field may refer to a node that
  // comes later. The assetName function is held by reference and must outlive the dumper.
  Dumper(const Object& root, const std::function<std::string(Handle)>& assetName) : assetName_(assetName) {
    Index(root, "");
  }

  // Writes a node in the form BuildNode reads, with keys in the order they are set here. The
  // default tag and layer 0 are left out, while active is always written.
  nlohmann::ordered_json Node(const Object& obj) {
    nlohmann::ordered_json n;
    n["name"] = obj.name;
    if (obj.tag != "Untagged") n["tag"] = obj.tag.str();
    if (obj.layer() != 0) n["layer"] = obj.layer();
    n["active"] = obj.activeSelf();
    Transform* t = obj.transform();
    const Vec3 e = t->localEulerAngles();
    const Vec3 s = t->localScale();
    // Only the exact plain Transform is written as "transform"; a derived type goes under "rect"
    // with the fields of its own table, matching what LoadRect accepts.
    if (&t->type() == &TypeOf<Transform>()) {
      const Vec3 p = t->localPosition();
      n["transform"] = {{"position", {p.x, p.y, p.z}}, {"euler", {e.x, e.y, e.z}}, {"scale", {s.x, s.y, s.z}}};
    } else {
      nlohmann::ordered_json r = nlohmann::ordered_json::object();
      const TypeInfo& type = t->type();
      if (const FieldTable* own = type.fields ? type.fields() : nullptr)
        for (const FieldInfo& f : own->fields()) r[f.name] = Value(*f.type, f.Address(type.cast(t)));
      r["euler"] = {e.x, e.y, e.z};
      r["scale"] = {s.x, s.y, s.z};
      n["rect"] = r;
    }
    nlohmann::ordered_json comps = nlohmann::ordered_json::array();
    // Starts at 1 because component 0 is the transform, written above.
    for (size_t i = 1; i < obj.components().size(); ++i) {
      Component* c = obj.components()[i];
      if (!c->hasType()) continue;
      nlohmann::ordered_json entry;
      entry["type"] = c->type().fullName;
      if (!c->enabled()) entry["enabled"] = false;
      nlohmann::ordered_json fields = nlohmann::ordered_json::object();
      for (const BoundField& f : FieldsOf(*c)) fields[f.info->name] = Value(*f.info->type, f.Address());
      entry["fields"] = fields;
      comps.push_back(entry);
    }
    n["components"] = comps;
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (size_t i = 0; i < t->childCount(); ++i) children.push_back(Node(*t->GetChild(i)->object()));
    n["children"] = children;
    return n;
  }

 private:
  // Records the path of each object and component, relative to the dumped root. The root's own
  // path is empty and its children have no leading slash, giving "Panel" and "Panel/Title", which
  // is how FindByPath reads a template's references.
  void Index(const Object& obj, const std::string& path) {
    paths_[Key(obj.handle())] = path;
    for (Component* c : obj.components()) components_[Key(c->handle())] = {path, c->hasType() ? &c->type() : nullptr};
    Transform* t = obj.transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
      const Object& child = *t->GetChild(i)->object();
      Index(child, path.empty() ? child.name : path + "/" + child.name);
    }
  }
  // Index in the high half, generation in the low: index 2 with generation 3 gives 8589934595.
  // Keeping the generation stops a stale handle from matching the slot's new occupant.
  static uint64_t Key(Handle h) { return (uint64_t{h.index} << 32) | h.generation; }

  // The counterpart of LoadValue: each kind comes out in a form that one accepts, with references
  // as paths and assets as names.
  nlohmann::ordered_json Value(const ValueType& type, const void* src) {
    void* p = const_cast<void*>(src);  // read only; the accessors are non-const
    switch (type.kind) {
      case FieldKind::Bool:
        return *static_cast<const bool*>(src);
      case FieldKind::Int32:
        return *static_cast<const int32_t*>(src);
      case FieldKind::Int64:
        return *static_cast<const int64_t*>(src);
      case FieldKind::Float:
        return *static_cast<const float*>(src);
      case FieldKind::Double:
        return *static_cast<const double*>(src);
      case FieldKind::String:
        return *static_cast<const std::string*>(src);
      case FieldKind::Enum: {
        const int64_t v = type.getInt(src);
        const EnumInfo* info = type.enumInfo ? type.enumInfo() : nullptr;
        if (const std::string* name = info ? info->NameOf(v) : nullptr) return *name;
        // A value without a name is written as its number so that it isn't lost.
        return v;
      }
      case FieldKind::Vec2: {
        const auto& v = *static_cast<const Vec2*>(src);
        return {v.x, v.y};
      }
      case FieldKind::Vec3: {
        const auto& v = *static_cast<const Vec3*>(src);
        return {v.x, v.y, v.z};
      }
      case FieldKind::Vec4: {
        const auto& v = *static_cast<const Vec4*>(src);
        return {v.x, v.y, v.z, v.w};
      }
      case FieldKind::Color: {
        const auto& v = *static_cast<const Color*>(src);
        return {v.r, v.g, v.b, v.a};
      }
      case FieldKind::Quat: {
        const auto& v = *static_cast<const Quat*>(src);
        return {v.x, v.y, v.z, v.w};
      }
      case FieldKind::ObjectRef: {
        auto it = paths_.find(Key(type.getHandle(src)));
        // A target outside the dumped tree has no path here, so the reference is written as null.
        if (it == paths_.end()) return nullptr;
        return {{"ref", it->second}};
      }
      case FieldKind::ComponentRef: {
        auto it = components_.find(Key(type.getHandle(src)));
        if (it == components_.end() || !it->second.second) return nullptr;
        // Names the component's actual type rather than the field's declared one, so that loading
        // looks for that type.
        return {{"ref", it->second.first}, {"component", it->second.second->fullName}};
      }
      case FieldKind::AssetRef: {
        const Handle h = type.getHandle(src);
        // An asset is written as null when its handle is null, when no naming function was given
        // or when that function answers an empty name.
        std::string name = !h.IsNull() && assetName_ ? assetName_(h) : std::string();
        if (name.empty()) return nullptr;
        return name;
      }
      case FieldKind::List: {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (size_t i = 0; i < type.size(src); ++i) list.push_back(Value(*type.element, type.at(p, i)));
        return list;
      }
      case FieldKind::Record: {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (const FieldInfo& f : type.record()->fields()) record[f.name] = Value(*f.type, f.Address(p));
        return record;
      }
    }
    return nullptr;
  }

  const std::function<std::string(Handle)>& assetName_;
  std::unordered_map<uint64_t, std::string> paths_;
  std::unordered_map<uint64_t, std::pair<std::string, const TypeInfo*>> components_;
};

}  // namespace

// An error gets no label of its own: "Shop.json: node 'Root/Door': ..." is an error, and a warning
// has "warning: " after the source. The node part is left out for findings about the whole
// document.
std::string TemplateFinding::ToString(std::string_view source) const {
  std::string out(source);
  out += level == FindingLevel::Warning ? ": warning: " : ": ";
  if (!node.empty()) out += "node '" + node + "': ";
  return out + message;
}

// Warnings alone don't refuse a description.
bool HasErrors(const std::vector<TemplateFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const TemplateFinding& f) { return f.level == FindingLevel::Error; });
}

std::string DescribeFindings(const std::vector<TemplateFinding>& findings, std::string_view source) {
  std::string out;
  for (const TemplateFinding& f : findings) {
    if (!out.empty()) out += "\n";
    out += f.ToString(source);
  }
  return out;
}

// All or nothing: the result has a root only if there were no errors and exactly one root was
// built. The root is detached, so it stays out of every scene until it is cloned.
TemplateResult LoadTemplate(std::string_view json, const TemplateOptions& options) {
  ENGINE_ASSERT_MAIN();
  TemplateResult result;
  std::optional<JsonValue> doc = ParseDescription(json, result.findings);
  if (!doc) return result;
  // Refused before building, with a message of its own. A document that isn't an object passes
  // this test and is reported by BuildDocument.
  if (doc->IsObject() && (doc->Find("scene") || doc->Find("roots"))) {
    result.findings.push_back({FindingLevel::Error, "", "a scene description is not a template"});
    return result;
  }
  Builder builder(options, true);
  builder.BuildDocument(*doc, false);
  result.findings = std::move(builder.findings);
  // Tests the moved-to list, as the builder's own gives no dependable answer after the move.
  if (HasErrors(result.findings) || builder.roots.size() != 1)
    builder.DiscardAll();
  else
    result.root = builder.roots.front();
  return result;
}

// Roots go into the active scene as they are built. Warnings leave the scene in place; a single
// error removes all of it.
std::vector<TemplateFinding> BuildScene(std::string_view json, const TemplateOptions& options) {
  ENGINE_ASSERT_MAIN();
  std::vector<TemplateFinding> findings;
  std::optional<JsonValue> doc = ParseDescription(json, findings);
  if (!doc) return findings;
  Builder builder(options, false);
  builder.BuildDocument(*doc, true);
  // Built while callbacks are held back, so a refused scene goes without any having run.
  if (HasErrors(builder.findings)) builder.DiscardAll();
  return builder.findings;
}

// Takes a template or a scene and builds it in full, as references and needs can only be checked
// on real objects. Even a scene's roots are made detached here, and all of it is discarded
// whatever the findings say.
std::vector<TemplateFinding> ValidateDescription(std::string_view json, const TemplateOptions& options) {
  ENGINE_ASSERT_MAIN();
  std::vector<TemplateFinding> findings;
  std::optional<JsonValue> doc = ParseDescription(json, findings);
  if (!doc) return findings;
  Builder builder(options, true);
  builder.BuildDocument(*doc, false);
  builder.DiscardAll();
  return builder.findings;
}

// Loads fields into memory the caller owns, with no objects involved. Each field stands alone:
// those that load are written even if others fail, and those not mentioned are untouched, so a
// caller that wants all or nothing should load into a copy.
std::vector<TemplateFinding> LoadRecordFields(const ValueType& type, void* record, const JsonValue& value,
                                              const TemplateOptions& options) {
  Builder builder(options, true);
  if (type.kind != FieldKind::Record) {
    builder.AddError("not a record type");
  } else if (!value.IsObject()) {
    builder.AddError("the record is " + Describe(value) + ", not an object");
  } else {
    const FieldTable* table = type.record();
    for (const JsonMember& m : value.members) {
      const FieldInfo* f = table->Find(m.first);
      if (!f)
        builder.AddError("unknown field \"" + m.first + "\"");
      else
        builder.LoadLoose(*f->type, f->Address(record), m.second, m.first);
    }
  }
  // A member of a local isn't moved implicitly on return, hence the explicit move.
  return std::move(builder.findings);
}

// The indexing is done once in the constructor, and the root's node then pulls in everything below
// it. The text is indented by two spaces.
std::string Dump(const Object& root, const std::function<std::string(Handle)>& assetName) {
  Dumper dumper(root, assetName);
  return dumper.Node(root).dump(2);
}

// A second declaration for the same type replaces the first instead of adding to it. Needs
// declared for its base types are separate entries and go on applying.
void DeclareTemplateNeeds(const TypeInfo& type, TemplateNeeds needs) {
  for (NeedsEntry& e : NeedsRegistry())
    if (e.type == &type) {
      e.needs = std::move(needs);
      return;
    }
  NeedsRegistry().push_back({&type, std::move(needs)});
}

}  // namespace engine
