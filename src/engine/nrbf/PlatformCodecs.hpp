/*
 * Converts dates, big integers and ordered maps between their engine form and the records the
 * platform uses for the same values. Where a type has members, their order in Info fixes both the
 * order in which values are written and the indexes Read uses into the result of
 * Binder::MemberMap. Writing emits an object's own fields at once but queues maps, pair arrays and
 * magnitude words under an id reserved beforehand; StreamWriter::Drain writes them later, so the
 * source objects must stay alive and in place until then. Reading checks the shape of the data and
 * charges the Binder's budget before expanding it.
 */
#pragma once

#include <gmp.h>

#include <memory>

#include "engine/base/BigInteger.hpp"
#include "engine/base/DateTime.hpp"
#include "engine/base/OrderedMap.hpp"
#include "engine/nrbf/Codecs.hpp"

// Codecs for the engine's date-time, big integer and ordered map, written as
// the platform's DateTime, System.Numerics.BigInteger and Dictionary`2.
namespace engine::nrbf {

// ---------------------------------------------------------------- DateTime

// The game's times are local: a value of unspecified kind is stamped Local
// (the zero value stays 0); Utc and Local keep their kind.
inline uint64_t DateTimeToRaw(const DateTime& v) {
  // Only the ticks are tested, so a zero date is written as 0 whatever kind it carries.
  if (v.Ticks() == 0) return 0;
  if (v.Kind() == DateTimeKind::Unspecified) return static_cast<uint64_t>(v.Ticks()) | kDateTimeKindLocal;
  return v.Raw();
}

template <>
struct Codec<DateTime> {
  // The second static makes RegisterType run once, on the first call. Registering again would give
  // the type a new index, and writers use that index to find class records they have already
  // written.
  static const TypeInfo& Info() {
    static TypeInfo info = MakePrimitiveInfo(PrimitiveType::DateTime, "System.DateTime");
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  static void Write(StreamWriter& w, const DateTime& v) { w.out.U64(DateTimeToRaw(v)); }
  // The kind bits are masked off; ticks past the last representable instant are refused.
  static DateTime FromBits(uint64_t bits) {
    std::optional<DateTime> v = DateTime::TryFromRaw(bits);
    if (!v) throw FormatError("a date-time's ticks are beyond the largest date");
    return *v;
  }
  static void Read(Binder& b, const Value& v, DateTime& out, const Where& where) {
    if (v.kind != ValueKind::Primitive || v.primitive != PrimitiveType::DateTime) b.Mismatch(where, v, "a date-time");
    // Decodes here rather than through FromBits so that the error can name the member being read.
    std::optional<DateTime> d = DateTime::TryFromRaw(v.bits);
    if (!d) b.Fail(where, "the date-time's ticks are beyond the largest date");
    out = *d;
  }
};

// ---------------------------------------------------------------- BigInteger

template <>
struct Codec<BigInteger> {
  static const TypeInfo& Info() {
    // _sign is member 0 and _bits member 1; Write and Read both rely on this order.
    static TypeInfo info =
        MakeClassInfo("System.Numerics.BigInteger", LibraryKind::Numerics, TypeKind::BigInteger,
                      {{"_sign", &Codec<int32_t>::Info}, {"_bits", &Codec<std::shared_ptr<Array<uint32_t>>>::Info}});
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }

  // The platform's form: a value in (INT32_MIN, INT32_MAX] lives in _sign
  // alone; anything else is _sign -1 or 1 and the magnitude's 32-bit words,
  // least significant first.
  static bool FitsSign(mpz_srcptr z) { return mpz_cmp_si(z, INT32_MIN) > 0 && mpz_cmp_si(z, INT32_MAX) <= 0; }

  // For example 5 becomes _sign 5 and a null _bits, INT32_MIN becomes _sign -1 with the single
  // word 0x80000000, and -(2^32 + 1) becomes _sign -1 with the words 1, 1.
  static void Write(StreamWriter& w, const BigInteger& v) {
    mpz_srcptr z = v.mpz().get_mpz_t();
    w.BeginClass(Info(), w.NewValueId());
    if (FitsSign(z)) {
      w.out.I32(static_cast<int32_t>(mpz_get_si(z)));
      w.Null();
      return;
    }
    // Zero has already been handled by FitsSign, so this is -1 or 1, which is what Read demands
    // beside a _bits array.
    w.out.I32(mpz_sgn(z));
    // The array is a record of its own and cannot be put inside this one, so a forward reference
    // is written now and the words follow from the queue. The queue holds the address of v, not a
    // copy.
    int32_t id = w.NewId();
    w.Reference(id);
    w.Enqueue(&v, &WriteBits, id);
  }

  static void WriteBits(StreamWriter& w, const void* p, int32_t id) {
    mpz_srcptr z = static_cast<const BigInteger*>(p)->mpz().get_mpz_t();
    // GMP gives the exact bit count for base 2 and ignores the sign. A 33-bit magnitude gives (33
    // + 31) / 32 = 2 words, and the top word is never zero.
    size_t bits = mpz_sizeinbase(z, 2);
    size_t words = (bits + 31) / 32;
    w.out.Record(RecordType::ArraySinglePrimitive);
    w.out.I32(id);
    w.out.I32(static_cast<int32_t>(words));
    w.out.U8(static_cast<uint8_t>(PrimitiveType::UInt32));
    // Cuts each limb into 32-bit words. With 64-bit limbs, word 3 starts at bit 96: limb 1,
    // shifted right by 32. No word may straddle two limbs, so GMP_NUMB_BITS has to be a multiple
    // of 32.
    for (size_t i = 0; i < words; ++i) {
      mp_limb_t limb = mpz_getlimbn(z, static_cast<mp_size_t>(i * 32 / GMP_NUMB_BITS));
      w.out.U32(static_cast<uint32_t>(limb >> ((i * 32) % GMP_NUMB_BITS)));
    }
  }

  static void Read(Binder& b, const Value& v, BigInteger& out, const Where& where) {
    const TypeInfo& info = Info();
    const Object& object = b.ClassObject(v, info, where);
    const int32_t* map = b.MemberMap(object, info);
    std::span<const Value> values = b.doc.ValuesOf(object);
    int32_t sign = 0;
    // A map entry of -1 means the stream's class lacks that member; a missing _sign counts as 0.
    if (map[0] >= 0) Codec<int32_t>::Read(b, values[static_cast<size_t>(map[0])], sign, {&info, "_sign"});
    if (map[1] < 0 || values[static_cast<size_t>(map[1])].kind == ValueKind::Null) {
      out = BigInteger(sign);
      return;
    }
    const Object& bits = b.ArrayObject(values[static_cast<size_t>(map[1])], {&info, "_bits"});
    if (bits.kind != ObjectKind::PrimitiveArray || bits.elementPrimitive != PrimitiveType::UInt32)
      b.Fail({&info, "_bits"}, "expected an array of System.UInt32");
    // Beside a magnitude _sign carries nothing but the sign, so another number there would be
    // ambiguous.
    if (sign != 1 && sign != -1) b.Fail({&info, "_sign"}, "must be -1 or 1 when _bits is present");
    const uint8_t* data = b.doc.bytes.data() + bits.offset;
    size_t words = bits.length;
    // Drops zero words from the most significant end, so padding costs neither budget nor memory.
    // The words 7, 0, 0 shrink to one word. A small magnitude is accepted here although Write
    // would have put it in _sign.
    while (words > 0 && (data[words * 4 - 4] | data[words * 4 - 3] | data[words * 4 - 2] | data[words * 4 - 1]) == 0)
      --words;
    if (words == 0) b.Fail({&info, "_bits"}, "holds no non-zero word");
    // Several values may refer to the same array and each makes its own copy, so each one is
    // charged, and before GMP allocates.
    b.Charge(words * 4, where);
    mpz_class z;
    // Least significant word first, four bytes each, little-endian within a word whatever the
    // host's byte order, no unused bits. The import yields a magnitude, so the sign is applied
    // afterwards.
    mpz_import(z.get_mpz_t(), words, -1, 4, -1, 0, data);
    if (sign < 0) z = -z;
    out = BigInteger(std::move(z));
  }
};

// ---------------------------------------------------------------- Dictionary

// One entry of a saved dictionary; only the codec uses it.
template <class K, class V>
struct KeyValuePair {
  K key{};
  V value{};
};

template <class K, class V>
struct Codec<KeyValuePair<K, V>> {
  static const TypeInfo& Info() {
    // The key and value descriptions must exist first because their qualified names become part of
    // this type's name.
    static TypeInfo info = MakeKeyValuePairInfo(Codec<K>::Info(), &Codec<K>::Info, Codec<V>::Info(), &Codec<V>::Info);
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  // Takes key and value apart so that a map's entries can be written without copying them into a
  // pair.
  static void WriteEntry(StreamWriter& w, const K& key, const V& value) {
    w.BeginClass(Info(), w.NewValueId());
    Codec<K>::Write(w, key);
    Codec<V>::Write(w, value);
  }
  static void Write(StreamWriter& w, const KeyValuePair<K, V>& v) { WriteEntry(w, v.key, v.value); }
  static void Read(Binder& b, const Value& v, KeyValuePair<K, V>& out, const Where& where) {
    const TypeInfo& info = Info();
    const Object& object = b.ClassObject(v, info, where);
    const int32_t* map = b.MemberMap(object, info);
    std::span<const Value> values = b.doc.ValuesOf(object);
    if (map[0] >= 0) {
      Codec<K>::Read(b, values[static_cast<size_t>(map[0])], out.key, {&info, "key"});
    } else {
      // The dictionary reader reuses one pair for all its entries, so a missing member has to be
      // reset or it would keep what the previous entry left behind.
      out.key = K{};
    }
    if (map[1] >= 0) {
      Codec<V>::Read(b, values[static_cast<size_t>(map[1])], out.value, {&info, "value"});
    } else {
      out.value = V{};
    }
  }
};

// The smallest prime at least n (and at least 3): the bucket count a reader
// sizes its table with.
inline int32_t HashSizeFor(size_t n) {
  // Tries odd divisors up to the square root: 8 is even, 9 falls to 3, 10 is even, so n = 8 gives
  // 11. The result fits an int32_t for n up to INT32_MAX, which is itself prime; WriteBody refuses
  // larger maps.
  auto p = static_cast<uint64_t>(n < 3 ? 3 : n);
  for (;; ++p) {
    bool prime = p % 2 != 0;
    for (uint64_t d = 3; prime && d * d <= p; d += 2) prime = p % d != 0;
    if (prime) return static_cast<int32_t>(p);
  }
}

template <class K, class V>
struct Codec<std::shared_ptr<OrderedMap<K, V>>> {
  using Map = OrderedMap<K, V>;
  using Pair = KeyValuePair<K, V>;

  // ComparerId recognises a comparer by the address of this description, so there must be one per
  // key type.
  static const TypeInfo& ComparerInfo() {
    static TypeInfo info = MakeComparerInfo(Codec<K>::Info());
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }
  static const TypeInfo& Info() {
    static TypeInfo info = MakeDictionaryInfo(Codec<K>::Info(), &Codec<K>::Info, Codec<V>::Info(), &Codec<V>::Info,
                                              &ComparerInfo, &Codec<std::shared_ptr<Array<Pair>>>::Info);
    static const TypeInfo& registered = RegisterType(info);
    return registered;
  }

  static void WriteBody(StreamWriter& w, const Map& map, int32_t id) {
    // Guards the narrowing to int32_t here and in WritePairs.
    if (map.size() > INT32_MAX) throw FormatError("a dictionary to save is too large");
    auto count = static_cast<int32_t>(map.size());
    // Like the platform, an empty dictionary has no KeyValuePairs and a zero HashSize.
    w.BeginClass(Info(), id, count == 0 ? 3 : 4);
    w.out.I32(count);  // Version
    w.Reference(w.ComparerId(ComparerInfo()));
    w.out.I32(count == 0 ? 0 : HashSizeFor(map.size()));
    // The short record declared three members, so a fourth value would be taken for the start of
    // the next record.
    if (count == 0) return;
    int32_t pairs = w.NewId();
    w.Reference(pairs);
    w.Enqueue(&map, &WritePairs, pairs);
  }

  static void WritePairs(StreamWriter& w, const void* p, int32_t id) {
    const Map& map = *static_cast<const Map*>(p);
    // Pairs belong to the core library, so this writes no library record, and the class name below
    // needs no library id after it.
    MemberType declared = w.DeclaredType(Codec<Pair>::Info());
    w.CountElements(static_cast<uint32_t>(map.size()));
    w.out.Record(RecordType::BinaryArray);
    w.out.I32(id);
    w.out.U8(static_cast<uint8_t>(BinaryArrayType::Single));
    w.out.I32(1);
    w.out.I32(static_cast<int32_t>(map.size()));
    w.out.U8(static_cast<uint8_t>(declared.binary));
    w.out.Lps(declared.className);
    for (const auto& [key, value] : map) Codec<Pair>::WriteEntry(w, key, value);
  }

  static void Write(StreamWriter& w, const std::shared_ptr<Map>& v) {
    if (!v) return w.Null();
    // A map held by several pointers is queued the first time it is met; later holders write a
    // reference to the same id.
    auto [id, fresh] = w.Identify(v.get());
    if (fresh)
      w.Enqueue(
          v.get(),
          [](StreamWriter& sw, const void* p, int32_t oid) { WriteBody(sw, *static_cast<const Map*>(p), oid); }, id);
    w.Reference(id);
  }

  static void Read(Binder& b, const Value& v, std::shared_ptr<Map>& out, const Where& where) {
    if (v.kind == ValueKind::Null) {
      out = nullptr;
      return;
    }
    const TypeInfo& info = Info();
    const Object& object = b.ClassObject(v, info, where);
    ReadShared(b, v, out, info, where, [&](Map& map) {
      const int32_t* members = b.MemberMap(object, info);
      // Version, Comparer and HashSize only matter to the platform's own table.
      if (members[3] < 0) return;
      // Index 3 is KeyValuePairs. Whether it is absent, as in an empty dictionary, or null, the
      // map stays as it was given.
      const Value& pairsValue = b.doc.ValuesOf(object)[static_cast<size_t>(members[3])];
      if (pairsValue.kind == ValueKind::Null) return;
      const Where at{&info, "KeyValuePairs"};
      const Object& pairs = b.ArrayObject(pairsValue, at);
      if (pairs.kind != ObjectKind::ObjectArray) b.Mismatch(at, pairsValue, "an array of key/value pairs");
      // Charged for the full element count before any entry is inserted, so a short run of records
      // cannot stand for an unbounded table.
      b.Charge(size_t{pairs.length} * sizeof(typename Map::value_type), at);
      Pair entry;
      b.ForEachElement(pairs, pairs.length, [&](const Value& e) {
        // A null element fails here, because a pair is a structure and ClassObject accepts nothing
        // but an object of its class.
        Codec<Pair>::Read(b, e, entry, at);
        if (!map.TryEmplace(entry.key, std::move(entry.value)).second) b.Fail(at, "a key appears twice");
      });
    });
  }
};

}  // namespace engine::nrbf
