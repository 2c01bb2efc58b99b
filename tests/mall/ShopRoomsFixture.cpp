#include "ShopRoomsFixture.hpp"

#include <memory>

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Component/AutoHide.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"
#include "mall/Actors/YogaCol.hpp"
#include "mall/ShopRooms/ClassRoomQueue.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {

namespace {

using engine::Vec3;

// The position is set in world space, after parenting. A child left at the default therefore lands
// on the world origin and not on its parent: the "queueLine" of room 3 is at 0 although its room
// is at x = 30.
engine::Transform* PlaceChild(engine::Transform* parent, const std::string& name, const Vec3& at = Vec3::zero) {
  engine::Transform* t = engine::Object::Create(name, parent)->transform();
  t->SetPosition(at);
  return t;
}

// Names are added in list order, and that order becomes the child index other code relies on.
void Children(engine::Transform* parent, std::initializer_list<const char*> names) {
  for (const char* n : names) PlaceChild(parent, n);
}

}  // namespace

ShopRoomsFixture::ShopRoomsFixture() {
  auto owned = std::make_unique<testsupport::TemplateLoader>();
  // The asset manager takes ownership in the next line. This plain pointer stays usable only as
  // long as the manager keeps the loader.
  loader = owned.get();
  Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
  Tovik::PoolMgr::Ins()->Init();
  engine::Object* holder = engine::Object::Create("templates");
  // The inactive holder keeps the templates out of the active scene, while their own active flags
  // stay on. A copy placed under an active parent therefore shows at once.
  holder->SetActive(false);
  templates_ = holder->transform();

  engine::Transform* shop = Template("shop")->transform();
  // Ten stages, matching the ten entries of a view's decoration list, which tests read as a string
  // of ten digits.
  for (int k = 0; k < 10; ++k) PlaceChild(shop, "stage_" + std::to_string(k));
  engine::Transform* stage0 = shop->GetChild(0);
  Children(PlaceChild(stage0, "parts"), {"a", "b", "c"});
  Children(stage0, {"r7a", "r7b"});
  Children(PlaceChild(stage0, "reception"), {"base", "lv1", "lv2", "lv3"});
  // "r7c" sits on stage 4, away from "r7a" and "r7b" on stage 0, so a seat of room 7 draws its
  // parts from two stages.
  Children(shop->GetChild(4), {"r7c"});
  for (const char* name : {"chair_1", "chair_2", "chair_3"}) {
    engine::Transform* chair = Template(name)->transform();
    Children(chair, {"lv_a", "lv_b"});
    // The "cafe" holder goes in between "lv_b" and "lv_c". A child index is therefore not a stage
    // number: "lv_c" is the third stage but child 3, counted from 0.
    engine::Transform* cafe = PlaceChild(chair, "cafe");
    for (int i = 1; i <= 10; ++i) PlaceChild(cafe, "lv" + std::to_string(i));
    Children(chair, {"lv_c", "lv_d", "lv_e", "lv_shadow"});
    engine::Transform* deng = PlaceChild(chair, "deng");
    deng->object()->SetActive(false);  // the lamp is off until a customer sits
    chair->object()->AddComponent<Tovik::SitEvent>()->deng = deng->object();
  }
  // The worker shell and its models: two halves with their two views.
  engine::Object* shell = Template("WorkerBase");
  PlaceChild(shell->transform(), "uiPos");
  shell->AddComponent<Tovik::WorkerBase_Col>();
  shell->AddComponent<Tovik::AiBase_Col>();
  for (int i = 1; i <= 9; ++i)
    for (const std::string& model : {"waiter0" + std::to_string(i), "worker_" + std::to_string(i)}) {
      // Each number gets a waiter and a worker model. The fixed "waiter0" prefix gives two digits
      // for 1 to 9 only.
      engine::Transform* m = Template(model)->transform();
      for (const char* half : {"UpAndRight", "DownAndLeft"}) Children(PlaceChild(m, half), {"back", "front"});
    }
  // The pooled effects, each back in its pool after 1 s, and the sign.
  for (const char* name : {"upEff", "gouwushibai", "roomupgrade_eff_N"})
    Template(name)->AddComponent<Tovik::AutoDespawn>()->DespawnTime = 1.0f;
  // The sign gets no despawn timer, unlike the effects above: it stays until its room gives it
  // back.
  Template("WaitOpen");
  // The dance models go back with the service's end.
  for (const char* name : {"wudao-1", "wudao-2", "wudao-3"}) {
    engine::Object* o = Template(name);
    auto* yoga = o->AddComponent<Tovik::YogaCol>();
    // Hairs are added in index order, so a position in the list equals the number in the name.
    for (int h = 0; h < 10; ++h)
      yoga->hair.emplace_back(PlaceChild(o->transform(), "hair" + std::to_string(h))->object());
  }
  // The bubble comes ready-made from a helper, so it is moved under the holder and registered by
  // hand and does not go through Template.
  engine::Object* bubble = MakeBubbleObject();
  bubble->transform()->SetParent(templates_, false);
  loader->templates["Bubble"] = bubble;
  PutRoomTables("[1, 30, 60]");
}

engine::Object* ShopRoomsFixture::Template(const std::string& name) {
  // The object's name is also its key in the loader. A second template of the same name would
  // replace the first there.
  engine::Object* o = engine::Object::Create(name, templates_);
  loader->templates[name] = o;
  return o;
}

// The argument is pasted into the JSON as it is, so it must be a complete array such as "[1, 30,
// 60]". Its entries are the levels at which the chair pieces change.
void ShopRoomsFixture::PutRoomTables(const std::string& chairChangeLv) {
  std::string basic = "[", sit = "[", worker = "[";
  for (int i = 1; i <= 9; ++i) {
    // The separator goes before each row except the first, which keeps the arrays valid JSON
    // without a trailing comma.
    const std::string sep = i > 1 ? ", " : "";
    basic += sep + R"({"ShopRoomID": )" + std::to_string(i) + R"(, "ShopNameID": [2, )" + std::to_string(i) +
             R"(], "abName": "shop", "chairAbName": "chair", "ChairChangeLv": )" + chairChangeLv + "}";
    sit += sep + R"({"ShopRoomID": )" + std::to_string(i) + R"(, "MaxSitCount": 6})";
    worker += sep + R"({"ID": )" + std::to_string(i) + R"(, "ModelNae": "worker_)" + std::to_string(i) + R"("})";
  }
  // Both chapters get the same rows, so a difference between chapter tests comes from the room
  // code and not from the tables.
  for (const char* chapter : {"_1", "_2"}) {
    PutTable(std::string("ClassRoomBasic") + chapter, basic + "]");
    PutTable(std::string("ClassRoomSit") + chapter, sit + "]");
    PutTable(std::string("Worker") + chapter, worker + "]");
  }
}

void ShopRoomsFixture::Build(int built, int rooms, int seats, int sits) {
  // The saved rooms must exist before the loop, because Save indexes the list directly.
  SetShopRooms(built);
  for (int i = 0; i < built; ++i) {
    Tovik::ClassRoomSave& s = Save(i);
    // Saved ids count from 1, room indices from 0.
    s.id = i + 1;
    s.roomLevel = 1;
    s.CurSitCount = sits;
    s.curTime = 1000;  // nobody leaves on his own
  }
  engine::Object* m = engine::Object::Create("ClassRoomMgr");
  mgr = m->AddComponent<Tovik::ClassRoomMgr>();
  engine::Object* v = engine::Object::Create("ClassRoomLvMgr");
  views = v->AddComponent<Tovik::ClassRoomLvMgr>();
  for (int i = 0; i < rooms; ++i) {
    const float x = 10.0f * static_cast<float>(i);
    engine::Transform* r = PlaceChild(m->transform(), "ShopRoom_" + std::to_string(i), {x, 0, 0});
    r->object()->AddComponent<Tovik::ClassRoom>();
    engine::Transform* q = PlaceChild(r, "queueLine");
    q->object()->AddComponent<Tovik::ClassRoomQueue>();
    for (int k = 0; k < 3; ++k) PlaceChild(q, std::to_string(k), {x, 0, -2.0f - k});
    PlaceChild(q, "LineCheck", {x, 0, -1});
    engine::Transform* p = PlaceChild(r, "path");
    p->object()->AddComponent<Tovik::ClassRoomPath>();
    engine::Transform* points = PlaceChild(p, "SitPoints");
    for (int k = 0; k < seats; ++k) {
      // Seat k of room i is at (10i + k, 0, 10): seat 3 of room 2 is at (23, 0, 10). Its three
      // spots follow at z = 10, 11 and 12.
      engine::Transform* s = PlaceChild(points, std::to_string(k), {x + k, 0, 10});
      for (int j = 0; j < 3; ++j) PlaceChild(s, std::to_string(j), {x + k, 0, 10.0f + j});
    }
    engine::Transform* enter = PlaceChild(p, "EnterSitPoints");
    engine::Transform* exit = PlaceChild(p, "ExitSitPoints");
    for (int k = 0; k < 3; ++k) {
      // Entry points start at x + 100 and exit points at x + 200. With nine rooms they cover 100
      // to 182 and 200 to 282, apart from each other and from the seats, so a recorded walk shows
      // which points it used.
      PlaceChild(enter, std::to_string(k), {x + 100 + k, 0, 0});
      PlaceChild(exit, std::to_string(k), {x + 200 + k, 0, 0});
    }
    PlaceChild(PlaceChild(p, "EnterDoorPoints"), "0", {x, 0, 5});
    PlaceChild(PlaceChild(p, "ExitDoorPoints"), "0", {x, 0, 6});
    engine::Transform* walk = PlaceChild(p, "waiterWalkPos");
    for (int k = 0; k < 6; ++k) PlaceChild(walk, std::to_string(k), {x + k, 0, 20});
    PlaceChild(p, "WorkerPos", {x, 0, 21});
    // View names count from 1 while room names count from 0: "Room_3" belongs to "ShopRoom_2".
    engine::Transform* view = PlaceChild(v->transform(), "Room_" + std::to_string(i + 1));
    view->object()->AddComponent<Tovik::ClassRoomLvCol>();
    // The order is fixed: tests take the seats from child 1 and the worker holder from child 3.
    Children(view, {"model", "seats", "spare", "worker"});
  }
  // Init comes last, when the rooms, their paths and the views are all in the scene for it to
  // find.
  mgr->Init();
}

Tovik::ClassRoomSave& ShopRoomsFixture::Save(int i) {
  // Returns the live record, so a test's change is seen by the rooms. The index is not checked and
  // must belong to a saved room.
  return *(*Tovik::PlayerDataMgr::Ins()->GetAllClassRoomData(-1))[static_cast<size_t>(i)];
}

bool ShopRoomsFixture::Shown(engine::Transform* t, const char* path) {
  // An empty path means t itself. A path that is not found gives false, just as a hidden object
  // does, so a misspelt name would pass a check that something is not shown.
  engine::Transform* at = *path ? t->Find(path) : t;
  return at && at->object()->activeInHierarchy();
}

}  // namespace malltest
