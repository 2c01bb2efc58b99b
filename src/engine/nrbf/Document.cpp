/*
 * Turns the bytes of an object-graph stream into a Document and holds the text helpers for library
 * names, type names and UTF-8. Parse makes an empty Document and hands it to a Parser, which walks
 * the bytes once, recursing where an object is written inside another. Values gather on a shared
 * scratch stack and move to the document when their object is complete. References stay as ids
 * until the end record, when Finish turns them into object indexes. Names and text are not copied:
 * the document keeps views or offsets into the input.
 */
#include "engine/nrbf/Document.hpp"

#include "engine/nrbf/detail/FlatMap.hpp"

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

namespace {

std::string At(size_t offset, std::string_view what) {
  std::string s = "at byte ";
  s += std::to_string(offset);
  s += ": ";
  s += what;
  return s;
}

// Object, metadata and library ids to their indexes.
class IdMap {
 public:
  // Marks an absent key, so no stored index may equal it.
  static constexpr uint32_t kMissing = UINT32_MAX;
  bool Insert(int32_t key, uint32_t value) { return map_.Insert(key, value).second; }
  uint32_t Find(int32_t key) const {
    const uint32_t* v = map_.Find(key);
    return v ? *v : kMissing;
  }

 private:
  detail::FlatMap<int32_t, uint32_t> map_;
};

// One pass over one stream. The limits and the document are held by reference and must outlive the
// parser.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, const Limits& limits, Document& doc)
      : begin_(bytes.data()), p_(bytes.data()), end_(bytes.data() + bytes.size()), limits_(limits), doc_(doc) {}

  // Only libraries, objects and the end record may stand at this level. Nulls, references and
  // typed primitives need an enclosing object and fail here.
  void Run() {
    ReadHeader();
    for (;;) {
      // Taken before the type byte, so that errors name the first byte of the record.
      size_t at = Offset();
      auto type = static_cast<RecordType>(U8());
      CountRecord(at);
      switch (type) {
        case RecordType::MessageEnd:
          doc_.endOffset = Offset();
          Finish();
          return;
        case RecordType::BinaryLibrary:
          ReadLibrary(at);
          break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          // The returned index is not needed here, since a top-level object is reached through its
          // id.
          ReadObject(type, at, 0);
          break;
        default:
          Fail(at, "record kind " + std::to_string(static_cast<int>(type)) + " is not allowed between objects");
      }
    }
  }

 private:
  [[noreturn]] void Fail(size_t offset, std::string_view what) { throw FormatError(At(offset, what)); }
  size_t Offset() const { return static_cast<size_t>(p_ - begin_); }
  size_t Remaining() const { return static_cast<size_t>(end_ - p_); }
  // Compares with the bytes left instead of forming p_ + n, which could point past the end of the
  // input.
  void Need(size_t n) {
    if (Remaining() < n) Fail(Offset(), "the stream ends inside a record");
  }
  uint8_t U8() {
    Need(1);
    return *p_++;
  }
  // Copies with memcpy because records are not aligned in the stream.
  int32_t I32() {
    Need(4);
    uint32_t v;
    std::memcpy(&v, p_, 4);
    p_ += 4;
    return static_cast<int32_t>(v);
  }
  // Size must be 1 to 8. Unread high bytes stay zero and signed values are not extended: an Int16
  // of -1 gives 0xFFFF.
  uint64_t Raw(int size) {
    Need(static_cast<size_t>(size));
    uint64_t v = 0;
    std::memcpy(&v, p_, static_cast<size_t>(size));  // little-endian host
    p_ += size;
    return v;
  }

  // A count equal to the limit still passes. The header counts as one, so a limit of 3 leaves room
  // for one object and the end record.
  void CountRecord(size_t at) {
    if (++records_ > limits_.maxRecords)
      Fail(at, "more records than the limit of " + std::to_string(limits_.maxRecords));
  }

  // A length-prefixed UTF-8 string: returns its offset and length.
  std::pair<uint32_t, uint32_t> Lps() {
    size_t at = Offset();
    uint32_t length = 0;
    // Seven bits per byte, lowest group first, with the top bit set while more follow: AC 02 gives
    // 0x2C + (2 << 7) = 300.
    for (int i = 0;; ++i) {
      uint8_t b = U8();
      if (i == 4) {
        // The fifth byte supplies bits 28 to 30 only. The same test refuses a further continuation
        // bit, so the loop ends here at the latest.
        if (b > 0x07) Fail(at, "string length does not fit in 31 bits");
        length |= static_cast<uint32_t>(b) << 28;
        break;
      }
      length |= static_cast<uint32_t>(b & 0x7f) << (7 * i);
      if (!(b & 0x80)) break;
    }
    // Must come before the view is built, so that the UTF-8 check reads only bytes of the input.
    if (length > Remaining())
      Fail(at, "string length " + std::to_string(length) + " is larger than the remaining bytes");
    auto offset = static_cast<uint32_t>(Offset());
    std::string_view text(reinterpret_cast<const char*>(p_), length);
    if (!IsValidUtf8(text)) Fail(at, "string is not valid UTF-8");
    p_ += length;
    return {offset, length};
  }
  // The view points into the input through doc_.bytes, which Parse sets before it runs the parser.
  std::string_view LpsView() {
    auto [offset, length] = Lps();
    return doc_.Text(offset, length);
  }

  // Reads a count and refuses one that the remaining bytes cannot hold, before the caller loops
  // over it. With 10 bytes left and 2 bytes each, 5 passes and 6 fails. A minBytesEach of 0 skips
  // that test: array lengths use it, because a short run of nulls can stand for many elements.
  int32_t Count(std::string_view what, size_t minBytesEach) {
    size_t at = Offset();
    int32_t n = I32();
    if (n < 0) Fail(at, std::string(what) + " is negative");
    if (minBytesEach && static_cast<size_t>(n) > Remaining() / minBytesEach)
      Fail(at, std::string(what) + " " + std::to_string(n) + " is larger than the remaining bytes");
    return n;
  }

  void ReadHeader() {
    if (Remaining() == 0) Fail(0, "the stream is empty");
    if (U8() != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      Fail(0, "the stream does not start with a header");
    doc_.rootId = I32();
    I32();  // header id: used only by remoting messages
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0) Fail(1, "unsupported format version");
    // The header is read outside the loop in Run, so it is counted here.
    records_ = 1;
  }

  void ReadLibrary(size_t at) {
    int32_t id = I32();
    std::string_view name = LpsView();
    // Id 0 is refused because a class with library id 0 belongs to the core library. The map takes
    // the current size as index, so this must come before the push_back.
    if (id == 0 || !libraries_.Insert(id, static_cast<uint32_t>(doc_.libraries.size())))
      Fail(at, "library id " + std::to_string(id) + " is invalid or repeated");
    doc_.libraries.push_back({id, name});
  }

  // Enters an object under its id for Finish to look up. Id 0 is refused, negative ids are
  // accepted.
  void RegisterObject(size_t at, int32_t id, uint32_t index) {
    if (id == 0 || !objectIds_.Insert(id, index))
      Fail(at, "object id " + std::to_string(id) + " is invalid or repeated");
  }

  // Reads what follows a binary type code: a primitive code, a class name, a class name with
  // library id, or nothing. It must consume exactly that much, or the next read starts at the
  // wrong byte. The library id is stored without a look-up.
  MemberType ReadAdditionalInfo(BinaryType bt, size_t at) {
    MemberType t;
    t.binary = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = static_cast<PrimitiveType>(U8());
        if (!IsValuePrimitive(t.primitive))
          Fail(at, "invalid primitive type " + std::to_string(static_cast<int>(t.primitive)));
        break;
      case BinaryType::SystemClass:
        t.className = LpsView();
        break;
      case BinaryType::Class:
        t.className = LpsView();
        t.libraryId = I32();
        break;
      case BinaryType::String:
      case BinaryType::Object:
      case BinaryType::ObjectArray:
      case BinaryType::StringArray:
        break;
      default:
        Fail(at, "invalid binary type " + std::to_string(static_cast<int>(bt)));
    }
    return t;
  }

  // Reads the id, the class name, the member names, the types if present and the library id if
  // present, in stream order. Returns an index into metas and hands the object id back through id.
  uint32_t ReadClassMeta(RecordType type, size_t at, int32_t& id) {
    id = I32();
    ClassMeta meta;
    meta.id = id;
    meta.name = LpsView();
    // Every member takes at least one byte for its name and one for its value.
    int32_t count = Count("member count", 2);
    // No other class is read before this one is complete, so its members form one unbroken range
    // from here.
    meta.firstMember = static_cast<uint32_t>(doc_.members.size());
    meta.memberCount = static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) doc_.members.push_back({LpsView(), MemberType{}});
    meta.hasTypes = type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
    if (meta.hasTypes) {
      Need(static_cast<size_t>(count));
      // All type codes come first, then the additional information of each member in turn. The
      // cursor jumps over the codes and types points back at them. For an Int32 and a String
      // member the codes are 00 01, followed by the single byte 08 for Int32.
      const uint8_t* types = p_;
      p_ += count;
      for (int32_t i = 0; i < count; ++i)
        doc_.members[meta.firstMember + i].type = ReadAdditionalInfo(static_cast<BinaryType>(types[i]), at);
    }
    // System classes carry no library id and keep the default 0.
    if (type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers) {
      size_t libAt = Offset();
      meta.libraryId = I32();
      if (libraries_.Find(meta.libraryId) == IdMap::kMissing)
        Fail(libAt, "class " + std::string(meta.name) + " names library id " + std::to_string(meta.libraryId) +
                        " that was not defined before");
    }
    auto index = static_cast<uint32_t>(doc_.metas.size());
    doc_.metas.push_back(meta);
    // Done before the caller reads the member values, so an object nested in the first instance
    // can already share this metadata. An id of 0 passes here and is refused by RegisterObject.
    if (!metaIds_.Insert(id, index)) Fail(at, "object id " + std::to_string(id) + " is repeated");
    return index;
  }

  // Reads one record that has an object id; returns its object index.
  uint32_t ReadObject(RecordType type, size_t at, uint32_t depth) {
    // Top-level records have depth 0 and each nesting adds 1, so a limit of 64 accepts depth 64.
    // This also bounds the recursion through ReadValue.
    if (depth > limits_.maxDepth) Fail(at, "records nest deeper than the limit of " + std::to_string(limits_.maxDepth));
    // This index holds only if the object is pushed before any nested object is read. The cases
    // below therefore push first, then read members or elements and reach the object by index,
    // since nested pushes can move the vector.
    auto index = static_cast<uint32_t>(doc_.objects.size());
    Object obj;
    switch (type) {
      case RecordType::ClassWithId: {
        obj.id = I32();
        size_t metaAt = Offset();
        int32_t metaId = I32();
        // Only records that carry metadata are in metaIds_, so the id of a string, an array or
        // another ClassWithId object is not found.
        uint32_t meta = metaIds_.Find(metaId);
        if (meta == IdMap::kMissing) Fail(metaAt, "metadata id " + std::to_string(metaId) + " was not defined before");
        obj.meta = meta;
        doc_.objects.push_back(obj);
        RegisterObject(at, obj.id, index);
        ReadMembers(index, depth);
        break;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: {
        int32_t id = 0;
        obj.meta = ReadClassMeta(type, at, id);
        obj.id = id;
        doc_.objects.push_back(obj);
        RegisterObject(at, obj.id, index);
        ReadMembers(index, depth);
        break;
      }
      case RecordType::BinaryObjectString: {
        obj.id = I32();
        obj.kind = ObjectKind::String;
        auto [offset, length] = Lps();
        obj.offset = offset;
        obj.length = length;
        doc_.objects.push_back(obj);
        RegisterObject(at, obj.id, index);
        break;
      }
      case RecordType::ArraySinglePrimitive: {
        obj.id = I32();
        int32_t length = Count("array length", 0);
        auto prim = static_cast<PrimitiveType>(U8());
        if (!IsValuePrimitive(prim)) Fail(at, "invalid primitive type " + std::to_string(static_cast<int>(prim)));
        ReadPrimitiveElements(obj, prim, static_cast<uint32_t>(length), at);
        doc_.objects.push_back(obj);
        RegisterObject(at, obj.id, index);
        break;
      }
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        obj.id = I32();
        int32_t length = Count("array length", 0);
        obj.kind = ObjectKind::ObjectArray;
        // The element type is only recorded. ReadElements accepts any value record, whatever type
        // is declared.
        obj.elementType.binary = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        doc_.objects.push_back(obj);
        RegisterObject(at, obj.id, index);
        ReadElements(index, static_cast<uint32_t>(length), at, depth);
        break;
      }
      case RecordType::BinaryArray:
        ReadBinaryArray(index, at, depth);
        break;
      default:
        Fail(at, "record kind " + std::to_string(static_cast<int>(type)) + " is not an object");
    }
    return index;
  }

  // Leaves the elements in the input and stores only where they start and how many there are.
  // Nothing goes into values, and the element limit is not charged.
  void ReadPrimitiveElements(Object& obj, PrimitiveType prim, uint32_t length, size_t at) {
    obj.kind = ObjectKind::PrimitiveArray;
    obj.elementPrimitive = prim;
    obj.length = length;
    obj.offset = static_cast<uint32_t>(Offset());
    int size = PrimitiveSize(prim);
    if (size != 0) {
      // Dividing the bytes left avoids an overflowing product: 20 bytes hold at most 2 elements of
      // 8 bytes.
      if (length > Remaining() / static_cast<size_t>(size))
        Fail(at, "array length " + std::to_string(length) + " is larger than the remaining bytes");
      p_ += static_cast<size_t>(length) * static_cast<size_t>(size);
      return;
    }
    // A variable-width element takes at least one byte, so a longer array cannot fit. The loop
    // then checks each element and finds the end.
    if (length > Remaining())
      Fail(at, "array length " + std::to_string(length) + " is larger than the remaining bytes");
    for (uint32_t i = 0; i < length; ++i) SkipVariablePrimitive(prim);
  }

  // Char (one UTF-8 character) and Decimal (its text); returns offset and length.
  std::pair<uint32_t, uint32_t> SkipVariablePrimitive(PrimitiveType prim) {
    if (prim == PrimitiveType::Decimal) return Lps();
    size_t at = Offset();
    uint8_t lead = U8();
    // The high bits of the lead byte give the length: C3 matches 110 and means 2 bytes, while a
    // lone continuation byte such as 80 gives 0.
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
    if (n == 0) Fail(at, "invalid UTF-8 character");
    Need(n - 1);
    // U8 has already passed the lead byte, so the character starts one byte back.
    std::string_view ch(reinterpret_cast<const char*>(p_ - 1), n);
    if (!IsValidUtf8(ch)) Fail(at, "invalid UTF-8 character");
    p_ += n - 1;
    return {static_cast<uint32_t>(at), static_cast<uint32_t>(n)};
  }

  // Fixed-width values keep their bytes in bits. Char and Decimal keep the text offset there and
  // the text length in count.
  Value ReadPrimitiveValue(PrimitiveType prim) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.primitive = prim;
    int size = PrimitiveSize(prim);
    if (size != 0) {
      v.bits = Raw(size);
    } else {
      auto [offset, length] = SkipVariablePrimitive(prim);
      v.bits = offset;
      v.count = length;
    }
    return v;
  }

  void ReadBinaryArray(uint32_t index, size_t at, uint32_t depth) {
    Object obj;
    obj.id = I32();
    auto arrayType = static_cast<BinaryArrayType>(U8());
    if (static_cast<uint8_t>(arrayType) > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
      Fail(at, "invalid array kind " + std::to_string(static_cast<int>(arrayType)));
    // Each dimension has a 4-byte length of its own, which bounds the rank.
    int32_t rank = Count("array rank", 4);
    if (rank == 0) Fail(at, "array rank is 0");
    uint64_t total = 1;
    for (int32_t i = 0; i < rank; ++i) {
      int32_t length = Count("array length", 0);
      total *= static_cast<uint64_t>(length);
      // Checked after every factor: the product so far is below 2^32 and a length below 2^31, so
      // 64 bits cannot overflow. Lengths 3 and 4 give 12 elements, and a zero length makes the
      // total 0.
      if (total > UINT32_MAX) Fail(at, "array has too many elements");
    }
    bool offsets = arrayType == BinaryArrayType::SingleOffset || arrayType == BinaryArrayType::JaggedOffset ||
                   arrayType == BinaryArrayType::RectangularOffset;
    bool zeroBased = true;
    // I32() stands first in the condition so that every lower bound is consumed, even after a
    // nonzero one.
    if (offsets)
      for (int32_t i = 0; i < rank; ++i) zeroBased = I32() == 0 && zeroBased;
    obj.plainArray = rank == 1 && zeroBased && arrayType != BinaryArrayType::Rectangular &&
                     arrayType != BinaryArrayType::RectangularOffset;
    MemberType element = ReadAdditionalInfo(static_cast<BinaryType>(U8()), at);
    auto length = static_cast<uint32_t>(total);
    // Primitive elements are written bare, without records. Every other element type, arrays of
    // primitives included, is read as value records.
    if (element.binary == BinaryType::Primitive) {
      ReadPrimitiveElements(obj, element.primitive, length, at);
      doc_.objects.push_back(obj);
      RegisterObject(at, obj.id, index);
      return;
    }
    obj.kind = ObjectKind::ObjectArray;
    obj.elementType = element;
    doc_.objects.push_back(obj);
    RegisterObject(at, obj.id, index);
    ReadElements(index, length, at, depth);
  }

  void ReadElements(uint32_t index, uint32_t length, size_t at, uint32_t depth) {
    // elements_ never exceeds the limit, so the subtraction cannot wrap. The declared length is
    // charged before any element is read.
    if (length > limits_.maxElements - elements_)
      Fail(at, "array length " + std::to_string(length) + " is beyond the element limit");
    elements_ += length;
    // Entries below mark belong to enclosing objects that are still being read.
    size_t mark = scratch_.size();
    uint32_t filled = 0;
    // Counts elements, not entries. For length 5, a string, a run of 3 nulls and a reference bring
    // filled to 1, 4 and 5 but push three values.
    while (filled < length) {
      Value v = ReadValue(depth + 1, true);
      if (v.kind == ValueKind::NullRun) {
        if (v.count > length - filled) Fail(Offset(), "a run of nulls goes past the end of its array");
        filled += v.count;
      } else {
        ++filled;
      }
      scratch_.push_back(v);
    }
    Commit(index, mark, length);
  }

  void ReadMembers(uint32_t index, uint32_t depth) {
    const ClassMeta& meta = doc_.metas[doc_.objects[index].meta];
    // Copied out because reading a nested class can grow metas and leave the meta reference
    // dangling.
    uint32_t count = meta.memberCount;
    uint32_t first = meta.firstMember;
    bool hasTypes = meta.hasTypes;
    size_t mark = scratch_.size();
    for (uint32_t i = 0; i < count; ++i) {
      const MemberType& t = doc_.members[first + i].type;
      // A primitive with a declared type is written as bare bytes. Without types it comes as a
      // record that names its own type.
      if (hasTypes && t.binary == BinaryType::Primitive) {
        scratch_.push_back(ReadPrimitiveValue(t.primitive));
      } else {
        scratch_.push_back(ReadValue(depth + 1, false));
      }
    }
    Commit(index, mark, count);
  }

  // Moves the values gathered for one object from the scratch stack into
  // their final contiguous place; nested objects committed theirs first.
  void Commit(uint32_t index, size_t mark, uint32_t length) {
    Object& obj = doc_.objects[index];
    obj.first = static_cast<uint32_t>(doc_.values.size());
    obj.count = static_cast<uint32_t>(scratch_.size() - mark);
    // For an array with null runs, length is larger than count. A class keeps length 0.
    if (obj.kind == ObjectKind::ObjectArray) obj.length = length;
    doc_.values.insert(doc_.values.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(mark), scratch_.end());
    scratch_.resize(mark);
  }

  // A member or element written as a record.
  Value ReadValue(uint32_t depth, bool inArray) {
    for (;;) {
      size_t at = Offset();
      auto type = static_cast<RecordType>(U8());
      CountRecord(at);
      Value v;
      switch (type) {
        case RecordType::BinaryLibrary:
          ReadLibrary(at);
          continue;
        case RecordType::ObjectNull:
          return v;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
          if (!inArray) Fail(at, "a run of nulls outside an array");
          v.kind = ValueKind::NullRun;
          if (type == RecordType::ObjectNullMultiple256) {
            v.count = U8();
          } else {
            int32_t n = I32();
            if (n < 0) Fail(at, "negative null count");
            v.count = static_cast<uint32_t>(n);
          }
          // A run of zero would add an entry without bringing ReadElements any closer to its
          // length.
          if (v.count == 0) Fail(at, "a run of zero nulls");
          return v;
        }
        case RecordType::MemberReference:
          v.kind = ValueKind::Reference;
          // Passing through uint32_t keeps the high half of bits zero for negative ids; Finish
          // casts back to get the same id.
          v.bits = static_cast<uint32_t>(I32());
          if (v.bits == 0) Fail(at, "reference to object id 0");
          return v;
        case RecordType::MemberPrimitiveTyped: {
          auto prim = static_cast<PrimitiveType>(U8());
          if (!IsValuePrimitive(prim)) Fail(at, "invalid primitive type " + std::to_string(static_cast<int>(prim)));
          return ReadPrimitiveValue(prim);
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
          v.kind = ValueKind::Object;
          // The same form that Finish gives to references, so readers need not tell an inline
          // object from a referenced one.
          v.count = ReadObject(type, at, depth);
          return v;
        default:
          Fail(at, "record kind " + std::to_string(static_cast<int>(type)) + " is not allowed as a value");
      }
    }
  }

  // Waits for the end record because a reference may name an object that comes later. A reference
  // to id 7, registered at index 3, becomes an Object value with count 3 and bits 0.
  void Finish() {
    for (Value& v : doc_.values) {
      if (v.kind != ValueKind::Reference) continue;
      auto id = static_cast<int32_t>(static_cast<uint32_t>(v.bits));
      uint32_t index = objectIds_.Find(id);
      if (index == IdMap::kMissing)
        throw FormatError("reference to object id " + std::to_string(id) + ", which the stream does not hold");
      v.kind = ValueKind::Object;
      v.count = index;
      v.bits = 0;
    }
    // The root is found by id and need not be the first object. A root id of 0 fails, as no object
    // can have it.
    doc_.root = objectIds_.Find(doc_.rootId);
    if (doc_.root == IdMap::kMissing)
      throw FormatError("the root object id " + std::to_string(doc_.rootId) + " is not in the stream");
  }

  // begin_ <= p_ <= end_ holds throughout; every advance of p_ follows a check of the bytes left.
  const uint8_t* begin_;
  const uint8_t* p_;
  const uint8_t* end_;
  const Limits& limits_;
  Document& doc_;
  uint32_t records_ = 0;
  uint32_t elements_ = 0;
  // An object whose record carries metadata is in both this map and metaIds_, under the same id.
  IdMap objectIds_;
  IdMap metaIds_;
  IdMap libraries_;
  std::vector<Value> scratch_;
};

}  // namespace

Document Document::Parse(std::span<const uint8_t> bytes, const Limits& limits) {
  Document doc;
  // Must be set before Run, because the parser takes names through doc.Text.
  doc.bytes = bytes;
  // A first guess from the input size, capped; the vectors grow with the records read.
  size_t guess = std::min<size_t>(bytes.size() / 8, size_t{1} << 16);
  doc.objects.reserve(guess / 2 + 4);
  doc.values.reserve(guess + 4);
  // If this throws, the half-filled document is dropped with it.
  Parser(bytes, limits, doc).Run();
  return doc;
}

// Gives an empty view both for id 0 and for an id that no library record defined.
std::string_view Document::LibraryName(int32_t libraryId) const {
  if (libraryId == 0) return {};
  for (const Library& l : libraries)
    if (l.id == libraryId) return l.name;
  return {};
}

std::string_view SimpleLibraryName(std::string_view library) {
  size_t comma = library.find(',');
  // Without a comma, find returns npos and the whole text is taken. The result is a view into the
  // argument.
  std::string_view s = library.substr(0, comma);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string NormalizeTypeName(std::string_view name, GameTypeTest isGameType, const void* context) {
  // Brackets at even depth hold one assembly-qualified argument; at odd depth
  // they hold the argument list or an array rank.
  std::string out;
  out.reserve(name.size());
  std::vector<size_t> argStart;  // where the argument opened at each even depth begins in out
  int depth = 0;
  size_t i = 0;
  while (i < name.size()) {
    char c = name[i];
    // Only commas at even depth start an assembly name. Those at depth 0 or odd depth separate
    // arguments or array dimensions, as in [,], and are copied.
    if (c == '[') {
      ++depth;
      if (depth % 2 == 0) {
        argStart.resize(static_cast<size_t>(depth / 2));
        // The bracket itself is appended further down, so the argument starts one past the current
        // end. In List`1[[A.B, Lib]] out holds 7 characters here and the start is 8. A later
        // argument at the same depth overwrites the entry.
        argStart.back() = out.size() + 1;
      }
    } else if (c == ']') {
      // A stray closing bracket is kept as text: it opens no argument.
      if (depth > 0) --depth;
    } else if (c == ',' && depth > 0 && depth % 2 == 0) {
      // Keep the assembly's simple name, drop the rest up to this argument's ']'.
      size_t j = i + 1;
      while (j < name.size() && name[j] == ' ') ++j;
      size_t start = j;
      while (j < name.size() && name[j] != ',' && name[j] != ']') ++j;
      size_t stop = j;
      while (stop > start && name[stop - 1] == ' ') --stop;
      const size_t at = static_cast<size_t>(depth / 2) <= argStart.size() ? argStart[depth / 2 - 1] : out.size();
      out += ", ";
      // The length leaves out the separator just added, so the test sees only the argument's name.
      // Generic arguments inside it have already been normalized in out.
      if (isGameType && isGameType(context, std::string_view(out).substr(at, out.size() - 2 - at))) {
        out.append(SimpleLibraryName(kGameLibrary));
      } else {
        out.append(name.substr(start, stop - start));
      }
      while (j < name.size() && name[j] != ']') ++j;
      // Stops on the closing bracket, not past it, so the next pass lowers depth and copies it.
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

bool IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    uint8_t c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if ((c >> 5) == 0x6) {
      len = 2;
      cp = c & 0x1f;
    } else if ((c >> 4) == 0xe) {
      len = 3;
      cp = c & 0x0f;
    } else if ((c >> 3) == 0x1e) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The sequence would run past the end of the text.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3f);
    }
    // Smallest code point for each length, indexed by len. It refuses overlong forms: C0 80
    // decodes to 0, below 0x80. ED A0 80 decodes to 0xD800 and falls to the surrogate test.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += len;
  }
  return true;
}

}  // namespace engine::nrbf
