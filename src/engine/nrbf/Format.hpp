#pragma once

#include <cstdint>
#include <string_view>

// The record, binary-type and primitive-type codes of the object-graph
// stream, and the library names it uses.
namespace engine::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a valid code; "no primitive" in our own structures
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Fixed byte width of a primitive value; 0 for the variable-width ones
// (Char is UTF-8, Decimal is a length-prefixed string) and invalid codes.
constexpr int PrimitiveSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

constexpr bool IsValuePrimitive(PrimitiveType t) {
  return PrimitiveSize(t) != 0 || t == PrimitiveType::Char || t == PrimitiveType::Decimal;
}

// The date-time value: ticks of 100 ns in the low 62 bits, the kind in the top two.
inline constexpr uint64_t kDateTimeTicksMask = (uint64_t{1} << 62) - 1;
inline constexpr int64_t kDateTimeMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
inline constexpr uint64_t kDateTimeKindLocal = uint64_t{2} << 62;

// The library of every game class. Readers compare only the part before the
// first comma, so a later version stamp still reads.
inline constexpr std::string_view kGameLibrary = "PlazaKeeper, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kNumericsLibrary =
    "System.Numerics, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The core library: implied by system-class records, never written as a library record.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

}  // namespace engine::nrbf
