#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RoomsFixture.hpp"
#include "ShopRoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomPath.hpp"

namespace malltest {
namespace {

using engine::Vec3;
using Tovik::ClassRoomPath;

// The entry and exit points of every seat 0-7 of every room, as the
// furniture tables give them: "D" straight from or to the door, else the point.
struct SeatTable {
  int chapter, room;
  const char* enter;
  const char* exit;
};
constexpr SeatTable kSeatTables[] = {
    {1, 0, "00D11D22", "00D11022"}, {1, 1, "00D11D22", "00D11022"}, {1, 2, "0D0D1122", "0D001122"},
    {1, 3, "0D1D1111", "0D1D1111"}, {1, 4, "D0D11111", "D0011111"}, {1, 5, "0D1D1111", "0D101111"},
    {1, 6, "0D0D1122", "0D0D1122"}, {1, 7, "0D1D0111", "0D1D0111"}, {1, 8, "D0D11111", "D0D11111"},
    {2, 0, "D0D1D122", "00D1D111"}, {2, 1, "00D11D22", "00D11D22"}, {2, 2, "0D0D1122", "0D0D1122"},
    {2, 3, "00D11D22", "00D11D22"}, {2, 4, "DDDD1122", "DDDD1111"}, {2, 5, "00D11D22", "00D11D22"},
    {2, 6, "DD0D1122", "DDDD1111"}, {2, 7, "00D11D22", "00D11D22"}, {2, 8, "D000D111", "D000D111"},
};

TEST(ClassRoomPathTables, EntryAndExitBySeat) {
  const auto& cases = kSeatTables;
  auto code = [](int v) { return v < 0 ? 'D' : static_cast<char>('0' + v); };
  for (const auto& c : cases) {
    std::string enter, exit;
    for (int seat = 0; seat < 8; ++seat) {
      enter += code(ClassRoomPath::SpecialHandling_Enter(c.chapter, c.room, seat));
      exit += code(ClassRoomPath::SpecialHandling_Exit(c.chapter, c.room, seat));
    }
    EXPECT_EQ(enter, c.enter) << "chapter " << c.chapter << " room " << c.room;
    EXPECT_EQ(exit, c.exit) << "chapter " << c.chapter << " room " << c.room;
  }
  EXPECT_TRUE(ClassRoomPath::QuickSit(1, 0));
  EXPECT_FALSE(ClassRoomPath::QuickSit(1, 1));
  EXPECT_TRUE(ClassRoomPath::QuickSit(2, 7));
  EXPECT_FALSE(ClassRoomPath::QuickSit(2, 0));
}

// One shop room: seat k's spot at (k, 0, 10), front (k, 0, 11), approach
// (k, 0, 12); entry points (100 + i, 0, 0), exit points (200 + i, 0, 0),
// one door point each way (50, 0, 0) and (60, 0, 0).
class ClassRoomPathTest : public RoomsFixture {
 protected:
  void Build(int roomIndex, int seats) {
    SetShopRooms(roomIndex + 1);
    engine::Object* r = engine::Object::Create("ShopRoom");
    engine::Object::Create("queueLine", r->transform());
    engine::Object* p = engine::Object::Create("path", r->transform());
    path = p->AddComponent<ClassRoomPath>();
    auto group = [&](const char* name, int n, auto at) {
      engine::Object* g = engine::Object::Create(name, p->transform());
      for (int i = 0; i < n; ++i) {
        engine::Object* c = engine::Object::Create(std::to_string(i), g->transform());
        c->transform()->SetPosition(at(i));
      }
      return g;
    };
    engine::Object* sits = group("SitPoints", seats, [](int k) { return Vec3(k, 0, 10); });
    for (int k = 0; k < seats; ++k)
      for (int j = 0; j < 3; ++j)
        engine::Object::Create(std::to_string(j), sits->transform()->GetChild(k))
            ->transform()
            ->SetPosition(Vec3(k, 0, 10 + j));
    group("EnterSitPoints", 3, [](int i) { return Vec3(100 + i, 0, 0); });
    group("ExitSitPoints", 3, [](int i) { return Vec3(200 + i, 0, 0); });
    group("EnterDoorPoints", 1, [](int) { return Vec3(50, 0, 0); });
    group("ExitDoorPoints", 1, [](int) { return Vec3(60, 0, 0); });
    room = r->AddComponent<Tovik::ClassRoom>();
    room->roomPathArr = path;
    room->Init(Tovik::RoomState::_open, roomIndex);
    room->shopRommSave->CurSitCount = seats;
    room->shopRommSave->curTime = 1000;  // nobody leaves on his own
    path->SetCurMaxSitCount();
  }
  ClassRoomPath* path = nullptr;
  Tovik::ClassRoom* room = nullptr;
};

TEST_F(ClassRoomPathTest, WalksInByTheTablesAndOutThroughTheExitPoints) {
  struct {
    int chapter, room, seat;
    std::vector<Vec3> in, out;
  } const cases[] = {
      // standard entry, no quick sit: entry point, approach, front, spot; out: front, approach, via, door
      {1, 2, 0, {{100, 0, 0}, {0, 0, 12}, {0, 0, 11}, {0, 0, 10}}, {{0, 0, 11}, {0, 0, 12}, {200, 0, 0}, {60, 0, 0}}},
      // direct entry and straight out
      {1, 2, 1, {{1, 0, 12}, {1, 0, 11}, {1, 0, 10}}, {{1, 0, 11}, {1, 0, 12}, {60, 0, 0}}},
      // quick sit: placed on the spot, no last step
      {1, 0, 0, {{100, 0, 0}, {0, 0, 12}, {0, 0, 11}}, {{0, 0, 11}, {0, 0, 12}, {200, 0, 0}, {60, 0, 0}}},
      // chapter 1 room 7 seat 4 in and out by point 0
      {1, 7, 4, {{100, 0, 0}, {4, 0, 12}, {4, 0, 11}, {4, 0, 10}}, {{4, 0, 11}, {4, 0, 12}, {200, 0, 0}, {60, 0, 0}}},
  };
  for (const auto& c : cases) {
    if (c.chapter == 2) PlayChapter2();
    Build(c.room, 6);
    // seats below c.seat taken
    for (int k = 0; k < c.seat; ++k) path->isCanComeIn[k] = false;
    path->CurAiCount = c.seat;
    Tovik::AiBase_Move* ai = NewAi(Vec3(40, 0, 0));
    path->EnterDoor(ai);
    Run(60 * 10);  // through the door to his walk to the seat
    EXPECT_EQ(Walk(ai), c.in) << "room " << c.room << " seat " << c.seat;
    EXPECT_EQ(ai->queueIndex, c.seat);
    path->ExitDoor(ai, true);
    EXPECT_EQ(Walk(ai), c.out) << "room " << c.room << " seat " << c.seat;
    EXPECT_TRUE(path->isCanComeIn[c.seat]);
  }
}

TEST_F(ClassRoomPathTest, UnlockSitRaisesTheSeatsUpToTheSavedCount) {
  Build(1, 6);
  room->shopRommSave->CurSitCount = 3;
  path->SetCurMaxSitCount();
  EXPECT_EQ(path->maxAiCount, 3);
  room->shopRommSave->CurSitCount = 4;
  path->UnlockSit();
  path->UnlockSit();
  EXPECT_EQ(path->maxAiCount, 4);
}

// Every seat of every shop room of a chapter, walked in through the door and
// out again on the shop-room layout: the entry point where the table has
// one, the seat's approach and front, the spot itself unless the room seats
// him at once, and out by the front, the approach, the exit point and the door.
class ShopRoomWalks : public ShopRoomsFixture {
 protected:
  void WalkEverySeat(int chapter) {
    Build(9, 9, 8, 8);
    for (const SeatTable& t : kSeatTables) {
      if (t.chapter != chapter) continue;
      const float x = 10.0f * static_cast<float>(t.room);
      const bool quick = ClassRoomPath::QuickSit(chapter, t.room);
      Tovik::ClassRoomPath& path = Path(t.room);
      for (int seat = 0; seat < 8; ++seat) {
        SCOPED_TRACE("room " + std::to_string(t.room) + " seat " + std::to_string(seat));
        for (int k = 0; k < 8; ++k) path.isCanComeIn[k] = k >= seat;  // the seats below are taken
        path.CurAiCount = seat;
        Tovik::AiBase_Move* ai = NewAi(Vec3(x, 0, -1));
        ASSERT_TRUE(mgr->EnterDoor(t.room, ai));
        EXPECT_EQ(Walk(ai), (std::vector<Vec3>{{x, 0, 5}}));
        ASSERT_TRUE(testmall::Arrive(*ai));
        const float s = x + static_cast<float>(seat);
        std::vector<Vec3> in;
        if (t.enter[seat] != 'D') in.push_back({x + 100 + (t.enter[seat] - '0'), 0, 0});
        in.insert(in.end(), {{s, 0, 12}, {s, 0, 11}});
        if (!quick) in.push_back({s, 0, 10});
        EXPECT_EQ(Walk(ai), in);
        ASSERT_TRUE(testmall::Arrive(*ai));
        EXPECT_EQ(ai->transform()->position(), Vec3(s, 0, 10));
        EXPECT_EQ(ai->queueIndex, seat);
        path.ExitDoor(ai, true);
        std::vector<Vec3> out{{s, 0, 11}, {s, 0, 12}};
        if (t.exit[seat] != 'D') out.push_back({x + 200 + (t.exit[seat] - '0'), 0, 0});
        out.push_back({x, 0, 6});
        EXPECT_EQ(Walk(ai), out);
        EXPECT_TRUE(path.isCanComeIn[seat]);
      }
    }
  }
};

TEST_F(ShopRoomWalks, EverySeatOfChapterOne) { WalkEverySeat(1); }

TEST_F(ShopRoomWalks, EverySeatOfChapterTwo) {
  PlayChapter2();
  WalkEverySeat(2);
}

}  // namespace
}  // namespace malltest
