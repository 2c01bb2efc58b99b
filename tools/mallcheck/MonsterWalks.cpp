// The monster events' ground: the routes a beaten monster walks from its
// spawn point to the door name fixed points of four routes, so those routes
// must be long enough; the bus needs both of its roads; and no spawn point
// may stand inside a room.
#include <array>
#include <string>

#include "engine/math/Geometry.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mallcheck/MallCheck.hpp"
#include "systems/Event/MonsterEventItem.hpp"
#include "systems/Event/SceneEventMgr.hpp"

namespace mallcheck {

namespace {

struct RouteNeed {
  size_t child;  // of the path network; named in the comment of its row
  size_t points;
};

// The highest point index each walk names, plus one.
constexpr std::array<RouteNeed, 6> kRouteNeeds = {{
    {9, 13},  // in_otherPosTODoor_Path
    {8, 4},   // out_fountDoor_Path
    {0, 6},   // in_parkingTODoor_Path
    {21, 3},  // parking_Remove_Path
    {11, 2},  // pathIn_bus
    {12, 2},  // pathOut_bus
}};

std::string PathOf(const engine::Transform* t) {
  std::string p = t->object()->name;
  for (const engine::Transform* up = t->parent(); up; up = up->parent()) p = up->object()->name + "/" + p;
  return p;
}

// The first box of the tree that holds the point, or null.
const engine::Transform* BoxHolding(const engine::Transform* t, const engine::Vec3& point) {
  for (const engine::BoxCollider* box : t->object()->GetComponents<engine::BoxCollider>()) {
    const auto hit = box->Raycast(engine::Ray(point, engine::Vec3::up), 0.001f);
    if (hit && hit->distance <= 0.0f) return t;
  }
  for (size_t i = 0; i < t->childCount(); ++i)
    if (const engine::Transform* found = BoxHolding(t->GetChild(i), point)) return found;
  return nullptr;
}

// The holder as the loader and the fight panel use it: the event component,
// the mover, a tap box, and the head marker with its label at child 0/1 (1/0/1
// once the model is put in front).
void CheckHolder(const engine::Object* holder, std::vector<Finding>& out) {
  const std::string name = "Monster_Basic";
  if (!holder->GetComponent<Tovik::MonsterEventItem>()) out.push_back({name, "no MonsterEventItem"});
  if (!holder->GetComponent<Tovik::AiMonster_Move>()) out.push_back({name, "no AiMonster_Move"});
  if (!holder->GetComponent<engine::BoxCollider>()) out.push_back({name, "no collider for taps"});
  const engine::Transform* t = holder->transform();
  const engine::Transform* canvas =
      t->childCount() > 0 && t->GetChild(0)->childCount() > 0 ? t->GetChild(0)->GetChild(0) : nullptr;
  const engine::Transform* head = canvas && canvas->childCount() > 1 ? canvas->GetChild(1) : nullptr;
  if (!head)
    out.push_back({name, "no head marker at child 0/0/1"});
  else if (!head->object()->GetComponentInChildren<engine::Text>(true))
    out.push_back({PathOf(head), "a head marker without its power label"});
}

}  // namespace

void CheckMonsterWalks(const ChapterContent& c, std::vector<Finding>& out) {
  if (const engine::Object* path = c.aiPath) {
    const engine::Transform* t = path->transform();
    for (const RouteNeed& need : kRouteNeeds) {
      if (need.child >= t->childCount()) continue;  // the child count has its own rule
      const engine::Transform* route = t->GetChild(need.child);
      if (route->childCount() < need.points)
        out.push_back({PathOf(route), std::to_string(route->childCount()) + " points, fewer than the " +
                                          std::to_string(need.points) + " the monster walks and the bus need"});
    }
  }
  if (c.find) {
    const engine::Object* holder = c.find("Monster_Basic");
    if (!holder)
      out.push_back({"Monster_Basic", "no template (the monster holder)"});
    else
      CheckHolder(holder, out);
    for (int i = 1; i <= Tovik::SceneEventMgr::kEventCount; ++i) {
      const std::string model = (c.chapter == 1 ? "monster_" : "monster_2") + std::to_string(i);
      const engine::Object* m = c.find(model);
      if (!m || m->transform()->childCount() == 0 || m->transform()->GetChild(0)->childCount() < 2)
        out.push_back({model, "no monster model with both halves under child 0"});
    }
    for (int i = 21; i <= 24; ++i) {
      const std::string bus = "car_" + std::to_string(i);
      const engine::Object* b = c.find(bus);
      if (!b || !b->GetComponent<Tovik::CarAi>()) out.push_back({bus, "no pooled bus with a CarAi"});
    }
  }
  if (const engine::Object* rooms = c.roomModel) {
    const std::vector<Tovik::EventMonsterPos> points = Tovik::SceneEventMgr::SpawnPoints();
    for (size_t i = 0; i < points.size(); ++i)
      if (const engine::Transform* box = BoxHolding(rooms->transform(), points[i].pos))
        out.push_back({PathOf(box), "holds monster spawn point " + std::to_string(i)});
  }
}

}  // namespace mallcheck
