/*
 * Checks the car park in two separate sources: the loaded path network of the chapter and the raw
 * JSON of its scene. CheckCarPark builds a checker on the caller's list and runs it at once, and
 * findings are appended in the order the rules stand. Missing JSON members pass through the small
 * helpers as null or as size 0, so an absent list is reported like an empty one. Where a parent
 * node is missing, the rules for its children are skipped.
 */
#include "mallcheck/ParkingCheck.hpp"

#include <string>
#include <string_view>

#include "engine/base/Json.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"

namespace mallcheck {

namespace {

using engine::JsonValue;

constexpr size_t kSpaces = 20;
constexpr size_t kSpaceNodes = 5;
constexpr size_t kLiftSpots = 12;
// The right gate is node 3 counted from zero, so its route needs four nodes.
constexpr size_t kRightApproach = 4;

std::string PathOf(const engine::Transform* t) {
  std::string p = t->object()->name;
  for (const engine::Transform* up = t->parent(); up; up = up->parent()) p = up->object()->name + "/" + p;
  return p;
}

const JsonValue* Member(const JsonValue* v, std::string_view key) { return v ? v->Find(key) : nullptr; }

size_t Size(const JsonValue* v) { return v && v->IsArray() ? v->items.size() : 0; }

std::string Name(const JsonValue& node) {
  const JsonValue* n = node.Find("name");
  return n && n->IsString() ? n->text : "?";
}

// The first component whose type text equals the name in full, or null; 'ParkingLot_down' alone
// would not match 'Tovik.ParkingLot_down'.
const JsonValue* Component(const JsonValue& node, std::string_view type) {
  const JsonValue* comps = node.Find("components");
  if (!comps || !comps->IsArray()) return nullptr;
  for (const JsonValue& c : comps->items)
    if (const JsonValue* t = c.Find("type"); t && t->IsString() && t->text == type) return &c;
  return nullptr;
}

class CarParkChecker {
 public:
  CarParkChecker(const ChapterContent& c, std::vector<Finding>& out) : c_(c), out_(out) {}

  void Run() {
    AiPath();
    Scene();
  }

 private:
  void Fail(const std::string& path, const std::string& rule) { out_.push_back({path, rule}); }

  void AiPath() {
    engine::Transform* t = c_.aiPath ? const_cast<engine::Object*>(c_.aiPath)->transform() : nullptr;
    if (!t) return;
    // Gives null past the last child, so a network of ten children skips the lift and right
    // approach rules instead of reading beyond its end.
    auto child = [t](size_t i) { return i < t->childCount() ? t->GetChild(i) : nullptr; };
    if (engine::Transform* spots = child(10); spots && spots->childCount() < kLiftSpots)
      Fail(PathOf(spots),
           "lift spots: " + std::to_string(spots->childCount()) + ", fewer than " + std::to_string(kLiftSpots));
    if (engine::Transform* right = child(24); right && right->childCount() < kRightApproach)
      Fail(PathOf(right), "parking2_Entr: " + std::to_string(right->childCount()) + " nodes, fewer than " +
                              std::to_string(kRightApproach) + " (the right gate is node 3)");
    // Each surface gate node holds the point behind its barrier.
    for (auto [i, gate] : {std::pair<size_t, size_t>{4, 2}, {24, 3}}) {
      // A route too short to have its gate node is passed over here. With three nodes, child 24
      // has no node 3, and the length rule above has already reported it.
      engine::Transform* route = child(i);
      if (!route || gate >= route->childCount()) continue;
      engine::Transform* g = route->GetChild(gate);
      if (g->childCount() != 1)
        Fail(PathOf(g), "a gate node with " + std::to_string(g->childCount()) + " children, not 1");
    }
  }

  void Scene() {
    const std::string scene = "Chapter_" + std::to_string(c_.chapter);
    const JsonValue* roots = Member(c_.scene, "roots");
    if (!roots || !roots->IsArray()) return;
    // Looks at the roots alone; with two of that name the last one is checked.
    const JsonValue* park = nullptr;
    for (const JsonValue& r : roots->items)
      if (Name(r) == "ParkingLot") park = &r;
    if (!park) return Fail(scene, "no 'ParkingLot' (the car park)");
    const std::string where = scene + "/ParkingLot";
    if (const JsonValue* tag = park->Find("tag"); !tag || tag->text != "ParkingLot")
      Fail(where, "not tagged 'ParkingLot'");
    for (const char* type : {"Tovik.ParkingLotMgr", "Tovik.ParkingLot_up_lift", "Tovik.ParkingLot_down", "BoxCollider"})
      if (!Component(*park, type)) Fail(where, std::string("no ") + type);
    const JsonValue* kids = park->Find("children");
    if (Size(kids) == 0) return Fail(where, "no child 0 (the space paths)");
    // The space paths are found by position; the node's name serves just for the finding's path.
    const JsonValue& spaces = kids->items[0];
    const JsonValue* paths = spaces.Find("children");
    const std::string spacesAt = where + "/" + Name(spaces);
    if (Size(paths) != kSpaces)
      Fail(spacesAt, std::to_string(Size(paths)) + " space paths, not " + std::to_string(kSpaces));
    // Runs over the paths present, so 21 paths of which one has four nodes give two findings: one
    // for the count, one for that path.
    for (size_t i = 0; i < Size(paths); ++i) {
      const size_t n = Size(paths->items[i].Find("children"));
      if (n != kSpaceNodes)
        Fail(spacesAt + "/" + Name(paths->items[i]),
             std::to_string(n) + " nodes, not " + std::to_string(kSpaceNodes) + " (the drive in, in order)");
    }
    // The lift lot's drives are fields of a component on the car park object itself; the right
    // lot's sit on one of its children.
    Lot(where, "Tovik.ParkingLot_up_lift", *park);
    const JsonValue* right = nullptr;
    for (const JsonValue& k : kids->items)
      if (Component(k, "Tovik.ParkingLot_up_right")) right = &k;
    if (!right) return Fail(where, "no child with Tovik.ParkingLot_up_right (the right lot)");
    Lot(where + "/" + Name(*right), "Tovik.ParkingLot_up_right", *right);
    bool billboard = false;
    for (const JsonValue& k : kids->items)
      if (const JsonValue* tag = k.Find("tag"); tag && tag->text == "Billboard" && Component(k, "BoxCollider"))
        billboard = true;
    if (!billboard) Fail(where, "no child tagged 'Billboard' with a collider");
  }

  // The lot's drives: at least two nodes in and round, exactly two at the exit barrier, and a way off.
  void Lot(const std::string& where, const char* type, const JsonValue& node) {
    // Without the component the fields are null and each drive counts 0 nodes, which gives four
    // findings here.
    const JsonValue* fields = Member(Component(node, type), "fields");
    const struct {
      const char* field;
      size_t least;
      bool exact;
    } kDrives[] = {
        {"Enter_Path", 2, false}, {"ChangeDir_Path", 2, false}, {"Exit_Path", 2, true}, {"Exit2_Path", 1, false}};
    // Three nodes pass for Enter_Path, since 3 is not below 2, but fail for Exit_Path, which must
    // have exactly 2.
    for (const auto& d : kDrives) {
      const size_t n = Size(Member(fields, d.field));
      if (n < d.least || (d.exact && n != d.least))
        Fail(where, std::string(type) + "." + d.field + ": " + std::to_string(n) + " nodes, " +
                        (d.exact ? "not " : "fewer than ") + std::to_string(d.least));
    }
  }

  const ChapterContent& c_;
  std::vector<Finding>& out_;
};

}  // namespace

void CheckCarPark(const ChapterContent& content, std::vector<Finding>& out) { CarParkChecker(content, out).Run(); }

}  // namespace mallcheck
