/*
 * Serializes sample graphs and reads them back, checking that values, nulls and shared references
 * survive. Where the stored form matters, as for big integers and date-times, the tests also parse
 * the bytes into a Document and compare its raw values, so matching mistakes in writer and reader
 * still show. ReadBack serves the tests that only need the resulting Root.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SampleGraph.hpp"
#include "engine/base/Log.hpp"

namespace nrbf = engine::nrbf;
using engine::BigInteger;
using engine::DateTime;
using engine::DateTimeKind;

namespace {

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. When the read gives
// no value, a default Root is returned.
sample::Root ReadBack(const std::vector<uint8_t>& bytes) {
  auto result = nrbf::Deserialize<sample::Root>(bytes);
  EXPECT_EQ(result.status, nrbf::ReadStatus::Ok) << result.error;
  return result.value ? *result.value : sample::Root{};
}

}  // namespace

TEST(NrbfRoundTrip, FullGraphComesBackExactly) {
  sample::Root in = sample::FullGraph();
  std::vector<uint8_t> bytes = nrbf::Serialize(in);
  auto result = nrbf::Deserialize<sample::Root>(bytes);
  ASSERT_EQ(result.status, nrbf::ReadStatus::Ok) << result.error;
  const sample::Root& out = *result.value;
  sample::ExpectFullGraph(out);

  // Writing what was read gives the same stream, byte for byte.
  EXPECT_EQ(nrbf::Serialize(out), bytes);
}

TEST(NrbfRoundTrip, NullMembersStayNull) {
  sample::Root in;
  in.first = std::make_shared<sample::Room>();
  sample::Root out = ReadBack(nrbf::Serialize(in));
  EXPECT_EQ(out.second, nullptr);
  EXPECT_EQ(out.rooms, nullptr);
  EXPECT_EQ(out.roomsById, nullptr);
  EXPECT_EQ(out.first->worker, nullptr);
  EXPECT_EQ(out.first->title, std::nullopt);
  EXPECT_EQ(out.first->skills, nullptr);
  // name is a plain std::string with no null state, so unlike title it comes back empty.
  EXPECT_EQ(out.name, "");
}

// The platform's own forms: values in (INT32_MIN, INT32_MAX] live in _sign,
// everything else is a sign and little-endian 32-bit words.
TEST(NrbfRoundTrip, BigIntegersUseThePlatformForm) {
  struct Case {
    const char* value;
    int32_t sign;
    std::vector<uint32_t> words;  // empty: _bits is null
  };
  // -2147483648 is the edge: its magnitude 0x80000000 lies outside the _sign range, so it takes
  // sign -1 and one word. -18446744073709551616 is -(2^64), hence the words 0, 0, 1.
  const Case cases[] = {
      {"0", 0, {}},
      {"1", 1, {}},
      {"-1", -1, {}},
      {"2147483647", 2147483647, {}},
      {"-2147483647", -2147483647, {}},
      {"-2147483648", -1, {0x80000000u}},
      {"2147483648", 1, {0x80000000u}},
      {"4294967296", 1, {0, 1}},
      {"-18446744073709551616", -1, {0, 0, 1}},
      {"1234567890123456789012345678901234567890", 1, {3460238034u, 2898026390u, 3235640248u, 2697535605u, 3}},
  };
  for (const Case& c : cases) {
    sample::Room room;
    room.gold = sample::Big(c.value);
    sample::Root in;
    in.first = std::make_shared<sample::Room>(room);
    std::vector<uint8_t> bytes = nrbf::Serialize(in);
    nrbf::Document doc = nrbf::Document::Parse(bytes);
    const nrbf::Object* big = nullptr;
    // Root.big is stored as a BigInteger too, but is zero here, so a non-zero first value picks
    // out the room's gold. For "0" nothing matches, and the zero sign and empty words below are
    // what that case expects.
    for (const nrbf::Object& o : doc.objects)
      if (o.kind == nrbf::ObjectKind::Class && doc.metas[o.meta].name == "System.Numerics.BigInteger" &&
          doc.ValuesOf(o)[0].bits != 0)
        big = &o;
    int32_t sign = 0;
    std::vector<uint32_t> words;
    if (big) {
      sign = static_cast<int32_t>(doc.ValuesOf(*big)[0].bits);
      const nrbf::Value& bits = doc.ValuesOf(*big)[1];
      if (bits.kind == nrbf::ValueKind::Object) {
        // For a value of kind Object, count is the target's index in doc.objects; the array's
        // offset counts from the start of the stream.
        const nrbf::Object& a = doc.objects[bits.count];
        words.resize(a.length);
        std::memcpy(words.data(), bytes.data() + a.offset, a.length * 4);
      }
    }
    EXPECT_EQ(sign, c.sign) << c.value;
    EXPECT_EQ(words, c.words) << c.value;
    EXPECT_EQ(ReadBack(bytes).first->gold, room.gold) << c.value;
  }
}

TEST(NrbfRoundTrip, DateTimesAreStampedLocalExceptZero) {
  const int64_t t = 638500000000000000;
  struct Case {
    DateTime in;
    // Ticks fill the low 62 bits and the kind the top two: 1 for Utc, 2 for Local. Unspecified is
    // written as Local.
    uint64_t raw;
  };
  const Case cases[] = {
      {DateTime(), 0},
      {DateTime(0, DateTimeKind::Local), 0},
      {DateTime(t, DateTimeKind::Unspecified), static_cast<uint64_t>(t) | (uint64_t{2} << 62)},
      {DateTime(t, DateTimeKind::Local), static_cast<uint64_t>(t) | (uint64_t{2} << 62)},
      {DateTime(t, DateTimeKind::Utc), static_cast<uint64_t>(t) | (uint64_t{1} << 62)},
  };
  for (const Case& c : cases) {
    sample::Root in;
    in.when = c.in;
    std::vector<uint8_t> bytes = nrbf::Serialize(in);
    nrbf::Document doc = nrbf::Document::Parse(bytes);
    // Index 6 is when, the seventh entry in Root's kMembers; reordering that schema moves it.
    EXPECT_EQ(doc.ValuesOf(doc.objects[doc.root])[6].bits, c.raw) << c.in.Raw();
    EXPECT_EQ(ReadBack(bytes).when.Raw(), c.raw) << c.in.Raw();
  }
}

// A string that is not UTF-8 never reaches the stream as it is, and never
// stops the rest of the graph: it is written with U+FFFD for each bad byte
// and logged with its record and member.
TEST(NrbfRoundTrip, StringsThatAreNotUtf8AreWrittenCleanedAndLogged) {
  engine::LogCapture log;
  sample::Root in = sample::FullGraph();
  in.name = "bad \xff byte";
  // 0xC3 opens a two-byte sequence whose second byte is absent, so it becomes one U+FFFD.
  in.texts->push_back(std::string("\xc3"));
  const sample::Root out = ReadBack(nrbf::Serialize(in));
  EXPECT_EQ(out.name, "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(*out.texts->back(), "\xEF\xBF\xBD");
  EXPECT_EQ(out.i, in.i);
  EXPECT_EQ((*out.rooms)[0]->id, (*in.rooms)[0]->id) << "the rest of the graph is saved";
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "Tovik.Root.name is not valid UTF-8")) << log.Describe();
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "an element of a collection")) << log.Describe();
  EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
}

namespace cyclic {
struct Node {
  nrbf::Ref<Node> next;
};
}  // namespace cyclic

template <>
struct engine::nrbf::Schema<cyclic::Node> {
  static constexpr std::string_view kName = "Tovik.Node";
  static constexpr auto kMembers = std::make_tuple(Field("next", &cyclic::Node::next));
};

TEST(NrbfRoundTrip, SavedTypesMustNotFormACycle) {
  // next is null, so the data holds no cycle: the throw comes from the type referring to itself.
  cyclic::Node n;
  EXPECT_THROW(nrbf::Serialize(n), std::logic_error);
}
