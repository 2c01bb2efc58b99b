#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/ByteWriter.hpp"
#include "engine/nrbf/Document.hpp"
#include "engine/nrbf/Schema.hpp"
#include "engine/nrbf/detail/FlatMap.hpp"

// The two halves of the typed codec: StreamWriter turns objects into records,
// Binder turns a parsed Document back into objects. The codecs drive both.
namespace engine::nrbf {

// Every class, enum and platform structure reachable from one root type, by
// normalized name. Building it also proves the type graph acyclic, so no
// object graph of these types can hold a cycle.
class Registry {
 public:
  explicit Registry(const TypeInfo& root);
  const TypeInfo* Find(std::string_view normalizedName) const;
  // The type a stream's class name stands for. The game's own classes bind by
  // full type name whatever library the writer named for them, also inside
  // generic arguments: that name is the writer's choice.
  const TypeInfo* Bind(std::string_view writtenName) const;
  const TypeInfo& root() const { return *root_; }

 private:
  const TypeInfo* root_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
};

class StreamWriter {
 public:
  using WriteFn = void (*)(StreamWriter&, const void* object, int32_t id);

  StreamWriter();

  ByteWriter out;

  // Forgets the previous stream; every buffer keeps its capacity, so writing
  // a graph of the same size again allocates nothing.
  void Reset();

  int32_t NewId() { return nextId_++; }
  int32_t NewValueId() { return -(nextId_++); }

  // The header; the root object gets id 1.
  void Header();
  // The end record. Throws FormatError when the stream holds more records or
  // array elements than a reader accepts (Limits): such a graph is never
  // written, so the file it would replace stays readable.
  void End();

  // Elements of arrays whose elements are records, nulls included, as the reader counts them.
  void CountElements(uint32_t n) { elements_ += n; }

  // The record that opens an object of a class-like type: the full metadata
  // the first time the type (with this member count) appears, a ClassWithId
  // afterwards. The member values follow.
  void BeginClass(const TypeInfo& type, int32_t id, uint32_t memberCount);
  void BeginClass(const TypeInfo& type, int32_t id) {
    BeginClass(type, id, static_cast<uint32_t>(type.members.size()));
  }

  // The member type an element or member of this type is declared with; a
  // class's library is written first when it is new.
  MemberType DeclaredType(const TypeInfo& type);
  int32_t LibraryId(LibraryKind library);

  // A reference object: its id, and whether it still has to be written.
  std::pair<int32_t, bool> Identify(const void* object);
  void Enqueue(const void* object, WriteFn fn, int32_t id) { queue_.push_back({object, fn, id}); }
  // The comparer object of a dictionary type, one per type and stream.
  int32_t ComparerId(const TypeInfo& comparer);

  void Reference(int32_t id) {
    out.Record(RecordType::MemberReference);
    out.I32(id);
  }
  void Null() { out.Record(RecordType::ObjectNull); }
  void NullRun(uint32_t count);
  // A text that is not UTF-8 is written with U+FFFD in place of its bad bytes
  // and logged with the record and member it came from, so one bad string
  // never costs the rest of the graph.
  void String(std::string_view text);
  // The member being written, for that log line.
  void At(std::string_view record, std::string_view member) {
    record_ = record;
    member_ = member;
  }

  // Writes queued objects, first in first out, until none is left.
  void Drain();

 private:
  struct Pending {
    const void* object;
    WriteFn fn;
    int32_t id;
  };
  int32_t nextId_ = 1;
  uint64_t elements_ = 0;
  int32_t libraries_[3] = {0, 0, 0};
  std::vector<int32_t> metaIds_;  // by type index * 2 + (shortened member list)
  detail::FlatMap<uintptr_t, int32_t> identity_;
  std::vector<Pending> queue_;
  size_t head_ = 0;
  std::vector<std::pair<const TypeInfo*, int32_t>> comparers_;
  std::vector<MemberType> declared_;  // BeginClass's scratch
  std::string_view record_, member_;
};

// Where a value is being read, for error messages.
struct Where {
  const TypeInfo* owner = nullptr;
  std::string_view member;
};

class Binder {
 public:
  Binder(const Document& doc, const Registry& registry, size_t expansionBudget);

  const Document& doc;

  [[noreturn]] void Fail(const Where& where, std::string_view what) const;
  [[noreturn]] void Mismatch(const Where& where, const Value& value, std::string_view expected) const;
  std::string Describe(const Value& value) const;

  // The object behind a value, checked to be a class record of `type`.
  const Object& ClassObject(const Value& value, const TypeInfo& type, const Where& where) const;
  // For each member of `type` in declared order: the index of the record's
  // member with that name, or -1. Made once per record metadata.
  const int32_t* MemberMap(const Object& object, const TypeInfo& type);
  // An array object with one dimension from index 0.
  const Object& ArrayObject(const Value& value, const Where& where) const;

  // Identity of reference objects: state 0 new, 1 being read, 2 done.
  struct Slot {
    std::shared_ptr<void> object;
    const TypeInfo* type = nullptr;
    uint8_t state = 0;
  };
  Slot& SlotOf(const Value& value) { return slots_[value.count]; }

  // Charged for every element, character and word materialised, so a small
  // stream that references one large record many times cannot blow up.
  void Charge(size_t bytes, const Where& where);

  // Calls fn(value) for the first n elements of an object array, null runs expanded.
  template <class Fn>
  void ForEachElement(const Object& array, uint32_t n, Fn&& fn) const {
    uint32_t done = 0;
    Value null;
    for (const Value& v : doc.ValuesOf(array)) {
      if (done >= n) return;
      if (v.kind == ValueKind::NullRun) {
        for (uint32_t k = 0; k < v.count && done < n; ++k, ++done) fn(null);
      } else {
        fn(v);
        ++done;
      }
    }
  }

 private:
  const Registry& registry_;
  std::vector<const TypeInfo*> metaTypes_;
  std::vector<uint32_t> mapOffset_;  // by metadata; UINT32_MAX until built
  std::vector<int32_t> maps_;
  std::vector<Slot> slots_;
  size_t budget_;
};

}  // namespace engine::nrbf
