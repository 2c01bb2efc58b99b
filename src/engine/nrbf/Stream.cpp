/*
 * Builds the descriptions of saved types, writes object graphs as records and matches the classes
 * of a parsed stream to those descriptions. Type names and indexes live in process-wide tables
 * under one mutex, while a Registry holds what can be reached from one root type. A StreamWriter
 * goes through Reset, Header, the root's body, Drain and End in that order: bodies refer to
 * objects by id and queue them, and Drain writes the queue until nothing is left. A Binder
 * resolves each class record when it is constructed, then serves the codecs with checked objects,
 * member positions and a shared expansion budget.
 */
#include "engine/nrbf/Stream.hpp"

#include "engine/nrbf/Codecs.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace engine::nrbf {

namespace {

// Function-local statics are built on first use, so a type can be registered even while other
// static objects are still being initialised.
std::mutex& KnownMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<std::string>& KnownNames() {
  static std::unordered_set<std::string> names;
  return names;
}
uint32_t g_nextTypeIndex = 0;  // guarded by KnownMutex

// Each argument gets its own brackets because a qualified name itself contains commas. With
// arguments qualified as A and B, the name X becomes X[[A],[B]].
std::string Generic(std::string_view name, std::initializer_list<const TypeInfo*> args) {
  std::string s(name);
  s += '[';
  bool first = true;
  for (const TypeInfo* a : args) {
    if (!first) s += ',';
    first = false;
    s += '[';
    s += a->qualified;
    s += ']';
  }
  s += ']';
  return s;
}

// Has to run after name and library are set, since both derived names are computed here once and
// not updated later.
void Finish(TypeInfo& t) {
  t.normalized = NormalizeTypeName(t.name);
  t.qualified = t.name + ", " + std::string(LibraryFullName(t.library));
}

// Both sides are reduced by SimpleLibraryName before comparing, so the full names need not be
// identical.
LibraryKind LibraryOf(std::string_view libraryName) {
  std::string_view simple = SimpleLibraryName(libraryName);
  if (simple == SimpleLibraryName(kGameLibrary)) return LibraryKind::Game;
  if (simple == SimpleLibraryName(kNumericsLibrary)) return LibraryKind::Numerics;
  if (simple == SimpleLibraryName(kCoreLibrary)) return LibraryKind::Core;
  throw FormatError("unknown library '" + std::string(libraryName) + "'");
}

}  // namespace

std::string_view LibraryFullName(LibraryKind library) {
  switch (library) {
    case LibraryKind::Game:
      return kGameLibrary;
    case LibraryKind::Numerics:
      return kNumericsLibrary;
    case LibraryKind::Core:
      break;
  }
  return kCoreLibrary;
}

// The library keeps its default, Core, which Finish then puts into the qualified name.
TypeInfo MakePrimitiveInfo(PrimitiveType primitive, std::string_view systemName) {
  TypeInfo t;
  t.kind = TypeKind::Primitive;
  t.primitive = primitive;
  t.name = systemName;
  Finish(t);
  return t;
}

TypeInfo MakeStringInfo() {
  TypeInfo t;
  t.kind = TypeKind::String;
  t.name = "System.String";
  Finish(t);
  return t;
}

TypeInfo MakeClassInfo(std::string_view name, LibraryKind library, TypeKind kind, std::vector<MemberDecl> members) {
  TypeInfo t;
  t.kind = kind;
  t.library = library;
  t.name = name;
  t.members = std::move(members);
  Finish(t);
  return t;
}

// The element is passed twice for a reason: its description is needed now for the name, while the
// getter is kept so that the type graph can be walked later.
TypeInfo MakeListInfo(const TypeInfo& element, TypeGetter elementGetter, TypeGetter itemsArray) {
  TypeInfo t;
  t.kind = TypeKind::List;
  t.name = Generic("System.Collections.Generic.List`1", {&element});
  t.element = elementGetter;
  t.members = {{"_items", itemsArray}, {"_size", &Codec<int32_t>::Info}, {"_version", &Codec<int32_t>::Info}};
  Finish(t);
  return t;
}

TypeInfo MakeArrayInfo(const TypeInfo& element, TypeGetter elementGetter) {
  TypeInfo t;
  t.kind = TypeKind::Array;
  // An array belongs to its element's library. DeclaredType depends on this to name the game
  // library for an array of game classes.
  t.library = element.library;
  t.name = element.name + "[]";
  t.element = elementGetter;
  Finish(t);
  return t;
}

TypeInfo MakeKeyValuePairInfo(const TypeInfo& key, TypeGetter keyGetter, const TypeInfo& value,
                              TypeGetter valueGetter) {
  TypeInfo t;
  t.kind = TypeKind::KeyValuePair;
  t.name = Generic("System.Collections.Generic.KeyValuePair`2", {&key, &value});
  t.element = keyGetter;
  t.value = valueGetter;
  t.members = {{"key", keyGetter}, {"value", valueGetter}};
  Finish(t);
  return t;
}

TypeInfo MakeComparerInfo(const TypeInfo& key) {
  // The platform's default comparer for the key type; any of its comparer
  // classes for that key is accepted on reading.
  static constexpr std::string_view kGenericComparer = "System.Collections.Generic.GenericEqualityComparer`1";
  static constexpr std::string_view kEnumComparer = "System.Collections.Generic.EnumEqualityComparer`1";
  static constexpr std::string_view kObjectComparer = "System.Collections.Generic.ObjectEqualityComparer`1";
  TypeInfo t;
  t.kind = TypeKind::Comparer;
  // An enum key is written with the enum comparer and other keys with the generic one. All three
  // names go into aliases, so a stream that uses the object comparer for the same key still binds
  // to this description.
  t.name = Generic(key.kind == TypeKind::Enum ? kEnumComparer : kGenericComparer, {&key});
  for (std::string_view n : {kGenericComparer, kEnumComparer, kObjectComparer})
    t.aliases.push_back(NormalizeTypeName(Generic(n, {&key})));
  Finish(t);
  return t;
}

TypeInfo MakeDictionaryInfo(const TypeInfo& key, TypeGetter keyGetter, const TypeInfo& value, TypeGetter valueGetter,
                            TypeGetter comparer, TypeGetter pairArray) {
  TypeInfo t;
  t.kind = TypeKind::Dictionary;
  t.name = Generic("System.Collections.Generic.Dictionary`2", {&key, &value});
  t.element = keyGetter;
  t.value = valueGetter;
  // An empty dictionary is written without its last member, as the platform does.
  t.members = {{"Version", &Codec<int32_t>::Info},
               {"Comparer", comparer},
               {"HashSize", &Codec<int32_t>::Info},
               {"KeyValuePairs", pairArray}};
  Finish(t);
  return t;
}

// Call once per description. The index is dense so that writers can use it directly as a table
// position.
const TypeInfo& RegisterType(TypeInfo& info) {
  std::lock_guard lock(KnownMutex());
  info.index = g_nextTypeIndex++;
  // Primitives, strings and arrays have record forms of their own and are not looked up as
  // classes.
  if (info.kind != TypeKind::Primitive && info.kind != TypeKind::String && info.kind != TypeKind::Array)
    KnownNames().insert(info.normalized);
  return info;
}

// Knows the types whose Info has already run in this process; a class nobody has touched yet
// counts as unknown.
bool IsKnownClassName(std::string_view normalizedName) {
  std::lock_guard lock(KnownMutex());
  return KnownNames().count(std::string(normalizedName)) != 0;
}

// ---------------------------------------------------------------- Registry

Registry::Registry(const TypeInfo& root) : root_(&root) {
  // Depth-first walk over the type graph. Meeting an open type means the path has come back to
  // itself: if A holds B and B holds A, visiting A opens A, then B, then finds A still open and
  // throws. A finished type met again, such as an int used by many classes, is skipped.
  std::unordered_map<const TypeInfo*, int> color;  // 1 open, 2 finished
  struct Walker {
    Registry& r;
    std::unordered_map<const TypeInfo*, int>& color;
    void Visit(const TypeInfo& t) {
      int& c = color[&t];
      if (c == 2) return;
      // A logic_error rather than a FormatError, because the declarations are at fault and not the
      // data.
      if (c == 1) throw std::logic_error("saved types form a cycle through " + t.name);
      c = 1;
      if (t.kind != TypeKind::Primitive && t.kind != TypeKind::String && t.kind != TypeKind::Array) {
        // emplace keeps the first entry for a name, so an alias equal to the type's own name
        // changes nothing.
        r.byName_.emplace(t.normalized, &t);
        for (const std::string& a : t.aliases) r.byName_.emplace(a, &t);
      }
      // Calling a getter also creates and registers the type behind it. Arrays have no members, so
      // element is the sole way to their item type.
      for (const MemberDecl& m : t.members) Visit(m.type());
      if (t.element) Visit(t.element());
      if (t.value) Visit(t.value());
      color[&t] = 2;
    }
  };
  Walker{*this, color}.Visit(root);
}

// Expects a name already passed through NormalizeTypeName; Bind does that for names as they stand
// in a stream.
const TypeInfo* Registry::Find(std::string_view normalizedName) const {
  auto it = byName_.find(std::string(normalizedName));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Bind(std::string_view writtenName) const {
  // The lambda captures nothing and gets the registry through its first argument, which is why
  // this is handed over beside it.
  const GameTypeTest isGame = [](const void* self, std::string_view normalizedName) {
    const TypeInfo* t = static_cast<const Registry*>(self)->Find(normalizedName);
    return t && t->library == LibraryKind::Game;
  };
  return Find(NormalizeTypeName(writtenName, isGame, this));
}

// ---------------------------------------------------------------- StreamWriter

StreamWriter::StreamWriter() { out.bytes().reserve(16 * 1024); }

// Forgets all that belongs to one stream. Ids restart at 1, so the root identified first gets the
// id that Header announces, and 0 is free to mean not written yet. A class or library id left from
// the previous stream would point to a record this stream does not contain.
void StreamWriter::Reset() {
  out.Clear();
  nextId_ = 1;
  elements_ = 0;
  std::fill(std::begin(libraries_), std::end(libraries_), 0);
  // Filled with zeros rather than cleared, so the table keeps its size for the next stream.
  std::fill(metaIds_.begin(), metaIds_.end(), 0);
  identity_.Clear();
  queue_.clear();
  head_ = 0;
  comparers_.clear();
  record_ = {};
  member_ = {};
}

void StreamWriter::Header() {
  out.Record(RecordType::SerializedStreamHeader);
  out.I32(1);   // root id
  out.I32(-1);  // header id
  out.I32(1);
  out.I32(0);
}

// The limits are tested after the last record, so on a throw the buffer already holds the whole
// stream and must not be used. They are the default Limits, the same that Deserialize applies when
// given none.
void StreamWriter::End() {
  out.Record(RecordType::MessageEnd);
  const Limits limits;
  if (out.records() > limits.maxRecords)
    throw FormatError("the graph needs " + std::to_string(out.records()) + " records, more than the " +
                      std::to_string(limits.maxRecords) + " a reader accepts");
  if (elements_ > limits.maxElements)
    throw FormatError("the graph's arrays hold " + std::to_string(elements_) + " elements, more than the " +
                      std::to_string(limits.maxElements) + " a reader accepts");
}

// Writes the library record on first use and afterwards just returns its id. It must therefore not
// be called for a new library while another record is half written.
int32_t StreamWriter::LibraryId(LibraryKind library) {
  int32_t& id = libraries_[static_cast<int>(library)];
  if (id == 0) {
    id = NewId();
    out.Record(RecordType::BinaryLibrary);
    out.I32(id);
    out.Lps(LibraryFullName(library));
  }
  return id;
}

// May write a library record through LibraryId, so callers need the result before they begin their
// own record.
MemberType StreamWriter::DeclaredType(const TypeInfo& type) {
  MemberType m;
  switch (type.kind) {
    case TypeKind::Primitive:
      m.binary = BinaryType::Primitive;
      m.primitive = type.primitive;
      return m;
    case TypeKind::String:
      m.binary = BinaryType::String;
      return m;
    case TypeKind::Array: {
      // Arrays of primitives and of strings have compact forms. Others, including arrays of
      // arrays, fall through and are declared by class name, such as a name ending in [] with the
      // element's library.
      const TypeInfo& e = type.element();
      if (e.kind == TypeKind::Primitive) {
        m.binary = BinaryType::PrimitiveArray;
        m.primitive = e.primitive;
        return m;
      }
      if (e.kind == TypeKind::String) {
        m.binary = BinaryType::StringArray;
        return m;
      }
      break;
    }
    default:
      break;
  }
  m.className = type.name;
  if (type.library == LibraryKind::Core) {
    m.binary = BinaryType::SystemClass;
  } else {
    m.binary = BinaryType::Class;
    m.libraryId = LibraryId(type.library);
  }
  return m;
}

void StreamWriter::BeginClass(const TypeInfo& type, int32_t id, uint32_t memberCount) {
  // Each type has two slots, one for the full member list and one for a shortened one: index 5
  // uses 10 and 11. Two different shortened counts of one type would share a slot, so a type may
  // have just one short form.
  size_t key = size_t{type.index} * 2 + (memberCount != type.members.size() ? 1 : 0);
  if (key >= metaIds_.size()) metaIds_.resize(key + 1 + 64, 0);
  // The full description goes out once per stream; later objects of the same shape name the object
  // that carried it and go straight on to their values.
  if (metaIds_[key] != 0) {
    out.Record(RecordType::ClassWithId);
    out.I32(id);
    out.I32(metaIds_[key]);
    return;
  }
  // Libraries the record names must come before it.
  std::vector<MemberType>& declared = declared_;
  // All member types are gathered before the record starts because DeclaredType may write library
  // records. The first memberCount members are used, so a member that can be left out must be
  // declared last.
  declared.clear();
  for (uint32_t i = 0; i < memberCount; ++i) declared.push_back(DeclaredType(type.members[i].type()));
  bool system = type.library == LibraryKind::Core;
  int32_t library = system ? 0 : LibraryId(type.library);
  out.Record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  out.I32(id);
  out.Lps(type.name);
  out.I32(static_cast<int32_t>(memberCount));
  for (uint32_t i = 0; i < memberCount; ++i) out.Lps(type.members[i].name);
  // The format groups these by kind: all names, then all type bytes, then the extra details in
  // member order for those types that have any.
  for (const MemberType& m : declared) out.U8(static_cast<uint8_t>(m.binary));
  for (const MemberType& m : declared) {
    switch (m.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        out.U8(static_cast<uint8_t>(m.primitive));
        break;
      case BinaryType::SystemClass:
        out.Lps(m.className);
        break;
      case BinaryType::Class:
        out.Lps(m.className);
        out.I32(m.libraryId);
        break;
      default:
        break;
    }
  }
  if (!system) out.I32(library);
  // ClassWithId refers to the id of an object, so the id of this first object is what later ones
  // need.
  metaIds_[key] = id;
}

// Objects are told apart by address, so they must not be moved or freed before the stream is
// complete. A new id is drawn only for an address not seen before.
std::pair<int32_t, bool> StreamWriter::Identify(const void* object) {
  auto [slot, inserted] = identity_.Insert(reinterpret_cast<uintptr_t>(object), 0);
  if (inserted) *slot = NewId();
  return {*slot, inserted};
}

// One comparer object per comparer type is shared by all dictionaries of the stream. It has no
// members, so the queued write consists of the class record alone, and the description itself
// serves as the queued object.
int32_t StreamWriter::ComparerId(const TypeInfo& comparer) {
  for (const auto& [type, id] : comparers_)
    if (type == &comparer) return id;
  int32_t id = NewId();
  comparers_.emplace_back(&comparer, id);
  Enqueue(
      &comparer,
      [](StreamWriter& w, const void* object, int32_t objectId) {
        w.BeginClass(*static_cast<const TypeInfo*>(object), objectId, 0);
      },
      id);
  return id;
}

// Picks the shortest form for the count: 1 needs no number, 2 to 255 fit one byte, and from 256 on
// four bytes are used. A run of 0 writes nothing.
void StreamWriter::NullRun(uint32_t count) {
  if (count == 0) return;
  if (count == 1) {
    out.Record(RecordType::ObjectNull);
  } else if (count <= 255) {
    out.Record(RecordType::ObjectNullMultiple256);
    out.U8(static_cast<uint8_t>(count));
  } else {
    out.Record(RecordType::ObjectNullMultiple);
    out.I32(static_cast<int32_t>(count));
  }
}

void StreamWriter::String(std::string_view text) {
  if (text.size() > INT32_MAX) throw FormatError("a string to save is too long");
  out.Record(RecordType::BinaryObjectString);
  // Strings are not shared: equal texts each get a record and an id of their own.
  out.I32(NewId());
  // A string the reader would refuse must not reach a save file.
  if (IsValidUtf8(text)) {
    out.Lps(text);
    return;
  }
  // The place is needed for the log message; it is empty while elements of a collection are being
  // written.
  const std::string where =
      record_.empty() ? std::string("an element of a collection") : std::string(record_) + "." + std::string(member_);
  Log::Error("nrbf: " + where + " is not valid UTF-8; saved with U+FFFD in place of the bad bytes");
  const std::string cleaned = ToValidUtf8(text);
  // Checked again because cleaning can lengthen the text: U+FFFD takes three bytes in UTF-8 and
  // may replace a single bad one.
  if (cleaned.size() > INT32_MAX) throw FormatError("a string to save is too long");
  out.Lps(cleaned);
}

void StreamWriter::Drain() {
  // Objects are taken in the order they were queued, and writing one may queue more, so the size
  // is read anew on each pass.
  while (head_ < queue_.size()) {
    // Copied, not referenced: the call below may enqueue and so reallocate the queue.
    Pending p = queue_[head_++];
    // Clears the place that String reports, or an array's text would be blamed on the class
    // written before it.
    At({}, {});
    p.fn(*this, p.object, p.id);
  }
}

// ---------------------------------------------------------------- Binder

Binder::Binder(const Document& document, const Registry& registry, size_t expansionBudget)
    : doc(document), registry_(registry), budget_(expansionBudget) {
  metaTypes_.reserve(doc.metas.size());
  mapOffset_.reserve(doc.metas.size());
  size_t total = 0;
  for (const ClassMeta& m : doc.metas) {
    // Every class record is resolved up front, so an unknown class fails the read even if no
    // object the codecs visit uses it.
    const TypeInfo* t = registry_.Bind(m.name);
    if (!t) throw FormatError("unknown class '" + std::string(m.name) + "'");
    // A game class may come from any library record; the platform's types keep
    // their own libraries.
    LibraryKind library = m.libraryId == 0                  ? LibraryKind::Core
                          : t->library == LibraryKind::Game ? LibraryKind::Game
                                                            : LibraryOf(doc.LibraryName(m.libraryId));
    // A class record without a library id counts as Core, so a game class written that way is
    // refused.
    if (library != t->library)
      throw FormatError("class '" + std::string(m.name) + "' comes from library '" +
                        std::string(doc.LibraryName(m.libraryId)) + "', not from " +
                        std::string(SimpleLibraryName(LibraryFullName(t->library))));
    metaTypes_.push_back(t);
    // UINT32_MAX marks a member map that has not been built yet; MemberMap fills it in on first
    // use.
    mapOffset_.push_back(UINT32_MAX);
    total += t->members.size();
  }
  // The total covers one complete map per class record, the most MemberMap can ever append.
  maps_.reserve(total);
  slots_.resize(doc.objects.size());
}

// Always throws. With an owner and a member the message reads like
// System.Numerics.BigInteger._sign: must be -1 or 1; without an owner only the text remains.
void Binder::Fail(const Where& where, std::string_view what) const {
  std::string s;
  if (where.owner) {
    s += where.owner->name;
    if (!where.member.empty()) {
      s += '.';
      s += where.member;
    }
    s += ": ";
  }
  s += what;
  throw FormatError(s);
}

std::string Binder::Describe(const Value& value) const {
  switch (value.kind) {
    case ValueKind::Null:
      return "null";
    case ValueKind::NullRun:
      return "a run of nulls";
    case ValueKind::Reference:
      return "a reference";
    case ValueKind::Primitive:
      return "a primitive of type " + std::to_string(static_cast<int>(value.primitive));
    case ValueKind::Object:
      break;
  }
  // For an object value, count is the index into the document's objects.
  const Object& o = doc.objects[value.count];
  switch (o.kind) {
    case ObjectKind::String:
      return "a string";
    case ObjectKind::PrimitiveArray:
      return "an array of primitive type " + std::to_string(static_cast<int>(o.elementPrimitive));
    case ObjectKind::ObjectArray:
      return "an array of objects";
    case ObjectKind::Class:
      break;
  }
  return "an object of class " + std::string(doc.metas[o.meta].name);
}

void Binder::Mismatch(const Where& where, const Value& value, std::string_view expected) const {
  Fail(where, "expected " + std::string(expected) + ", found " + Describe(value));
}

const Object& Binder::ClassObject(const Value& value, const TypeInfo& type, const Where& where) const {
  if (value.kind == ValueKind::Object) {
    const Object& o = doc.objects[value.count];
    // Comparing addresses is enough because each type has a single description, and aliases were
    // bound to that same one.
    if (o.kind == ObjectKind::Class && metaTypes_[o.meta] == &type) return o;
  }
  Mismatch(where, value, type.name);
}

// Gives, for each declared member, its position in the stream's class record, or -1 if absent. If
// the type declares _sign, _bits and the record lists _bits, _sign, the map is 1, 0. Extra members
// in the stream are ignored. The map is cached per class record and not per type, so pass the type
// that ClassObject has confirmed for this object.
const int32_t* Binder::MemberMap(const Object& object, const TypeInfo& type) {
  uint32_t& offset = mapOffset_[object.meta];
  if (offset == UINT32_MAX) {
    offset = static_cast<uint32_t>(maps_.size());
    std::span<const MemberInfo> members = doc.MembersOf(doc.metas[object.meta]);
    for (const MemberDecl& d : type.members) {
      int32_t found = -1;
      for (size_t j = 0; j < members.size(); ++j) {
        if (members[j].name == d.name) {
          found = static_cast<int32_t>(j);
          break;
        }
      }
      maps_.push_back(found);  // capacity reserved up front: pointers stay valid
    }
  }
  return maps_.data() + offset;
}

// Accepts arrays of primitives and of objects alike; the caller still has to check which one it
// got.
const Object& Binder::ArrayObject(const Value& value, const Where& where) const {
  if (value.kind == ValueKind::Object) {
    const Object& o = doc.objects[value.count];
    if ((o.kind == ObjectKind::PrimitiveArray || o.kind == ObjectKind::ObjectArray) && o.plainArray) return o;
  }
  Mismatch(where, value, "a one-dimensional array");
}

void Binder::Charge(size_t bytes, const Where& where) {
  // Compared before subtracting, since the unsigned budget would otherwise wrap to a huge value.
  // The budget covers the whole read: a stream of 1000 bytes gets 16000 + 1048576 = 1064576 from
  // Deserialize.
  if (bytes > budget_) Fail(where, "the stream expands to more data than its size allows");
  budget_ -= bytes;
}

}  // namespace engine::nrbf
