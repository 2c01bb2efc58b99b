#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/nrbf/Format.hpp"

// How a saved class is declared: its class name and its members, once, in
// order. Both the writer and the reader are driven by that declaration.
//
//   template <> struct engine::nrbf::Schema<Tovik::WorkerSave> {
//     using T = Tovik::WorkerSave;
//     static constexpr std::string_view kName = "Tovik.WorkerSave";
//     static constexpr auto kMembers = std::make_tuple(Field("id", &T::id), Field("lv", &T::lv));
//   };
//
//   template <> struct engine::nrbf::EnumSchema<Tovik::RoomState> {
//     static constexpr std::string_view kName = "RoomState";
//   };
//
// A class is made with T{} and then every member is set from the stream or to
// zero; its default constructor must not do anything else.
namespace engine::nrbf {

template <class T>
struct Schema;  // kName, kMembers

template <class E>
struct EnumSchema;  // kName; the underlying type is int32

template <class T, class F>
struct Member {
  std::string_view name;
  F T::*field;
};

template <class T, class F>
constexpr Member<T, F> Field(std::string_view name, F T::*field) {
  return {name, field};
}

// The saved shapes of the platform's collections. Both are reference
// objects: held by shared_ptr, null when absent, and shared references keep
// their identity.
template <class E>
class List : public std::vector<E> {
 public:
  using std::vector<E>::vector;
};

template <class E>
class Array : public std::vector<E> {
 public:
  using std::vector<E>::vector;
};

template <class T>
using Ref = std::shared_ptr<T>;
template <class E>
using ListRef = std::shared_ptr<List<E>>;
template <class E>
using ArrayRef = std::shared_ptr<Array<E>>;

enum class LibraryKind : uint8_t { Core, Game, Numerics };

enum class TypeKind : uint8_t {
  Primitive,
  String,
  Class,
  Enum,
  BigInteger,
  List,
  Array,
  Dictionary,
  KeyValuePair,
  Comparer
};

struct TypeInfo;
using TypeGetter = const TypeInfo& (*)();

struct MemberDecl {
  std::string_view name;
  TypeGetter type;
};

// The runtime description of one saved type, made once per type.
struct TypeInfo {
  TypeKind kind = TypeKind::Class;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive
  LibraryKind library = LibraryKind::Core;
  std::string name;        // as written in records ("Tovik.ChapterData", "System.Collections.Generic.List`1[[...]]")
  std::string normalized;  // NormalizeTypeName(name)
  std::string qualified;   // name and full library, the form used inside generic arguments
  std::vector<MemberDecl> members;   // classes and the platform's structures, in writing order
  TypeGetter element = nullptr;      // List, Array: the element; Dictionary, KeyValuePair: the key
  TypeGetter value = nullptr;        // Dictionary, KeyValuePair
  std::vector<std::string> aliases;  // other normalized names a reader accepts (comparers)
  uint32_t index = 0;                // dense, process-wide: writers index their tables with it

  bool IsValueType() const {
    return kind == TypeKind::Enum || kind == TypeKind::BigInteger || kind == TypeKind::KeyValuePair ||
           kind == TypeKind::Primitive;
  }
};

std::string_view LibraryFullName(LibraryKind library);

// Builders used by the codecs; each returns a finished description.
TypeInfo MakePrimitiveInfo(PrimitiveType primitive, std::string_view systemName);
TypeInfo MakeStringInfo();
TypeInfo MakeClassInfo(std::string_view name, LibraryKind library, TypeKind kind, std::vector<MemberDecl> members);
TypeInfo MakeListInfo(const TypeInfo& element, TypeGetter elementGetter, TypeGetter itemsArray);
TypeInfo MakeArrayInfo(const TypeInfo& element, TypeGetter elementGetter);
TypeInfo MakeKeyValuePairInfo(const TypeInfo& key, TypeGetter keyGetter, const TypeInfo& value, TypeGetter valueGetter);
TypeInfo MakeComparerInfo(const TypeInfo& key);
TypeInfo MakeDictionaryInfo(const TypeInfo& key, TypeGetter keyGetter, const TypeInfo& value, TypeGetter valueGetter,
                            TypeGetter comparer, TypeGetter pairArray);

// Gives the description its dense index and records its name as known to
// this process, so a stream rooted at another known class can be told apart
// from one of an unknown class. Returns the same object.
const TypeInfo& RegisterType(TypeInfo& info);
bool IsKnownClassName(std::string_view normalizedName);

template <class F, class Enable = void>
struct Codec;  // one specialisation per supported member type

}  // namespace engine::nrbf
