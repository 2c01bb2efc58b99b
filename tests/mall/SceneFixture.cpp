/*
 * Builds a small chapter scene in code: first the camera with its movers, then the effect manager
 * with its anchor set, then one frame to let it all start. Every anchor gets a position computed
 * from its room, stage or order of creation, so a test can tell from a position alone which anchor
 * was used. The two pool helpers let tests register templates and read back where their spawns
 * stand.
 */
#include "SceneFixture.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"

namespace malltest {

namespace {

using Tovik::SceneModelEffertPos;

// Sets the position after parenting and as a scene position, so the numbers passed in hold
// whatever the parent's own place is.
engine::Transform* Point(const std::string& name, engine::Transform* parent, const engine::Vec3& at) {
  engine::Object* o = engine::Object::Create(name, parent);
  o->transform()->SetPosition(at);
  return o->transform();
}

// A parent with `n` children, each placed one unit apart from `at`.
engine::Transform* Group(const std::string& name, engine::Transform* parent, int n, const engine::Vec3& at) {
  engine::Transform* g = Point(name, parent, at);
  for (int i = 0; i < n; ++i) Point(name + "_" + std::to_string(i), g, at + engine::Vec3{static_cast<float>(i), 0, 0});
  return g;
}

}  // namespace

SceneFixture::SceneFixture() {
  engine::Object* camObj = engine::Object::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 22.0f;  // the focus size
  camObj->transform()->SetPosition({0.0f, 30.0f, 0.0f});
  // A turn of 90 degrees about x points the camera straight down at the ground.
  camObj->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
  camObj->AddComponent<engine::TouchCamera>();
  camObj->AddComponent<Tovik::CameraExcursion>();
  cam_ = cam;

  auto* effects = engine::Object::Create("EffectMgr")->AddComponent<Tovik::EffectMgr>();
  effects_ = effects;
  engine::Object* root = engine::Object::Create("SceneModelEffertPos_1", effects->transform());
  auto* a = root->AddComponent<SceneModelEffertPos>();
  anchors_ = a;
  // Looks has to be created before Seats: the shop-room seats are found as child 1, and the order
  // of creation gives the index.
  engine::Transform* looks = Point("Looks", root->transform(), {});
  engine::Transform* seats = Point("Seats", root->transform(), {});  // child 1: the shop-room seats
  float x = 10.0f;
  // Each call moves x on by 5 before using it, so no two look anchors share a spot: shop0 stands
  // at x = 15, shop1 at 20, reception at 25. Adding a call in the middle shifts all later ones.
  auto look = [&](const std::string& name) {
    return engine::Ref<engine::Transform>(Point(name, looks, {x += 5, 0, 7}));
  };
  for (int i = 0; i < 2; ++i) a->LookShopRoomPos.push_back(look("shop" + std::to_string(i)));
  a->LookReceptionPosList.push_back(look("reception"));
  a->LookTechTreePos = look("tech");
  a->LookWishHousePos = look("wish");
  a->LookFountainPos = look("fountain");
  a->LookDoorPos = look("door");
  a->LookVendingPos = look("vending");
  a->Lookwc = look("wc");
  // Uses x as the toilet anchor left it, so this child has the same x and lies 2 further along z.
  Point("wcItems", a->Lookwc.Resolve(), {x, 0, 9});
  a->CamTo_Office = look("office");
  // A braced list is evaluated from left to right, so parking0 gets the smaller x.
  a->CamTo_parking = {look("parking0"), look("parking1")};
  a->CamTo_vip = look("vip");
  a->LookLiveRoomPos.push_back(look("live0"));
  a->CamTo_promote = {look("promote0"), look("promote1")};
  a->CamTo_PhotoStudio = look("photo");
  a->CamTo_TStage = look("tstage");
  a->CamTo_CashChack = look("cash");
  a->testPos = look("test");
  for (int r = 0; r < SceneModelEffertPos::kShopRooms; ++r) {
    // Rooms are 10 apart along z: room 0 at 40, room 2 at 60. Stages are 10 apart along x, and a
    // stage's camera target lies 1 beyond it in z, so stage 1 of room 2 is at (10, 0, 60) and its
    // target at (10, 0, 61).
    const float z = 40.0f + 10.0f * static_cast<float>(r);
    engine::Transform* stages = Point("shopStages" + std::to_string(r), root->transform(), {0, 0, z});
    engine::Transform* targets = Point("shopLooks" + std::to_string(r), root->transform(), {0, 0, z});
    for (int s = 0; s < 3; ++s) {
      Group("stage" + std::to_string(s), stages, 2, {10.0f * static_cast<float>(s), 0, z});
      Point("target" + std::to_string(s), targets, {10.0f * static_cast<float>(s), 0, z + 1});
    }
    a->ShopRoomList.emplace_back(stages);
    a->upShopRoomLookList.emplace_back(targets);
    Group("seats" + std::to_string(r), seats, 3, {-20.0f, 0, z});
  }
  for (int r = 0; r < SceneModelEffertPos::kLiveRooms; ++r) {
    // Live rooms run the other way, -40, -50 and so on, which keeps them clear of the shop rooms.
    const float z = -40.0f - 10.0f * static_cast<float>(r);
    engine::Transform* items = Point("liveItems" + std::to_string(r), root->transform(), {0, 0, z});
    engine::Transform* targets = Point("liveLooks" + std::to_string(r), root->transform(), {0, 0, z});
    for (int i = 0; i < 3; ++i) {
      Group("item" + std::to_string(i), items, 2, {10.0f * static_cast<float>(i), 0, z});
      Point("target" + std::to_string(i), targets, {10.0f * static_cast<float>(i), 0, z + 1});
    }
    a->liveRoomList.emplace_back(items);
    a->upliveRoomLookList.emplace_back(targets);
    a->liveRoomChairParentList.emplace_back(Group("places" + std::to_string(r), root->transform(), 3, {-20, 0, z}));
  }
  engine::Transform* wc = Point("wcEff", root->transform(), {0, 0, -100});
  for (int s = 0; s < SceneModelEffertPos::kWcSlots; ++s)
    Group("slot" + std::to_string(s), wc, 3, {10.0f * static_cast<float>(s), 0, -100});
  a->wcEffParent = wc;
  // Called by hand once all the lists are filled.
  a->OnInit();
  effects->_ModelEffPos = a;
  Run(1);
  // Drops whatever the setup logged, so tests see only their own entries.
  log.Clear();
}

engine::Object* SceneFixture::Pooled(const std::string& name) {
  engine::Object* prefab = engine::Object::Create(name);
  // The template itself stays inactive, so it does not take part in the scene.
  prefab->SetActive(false);
  Tovik::PoolMgr::PoolItem item;
  item.prefabObj = prefab;
  // Registering a name again replaces its pool item, spawn list included.
  Tovik::PoolMgr::Ins()->poolItemDic.InsertOrAssign(name, std::move(item));
  return prefab;
}

std::vector<engine::Vec3> SceneFixture::Spawned(const std::string& name) {
  std::vector<engine::Vec3> at;
  // An unknown name gives an empty list. Spawns that no longer resolve are skipped, so the result
  // can be shorter than the pool's own list.
  if (const Tovik::PoolMgr::PoolItem* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find(name))
    for (const auto& t : pool->spwanedList)
      if (const engine::Transform* tr = t.Resolve()) at.push_back(tr->position());
  return at;
}

}  // namespace malltest
