/*
 * Drives a worker along a straight path and checks where he starts, how he walks and how long he
 * rests. MakeWorker builds his object tree, gives him a model and then the path, which puts him on
 * his start point. StrollOf steps single frames while his state is move and notes each change of
 * m_curIndex, so a stroll has to be started before it is called. Times are counted in frames, 60
 * to a second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"

namespace malltest {
namespace {

using engine::Vec3;

class WorkerTest : public MallFixture {
 protected:
  // A level view named view > its holder > the worker, on a straight path of n points 1 apart.
  Tovik::WorkerBase_Col* MakeWorker(const std::string& view, int n) {
    // The view's name decides the start point, so the tree is named and linked before the worker
    // gets his path.
    engine::Object* v = engine::Object::Create(view);
    engine::Object* holder = engine::Object::Create("3", v->transform());
    engine::Object* w = engine::Object::Create("WorkerBase", holder->transform());
    auto* worker = w->AddComponent<Tovik::WorkerBase_Col>();
    engine::Transform* model = MakeModel();
    model->SetParent(w->transform());
    worker->Init(model, nullptr);
    for (int i = 0; i < n; ++i) {
      engine::Object* p = engine::Object::Create("p" + std::to_string(i));
      p->transform()->SetPosition(Vec3(static_cast<float>(i), 0, 0));
      // Points are added to the fixture's own list, which is not emptied here, so call MakeWorker
      // once per test.
      path.emplace_back(p->transform());
    }
    worker->SetWalkPath(path);
    return worker;
  }
  // The points he reaches until he stops, at most `frames` frames.
  std::vector<int> StrollOf(Tovik::WorkerBase_Col* w, int frames = 600) {
    std::vector<int> seen;
    // The point he stands on at the call is not recorded, only those he reaches afterwards.
    int last = w->m_curIndex;
    for (int f = 0; f < frames && w->aiState == Tovik::AiState::move; ++f) {
      Run(1);
      if (w->m_curIndex != last) seen.push_back(last = w->m_curIndex);
    }
    return seen;
  }
  std::vector<engine::Ref<engine::Transform>> path;
};

TEST_F(WorkerTest, StartsOnItsRoomsPointByChapterAndViewName) {
  struct {
    int chapter;
    const char* view;
    int index;
  } const cases[] = {{1, "Room_1", 5}, {1, "Room_2", 5}, {2, "Room_2", 2}, {1, "Room_6", 3},
                     {2, "Room_8", 3}, {1, "Room_3", 4}, {2, "Room_0", 4}, {3, "Room_1", 0}};
  // The chapter matters as well as the name: Room_2 gives 5 in chapter 1 but 2 in chapter 2.
  for (const auto& c : cases) EXPECT_EQ(Tovik::WorkerBase_Col::StartIndex(c.chapter, c.view), c.index) << c.view;
  Tovik::WorkerBase_Col* w = MakeWorker("Room_3", 7);
  EXPECT_EQ(w->m_curIndex, 4);
  EXPECT_NEAR(w->transform()->position().x, 4.0f, 1e-5f);
}

TEST_F(WorkerTest, APathShorterThanItsStartBeginsOnItsLastPoint) {
  Tovik::WorkerBase_Col* w = MakeWorker("Room_1", 3);
  // Room_1 asks for point 5, but three points end at index 2, so he is put there and a warning is
  // logged.
  EXPECT_EQ(w->m_curIndex, 2);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Warning, "shorter than its start"));
}

TEST_F(WorkerTest, DrawingHisOwnPointSendsHimToTheLastAndBackStepByStep) {
  Tovik::WorkerBase_Col* w = MakeWorker("Room_2", 6);  // chapter 1: starts on 5, the last
  // Index and position are moved together, so that he really stands on the point he is about to
  // draw.
  w->m_curIndex = 2;
  w->transform()->SetPosition(Vec3(2, 0, 0));
  w->StartStroll(2);
  EXPECT_EQ(StrollOf(w), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(w->aiState, Tovik::AiState::stop);
  EXPECT_NEAR(w->transform()->position().x, 5.0f, 0.1f);
  // Point 0 lies behind him, so isToEnd turns false and the index counts down through each point.
  w->StartStroll(0);
  EXPECT_FALSE(w->isToEnd);
  EXPECT_EQ(StrollOf(w), (std::vector<int>{4, 3, 2, 1, 0}));
  // on the last point, drawing it: the stroll ends in the next frame
  w->m_curIndex = 5;
  w->transform()->SetPosition(Vec3(5, 0, 0));
  w->StartStroll(5);
  Run(1);
  EXPECT_EQ(w->aiState, Tovik::AiState::stop);
  EXPECT_EQ(w->m_curIndex, 5);
}

TEST_F(WorkerTest, PausesFiveToFifteenSecondsBetweenStrolls) {
  Tovik::WorkerBase_Col* w = MakeWorker("Room_3", 7);
  // 298 frames, two short of the least pause of 300.
  Run(5 * 60 - 2);
  EXPECT_EQ(w->aiState, Tovik::AiState::stop);
  bool walked = false;
  // 298 frames have passed and up to 604 follow, 902 in all, just beyond the longest pause of 900.
  // The loop ends at the first walking frame, as a short stroll could be over by the last one.
  for (int f = 0; f < 10 * 60 + 4 && !walked; ++f) {
    Run(1);
    walked = w->aiState == Tovik::AiState::move;
  }
  EXPECT_TRUE(walked);
}

}  // namespace
}  // namespace malltest
