#pragma once

// Object descriptions as data: one JSON format for templates and scenes.
//
//   node:  { "name": "Panel", "tag": "Untagged", "layer": "UI" | 5, "active": true,   (layer names: LayerMask)
//            "id": "panel",                                  (optional, unique per description)
//            "transform": { "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z] }
//         or "rect": { <RectTransform fields>, "euler": [...], "scale": [...] },
//            "components": [ { "type": "Tovik.Panel", "enabled": true, "fields": { ... } } ],
//            "children": [ node, ... ] }
//   scene: { "scene": "Loading", "roots": [ node, ... ] }
//
// Field values follow the field table of the component's type (base types'
// fields too): booleans, integers (integer literals in range), floats (any
// number), strings, enums (a value name or a declared number), vectors and
// colours as arrays ([x, y] also fills a Vec3 with z = 0; [r, g, b] a colour
// with a = 1), quaternions as [x, y, z, w], lists as arrays, records as
// objects, null for an empty reference. References:
//   object or component   { "ref": "Body/Close", "component": "Button" } or { "id": "close" }
//                         (a template's paths start below its root, "" is the
//                         root; a scene's paths start with a root's name)
//   asset                 "bundle/name", typed by the field
//   template (an object field)  "bundle/name" as well
// Every finding is collected; a description with an error is refused.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.hpp"
#include "engine/base/Json.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace engine {

enum class FindingLevel { Error, Warning };

struct TemplateFinding {
  FindingLevel level = FindingLevel::Error;
  std::string node;  // the node's path in the description ("Panel/Body"); empty for the document
  std::string message;

  // "<source>: node 'Panel/Body': <message>" ("warning: " after the source for warnings).
  std::string ToString(std::string_view source) const;
};

bool HasErrors(const std::vector<TemplateFinding>& findings);
// Every finding, one per line.
std::string DescribeFindings(const std::vector<TemplateFinding>& findings, std::string_view source);

// Asks for a template object instead of an asset of some type.
inline constexpr int kTemplateAssetType = -2;

struct AssetLookup {
  std::string bundle;
  std::string name;
  int assetType = -1;  // ValueType::assetType of the field, or kTemplateAssetType
};
// A handle to the asset, or a null handle with the reason in error.
using AssetResolver = std::function<Handle(const AssetLookup& lookup, std::string& error)>;

struct TemplateOptions {
  std::string source;          // file or asset name, for messages
  AssetResolver resolveAsset;  // unset: every asset reference is an error
};

struct TemplateResult {
  Ref<Object> root;  // null when the description was refused
  std::vector<TemplateFinding> findings;
};

// Builds a template: an object tree outside every scene, never found and
// never called back, ready for Instantiate. Refused (null root, nothing left
// built) when the description has an error.
TemplateResult LoadTemplate(std::string_view json, const TemplateOptions& options);
// Builds a scene description's roots into the active scene; meant to run in a
// scene source, while callbacks are held back. Nothing is built when the
// description has an error.
std::vector<TemplateFinding> BuildScene(std::string_view json, const TemplateOptions& options);
// Every finding of a template or scene description (told apart by its
// "scene" member); builds a scratch copy outside every scene and discards it.
std::vector<TemplateFinding> ValidateDescription(std::string_view json, const TemplateOptions& options);

// Reads a plain record (a type with FIELDS, such as a settings asset) from a
// JSON object with the value rules above. Unknown keys are errors; omitted
// fields keep their defaults; on an error some fields may already be set.
std::vector<TemplateFinding> LoadRecordFields(const ValueType& type, void* record, const JsonValue& value,
                                              const TemplateOptions& options = {});
template <class R>
std::vector<TemplateFinding> LoadRecord(R& record, const JsonValue& value, const TemplateOptions& options = {}) {
  return LoadRecordFields(ValueTypeOf<R>(), &record, value, options);
}

// The subtree in the description format. References into the subtree are
// written as paths from root; other object and component references as null;
// asset references through assetName ("bundle/name"; empty or unset: null).
std::string Dump(const Object& root, const std::function<std::string(Handle)>& assetName = {});

// What a consumer type needs of every description that carries it: fields
// that must be given (not null), and child paths below its object. Checked
// at load for the type and every type derived from it.
struct TemplateNeeds {
  std::vector<std::string> fields;
  std::vector<std::string> children;
};
void DeclareTemplateNeeds(const TypeInfo& type, TemplateNeeds needs);

}  // namespace engine
