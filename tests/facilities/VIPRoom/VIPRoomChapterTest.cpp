// The VIP room on the shipped chapters: nothing starts it, and started
// directly it takes a customer the dispatcher routes in to its place, keeps
// him for the visit and lets him out.
#include <gtest/gtest.h>

#include "engine/math/Vector.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/VIPRoom/VIPRoom.hpp"
#include "facilities/VIPRoom/VIPRoomMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/ShippedChapter.hpp"

namespace {

using engine::Vec3;

// The test parameter is the number of the chapter to start.
class VIPRoomOnTheChapter : public testsupport::ShippedChapter {};

TEST_P(VIPRoomOnTheChapter, StartedDirectlyItSeatsARoutedCustomerAtPlaceZeroAndLetsHimOut) {
  ASSERT_TRUE(StartInto(GetParam()));
  Tovik::VIPRoom* room = Tovik::VIPRoomMgr::Ins()->room.Resolve();
  ASSERT_NE(room, nullptr) << "the authored room, through the manager's reference";
  EXPECT_EQ(room->GetPath(), nullptr) << "nothing starts it";
  // The path is null until Init has run, so it has to be fetched afterwards.
  room->Init(Tovik::RoomState::_open, 0);
  Tovik::RoomPathBase* path = room->GetPath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->maxAiCount, 1);
  const Vec3 place = path->sitPosArr.at(0).Resolve()->position();

  Tovik::AiBase_Move* ai = Tovik::AIGenerator::Ins()->CreateAiModel(nullptr);
  ASSERT_NE(ai, nullptr);
  // Moves him to within two units of the check point, wherever he was created, before he is
  // routed.
  ai->transform()->SetPosition(room->GetQueueLine(0)->lineCheckPoint + Vec3(0, 0, 2));
  Tovik::RoomMgrController::Ins()->CheckQueueLine(Tovik::RoomType::VIPRoom, 0, ai);
  // 60 * 60 is a limit of 3600 frames, one minute at 60 a second. Reaching the place means coming
  // within 0.1 of it, not matching it exactly.
  ASSERT_TRUE(engine.RunUntil([&] { return Vec3::Distance(ai->transform()->position(), place) < 0.1f; }, 60 * 60))
      << "he walks to place 0";
  EXPECT_EQ(path->CurAiCount, 1);
  // Counted while he is inside, so a win at the end of the visit would show in the last check.
  const int vips = Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1);
  ASSERT_TRUE(engine.RunUntil([&] { return path->CurAiCount == 0; }, 60 * 60)) << "the visit ends";
  const Vec3 out = path->ExitDoorPosArr->back();
  ASSERT_TRUE(engine.RunUntil([&] { return Vec3::Distance(ai->transform()->position(), out) < 0.1f; }, 60 * 60))
      << "out over the exit points";
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetVIPNum(-1), vips) << "a customer who missed a store never wins";
}

// Runs the test once for each of chapters 1 and 2, with a fresh fixture each time.
INSTANTIATE_TEST_SUITE_P(Chapters, VIPRoomOnTheChapter, ::testing::Values(1, 2));

}  // namespace
