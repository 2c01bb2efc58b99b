/*
 * Builds a shop room's furniture and shows as much of it as the saved level and seat count call
 * for. OnInit builds the model and seats once, hides the collected stage objects and lets ShowSit
 * and ShowLvModel turn on the right ones. UpdateRoom repeats those two when the level passes a
 * multiple of ten, and UnlockSit reveals newly bought seats. A seat holds up to three pieces that
 * are swapped or added at the ChairChangeLv thresholds, while the children of a piece are finer
 * stages, mostly one per ten levels.
 */
#include "mall/ShopRooms/ClassRoomLvCol.hpp"

#include <array>
#include <climits>
#include <initializer_list>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomSit.hpp"

namespace Tovik {

namespace {

using engine::Vec3;

// Where a seat's pieces sit on it; three pieces where `third` is set.
struct SeatPieces {
  // Local to the seat, for the chair templates ending in "_1", "_2" and "_3" in that order.
  Vec3 p0, p1, p2;
  bool third = false;
};

// A room outside 0 to 8 gets zero offsets and no third piece. Any chapter but 1 reads the second
// table; OnInit lets only chapters 1 and 2 get this far.
SeatPieces PiecesOf(int chapter, int room) {
  if (chapter == 1) {
    static const std::array<SeatPieces, 9> k = {{
        {{0, 0, 0}, {0, 0, 0}, {}, false},
        {{0.61f, 1.35f, 0.59f}, {0.61f, 1.9f, 0.59f}, {}, false},
        {{0, 1.85f, 0}, {2.19f, 0.29f, 1.28f}, {2.07f, 0.27f, 6.93f}, true},
        {{0, 1.63f, 0}, {0, 1.75f, 0}, {}, false},
        {{0, 0.93f, 0}, {0.45f, 1.25f, 0}, {}, false},
        {{0, 2.17f, 0}, {0.58f, 1.05f, 0}, {}, false},
        {{0, 0.75f, 0}, {0.153f, 0.45f, 0.069f}, {}, false},
        {{}, {}, {}, false},  // room 7 takes parts of its model instead
        {{0, 0.59f, 0}, {-0.15f, 0.6f, 0}, {0.22f, 0.52f, 0.28f}, true},
    }};
    return room >= 0 && room < 9 ? k[room] : SeatPieces{};
  }
  static const std::array<SeatPieces, 9> k = {{
      {{0, 0.88f, 0}, {0, 1.03f, 0}, {0, 1.08f, 0}, true},
      {{-4.11f, 4.1f, 0.15f}, {1.53f, -1.57f, 0.12f}, {1.54f, -6.98f, 0.11f}, true},
      {{0.35f, 0, 1.4f}, {0, 0, 1.4f}, {0, 0, 1.4f}, true},
      {{-0.77f, 5.17f, 0.64f}, {-0.35f, -0.11f, 0.66f}, {-0.3f, -5.79f, 0.62f}, true},
      {{-0.77f, 5.17f, 0.98f}, {-0.34f, -3.73f, 0.8f}, {2.05f, 0.77f, 0.85f}, true},
      {{0, 0.86f, -0.27f}, {0.03f, 0.8f, -0.29f}, {0.26f, 0.98f, 0}, true},
      {{0.69f, 0.2f, -4.35f}, {3.15f, 0.17f, 0.12f}, {0.39f, 0.17f, 4.21f}, true},
      {{0, 4.03f, 0.14f}, {0.06f, -1.52f, 0.07f}, {0.07f, -6.31f, 0.08f}, true},
      {{-0.096f, 0.207f, -0.19f}, {-0.15f, 0.25f, 0}, {}, false},
  }};
  return room >= 0 && room < 9 ? k[room] : SeatPieces{};
}

bool In(int v, std::initializer_list<int> set) {
  for (int x : set)
    if (x == v) return true;
  return false;
}

// Accepts null and a position past the end, so calls can be nested down a hierarchy and a gap
// anywhere gives null.
engine::Transform* ChildAt(engine::Transform* t, size_t i) {
  return t && i < t->childCount() ? t->GetChild(i) : nullptr;
}

void SetShown(engine::Transform* t, bool on) {
  if (t) t->object()->SetActive(on);
}

void SetShown(const engine::Ref<engine::Object>& o, bool on) {
  if (engine::Object* obj = o.Resolve()) obj->SetActive(on);
}

bool StageName(const std::string& name) {
  // "lv3" passes and "lv3_shadow" does not.
  return name.find("lv") != std::string::npos && name.find("shadow") == std::string::npos;
}

// The stage children of a piece, in child order.
void Collect(engine::Transform* piece, bool anyButShadow, std::vector<engine::Ref<engine::Object>>& into) {
  if (!piece) return;
  for (size_t i = 0; i < piece->childCount(); ++i) {
    engine::Transform* c = piece->GetChild(i);
    const std::string& name = c->object()->name;
    // A skipped child takes no place in the list. With children shadow, lv1, lv2, entry 0 is lv1,
    // and it is this list position that is later compared with the stage.
    if (anyButShadow ? name.find("shadow") == std::string::npos : StageName(name)) into.emplace_back(c->object());
  }
}

// Element j of every list shown when j <= stage.
void ShowUpTo(std::vector<std::vector<engine::Ref<engine::Object>>>& lists, int stage) {
  // Level 25 arrives as stage 2: entries 0, 1 and 2 are shown and later ones hidden.
  for (auto& list : lists)
    for (size_t j = 0; j < list.size(); ++j) SetShown(list[j], static_cast<int>(j) <= stage);
}

// The room's path; the views start before their rooms have looked for it.
RoomPathBase* PathOf(ClassRoom* room) {
  if (!room) return nullptr;
  if (RoomPathBase* path = room->GetPath()) return path;
  // Falls back to the room's second child while GetPath still gives null.
  engine::Transform* child = ChildAt(room->transform(), 1);
  return child ? child->GetComponent<RoomPathBase>() : nullptr;
}

// The seats the path can take: its seat points, read now when it has not read them yet.
size_t PathSeats(RoomPathBase* path) {
  if (!path) return 0;
  if (!path->sitPosArr.empty()) return path->sitPosArr.size();
  const engine::Transform* points = path->transform()->Find("SitPoints");
  return points ? points->childCount() : 0;
}

// Picks its source by the same test as PathSeats, so the number of seats and their points come
// from one list. Change both together.
const engine::Transform* SeatPoint(RoomPathBase* path, size_t i) {
  if (!path) return nullptr;
  if (!path->sitPosArr.empty()) return i < path->sitPosArr.size() ? path->sitPosArr[i].Resolve() : nullptr;
  return ChildAt(path->transform()->Find("SitPoints"), i);
}

// An instance of a template under parent at a local position.
engine::Transform* Place(const std::string& name, engine::Transform* parent, const Vec3& local) {
  const engine::Object* tpl = AssetMgr::Ins()->LoadObjPfefab(name);
  // A missing template gives null; BuildFurniture tests the pieces before touching them.
  engine::Object* made = tpl ? engine::Instantiate(tpl, parent) : nullptr;
  if (!made) return nullptr;
  made->transform()->SetLocalPosition(local);
  return made->transform();
}

}  // namespace

// ClassRoom::BeginCd lights the lamp when a customer is seated, and EndofCD_shop puts it out.
void SitEvent::OpenLight_classRoom4() { SetShown(deng, true); }
void SitEvent::CloseLight_classRoom4() { SetShown(deng, false); }

int ClassRoomLvCol::ChangeLevel(size_t entry) const {
  // INT_MAX, for a row not loaded yet as for a missing entry, is a threshold that levels do not
  // reach, so the first look stays.
  if (!ShopRoomBasic_Proper) return INT_MAX;
  const auto& arr = ShopRoomBasic_Proper->ChairChangeLv;
  return arr && entry < arr->size() ? (*arr)[entry] : INT_MAX;
}

void ClassRoomLvCol::OnInit(int index) {
  _index = index;
  const int chapter = PlayerDataMgr::Ins()->GetGameChaperId();
  if (chapter != 1 && chapter != 2) {
    engine::Log::Error("章节待处理");
    return;
  }
  // The config row doubles as the "already built" mark, so a second OnInit does not add another
  // set of seats.
  if (!ShopRoomBasic_Proper) BuildFurniture(chapter);
  // Runs after the build, so the base class meets the finished seats under this view.
  RoomLevelBase::OnInit(index);
  shopRoomSave = PlayerDataMgr::Ins()->GetClassRoomData_toIndex(index, -1);
  if (!shopRoomSave) {
    // Without a save record the view is hidden, though its furniture is already built. A later
    // OnInit with a record shows it without building again.
    object()->SetActive(false);
    return;
  }
  object()->SetActive(true);
  ShowSit();
  // One list per seat, at the same position as in SitList. Starting from empty lists also keeps a
  // repeated OnInit from collecting the stages twice.
  ReceptionLv.assign(SitList.size(), {});
  ReceptionLv2.assign(SitList.size(), {});
  CollectStages(chapter);
  // ShowLvModel sets just the entries its room and level concern, so everything collected is
  // hidden first.
  for (auto* lists : {&ReceptionLv, &ReceptionLv2})
    for (auto& list : *lists)
      for (auto& o : list) SetShown(o, false);
  ShowLvModel();
  // UpdateRoom counts upward from this value, so it must match what has just been shown.
  level = RoomLevel();
  // Decoration k appears from level 10 * k: level 25 shows 0, 1 and 2.
  for (size_t k = 0; k < decorationList.size(); ++k) SetShown(decorationList[k], level / 10 >= static_cast<int>(k));
}

void ClassRoomLvCol::BuildFurniture(int chapter) {
  ShopRoomBasic_Proper = ClassRoomBasic_DataGetter::GetDataByID(_index + 1);
  engine::Transform* t = transform();
  engine::Transform* model = Place(ShopRoomBasic_Proper->abName, ChildAt(t, 0), Vec3::zero);
  shopRoom = ClassRoomMgr::Ins()->Room(_index);
  ClassRoom* room = shopRoom.Resolve();
  RoomPathBase* path = PathOf(room);
  // The smaller of the table's maximum and the path's seat points: a maximum of 6 with 4 points
  // builds 4 seats. A negative table value counts as 0.
  const size_t seats = std::min(
      static_cast<size_t>(std::max(0, ClassRoomSit_DataGetter::GetDataByID(_index + 1).MaxSitCount)), PathSeats(path));
  engine::Transform* holder = ChildAt(t, 1);
  if (!holder) return;
  const SeatPieces pieces = PiecesOf(chapter, _index);
  const std::string& chair = ShopRoomBasic_Proper->chairAbName;
  for (size_t i = 0; i < seats; ++i) {
    engine::Transform* seat = engine::Object::Create("sit_" + std::to_string(i), holder)->transform();
    if (chapter == 1 && _index == 7) {
      // Each seat takes the next of the model's seat parts still in place.
      for (engine::Transform* part : {ChildAt(ChildAt(model, 0), 1), ChildAt(ChildAt(model, 4), 0)})
        if (part) part->SetParent(seat, true);
      continue;
    }
    // Without a point the seat stays at its holder's origin.
    if (const engine::Transform* point = SeatPoint(path, i)) seat->SetPosition(point->position());
    seat->SetLocalRotation(engine::Quat::identity);
    engine::Transform* p0 = Place(chair + "_1", seat, pieces.p0);
    engine::Transform* p1 = Place(chair + "_2", seat, pieces.p1);
    engine::Transform* p2 = pieces.third ? Place(chair + "_3", seat, pieces.p2) : nullptr;
    if (chapter == 2 && _index == 2)
      for (engine::Transform* p : {p0, p1, p2})
        if (p) p->SetLocalScale(Vec3(3, 3, 3));
    if (chapter == 1 && _index == 0 && room && i < room->cafe.size()) {
      if (engine::Transform* props = ChildAt(p0, 2)) {
        // ShowSit hides the first piece from the first threshold on. Moving the props to the seat
        // keeps them usable at those levels, and `true` keeps them where they stand.
        props->SetParent(seat, true);
        room->cafeParent[i] = props->object();
        // Cleared first, so props from an earlier build do not remain in the room's list.
        room->cafe[i].clear();
        for (size_t c = 0; c < props->childCount(); ++c) room->cafe[i].emplace_back(props->GetChild(c));
      }
    }
    if (chapter == 1 && _index == 8)
      if (SitEvent* lamp = p0 ? p0->GetComponent<SitEvent>() : nullptr) {
        lamp->OnInit_classRoom4(static_cast<int>(i));
        // Added in seat order, because ClassRoom looks lamps up by the customer's queueIndex.
        room8_sitEvent.emplace_back(lamp);
      }
  }
}

void ClassRoomLvCol::CollectStages(int chapter) {
  const bool standard = (chapter == 1 && In(_index, {1, 2, 3, 5, 7})) || (chapter == 2 && _index >= 0 && _index <= 7);
  if (standard || (chapter == 1 && _index == 4)) {
    // Room 4 of chapter 1 takes all children except shadows; the standard rooms take just those
    // with "lv" in their name.
    const bool anyButShadow = !standard;
    for (size_t i = 0; i < SitList.size(); ++i) {
      engine::Object* seat = SitList[i].Resolve();
      if (!seat) continue;
      Collect(ChildAt(seat->transform(), 0), anyButShadow, ReceptionLv[i]);
      Collect(ChildAt(seat->transform(), 1), anyButShadow, ReceptionLv2[i]);
    }
  } else if (chapter == 1 && _index == 0 && !ReceptionLv.empty()) {
    // This room's stages belong to one reception in the model, not to the seats, so they all go
    // into list 0. Its first child is left out, and the path down depends on the child order of
    // the model.
    engine::Transform* reception = ChildAt(ChildAt(ChildAt(ChildAt(transform(), 0), 0), 0), 3);
    if (reception)
      for (size_t c = 1; c < reception->childCount(); ++c)
        ReceptionLv[0].emplace_back(reception->GetChild(c)->object());
  }
}

void ClassRoomLvCol::ShowSit() {
  if (!shopRoomSave) return;
  const int chapter = PlayerDataMgr::Ins()->GetGameChaperId();
  const int L = RoomLevel();
  const int c1 = ChangeLevel(1), c2 = ChangeLevel(2);
  // Exactly one holds when c1 <= c2. With thresholds 30 and 60, level 29 is below1, 30 to 59 is
  // mid and 60 is from2.
  const bool below1 = L < c1, mid = L >= c1 && L < c2, from2 = L >= c2;
  for (size_t i = 0; i < SitList.size(); ++i) {
    engine::Object* seat = SitList[i].Resolve();
    if (!seat) continue;
    engine::Transform* s = seat->transform();
    const bool room4Seat0 = chapter == 2 && _index == 4 && i == 0;
    // With CurSitCount 3, seats 0 to 2 are active. The first seat of room 4 in chapter 2 keeps
    // whatever active state it has.
    if (!room4Seat0) seat->SetActive(static_cast<int>(i) < shopRoomSave->CurSitCount);
    engine::Transform *p0 = ChildAt(s, 0), *p1 = ChildAt(s, 1), *p2 = ChildAt(s, 2);
    if (chapter == 1 && _index == 8) {
      // Here the pieces add up: the first always stays, the second joins at c1 and the third at
      // c2. In the other branches a later piece replaces the earlier one.
      SetShown(p0, true);
      SetShown(p1, L >= c1);
      SetShown(p2, from2);
    } else if (chapter == 1 && _index == 2) {
      SetShown(p0, below1);
      SetShown(p1, mid);
      SetShown(p2, from2);
    } else if (chapter == 1 || (chapter == 2 && _index == 8)) {
      // Rooms with two looks: the second piece stays from the first threshold on, and c2 changes
      // nothing.
      SetShown(p0, below1);
      SetShown(p1, !below1);
    } else if (chapter == 2 && _index == 4 && i > 0) {
      SetShown(p0, below1);
      SetShown(p1, !below1);
      // The third piece is built for these seats too but stays hidden; only seat 0 of this room
      // goes through all three looks.
      SetShown(p2, false);
    } else {
      SetShown(p0, below1);
      SetShown(p1, mid);
      SetShown(p2, from2);
    }
  }
}

void ClassRoomLvCol::ShowLvModel() {
  if (!shopRoomSave) return;
  const int chapter = PlayerDataMgr::Ins()->GetGameChaperId();
  const int L = RoomLevel();
  if (chapter == 2) {
    if (_index == 0) ShowUpTo(ReceptionLv, L / 10);
    return;
  }
  if (_index == 0) {
    ShowUpTo(ReceptionLv, L / 10);
    return;
  }
  const int c1 = ChangeLevel(1);
  // Below the first threshold the first piece is in view, so its stages in ReceptionLv are set;
  // from there on the second piece's stages in ReceptionLv2 are.
  if (L < c1) {
    for (auto& list : ReceptionLv) {
      auto show = [&list](size_t j, bool on) {
        if (j < list.size()) SetShown(list[j], on);
      };
      if (_index == 1 || _index == 7) {
        // Stages come in pairs: two entries from level 1, two more from level 10 and the fifth
        // from level 20.
        show(0, L > 0);
        show(1, L > 0);
        show(2, L > 9);
        show(3, L > 9);
        show(4, L > 19);
      } else if (In(_index, {2, 3, 4})) {
        for (size_t j = 0; j < list.size(); ++j) show(j, static_cast<int>(j) <= L / 10);
      } else if (_index == 5 && L < 40) {
        // One stage at a time instead of a growing set: level 25 shows entry 2 and hides 0, 1 and
        // 3.
        for (size_t j = 0; j < 4; ++j) show(j, static_cast<int>(j) == L / 10);
      }
    }
  } else if (In(_index, {1, 2, 3, 4, 5, 7})) {
    ShowUpTo(ReceptionLv2, L / 10);
  }
  engine::Object* first = decorationList.empty() ? nullptr : decorationList[0].Resolve();
  engine::Transform* parts = first ? ChildAt(first->transform(), 0) : nullptr;
  // Takes away parts of the first decoration as the level rises. It only hides, so a part removed
  // at level 30 is not brought back by a later call.
  auto hideFrom = [L](engine::Transform* part, int from) {
    if (part && L >= from) part->object()->SetActive(false);
  };
  if (_index == 1) {
    hideFrom(ChildAt(parts, 0), 30);
    hideFrom(ChildAt(parts, 2), 70);
    hideFrom(ChildAt(parts, 1), 80);
  } else if (_index == 4) {
    hideFrom(parts, 100);
  } else if (_index == 7) {
    hideFrom(parts, 60);
  }
}

void ClassRoomLvCol::UpdateRoom() {
  if (!shopRoomSave) return;
  const int target = RoomLevel();
  // Going from level 8 to 21 stops at 10 and 20, which show decorations 1 and 2. Walking through
  // the levels keeps a jump over several tens from missing a decoration. ShowSit and ShowLvModel
  // read the saved level, not lv.
  for (int lv = level + 1; lv <= target; ++lv) {
    if (lv < 10 || lv % 10 != 0) continue;
    const size_t stage = static_cast<size_t>(lv / 10);
    if (stage < decorationList.size()) SetShown(decorationList[stage], true);
    ShowSit();
    ShowLvModel();
  }
  level = target;
}

void ClassRoomLvCol::UnlockSit() {
  if (!shopRoomSave) return;
  ClassRoom* room = shopRoom.Resolve();
  RoomPathBase* path = room ? room->GetPath() : nullptr;
  for (size_t i = 0; i < SitList.size(); ++i) {
    engine::Object* seat = SitList[i].Resolve();
    // Seats already in view are passed over, so the path is told once for each seat that is newly
    // shown: going from 3 to 5 seats calls it twice.
    if (!seat || seat->activeInHierarchy() || static_cast<int>(i) >= shopRoomSave->CurSitCount) continue;
    seat->SetActive(true);
    if (path) path->UnlockSit();
  }
}

void ClassRoomLvCol::UnlockWorker() {
  if (!shopRoomSave) return;
  if (!shopRoomSave->worker) shopRoomSave->worker = std::make_shared<WorkerSave>(shopRoomSave->id);
  // Level 1 is what marks the worker as hired, since ClassRoom::Init treats 0 or less as nobody.
  // This changes the save alone; the figure is made by ClassRoom::UnlockWorker, which should
  // follow.
  shopRoomSave->worker->lv = 1;
}

void ClassRoomLvCol::UpWorker() {
  // Without a worker record nothing happens: an upgrade does not hire.
  if (shopRoomSave && shopRoomSave->worker) shopRoomSave->worker->lv += 1;
}

ENGINE_COMPONENT_DEFINE(SitEvent, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ClassRoomLvCol, RoomLevelBase, "Tovik")

}  // namespace Tovik
