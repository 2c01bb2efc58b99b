#pragma once

#include <string>

#include "RoomsFixture.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomLvCol.hpp"
#include "mall/ShopRooms/ClassRoomLvMgr.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "mall/ShopRooms/ClassRoomPath.hpp"
#include "support/TemplateLoader.hpp"

namespace malltest {

// The shop rooms of a chapter in the scene's layout: the manager's rooms,
// each with a 3-place "queueLine" and its path (seat k's spot at
// (10 i + k, 0, 10) with its front and approach 1 and 2 behind, entry,
// exit and door points, six worker points and "WorkerPos"), and the level
// views (model holder, seats, a spare child, the worker holder). Every room
// row names the model "shop" and the pieces "chair_1" to "chair_3":
//   shop: stage_0 (parts {a, b, c}, r7a, r7b, reception {base, lv1, lv2, lv3}),
//         stage_1 .. stage_9, stage_4 holding r7c first;
//   chair_N: lv_a, lv_b, cafe {lv1 .. lv10}, lv_c, lv_d, lv_e, lv_shadow,
//         deng, with a seat lamp on "deng".
// The tables change the furniture at levels 30 and 60.
class ShopRoomsFixture : public RoomsFixture {
 public:
  // Whether the object at path below t is active in the scene.
  static bool Shown(engine::Transform* t, const char* path = "");

 protected:
  ShopRoomsFixture();

  // Rooms 0 to built - 1 saved at level 1 with `sits` of `seats` seats.
  void Build(int built, int rooms = 9, int seats = 6, int sits = 6);
  Tovik::ClassRoomSave& Save(int i);
  Tovik::ClassRoom& Room(int i) { return *mgr->Room(i); }
  Tovik::ClassRoomLvCol& View(int i) { return *views->View(i); }
  Tovik::ClassRoomPath& Path(int i) { return *dynamic_cast<Tovik::ClassRoomPath*>(Room(i).GetPath()); }
  engine::Transform* Seat(int room, int seat) { return View(room).transform()->GetChild(1)->GetChild(seat); }
  // The room's table rows for both chapters, with the furniture changes given.
  void PutRoomTables(const std::string& chairChangeLv);

  testsupport::TemplateLoader* loader = nullptr;
  Tovik::ClassRoomMgr* mgr = nullptr;
  Tovik::ClassRoomLvMgr* views = nullptr;

 private:
  engine::Object* Template(const std::string& name);
  engine::Transform* templates_ = nullptr;
};

}  // namespace malltest
