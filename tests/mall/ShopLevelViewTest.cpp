// The shop rooms' level views on the shop-room layout: the furniture built
// once, the seats and pieces by level, the model stages at every multiple of
// ten, the seat unlock, and the bound the views set on the builds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShopRoomsFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::Transform;

// Every object below t, active ('1') or not ('0'), depth first.
std::string Look(const Transform* t) {
  std::string out(t->object()->activeSelf() ? "1" : "0");
  for (size_t i = 0; i < t->childCount(); ++i) out += Look(t->GetChild(i));
  return out;
}

// The names of the shown children among names, in order.
std::string ShownOf(Transform* piece, std::initializer_list<const char*> names) {
  std::string out;
  for (const char* n : names)
    if (ShopRoomsFixture::Shown(piece, n)) out += std::string(out.empty() ? "" : " ") + n;
  return out;
}

// Which of a seat's three pieces are shown: "100" is piece 0 alone.
std::string Pieces(Transform* seat) {
  std::string out;
  for (size_t k = 0; k < 3; ++k) out += k < seat->childCount() && seat->GetChild(k)->object()->activeSelf() ? '1' : '0';
  return out;
}

class ShopLevelView : public ShopRoomsFixture {
 protected:
  // Applies a saved level to room i as a chapter start does.
  void StartAt(int i, int level) {
    Save(i).roomLevel = level;
    View(i).OnInit(i);
  }
  std::string Stages(int i) {
    std::string out;
    for (const auto& d : View(i).decorationList) out += d.Resolve()->activeSelf() ? '1' : '0';
    return out;
  }
};

TEST_F(ShopLevelView, ANewGameShowsRoomZeroAndABuildShowsItsRoomWithItsFurniture) {
  Build(1);
  EXPECT_TRUE(View(0).object()->activeSelf());
  for (int i = 1; i < 9; ++i) EXPECT_FALSE(View(i).object()->activeSelf()) << i;
  // the furniture is there before the build, and stays the same objects
  ASSERT_EQ(View(1).transform()->GetChild(1)->childCount(), 6u);
  Transform* seat0 = Seat(1, 0);
  EXPECT_EQ(seat0->object()->name, "sit_0");
  EXPECT_EQ(seat0->position(), engine::Vec3(10, 0, 10));
  Tovik::PlayerDataMgr::Ins()->UnlockClassRoomSave(1, -1);  // one seat at level 1
  mgr->UnlockRoom(1);
  EXPECT_TRUE(View(1).object()->activeSelf());
  EXPECT_EQ(View(1).transform()->GetChild(1)->childCount(), 6u);
  EXPECT_EQ(Seat(1, 0), seat0);
  EXPECT_TRUE(Shown(seat0));
  EXPECT_FALSE(Shown(Seat(1, 1)));
  EXPECT_EQ(Pieces(seat0), "100");
  EXPECT_EQ(Stages(1), "1000000000");
}

TEST_F(ShopLevelView, StagesChangeAtEveryMultipleOfTenPassed) {
  struct {
    int from, to;
    const char* stages;  // the model's stage objects after the raise
    const char* piece0;  // the stage objects shown on seat 0's first piece
    const char* pieces;
  } const cases[] = {
      {9, 10, "1100000000", "lv_a lv_b", "100"},
      {10, 11, "1100000000", "lv_a lv_b", "100"},
      // through 20 and 30: both stages, and the furniture of the first change
      {19, 31, "1111000000", "", "010"},
  };
  Build(3);
  for (const auto& c : cases) {
    StartAt(2, c.from);
    const std::string before = Look(View(2).transform());
    Save(2).roomLevel = c.to;
    mgr->UpdateRoomLevel(2);
    EXPECT_EQ(Stages(2), c.stages) << c.from << " to " << c.to;
    EXPECT_EQ(ShownOf(Seat(2, 0)->GetChild(0), {"lv_a", "lv_b", "lv_c", "lv_d", "lv_e"}), c.piece0) << c.to;
    EXPECT_EQ(Pieces(Seat(2, 0)), c.pieces) << c.to;
    if (c.from == 10) {
      EXPECT_EQ(Look(View(2).transform()), before);
    }
    EXPECT_EQ(View(2).level, c.to);
  }
  // past the change the second piece shows its stages up to the level's tenth
  EXPECT_EQ(ShownOf(Seat(2, 0)->GetChild(1), {"lv_a", "lv_b", "lv_c", "lv_d", "lv_e"}), "lv_a lv_b lv_c lv_d");
}

TEST_F(ShopLevelView, ChapterOneRoomFiveAtTwentyFiveShowsOnlyStageTwo) {
  Build(6);
  StartAt(5, 25);
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(ShownOf(Seat(5, s)->GetChild(0), {"lv_a", "lv_b", "lv_c", "lv_d", "lv_e"}), "lv_c") << s;
    EXPECT_EQ(Pieces(Seat(5, s)), "100") << s;
  }
}

TEST_F(ShopLevelView, ChapterTwoRoomFourKeepsSeatZeroAndOnlyItShowsAThirdPiece) {
  PlayChapter2();
  struct {
    int level;
    const char* seat0;
    const char* seat1;
  } const cases[] = {
      {1, "100", "100"}, {29, "100", "100"}, {30, "010", "010"}, {60, "001", "010"}, {100, "001", "010"}};
  Build(5, 9, 6, 2);
  for (const auto& c : cases) {
    StartAt(4, c.level);
    EXPECT_EQ(Pieces(Seat(4, 0)), c.seat0) << c.level;
    EXPECT_EQ(Pieces(Seat(4, 1)), c.seat1) << c.level;
  }
  Save(4).CurSitCount = 0;
  StartAt(4, 1);
  EXPECT_TRUE(Shown(Seat(4, 0)));
  EXPECT_FALSE(Shown(Seat(4, 1)));
}

TEST_F(ShopLevelView, FurnitureFollowsBothSeatTablesAndTheRoomsOwnParts) {
  Build(9, 9, 4);  // six seats in the table, four seat points
  for (int i = 0; i < 9; ++i) EXPECT_EQ(View(i).transform()->GetChild(1)->childCount(), 4u) << i;
  View(3).OnInit(3);
  EXPECT_EQ(View(3).transform()->GetChild(1)->childCount(), 4u);
  // the coffee shop's props move to the seat, placed by their names
  Tovik::ClassRoom& cafe = Room(0);
  ASSERT_EQ(cafe.cafe[1].size(), 10u);
  EXPECT_EQ(cafe.cafeParent[1].Resolve()->transform()->parent(), Seat(0, 1));
  EXPECT_EQ(cafe.cafe[1][0].Resolve()->localPosition(), engine::Vec3(-4.134f, -1.927f, -3.475f));
  EXPECT_EQ(cafe.cafe[1][9].Resolve()->localPosition(), engine::Vec3(-4.12f, -1.15f, -0.37f));
  EXPECT_EQ(cafe.cafe[4].size(), 0u);  // no fifth seat
  // the coffee shop's reception stages: from the holder's second child on
  ASSERT_EQ(View(0).ReceptionLv[0].size(), 3u);
  EXPECT_EQ(View(0).ReceptionLv[0][0].Resolve()->name, "lv1");
  // room 7's seats take the model's own parts in turn
  EXPECT_EQ(Seat(7, 0)->GetChild(0)->object()->name, "r7a");
  EXPECT_EQ(Seat(7, 0)->GetChild(1)->object()->name, "r7c");
  EXPECT_EQ(Seat(7, 1)->GetChild(0)->object()->name, "r7b");
  // room 8's lamps by seat; no other room lists any
  ASSERT_EQ(View(8).room8_sitEvent.size(), 4u);
  EXPECT_EQ(View(8).room8_sitEvent[3].Resolve()->index, 3);
  EXPECT_TRUE(View(2).room8_sitEvent.empty());
}

TEST_F(ShopLevelView, ASeatUnlockShowsTheHiddenSeatsBelowTheSavedCount) {
  Build(2, 9, 6, 2);
  EXPECT_EQ(Path(1).maxAiCount, 2);
  Save(1).CurSitCount = 4;
  mgr->UnlockRoomSit(1);
  std::string shown;
  for (int s = 0; s < 6; ++s) shown += Shown(Seat(1, s)) ? '1' : '0';
  EXPECT_EQ(shown, "111100");
  EXPECT_EQ(Path(1).maxAiCount, 4);
}

TEST_F(ShopLevelView, ASeatUnlockOnAFullRoomAdmitsTheQueueHeadAtOnce) {
  Build(3, 9, 6, 1);
  Tovik::AiBase_Move* seated = NewAi({20, 0, -5});
  ASSERT_TRUE(mgr->EnterDoor(2, seated));
  Tovik::AiBase_Move* waiting = NewAi({20, 0, -9});
  mgr->CheckQueueLine(2, waiting);
  testmall::ArriveAll(*waiting);
  Tovik::QueueLineBase& line = *Room(2).GetQueueLine(0);
  ASSERT_EQ(line.GetQueueCount(), 1);
  Save(2).CurSitCount = 2;
  mgr->UnlockRoomSit(2);
  EXPECT_EQ(line.GetQueueCount(), 0);
  EXPECT_EQ(Path(2).CurAiCount, 2);
  EXPECT_EQ(Walk(waiting), (std::vector<engine::Vec3>{{20, 0, 5}}));
  EXPECT_EQ(mgr->GetAllCustomer(2).size(), 2u);
}

TEST_F(ShopLevelView, ALineRemovesHimFromTheFirstRoomThatHoldsHim) {
  Build(3, 9, 6, 0);
  Tovik::AiBase_Move* ai = NewAi({10, 0, -9});
  mgr->CheckQueueLine(1, ai);
  testmall::ArriveAll(*ai);
  EXPECT_TRUE(mgr->RemoveAi(ai));
  EXPECT_EQ(Room(1).GetQueueLine(0)->GetQueueCount(), 0);
  EXPECT_FALSE(mgr->RemoveAi(ai));
}

TEST_F(ShopLevelView, OtherChaptersLogAndLeaveTheViewAsItIs) {
  Build(1);
  Data().curChapter = 3;
  engine::Object* v = engine::Object::Create("Room_1");
  for (const char* c : {"model", "seats", "spare", "worker"}) engine::Object::Create(c, v->transform());
  auto* view = v->AddComponent<Tovik::ClassRoomLvCol>();
  view->OnInit(0);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "章节待处理"));
  EXPECT_EQ(v->transform()->GetChild(1)->childCount(), 0u);
  EXPECT_FALSE(view->ShopRoomBasic_Proper.has_value());
  Data().curChapter = 1;
}

TEST_F(ShopLevelView, TheViewsBoundTheBuildsWhileTheyLive) {
  Tovik::RoomLevelViews live;
  live.LiveRoomLvMgr_allRoomLength = [] { return 2; };
  Tovik::PlayerDataMgr::SetRoomLevelViews(live);
  Build(1, 4);
  Tovik::RoomLevelViews now = Tovik::PlayerDataMgr::GetRoomLevelViews();
  ASSERT_TRUE(now.ClassRoomLvMgr_allRoomLength);
  EXPECT_EQ(now.ClassRoomLvMgr_allRoomLength(), 4);
  EXPECT_EQ(now.LiveRoomLvMgr_allRoomLength(), 2);
  engine::DestroyImmediate(views->object());
  now = Tovik::PlayerDataMgr::GetRoomLevelViews();
  EXPECT_FALSE(now.ClassRoomLvMgr_allRoomLength);
  EXPECT_TRUE(now.LiveRoomLvMgr_allRoomLength);
  Tovik::PlayerDataMgr::SetRoomLevelViews({});
}

}  // namespace
}  // namespace malltest
