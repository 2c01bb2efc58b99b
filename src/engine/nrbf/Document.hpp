#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Format.hpp"

// The generic record model of one object-graph stream: every record parsed,
// bounds-checked and cross-linked, before any typed object is made.
namespace engine::nrbf {

// Any fault of an untrusted stream; the message names the byte offset when it has one.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

struct Limits {
  uint32_t maxDepth = 64;           // nesting of records written inside other records
  uint32_t maxRecords = 1u << 20;   // records of every kind in one stream
  uint32_t maxElements = 1u << 22;  // elements of all object arrays together, nulls included
};

// A member's declared type (its binary type and the additional information).
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive, PrimitiveArray
  std::string_view className;                     // SystemClass, Class
  int32_t libraryId = 0;                          // Class
};

struct MemberInfo {
  std::string_view name;
  MemberType type;
};

// Class metadata, from a record that carries it; ClassWithId records share it.
struct ClassMeta {
  int32_t id = 0;            // object id of the record that carried it
  std::string_view name;     // class name as written, with namespace and generic arguments
  int32_t libraryId = 0;     // 0: the core library (system classes)
  bool hasTypes = true;      // false: every member is read as a record
  uint32_t firstMember = 0;  // into Document::members
  uint32_t memberCount = 0;
};

enum class ValueKind : uint8_t { Null, NullRun, Primitive, Object, Reference };

// One member value or array element.
struct Value {
  ValueKind kind = ValueKind::Null;
  PrimitiveType primitive = PrimitiveType::None;
  uint32_t count = 0;  // NullRun: how many nulls; Object: object index; Char/Decimal: text length
  uint64_t bits = 0;   // Primitive: the little-endian bytes; Char/Decimal: text offset; Reference: the id
};

enum class ObjectKind : uint8_t { Class, String, PrimitiveArray, ObjectArray };

// Every record that has an object id.
struct Object {
  int32_t id = 0;
  ObjectKind kind = ObjectKind::Class;
  bool plainArray = true;  // arrays: one dimension from index 0
  uint32_t meta = 0;       // Class: index into Document::metas
  uint32_t first = 0;      // Class, ObjectArray: first entry in Document::values
  uint32_t count = 0;      // Class, ObjectArray: entries in Document::values (a null run is one)
  uint32_t length = 0;     // String: bytes; arrays: elements
  uint32_t offset = 0;     // String: text offset; PrimitiveArray: offset of the first element
  PrimitiveType elementPrimitive = PrimitiveType::None;  // PrimitiveArray
  MemberType elementType;                                // ObjectArray: the declared element type
};

struct Library {
  int32_t id = 0;
  std::string_view name;
};

class Document {
 public:
  // Parses a stream from its header to its end record and ignores what
  // follows. The bytes must outlive the document. Throws FormatError.
  static Document Parse(std::span<const uint8_t> bytes, const Limits& limits = {});

  std::span<const uint8_t> bytes;
  int32_t rootId = 0;
  uint32_t root = 0;     // object index of the root
  size_t endOffset = 0;  // bytes up to and including the end record
  std::vector<Object> objects;
  std::vector<Value> values;  // references already resolved to objects
  std::vector<ClassMeta> metas;
  std::vector<MemberInfo> members;
  std::vector<Library> libraries;

  std::string_view Text(uint64_t offset, uint32_t length) const {
    return {reinterpret_cast<const char*>(bytes.data()) + offset, length};
  }
  std::string_view StringOf(const Object& o) const { return Text(o.offset, o.length); }
  std::span<const MemberInfo> MembersOf(const ClassMeta& m) const {
    return {members.data() + m.firstMember, m.memberCount};
  }
  std::span<const Value> ValuesOf(const Object& o) const { return {values.data() + o.first, o.count}; }
  // The library name of a class, or "" for the core library.
  std::string_view LibraryName(int32_t libraryId) const;
};

// The simple name of an assembly: the text before the first comma, trimmed.
std::string_view SimpleLibraryName(std::string_view library);

// A type name with every assembly qualification cut to the assembly's simple
// name, so names written with other version stamps compare equal:
// "List`1[[A.B, Lib, Version=1.0.0.0, ...]]" becomes "List`1[[A.B, Lib]]".
// A generic argument that isGameType(context, its normalized name) accepts
// gets the game library's name whatever library it was written with.
using GameTypeTest = bool (*)(const void* context, std::string_view normalizedName);
std::string NormalizeTypeName(std::string_view name, GameTypeTest isGameType = nullptr, const void* context = nullptr);

bool IsValidUtf8(std::string_view text);

}  // namespace engine::nrbf
