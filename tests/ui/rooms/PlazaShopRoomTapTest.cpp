// The game itself, driven by a script of screen taps: the first shop room
// opens its window and its level button raises the level that is saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/physics/Physics.hpp"

#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/Programs.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

class PlazaRun : public roomstest::RoomsGame {};

TEST_F(PlazaRun, AScriptTappingTheFirstShopRoomAndItsLevelButtonRaisesTheSavedLevel) {
  // Where the room and the button sit on the same start-up's screen, at the script's times.
  // Script times count from the start of the run, loading screen included, as here.
  const double kRoomTap = std::ceil(engine::Time::unscaledTimeAsDouble()) + 1.0, kButtonTap = kRoomTap + 1.0;
  engine().RunUntil([&] { return engine::Time::unscaledTimeAsDouble() >= kRoomTap; }, 1000);
  Tovik::ClassRoom* room = Tovik::ClassRoomMgr::Ins()->Room(0);
  ASSERT_NE(room, nullptr);
  auto* box = room->object()->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr) << "the room takes taps on its box";
  // The scene reads the game's own input (the harness's feeds the UI only).
  // A point of the room's box that is on the screen and where a ray from the camera meets this room first.
  engine::Camera* camera = engine::Camera::main();
  engine::Vec3 at;
  bool found = false;
  for (int i = 0; i <= 10 && !found; ++i)
    for (int j = 0; j <= 10 && !found; ++j)
      for (int k = 0; k <= 10 && !found; ++k) {
        const engine::Vec3 local =
            box->center + engine::Vec3((i / 10.0f - 0.5f) * box->size.x, (j / 10.0f - 0.5f) * box->size.y,
                                       (k / 10.0f - 0.5f) * box->size.z);
        const engine::Vec3 p = camera->WorldToScreenPoint(room->transform()->TransformPoint(local));
        if (p.x < 40 || p.x > 680 || p.y < 200 || p.y > 1100) continue;
        const auto hit = engine::Physics::Raycast(
            camera->ScreenPointToRay(engine::Vec3{std::round(p.x), std::round(p.y), 0.0f}), 1000.0f);
        if (hit && hit->object.Resolve() == room->object()) {
          at = p;
          found = true;
        }
      }
  ASSERT_TRUE(found) << "some of the first room is on the screen";
  at = engine::Vec3(std::round(at.x), std::round(at.y), 0.0f);
  const int level = Room(0).roomLevel;
  engine().input().TouchBegin(0, engine::Vec2(at.x, at.y));
  ui.Tick();
  engine().input().TouchEnd(0, engine::Vec2(at.x, at.y));
  ui.Tick(2);
  ASSERT_TRUE(Mgr().CheckUIIsShow<Tovik::ClassRoomPanel>()) << "the tap in this process opens the window";
  Watch("ClassRoomPanel");
  ui.Advance(kButtonTap - engine::Time::unscaledTimeAsDouble());
  const engine::Vec2 button = ui.CentreOf("@level_btn");

  const std::filesystem::path persistent = dir.path() / "plaza-run";
  std::filesystem::create_directories(persistent);
  const std::filesystem::path script = dir.path() / "taps.txt";
  std::ofstream(script) << kRoomTap << " tap " << std::lround(at.x) << " " << std::lround(at.y) << "\n"
                        << kButtonTap << " tap " << std::lround(button.x) << " " << std::lround(button.y) << "\n"
                        << kButtonTap + 1.0 << " focus off\n"
                        << kButtonTap + 2.0 << " quit\n";
  std::string output;
  const int status = testsupport::RunCommand(
      {PLAZA_APP, "--data-dir", persistent.string(), "--seconds", std::to_string(static_cast<int>(kButtonTap) + 5),
       "--quiet", "--skip-tutorial", "--script", script.string()},
      output);
  ASSERT_EQ(status, 0) << output;
  bool ok = false;
  auto saved = Tovik::BinarySerializ::DeserializeObj<Tovik::PlayerData>((persistent / "PlayerData.data").string(), ok);
  ASSERT_TRUE(ok && saved) << output;
  ASSERT_TRUE(saved->chapterData);
  const Tovik::SaveRef<Tovik::ChapterData>* chapterOne = saved->chapterData->Find(1);
  ASSERT_TRUE(chapterOne);
  const Tovik::SaveRef<Tovik::ChapterData>& chapter = *chapterOne;
  ASSERT_TRUE(chapter && chapter->classRoomSave && !chapter->classRoomSave->empty());
  EXPECT_EQ((*chapter->classRoomSave)[0]->roomLevel, level + 1) << output;
}

}  // namespace
