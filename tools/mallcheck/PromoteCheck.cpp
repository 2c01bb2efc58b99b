/*
 * Checks the promotion rooms and the runway in a chapter's content and, through a second entry
 * point, their managers in the running scene. CheckPromote walks the room model first, then the
 * templates fetched by name, then one table row; each part adds to the checker's own list, which
 * Run hands over at the end. Many rules go by child index, so the order of children matters as
 * much as their number. CheckAuthoredPromote needs a started chapter, because it looks at live
 * manager objects.
 */
#include "mallcheck/PromoteCheck.hpp"

#include <string>

#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/Promote/Promote.hpp"
#include "facilities/Promote/PromoteLvMgr.hpp"
#include "facilities/Promote/PromoteMgr.hpp"
#include "facilities/TStage/TStageLvMgr.hpp"
#include "facilities/TStage/TStageMgr.hpp"
#include "framework/Component/AutoHide.hpp"
#include "tables/gen/Advancer.hpp"
#include "tables/gen/TStageBasic.hpp"

namespace mallcheck {

namespace {

using engine::Transform;

// Room 3 must have exactly this many seats; its enter and exit points, the booths of each model
// and the effects may be more but not fewer.
constexpr size_t kBooths = 7;
constexpr size_t kWaitSeats = 6;
constexpr size_t kSkins = 5;  // the skin-colour indices a customer can have

class PromoteChecker {
 public:
  explicit PromoteChecker(const ChapterContent& c) : c_(c), ch_(std::to_string(c.chapter)) {}

  std::vector<Finding> Run() {
    // Without a room model the three layout parts are skipped, yet the templates and the table are
    // still checked.
    if (Transform* model = c_.roomModel ? const_cast<engine::Object*>(c_.roomModel)->transform() : nullptr) {
      Rooms(model);
      Views(model);
      Runway(model);
    }
    Models();
    Table();
    return std::move(out_);
  }

 private:
  void Fail(const std::string& path, const std::string& rule) { out_.push_back({path, rule}); }

  static std::string PathOf(const Transform* t) {
    std::string p = t->object()->name;
    for (const Transform* up = t->parent(); up; up = up->parent()) p = up->object()->name + "/" + p;
    return p;
  }

  // A null parent or a missing name counts 0, the same as an empty group, so callers need one test
  // for the three cases.
  size_t Count(Transform* parent, const char* name) {
    Transform* t = parent ? parent->Find(name) : nullptr;
    return t ? t->childCount() : 0;
  }

  // Rooms 0 to 2 have one seat each; room 3 has the seven booths and the waiting line, and the
  // rules from the enter points on apply to it alone.
  void Rooms(Transform* model) {
    Transform* mgr = model->Find("PromoteMgr");
    if (!mgr) return Fail(PathOf(model), "no 'PromoteMgr'");
    if (mgr->childCount() != 4) return Fail(PathOf(mgr), std::to_string(mgr->childCount()) + " rooms, not 4");
    for (size_t i = 0; i < 4; ++i) {
      Transform* room = mgr->GetChild(i);
      if (!room->GetComponent<Tovik::Promote>()) Fail(PathOf(room), "no Promote");
      Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
      Transform* seats = path ? path->Find("SitPoints") : nullptr;
      const size_t want = i < 3 ? 1 : kBooths;
      // A wrong seat count ends the checks for this room, and the loop goes on with the next. Past
      // this point path is not null, since the seats were found under it.
      if (!seats || seats->childCount() != want) {
        Fail(PathOf(room), "not " + std::to_string(want) + " seats under path/SitPoints");
        continue;
      }
      for (size_t k = 0; k < seats->childCount(); ++k)
        if (seats->GetChild(k)->childCount() < 3) Fail(PathOf(seats->GetChild(k)), "a seat without three children");
      if (i < 3) continue;
      if (Count(path, "EnterSitPoints") < kBooths || Count(path, "ExitSitPoints") < kBooths)
        Fail(PathOf(path), "no enter and exit point for each of the seven booths");
      if (Count(path, "ExitDoorPoints2") == 0) Fail(PathOf(path), "no 'ExitDoorPoints2' for who fails");
      Transform* line = room->Find("queueLine");
      if (!line) continue;
      // Children whose name starts with 'LineCheck' are not seats: eight children with two of
      // those leave waits at 6, which passes.
      size_t waits = 0;
      for (size_t k = 0; k < line->childCount(); ++k) {
        const Transform* w = line->GetChild(k);
        if (w->object()->name.starts_with("LineCheck")) continue;
        ++waits;
        if (w->childCount() != 1) Fail(PathOf(w), "a waiting seat without its one approach child");
      }
      if (waits != kWaitSeats) Fail(PathOf(line), std::to_string(waits) + " waiting seats, not 6");
    }
  }

  void Views(Transform* model) {
    Transform* views = model->Find("PromoteLvMgr");
    if (!views) return Fail(PathOf(model), "no 'PromoteLvMgr'");
    if (views->childCount() != 2) return Fail(PathOf(views), "not two views (advancer 1, advancer 2)");
    for (size_t v = 0; v < 2; ++v) {
      Transform* view = views->GetChild(v);
      if (!view->GetComponent<Tovik::PromoteLvCol>()) Fail(PathOf(view), "no PromoteLvCol");
      if (view->childCount() < 2) Fail(PathOf(view), "no children 0 and 1 (model, seats)");
      if (view->object()->tag != "promote") Fail(PathOf(view), "tag '" + view->object()->tag + "', not 'promote'");
      // Views count from 0 and their names from 1, so the view at index 0 must be 'Room_1'.
      if (view->object()->name != "Room_" + std::to_string(v + 1))
        Fail(PathOf(view), "not named 'Room_" + std::to_string(v + 1) + "', the panel it opens");
    }
  }

  void Runway(Transform* model) {
    Transform* mgr = model->Find("TStageMgr");
    Transform* room = mgr && mgr->childCount() > 0 ? mgr->GetChild(0) : nullptr;
    if (!room) return Fail(PathOf(model), "no runway room under 'TStageMgr'");
    // With fewer than two children the path is null, Count gives 0 for both groups, and the room
    // gets two findings.
    Transform* path = room->childCount() > 1 ? room->GetChild(1) : nullptr;
    if (Count(path, "EnterDoorPoints") < 2) Fail(PathOf(room), "no runway walk ('EnterDoorPoints')");
    if (Count(path, "ExitDoorPoints") == 0) Fail(PathOf(room), "no way off the runway ('ExitDoorPoints')");
    Transform* views = model->Find("TStageLvMgr");
    if (!views || views->childCount() != 1 || !views->GetChild(0)->GetComponent<Tovik::TStageLvCol>())
      Fail(PathOf(model), "no 'TStageLvMgr' with its one view");
  }

  // Reports a missing template itself and returns null, so a caller just skips its rules. With no
  // finder set, each name asked for is reported as missing.
  const Transform* Template(const std::string& name) {
    const engine::Object* o = c_.find ? c_.find(name) : nullptr;
    if (!o) Fail(name, "no template");
    return o ? o->transform() : nullptr;
  }

  void Models() {
    // Child 0 is the back wall, 1 to 3 are the booth models and 4 the effects, so five children
    // must exist before they are read by index.
    if (const Transform* booths = Template("Promote2_" + ch_)) {
      if (booths->childCount() < 5) {
        Fail(PathOf(booths), "not the walls, three booth models and the effects");
      } else {
        for (size_t m = 1; m <= 3; ++m) {
          const Transform* b = booths->GetChild(m);
          if (b->childCount() < kBooths) Fail(PathOf(b), "fewer than seven booths");
          for (size_t k = 0; k < b->childCount(); ++k)
            if (!b->GetChild(k)->object()->GetComponentInChildren<engine::Animator>(true))
              Fail(PathOf(b->GetChild(k)), "a booth without its door animator");
        }
        if (booths->GetChild(0)->childCount() == 0) Fail(PathOf(booths->GetChild(0)), "no back wall");
        if (booths->GetChild(4)->childCount() < kBooths) Fail(PathOf(booths->GetChild(4)), "fewer than seven effects");
      }
    }
    if (const Transform* lanes = Template("Promote1_1")) {
      // The three fields stand for one, two and three lanes: eff1 is a single reference that must
      // resolve, eff2 needs two entries and eff3 three.
      const auto* eff = lanes->object()->GetComponent<Tovik::PromoteEff>();
      if (!eff || !eff->eff1.Resolve() || eff->eff2.size() != 2 || eff->eff3.size() != 3)
        Fail(PathOf(lanes), "no PromoteEff with one, two and three lane effects");
      const Transform* scores = lanes->childCount() > 3 ? lanes->GetChild(3) : nullptr;
      for (size_t i = 0; i < 3; ++i)
        if (!scores || i >= scores->childCount() || !scores->GetChild(i)->GetComponent<engine::Text>())
          Fail(PathOf(lanes), "child 3 lacks score text " + std::to_string(i));
    }
    for (const char* kind : {"jinjieqi-up-", "jinjieqi-shibai-"})
      for (int lv = 1; lv <= 3; ++lv)
        if (const Transform* e = Template(kind + std::to_string(lv)); e && !e->GetComponent<Tovik::AutoDespawn>())
          Fail(PathOf(e), "does not return itself to its pool");
    // The stages to check come from the chapter's table rows, so a new row brings its template
    // under these rules without a change here.
    for (const auto& row : Tovik::TStageBasic_DataGetter::GetArray(c_.chapter)) {
      const Transform* stage = Template(row.abName);
      if (!stage) continue;
      if (!stage->Find("Tstage/Tstage_Light show")) Fail(PathOf(stage), "no 'Tstage/Tstage_Light show'");
      for (int i = 1; i <= 3; ++i)
        if (const Transform* t = stage->Find("Canvas/text" + std::to_string(i)); !t || !t->GetComponent<engine::Text>())
          Fail(PathOf(stage), "no score text 'Canvas/text" + std::to_string(i) + "'");
      for (const std::string n :
           {"Tstage_O", "Tstage_X", "Tstage_O1", "Tstage_O2", "Tstage_O3", "Tstage_X1", "Tstage_X2", "Tstage_X3"})
        if (const Transform* t = stage->Find(n); !t || !t->GetComponent<engine::ParticleSystem>())
          Fail(PathOf(stage), "no verdict effect '" + n + "'");
    }
  }

  void Table() {
    // The list needs an entry for each skin colour index, 0 to 4, so five or more pass.
    const Tovik::Advancer_PropertyBase& row = Tovik::Advancer_DataGetter::GetDataByID(2, c_.chapter);
    if (!row.CanAdvancerMagcian || row.CanAdvancerMagcian->size() < kSkins)
      Fail("Advancer_" + ch_ + "/2", "CanAdvancerMagcian lacks a model for each of the five skin colours");
  }

  const ChapterContent& c_;
  std::string ch_;
  std::vector<Finding> out_;
};

}  // namespace

std::vector<Finding> CheckPromote(const ChapterContent& content) { return PromoteChecker(content).Run(); }

void CheckAuthoredPromote(std::vector<Finding>& out) {
  // The test is no parent and no children; the name is not compared. A root manager with rooms
  // below it passes, and so does an empty one under a parent.
  auto authored = [&out](const engine::Object* o) {
    // A manager the singleton base made on demand: a root named after its type, holding nothing.
    if (o && !o->transform()->parent() && o->transform()->childCount() == 0)
      out.push_back({o->name, "made on demand by the singleton base, not the authored one"});
  };
  for (auto* m : engine::FindAll<Tovik::PromoteMgr>()) authored(m->object());
  for (auto* m : engine::FindAll<Tovik::PromoteLvMgr>()) authored(m->object());
  for (auto* m : engine::FindAll<Tovik::TStageMgr>()) authored(m->object());
  for (auto* m : engine::FindAll<Tovik::TStageLvMgr>()) authored(m->object());
}

}  // namespace mallcheck
