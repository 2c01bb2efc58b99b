/*
 * Checks the codec against streams assembled record by record. Some tests compare the writer's
 * bytes with a stream built by hand, others read valid but unusual streams, and the rest feed in
 * faulty or oversized ones and look for the expected error text. The order of the builder's calls
 * is the order of the bytes, so a class record must be followed by its member values in the order
 * it declared them. References may point forward to objects written later, but a library or reused
 * class layout must come before its first use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "SampleGraph.hpp"
#include "StreamBuilder.hpp"
#include "engine/nrbf/Document.hpp"

namespace nrbf = engine::nrbf;
using testsupport::StreamBuilder;
using BT = StreamBuilder::BT;
using PT = StreamBuilder::PT;
using M = StreamBuilder::M;

namespace {

// Starts with a comma so that it can be appended directly to a type name inside generic arguments.
const std::string kCore = ", mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kGame = ", PlazaKeeper, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string kList = "System.Collections.Generic.List`1";
const std::string kDict = "System.Collections.Generic.Dictionary`2";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2";

// The order matters: the values that follow such a record are id first, then lv.
const std::vector<M> kWorkerMembers = {{"id", BT::Primitive, PT::Int32}, {"lv", BT::Primitive, PT::Int32}};

// The smallest complete stream: a header, one library with id 2, one object with id 1 as the root,
// and the end record.
StreamBuilder WorkerStream(int32_t id, int32_t lv) {
  StreamBuilder s;
  s.Header().GameLibrary().Class(1, "Tovik.Worker", kWorkerMembers, 2).I32(id).I32(lv).End();
  return s;
}

// A room whose gold is a big integer from the given library.
void BigIntegerIn(StreamBuilder& s, std::string_view library) {
  s.Header().GameLibrary().Library(3, library);
  s.Class(1, "Tovik.Room", {{"gold", BT::Class, PT::None, "System.Numerics.BigInteger", 3}}, 2);
  // A value type sits inline at its member's place and has a negative id. Apart from the library's
  // name the stream is well formed, so that name alone decides the result.
  s.Class(-4, "System.Numerics.BigInteger",
          {{"_sign", BT::Primitive, PT::Int32}, {"_bits", BT::PrimitiveArray, PT::UInt32}}, 3)
      .I32(1)
      .Null()
      .End();
}

template <class T>
nrbf::ReadResult<T> Read(const StreamBuilder& s, const nrbf::Limits& limits = {}) {
  return nrbf::Deserialize<T>(s.bytes, limits);
}

}  // namespace

TEST(NrbfGolden, WriterEmitsTheGrammarsRecords) {
  StreamBuilder worker = WorkerStream(3, 4);
  // Compares bytes, not values, so any change to record order, ids or layout shows up here.
  EXPECT_EQ(nrbf::Serialize(sample::Worker{3, 4}), worker.bytes);

  // Libraries before the record that names them, value types inline with
  // negative ids, reference objects queued after their owner.
  sample::Room room;
  room.worker = std::make_shared<sample::Worker>(sample::Worker{5, 6});
  room.speed = 1.5f;
  room.mood = sample::Mood::Angry;
  room.gold = sample::Big("4294967296");
  StreamBuilder s;
  s.Header().GameLibrary(2).Library(3, nrbf::kNumericsLibrary);
  // One counter hands out the ids: 1 for the room, 2 and 3 for the libraries, 4 for the worker, 5
  // and 6 (negated) for the two values, and 7 for the big integer's words.
  s.Class(1, "Tovik.Room",
          {{"id", BT::Primitive, PT::Int32},
           {"title", BT::String},
           {"worker", BT::Class, PT::None, "Tovik.Worker", 2},
           {"skills", BT::PrimitiveArray, PT::Int32},
           {"flags", BT::PrimitiveArray, PT::Boolean},
           {"speed", BT::Primitive, PT::Single},
           {"mood", BT::Class, PT::None, "Mood", 2},
           {"gold", BT::Class, PT::None, "System.Numerics.BigInteger", 3}},
          2);
  // Values in member order: id 0, no title, the worker by reference, no skills, no flags, and
  // 0x3fc00000, which is 1.5 as a 32-bit float.
  s.I32(0).Null().Ref(4).Null().Null().I32(0x3fc00000);
  s.Class(-5, "Mood", {{"value__", BT::Primitive, PT::Int32}}, 2).I32(2);
  // 4294967296 is 2 to the power 32. In 32-bit words, lowest first, that is {0, 1}, written later
  // as array 7.
  s.Class(-6, "System.Numerics.BigInteger",
          {{"_sign", BT::Primitive, PT::Int32}, {"_bits", BT::PrimitiveArray, PT::UInt32}}, 3)
      .I32(1)
      .Ref(7);
  // The queued objects follow once the room is complete, in the order they were first referenced.
  s.Class(4, "Tovik.Worker", kWorkerMembers, 2).I32(5).I32(6);
  s.UInt32Array(7, {0, 1}).End();
  EXPECT_EQ(nrbf::Serialize(room), s.bytes);
}

TEST(NrbfGolden, MembersBindByNameInAnyOrder) {
  StreamBuilder s;
  s.Header().GameLibrary();
  s.Class(1, "Tovik.Worker",
          {{"extra", BT::String}, {"lv", BT::Primitive, PT::Int32}, {"more", BT::Primitive, PT::Int64}}, 2);
  // Unknown members still have to be consumed at their full width: a string record before the 4
  // and eight bytes after it. If the string were not skipped, lv would be read from the wrong
  // place.
  s.String(3, "ignored").I32(4).I64(99).End();
  auto r = Read<sample::Worker>(s);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->id, 0);  // missing: zero, never a constructor default
  EXPECT_EQ(r.value->lv, 4);

  StreamBuilder onlyId;
  // The opposite gap: lv is absent and reads as zero.
  onlyId.Header().GameLibrary().Class(1, "Tovik.Worker", {{"id", BT::Primitive, PT::Int32}}, 2).I32(8).End();
  auto r2 = Read<sample::Worker>(onlyId);
  ASSERT_TRUE(r2) << r2.error;
  EXPECT_EQ(r2.value->id, 8);
  EXPECT_EQ(r2.value->lv, 0);
}

TEST(NrbfGolden, ValueRecordsLibrariesMidStreamAndForwardReferences) {
  StreamBuilder s;
  s.Header().GameLibrary();
  s.Class(1, "Tovik.Room",
          {{"mood", BT::Class, PT::None, "Mood", 2},
           {"gold", BT::Object},
           {"worker", BT::Class, PT::None, "Tovik.Worker", 2}},
          2);
  s.Class(-4, "Mood", {{"value__", BT::Primitive, PT::Int32}}, 2).I32(1);
  // The library of the big integer appears right before the record that needs it.
  s.Library(3, "System.Numerics, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
  // The member is declared as a plain object, so the reader has to take the type from the record
  // itself.
  s.Class(-5, "System.Numerics.BigInteger",
          {{"_sign", BT::Primitive, PT::Int32}, {"_bits", BT::PrimitiveArray, PT::UInt32}}, 3)
      .I32(-1)
      .Ref(6);
  s.Ref(7);                        // the worker comes later
  // The 1 in the third word is 2 to the power 64, and the sign of -1 makes it
  // -18446744073709551616.
  s.UInt32Array(6, {0, 0, 1, 0});  // a trailing zero word is tolerated
  s.Class(7, "Tovik.Worker", kWorkerMembers, 2).I32(2).I32(3).End();
  auto r = Read<sample::Room>(s);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->mood, sample::Mood::Happy);
  EXPECT_EQ(r.value->gold, sample::Big("-18446744073709551616"));
  // Stops here if the forward reference was not resolved, before the pointer is used.
  ASSERT_TRUE(r.value->worker);
  EXPECT_EQ(r.value->worker->lv, 3);
}

TEST(NrbfGolden, ListsWithLongerBackingArraysAndReusedMetadata) {
  // Generic arguments written with another version stamp still match.
  const std::string roomList =
      kList + "[[Tovik.Room, PlazaKeeper, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null]]";
  const std::string intList = kList + "[[System.Int32" + kCore + "]]";
  StreamBuilder s;
  s.Header().GameLibrary();
  s.Class(1, "Tovik.Root",
          {{"rooms", BT::SystemClass, PT::None, roomList}, {"numbers", BT::SystemClass, PT::None, intList}}, 2);
  s.Ref(3).Ref(4);
  const std::vector<M> listMembers = {{"_items", BT::Class, PT::None, "Tovik.Room[]", 2},
                                      {"_size", BT::Primitive, PT::Int32},
                                      {"_version", BT::Primitive, PT::Int32}};
  // The size, 3, decides the length of the list, not its backing array, which has eight slots. The
  // version number, 17, does not show in the result.
  s.SystemClass(3, roomList, listMembers).Ref(5).I32(3).I32(17);
  s.SystemClass(4, intList,
                {{"_items", BT::PrimitiveArray, PT::Int32},
                 {"_size", BT::Primitive, PT::Int32},
                 {"_version", BT::Primitive, PT::Int32}})
      .Ref(6)
      .I32(3)
      .I32(3);
  // Eight slots: the room, a null, the same room again, and one record standing for five nulls.
  s.ClassArray(5, 8, "Tovik.Room", 2).Ref(7).Null().Ref(7).Nulls256(5);
  // The five zeros at the end are spare capacity and must not appear in the list.
  s.Int32Array(6, {1, 2, 3, 0, 0, 0, 0, 0});
  s.Class(7, "Tovik.Room", {{"id", BT::Primitive, PT::Int32}}, 2).I32(11).End();
  auto r = Read<sample::Root>(s);
  ASSERT_TRUE(r) << r.error;
  ASSERT_EQ(r.value->rooms->size(), 3u);
  EXPECT_EQ((*r.value->rooms)[0]->id, 11);
  EXPECT_EQ((*r.value->rooms)[1], nullptr);
  // Compares pointers: two references to one id give one shared object, not two equal copies.
  EXPECT_EQ((*r.value->rooms)[0], (*r.value->rooms)[2]);
  EXPECT_EQ(*r.value->numbers, (nrbf::List<int32_t>{1, 2, 3}));
}

// The game's classes bind by full type name whatever library the writer
// named for them, at the top and inside generic arguments.
TEST(NrbfGolden, DictionariesWithAndWithoutPairs) {
  // The stream is read once with the game's own library and once with a foreign one, and the
  // results must be the same.
  for (const std::string library :
       {kGame, std::string(", OtherGame, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null")}) {
    SCOPED_TRACE(library);
    const std::string mood = "Mood" + library;
    const std::string int32 = "System.Int32" + kCore;
    const std::string moodDict = kDict + "[[" + mood + "],[" + int32 + "]]";
    const std::string boolDict = kDict + "[[" + int32 + "],[System.Boolean" + kCore + "]]";
    const std::string pair = kPair + "[[" + mood + "],[" + int32 + "]]";
    StreamBuilder s;
    // Drops the leading comma and space, which belong only inside a generic argument.
    s.Header().Library(2, library.substr(2));
    s.Class(1, "Tovik.Root",
            {{"moodCounts", BT::SystemClass, PT::None, moodDict}, {"done", BT::SystemClass, PT::None, boolDict}}, 2);
    s.Ref(3).Ref(4);
    // Entries are stored as an array of key and value pairs, reached through reference 6. The
    // version, comparer and hash size are stored as well, but the checks look only at the pairs.
    s.SystemClass(3, moodDict,
                  {{"Version", BT::Primitive, PT::Int32},
                   {"Comparer", BT::Object},
                   {"HashSize", BT::Primitive, PT::Int32},
                   {"KeyValuePairs", BT::SystemClass, PT::None, pair + "[]"}})
        .I32(2)
        .Ref(5)
        .I32(3)
        .Ref(6);
    // An empty dictionary has no KeyValuePairs at all.
    s.SystemClass(
         4, boolDict,
         {{"Version", BT::Primitive, PT::Int32}, {"Comparer", BT::Object}, {"HashSize", BT::Primitive, PT::Int32}})
        .I32(0)
        .Null()
        .I32(0);
    // The comparer has no members, but its record is in the stream and is referenced, so the
    // reader has to accept it.
    s.SystemClass(5, "System.Collections.Generic.ObjectEqualityComparer`1[[" + mood + "]]", {});
    s.SystemClassArray(6, 2, pair);
    // The first pair gives the layout, and its key is itself a value type written inline. The next
    // line's 1 is therefore the key, Happy, and the 5 after it is the pair's value.
    s.SystemClass(-7, pair, {{"key", BT::Class, PT::None, "Mood", 2}, {"value", BT::Primitive, PT::Int32}});
    s.Class(-8, "Mood", {{"value__", BT::Primitive, PT::Int32}}, 2).I32(1).I32(5);
    // Both layouts are reused by id: -7 for the pair and -8 for the key inside it. The values are
    // then 2, Angry, and 6.
    s.ClassWithId(-9, -7).ClassWithId(-10, -8).I32(2).I32(6).End();
    auto r = Read<sample::Root>(s);
    ASSERT_TRUE(r) << r.error;
    // Copied into a vector so that the comparison covers the order of the entries too.
    std::vector<std::pair<sample::Mood, int32_t>> entries(r.value->moodCounts->begin(), r.value->moodCounts->end());
    EXPECT_EQ(entries,
              (std::vector<std::pair<sample::Mood, int32_t>>{{sample::Mood::Happy, 5}, {sample::Mood::Angry, 6}}));
    ASSERT_TRUE(r.value->done);
    EXPECT_TRUE(r.value->done->empty());
  }
}

TEST(NrbfGolden, ReadingStopsAtTheEndRecord) {
  StreamBuilder s = WorkerStream(1, 2);
  // These bytes come after the end record, so they must not be parsed.
  s.Raw("\xff\xfe trailing garbage");
  auto r = Read<sample::Worker>(s);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value->lv, 2);
}

TEST(NrbfGolden, AnotherRootTypeIsNotAnError) {
  // A known class that is not the requested one gives its own status and no error text, so a
  // caller can tell a different kind of stream from a broken one.
  auto other = nrbf::Deserialize<sample::Root>(nrbf::Serialize(sample::Other{5}));
  EXPECT_EQ(other.status, nrbf::ReadStatus::WrongType);
  EXPECT_EQ(other.error, "");

  StreamBuilder stringRoot;
  // The root can also be a bare string, here with id 5 as named in the header.
  stringRoot.Header(5).String(5, "just text").End();
  EXPECT_EQ(Read<sample::Root>(stringRoot).status, nrbf::ReadStatus::WrongType);

  StreamBuilder unknown;
  // A class the reader does not know at all is an error, not merely the wrong type.
  unknown.Header().GameLibrary().Class(1, "Tovik.Nobody", {}, 2).End();
  auto r = Read<sample::Root>(unknown);
  EXPECT_EQ(r.status, nrbf::ReadStatus::Error);
  EXPECT_NE(r.error.find("unknown class 'Tovik.Nobody'"), std::string::npos) << r.error;
}

// Every malformed or hostile stream is refused with an error naming the fault.
TEST(NrbfGolden, FaultsAreRefusedWithAClearError) {
  using Build = std::function<void(StreamBuilder&)>;
  // Shared by the rows that need a reference-typed member; their lambdas capture it, which is why
  // Build is a std::function and not a function pointer.
  const std::vector<M> roomWorker = {{"worker", BT::Class, PT::None, "Tovik.Worker", 2}};
  struct Case {
    const char* name;
    Build build;
    // A fragment that must occur in the error, not the whole text.
    const char* error;
  };
  const Case cases[] = {
      {"empty stream", [](StreamBuilder&) {}, "the stream is empty"},
      {"no header", [](StreamBuilder& s) { s.End(); }, "does not start with a header"},
      {"no end record",
       [](StreamBuilder& s) { s.Header().GameLibrary().Class(1, "Tovik.Worker", kWorkerMembers, 2).I32(1).I32(2); },
       "ends inside a record"},
      {"unknown class inside",
       [&](StreamBuilder& s) {
         s.Header().GameLibrary().Class(1, "Tovik.Room", roomWorker, 2).Ref(3);
         s.Class(3, "Tovik.Stranger", {}, 2).End();
       },
       "unknown class 'Tovik.Stranger'"},
      {"platform type from an unknown library", [](StreamBuilder& s) { BigIntegerIn(s, "Evil, Version=6.6.6.6"); },
       "unknown library 'Evil, Version=6.6.6.6'"},
      {"platform type in the wrong library", [](StreamBuilder& s) { BigIntegerIn(s, nrbf::kGameLibrary); },
       "comes from library"},
      {"undefined library id",
       [](StreamBuilder& s) { s.Header().Class(1, "Tovik.Worker", kWorkerMembers, 9).I32(1).I32(2).End(); },
       "library id 9 that was not defined"},
      {"type mismatch",
       [](StreamBuilder& s) {
         s.Header().GameLibrary().Class(1, "Tovik.Worker", {{"id", BT::String}}, 2).String(3, "3").End();
       },
       "Tovik.Worker.id: expected System.Int32, found a string"},
      {"string longer than the stream",
       [](StreamBuilder& s) {
         // Announces 100 bytes of text with three behind it.
         s.Header().GameLibrary().Class(1, "Tovik.Worker", {{"id", BT::String}}, 2).U8(6).I32(3).U8(100).Raw("abc");
       },
       "string length 100 is larger than the remaining bytes"},
      {"string of 2 GiB",
       [](StreamBuilder& s) {
         s.Header().GameLibrary().Class(1, "Tovik.Worker", {{"id", BT::String}}, 2).U8(6).I32(3);
         // The length is stored in groups of seven bits, lowest first. Four bytes of 0xff give 28
         // set bits and 0x07 adds three, which makes 2147483647. The next row ends in 0x7f instead
         // and so needs more than 31 bits.
         s.U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x07).Raw("abc");
       },
       "string length 2147483647 is larger than the remaining bytes"},
      {"string length beyond 31 bits",
       [](StreamBuilder& s) { s.Header().U8(12).I32(2).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0x7f); },
       "does not fit in 31 bits"},
      {"primitive array of 2 GiB",
       [](StreamBuilder& s) {
         // Only four bytes follow the announced length, so it can be refused by comparing it with
         // what is left. The object array below needs a separate element limit, because one short
         // record can stand for many nulls.
         s.Header(3).Rec(StreamBuilder::RT::ArraySinglePrimitive).I32(3).I32(INT32_MAX).U8(8).I32(0);
       },
       "array length 2147483647 is larger than the remaining bytes"},
      {"object array of 2 GiB",
       [](StreamBuilder& s) { s.Header(3).GameLibrary().ClassArray(3, INT32_MAX, "Tovik.Room", 2).Null(); },
       "beyond the element limit"},
      {"member count of 2 GiB",
       [](StreamBuilder& s) {
         // Written field by field, because the builder's class call takes a real member list and
         // could not claim a count with nothing behind it.
         s.Header()
             .GameLibrary()
             .Rec(StreamBuilder::RT::ClassWithMembersAndTypes)
             .I32(1)
             .Lps("Tovik.Worker")
             .I32(INT32_MAX);
       },
       "member count 2147483647 is larger than the remaining bytes"},
      {"invalid UTF-8",
       [](StreamBuilder& s) {
         // 0xc3 opens a two-byte sequence, but 0x28 is not a continuation byte.
         s.Header().GameLibrary().Class(1, "Tovik.Room", {{"title", BT::String}}, 2).String(3, "\xc3\x28").End();
       },
       "not valid UTF-8"},
      {"overlong UTF-8 in a class name",
       [](StreamBuilder& s) { s.Header().GameLibrary().Class(1, "Tovik.\xc0\xaf", {}, 2).End(); }, "not valid UTF-8"},
      {"reference to nothing",
       [&](StreamBuilder& s) { s.Header().GameLibrary().Class(1, "Tovik.Room", roomWorker, 2).Ref(99).End(); },
       "reference to object id 99"},
      {"repeated object id",
       [&](StreamBuilder& s) {
         s.Header().GameLibrary().Class(1, "Tovik.Room", roomWorker, 2).Ref(3);
         // The first string satisfies the reference; the second claims an id already taken.
         s.String(3, "a").String(3, "b").End();
       },
       "object id 3 is invalid or repeated"},
      {"metadata defined later", [](StreamBuilder& s) { s.Header().GameLibrary().ClassWithId(1, 5).End(); },
       "metadata id 5 was not defined before"},
      {"a run of nulls as a member",
       [&](StreamBuilder& s) { s.Header().GameLibrary().Class(1, "Tovik.Room", roomWorker, 2).Nulls256(2).End(); },
       "a run of nulls outside an array"},
      {"nulls past the array's end",
       [](StreamBuilder& s) { s.Header(3).GameLibrary().ClassArray(3, 2, "Tovik.Room", 2).Nulls256(3).End(); },
       "past the end of its array"},
      {"the object refers back to itself",
       [&](StreamBuilder& s) { s.Header().GameLibrary().Class(1, "Tovik.Room", roomWorker, 2).Ref(1).End(); },
       "Tovik.Room.worker: expected Tovik.Worker, found an object of class Tovik.Room"},
      {"list size beyond its array",
       [](StreamBuilder& s) {
         const std::string intList = kList + "[[System.Int32" + kCore + "]]";
         s.Header().GameLibrary().Class(1, "Tovik.Root", {{"numbers", BT::Object}}, 2);
         s.SystemClass(-3, intList, {{"_items", BT::PrimitiveArray, PT::Int32}, {"_size", BT::Primitive, PT::Int32}})
             .Ref(4)
             .I32(3);
         // Two elements against a size of 3.
         s.Int32Array(4, {1, 2}).End();
       },
       "_size: 3 is larger than the backing array"},
      {"big integer with a bad sign",
       [](StreamBuilder& s) {
         s.Header().GameLibrary().Library(3, nrbf::kNumericsLibrary).Class(1, "Tovik.Room", {{"gold", BT::Object}}, 2);
         s.Class(-4, "System.Numerics.BigInteger",
                 {{"_sign", BT::Primitive, PT::Int32}, {"_bits", BT::PrimitiveArray, PT::UInt32}}, 3)
             .I32(5)
             .Ref(5);
         // With words present, the sign field can only be -1 or 1, and 5 is neither.
         s.UInt32Array(5, {7}).End();
       },
       "_sign: must be -1 or 1"},
      {"date-time beyond the largest date",
       [](StreamBuilder& s) {
         // The low 62 bits hold the ticks and the top two the kind. With every tick bit set this
         // is about 4.6e18, while the largest date is about 3.2e18.
         s.Header()
             .GameLibrary()
             .Class(1, "Tovik.Root", {{"when", BT::Primitive, PT::DateTime}}, 2)
             .I64(0x3fffffffffffffff)
             .End();
       },
       "Tovik.Root.when: the date-time's ticks are beyond the largest date"},
      {"duplicate dictionary key",
       [](StreamBuilder& s) {
         const std::string int32 = "System.Int32" + kCore;
         const std::string dict = kDict + "[[" + int32 + "],[System.Boolean" + kCore + "]]";
         const std::string pair = kPair + "[[" + int32 + "],[System.Boolean" + kCore + "]]";
         // The member is declared as a plain object, and the type arguments come from the
         // dictionary's own record.
         s.Header().GameLibrary().Class(1, "Tovik.Root", {{"done", BT::Object}}, 2).Ref(3);
         s.SystemClass(3, dict, {{"KeyValuePairs", BT::Object}}).Ref(4);
         s.SystemClassArray(4, 2, pair);
         s.SystemClass(-5, pair, {{"key", BT::Primitive, PT::Int32}, {"value", BT::Primitive, PT::Boolean}})
             .I32(1)
             .U8(1);
         // The second pair repeats key 1 with the other value, so accepting it would mean picking
         // one of the two silently.
         s.ClassWithId(-6, -5).I32(1).U8(0).End();
       },
       "KeyValuePairs: a key appears twice"},
  };
  for (const Case& c : cases) {
    StreamBuilder s;
    c.build(s);
    // The rows do not say which root they are meant for, so the same bytes are read as three
    // types. A mismatch of root type alone leaves its error empty, and the first error that is not
    // empty is the one checked.
    auto root = nrbf::Deserialize<sample::Root>(s.bytes);
    auto worker = nrbf::Deserialize<sample::Worker>(s.bytes);
    auto asRoom = nrbf::Deserialize<sample::Room>(s.bytes);
    // Whichever root type the stream is meant for, the read fails with the error.
    const std::string& error = !root.error.empty() ? root.error : !asRoom.error.empty() ? asRoom.error : worker.error;
    // None of the three reads may succeed, not even one with the wrong root type.
    EXPECT_FALSE(root || worker || asRoom) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

// Type names come from the stream: unbalanced brackets are text, never an
// argument, and keep the name as written.
TEST(NrbfGolden, TypeNamesWithStrayBracketsAreKeptAsText) {
  // Normalizing drops the version part of an argument and keeps the library's name. The last three
  // rows show that this still happens beside brackets that do not pair up, and that the stray
  // brackets stay where they were.
  const std::pair<std::string, std::string> cases[] = {
      {"]", "]"},
      {"][", "]["},
      {"]]Tovik.Root", "]]Tovik.Root"},
      {"]List`1[[A, Lib, Version=1.0.0.0]]", "]List`1[[A, Lib]]"},
      {"List`1[[A, Lib, Version=1.0.0.0]]]]", "List`1[[A, Lib]]]]"},
      {"List`1[[A, Lib, Version=1.0.0.0", "List`1[[A, Lib"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::nrbf::NormalizeTypeName(in), out) << in;
}

TEST(NrbfGolden, DepthAndRecordLimits) {
  // A hundred records, each written inside the previous one.
  StreamBuilder deep;
  deep.Header().GameLibrary();
  // The only member is a plain object, so its value can be another record of the same class.
  deep.Class(1, "Tovik.Worker", {{"id", BT::Object}}, 2);
  // Each record reuses the layout of object 1 and becomes the member of the one before it. The ids
  // run from -2 to -101. The stream has no end record, but the depth limit of 64 is reached first.
  for (int i = 0; i < 100; ++i) deep.ClassWithId(-(i + 2), 1);
  auto r = Read<sample::Worker>(deep);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("records nest deeper than the limit of 64"), std::string::npos) << r.error;

  std::vector<uint8_t> full = nrbf::Serialize(sample::FullGraph());
  // The same graph is refused when only 20 records are allowed, so a well-formed stream is held to
  // the limit too.
  auto limited = nrbf::Deserialize<sample::Root>(full, nrbf::Limits{64, 20, 1u << 22});
  EXPECT_FALSE(limited);
  EXPECT_NE(limited.error.find("more records than the limit of 20"), std::string::npos) << limited.error;
}

// A few bytes that reference one large record many times must not expand
// into a huge allocation.
TEST(NrbfGolden, ReferencesCannotMultiplyData) {
  const std::string stringList = kList + "[[System.String" + kCore + "]]";
  StreamBuilder s;
  s.Header().GameLibrary().Class(1, "Tovik.Root", {{"texts", BT::Object}}, 2).Ref(3);
  // The size equals the array's length, so the check of a list against its backing array is not
  // what refuses this stream.
  s.SystemClass(3, stringList, {{"_items", BT::StringArray}, {"_size", BT::Primitive, PT::Int32}}).Ref(4).I32(200000);
  // The first element is the string itself, 100000 characters long.
  s.Rec(StreamBuilder::RT::ArraySingleString).I32(4).I32(200000).String(5, std::string(100000, 'x'));
  // The other 199999 elements only refer to it. Copied out for each element, the text would come
  // to 20 billion characters, from a stream of little more than a megabyte.
  for (int i = 1; i < 200000; ++i) s.Ref(5);
  s.End();
  auto r = Read<sample::Root>(s);
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("expands to more data than its size allows"), std::string::npos) << r.error;
}
