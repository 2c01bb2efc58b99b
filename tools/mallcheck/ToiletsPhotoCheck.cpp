/*
 * Checks one chapter's toilets and photo studio against the children, counts, tags and components
 * that their rooms and views index, and returns each broken rule as a path with a message. Run
 * goes through the room tree first, if there is one, and then through the models looked up by
 * name. The checks share one list, which Run moves out at the end, so a Rules object serves for a
 * single run. A failed lookup through Need reports itself once and hands null on; the helpers
 * below it accept null quietly, so a missing parent does not set off a row of further findings.
 */
#include "mallcheck/ToiletsPhotoCheck.hpp"

#include <string>

#include "engine/media/Animation.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudio.hpp"
#include "facilities/PhotoStudio/PhotoStudioLvMgr.hpp"
#include "facilities/Toilets/Toilets.hpp"
#include "facilities/Toilets/ToiletsLevelMgr.hpp"
#include "framework/Component/AutoHide.hpp"
#include "tables/gen/PhotoStudio.hpp"
#include "tables/gen/PhotoStudioSit.hpp"
#include "tables/gen/ToiletsBasic.hpp"

namespace mallcheck {

namespace {

using engine::Object;
using engine::Transform;

// SitPoints must have exactly kStalls children, while the entry, exit and effect groups may have
// more. kPlaces is shared by both queues.
constexpr int kStalls = 8;
constexpr int kSlots = 10;
constexpr int kLooks = 3;
constexpr int kBasins = 6;
constexpr int kPlaces = 5;
constexpr int kDecorations = 10;

// Walks up to the root and puts each parent's name in front, so a node C under B under A gives
// "A/B/C". The argument must not be null.
std::string PathOf(const Transform* t) {
  std::string p = t->object()->name;
  for (const Transform* up = t->parent(); up; up = up->parent()) p = up->object()->name + "/" + p;
  return p;
}

class Rules {
 public:
  // Only a reference to the content is kept, so the content must outlive this object.
  explicit Rules(const ChapterContent& c) : c_(c), ch_(c.chapter) {}

  std::vector<Finding> Run() {
    Transform* rooms = c_.roomModel ? const_cast<Object*>(c_.roomModel)->transform() : nullptr;
    if (rooms) {
      Toilets(rooms);
      Photo(rooms);
    }
    // These models are looked up by name, not in the room tree, so they are checked even when
    // there is no room model.
    ToiletsModel();
    PhotoModels();
    return std::move(out_);
  }

 private:
  void Fail(const std::string& path, const std::string& rule) { out_.push_back({path, rule}); }

  // A null parent gives null without a finding, because whoever looked the parent up has already
  // reported it.
  Transform* Need(Transform* parent, const std::string& name) {
    Transform* t = parent ? parent->Find(name) : nullptr;
    if (!t && parent) Fail(PathOf(parent), "no child '" + name + "'");
    return t;
  }

  void AtLeast(Transform* t, int n, const std::string& what) {
    if (t && static_cast<int>(t->childCount()) < n)
      Fail(PathOf(t), std::to_string(t->childCount()) + " " + what + ", fewer than " + std::to_string(n));
  }

  // The manager's one room with its kind, tag and collider; its path on child 1.
  template <class Kind>
  Transform* Room(Transform* mgr, const std::string& tag, const char* kind) {
    if (!mgr) return nullptr;
    // A wrong room count is reported, but with two or more rooms the checks go on with child 0.
    // Only an empty manager ends them here.
    if (mgr->childCount() != 1) Fail(PathOf(mgr), std::to_string(mgr->childCount()) + " rooms, not 1");
    if (mgr->childCount() == 0) return nullptr;
    Transform* room = mgr->GetChild(0);
    if (!room->GetComponent<Kind>()) Fail(PathOf(room), std::string("no ") + kind);
    if (!room->GetComponent<engine::BoxCollider>()) Fail(PathOf(room), "no collider for taps");
    if (room->object()->tag != tag) Fail(PathOf(room), "tag '" + room->object()->tag + "', not '" + tag + "'");
    return room;
  }

  // Child 0 of the view manager is the view, with at least `children` children.
  template <class View>
  void LevelView(Transform* rooms, const char* mgrName, const char* kind, int children) {
    Transform* mgr = Need(rooms, mgrName);
    if (!mgr) return;
    Transform* view = mgr->childCount() > 0 ? mgr->GetChild(0) : nullptr;
    if (!view || !view->GetComponent<View>()) return Fail(PathOf(mgr), std::string("child 0 is no ") + kind);
    AtLeast(view, children, "children");
  }

  // The first `places` children are places; the named check points follow them.
  void Queue(Transform* room, int places, std::initializer_list<const char*> checks) {
    Transform* line = Need(room, "queueLine");
    if (!line) return;
    for (int i = 0; i < places; ++i) {
      // Places are read by index, so the first gap ends the check. The named check points are then
      // not looked for, and a short line gives one finding.
      if (i >= static_cast<int>(line->childCount()))
        return Fail(PathOf(line), "fewer than " + std::to_string(places) + " places");
      const std::string& n = line->GetChild(static_cast<size_t>(i))->object()->name;
      // A prefix test, so LineCheck2 and LineCheck3 are caught too. With five places, a LineCheck
      // at index 2 would be taken for a place and push a real one out of the first five.
      if (n.rfind("LineCheck", 0) == 0)
        Fail(PathOf(line), "'" + n + "' among the first " + std::to_string(places) + " children, the places");
    }
    for (const char* c : checks) Need(line, c);
  }

  void Toilets(Transform* rooms) {
    Transform* room = Room<Tovik::Toilets>(Need(rooms, "ToiletsMgr"), "ToiletsRoom", "Toilets");
    // Runs before the test for the room, so the view is still checked when the room is missing.
    LevelView<Tovik::ToiletsLevelCol>(rooms, "ToiletsLevelMgr", "ToiletsLevelCol", 1);
    if (!room) return;
    Queue(room, kPlaces, {"LineCheck"});
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    if (!path) return;
    if (Transform* stalls = Need(path, "SitPoints"); stalls && stalls->childCount() != kStalls)
      Fail(PathOf(stalls), std::to_string(stalls->childCount()) + " stalls, not " + std::to_string(kStalls));
    // Find instead of Need: an absent group adds no finding here, and only a group that exists
    // with fewer than eight points is reported.
    AtLeast(path->Find("EnterSitPoints"), kStalls, "points (one per stall)");
    AtLeast(path->Find("ExitSitPoints"), kStalls, "points (one per stall)");
    Need(path, "ExitDoorPoints2");
    if (Transform* basins = Need(path, "washbasinPos")) {
      if (basins->childCount() != kBasins)
        Fail(PathOf(basins), std::to_string(basins->childCount()) + " basins, not " + std::to_string(kBasins));
      for (size_t b = 0; b < basins->childCount(); ++b)
        if (basins->GetChild(b)->childCount() == 0)
          Fail(PathOf(basins->GetChild(b)), "a basin without its approach point");
    }
  }

  // One seat per entry in the cost list, so six costs ask for six seat nodes. Without a list the
  // answer is 0, and the minimum counts built on it then pass for any group that exists.
  int PhotoSeats() const {
    const auto& costs = Tovik::PhotoStudioSit_DataGetter::GetDataByID(1, ch_).UnlockSeatCost;
    return costs ? static_cast<int>(costs->size()) : 0;
  }

  void Photo(Transform* rooms) {
    Transform* room = Room<Tovik::PhotoStudio>(Need(rooms, "PhotoStudioMgr"), "PhotoStudio", "PhotoStudio");
    LevelView<Tovik::PhotoStudioLvCol>(rooms, "PhotoStudioLvMgr", "PhotoStudioLvCol", 2);
    if (!room) return;
    Queue(room, kPlaces, {"LineCheck", "LineCheck2", "LineCheck3"});
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    if (!path) return;
    const int seats = PhotoSeats();
    AtLeast(Need(path, "SitPoints"), seats, "seat nodes (PhotoStudioSit_" + std::to_string(ch_) + " sells more seats)");
    AtLeast(path->Find("EnterSitPoints"), seats, "points (one per seat)");
    AtLeast(path->Find("ExitSitPoints"), seats, "points (one per seat)");
    Need(path, "WorkerPos");
  }

  const Object* Template(const std::string& name, const std::string& why) {
    // An unset find function counts as a missing asset. The finding's path is the asset's name, as
    // there is no node to point at.
    const Object* o = c_.find ? c_.find(name) : nullptr;
    if (!o) Fail(name, "missing (" + why + ")");
    return o;
  }

  static Transform* Root(const Object* o) { return o ? const_cast<Object*>(o)->transform() : nullptr; }

  // Each of the first `n` children of t has at least `looks` children.
  void Looks(Transform* t, size_t child, int looks) {
    // Looks at the one child with index `child`; an absent child fails in the same way as one with
    // too few looks.
    Transform* c = child < t->childCount() ? t->GetChild(child) : nullptr;
    if (!c || static_cast<int>(c->childCount()) < looks)
      Fail(PathOf(t), "child " + std::to_string(child) + " without " + std::to_string(looks) + " looks");
  }

  void ToiletsModel() {
    // The model's name is the table's abName with the chapter number appended, so an abName "x" in
    // chapter 2 asks for "x2".
    const std::string name = Tovik::ToiletsBasic_DataGetter::GetDataByID(1, ch_).abName + std::to_string(ch_);
    Transform* m = Root(Template(name, "ToiletsBasic_" + std::to_string(ch_) + " abName and the chapter"));
    if (!m) return;
    // The highest index read below is 11, so twelve children are needed before any GetChild.
    // Children 0 to 7 are the stalls, 8 and 9 carry looks of their own, and 11 holds the stall
    // effects.
    if (m->childCount() < 12) return Fail(PathOf(m), std::to_string(m->childCount()) + " children, fewer than 12");
    for (size_t s = 0; s < kStalls; ++s) {
      Transform* stall = m->GetChild(s);
      for (size_t k = 0; k < kSlots; ++k) Looks(stall, k, kLooks);
      // A stall without children has already failed the Looks calls above, so the animator is only
      // asked for when child 0 exists.
      if (stall->childCount() > 0 && !stall->GetChild(0)->GetComponent<engine::Animator>())
        Fail(PathOf(stall), "no door animator at child 0");
    }
    Looks(m, 8, kLooks);
    Looks(m, 9, kLooks);
    AtLeast(m->GetChild(11), kStalls, "stall effects");
  }

  void PhotoModels() {
    // The index counts from 0, so this is the row that the findings call row 1.
    const auto& row = Tovik::PhotoStudio_DataGetter::GetDataByIndex(0, ch_);
    const std::string why = "PhotoStudio_" + std::to_string(ch_) + " row 1";
    AtLeast(Root(Template(row.abName, why + " abName")), kDecorations, "decorations");
    // The three chair models differ only in the suffix _1 to _3, and only their presence is
    // checked.
    for (int k = 1; k <= 3; ++k) Template(row.chairAbName + "_" + std::to_string(k), why + " chair model");
    if (Transform* flash = Root(Template("photo_lv1_Light", "the photo's flash, spawned by name")))
      if (!flash->GetComponent<Tovik::AutoDespawn>()) Fail(PathOf(flash), "does not return itself to the pool");
  }

  const ChapterContent& c_;
  int ch_;
  std::vector<Finding> out_;
};

}  // namespace

std::vector<Finding> CheckToiletsAndPhoto(const ChapterContent& content) { return Rules(content).Run(); }

}  // namespace mallcheck
