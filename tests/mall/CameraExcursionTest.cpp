/*
 * Drives the camera excursion object through real frames and checks where the camera ends, how far
 * it zooms and how often the caller's callback runs. A request sets the zoom at once, then a tween
 * moves the camera, and the callback comes when that tween ends, however it ends. Expected targets
 * come from the same GlobalFunction helpers on the same anchors, so these tests cover the travel
 * and not the helper's geometry. Time is counted in frames, 60 to the second, so the Run counts
 * are durations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"

namespace malltest {
namespace {

using Tovik::CamToTrans;

using CameraFocus = SceneFixture;

// Compares by distance, since a finished glide may differ from the computed target by rounding.
// Where the camera must not have moved at all, the tests use exact equality instead.
bool Near(const engine::Vec3& a, const engine::Vec3& b) { return (a - b).magnitude() < 1e-3f; }

// Each kind glides to its anchor in 0.5 s; only the listed kinds call back.
TEST_F(CameraFocus, EveryKindGlidesToItsAnchorAndTheListedOnesCallBack) {
  const engine::Vec3 home = CamPos();
  for (int k = 0; k <= 15; ++k) {
    const auto kind = static_cast<CamToTrans>(k);
    SCOPED_TRACE(k);
    // The camera goes back to its start for each kind; otherwise a kind sharing the previous
    // anchor would pass without moving. Zoom 10 likewise makes the later 22 proof of this call.
    Cam().transform()->SetPosition(home);
    Touch().SetZoom(10.0f);
    const engine::Vec3 target = Tovik::GlobalFunction::Ins()->GetCameraMovePos(Tovik::CameraExcursion::Anchor(kind, 0));
    int called = 0;
    Excursion().UpdateChangeCamPos(kind, 0, false, [&] { ++called; });
    EXPECT_FLOAT_EQ(Touch().zoom(), 22.0f);
    // 29 frames are just short of 0.5 s and the 30th completes it, which pins the callback to the
    // end of the glide.
    Run(29);
    EXPECT_EQ(called, 0) << "before the glide ends";
    Run(1);
    EXPECT_TRUE(Near(CamPos(), target));
    const bool callsBack = !(k == 2 || k == 3 || k == 4 || k == 5 || k == 9);
    EXPECT_EQ(called, callsBack ? 1 : 0);
    Run(2);
    EXPECT_EQ(called, callsBack ? 1 : 0) << "once";
  }
  EXPECT_TRUE(log.ExpectNoErrors()) << log.Describe();
}

TEST_F(CameraFocus, AMissingAnchorOnlyZoomsAndAPaidRoomStillOpens) {
  const engine::Vec3 home = CamPos();
  // These indexes have no anchor to glide to, so the callback cannot wait for a tween and must run
  // inside the call itself.
  for (auto [kind, index] : {std::pair{CamToTrans::CamTo_Live, 1}, std::pair{CamToTrans::CamTo_ShopRoom, 2},
                             std::pair{CamToTrans::CamTo_promote, -1}}) {
    Touch().SetZoom(10.0f);
    int called = 0;
    Excursion().UpdateChangeCamPos(kind, index, false, [&] { ++called; });
    EXPECT_FLOAT_EQ(Touch().zoom(), 22.0f);
    EXPECT_EQ(called, 1) << "at once";
    Run(40);
    EXPECT_EQ(CamPos(), home);
    EXPECT_EQ(called, 1);
  }
  // Without a touch camera nothing moves, and the room still opens.
  engine::DestroyImmediate(Cam().object()->GetComponent<engine::TouchCamera>());
  int called = 0;
  Excursion().UpdateChangeCamPos(CamToTrans::CamTo_ShopRoom, 0, false, [&] { ++called; });
  EXPECT_EQ(called, 1);
  Run(40);
  EXPECT_EQ(CamPos(), home);
}

TEST_F(CameraFocus, AnImmediateRequestGoesToTheShopRoomInOneFrameWithoutCallback) {
  const engine::Vec3 target = Tovik::GlobalFunction::Ins()->GetCameraMovePos(Anchors().LookShopRoomPos[1].Resolve());
  int called = 0;
  // The kind asked for is CamTo_Toilets, yet the expected target is shop room 1: with the
  // immediate flag the index still counts but the kind does not choose the anchor.
  Excursion().UpdateChangeCamPos(CamToTrans::CamTo_Toilets, 1, true, [&] { ++called; });
  Run(1);
  EXPECT_TRUE(Near(CamPos(), target));
  Run(40);
  EXPECT_EQ(called, 0);
}

TEST_F(CameraFocus, AGlideThatDiesStillOpensTheRoom) {
  int called = 0;
  Excursion().UpdateChangeCamPos(CamToTrans::CamTo_Vending, 0, false, [&] { ++called; });
  Run(5);
  // Five frames in, the glide is unfinished, so the callback seen after the next frame can only
  // come from the kill.
  engine::Tweens::KillTweensOf(Cam().object());
  Run(1);
  EXPECT_EQ(called, 1);
  // Destroying the camera with a glide under way runs the callback too.
  Excursion().UpdateChangeCamPos(CamToTrans::CamTo_Vending, 0, false, [&] { ++called; });
  engine::Destroy(Cam().object());
  Run(1);
  EXPECT_EQ(called, 2);
}

TEST_F(CameraFocus, PanelMovesPutTheObjectHighOnTheScreen) {
  engine::Transform* obj = Anchors().Lookwc.Resolve();
  const engine::Vec3 target = Tovik::GlobalFunction::Ins()->GetCameraMovePos2(obj);
  Excursion().MoveCameOnPanel(obj);
  EXPECT_FLOAT_EQ(Touch().zoom(), 22.0f);
  Run(18);  // 0.3 s
  EXPECT_TRUE(Near(CamPos(), target));
  // The object ends up three quarters of the way up the screen.
  const engine::Vec3 screen = Cam().WorldToScreenPoint(obj->position());
  EXPECT_NEAR(screen.y, 1280.0f * 0.75f, 0.1f);

  int called = 0;
  Excursion().MoveCamera(
      Anchors().LookDoorPos.Resolve(), [&] { ++called; }, 1.0f);  // zoom stays 22
  // 59 + 1 frames make the 1.0 s passed in; the 0.2 s move below takes 12.
  Run(59);
  EXPECT_EQ(called, 0);
  Run(1);
  EXPECT_EQ(called, 1);
  Excursion().MoveCamera(obj, nullptr, 0.2f);  // glides, calls nothing
  Run(12);
  EXPECT_TRUE(Near(CamPos(), target));
}

TEST_F(CameraFocus, ABlockGivesDraggingBackAfterTenSecondsAtTheLatest) {
  Excursion().IsShowMoveCamera(false);
  EXPECT_FALSE(Excursion().CanMoveCarmer());
  // 594 frames are 9.9 s, and 12 more make 606, or 10.1 s, so the release is bracketed around ten
  // seconds without depending on the exact frame.
  Run(594);
  EXPECT_FALSE(Excursion().CanMoveCarmer()) << "9.9 s";
  Run(12);
  EXPECT_TRUE(Excursion().CanMoveCarmer()) << "10.1 s";
  Excursion().IsShowMoveCamera(false);
  Run(60);
  Excursion().IsShowMoveCamera(true);
  EXPECT_TRUE(Excursion().CanMoveCarmer());
  EXPECT_EQ(Excursion().openCameraDowdtime, 0.0f);
}

}  // namespace
}  // namespace malltest
