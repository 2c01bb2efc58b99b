// The actor's walking: one waypoint per frame at most, the arrival callback
// and the clip it leaves, the facing rule and its models, the target forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "MallFixture.hpp"
#include "engine/base/Random.hpp"
#include "engine/math/Mat4.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace malltest {
namespace {

using Tovik::AiDir;
using Tovik::AiState;

class AiMove : public MallFixture {};

TEST_F(AiMove, FacingRuleAndItsBoundary) {
  struct Case {
    engine::Vec3 d;
    AiDir facing;
  } cases[] = {
      {{1, 0, 0}, AiDir::Left},    {{-1, 0, 0}, AiDir::Right},  {{0, 0, -1}, AiDir::Up},      {{0, 0, 1}, AiDir::Down},
      {{0.7f, 0, 1}, AiDir::Down}, {{-0.7f, 0, -1}, AiDir::Up}, {{0.71f, 0, 1}, AiDir::Left}, {{0, 0, 0}, AiDir::Down},
  };
  for (const Case& c : cases) EXPECT_EQ(Tovik::AiBase_Move::FacingOf(c.d), c.facing) << c.d.x << "," << c.d.z;
}

// The walk decides facing and arrival from the square of the step's vector;
// both must answer as the root and the quotients do, most of all on close
// calls: the boundary |x| = 0.7 |z| at every scale, the 1e-5 and 0.1 bounds
// to the last bit, tiny, huge and non-finite coordinates.
TEST(AiMoveRules, FacingAndArrivalFromTheSquareMatchTheRoot) {
  const auto reference = [](const engine::Vec3& d) {
    const float length = d.magnitude();
    return Tovik::AiBase_Move::FacingOf(length <= 1e-5f ? engine::Vec3::zero : d / length);
  };
  std::vector<engine::Vec3> ds = {
      {0, 0, 0},           {-0.0f, 0, -0.0f},    {1, 0, 0},        {0, 0, -1},
      {0.7f, 0, 1},        {-0.7f, 0, -1},       {1e-6f, 0, 0},    {5e-6f, 3e-6f, 7e-6f},
      {1e-30f, 0, 1e-30f}, {1e-40f, 0, -1e-40f}, {3e-20f, 0, 1},   {1, 0, 2e-21f},
      {1e19f, 0, 1e19f},   {3e38f, 0, 1},        {INFINITY, 0, 1}, {1, 0, -INFINITY},
      {NAN, 0, 1},         {1, NAN, 1},          {0, 5, 0},        {0.0f, 1e-6f, -0.0f},
  };
  engine::Pcg32 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Around the boundary at scales from 1e-4 to 1e4, a few bits either side.
    const float z = rng.Range(-1.0f, 1.0f) * std::pow(10.0f, rng.Range(-4.0f, 4.0f));
    float x = 0.7f * std::fabs(z) * (rng.Range(0, 2) ? 1.0f : -1.0f);
    for (int k = rng.Range(-40, 40); k != 0; k += k > 0 ? -1 : 1) x = std::nextafter(x, k > 0 ? INFINITY : -INFINITY);
    ds.push_back({x, rng.Range(-1.0f, 1.0f), z});
    ds.push_back({rng.Range(-9.0f, 9.0f), 0, rng.Range(-9.0f, 9.0f)});
  }
  for (const engine::Vec3& d : ds)
    ASSERT_EQ(Tovik::AiBase_Move::FacingAlong(d, d.sqrMagnitude()), reference(d)) << d.x << "," << d.y << "," << d.z;

  std::vector<float> squares = {0, -0.0f, 1e-12f, 0.01f, 0.0099999f, 0.0100001f, 1, INFINITY, NAN, 1e-45f};
  for (float s = 0.0099f; s < 0.0101f; s = std::nextafter(s, 1.0f)) squares.push_back(s);
  for (const float s : squares) ASSERT_EQ(Tovik::AiBase_Move::WithinArrival(s), !(std::sqrt(s) >= 0.1f)) << s;
}

TEST_F(AiMove, WalkingAlongXShowsTheSideModels) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  ai.SetAiTarget(engine::Vec3{10, 0, 0}, nullptr);
  Run(1);
  EXPECT_EQ(ai._aiDir, AiDir::Left);
  EXPECT_TRUE(ai.dirLeftObj.Resolve()->activeSelf());
  for (auto* other : {ai.dirUpObj.Resolve(), ai.dirDownObj.Resolve(), ai.dirRightObj.Resolve()})
    EXPECT_FALSE(other->activeSelf());
  EXPECT_EQ(c.Clip(), "walk");
  ai.SetAiTarget(engine::Vec3{-10, 0, 0}, nullptr);
  Run(1);
  EXPECT_EQ(ai._aiDir, AiDir::Right);
  EXPECT_TRUE(ai.dirRightObj.Resolve()->activeSelf());
  EXPECT_FALSE(ai.dirLeftObj.Resolve()->activeSelf());
}

// Positions and routes are decided by the float bits of each step, so the
// walk is held against the same step made by hand through the parent's
// matrices: the move from the position read, the facing from the position
// read again after the write (under a parent the two differ in the last bits),
// the arrival from the step's own result. Parents: the identity (where the
// transform skips the products), equal to it only by value, turned, tilted,
// and random ones; starts and points with signed zeros.
TEST_F(AiMove, EachStepHasTheBitsOfTheStepMadeByHandUnderAnyParent) {
  struct Case {
    std::string name;
    engine::Vec3 at, euler, scale, start;
  };
  std::vector<Case> cases = {
      {"no turn", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.2f, 0, 0.1f}},
      {"identity, from -0.0", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-0.0f, -0.0f, -0.0f}},
      {"at -0.0", {-0.0f, 0, -0.0f}, {0, 0, 0}, {1, 1, 1}, {-0.0f, 0, 0.1f}},
      {"moved, turned and scaled", {3.7f, 0.25f, -1.3f}, {0, 33, 0}, {1.1f, 1, 0.9f}, {0.2f, 0, 0.1f}},
      {"tilted", {-0.3f, 1.9f, 0.6f}, {12, -71, 4}, {0.7f, 1.3f, 1.05f}, {0.2f, 0, 0.1f}},
  };
  engine::Pcg32 rng(20261227);
  for (int i = 0; i < 4; ++i)
    cases.push_back({"random " + std::to_string(i),
                     {rng.Range(-9.0f, 9.0f), rng.Range(-1.0f, 1.0f), rng.Range(-9.0f, 9.0f)},
                     {rng.Range(-20.0f, 20.0f), rng.Range(0.0f, 360.0f), 0},
                     {rng.Range(0.5f, 2.0f), 1, rng.Range(0.5f, 2.0f)},
                     {rng.Range(-1.0f, 1.0f), 0, rng.Range(-1.0f, 1.0f)}});
  const std::vector<engine::Vec3> points{
      {1.3f, 0, 0.4f}, {1.35f, 0, -0.9f}, {-0.6f, 0.2f, -1.1f}, {-0.0f, -0.0f, 2}, {-0.6f, 0.2f, 2}};
  const auto same = [](const engine::Vec3& a, const engine::Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (const Case& k : cases) {
    Customer c = MakeCustomer();
    Tovik::AiStudent_Move& ai = c.Ai();
    engine::Transform* parent = engine::Object::Create("parent")->transform();
    parent->SetPosition(k.at);
    parent->SetLocalEulerAngles(k.euler);
    parent->SetLocalScale(k.scale);
    ai.transform()->SetParent(parent, false);
    ai.transform()->SetLocalPosition(k.start);
    const engine::Mat4 above = parent->ComputeWorldUncached();
    const engine::Mat4 below = above.Inverse();
    engine::Vec3 local = ai.transform()->localPosition();
    int arrivals = 0;
    ai.SetAiTarget([&](Tovik::AiBase_Move*) { ++arrivals; }, std::span<const engine::Vec3>(points));
    const float step = ai.MoveSpeed() * (1.0f / 60.0f);
    size_t index = 0;
    int frame = 0;
    while (arrivals == 0 && frame < 600) {
      const engine::Vec3 target = points[index];
      const engine::Vec3 pos = engine::Vec3::MoveTowards(above.MultiplyPoint3x4(local), target, step);
      // A local write equal by value keeps the old bits.
      if (const engine::Vec3 written = below.MultiplyPoint3x4(pos); !engine::detail::SameBits(written, local))
        local = written;
      const engine::Vec3 d = target - above.MultiplyPoint3x4(local);
      const float length = d.magnitude();
      const AiDir facing = Tovik::AiBase_Move::FacingOf(length <= 1e-5f ? engine::Vec3::zero : d / length);
      const bool arrived = engine::Vec3::Distance(pos, target) < 0.1f;
      Run(1);
      ++frame;
      ASSERT_TRUE(same(ai.transform()->localPosition(), local)) << k.name << " frame " << frame;
      ASSERT_EQ(ai._aiDir, facing) << k.name << " frame " << frame;
      if (arrived) ++index;
      ASSERT_EQ(arrivals, index == points.size() ? 1 : 0) << k.name << " frame " << frame;
      if (index < points.size()) ASSERT_EQ(ai.m_curIndex, static_cast<int>(index)) << k.name << " frame " << frame;
    }
    EXPECT_EQ(arrivals, 1) << k.name;
    EXPECT_GT(frame, 60) << k.name;
  }
}

TEST_F(AiMove, PointsWithinReachPassOnePerFrameWithOneCallback) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  const std::vector<engine::Vec3> points{{0.01f, 0, 0}, {0.02f, 0, 0}, {0.03f, 0, 0}, {0.04f, 0, 0}};
  int calls = 0;
  ai.SetAiTarget([&](Tovik::AiBase_Move*) { ++calls; }, std::span<const engine::Vec3>(points));
  for (size_t frame = 1; frame < points.size(); ++frame) {
    Run(1);
    EXPECT_EQ(calls, 0) << frame;
    EXPECT_EQ(ai.aiState, AiState::move);
  }
  Run(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ai.aiState, AiState::stop);
  EXPECT_EQ(ai.m_curIndex, 0);
  EXPECT_EQ(c.Clip(), "idle");
  Run(5);
  EXPECT_EQ(calls, 1);
}

// A walker out of the move state is left out of the frame's pass; the state
// set from outside halts and restarts the walk where it stood.
TEST_F(AiMove, TheStateSetFromOutsideHaltsAndRestartsTheWalk) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  int calls = 0;
  ai.SetAiTarget(engine::Vec3{1.0f, 0, 0}, [&](Tovik::AiBase_Move*) { ++calls; });
  Run(2);
  const float walked = ai.transform()->position().x;
  EXPECT_FLOAT_EQ(walked, 0.1f);
  for (AiState held : {AiState::stop, AiState::sit, AiState::pose1}) {
    ai.SetAiState(held);
    Run(3);
    EXPECT_EQ(ai.transform()->position().x, walked) << static_cast<int>(held);
  }
  ai.SetAiState(AiState::move);
  Run(1);
  EXPECT_FLOAT_EQ(ai.transform()->position().x, 0.15f);
  Run(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ai.aiState, AiState::stop);
}

TEST_F(AiMove, AStepLandsExactlyAndTheLeftoverIsLost) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  // Speed 3: a step is 0.05; 0.06 away takes two frames, the second only 0.01.
  ai.SetAiTarget([](Tovik::AiBase_Move*) {},
                 std::span<const engine::Vec3>(std::vector<engine::Vec3>{{0.06f, 0, 0}, {1.0f, 0, 0}}));
  Run(1);
  EXPECT_FLOAT_EQ(ai.transform()->position().x, 0.05f);
  EXPECT_EQ(ai.m_curIndex, 1);
  Run(1);
  EXPECT_FLOAT_EQ(ai.transform()->position().x, 0.1f);
}

TEST_F(AiMove, IndexKeepingFormWithAShorterListWalksToItsLastPoint) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  ai.m_curIndex = 5;
  auto list = std::make_shared<std::vector<engine::Vec3>>(std::vector<engine::Vec3>{{9, 0, 0}, {0.02f, 0, 0}});
  int calls = 0;
  ai.SetAiTarget(list, [&](Tovik::AiBase_Move*) { ++calls; });
  EXPECT_EQ(ai.m_curIndex, 5);
  Run(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(ai.transform()->position().x, 0.02f);
  EXPECT_EQ(ai.targetLineList, list);
}

TEST_F(AiMove, TheClipAfterArrivalIsTheStateTheCallbackLeft) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  ai.SetAiTarget(engine::Vec3{0.01f, 0, 0}, [](Tovik::AiBase_Move* a) {
    a->SetAiTarget(engine::Vec3{5, 0, 0}, nullptr);
  });
  Run(1);
  EXPECT_EQ(ai.aiState, AiState::move);
  EXPECT_EQ(c.Clip(), "walk");
  ai.SetAiTarget(engine::Vec3{0.0f, 0, 0.01f}, [](Tovik::AiBase_Move*) {});
  Run(1);
  EXPECT_EQ(ai.aiState, AiState::stop);
  EXPECT_EQ(c.Clip(), "idle");
  // A callback that seats him plays the seat clip.
  ai.SetAiTarget(engine::Vec3{0.0f, 0, 0.02f}, [](Tovik::AiBase_Move* a) { a->SetAiState(AiState::sit); });
  Run(1);
  EXPECT_EQ(c.Clip(), "Sit");
}

TEST_F(AiMove, SpeedIsReadEveryFrame) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  struct Case {
    Tovik::GuideStep step;
    float skill2;
    float speed;
  } cases[] = {
      {Tovik::GuideStep::FirstSigninGame, 50, 7.0f},
      {Tovik::GuideStep::FirstSigninGame_2, 50, 7.0f},
      {Tovik::GuideStep::guideOver, 0, 3.0f},
      {Tovik::GuideStep::guideOver, 20, 3.0f * 1.2f},
  };
  for (const Case& k : cases) {
    SetGuide(k.step);
    SetSkill(Tovik::TechType::skill2, k.skill2);
    Run(1);  // seen from the next frame on
    EXPECT_FLOAT_EQ(ai.MoveSpeed(), k.speed);
  }
  SetGuide(Tovik::GuideStep::FirstSigninGame);
  ai.SetAiTarget(engine::Vec3{100, 0, 0}, nullptr);
  Run(60);
  EXPECT_NEAR(ai.transform()->position().x, 7.0f, 1e-3f);
  // A technology bought mid-walk counts from the next frame.
  SetGuide(Tovik::GuideStep::guideOver);
  SetSkill(Tovik::TechType::skill2, 100);
  Run(1);
  EXPECT_NEAR(ai.transform()->position().x, 7.1f, 1e-3f);
}

TEST_F(AiMove, SetAiDirSwitchesModelsWithoutWritingTheFacing) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  ai.SetAiTarget(engine::Vec3{10, 0, 0}, nullptr);
  Run(1);
  ai.SetAiState(AiState::stop);
  ai.SetAiDir(AiDir::Up);
  EXPECT_EQ(ai._aiDir, AiDir::Left);
  EXPECT_TRUE(ai.dirUpObj.Resolve()->activeSelf());
  EXPECT_FALSE(ai.dirLeftObj.Resolve()->activeSelf());
  EXPECT_EQ(c.Clip(), "walk");
  // A walk whose facing equals _aiDir keeps the model a room turned him to.
  ai.SetAiTarget(engine::Vec3{20, 0, 0}, nullptr);
  Run(1);
  EXPECT_TRUE(ai.dirUpObj.Resolve()->activeSelf());
  // One whose facing differs shows its own model.
  ai.SetAiTarget(engine::Vec3{-20, 0, 0}, nullptr);
  Run(1);
  EXPECT_TRUE(ai.dirRightObj.Resolve()->activeSelf());
  EXPECT_FALSE(ai.dirUpObj.Resolve()->activeSelf());
  // None keeps the model and only plays the walking clip.
  ai.SetAiState(AiState::stop);
  ai.SetAiAnimator(AiState::stop);
  ai.SetAiDir(AiDir::None);
  EXPECT_TRUE(ai.dirRightObj.Resolve()->activeSelf());
  EXPECT_EQ(c.Clip(), "walk");
}

TEST_F(AiMove, NodeAndCopyFormsTakePositionsNowAndReuseTheirBuffer) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  engine::Transform* a = engine::Object::Create("a")->transform();
  engine::Transform* b = engine::Object::Create("b")->transform();
  a->SetPosition({1, 0, 0});
  b->SetPosition({2, 0, 0});
  const std::vector<engine::Ref<engine::Transform>> nodes{a, b};
  ai.m_curIndex = 1;
  ai.SetAiTarget(nodes, nullptr);
  EXPECT_EQ(ai.m_curIndex, 0);
  const engine::Vec3* buffer = ai.targetLineList->data();
  b->SetPosition({50, 0, 0});
  EXPECT_FLOAT_EQ((*ai.targetLineList)[1].x, 2.0f);
  std::vector<engine::Vec3> points{{3, 0, 0}, {4, 0, 0}};
  ai.SetAiTarget(nullptr, std::span<const engine::Vec3>(points));
  points[0] = {99, 0, 0};
  EXPECT_FLOAT_EQ((*ai.targetLineList)[0].x, 3.0f);
  EXPECT_EQ(ai.targetLineList->data(), buffer);
  ai.SetAiTarget(b, nullptr);
  EXPECT_EQ(ai.targetLineList, ai.oneTarget);
  EXPECT_FLOAT_EQ((*ai.oneTarget)[0].x, 50.0f);
}

// The step keeps its target between frames; a walk handed over mid-way in
// the same buffer at the same index must still be walked from its new points.
TEST_F(AiMove, AWalkRewrittenInItsOwnBufferIsWalkedAnew) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  engine::Transform* node = engine::Object::Create("node")->transform();
  const std::vector<engine::Ref<engine::Transform>> nodes{node};
  using Send = void (*)(Tovik::AiBase_Move&, const std::vector<engine::Ref<engine::Transform>>&, float);
  const struct {
    const char* form;
    Send send;
  } forms[] = {
      {"point",
       [](Tovik::AiBase_Move& a, const auto&, float x) {
         a.SetAiTarget(engine::Vec3{x, 0, 0}, nullptr);
       }},
      {"copy",
       [](Tovik::AiBase_Move& a, const auto&, float x) {
         const engine::Vec3 p{x, 0, 0};
         a.SetAiTarget(nullptr, std::span<const engine::Vec3>(&p, 1));
       }},
      {"nodes",
       [](Tovik::AiBase_Move& a, const auto& n, float x) {
         n[0].Resolve()->SetPosition({x, 0, 0});
         a.SetAiTarget(n, nullptr);
       }},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    f.send(ai, nodes, 100.0f);
    Run(2);
    const float before = ai.transform()->position().x;
    const engine::Vec3* buffer = ai.targetLineList->data();
    f.send(ai, nodes, -100.0f);
    ASSERT_EQ(ai.targetLineList->data(), buffer);
    Run(1);
    EXPECT_LT(ai.transform()->position().x, before);
    EXPECT_EQ(ai._aiDir, AiDir::Right);
  }
}

TEST_F(AiMove, ThePoolsDeactivationForgetsTheRoute) {
  Customer c = MakeCustomer();
  Tovik::AiStudent_Move& ai = c.Ai();
  int calls = 0;
  ai.SetAiTarget(engine::Vec3{0.0f, 0, 5}, [&](Tovik::AiBase_Move*) { ++calls; });
  Run(3);
  ai.object()->SetActive(false);
  EXPECT_FALSE(ai.arrivedAction);
  EXPECT_FALSE(ai.targetLineList);
  EXPECT_EQ(ai.m_curIndex, 0);
  ai.object()->SetActive(true);
  Run(200);
  EXPECT_EQ(calls, 0);
}

TEST_F(AiMove, MergeTakesTheElevenVisitFieldsOnly) {
  Customer a = MakeCustomer();
  Customer b = MakeCustomer();
  Tovik::AiStudent_Move& from = a.Ai();
  from.sourceType = Tovik::SourceType::parking_up;
  from.VisitedAllStores = false;
  from.superTourist = true;
  from.promoteSucc = true;
  from.queueIndex = 2;
  from.liveRoomIndex = 3;
  from.roomIndex = 4;
  from.classRoomIndex = 5;
  from.sitIndex = 6;
  from.inRoomType = Tovik::RoomType::Promote;
  from.m_RoleID = 1234;
  from.addRevenue = 3.0f;
  from.isMonster = true;
  Tovik::AiStudent_Move& to = b.Ai();
  to.MergeAiData(from);
  EXPECT_EQ(to.sourceType, Tovik::SourceType::parking_up);
  EXPECT_FALSE(to.VisitedAllStores);
  EXPECT_TRUE(to.superTourist);
  EXPECT_TRUE(to.promoteSucc);
  EXPECT_EQ(to.queueIndex, 2);
  EXPECT_EQ(to.liveRoomIndex, 3);
  EXPECT_EQ(to.roomIndex, 4);
  EXPECT_EQ(to.classRoomIndex, 5);
  EXPECT_EQ(to.sitIndex, 6);
  EXPECT_EQ(to.inRoomType, Tovik::RoomType::Promote);
  EXPECT_EQ(to.m_RoleID, 1000);
  EXPECT_FLOAT_EQ(to.addRevenue, 1.0f);
  EXPECT_FALSE(to.isMonster);
}

TEST_F(AiMove, SecondFacingRule) {
  struct Case {
    engine::Vec3 v;
    AiDir facing;
  } cases[] = {
      {{0.5f, 0, 0.2f}, AiDir::Down}, {{0.1f, 0, 0.0f}, AiDir::Down},  {{0.5f, 0, -0.5f}, AiDir::Left},
      {{0.1f, 0, -0.5f}, AiDir::Up},  {{-0.1f, 0, 0.5f}, AiDir::Down}, {{-0.5f, 0, -0.1f}, AiDir::Right},
      {{-0.5f, 0, -0.5f}, AiDir::Up},
  };
  for (const Case& c : cases) EXPECT_EQ(Tovik::GetPlayerDir::SetPlayerDir(c.v), c.facing) << c.v.x << "," << c.v.z;
}

}  // namespace
}  // namespace malltest
