// The point-list mover and its queue of arrival callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "MallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "mall/Actors/SimpleNavigate.hpp"
#include "mall/Actors/TestBehaviours.hpp"

namespace malltest {
namespace {

class Mover : public MallFixture {
 protected:
  // The navigator is added before Init, and the tests use the mover's reference to it right
  // afterwards.
  Tovik::SimpleMoveBase* MakeMover() {
    engine::Object* obj = engine::Object::Create("Mover");
    obj->AddComponent<Tovik::SimpleNavigate>();
    auto* mover = obj->AddComponent<Tovik::SimpleMoveBase>();
    mover->Init();
    return mover;
  }
};

// A time of zero is treated as 0.01 s: a distance of 3 gives the speed 300. At 60 frames a second
// that is 5 units a frame, more than the whole way.
TEST_F(Mover, AZeroSecondMoveEndsWithinAFrameOrTwo) {
  Tovik::SimpleMoveBase* mover = MakeMover();
  int calls = 0;
  mover->MoveToTargetByTime(engine::Vec3{3, 0, 0}, 0.0f, [&] { ++calls; });
  EXPECT_FLOAT_EQ(mover->simpleNavigate.Resolve()->m_moveByTime_Speed, 300.0f);
  Run(2);
  EXPECT_FLOAT_EQ(mover->transform()->position().x, 3.0f);
  // The callback is checked a frame after the position, since arrival is noticed later than the
  // landing.
  Run(1);
  EXPECT_EQ(calls, 1);
}

// A second move replaces the path but keeps the callback of the first. The walker never goes to x
// = 0.5, yet both callbacks run, in the order they were queued, after it reaches z = 0.45.
TEST_F(Mover, ArrivalIsSeenOneFrameLateAndQueuedCallbacksRunOnConsecutiveFrames) {
  Tovik::SimpleMoveBase* mover = MakeMover();
  Tovik::SimpleNavigate& nav = *mover->simpleNavigate.Resolve();
  nav.SetMoveSpeed(6.0f);  // 0.1 a frame
  std::vector<std::string> calls;
  // The callbacks hold this variable by reference and the loop below counts with it, so each one
  // records the frame in which it ran.
  int frame = 0;
  mover->MoveToTarget(engine::Vec3{0.5f, 0, 0}, [&] { calls.push_back("first " + std::to_string(frame)); });
  mover->MoveToTarget(std::vector<engine::Vec3>{{0, 0, 0.15f}, {0, 0, 0.3f}, {0.0f, 0, 0.45f}},
                      [&] { calls.push_back("second " + std::to_string(frame)); });
  EXPECT_EQ(mover->m_arrivedActionCount, 2);
  for (frame = 1; frame <= 12; ++frame) Run(1);
  // Lands on 0.45 in frame 5, counts it reached in frame 6 (p0 within 0.1), the callbacks follow.
  EXPECT_EQ(calls, (std::vector<std::string>{"first 6", "second 7"}));
  EXPECT_TRUE(nav.IsArrived());
  EXPECT_FALSE(nav.m_startMove);
}

TEST_F(Mover, PauseResumeStopAndLookups) {
  Tovik::SimpleMoveBase* mover = MakeMover();
  Tovik::SimpleNavigate& nav = *mover->simpleNavigate.Resolve();
  // Resuming with no path set must not start a move.
  nav.Resume();
  EXPECT_FALSE(nav.m_startMove);
  mover->MoveToTarget(engine::Vec3{5, 0, 0}, nullptr);
  // A null callback is not queued, so the count stays at zero although the move has begun.
  EXPECT_EQ(mover->m_arrivedActionCount, 0);
  mover->Pause();
  Run(5);
  EXPECT_FLOAT_EQ(mover->transform()->position().x, 0.0f);
  mover->Resume();
  Run(1);
  EXPECT_GT(mover->transform()->position().x, 0.0f);
  // An index out of range gives the zero vector and an error in the log, not an exception.
  EXPECT_EQ(nav.GetCurIndexPostion(-1), engine::Vec3::zero);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "下标越界！"));
  mover->Stop();
  // Stop drops the path, so asking for the target now gives zero and logs that no path is set.
  EXPECT_EQ(nav.GetTargetPoint(), engine::Vec3::zero);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "请先设置路径点！"));
}

TEST_F(Mover, AThrowingCallbackIsLoggedAndTheRestWaitForTheNextArrival) {
  Tovik::SimpleMoveBase* mover = MakeMover();
  // 60 is one unit a frame, so the 0.5 to the target takes a single frame.
  mover->simpleNavigate.Resolve()->SetMoveSpeed(60.0f);
  int later = 0;
  mover->MoveToTarget(engine::Vec3{0.5f, 0, 0}, [] { throw std::runtime_error("boom"); });
  mover->MoveToTarget(engine::Vec3{0.5f, 0, 0}, [&] { ++later; });
  // Ten frames would be enough for two callbacks on consecutive frames. The second is left out
  // because the first threw, and the count still ends at zero.
  Run(10);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Mover: 移动逻辑出错-2:boom"));
  EXPECT_EQ(later, 0);
  EXPECT_EQ(mover->m_arrivedActionCount, 0);
}

// The markers stand at z = 1.5, 3 and 4.5, and the target is on the last one. At 0.1 a frame the
// way takes about 45 of the 120 frames. The arrival message is looked for among the errors, as
// that is the level it is logged at.
TEST_F(Mover, TheNodeTestWalksTheMarkerPathAndSaysSo) {
  engine::Object* markers = engine::Object::Create("Markers");
  markers->AddComponent<Tovik::NodeNavigate>();
  for (int i = 1; i <= 3; ++i) {
    engine::Object* node = engine::Object::Create("Node" + std::to_string(i), markers->transform());
    node->transform()->SetPosition({0, 0, 1.5f * static_cast<float>(i)});
    node->AddComponent<Tovik::Node>();
  }
  engine::Object* target = engine::Object::Create("Target");
  target->transform()->SetPosition({0, 0, 4.5f});
  engine::Object* walker = engine::Object::Create("Walker");
  walker->AddComponent<Tovik::SimpleNavigate>()->SetMoveSpeed(6.0f);
  auto* test = walker->AddComponent<Tovik::TestNodeNavigate>();
  // Both references are set before the first frame runs, so the component has its path and target
  // when it starts.
  test->nodeNavigate = markers->GetComponent<Tovik::NodeNavigate>();
  test->targetTrans = target->transform();
  Run(120);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "到达目的地！！")) << log.Describe();
  EXPECT_NEAR(walker->transform()->position().z, 4.5f, 1e-3f);
}

TEST_F(Mover, TheTestChainWalksItsFourLegs) {
  engine::Object* obj = engine::Object::Create("Tese");
  obj->AddComponent<Tovik::SimpleNavigate>()->SetMoveSpeed(30.0f);
  obj->AddComponent<Tovik::TeseSimpleNavigateMove>();
  // 600 frames at 0.5 a frame allow up to 300 units for the four legs. Only the end point (1, 25)
  // is checked, not the corners.
  Run(600);
  EXPECT_NEAR(obj->transform()->position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(obj->transform()->position().z, 25.0f, 1e-3f);
}

}  // namespace
}  // namespace malltest
