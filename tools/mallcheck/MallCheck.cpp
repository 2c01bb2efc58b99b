/*
 * Checks one chapter's packed content against the child indexes, names, counts and positions that
 * the mall's code relies on, and reports each mismatch as a finding made of a path and a rule.
 * CheckChapter runs a Checker over a ChapterContent: object templates are walked as Transform
 * trees, while the chapter scene is read as JSON nodes. The sections append to one shared list and
 * carry on after a failure, so one run can report many findings. Some facilities are handed to the
 * sibling check headers, whose findings join the same list. CheckAuthoredManagers is a separate
 * pass over live objects and takes no chapter content.
 */
#include "mallcheck/MallCheck.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "engine/base/Json.hpp"
#include "engine/math/Vector.hpp"
#include "engine/media/Animation.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/UnlockRoomWallMgr.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "mall/ShopRooms/ClassRoomPath.hpp"
#include "mallcheck/ParkingCheck.hpp"
#include "mallcheck/PromoteCheck.hpp"
#include "mallcheck/ToiletsPhotoCheck.hpp"
#include "mallcheck/VendingCheck.hpp"
#include "playerdata/SaveMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace mallcheck {

namespace {

using engine::Object;
using engine::Transform;

constexpr int kShopRooms = 9;
constexpr int kCounters = 4;
constexpr int kLiveRooms = 3;
// Upper limit for a shop room's seat points. The lower limit comes from the seat table's
// MaxSitCount, so the accepted range differs from room to room.
constexpr int kMaxShopSeats = 10;
constexpr int kMaxBeds = 6;
// Used both for the level bands under each anchor entry and for the stage objects of a shop room's
// model.
constexpr int kStages = 10;

// Positions the game's code fixes, which the layout must meet.
const engine::Vec3 kTutorialWalkerStart{3.8f, -2.3f, 81.22f};  // the first point of in_fountTODoor_Path
constexpr float kCounterX[] = {13.93f, 20.19f};                // the counters' effects, at z 35
// Compared per axis together with kCounterX; a counter's height is left out of the comparison.
constexpr float kCounterZ = 35.0f;
// Where the badge is built in the world. Scene() compares it with the controller's position plus
// the chapter's local offset, so a change to either constant has to be matched by the other or by
// the scene.
const engine::Vec3 kVendingBadgeWorld{-7.0f, 2.0f, -12.56f};
// The badge's local position under the chapter's controller, by chapter.
const engine::Vec3 kVendingBadgeLocal[] = {{-26.95f, -0.22f, -30.25f}, {-27.35f, -0.22f, -28.19f}};

// The limit is a straight-line distance across all three axes and is exclusive: exactly 0.01 apart
// no longer counts as near.
bool Near(const engine::Vec3& a, const engine::Vec3& b) { return engine::Vec3::Distance(a, b) < 0.01f; }

// Formats a position for a finding. %g keeps six significant digits and drops trailing zeros, so
// the badge's world position prints as (-7, 2, -12.56).
std::string Shown(const engine::Vec3& v) {
  // Three floats in %g take at most 12 characters each, which with the brackets and separators
  // stays well under 64.
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

// Holds the content by reference and collects findings in out_, so the content must outlive the
// checker. An instance is meant for a single Run, because Run gives the list away.
class Checker {
 public:
  explicit Checker(const ChapterContent& c) : c_(c), ch_(c.chapter) {}

  // The order of the calls sets only the order of the findings; no section needs the result of
  // another. Two of the outside checks return their own list, which is moved across, and the other
  // two append to out_ directly.
  std::vector<Finding> Run() {
    AiPath();
    RoomModel();
    AnchorSet();
    Scene();
    Models();
    Templates();
    for (Finding& f : CheckVendingAndVip(c_)) out_.push_back(std::move(f));
    for (Finding& f : CheckToiletsAndPhoto(c_)) out_.push_back(std::move(f));
    CheckCarPark(c_, out_);
    CheckMonsterWalks(c_, out_);
    // out_ is a member, so without std::move the return would copy the list.
    return std::move(out_);
  }

 private:
  // Records and returns without stopping anything. Because it returns void, callers write "return
  // Fail(...)" where the rest of a section depends on what is missing.
  void Fail(const std::string& path, const std::string& rule) { out_.push_back({path, rule}); }

  // Builds the path from the object upwards, putting each parent's name in front, as in
  // "RoomModel_1/ClassRoomMgr/Room_1". The transform must not be null, since its name is read
  // before the loop.
  static std::string PathOf(const Transform* t) {
    std::string p = t->object()->name;
    for (const Transform* up = t->parent(); up; up = up->parent()) p = up->object()->name + "/" + p;
    return p;
  }

  // The child named so, failing the rule when it is missing.
  Transform* Need(Transform* parent, const std::string& name, const std::string& rule) {
    // A null parent gives null with no finding, so a missing parent is not reported again for each
    // of its children. An empty rule falls back to the "no child" text.
    Transform* t = parent ? parent->Find(name) : nullptr;
    if (!t && parent) Fail(PathOf(parent), rule.empty() ? "no child '" + name + "'" : rule);
    return t;
  }

  // Templates arrive as const objects, but the walk goes through non-const Transform pointers, so
  // the const is dropped here. The checks in this class only read through the result.
  static Transform* Root(const Object* o) { return o ? const_cast<Object*>(o)->transform() : nullptr; }

  // ---------------------------------------------------------------- "AiPath_{ch}"
  void AiPath() {
    Transform* t = Root(c_.aiPath);
    const std::string name = "AiPath_" + std::to_string(ch_);
    if (!t) return Fail(name, "no template");
    // A wrong count does not end the section. That is why each index used below is tested against
    // childCount first.
    if (t->childCount() != Tovik::RoadPathMgr::kChildCount)
      Fail(name, std::to_string(t->childCount()) + " children, not " + std::to_string(Tovik::RoadPathMgr::kChildCount));
    // Position lists and object lists the routes and the car park walk.
    static constexpr std::array<size_t, 17> kWalked = {0, 1, 2, 3, 7, 8, 9, 16, 17, 18, 21, 23, 28, 11, 12, 26, 27};
    // A route counts as empty when its object has no child nodes. The index is named in the
    // finding because the code addresses these routes by position, not by name.
    for (size_t i : kWalked)
      if (i < t->childCount() && t->GetChild(i)->childCount() == 0)
        Fail(PathOf(t->GetChild(i)), "an empty route (child " + std::to_string(i) + ")");
    // Sets a minimum number of nodes for the child at a given index; more nodes pass. An index
    // past the last child is skipped without a finding.
    auto atLeast = [&](size_t i, size_t n, const char* what) {
      if (i < t->childCount() && t->GetChild(i)->childCount() < n)
        Fail(PathOf(t->GetChild(i)), std::string(what) + ": " + std::to_string(t->GetChild(i)->childCount()) +
                                         " nodes, fewer than " + std::to_string(n));
    };
    // Child 7 is the fountain route. Only its first node is compared with the fixed start, and an
    // empty route was already reported by the loop above.
    if (t->childCount() > 7) {
      Transform* fount = t->GetChild(7);
      if (fount->childCount() > 0 && !Near(fount->GetChild(0)->position(), kTutorialWalkerStart))
        Fail(PathOf(fount), "starts at " + Shown(fount->GetChild(0)->position()) + ", not the tutorial walker's " +
                                Shown(kTutorialWalkerStart));
    }
    // The minimums differ by use: ten nodes for parking_Entr and seven for parking_Exit, but a
    // single node is enough for the lift spots and the second car park's two routes.
    atLeast(4, 10, "parking_Entr");
    atLeast(5, 7, "parking_Exit");
    atLeast(10, 1, "lift spots");
    atLeast(24, 1, "parking2_Entr");
    atLeast(25, 1, "parking2_Exit");
    if (t->childCount() > 13) {
      Transform* spaces = t->GetChild(13);
      // The count must be exactly 20, yet the loop below still goes through whatever spaces exist,
      // so a wrong count and childless spaces are reported together.
      if (spaces->childCount() != 20)
        Fail(PathOf(spaces), std::to_string(spaces->childCount()) + " parking spaces, not 20");
      for (size_t i = 0; i < spaces->childCount(); ++i)
        if (spaces->GetChild(i)->childCount() == 0)
          Fail(PathOf(spaces->GetChild(i)), "a parking space without a child");
    }
  }

  // ---------------------------------------------------------------- "RoomModel_{ch}"
  void RoomModel() {
    Transform* t = Root(c_.roomModel);
    if (!t) return Fail("RoomModel_" + std::to_string(ch_), "no template");
    if (Transform* shops = Need(t, "ClassRoomMgr", "")) {
      // Rooms() covers what every kind of room shares; the loop after it adds what only shop rooms
      // need: the component, a collider, the tag and the seat counts.
      Rooms(shops, kShopRooms);
      for (size_t i = 0; i < shops->childCount(); ++i) {
        Transform* room = shops->GetChild(i);
        if (!room->GetComponent<Tovik::ClassRoom>()) Fail(PathOf(room), "no ClassRoom");
        if (!room->GetComponent<engine::BoxCollider>()) Fail(PathOf(room), "no collider for taps");
        if (room->object()->tag != "ShopRoom") Fail(PathOf(room), "tag '" + room->object()->tag + "', not 'ShopRoom'");
        // The child's position stands for the room number from here on. ShopPath adds 1 to get the
        // seat table's ID, so reordering the rooms changes which row each is measured against.
        ShopPath(room, static_cast<int>(i));
      }
    }
    if (Transform* views = Need(t, "ClassRoomLvMgr", "")) {
      if (views->childCount() != kShopRooms)
        Fail(PathOf(views), std::to_string(views->childCount()) + " level views, not " + std::to_string(kShopRooms));
      for (size_t i = 0; i < views->childCount(); ++i) {
        Transform* v = views->GetChild(i);
        if (v->object()->name != "Room_" + std::to_string(i + 1))
          Fail(PathOf(v), "level view " + std::to_string(i) + " is not named 'Room_" + std::to_string(i + 1) + "'");
        // Children 0, 1 and 3 are used by index, so the object needs at least four children even
        // though child 2 is not named.
        if (v->childCount() < 4) Fail(PathOf(v), "no children 0, 1 and 3 (model, seats, worker)");
      }
    }
    if (Transform* counters = Need(t, "CashCheckMgr", "")) {
      Rooms(counters, kCounters);
      // Only the first two counters have a fixed place, matching the two entries of kCounterX. The
      // second condition keeps the loop inside a manager that has fewer counters.
      for (size_t i = 0; i < 2 && i < counters->childCount(); ++i) {
        const engine::Vec3 at = counters->GetChild(i)->position();
        if (std::abs(at.x - kCounterX[i]) > 0.01f || std::abs(at.z - kCounterZ) > 0.01f)
          Fail(PathOf(counters->GetChild(i)),
               "at " + Shown(at) + ", not at x " + std::to_string(kCounterX[i]) + ", z 35 where its effects play");
      }
    }
    if (Transform* lives = Need(t, "LiveRoomMgr", "")) {
      Rooms(lives, kLiveRooms);
      if (lives->childCount() > 0 && !lives->GetChild(0)->Find("queueLine2"))
        Fail(PathOf(lives->GetChild(0)), "live room 0 has no 'queueLine2'");
      // Rows are matched to live rooms by position: row 0 belongs to the first room. A room
      // without a row wants 0 beds but still may not exceed kMaxBeds.
      const auto& rows = Tovik::LiveRoomBase_DataGetter::GetArray(ch_);
      for (size_t i = 0; i < lives->childCount(); ++i) {
        const int beds = Seats(lives->GetChild(i));
        const int wanted = i < rows.size() ? rows[i].MaxSeatCount : 0;
        if (beds < wanted || beds > kMaxBeds)
          Fail(PathOf(lives->GetChild(i)) + "/path/SitPoints",
               std::to_string(beds) + " beds, not " + std::to_string(wanted) + " to " + std::to_string(kMaxBeds));
        // Beds 1 and 3 enter by point 0, bed 4 by 1, beds 2 and 5 by 2; the exits use points 0 and 1.
        const int enter = beds > 2 ? 3 : beds > 1 ? 1 : 0;
        // Beds count from 0 here, and each total is the highest point index in use plus one. One
        // bed needs no points; two beds bring in bed 1, which needs one entry point; a third
        // brings in bed 2, which enters by point 2 and so needs three. Exits need two points as
        // soon as there is a second bed.
        const int exit = beds > 1 ? 2 : 0;
        SitPointCount(lives->GetChild(i), "EnterSitPoints", enter);
        SitPointCount(lives->GetChild(i), "ExitSitPoints", exit);
      }
    }
    // These managers must exist and their rooms must have the common shape. The -1 leaves the
    // number of rooms unchecked.
    for (const char* facility : {"ToiletsMgr", "VendingMgr", "VIPRoomMgr", "PhotoStudioMgr", "PromoteMgr", "TStageMgr"})
      if (Transform* f = Need(t, facility, "")) Rooms(f, -1);
  }

  // The common room model of every room under a kind's manager.
  void Rooms(Transform* mgr, int count) {
    // A negative count means any number of rooms is accepted. The names are checked either way and
    // count from 1, so child 0 must be "Room_1".
    if (count >= 0 && static_cast<int>(mgr->childCount()) != count)
      Fail(PathOf(mgr), std::to_string(mgr->childCount()) + " rooms, not " + std::to_string(count));
    for (size_t i = 0; i < mgr->childCount(); ++i) {
      Transform* room = mgr->GetChild(i);
      if (room->object()->name != "Room_" + std::to_string(i + 1))
        Fail(PathOf(room), "room " + std::to_string(i) + " is not named 'Room_" + std::to_string(i + 1) + "'");
      Room(room);
    }
  }

  // Checks the shape shared by every kind of room: queue lines are found by name, but the path is
  // taken as child 1. Seats(), SitPointCount() and ShopPath() rely on that same position.
  void Room(Transform* room) {
    Transform* line = room->Find("queueLine");
    if (!line) {
      Fail(PathOf(room), "no 'queueLine'");
    } else if (room->childCount() > 1 && room->GetChild(1) == line) {
      // Without this finding the queue line would be taken for the path, and the only sign would
      // be a row of missing point groups.
      Fail(PathOf(line), "'queueLine' at child 1, where the path belongs");
    }
    // "queueLine2" is optional here and checked only when present; RoomModel() demands it for live
    // room 0 alone.
    for (const char* name : {"queueLine", "queueLine2"})
      if (Transform* q = room->Find(name)) QueueLine(q);
    if (room->childCount() < 2) return Fail(PathOf(room), "no path at child 1");
    Transform* path = room->GetChild(1);
    for (const char* group : {"SitPoints", "EnterSitPoints", "ExitSitPoints", "EnterDoorPoints", "ExitDoorPoints"})
      Need(path, group, "the path has no '" + std::string(group) + "'");
    // A missing "SitPoints" was reported by the loop above, so it is passed over quietly here.
    // Each seat must have exactly three children, since they are told apart by position.
    if (Transform* seats = path->Find("SitPoints"))
      for (size_t i = 0; i < seats->childCount(); ++i)
        if (seats->GetChild(i)->childCount() != 3)
          Fail(PathOf(seats->GetChild(i)), "a seat point with " + std::to_string(seats->GetChild(i)->childCount()) +
                                               " children, not 3 (spot, front, approach)");
  }

  // Slots first, then the check points ("LineCheck" before "LineCheck2"); at least one slot.
  void QueueLine(Transform* q) {
    // The flags remember which check points have been passed, so the order can be judged in one
    // walk. Slot, slot, "LineCheck", "LineCheck2" passes; "LineCheck" followed by a slot gives a
    // finding for each such slot.
    bool check = false, check2 = false;
    size_t slots = 0;
    for (size_t i = 0; i < q->childCount(); ++i) {
      const std::string& n = q->GetChild(i)->object()->name;
      if (n == "LineCheck") {
        check = true;
        if (check2) Fail(PathOf(q), "'LineCheck2' before 'LineCheck'");
      } else if (n == "LineCheck2") {
        check2 = true;
      } else if (n == "LineCheck3") {
        // After the slots it is a third check point; first, it is the one slot of a line that seats
        // nobody in slots (the vending machine's).
        if (slots == 0) ++slots;
      } else {
        // Any name that is not one of the three check points counts as a slot, so a misspelt
        // "LineCheck" shows up as a slot and as a missing check point.
        ++slots;
        if (check) Fail(PathOf(q), "'LineCheck' before a slot");
        if (check2) Fail(PathOf(q), "'LineCheck2' before a slot");
      }
    }
    // "LineCheck" is the one check point that must exist; "LineCheck2" and "LineCheck3" may be
    // absent.
    if (!check) Fail(PathOf(q), "no 'LineCheck'");
    if (slots == 0) Fail(PathOf(q), "no slot");
  }

  // Returns 0 both for an empty seat group and for a missing path or group. Room() has already
  // reported the missing ones, so callers need not tell them apart.
  static int Seats(Transform* room) {
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    Transform* seats = path ? path->Find("SitPoints") : nullptr;
    return seats ? static_cast<int>(seats->childCount()) : 0;
  }

  // Stays silent when the group itself is missing, because Room() has reported that. Extra points
  // are accepted; only an index past the end would matter.
  void SitPointCount(Transform* room, const char* group, int needed) {
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    Transform* g = path ? path->Find(group) : nullptr;
    if (g && static_cast<int>(g->childCount()) < needed)
      Fail(PathOf(g), std::to_string(g->childCount()) + " points, fewer than the " + std::to_string(needed) +
                          " the seat tables index");
  }

  void ShopPath(Transform* room, int index) {
    const int seats = Seats(room);
    // Table IDs count from 1 while the room index counts from 0, hence the + 1.
    const int wanted = Tovik::ClassRoomSit_DataGetter::GetDataByID(index + 1, ch_).MaxSitCount;
    const std::string where = PathOf(room) + "/path/SitPoints";
    // Chapter 1's first room is fixed at six seats whatever the table says, so it is tested before
    // the general range.
    if (ch_ == 1 && index == 0 && seats != 6) {
      Fail(where, std::to_string(seats) + " seats, not exactly 6");
    } else if (seats < wanted || seats > kMaxShopSeats) {
      Fail(where, std::to_string(seats) + " seats, not " + std::to_string(wanted) + " (MaxSitCount) to " +
                      std::to_string(kMaxShopSeats));
    }
    // Both functions give a point index for a seat, so the largest index plus one is the number of
    // points needed. Seats mapped to points 0, 2 and 1 would need three. Starting from 0 means a
    // result of -1 asks for no point.
    int enter = 0, exit = 0;
    for (int s = 0; s < seats; ++s) {
      enter = std::max(enter, Tovik::ClassRoomPath::SpecialHandling_Enter(ch_, index, s) + 1);
      exit = std::max(exit, Tovik::ClassRoomPath::SpecialHandling_Exit(ch_, index, s) + 1);
    }
    SitPointCount(room, "EnterSitPoints", enter);
    SitPointCount(room, "ExitSitPoints", exit);
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    if (!path) return;
    // The starting point depends on the chapter and the room's name, so the "Room_N" naming
    // matters here as well. It is an index: a start of 2 needs at least three points under
    // "waiterWalkPos".
    const int start = Tovik::WorkerBase_Col::StartIndex(ch_, room->object()->name);
    Transform* walk = Need(path, "waiterWalkPos", "the path has no 'waiterWalkPos'");
    if (walk && static_cast<int>(walk->childCount()) <= start)
      Fail(PathOf(walk),
           std::to_string(walk->childCount()) + " points; the worker starts at point " + std::to_string(start));
    // Called only for the finding it may record; the returned transform is not used.
    Need(path, "WorkerPos", "the path has no 'WorkerPos'");
  }

  // ---------------------------------------------------------------- "SceneModelEffertPos_{ch}"
  void AnchorSet() {
    Transform* t = Root(c_.anchorSet);
    if (!t) return Fail("SceneModelEffertPos_" + std::to_string(ch_), "no template");
    // The seat groups are read as child 1 whatever their name. Too few children ends the section,
    // so the named lists below are not looked at in that case.
    if (t->childCount() < 2) return Fail(PathOf(t), "no child 1 (the shop rooms' seat groups)");
    Transform* seats = t->GetChild(1);
    if (seats->childCount() != kShopRooms)
      Fail(PathOf(seats), std::to_string(seats->childCount()) + " seat groups, not " + std::to_string(kShopRooms));
    // Checks one named list: exactly one entry per room, and at least ten level bands under each
    // entry. When the list is missing, Need() has recorded it and the lambda returns.
    auto bands = [&](const char* list, size_t rooms) {
      Transform* l = Need(t, list, "");
      if (!l) return;
      if (l->childCount() != rooms)
        Fail(PathOf(l), std::to_string(l->childCount()) + " entries, not " + std::to_string(rooms));
      for (size_t i = 0; i < l->childCount(); ++i)
        if (l->GetChild(i)->childCount() < kStages)
          Fail(PathOf(l->GetChild(i)), "fewer than " + std::to_string(kStages) + " level bands");
    };
    bands("ShopRoomList", kShopRooms);
    bands("upShopRoomLookList", kShopRooms);
    bands("liveRoomList", kLiveRooms);
    bands("upliveRoomLookList", kLiveRooms);
    // The second condition runs only when the object was found, and here the number must match
    // exactly rather than be a minimum.
    if (Transform* wc = Need(t, "wcEffParent", ""); wc && wc->childCount() != 10)
      Fail(PathOf(wc), std::to_string(wc->childCount()) + " children, not 10");
    // The camera's anchors, one each or one per room.
    if (Transform* look = Need(t, "Look", ""))
      for (const char* a :
           {"LookTechTreePos", "LookWishHousePos", "LookFountainPos", "LookDoorPos", "LookVendingPos", "Lookwc",
            "CamTo_Office", "CamTo_vip", "CamTo_PhotoStudio", "CamTo_TStage", "CamTo_CashChack"})
        Need(look, a, "the camera anchor '" + std::string(a) + "' is not set");
    // Unlike the single anchors above, these lists are indexed, so each has a minimum length as
    // well as a name. More entries than needed are accepted.
    if (Transform* lists = Need(t, "LookLists", "")) {
      const std::pair<const char*, size_t> kLists[] = {{"LookShopRoomPos", kShopRooms},
                                                       {"LookLiveRoomPos", kLiveRooms},
                                                       {"LookReceptionPosList", 1},
                                                       {"CamTo_parking", 2},
                                                       {"CamTo_promote", 2}};
      for (const auto& [name, n] : kLists)
        if (Transform* l = Need(lists, name, "the camera anchors '" + std::string(name) + "' are not set");
            l && l->childCount() < n)
          Fail(PathOf(l), std::to_string(l->childCount()) + " camera anchors, fewer than " + std::to_string(n));
    }
  }

  // ---------------------------------------------------------------- "Chapter_{ch}"
  static const engine::JsonValue* FindNode(const engine::JsonValue& roots, std::string_view name) {
    // Looks only at the nodes given, not at their children, and returns the first match. The
    // pointer leads into the content's own JSON, so it lasts only as long as that does.
    for (const engine::JsonValue& r : roots.items)
      if (const engine::JsonValue* n = r.Find("name"); n && n->text == name) return &r;
    return nullptr;
  }

  // Compares the component's type text exactly, prefix included. A node without a component list
  // gives null, the same as one that lacks the type.
  static const engine::JsonValue* ComponentOf(const engine::JsonValue& node, std::string_view type) {
    if (const engine::JsonValue* comps = node.Find("components"))
      for (const engine::JsonValue& c : comps->items)
        if (const engine::JsonValue* t = c.Find("type"); t && t->text == type) return &c;
    return nullptr;
  }

  // The first node of the scene (any depth) carrying the component type.
  static const engine::JsonValue* WithComponent(const engine::JsonValue& nodes, std::string_view type,
                                                const engine::JsonValue** component) {
    // Searches depth first, testing a node before its children, so a parent wins over a
    // descendant. The node is returned and its component goes out through the pointer, which is
    // left untouched when nothing is found.
    for (const engine::JsonValue& n : nodes.items) {
      if (const engine::JsonValue* c = ComponentOf(n, type)) {
        *component = c;
        return &n;
      }
      if (const engine::JsonValue* kids = n.Find("children"))
        if (const engine::JsonValue* found = WithComponent(*kids, type, component)) return found;
    }
    return nullptr;
  }

  void Scene() {
    const std::string name = "Chapter_" + std::to_string(ch_);
    const engine::JsonValue* roots = c_.scene ? c_.scene->Find("roots") : nullptr;
    // The checks below all start from the roots, so without them a single finding stands for the
    // whole section.
    if (!roots || !roots->IsArray()) return Fail(name, "no scene roots");
    const engine::JsonValue* comp = nullptr;
    if (const engine::JsonValue* coll = WithComponent(*roots, "Tovik.ChapterSceneColl", &comp)) {
      engine::Vec3 at;
      const engine::JsonValue* tr = coll->Find("transform");
      const engine::JsonValue* pos = tr ? tr->Find("position") : nullptr;
      if (pos && pos->items.size() == 3)
        at = {std::stof(pos->items[0].text), std::stof(pos->items[1].text), std::stof(pos->items[2].text)};
      // Adds the controller's position to the chapter's offset, with no rotation or scale. For
      // chapter 1 the controller has to stand at (19.95, 2.22, 17.69): -26.95 + 19.95 gives -7,
      // -0.22 + 2.22 gives 2, and -30.25 + 17.69 gives -12.56. Chapter 2 uses the second offset.
      const engine::Vec3 badge = at + kVendingBadgeLocal[ch_ == 2 ? 1 : 0];
      if (!Near(badge, kVendingBadgeWorld))
        Fail(name + "/" + coll->Find("name")->text,
             "the vending badge would load at " + Shown(badge) + " and be built at " + Shown(kVendingBadgeWorld));
    } else {
      Fail(name, "no ChapterSceneColl");
    }
    // The camera is sought among the scene's roots only, unlike the managers, which may sit at any
    // depth. If several roots carry the tag, the last one is used.
    const engine::JsonValue* camera = nullptr;
    for (const engine::JsonValue& r : roots->items)
      if (const engine::JsonValue* tag = r.Find("tag"); tag && tag->text == "MainCamera") camera = &r;
    if (!camera) {
      Fail(name, "no camera tagged 'MainCamera'");
    } else {
      const engine::JsonValue* cam = ComponentOf(*camera, "Camera");
      const engine::JsonValue* fields = cam ? cam->Find("fields") : nullptr;
      const engine::JsonValue* ortho = fields ? fields->Find("orthographic") : nullptr;
      // A missing component, field list or field fails in the same way as a false value, because
      // each lookup passes null on to the next.
      if (!ortho || !ortho->boolean) Fail(name + "/" + camera->Find("name")->text, "the camera is not orthographic");
      // The type is accepted with or without the "engine." prefix.
      if (!ComponentOf(*camera, "TouchCamera") && !ComponentOf(*camera, "engine.TouchCamera"))
        Fail(name + "/" + camera->Find("name")->text, "no TouchCamera");
    }
    // Only presence matters here; comp is passed because WithComponent requires somewhere to put
    // the component.
    for (const char* type : {"Tovik.WordUIMgr", "Tovik.SaveMgr"})
      if (!WithComponent(*roots, type, &comp)) Fail(name, std::string("no ") + type);
    if (const engine::JsonValue* music = WithComponent(*roots, "Tovik.MusicSup", &comp)) {
      const engine::JsonValue* f = comp->Find("fields");
      const engine::JsonValue* list = f ? f->Find("SceneASList") : nullptr;
      // The list must hold exactly eight entries. A missing list is reported as 0 sound sources.
      if (!list || list->items.size() != 8)
        Fail(name + "/" + music->Find("name")->text,
             "MusicSup: " + std::to_string(list ? list->items.size() : 0) + " sound sources, not 8");
    } else {
      Fail(name, "no Tovik.MusicSup");
    }
    if (const engine::JsonValue* mall = WithComponent(*roots, "Tovik.UnlockRoomWallMgr", &comp)) {
      const engine::JsonValue* f = comp->Find("fields");
      // The sizes the dressing indexes: its highest index + 1.
      const std::pair<const char*, size_t> kArrays[] = {{"calssRoom", 9},      {"liveRoom", 3},  {"caoRoom", 11},
                                                        {"pathRoom", 9},       {"livePpath", 3}, {"calssRoomWall", 9},
                                                        {"liveRoomWall", 3},   {"WcWall", 1},    {"T_StageWall", 2},
                                                        {"waitOpenPlane", 15}, {"windowArr", 2}};
      const std::string where = name + "/" + mall->Find("name")->text;
      for (const auto& [field, n] : kArrays) {
        // A missing field and a short list share one finding, with the missing one shown as 0
        // entries. Longer lists pass.
        const engine::JsonValue* a = f ? f->Find(field) : nullptr;
        if (!a || a->items.size() < n)
          Fail(where, std::string("UnlockRoomWallMgr.") + field + ": " + std::to_string(a ? a->items.size() : 0) +
                          " entries, fewer than " + std::to_string(n));
      }
      // These are single references, so the field must be present and must not be a JSON null.
      for (const char* field : {"T_StageRoom", "WCRoom", "WCRoomPath", "promoteRoom", "parkingLot_Down"})
        if (!f || !f->Find(field) || f->Find(field)->IsNull())
          Fail(where, std::string("UnlockRoomWallMgr.") + field + " is not set");
    } else {
      Fail(name, "no Tovik.UnlockRoomWallMgr");
    }
    // The spawner's car-park fields; until the spawner is built, the objects they will point at.
    const std::pair<const char*, size_t> kSpawner[] = {{"parkingLotLvTab", 10}, {"parkingAnimator", 7}};
    // With the component present, its own lists are measured and the "Spawner" object is not
    // consulted. Otherwise the root "Spawner" must have direct children named like the two fields,
    // each holding at least as many objects.
    if (WithComponent(*roots, "Tovik.AIGenerator", &comp)) {
      const engine::JsonValue* f = comp->Find("fields");
      for (const auto& [field, n] : kSpawner) {
        const engine::JsonValue* a = f ? f->Find(field) : nullptr;
        if (!a || a->items.size() < n)
          Fail(name, std::string("AIGenerator.") + field + ": fewer than " + std::to_string(n) + " entries");
      }
    } else if (const engine::JsonValue* spawner = FindNode(*roots, "Spawner")) {
      const engine::JsonValue* kids = spawner->Find("children");
      for (const auto& [group, n] : kSpawner) {
        const engine::JsonValue* g = kids ? FindNode(*kids, group) : nullptr;
        const engine::JsonValue* items = g ? g->Find("children") : nullptr;
        if (!items || items->items.size() < n)
          Fail(name + "/Spawner", std::string("'") + group + "': fewer than " + std::to_string(n) + " objects");
      }
    } else {
      Fail(name, "no spawner objects ('Spawner' with the car park's level markers and animators)");
    }
  }

  // ---------------------------------------------------------------- table-named models and seat furniture
  const Object* Template(const std::string& name, const std::string& why) {
    // Looks a template up by name and records a finding with the reason it is wanted, such as the
    // table row naming it. If the content has no find function, every name is reported as missing.
    const Object* o = c_.find ? c_.find(name) : nullptr;
    if (!o) Fail(name, "missing (" + why + ")");
    return o;
  }

  // A name counts as a stage when it contains "lv" but not "shadow": "lv3" counts, "lv3_shadow"
  // does not.
  static bool StageName(const std::string& n) {
    return n.find("lv") != std::string::npos && n.find("shadow") == std::string::npos;
  }

  // Counts direct children only, so stage names deeper in the model have no effect.
  static size_t Stages(Transform* t) {
    size_t n = 0;
    for (size_t i = 0; i < t->childCount(); ++i) n += StageName(t->GetChild(i)->object()->name) ? 1 : 0;
    return n;
  }

  // Takes model names from the tables and checks that each template exists and has the children
  // used by index. A missing template gives its own finding, and its inner checks are then
  // skipped.
  void Models() {
    const auto& shops = Tovik::ClassRoomBasic_DataGetter::GetArray(ch_);
    for (size_t i = 0; i < shops.size(); ++i) {
      const int room = static_cast<int>(i);
      const std::string why = "ClassRoomBasic_" + std::to_string(ch_) + " row " + std::to_string(i + 1);
      if (Transform* m = Root(Template(shops[i].abName, why + " abName"))) {
        if (Stages(m) < kStages) Fail(PathOf(m), "fewer than " + std::to_string(kStages) + " stage objects");
        // Stage 0 is taken as the model's first child, whatever its name. The decoration parts sit
        // two levels down, under child 0 of that stage, and at least three are needed.
        Transform* first = m->childCount() > 0 ? m->GetChild(0) : nullptr;
        if (!first || first->childCount() == 0 || first->GetChild(0)->childCount() < 3)
          Fail(PathOf(m), "stage 0 holds no decoration parts at its child 0");
        // Room numbers count from 0 here, so this is chapter 1's first shop room.
        if (ch_ == 1 && room == 0 && (!first || first->childCount() < 4 || first->GetChild(3)->childCount() < 2))
          Fail(PathOf(m), "stage 0 has no reception stages at its child 3");
        if (ch_ == 1 && room == 7) {
          // With a MaxSitCount of 6, stage 0 would need at least seven children and the model's
          // child 4 at least six. The extra one is there because the count is seats + 1.
          const int seats = Tovik::ClassRoomSit_DataGetter::GetDataByID(room + 1, ch_).MaxSitCount;
          if (!first || static_cast<int>(first->childCount()) < seats + 1 || m->childCount() < 5 ||
              static_cast<int>(m->GetChild(4)->childCount()) < seats)
            Fail(PathOf(m), "too few movable parts for " + std::to_string(seats) + " seats");
        }
      }
      // Chapter 1 has a third chair model in rooms 2 and 8, chapter 2 in rooms 0 to 7. The
      // remaining rooms have two, with names ending in "_1" and "_2".
      const bool third = (ch_ == 1 && (room == 2 || room == 8)) || (ch_ == 2 && room <= 7);
      for (int k = 1; k <= (third ? 3 : 2); ++k) {
        const std::string chair = shops[i].chairAbName + "_" + std::to_string(k);
        Transform* p = Root(Template(chair, why + " chair model"));
        if (!p) continue;
        // Rooms 1 and 7 show five stages of each seat's first chair model; the others up to ten.
        if (Stages(p) < 5) Fail(PathOf(p), "fewer than 5 stage children");
        if (k == 1 && ch_ == 1 && room == 0) {
          // If the model has no child 2, cafe is null and each of the ten props is reported, one
          // finding apiece.
          Transform* cafe = p->childCount() > 2 ? p->GetChild(2) : nullptr;
          for (int lv = 1; lv <= 10; ++lv)
            if (!cafe || !cafe->Find("lv" + std::to_string(lv)))
              Fail(PathOf(p), "the coffee holder at child 2 has no prop 'lv" + std::to_string(lv) + "'");
        }
        if (k == 1 && ch_ == 1 && room == 8 && !p->Find("deng")) Fail(PathOf(p), "no lamp 'deng'");
      }
    }
    const auto& lives = Tovik::LiveRoomBase_DataGetter::GetArray(ch_);
    for (size_t i = 0; i < lives.size(); ++i) {
      const std::string why = "LiveRoomBase_" + std::to_string(ch_) + " row " + std::to_string(i + 1);
      if (Transform* m = Root(Template(lives[i].abName, why + " abName"))) {
        // Counting starts at 1, so the model's child 0 is not examined. Each of the nine items
        // needs three variants, and each of those first three needs a child of its own.
        for (size_t item = 1; item <= 9; ++item) {
          Transform* it = item < m->childCount() ? m->GetChild(item) : nullptr;
          if (!it || it->childCount() < 3) {
            Fail(PathOf(m), "item " + std::to_string(item) + " without three variants");
            continue;
          }
          for (size_t v = 0; v < 3; ++v)
            if (it->GetChild(v)->childCount() == 0) Fail(PathOf(it->GetChild(v)), "a variant without a child");
        }
      }
      // The bed parts need only exist; nothing inside them is examined.
      for (int k = 1; k <= 3; ++k) Template(lives[i].chairAbName + "_" + std::to_string(k), why + " bed part");
    }
    // The set drops repeated names, so a model shared by several workers is loaded and reported
    // once.
    std::set<std::string> workers;
    for (const auto& row : Tovik::Worker_DataGetter::GetArray(ch_)) workers.insert(row.ModelNae);
    for (const std::string& w : workers)
      if (Transform* m = Root(Template(w, "Worker_" + std::to_string(ch_) + " ModelNae")))
        for (const char* dir : {"UpAndRight/back", "UpAndRight/front", "DownAndLeft/front", "DownAndLeft/back"}) {
          Transform* d = m->Find(dir);
          const engine::Animation* anim = d ? d->GetComponent<engine::Animation>() : nullptr;
          // The finding names the model rather than the direction, because the direction object
          // itself may be what is missing.
          if (!anim || anim->clips.empty()) Fail(PathOf(m), std::string("no direction model '") + dir + "' with clips");
        }
    // The card models walk the runway with the looks of their chapter's customers.
    for (const auto& row : Tovik::PictorialBook_DataGetter::GetArray()) {
      // Whole-number division takes the chapter from the ID: 2013 / 1000 gives 2. Rows of other
      // chapters are skipped.
      const int cardChapter = row.ID / 1000;
      if (cardChapter != ch_) continue;
      Transform* m = Root(Template(row.abName, "PictorialBook " + std::to_string(row.ID)));
      if (!m) continue;
      // Chapter 2 needs six looks and any other chapter five. Each half of the model is tested on
      // its own, and only the length of body_front is measured.
      const size_t variants = ch_ == 2 ? 6 : 5;
      for (const char* half : {"UpAndRight", "DownAndLeft"}) {
        Transform* h = m->Find(half);
        const Tovik::BodyPartsCol* look = h ? h->GetComponent<Tovik::BodyPartsCol>() : nullptr;
        if (!look || look->body_front.size() < variants)
          Fail(PathOf(m), std::string(half) + " carries fewer than " + std::to_string(variants) + " looks");
      }
    }
  }

  void Templates() {
    // Tests presence only. A template newly spawned by name has to be added to SpawnedTemplates()
    // to be covered here.
    for (const char* name : SpawnedTemplates(ch_)) Template(name, "spawned or loaded by name");
  }

  // A reference, not a copy: the caller's content must stay alive for as long as the checker is
  // used.
  const ChapterContent& c_;
  int ch_;
  std::vector<Finding> out_;
};

// Reports managers of type T that look as if they were created by the singleton access instead of
// coming from the content. All four signs must hold together: no parent, the type's own name,
// exactly two components and no children. If no T is found, nothing is reported.
template <class T>
void Authored(std::vector<Finding>& out) {
  for (T* m : engine::FindAll<T>()) {
    const Object* o = m->object();
    const bool madeOnDemand = !o->transform()->parent() && o->name == engine::TypeName<T>() &&
                              o->components().size() == 2 && o->transform()->childCount() == 0;
    if (madeOnDemand) out.push_back({o->name, "made on demand by the singleton base, not the authored one"});
  }
}

}  // namespace

// Names of templates fetched by name for a chapter; any chapter other than 2 gets the first list.
// The lists are function statics, so the returned reference stays valid and they are built once.
const std::vector<const char*>& SpawnedTemplates(int chapter) {
  static const std::vector<const char*> kOne = {
      "AI_Basic",    "student1", "Bubble",     "WorkerBase", "WaitOpen",          "MoneyPool_Eff",
      "Mood_Eff",    "upEff",    "upEffx2",    "room_eff",   "roomupgrade_eff_x", "roomupgrade_eff_N",
      "gouwushibai", "penquan",  "Chapter1UI", "waiter01"};
  static const std::vector<const char*> kTwo = {
      "AI_Basic",    "student2", "Bubble",     "WorkerBase", "WaitOpen",          "MoneyPool_Eff",
      "Mood_Eff",    "upEff",    "upEffx2",    "room_eff",   "roomupgrade_eff_x", "roomupgrade_eff_N",
      "gouwushibai", "penquan",  "Chapter2UI", "wudao-1",    "wudao-2",           "wudao-3"};
  return chapter == 2 ? kTwo : kOne;
}

// The promote findings are gathered outside Checker and always come last. The temporary Checker
// refers to the content only during this call.
std::vector<Finding> CheckChapter(const ChapterContent& content) {
  std::vector<Finding> out = Checker(content).Run();
  for (Finding& f : CheckPromote(content)) out.push_back(std::move(f));
  return out;
}

// Fixed descriptive text with the chapter number filled in. It examines nothing, so it must be
// updated by hand when a manager moves to another template or scene.
std::vector<std::string> ManagerHomes(const ChapterContent& c) {
  const std::string ch = std::to_string(c.chapter);
  return {"RoadPathMgr: AiPath_" + ch,
          "ClassRoomMgr, ClassRoomLvMgr, CashCheckMgr, LiveRoomMgr and the facility managers: RoomModel_" + ch +
              " (the level views point at the rooms)",
          "SceneModelEffertPos: SceneModelEffertPos_" + ch,
          "UnlockRoomWallMgr, MusicSup, WordUIMgr, SaveMgr, ChapterSceneColl: Chapter_" + ch +
              " (the dressing, sound sources and counter models are scene objects)"};
}

// Works on the objects alive at the time of the call, so the chapter's content must already be
// loaded for the result to mean anything. The two calls at the end append the facilities' own
// findings.
std::vector<Finding> CheckAuthoredManagers() {
  std::vector<Finding> out;
  Authored<Tovik::RoadPathMgr>(out);
  Authored<Tovik::ClassRoomMgr>(out);
  Authored<Tovik::UnlockRoomWallMgr>(out);
  Authored<Tovik::MusicSup>(out);
  Authored<Tovik::WordUIMgr>(out);
  Authored<Tovik::SaveMgr>(out);
  CheckAuthoredVendingAndVip(out);
  CheckAuthoredPromote(out);
  return out;
}

}  // namespace mallcheck
