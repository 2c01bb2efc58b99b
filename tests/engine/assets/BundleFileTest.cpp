/*
 * Checks the bundle container by writing it with BundleWriter and reading it back with BundleFile.
 * A bundle is a header, a table of entries and the payloads, placed after a given number of
 * leading bytes, and the reader must be given the same offset as the writer. The tests go from
 * intact bundles to damaged ones: cut files, single broken header or table fields, then broken
 * payloads of each typed kind, each matched with the error it must cause. The rest covers what the
 * writer itself refuses, and the case folding that makes asset names match.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/assets/AssetName.hpp"
#include "engine/assets/BundleFile.hpp"
#include "engine/assets/BundleWriter.hpp"
#include "support/TempDir.hpp"

namespace bundlefiletest {
using namespace engine::assets;

namespace {

// These helpers write the low byte first, as the format does: 0x0102 at offset 4 puts 02 at 4 and
// 01 at 5. With at() a wrong offset throws instead of damaging memory.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// One asset of each kind, in a fixed order.
BundleWriter EveryKind() {
  // The order matters, because the tests look up Panel as entry 0 and the manifest as entry 9.
  BundleWriter w;
  EXPECT_TRUE(w.AddText("Panel", R"({"name":"Panel"})", AssetKind::Template));
  EXPECT_TRUE(w.AddTexture("Atlas", {64, 32, Color{1, 0.5f, 0, 1}}));
  EXPECT_TRUE(w.AddTexture("Plain", {8, 8, std::nullopt}));
  EXPECT_TRUE(w.AddSprite("Icon", {"Atlas", {0, 0, 16, 16}, 0.5f, 0.25f}));
  EXPECT_TRUE(w.AddSpriteFrames("Walk", {{{"Atlas", {0, 0, 8, 8}}, {"Atlas", {8, 0, 8, 8}, 0, 1}}}));
  EXPECT_TRUE(w.AddAudioClip("Click", {"click", 0.25f}));
  // The length is given because the text contains a NUL, at which a plain literal would end. It
  // counts nine letters and two bytes.
  EXPECT_TRUE(w.AddText("thai", std::string_view("FONTBYTES\x00\x01", 11), AssetKind::Font));
  EXPECT_TRUE(w.AddText("Hero_SkeletonData.asset", R"({"bones":[]})", AssetKind::Skeleton));
  EXPECT_TRUE(w.AddText("Écran_JsonData", "{\"text\":\"多语言\"}"));
  EXPECT_TRUE(w.AddManifest("AssetBundleManifest", {{{"a.ab", {1}}, {"b.ab", {}}}}));
  EXPECT_TRUE(w.AddMaterial("Glow", {"UI/Glow", {{"duration", 0.7f}, {"width", 2}}}));
  return w;
}

// A one-text-asset container at offset 0: header, then the entry at byte 24
// (u16 name length, "abc", kind at 29, offset at 30, size at 38), payload at 46.
std::vector<uint8_t> Small() {
  // The table takes 2 + 3 + 1 + 8 + 8 = 22 bytes and the payload 5, so the whole container is 51
  // bytes long. The corruption cases rely on these offsets, and a name of another length would
  // shift them.
  BundleWriter w;
  EXPECT_TRUE(w.AddText("abc", "hello"));
  return w.Finish(0);
}

}  // namespace

TEST(BundleFile, EveryKindRoundTripsAtTheKeyOffset) {
  const auto bytes = EveryKind().Finish(23);
  // The bytes before the offset are written as zeros, and the header starts right after them.
  ASSERT_EQ(std::count(bytes.begin(), bytes.begin() + 23, 0), 23);
  std::string error;
  auto b = BundleFile::FromBytes(bytes, 23, &error);
  ASSERT_TRUE(b) << error;
  ASSERT_EQ(b->Count(), 11u);
  EXPECT_EQ(b->Entries()[0].name, "Panel");
  EXPECT_EQ(b->Entries()[9].kind, AssetKind::Manifest);

  EXPECT_EQ(b->ReadText("Panel"), R"({"name":"Panel"})");
  EXPECT_EQ(b->ReadTexture("Atlas"), (TextureData{64, 32, Color{1, 0.5f, 0, 1}}));
  EXPECT_EQ(b->ReadTexture("Plain")->color, std::nullopt);
  EXPECT_EQ(b->ReadSprite("Icon"), (SpriteData{"Atlas", {0, 0, 16, 16}, 0.5f, 0.25f}));
  const auto walk = b->ReadSpriteFrames("Walk");
  ASSERT_TRUE(walk);
  ASSERT_EQ(walk->frames.size(), 2u);
  EXPECT_EQ(walk->frames[1].rect.x, 8);
  EXPECT_EQ(walk->frames[1].pivotY, 1);
  // This frame was written without a pivot and reads back with 0.5 as the default.
  EXPECT_EQ(walk->frames[0].pivotX, 0.5f);
  EXPECT_EQ(b->ReadAudioClip("Click"), (AudioClipData{"click", 0.25f}));
  EXPECT_EQ(b->ReadText("thai", AssetKind::Font), std::string("FONTBYTES\x00\x01", 11));
  EXPECT_EQ(b->ReadText("Hero_SkeletonData.asset", AssetKind::Skeleton), R"({"bones":[]})");
  EXPECT_EQ(b->ReadText("écran_jsondata"), "{\"text\":\"多语言\"}");
  EXPECT_EQ(b->ReadManifest("AssetBundleManifest")->bundles.size(), 2u);
  EXPECT_EQ(b->ReadMaterial("glow"), (MaterialData{"UI/Glow", {{"duration", 0.7f}, {"width", 2}}}));
  EXPECT_EQ(b->EntriesOfKind(AssetKind::Texture).size(), 2u);

  // Names ignore case, culture-independently; a different kind reads as absent.
  EXPECT_TRUE(b->Contains("PANEL"));
  EXPECT_TRUE(b->Contains("ÉCRAN_JSONDATA"));
  EXPECT_EQ(b->Find("atlas"), b->Find("ATLAS"));
  EXPECT_FALSE(b->ReadTexture("Icon"));
  EXPECT_FALSE(b->ReadText("Atlas"));
  EXPECT_FALSE(b->ReadText("Panel", AssetKind::Text));
  EXPECT_FALSE(b->Contains("Missing"));

  // A payload view is only handed out for this bundle's own entries.
  AssetEntry foreign = b->Entries()[0];
  // The copy has the same fields as entry 0 and still gets an empty view, so a match in content is
  // not enough. Pass the entry that the bundle itself returned.
  EXPECT_TRUE(b->Payload(foreign).empty());
  EXPECT_EQ(b->Payload(b->Entries()[0]).size(), 16u);
}

TEST(BundleFile, EmptyBundleIsValid) {
  auto b = BundleFile::FromBytes(BundleWriter().Finish(5), 5);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Count(), 0u);
}

TEST(BundleFile, OpenReadsAFileAtItsOffset) {
  testsupport::TempDir dir;
  const auto path = dir.path() / "ui.ab";
  const auto bytes = EveryKind().Finish(23);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Open reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  std::string error;
  auto b = BundleFile::Open(path, 23, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->Count(), 11u);

  EXPECT_FALSE(BundleFile::Open(path, 0, &error));  // the leading zeros are no header
  EXPECT_NE(error.find("bad magic"), std::string::npos) << error;
  EXPECT_FALSE(BundleFile::Open(dir.path() / "missing.ab", 23, &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(BundleFile::Open(dir.path(), 23, &error));  // a folder is no bundle
  // An offset beyond the end of the file has its own error, separate from a bad header.
  EXPECT_FALSE(BundleFile::Open(path, bytes.size() + 1, &error));
  EXPECT_NE(error.find("shorter than its offset"), std::string::npos) << error;
}

// The cuts include prefixes shorter than the 3-byte offset itself. One extra byte is refused as
// well, so a file must end exactly where its header says.
TEST(BundleFile, EveryTruncationAndAnyTrailingByteIsRefused) {
  const auto full = EveryKind().Finish(3);
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + n);
    EXPECT_FALSE(BundleFile::FromBytes(cut, 3)) << "prefix of " << n << " bytes";
  }
  auto longer = full;
  longer.push_back(0);
  std::string error;
  EXPECT_FALSE(BundleFile::FromBytes(longer, 3, &error));
  EXPECT_NE(error.find("past the declared end"), std::string::npos) << error;
}

// Each case damages the small container in one place and names the check that must catch it. The
// header fields sit at 4 (version), 6 (reserved), 8 (entry count), 12 (table size) and 16 (payload
// size), and the offsets from 24 on belong to the single entry.
TEST(BundleFile, CorruptHeaderAndTableAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> corrupt;
    const char* error;
  };
  const Case cases[] = {
      {"magic", [](auto& b) { b[0] = 'X'; }, "bad magic"},
      {"version", [](auto& b) { Put16(b, 4, 2); }, "unsupported version 2"},
      {"reserved", [](auto& b) { Put16(b, 6, 1); }, "reserved header field"},
      {"count past the table", [](auto& b) { Put32(b, 8, 0xFFFFFFFF); }, "does not fit a table"},
      {"count of zero leaves the table unread", [](auto& b) { Put32(b, 8, 0); }, "left over in the table"},
      {"table larger than the file", [](auto& b) { Put32(b, 12, 0xFFFFFFF0); }, "truncated: header declares"},
      {"payload larger than the file", [](auto& b) { Put64(b, 16, ~uint64_t{0}); }, "truncated: header declares"},
      {"payload smaller than its assets",
       [](auto& b) {
         // The declared payload shrinks from 5 bytes to 4 and the last byte goes with it.
         // Otherwise the file would be longer than declared, and that check would answer before
         // the one meant here.
         Put64(b, 16, 4);
         b.pop_back();
       },
       "runs past the payload"},
      {"name length past the table", [](auto& b) { Put16(b, 24, 0xFFFF); }, "entry 0 truncated"},
      {"empty name", [](auto& b) { Put16(b, 24, 0); }, "empty asset name"},
      {"NUL in name", [](auto& b) { b[27] = 0; }, "NUL byte"},
      {"invalid UTF-8 name", [](auto& b) { b[26] = 0xC0; }, "not valid UTF-8"},
      {"unknown kind", [](auto& b) { b[29] = 42; }, "unknown kind 42"},
      {"kind zero", [](auto& b) { b[29] = 0; }, "unknown kind 0"},
      {"offset not where the last payload ended", [](auto& b) { Put64(b, 30, 1); }, "starts at 1, expected 0"},
      {"size past the payload", [](auto& b) { Put64(b, 38, ~uint64_t{0}); }, "runs past the payload"},
      {"payload bytes of no asset", [](auto& b) { Put64(b, 38, 4); }, "belong to no asset"},
  };
  // The undamaged container must load first, or the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(BundleFile::FromBytes(Small(), 0));
  for (const auto& c : cases) {
    auto bytes = Small();
    c.corrupt(bytes);
    std::string error;
    EXPECT_FALSE(BundleFile::FromBytes(bytes, 0, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(BundleFile, NamesRepeatingIgnoringCaseAreRefused) {
  BundleWriter w;
  ASSERT_TRUE(w.AddText("TouchAd", "1"));
  ASSERT_TRUE(w.AddText("TouchAe", "2"));
  auto bytes = w.Finish(0);
  // Turn the second name into "TouchAD": the writer itself would refuse it.
  const size_t second = 24 + 2 + 7 + 17 + 2;
  // The second name starts at 24 + 2 + 7 + 17 + 2 = 52: the header, the first entry with its name
  // and 17 bytes of kind, offset and size, then the second length field. Byte 58 is its last
  // letter, and this check stops the test if the layout has moved.
  ASSERT_EQ(bytes[second + 6], 'e');
  bytes[second + 6] = 'D';
  std::string error;
  EXPECT_FALSE(BundleFile::FromBytes(bytes, 0, &error));
  EXPECT_NE(error.find("repeats"), std::string::npos) << error;
}

// Add takes a payload as raw bytes and does not check it against its kind, so these broken ones
// reach the reader inside an otherwise valid container.
TEST(BundleFile, BrokenTypedPayloadsAreRefused) {
  // Copies the bits of the float and writes them low byte first, so NaN and infinity arrive
  // unchanged.
  auto f32 = [](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return std::vector<uint8_t>{uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
  };
  auto cat = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // Width and height as two 32-bit numbers, both 8.
  const std::vector<uint8_t> size8 = {8, 0, 0, 0, 8, 0, 0, 0};
  // A string is stored as a 16-bit length followed by its bytes, without a terminator.
  const std::vector<uint8_t> str1 = {1, 0, 'a'};
  // Four floats of rectangle and two of pivot, which complete a sprite frame after its texture
  // name.
  const auto rect = cat({f32(0), f32(0), f32(1), f32(1), f32(0.5f), f32(0.5f)});
  struct Case {
    const char* what;
    AssetKind kind;
    std::vector<uint8_t> payload;
    const char* error;
  };
  // Counts are held against the bytes that are there: {0, 0, 0, 0x10} claims 268435456 bundles in
  // a payload of four bytes. The short frame list declares two frames, and its second has five
  // floats and two bytes where six floats belong. The error calls it frame 1 because frames are
  // numbered from 0. In the cycle case a depends on index 1 and b on index 0.
  const Case cases[] = {
      {"texture short", AssetKind::Texture, {8, 0, 0}, "texture payload truncated"},
      {"texture flag", AssetKind::Texture, cat({size8, {2}}), "colour flag is 2"},
      {"texture colour cut", AssetKind::Texture, cat({size8, {1}, f32(1)}), "colour truncated"},
      {"texture NaN colour", AssetKind::Texture, cat({size8, {1}, f32(NAN), f32(1), f32(1), f32(1)}), "not finite"},
      {"texture extra", AssetKind::Texture, cat({size8, {0, 9}}), "1 bytes left over"},
      {"sprite name cut", AssetKind::Sprite, {5, 0, 'a'}, "texture name truncated"},
      {"sprite infinite rect", AssetKind::Sprite, cat({str1, f32(INFINITY), f32(0), f32(1), f32(1), f32(0), f32(0)}),
       "not finite"},
      {"frames count", AssetKind::SpriteFrames, {0xFF, 0xFF, 0xFF, 0xFF}, "exceeds the payload"},
      {"frames short", AssetKind::SpriteFrames,
       cat({{2, 0, 0, 0}, str1, rect, str1, f32(0), f32(0), f32(0), f32(0), f32(0), {0, 0}}), "frame 1"},
      {"clip negative", AssetKind::AudioClip, cat({str1, f32(-1)}), "negative"},
      {"clip cut", AssetKind::AudioClip, cat({str1, {0, 0}}), "truncated"},
      {"manifest count", AssetKind::Manifest, {0, 0, 0, 0x10}, "exceeds the payload"},
      {"manifest deps count", AssetKind::Manifest, cat({{1, 0, 0, 0}, str1, {0xFF, 0xFF, 0, 0}}), "dependency count"},
      {"manifest index", AssetKind::Manifest, cat({{1, 0, 0, 0}, str1, {1, 0, 0, 0}, {7, 0, 0, 0}}),
       "dependency 7 of 1"},
      {"manifest self", AssetKind::Manifest, cat({{1, 0, 0, 0}, str1, {1, 0, 0, 0}, {0, 0, 0, 0}}), "itself"},
      {"manifest cycle", AssetKind::Manifest,
       cat({{2, 0, 0, 0}, str1, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 'b'}, {1, 0, 0, 0}, {0, 0, 0, 0}}), "cycle"},
      {"manifest repeat", AssetKind::Manifest, cat({{2, 0, 0, 0}, str1, {0, 0, 0, 0}, str1, {0, 0, 0, 0}}),
       "listed twice"},
      {"manifest upper case", AssetKind::Manifest, cat({{1, 0, 0, 0}, {1, 0, 'A'}, {0, 0, 0, 0}}), "not lower case"},
      {"material count", AssetKind::Material, cat({str1, {0xFF, 0xFF, 0, 0}}), "exceeds the payload"},
      {"material value cut", AssetKind::Material, cat({str1, {1, 0, 0, 0}, {3, 0, 'a', 'b', 'c'}, {0, 0}}),
       "property 0 truncated"},
      {"material NaN", AssetKind::Material, cat({str1, {1, 0, 0, 0}, str1, f32(NAN)}), "not finite"},
      {"material unnamed", AssetKind::Material, cat({str1, {1, 0, 0, 0}, {0, 0}, f32(1)}), "needs a name"},
      {"material repeat", AssetKind::Material, cat({str1, {2, 0, 0, 0}, str1, f32(1), str1, f32(2)}), "repeats"},
  };
  for (const auto& c : cases) {
    BundleWriter w;
    ASSERT_TRUE(w.Add("x", c.kind, c.payload)) << c.what;
    std::string error;
    EXPECT_FALSE(BundleFile::FromBytes(w.Finish(0), 0, &error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    // Whatever the fault in the payload, the message must also name the asset that holds it.
    EXPECT_NE(error.find("asset 'x'"), std::string::npos) << c.what << ": " << error;
  }
}

// The typed Add methods check their data before storing it, unlike the raw Add used above.
TEST(BundleWriter, RefusesWhatTheReaderWould) {
  BundleWriter w;
  std::string error;
  ASSERT_TRUE(w.AddText("Icon", "x"));
  EXPECT_FALSE(w.AddText("ICON", "y", AssetKind::Text, &error));
  EXPECT_NE(error.find("already in the bundle"), std::string::npos) << error;
  EXPECT_FALSE(w.AddText("", "y"));
  // The explicit length keeps the NUL inside the name; without it the name would be just "a".
  EXPECT_FALSE(w.AddText(std::string_view("a\0b", 3), "y"));
  // 70000 bytes are more than the 16-bit length field can state, which ends at 65535.
  EXPECT_FALSE(w.AddText(std::string(70000, 'n'), "y"));
  EXPECT_FALSE(w.AddTexture("t", {1, 1, Color{NAN, 0, 0, 1}}));
  EXPECT_FALSE(w.AddSprite("s", {std::string(70000, 't'), {}}));
  EXPECT_FALSE(w.AddAudioClip("c", {"c", -0.5f}));
  EXPECT_FALSE(w.AddMaterial("g", {"UI/Glow", {{"duration", INFINITY}}}));
  EXPECT_FALSE(w.AddMaterial("g", {"UI/Glow", {{"a", 1}, {"a", 2}}}));
  EXPECT_FALSE(w.AddManifest("m", {{{"a.ab", {0}}}}, &error));
  EXPECT_NE(error.find("itself"), std::string::npos) << error;
  // A refused asset leaves nothing behind, so the bundle still holds just the first one.
  EXPECT_EQ(w.Count(), 1u);
}

TEST(AssetName, LowerInvariantIsLocaleFree) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"HomePagePanel", "homepagepanel"},
      {"TouchAD_1", "touchad_1"},
      {"ÀÉÎÕÜ×Þ", "àéîõü×þ"},  // the multiplication sign has no case
      {"ĀĹŽŸİI", "āĺžÿii"},    // Latin Extended-A; dotted capital I
      {"ΑΩΆΏ", "αωάώ"},        // Greek
      {"ЁЯД", "ёяд"},          // Cyrillic
      {"ＡＺ", "ａｚ"},        // fullwidth
      {"多语言ß", "多语言ß"},  // no case: kept
      {"a\xC0\xFF"
       "B",
       "a\xC0\xFF"
       "b"},  // broken UTF-8 kept byte for byte
  };
  for (const auto& c : cases) EXPECT_EQ(LowerInvariant(c.in), c.out) << c.in;
  // The key of a bundle is the folded name with .ab added.
  EXPECT_EQ(BundleKey("TouchAD"), "touchad.ab");
}

// Both clip kinds carry the same data, a name and a length, so just the stored kind tells them
// apart. Reading one as the other gives nothing, although the bytes would fit.
TEST(BundleFile, ClipPlayerClipsAreTheirOwnKind) {
  BundleWriter w;
  EXPECT_TRUE(w.AddAnimationClip("sit_base", {"sit", 2.0f}));
  EXPECT_TRUE(w.AddAudioClip("money", {"money", 1.0f}));
  // A negative length is refused here just as it is for audio clips.
  EXPECT_FALSE(w.AddAnimationClip("bad", {"bad", -1.0f}));
  std::string error;
  auto b = BundleFile::FromBytes(w.Finish(0), 0, &error);
  ASSERT_TRUE(b) << error;
  EXPECT_EQ(b->ReadAnimationClip("sit_base"), (AudioClipData{"sit", 2.0f}));
  EXPECT_FALSE(b->ReadAudioClip("sit_base"));
  EXPECT_FALSE(b->ReadAnimationClip("money"));
  EXPECT_EQ(ParseAssetKind("animationclip"), AssetKind::AnimationClip);
}

}  // namespace bundlefiletest
