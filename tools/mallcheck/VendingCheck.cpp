/*
 * Checks the vending machine and the VIP room of one chapter: their rooms, the machine's view, its
 * anchors, and the model and badge loaded by name. Run starts with the parts that need the room
 * model and then does those that do not, collecting findings in one list that it moves out at the
 * end. Besides looking for children and components, it feeds the places customers come from into
 * the queue's own Choose, to see that each check point gets picked. CheckAuthoredVendingAndVip is
 * separate: it searches live objects after a chapter has started.
 */
#include "mallcheck/VendingCheck.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/math/Vector.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/VIPRoom/VIPPath.hpp"
#include "facilities/VIPRoom/VIPQueue.hpp"
#include "facilities/VIPRoom/VIPRoom.hpp"
#include "facilities/VIPRoom/VIPRoomMgr.hpp"
#include "facilities/Vending/VendingGoldUI.hpp"
#include "facilities/Vending/VendingLevelMgr.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "facilities/Vending/VendingPath.hpp"
#include "facilities/Vending/VendingQueue.hpp"

namespace mallcheck {

namespace {

using engine::Object;
using engine::Transform;
using CheckPoint = Tovik::VendingQueue::CheckPoint;

// Where the machine builds its badge; the badge must stand over the machine.
const engine::Vec3 kBadgeAtUnlock{-7.0f, 2.0f, -12.56f};
// The shop rooms whose leavers may go to the machine (the last built, from the sixth on).
constexpr size_t kFirstShopToMachine = 5;
constexpr size_t kLiveRoomWalk = 18;  // out_cashCheck2_path: the live room's leavers end it, then may go
// The order must match the values of CheckPoint and the order of Choose's distances, since
// CheckPoints uses one index for the name, the node and the picked flag.
constexpr const char* kCheckNames[] = {"LineCheck", "LineCheck2", "LineCheck3"};

std::string PathOf(const Transform* t) {
  std::string p = t->object()->name;
  for (const Transform* up = t->parent(); up; up = up->parent()) p = up->object()->name + "/" + p;
  return p;
}

// %g drops trailing zeros, so the badge position shows as (-7, 2, -12.56). Three such numbers with
// their punctuation fit well within the 64 bytes.
std::string Shown(const engine::Vec3& v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

// Passes null through, so an absent asset can go straight into a null test. The const is cast away
// to get a plain Transform pointer; the rules only read through it.
Transform* Root(const Object* o) { return o ? const_cast<Object*>(o)->transform() : nullptr; }

class Rules {
 public:
  explicit Rules(const ChapterContent& c) : c_(c) {}

  std::vector<Finding> Run() {
    Transform* rooms = Root(c_.roomModel);
    if (rooms) {
      Machine(rooms);
      Look(rooms);
      Vip(rooms);
    }
    Anchors();
    Badge();
    if (!c_.find || !c_.find("vending")) Fail("vending", "missing (the machine's model, loaded by name)");
    return std::move(out_);
  }

 private:
  void Fail(const std::string& path, const std::string& rule) { out_.push_back({path, rule}); }

  Transform* Need(Transform* parent, const char* name) {
    // A null parent yields null and no finding, as its own absence is reported where it was looked
    // up.
    Transform* t = parent ? parent->Find(name) : nullptr;
    if (!t && parent) Fail(PathOf(parent), std::string("no child '") + name + "'");
    return t;
  }

  void AtLeast(Transform* path, const char* group, size_t n, const char* what) {
    // A group that does not exist gives no finding here; only one that exists with too few points
    // does.
    Transform* g = path ? path->Find(group) : nullptr;
    if (g && g->childCount() < n)
      Fail(PathOf(g), std::to_string(g->childCount()) + " points, fewer than " + std::to_string(n) + " (" + what + ")");
  }

  // The room at the manager's child 0: its kind, tag, collider, path and line components.
  template <class Room, class Path, class Queue>
  Transform* KindRoom(Transform* mgr, const std::string& tag) {
    // The manager must not be null here. Rooms after child 0 are neither checked nor reported.
    if (mgr->childCount() == 0) {
      Fail(PathOf(mgr), "no room at child 0");
      return nullptr;
    }
    Transform* room = mgr->GetChild(0);
    if (!room->GetComponent<Room>()) Fail(PathOf(room), std::string("no ") + engine::TypeName<Room>());
    if (room->object()->tag != tag) Fail(PathOf(room), "tag '" + room->object()->tag + "', not '" + tag + "'");
    if (!room->GetComponent<engine::BoxCollider>()) Fail(PathOf(room), "no collider for taps");
    // A missing path child or queueLine is passed over; this only reports one that exists without
    // its component.
    if (room->childCount() > 1 && !room->GetChild(1)->GetComponent<Path>())
      Fail(PathOf(room->GetChild(1)), std::string("no ") + engine::TypeName<Path>());
    if (Transform* line = room->Find("queueLine"); line && !line->GetComponent<Queue>())
      Fail(PathOf(line), std::string("no ") + engine::TypeName<Queue>());
    return room;
  }

  // ---------------------------------------------------------------- the machine
  void Machine(Transform* rooms) {
    Transform* mgr = Need(rooms, "VendingMgr");
    if (!mgr) return;
    if (!mgr->GetComponent<Tovik::VendingMgr>()) Fail(PathOf(mgr), "no VendingMgr");
    Transform* machine = KindRoom<Tovik::VendingMachine, Tovik::VendingPath, Tovik::VendingQueue>(mgr, "vending");
    if (!machine) return;
    if (machine->childCount() > 1) {
      Transform* path = machine->GetChild(1);
      // An exact count, unlike the groups below, where extra points are accepted.
      if (Transform* places = path->Find("SitPoints"); places && places->childCount() != 2)
        Fail(PathOf(places), std::to_string(places->childCount()) + " places, not 2");
      AtLeast(path, "EnterSitPoints", 2, "one entry point per place");
      AtLeast(path, "ExitSitPoints", 2, "the exit-seat points the places and the fallback read");
      AtLeast(path, "EnterDoorPoints", 1, "the way in");
      AtLeast(path, "ExitDoorPoints", 1, "the way out");
    }
    // The badge is built over the machine, inside its collider's footprint.
    if (auto* box = machine->GetComponent<engine::BoxCollider>()) {
      // The collider's centre is an offset from the machine's position. Only x and z are compared,
      // against half the size: with a centre of 0 and a width of 4, a machine at x = -8 passes,
      // because the badge at x = -7 is 1 away and up to 2 is allowed.
      const engine::Vec3 at = machine->position() + box->center;
      if (std::abs(kBadgeAtUnlock.x - at.x) > box->size.x / 2 || std::abs(kBadgeAtUnlock.z - at.z) > box->size.z / 2)
        Fail(PathOf(machine), "at " + Shown(machine->position()) + ", not under its badge at " + Shown(kBadgeAtUnlock));
    }
    CheckPoints(machine);
  }

  // Each check point is where some real approach goes first, so each of the three full-machine exits happens.
  void CheckPoints(Transform* machine) {
    Transform* line = machine->Find("queueLine");
    if (!line) return;
    Transform* points[3] = {};
    for (int i = 0; i < 3; ++i) points[i] = Need(line, kCheckNames[i]);
    // Choose needs all three distances, so one missing point, already reported by Need, ends the
    // check.
    if (!points[0] || !points[1] || !points[2]) return;
    bool picked[3] = {};
    // Runs the queue's own choice for each approach and marks the point it returns. A point left
    // unmarked is reported, so if no approach is found at all, all three are.
    for (const engine::Vec3& from : Approaches()) {
      const CheckPoint at = Tovik::VendingQueue::Choose(engine::Vec3::Distance(from, points[0]->position()),
                                                        engine::Vec3::Distance(from, points[1]->position()),
                                                        engine::Vec3::Distance(from, points[2]->position()));
      picked[static_cast<int>(at)] = true;
    }
    for (int i = 0; i < 3; ++i)
      if (!picked[i]) Fail(PathOf(points[i]), "no customer's way to the machine goes to it first");
  }

  static void LastExitPoint(Transform* room, std::vector<engine::Vec3>& out) {
    // Child 1 is the room's path, and the last of its exit points is where a leaver ends up. A
    // room without these adds no approach.
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    Transform* exits = path ? path->Find("ExitDoorPoints") : nullptr;
    if (exits && exits->childCount() > 0) out.push_back(exits->GetChild(exits->childCount() - 1)->position());
  }

  // Where a customer stands when he turns to the machine: out of a later shop room, the photo studio or a
  // promote room; at the photo studio's check point (the runway's walk); at the end of the live room's walk.
  std::vector<engine::Vec3> Approaches() {
    std::vector<engine::Vec3> out;
    // Used without a null test: Run calls Machine, which leads here, only when there is a room
    // model.
    Transform* rooms = Root(c_.roomModel);
    if (Transform* shops = rooms->Find("ClassRoomMgr"))
      for (size_t i = kFirstShopToMachine; i < shops->childCount(); ++i) LastExitPoint(shops->GetChild(i), out);
    if (Transform* photo = rooms->Find("PhotoStudioMgr"); photo && photo->childCount() > 0) {
      LastExitPoint(photo->GetChild(0), out);
      if (Transform* line = photo->GetChild(0)->Find("queueLine"))
        if (Transform* check = line->Find("LineCheck")) out.push_back(check->position());
    }
    if (Transform* promotes = rooms->Find("PromoteMgr"))
      for (size_t i = 0; i < promotes->childCount(); ++i) LastExitPoint(promotes->GetChild(i), out);
    // Child 18 is read next, so the path set needs at least 19 children; otherwise this approach
    // is left out.
    if (Transform* paths = Root(c_.aiPath); paths && paths->childCount() > kLiveRoomWalk) {
      Transform* walk = paths->GetChild(kLiveRoomWalk);
      if (walk->childCount() > 0) out.push_back(walk->GetChild(walk->childCount() - 1)->position());
    }
    return out;
  }

  void Look(Transform* rooms) {
    Transform* views = Need(rooms, "VendingLevelMgr");
    if (!views) return;
    if (!views->GetComponent<Tovik::VendingLevelMgr>()) Fail(PathOf(views), "no VendingLevelMgr");
    if (views->childCount() == 0) return Fail(PathOf(views), "no view at child 0");
    // Only child 0 is taken as the view, and its own child 0 is where the model goes, so both are
    // tested by position and not by name.
    Transform* view = views->GetChild(0);
    if (!view->GetComponent<Tovik::VendingLevelCol>()) Fail(PathOf(view), "no VendingLevelCol");
    if (view->childCount() == 0) Fail(PathOf(view), "no child 0 for the model");
  }

  // ---------------------------------------------------------------- the VIP room
  void Vip(Transform* rooms) {
    Transform* mgr = Need(rooms, "VIPRoomMgr");
    if (!mgr) return;
    auto* vipMgr = mgr->GetComponent<Tovik::VIPRoomMgr>();
    if (!vipMgr) Fail(PathOf(mgr), "no VIPRoomMgr");
    Transform* room = KindRoom<Tovik::VIPRoom, Tovik::VIPPath, Tovik::VIPQueue>(mgr, "vipRoom");
    if (!room) return;
    // Compares the manager's reference with the component on child 0, so a reference to a
    // different room is caught even though both rooms exist. It is skipped when the manager
    // component is missing, which is already reported.
    if (vipMgr && vipMgr->room.Resolve() != room->GetComponent<Tovik::VIPRoom>())
      Fail(PathOf(mgr), "'room' does not point at the room at child 0");
    if (room->childCount() > 1) {
      Transform* path = room->GetChild(1);
      AtLeast(path, "SitPoints", 1, "place 0");
      AtLeast(path, "EnterDoorPoints", 1, "the way in");
      AtLeast(path, "ExitDoorPoints", 1, "the way out");
    }
  }

  // ---------------------------------------------------------------- anchors and the badge
  void Anchors() {
    Transform* set = Root(c_.anchorSet);
    Transform* look = set ? set->Find("Look") : nullptr;
    if (!look) return;  // the common rules report it
    for (const char* a : {"LookVendingPos", "vendingEffPos", "CamTo_vip"})
      if (!look->Find(a)) Fail(PathOf(look), std::string("the anchor '") + a + "' is not set");
  }

  void Badge() {
    const Object* badge = c_.find ? c_.find("VendingGoldUI") : nullptr;
    // Without the asset there is nothing more to look at, so its absence is the single badge
    // finding.
    if (!badge) return Fail("VendingGoldUI", "missing (the machine's coin badge, loaded by name)");
    Transform* t = Root(badge);
    auto* ui = t->GetComponent<Tovik::VendingGoldUI>();
    if (!ui) Fail(PathOf(t), "no VendingGoldUI");
    // The reference is only tested when the component exists, so a missing component is not
    // reported twice.
    if (ui && !ui->gold_Trans.Resolve()) Fail(PathOf(t), "'gold_Trans' is not set");
    if (!t->GetComponent<engine::BoxCollider>()) Fail(PathOf(t), "no collider for the tap");
    if (t->object()->tag != "vendingUI") Fail(PathOf(t), "tag '" + t->object()->tag + "', not 'vendingUI'");
  }

  const ChapterContent& c_;
  std::vector<Finding> out_;
};

template <class T>
void Authored(std::vector<Finding>& out) {
  for (T* m : engine::FindAll<T>()) {
    const Object* o = m->object();
    // Three signs together mark a manager made on demand: it has no parent, bears its type's name
    // and has no children. An authored manager sits under the room model with its room or view as
    // child 0, so it does not match.
    if (!o->transform()->parent() && o->name == engine::TypeName<T>() && o->transform()->childCount() == 0)
      out.push_back({o->name, "made on demand by the singleton base, not the authored one"});
  }
}

}  // namespace

std::vector<Finding> CheckVendingAndVip(const ChapterContent& content) { return Rules(content).Run(); }

// Needs live objects, so it must run after the chapter has started; before that FindAll has no
// managers to judge.
void CheckAuthoredVendingAndVip(std::vector<Finding>& out) {
  Authored<Tovik::VendingMgr>(out);
  Authored<Tovik::VendingLevelMgr>(out);
  Authored<Tovik::VIPRoomMgr>(out);
}

}  // namespace mallcheck
