/*
 * Exchanges save files between the game and a C# program run under Mono, in both directions. The
 * fixture compiles the program in SetUp; its check command prints a save the game wrote, and its
 * write command makes a save that the game then loads. Both sides meet at the main save path, so
 * the game's writes are flushed before the program reads them. Some of the compared numbers exceed
 * 32 or 64 bits, which would reveal narrowing on the way.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PlayerDataFixture.hpp"
#include "engine/platform/Files.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/Programs.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;

// The platform's own serializer (Mono) with the same save classes reads our save file,
// and our reader reads the save it writes.
namespace {

class MonoSaveInterop : public pdtest::PlayerDataFixture {
 protected:
  void SetUp() override {
    mcs_ = testsupport::FindProgram("mcs");
    mono_ = testsupport::FindProgram("mono");
    // A skip raised in SetUp also keeps the test body from running, so no test uses empty program
    // paths.
    if (mcs_.empty() || mono_.empty())
      GTEST_SKIP() << "Mono (mcs and mono) is not installed; scripts/setup installs it";
    fs::path source = fs::path(PLAZA_TESTS_DIR) / "playerdata" / "interop" / "SaveInterop.cs";
    // The compiler takes the assembly name from the output file, and that name is stored in the
    // save. It must be PlazaKeeper for the program to find its own classes in a save the game
    // wrote.
    exe_ = (build_.path() / "PlazaKeeper.exe").string();
    std::string out;
    ASSERT_EQ(
        testsupport::RunCommand({mcs_, "-nologo", "-r:System.Numerics.dll", "-out:" + exe_, source.string()}, out), 0)
        << out;
  }

  // Each test compiles into its own temporary folder, so outputs of different tests cannot mix.
  testsupport::TempDir build_;
  std::string mcs_, mono_, exe_;
};

}  // namespace

// A writer may name any library for the game's classes: the same classes
// compiled into another assembly write a save that this game continues, and
// the game writes it back under its own library name.
TEST_F(MonoSaveInterop, WeContinueASaveWhoseClassesCameFromAnotherAssembly) {
  const std::string dll = (build_.path() / "OtherGame.dll").string();
  const std::string driver = (build_.path() / "Driver.exe").string();
  const fs::path driverSource = build_.path() / "Driver.cs";
  // The driver only forwards to Interop.Main. The save classes therefore live in the library, and
  // the save names OtherGame as their assembly.
  testsupport::WriteFile(
      driverSource, "public static class Driver { public static int Main(string[] a) { return Interop.Main(a); } }\n");
  std::string out;
  const std::string source = (fs::path(PLAZA_TESTS_DIR) / "playerdata" / "interop" / "SaveInterop.cs").string();
  // Built as a library from the same source as the fixture's program, so only the assembly name
  // differs.
  ASSERT_EQ(testsupport::RunCommand(
                {mcs_, "-nologo", "-target:library", "-r:System.Numerics.dll", "-out:" + dll, source}, out),
            0)
      << out;
  // The driver links against the library, which has to be compiled first.
  ASSERT_EQ(testsupport::RunCommand({mcs_, "-nologo", "-r:" + dll, "-out:" + driver, driverSource.string()}, out), 0)
      << out;
  ASSERT_EQ(testsupport::RunCommand({mono_, driver, "write", MainPath().string()}, out), 0) << out;
  const std::string text = testsupport::ReadFile(MainPath());
  ASSERT_NE(text.find("OtherGame, Version="), std::string::npos) << "the classes' library is the other assembly";
  // If the game's own name appeared anywhere, the load below would not show that a foreign name is
  // accepted.
  ASSERT_EQ(text.find("PlazaKeeper"), std::string::npos);

  Mgr().LoadPlayerData();
  Flush();
  ASSERT_TRUE(Mgr().data);
  EXPECT_EQ(Mgr().data->curChapter, 2);
  // Five billion does not fit in 32 bits.
  EXPECT_EQ(Mgr().data->Jewel, 5000000000);
  EXPECT_EQ(Mgr().data->playGameTime, 4321);
  // Negative and larger in size than any 64-bit integer, so only arbitrary precision keeps it.
  EXPECT_EQ(Mgr().GetGold(2), *engine::BigInteger::Parse("-98765432109876543210"));
  EXPECT_EQ((*Mgr().GetChapterData(2)->classRoomSave)[1]->roomLevel, 9);
  EXPECT_EQ(Mgr().GetChapterData(2)->taskSave->id, 6);
  // The test calls no save itself: the load continues a game of another version and writes it
  // back.
  Tovik::SaveRef<Tovik::PlayerData> again = ReadSave(MainPath());
  ASSERT_TRUE(again) << "the continued game was saved";
  EXPECT_EQ(again->playGameTime, 4321);
  EXPECT_NE(testsupport::ReadFile(MainPath()).find("PlazaKeeper, Version="), std::string::npos)
      << "we write our own library name";
}

TEST_F(MonoSaveInterop, PlatformReadsOurSaveFile) {
  Mgr().CreateNewData();
  Mgr().data->AddChapter(2);
  Mgr().SaveData();
  Flush();
  // The program prints ticks and the kind of the time. No frame runs in this test, so both
  // chapters carry the same stamp and it equals the clock's present reading.
  const std::string offline = std::to_string(engine.clock().DeviceNow().Ticks()) + "/Local";
  std::string out;
  ASSERT_EQ(testsupport::RunCommand({mono_, exe_, "check", MainPath().string()}, out), 0) << out;
  // The figures follow from the fixture's tables: chapter 1 has 3 + 2 + 1 = 6 stars and chapter 2
  // has 7 + 5 + 4 = 16, while the second chapter's gold is beyond 64 bits. A change to those
  // tables must be repeated here.
  EXPECT_EQ(
      out,
      "version=1.4.0-Beta cloud=False\n"
      "curChapter=1 chapters=1,2 jewel=0 guide=0 played=0\n"
      "chapter 1: gold=500 stars=6 rooms=1 live=0 room1=1/10/100/10/-1,-1,-1,-1,-1 worker=0 task=1 touchAds=0 "
      "monsters=0 event=ES_Over/-1 flow=-1 offline=" +
          offline +
          "\n"
          "chapter 2: gold=90000000000000000000 stars=16 rooms=1 live=0 room1=1/40/400/20/-1,-1,-1,-1,-1 worker=0 "
          "task=1 touchAds=0 monsters=0 event=ES_Over/-1 flow=-1 offline=" +
          offline +
          "\n"
          "gifts=3 lottery=5 fountain=_open bots=5 guideRate=null music=True review=True\n"
          "arena=(none)\n");
}

// A bad byte in the typed arena name never stops saving: after a gold change
// the main save holds the cleaned name, for our reader and the platform's.
TEST_F(MonoSaveInterop, ABadArenaNameIsSavedCleaned) {
  Mgr().CreateNewData();
  Flush();
  // The byte FF cannot occur in valid UTF-8.
  Mgr().SetPlayAreaName("bad \xff name");
  // The amount is added to the balance: the new game's 500 plus 250 gives the 750 checked below.
  Mgr().SetGold(engine::BigInteger(250), false);
  Mgr().SaveData();
  Flush();
  Tovik::SaveRef<Tovik::PlayerData> read = ReadSave(MainPath());
  ASSERT_TRUE(read);
  // The bad byte has become the three-byte replacement character U+FFFD and the text around it is
  // intact.
  EXPECT_EQ(*read->arenaTowerSave->arenaName, "bad \xEF\xBF\xBD name");
  EXPECT_EQ((*read->chapterData->Find(1))->gold, engine::BigInteger(750));
  std::string out;
  ASSERT_EQ(testsupport::RunCommand({mono_, exe_, "check", MainPath().string()}, out), 0) << out;
  EXPECT_NE(out.find("chapter 1: gold=750 "), std::string::npos) << out;
  EXPECT_NE(out.find("arena=bad \xEF\xBF\xBD name\n"), std::string::npos) << out;
}

TEST_F(MonoSaveInterop, WeReadAndContinueThePlatformsSave) {
  std::string out;
  ASSERT_EQ(testsupport::RunCommand({mono_, exe_, "write", MainPath().string()}, out), 0) << out;
  // The file is first read without the manager, so these checks see exactly what the program
  // wrote, before loading restamps it.
  Tovik::SaveRef<Tovik::PlayerData> read = ReadSave(MainPath());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->curChapter, 2);
  EXPECT_EQ(read->Jewel, 5000000000);
  EXPECT_EQ(read->chapterData->Keys(), (std::vector<int32_t>{1, 2}));
  // Find gives a pointer to a shared reference, hence the double dereference.
  const Tovik::ChapterData& c2 = **read->chapterData->Find(2);
  EXPECT_EQ(c2.gold, *engine::BigInteger::Parse("-98765432109876543210"));
  ASSERT_EQ(c2.classRoomSave->size(), 3u);
  const Tovik::ClassRoomSave& room = *(*c2.classRoomSave)[1];
  EXPECT_EQ(room.id, 2);
  EXPECT_EQ(room.roomLevel, 9);
  EXPECT_EQ(room.upRoomGold, *engine::BigInteger::Parse("123456789012345678901234567890"));
  // Fractions such as 55.5 and 8.5 are exact in binary, so comparing floats for equality is sound.
  EXPECT_EQ(room.successRate, 55.5f);
  EXPECT_EQ((*room.skillId)[0], 3);
  EXPECT_EQ(room.worker->lv, 2);
  EXPECT_EQ(c2.toiletSave->curTime, 8.5f);
  ASSERT_TRUE(c2.touchAdSave->Find(Tovik::TouchAdType::T_Celebration));
  // Enumerations must come back as the same member, which ties their numbering on both sides
  // together.
  EXPECT_EQ((*c2.touchAdSave->Find(Tovik::TouchAdType::T_Celebration))->touchAdState, Tovik::TouchAdState::inProgress);
  ASSERT_TRUE(c2.touchAdSave->Find(Tovik::TouchAdType::T_Down)) << "the fourth kind closes the enumeration";
  EXPECT_EQ((*c2.touchAdSave->Find(Tovik::TouchAdType::T_Down))->touchAdState, Tovik::TouchAdState::down);
  EXPECT_EQ((*c2.monsterEventList)[0]->eventState, Tovik::EventState::ES_SettlementOver);
  EXPECT_EQ((*c2.CashCheckSaveList->Find(0))->lv, 7);
  EXPECT_EQ(c2.taskSave->taskTime, 18.0f);
  EXPECT_EQ(read->fountainSave->roomState, Tovik::RoomState::_waitUnlock);
  EXPECT_EQ(read->storeDataSave, nullptr);  // the older build never made one

  // Loading it continues that game, re-stamped with this version.
  Mgr().LoadPlayerData();
  Flush();
  EXPECT_EQ(Mgr().data->curChapter, 2);
  EXPECT_EQ(Mgr().data->playGameTime, 4321);
  // The written version differs from the running one, so the load itself has saved the file again.
  EXPECT_EQ(*ReadSave(MainPath())->moduleRequest->gameVersion, pdtest::kVersion);
}
