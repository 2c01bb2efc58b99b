/*
 * Translates C++ values to and from the records of a binary object stream, with the code for each
 * type chosen at compile time. On writing, primitives and enumerations go out in place, while
 * class objects, arrays and lists get an id, are queued once and appear at the point of use as
 * references. On reading, a Binder supplies the parsed document and one slot per object, so
 * repeated references come back as one shared object. Info() describes a type, and the address of
 * its registered description is the identity that shared reads compare.
 */
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/nrbf/Schema.hpp"
#include "engine/nrbf/Stream.hpp"

// One codec per supported member type: its description, how it is written
// as a member or element, and how it is read back.
namespace engine::nrbf {

// Met by types whose Schema gives a saved name and a tuple of members; only these get the class
// codec below.
template <class T>
concept HasSchema = requires {
  Schema<T>::kName;
  Schema<T>::kMembers;
};

// The enum test comes first, so EnumSchema is looked up for enumerations alone.
template <class E>
concept HasEnumSchema = std::is_enum_v<E> && requires {
  EnumSchema<E>::kName;
};

namespace detail {

// Recovers the C++ type of a member from its descriptor, which then selects the member's codec.
template <class M>
struct MemberField;
template <class T, class F>
struct MemberField<Member<T, F>> {
  using type = F;
};

// Picks the null test at compile time: pointers compare with nullptr, optionals ask has_value(),
// and other types are never null. WriteRecordElements uses it to gather nulls into runs.
template <class F>
constexpr bool IsNull(const F& v) {
  if constexpr (requires { v == nullptr; }) {
    return v == nullptr;
  } else if constexpr (requires { v.has_value(); }) {
    return !v.has_value();
  } else {
    return false;
  }
}

}  // namespace detail

// Element types stored as raw values in a primitive array.
template <class E>
concept RawElement = requires(uint64_t bits) {
  // Primitive codecs inherit FromBits from PrimitiveCodec. Arrays of a type whose codec lacks it
  // are written element by element as records.
  Codec<E>::FromBits(bits);
};

// ---------------------------------------------------------------- primitives

template <class P, PrimitiveType kType>
struct PrimitiveCodec {
  // Writes the value's bytes alone, with no type code; a primitive array states the code once in
  // its header.
  static void Write(StreamWriter& w, P v) {
    if constexpr (std::is_same_v<P, bool>) {
      w.out.Bool(v);
    } else {
      w.out.Put(&v, sizeof v);
    }
  }
  // The value sits in the low bytes of bits. For a bool only the lowest byte counts: 0x02 gives
  // true, 0x100 gives false.
  static P FromBits(uint64_t bits) {
    if constexpr (std::is_same_v<P, bool>) {
      return (bits & 0xff) != 0;
    } else {
      P v;
      std::memcpy(&v, &bits, sizeof v);  // little-endian host
      return v;
    }
  }
  static void Read(Binder& b, const Value& v, P& out, const Where& where) {
    // The type code must match exactly, so an Int32 is not widened into an int64_t member.
    // Mismatch must not return, because the next line uses the bits unchecked.
    if (v.kind != ValueKind::Primitive || v.primitive != kType) b.Mismatch(where, v, Codec<P>::Info().name);
    out = FromBits(v.bits);
  }
};

// The function-local statics make registration happen once, on first use, and later calls return
// the same reference.
#define PLAZA_NRBF_PRIMITIVE(CppType, Code, SystemName)                          \
  template <>                                                                    \
  struct Codec<CppType> : PrimitiveCodec<CppType, PrimitiveType::Code> {         \
    static const TypeInfo& Info() {                                              \
      static TypeInfo info = MakePrimitiveInfo(PrimitiveType::Code, SystemName); \
      static const TypeInfo& registered = RegisterType(info);                    \
      return registered;                                                         \
    }                                                                            \
  };

PLAZA_NRBF_PRIMITIVE(bool, Boolean, "System.Boolean")
PLAZA_NRBF_PRIMITIVE(int32_t, Int32, "System.Int32")
PLAZA_NRBF_PRIMITIVE(int64_t, Int64, "System.Int64")
PLAZA_NRBF_PRIMITIVE(uint32_t, UInt32, "System.UInt32")
PLAZA_NRBF_PRIMITIVE(float, Single, "System.Single")
PLAZA_NRBF_PRIMITIVE(double, Double, "System.Double")

#undef PLAZA_NRBF_PRIMITIVE

// ---------------------------------------------------------------- strings

inline const TypeInfo& StringInfo() {
  // Both string codecs return this one description, so arrays of plain and of optional strings
  // take the same record form.
  static TypeInfo info = MakeStringInfo();
  static const TypeInfo& registered = RegisterType(info);
  return registered;
}

inline void ReadString(Binder& b, const Value& v, std::string& out, const Where& where) {
  if (v.kind == ValueKind::Object && b.doc.objects[v.count].kind == ObjectKind::String) {
    const Object& o = b.doc.objects[v.count];
    // Charged before assign copies the text, as ReadElements does before it resizes.
    b.Charge(o.length, where);
    out.assign(b.doc.StringOf(o));
    return;
  }
  b.Mismatch(where, v, "a string");
}

// A string that is never null: null reads as "".
template <>
struct Codec<std::string> {
  static const TypeInfo& Info() { return StringInfo(); }
  // An empty string is written as a string, not as null, so a null that was read in becomes ""
  // when saved again.
  static void Write(StreamWriter& w, const std::string& v) { w.String(v); }
  static void Read(Binder& b, const Value& v, std::string& out, const Where& where) {
    if (v.kind == ValueKind::Null) {
      out.clear();
      return;
    }
    ReadString(b, v, out, where);
  }
};

// Keeps null apart from "": null resets the optional, while an empty string fills it.
template <>
struct Codec<std::optional<std::string>> {
  static const TypeInfo& Info() { return StringInfo(); }
  static void Write(StreamWriter& w, const std::optional<std::string>& v) {
    if (!v) return w.Null();
    w.String(*v);
  }
  static void Read(Binder& b, const Value& v, std::optional<std::string>& out, const Where& where) {
    if (v.kind == ValueKind::Null) {
      out.reset();
      return;
    }
    ReadString(b, v, out.emplace(), where);
  }
};

// ---------------------------------------------------------------- classes

template <class T>
std::vector<MemberDecl> MemberDecls() {
  // Produces one declaration per member in tuple order, the order ReadMembers uses to index its
  // map. Info is stored as a function pointer and not called, so a class with a member of its own
  // type does not re-enter its description while that is being built.
  return std::apply(
      [](const auto&... m) {
        return std::vector<MemberDecl>{
            MemberDecl{m.name, &Codec<typename detail::MemberField<std::decay_t<decltype(m)>>::type>::Info}...};
      },
      Schema<T>::kMembers);
}

// The comma fold runs strictly left to right, giving the values in the order MemberDecls lists
// them. Values carry no names of their own here, so both must follow the same tuple.
template <class T>
void WriteMembers(StreamWriter& w, const T& obj) {
  std::apply(
      [&](const auto&... m) {
        ((w.At(Schema<T>::kName, m.name),
          Codec<typename detail::MemberField<std::decay_t<decltype(m)>>::type>::Write(w, obj.*(m.field))),
         ...);
      },
      Schema<T>::kMembers);
}

// Members bound by name; a member the record lacks is set to zero or null.
template <class T>
void ReadMembers(Binder& b, const Object& object, const TypeInfo& info, T& obj) {
  // map[I] is the position in the record of schema member I, negative when the record lacks it.
  // For a schema {a, b} and a record holding {b, a}, the map is {1, 0}.
  const int32_t* map = b.MemberMap(object, info);
  std::span<const Value> values = b.doc.ValuesOf(object);
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          const auto& m = std::get<I>(Schema<T>::kMembers);
          using F = typename detail::MemberField<std::decay_t<decltype(m)>>::type;
          if (map[I] < 0) {
            obj.*(m.field) = F{};
          } else {
            Codec<F>::Read(b, values[static_cast<size_t>(map[I])], obj.*(m.field), Where{&info, m.name});
          }
        }(),
        ...);
  }
  (std::make_index_sequence<std::tuple_size_v<std::decay_t<decltype(Schema<T>::kMembers)>>>{});
}

// A reference object read once per stream: later uses share it.
template <class T, class ReadBody>
void ReadShared(Binder& b, const Value& v, std::shared_ptr<T>& out, const TypeInfo& info, const Where& where,
                ReadBody&& body) {
  Binder::Slot& slot = b.SlotOf(v);
  // State 2 means the object is finished. The cast back to T is valid only if the slot was filled
  // under the same description, hence the address comparison first.
  if (slot.state == 2) {
    if (slot.type != &info) b.Mismatch(where, v, info.name);
    out = std::static_pointer_cast<T>(slot.object);
    return;
  }
  // State 1 means body is still running further up the stack. A chain A, B, A ends here, while two
  // members naming one finished object take the branch above.
  if (slot.state == 1) b.Fail(where, "the object graph holds a cycle");
  slot.state = 1;
  auto made = std::make_shared<T>();
  body(*made);
  // The slot vector never grows while binding, so the reference is still valid.
  slot.object = made;
  slot.type = &info;
  slot.state = 2;
  // The slot keeps an owner of its own, so later references get this same object and not a second
  // copy.
  out = std::move(made);
}

template <HasSchema T>
struct Codec<std::shared_ptr<T>> {
  static const TypeInfo& Info() {
    static TypeInfo info = MakeClassInfo(Schema<T>::kName, LibraryKind::Game, TypeKind::Class, MemberDecls<T>());
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  static void WriteBody(StreamWriter& w, const T& obj, int32_t id) {
    w.BeginClass(Info(), id);
    WriteMembers(w, obj);
  }
  static void Write(StreamWriter& w, const std::shared_ptr<T>& v) {
    if (!v) return w.Null();
    // Identify returns the same id for an address it has met, with fresh true only the first time.
    // The body is queued by raw pointer and written later under that id, so the object must stay
    // alive and unchanged until the queue has been written.
    auto [id, fresh] = w.Identify(v.get());
    if (fresh)
      w.Enqueue(
          v.get(), [](StreamWriter& sw, const void* p, int32_t oid) { WriteBody(sw, *static_cast<const T*>(p), oid); },
          id);
    w.Reference(id);
  }
  static void Read(Binder& b, const Value& v, std::shared_ptr<T>& out, const Where& where) {
    if (v.kind == ValueKind::Null) {
      out = nullptr;
      return;
    }
    const Object& object = b.ClassObject(v, Info(), where);
    ReadShared(b, v, out, Info(), where, [&](T& obj) { ReadMembers(b, object, Info(), obj); });
  }
};

// ---------------------------------------------------------------- enums

template <HasEnumSchema E>
struct Codec<E> {
  static_assert(sizeof(E) == 4, "saved enumerations have a 32-bit value");
  // An enumeration is described as a class with the single member "value__".
  static const TypeInfo& Info() {
    static TypeInfo info =
        MakeClassInfo(EnumSchema<E>::kName, LibraryKind::Game, TypeKind::Enum, {{"value__", &Codec<int32_t>::Info}});
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  // Written in place, not queued: each use makes a class record with a new value id, and the
  // number follows at once.
  static void Write(StreamWriter& w, E v) {
    w.BeginClass(Info(), w.NewValueId());
    w.out.I32(static_cast<int32_t>(v));
  }
  static void Read(Binder& b, const Value& v, E& out, const Where& where) {
    const Object& object = b.ClassObject(v, Info(), where);
    const int32_t* map = b.MemberMap(object, Info());
    // Stays 0 when the record has no "value__". A number that no enumerator names is kept as it
    // is.
    int32_t raw = 0;
    if (map[0] >= 0)
      Codec<int32_t>::Read(b, b.doc.ValuesOf(object)[static_cast<size_t>(map[0])], raw, {&Info(), "value__"});
    out = static_cast<E>(raw);
  }
};

// ---------------------------------------------------------------- arrays and lists

template <class E>
void WriteRecordElements(StreamWriter& w, const TypeInfo& element, const std::vector<E>& items, int32_t id, int32_t n);

// Raw elements get one header followed by packed values; other types go to WriteRecordElements.
// Three int32_t values take 10 header bytes (record 1, id 4, length 4, type code 1) and 12 bytes
// of data.
template <class E>
void WriteArrayBody(StreamWriter& w, const std::vector<E>& items, int32_t id) {
  const TypeInfo& element = Codec<E>::Info();
  auto n = static_cast<int32_t>(items.size());
  // The length field is a signed 32-bit number, and n is not used until this test has passed.
  if (items.size() > INT32_MAX) throw FormatError("an array to save is too long");
  if constexpr (RawElement<E>) {
    w.out.Record(RecordType::ArraySinglePrimitive);
    w.out.I32(id);
    w.out.I32(n);
    w.out.U8(static_cast<uint8_t>(element.primitive));
    if constexpr (std::is_same_v<E, bool>) {
      // std::vector<bool> packs its bits and offers no data() to copy from, so bools go out one by
      // one.
      for (bool v : items) w.out.Bool(v);
    } else if constexpr (std::is_arithmetic_v<E>) {
      // On a little-endian host the memory layout already matches the stream, so one copy writes
      // the whole block.
      w.out.Put(items.data(), items.size() * sizeof(E));
    } else {
      for (const E& v : items) Codec<E>::Write(w, v);
    }
    return;
  } else {
    WriteRecordElements(w, element, items, id, n);
  }
}

template <class E>
void WriteRecordElements(StreamWriter& w, const TypeInfo& element, const std::vector<E>& items, int32_t id, int32_t n) {
  w.CountElements(static_cast<uint32_t>(n));
  if (element.kind == TypeKind::String) {
    w.out.Record(RecordType::ArraySingleString);
    w.out.I32(id);
    w.out.I32(n);
  } else {
    MemberType declared = w.DeclaredType(element);  // may write a library first
    w.out.Record(RecordType::BinaryArray);
    w.out.I32(id);
    w.out.U8(static_cast<uint8_t>(BinaryArrayType::Single));
    // One dimension, followed by its length.
    w.out.I32(1);
    w.out.I32(n);
    w.out.U8(static_cast<uint8_t>(declared.binary));
    // What follows the type code depends on it: a system class needs its name, another class its
    // name and library id, and a primitive array its element code. The remaining kinds add
    // nothing.
    if (declared.binary == BinaryType::SystemClass) {
      w.out.Lps(declared.className);
    } else if (declared.binary == BinaryType::Class) {
      w.out.Lps(declared.className);
      w.out.I32(declared.libraryId);
    } else if (declared.binary == BinaryType::PrimitiveArray) {
      w.out.U8(static_cast<uint8_t>(declared.primitive));
    }
  }
  // Nulls are counted and written as one run before the next real element: a, null, null, b
  // becomes a, NullRun(2), b. Neighbouring real elements call NullRun(0), which must therefore
  // write nothing, and the call after the loop covers nulls at the end.
  uint32_t nulls = 0;
  for (const E& v : items) {
    if (detail::IsNull(v)) {
      ++nulls;
      continue;
    }
    w.NullRun(nulls);
    nulls = 0;
    Codec<E>::Write(w, v);
  }
  w.NullRun(nulls);
}

// The first n elements of an array object.
template <class E>
void ReadElements(Binder& b, const Object& array, uint32_t n, std::vector<E>& out, const Where& where) {
  // Charged before out grows. Widening n first makes the product a size_t calculation, not a
  // 32-bit one.
  b.Charge(size_t{n} * sizeof(E), where);
  out.clear();
  const TypeInfo& element = Codec<E>::Info();
  if constexpr (RawElement<E>) {
    if (array.kind != ObjectKind::PrimitiveArray || array.elementPrimitive != element.primitive)
      b.Fail(where, "expected an array of " + element.name);
    out.resize(n);
    const uint8_t* p = b.doc.bytes.data() + array.offset;
    const auto size = static_cast<size_t>(PrimitiveSize(element.primitive));
    for (uint32_t i = 0; i < n; ++i) {
      // Cleared for each element because memcpy fills only the low bytes: a 4-byte value leaves
      // the upper four at 0. Copying also avoids any alignment demand on the offset.
      uint64_t bits = 0;
      std::memcpy(&bits, p + size_t{i} * size, size);
      out[i] = Codec<E>::FromBits(bits);
    }
  } else {
    if (array.kind != ObjectKind::ObjectArray) b.Fail(where, "expected an array of " + element.name);
    // Sized up front so that elements do not move while nested reads fill them. ForEachElement
    // must make at most n calls, nulls included, for out[i++] to stay in range.
    out.resize(n);
    uint32_t i = 0;
    b.ForEachElement(array, n, [&](const Value& v) { Codec<E>::Read(b, v, out[i++], where); });
  }
}

template <class E>
struct Codec<std::shared_ptr<Array<E>>> {
  static const TypeInfo& Info() {
    static TypeInfo info = MakeArrayInfo(Codec<E>::Info(), &Codec<E>::Info);
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  static void Write(StreamWriter& w, const std::shared_ptr<Array<E>>& v) {
    if (!v) return w.Null();
    auto [id, fresh] = w.Identify(v.get());
    if (fresh)
      w.Enqueue(
          v.get(),
          [](StreamWriter& sw, const void* p, int32_t oid) {
            WriteArrayBody<E>(sw, *static_cast<const Array<E>*>(p), oid);
          },
          id);
    w.Reference(id);
  }
  static void Read(Binder& b, const Value& v, std::shared_ptr<Array<E>>& out, const Where& where) {
    if (v.kind == ValueKind::Null) {
      out = nullptr;
      return;
    }
    const Object& array = b.ArrayObject(v, where);
    ReadShared(b, v, out, Info(), where, [&](Array<E>& items) { ReadElements(b, array, array.length, items, where); });
  }
};

template <class E>
struct Codec<std::shared_ptr<List<E>>> {
  static const TypeInfo& Info() {
    static TypeInfo info = MakeListInfo(Codec<E>::Info(), &Codec<E>::Info, &Codec<std::shared_ptr<Array<E>>>::Info);
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  // A list is a class record of three values: a reference to its backing array, the size and the
  // version. A list of 7 and 9 writes the reserved array id, 2 and 0; the array follows from the
  // queue under that id.
  static void WriteBody(StreamWriter& w, const List<E>& list, int32_t id) {
    w.BeginClass(Info(), id);
    int32_t items = w.NewId();
    w.Reference(items);
    w.out.I32(static_cast<int32_t>(list.size()));
    w.out.I32(0);  // _version: a modification counter nothing reads
    // The list itself is queued as the backing array, so the saved array's length equals _size,
    // with no spare room.
    w.Enqueue(
        &list,
        [](StreamWriter& sw, const void* p, int32_t oid) {
          WriteArrayBody<E>(sw, *static_cast<const List<E>*>(p), oid);
        },
        items);
  }
  static void Write(StreamWriter& w, const std::shared_ptr<List<E>>& v) {
    if (!v) return w.Null();
    // Tested before an id is taken; WriteBody relies on it when it casts the size.
    if (v->size() > INT32_MAX) throw FormatError("a list to save is too long");
    auto [id, fresh] = w.Identify(v.get());
    if (fresh)
      w.Enqueue(
          v.get(),
          [](StreamWriter& sw, const void* p, int32_t oid) { WriteBody(sw, *static_cast<const List<E>*>(p), oid); },
          id);
    w.Reference(id);
  }
  static void Read(Binder& b, const Value& v, std::shared_ptr<List<E>>& out, const Where& where) {
    if (v.kind == ValueKind::Null) {
      out = nullptr;
      return;
    }
    const TypeInfo& info = Info();
    const Object& object = b.ClassObject(v, info, where);
    ReadShared(b, v, out, info, where, [&](List<E>& list) {
      const int32_t* map = b.MemberMap(object, info);
      std::span<const Value> values = b.doc.ValuesOf(object);
      // Stays 0 when the record has no _size, which gives an empty list whatever the array holds.
      int32_t size = 0;
      if (map[1] >= 0) Codec<int32_t>::Read(b, values[static_cast<size_t>(map[1])], size, {&info, "_size"});
      if (size < 0) b.Fail({&info, "_size"}, "negative");
      // map[0] is _items and map[1] is _size. A missing or null array is accepted only for an
      // empty list.
      if (map[0] < 0 || values[static_cast<size_t>(map[0])].kind == ValueKind::Null) {
        if (size != 0) b.Fail({&info, "_items"}, "missing while _size is " + std::to_string(size));
        list.clear();
        return;
      }
      const Object& items = b.ArrayObject(values[static_cast<size_t>(map[0])], {&info, "_items"});
      // The array may be longer than the list: _size 2 over an array of 4 reads two elements and
      // ignores the rest. The cast keeps the value because negative sizes were refused above.
      if (static_cast<uint32_t>(size) > items.length)
        b.Fail({&info, "_size"}, std::to_string(size) + " is larger than the backing array");
      ReadElements(b, items, static_cast<uint32_t>(size), list, {&info, "_items"});
    });
  }
};

}  // namespace engine::nrbf
