/*
 * Appends records to a byte vector through calls that return the builder, so a stream reads as one
 * chain: Header, a library, a class and its member values, then End. Nothing is validated: ids,
 * lengths, counts and order are written as given, so a test can produce broken streams as easily
 * as valid ones.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Format.hpp"

namespace testsupport {

// Assembles streams record by record, straight from the format's grammar,
// so tests can state exactly which bytes a reader gets.
class StreamBuilder {
 public:
  using RT = engine::nrbf::RecordType;
  using BT = engine::nrbf::BinaryType;
  using PT = engine::nrbf::PrimitiveType;

  struct M {  // one member: name, binary type, additional information
    std::string name;
    BT type;
    // Written only for Primitive and PrimitiveArray members. className is used for SystemClass and
    // Class, and library for Class alone; for other types these fields are ignored.
    PT primitive = PT::None;
    std::string className = {};
    int32_t library = 0;
  };

  std::vector<uint8_t> bytes;

  StreamBuilder& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // Low byte first. The cast to unsigned makes the shift well defined for negative values: -2
  // gives FE FF FF FF.
  StreamBuilder& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  StreamBuilder& I64(int64_t v) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }
  StreamBuilder& Raw(std::string_view s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // Writes the byte length seven bits at a time, low group first, with the top bit set while more
  // follow. A length of 300 becomes AC 02; an empty string is a single 00.
  StreamBuilder& Lps(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    return Raw(s);
  }
  StreamBuilder& Rec(RT t) { return U8(static_cast<uint8_t>(t)); }

  // The record byte and four 32-bit values: root id, header id -1, and version 1.0.
  StreamBuilder& Header(int32_t root = 1) { return Rec(RT::SerializedStreamHeader).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(int32_t id, std::string_view name) { return Rec(RT::BinaryLibrary).I32(id).Lps(name); }
  StreamBuilder& GameLibrary(int32_t id = 2) { return Library(id, engine::nrbf::kGameLibrary); }
  // Writes only the class description. The caller appends the member values next, in the order of
  // members, and library should be the id of a Library record.
  StreamBuilder& Class(int32_t id, std::string_view name, const std::vector<M>& members, int32_t library) {
    Rec(RT::ClassWithMembersAndTypes);
    ClassInfo(id, name, members);
    return I32(library);
  }
  StreamBuilder& SystemClass(int32_t id, std::string_view name, const std::vector<M>& members) {
    Rec(RT::SystemClassWithMembersAndTypes);
    return ClassInfo(id, name, members);
  }
  // Reuses the description from the earlier object whose id is meta, so only the member values
  // follow.
  StreamBuilder& ClassWithId(int32_t id, int32_t meta) { return Rec(RT::ClassWithId).I32(id).I32(meta); }
  StreamBuilder& String(int32_t id, std::string_view s) { return Rec(RT::BinaryObjectString).I32(id).Lps(s); }
  StreamBuilder& Ref(int32_t id) { return Rec(RT::MemberReference).I32(id); }
  StreamBuilder& Null() { return Rec(RT::ObjectNull); }
  // The count is a single byte, so longer runs need Nulls.
  StreamBuilder& Nulls256(uint8_t n) { return Rec(RT::ObjectNullMultiple256).U8(n); }
  StreamBuilder& Nulls(int32_t n) { return Rec(RT::ObjectNullMultiple).I32(n); }
  StreamBuilder& Int32Array(int32_t id, const std::vector<int32_t>& values) {
    Rec(RT::ArraySinglePrimitive).I32(id).I32(static_cast<int32_t>(values.size())).U8(static_cast<uint8_t>(PT::Int32));
    for (int32_t v : values) I32(v);
    return *this;
  }
  StreamBuilder& UInt32Array(int32_t id, const std::vector<uint32_t>& values) {
    Rec(RT::ArraySinglePrimitive).I32(id).I32(static_cast<int32_t>(values.size())).U8(static_cast<uint8_t>(PT::UInt32));
    // The cast keeps the bit pattern: 0x80000000 goes out as 00 00 00 80.
    for (uint32_t v : values) I32(static_cast<int32_t>(v));
    return *this;
  }
  // A one-dimensional array of class elements; the elements follow.
  StreamBuilder& ClassArray(int32_t id, int32_t length, std::string_view element, int32_t library) {
    // After the id come the array kind 0 for a single dimension, rank 1, the length, and the
    // element type.
    Rec(RT::BinaryArray).I32(id).U8(0).I32(1).I32(length).U8(static_cast<uint8_t>(BT::Class));
    return Lps(element).I32(library);
  }
  StreamBuilder& SystemClassArray(int32_t id, int32_t length, std::string_view element) {
    Rec(RT::BinaryArray).I32(id).U8(0).I32(1).I32(length).U8(static_cast<uint8_t>(BT::SystemClass));
    return Lps(element);
  }
  StreamBuilder& End() { return Rec(RT::MessageEnd); }

 private:
  // The format groups its data by kind, so this takes three passes: all names, then all type
  // bytes, then the extra information for the types that have some. Merging the loops would
  // interleave them and break the layout.
  StreamBuilder& ClassInfo(int32_t id, std::string_view name, const std::vector<M>& members) {
    I32(id).Lps(name).I32(static_cast<int32_t>(members.size()));
    for (const M& m : members) Lps(m.name);
    for (const M& m : members) U8(static_cast<uint8_t>(m.type));
    for (const M& m : members) {
      if (m.type == BT::Primitive || m.type == BT::PrimitiveArray) U8(static_cast<uint8_t>(m.primitive));
      if (m.type == BT::SystemClass) Lps(m.className);
      if (m.type == BT::Class) Lps(m.className).I32(m.library);
    }
    return *this;
  }
};

}  // namespace testsupport
