/*
 * Checks what a live room's view shows for the saved levels: which beds, which part on each bed
 * and which variant of each item. The fixture registers tables and model templates first, because
 * MakeLiveRooms then builds the views out of them. Tests change the save, let the manager update
 * the room, and compare the result as short strings of shown and hidden objects. The last test
 * covers the view-count callback that the view manager keeps in the player data.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/LiveRooms/LiveRoomLvMgr.hpp"
#include "mall/LiveRooms/LiveRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::Vec3;
using Tovik::LiveRoomLvCol;
using Tovik::RoomType;

TEST(LiveRoomLooks, BandsOfTheServiceTimeAndDecorationVariants) {
  // t1 = 5, t2 = 10
  struct {
    // A threshold counts as reached at its own level: 4 still gives look 0 and 5 gives look 1.
    // Level 0 gives -1, no look.
    int level, look;
  } const times[] = {{0, -1}, {1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {40, 2}};
  for (const auto& c : times) EXPECT_EQ(LiveRoomLvCol::TimeLook(c.level, 5, 10), c.look) << c.level;
  // A missing threshold is never reached.
  EXPECT_EQ(LiveRoomLvCol::TimeLook(40, 5, INT_MAX), 1);
  // Variants shown per level: 0 none, 1 -> 0, 2 -> 1, 3 and up -> 2.
  const char* const shows[] = {"---", "X--", "-X-", "--X", "--X", "--X"};
  for (int level = 0; level < 6; ++level) {
    std::string got;
    for (int v = 0; v < 3; ++v) got += LiveRoomLvCol::DecorationShows(level, v) ? 'X' : '-';
    EXPECT_EQ(got, shows[level]) << level;
  }
}

// One live room of five seat points with its view; the room model has items
// 1-9 of three variants (each with one child) and beds of three parts.
class LiveRoomLvTest : public LiveMallFixture {
 protected:
  // The second row has two thresholds instead of three, for the case of a room whose third look
  // can't be reached. The bed templates are named after chairAbName with _1 to _3 added, one for
  // each part.
  LiveRoomLvTest() {
    PutTable("LiveRoomBase_1", R"([{"LiveRoomID": 1, "abName": "live_1_1", "chairAbName": "bed_1_1",
      "MaxSeatCount": 6, "changeSitTimelv": [1, 5, 10]}, {"LiveRoomID": 2, "abName": "live_1_2",
      "chairAbName": "bed_1_2", "MaxSeatCount": 6, "changeSitTimelv": [1, 5]}])");
    for (const char* name : {"live_1_1", "live_1_2"}) {
      engine::Object* model = assets->Add(name);
      for (int k = 0; k < 10; ++k) {
        engine::Object* item = engine::Object::Create("item" + std::to_string(k), model->transform());
        // Item 0 gets no variants, so its entries in modelLvArr stay empty.
        for (int v = 0; k > 0 && v < 3; ++v)
          engine::Object::Create("child",
                                 engine::Object::Create("v" + std::to_string(v), item->transform())->transform());
      }
    }
    for (const char* part : {"bed_1_1_1", "bed_1_1_2", "bed_1_1_3", "bed_1_2_1", "bed_1_2_2", "bed_1_2_3"})
      assets->Add(part);
    BuildMall({RoomType::liveRoom});
    SetShopRooms(5);
  }

  LiveRoomLvCol& View(int i) { return *Tovik::LiveRoomLvMgr::Ins()->View(i); }
  // Bed objects shown, "X" or "-", and the part shown on each ("1"-"3" or "0").
  std::string Beds(int room) {
    // Two groups with one character per bed: "XX--- 11111" means two of five beds shown and the
    // first part chosen on all five.
    std::string out;
    for (const auto& ref : View(room).SitList) {
      const engine::Object* bed = ref.Resolve();
      out += bed->activeSelf() ? 'X' : '-';
    }
    out += ' ';
    for (const auto& ref : View(room).SitList) {
      char part = '0';
      // Reads the part's own flag, so a hidden bed reports its part too. '0' means that no part is
      // shown.
      for (size_t p = 0; p < 3; ++p)
        if (ref.Resolve()->transform()->GetChild(p)->object()->activeSelf()) part = static_cast<char>('1' + p);
      out += part;
    }
    return out;
  }
  // The variants of item k shown.
  std::string Item(int room, int k) {
    std::string out;
    // Resolves without a check, so k must be an item that has variants, 1 to 9.
    for (const auto& v : View(room).modelLvArr[k]) out += v.Resolve()->activeSelf() ? 'X' : '-';
    return out;
  }
};

TEST_F(LiveRoomLvTest, FiveSeatPointsMakeFiveBedsWithTheirParts) {
  MakeLiveRooms(1, 5, {2});
  const LiveRoomLvCol& view = View(0);
  // The count follows the scene's five seat points, not the 6 of MaxSeatCount in the table.
  ASSERT_EQ(view.SitList.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const engine::Transform* bed = view.SitList[i].Resolve()->transform();
    EXPECT_EQ(bed->object()->name, "sit_" + std::to_string(i));
    EXPECT_EQ(bed->position(), Live(0).GetPath()->sitPosArr[i].Resolve()->position());
    ASSERT_EQ(bed->childCount(), 3u);
    EXPECT_EQ(bed->GetChild(2)->localPosition(), Vec3::zero);  // chapter 1: in place
  }
  // Chapter 1 room 0: item 1's variant children placed.
  EXPECT_EQ(view.modelLvArr[1][1].Resolve()->transform()->GetChild(0)->localPosition(), Vec3(0.78f, 0.33f, -8.23f));
  EXPECT_FALSE(view.modelLvArr[0][0].Resolve());
  // Two beds bought of five, service-time level 1: the first look on every bed.
  EXPECT_EQ(Beds(0), "XX--- 11111");
}

TEST_F(LiveRoomLvTest, ChapterTwoPlacesTheBedPartsAndItemOneByItsOwnTable) {
  // The chapter and its table have to be set before MakeLiveRooms, which builds the view and
  // places its parts.
  PlayChapter2();
  PutTable("LiveRoomBase_2", R"([{"LiveRoomID": 1, "abName": "live_1_1", "chairAbName": "bed_1_1",
    "MaxSeatCount": 6, "changeSitTimelv": [1, 5, 10]}])");
  MakeLiveRooms(1, 2, {1});
  const engine::Transform* bed = View(0).SitList[1].Resolve()->transform();
  EXPECT_EQ(bed->GetChild(0)->localPosition(), Vec3(-3.073f, -2.66f, -0.34f));
  EXPECT_EQ(bed->GetChild(1)->localPosition(), Vec3(-2.997f, -2.295002f, -0.34f));
  EXPECT_EQ(bed->GetChild(2)->localPosition(), Vec3(-2.96f, -2.17f, -0.34f));
  EXPECT_EQ(View(0).modelLvArr[1][2].Resolve()->transform()->GetChild(0)->localPosition(), Vec3(-0.74f, 0.76f, -0.02f));
  EXPECT_EQ(Beds(0), "X- 11");
}

TEST_F(LiveRoomLvTest, TheLooksFollowTheSavedLevels) {
  MakeLiveRooms(2, 4, {4, 1});
  struct {
    int room;
    // Entry 0 is beds, 1 the service time, and 2 and 5 are decorations. In the second case four
    // beds are shown, time level 4 is below 5 and gives the first look, decoration 2 at level 2
    // shows its middle variant, and decoration 5 at level 5 its last.
    std::vector<int> level;
    const char* beds;
    const char* item1;
    const char* deco2;
    const char* deco5;
  } const cases[] = {
      {0, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "XX-- 0000", "---", "---", "---"},
      {0, {4, 4, 2, 0, 0, 5, 0, 0, 0, 0}, "XXXX 1111", "X--", "-X-", "--X"},
      {0, {3, 5, 1, 0, 0, 3, 0, 0, 0, 0}, "XXX- 2222", "-X-", "X--", "--X"},
      {0, {1, 10, 0, 0, 0, 0, 0, 0, 0, 0}, "X--- 3333", "--X", "---", "---"},
      // room 2's row has no t2: the third look is never reached
      {1, {1, 40, 0, 0, 0, 0, 0, 0, 0, 0}, "X--- 2222", "-X-", "---", "---"},
  };
  for (const auto& c : cases) {
    *LiveSave(c.room)->Level = engine::nrbf::Array<int32_t>(c.level.begin(), c.level.end());
    // The new levels are in the save by now; this call brings the view up to date. The cases share
    // their views, so going from four beds to three also checks that a bed is hidden again.
    Tovik::LiveRoomMgr::Ins()->UpdateRoomLevel(c.room);
    EXPECT_EQ(Beds(c.room), c.beds) << c.level[1];
    EXPECT_EQ(Item(c.room, 1), c.item1) << c.level[1];
    EXPECT_EQ(Item(c.room, 2), c.deco2) << c.level[2];
    EXPECT_EQ(Item(c.room, 5), c.deco5) << c.level[5];
  }
}

TEST_F(LiveRoomLvTest, AnUnbuiltRoomStaysHiddenUntilItsBuild) {
  MakeLiveRooms(2, 4, {3});
  EXPECT_FALSE(View(1).object()->activeSelf());
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetAllLiveRoomData(-1)->size(), 1u);
  // The player data builds it only where the scene has its view.
  Tovik::PlayerDataMgr::Ins()->UnlockLiveRoomSave(2, -1);
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetAllLiveRoomData(-1)->size(), 1u);
  Tovik::PlayerDataMgr::Ins()->UnlockLiveRoomSave(1, -1);
  ASSERT_EQ(Tovik::PlayerDataMgr::Ins()->GetAllLiveRoomData(-1)->size(), 2u);
  // The save is just the data; this call makes the manager show the room's view.
  Tovik::LiveRoomMgr::Ins()->UnlockRoom(1);
  EXPECT_TRUE(View(1).object()->activeSelf());
  EXPECT_EQ(View(1).SitList.size(), 4u);  // built once: no second set of beds
}

TEST_F(LiveRoomLvTest, TheViewCountIsTheLiveRoomsPartWhileTheManagerLives) {
  Tovik::RoomLevelViews views;
  // The 9 marks a part that belongs to another manager. It has to survive both the arrival and the
  // destruction of the live rooms' view manager.
  views.ClassRoomLvMgr_allRoomLength = [] { return 9; };
  Tovik::PlayerDataMgr::SetRoomLevelViews(views);
  MakeLiveRooms(3, 4, {});
  Tovik::RoomLevelViews now = Tovik::PlayerDataMgr::GetRoomLevelViews();
  ASSERT_TRUE(now.LiveRoomLvMgr_allRoomLength);
  EXPECT_EQ(now.LiveRoomLvMgr_allRoomLength(), 3);
  EXPECT_EQ(now.ClassRoomLvMgr_allRoomLength(), 9);
  // Destroys the view manager along with its object, after which its callback must be gone, so
  // that nobody calls into a dead manager.
  engine::DestroyImmediate(liveViews.Resolve()->object());
  now = Tovik::PlayerDataMgr::GetRoomLevelViews();
  EXPECT_FALSE(now.LiveRoomLvMgr_allRoomLength);
  EXPECT_EQ(now.ClassRoomLvMgr_allRoomLength(), 9);
  // The callbacks are static and would otherwise stay in place for the tests that follow.
  Tovik::PlayerDataMgr::SetRoomLevelViews({});
}

}  // namespace
}  // namespace malltest
