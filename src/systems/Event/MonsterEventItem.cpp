/*
 * Runs a monster holder from set-up to the customer that replaces it. OnInit must come first: it
 * finds the head marker and the mover that the other methods use, and hands the mover its saved
 * event. SetCambatPower and CheckCombatPower compare the player's power with cambatPower, which
 * outside code fills in. BeginShoping then reads the event back from the mover to choose the
 * customer's pay factor and its walk to the door. References are resolved at each use, and a
 * missing one skips its step.
 */
#include "systems/Event/MonsterEventItem.hpp"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/MonsterTables.hpp"

namespace Tovik {

namespace {

// The child at that index path, or null when one is missing.
engine::Transform* ChildAt(engine::Transform* from, std::initializer_list<size_t> path) {
  // The path {1, 0, 1} means the second child, then its first child, then that one's second child.
  // A null start gives null too.
  for (size_t i : path) {
    if (!from || i >= from->childCount()) return nullptr;
    from = from->GetChild(i);
  }
  return from;
}

struct RevenueRow {
  int NeedCombatLowe = 0;
  float addRevenue = 0.0f;
};

std::vector<RevenueRow> MonsterRows(int monsterID) {
  std::vector<RevenueRow> out;
  // The visitor is generic over the row type, so the two fields needed are copied into one common
  // struct and the callers need no templates.
  VisitMonsterRows(monsterID, [&](const auto& row) { out.push_back({row.NeedCombatLowe, row.addRevenue}); });
  return out;
}

// The points of one list by index, those the list has.
std::vector<engine::Vec3> Pick(const RoadPathMgr::Points& list, std::initializer_list<size_t> indices) {
  // Points come out in the order of the indices given, so a descending list walks a stored path
  // backwards. Indices past the end are skipped.
  std::vector<engine::Vec3> out;
  if (!list) return out;
  for (size_t i : indices)
    if (i < list->size()) out.push_back((*list)[i]);
  return out;
}

// The walk from a spawn point to the mall door.
std::vector<engine::Vec3> WalkFrom(int spawnPoint) {
  RoadPathMgr& paths = *RoadPathMgr::Ins();
  switch (spawnPoint) {
    case 0:
    case 3:
      return Pick(paths.in_otherPosTODoor_Path, {8, 9, 10, 11, 12});
    case 1:
      return Pick(paths.out_fountDoor_Path, {3, 2, 1, 0});
    case 2:
      // The same path as for points 0 and 3, joined one point later.
      return Pick(paths.in_otherPosTODoor_Path, {9, 10, 11, 12});
    case 4:
      return Pick(paths.in_parkingTODoor_Path, {3, 4, 5});
    case 5:
      return Pick(paths.parking_Remove_Path, {2, 1, 0});
    default:
      return {};
  }
}

int64_t PlayerPower() { return PlayerDataMgr::Ins()->GetAllConbatPower(); }

}  // namespace

void MonsterEventItem::OnInit(int id) {
  monsterID = id;
  // These index paths follow the holder's child order: reordering its children would pick another
  // object as the marker or the model.
  engine::Transform* head = ChildAt(transform(), {1, 0, 1});
  headUI = head ? head->object() : nullptr;
  cambat_text = head ? head->object()->GetComponentInChildren<engine::Text>(true) : nullptr;
  monster_move = GetComponent<AiMonster_Move>();
  AiMonster_Move* move = monster_move.Resolve();
  if (!move) return;
  move->monsterItem = engine::Ref<engine::Component>(this);
  move->Init(ChildAt(transform(), {0, 0}), nullptr);
  SaveRef<SceneMonsterEvent> event;
  // Ids start at 1 and the list at 0, so id 3 reads entry 2. An id outside the list leaves the
  // event null, and the mover is still given its model.
  if (const auto list = PlayerDataMgr::Ins()->GetScenEventSave(-1);
      list && id >= 1 && id <= static_cast<int>(list->size()))
    event = (*list)[static_cast<size_t>(id - 1)];
  move->SetModelBoty(id, std::move(event));
}

void MonsterEventItem::Init() {
  if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
}

void MonsterEventItem::CheckCombatPower() {
  if (engine::Object* head = headUI.Resolve()) head->SetActive(PlayerPower() >= cambatPower);
}

void MonsterEventItem::RenderHeadUI() {
  if (headUI.Resolve()) CheckCombatPower();
}

std::string MonsterEventItem::ColourOf(int64_t p) const {
  // For a monster of 5000: 5000 and above is green, 4000 to 4999 orange, 3999 and below red.
  if (p >= cambatPower) return greenColor;
  if (p + 1000 < cambatPower) return redColor;
  return orgColor;
}

void MonsterEventItem::SetCambatPower() {
  if (engine::Text* label = cambat_text.Resolve())
    label->SetText("<color=" + ColourOf(PlayerPower()) + ">" + GlobalFunction::Ins()->NumberExtension(cambatPower) +
                   "</color>");
  CheckCombatPower();
}

float MonsterEventItem::AddRevenueOf(int monsterID, int cambatCapacity) {
  const std::vector<RevenueRow> rows = MonsterRows(monsterID);
  // Without rows the factor is 1, which leaves the payment unchanged.
  if (rows.empty()) return 1.0f;
  float revenue = rows[0].addRevenue;
  // The first row applies without checking its own threshold; later rows replace it until one is
  // out of reach, so thresholds must rise. With thresholds 0, 1000 and 3000, a capacity of 1500
  // ends on the second row.
  for (size_t i = 1; i < rows.size() && cambatCapacity >= rows[i].NeedCombatLowe; ++i) revenue = rows[i].addRevenue;
  return revenue;
}

void MonsterEventItem::BeginShoping() {
  AiMonster_Move* move = monster_move.Resolve();
  // Null without a mover or an event. The fallbacks below are then a capacity of 0, which gives
  // the first row's factor, and a spawn point of -1, which gives no walk.
  const SceneMonsterEvent* event = move ? move->monsterSave.get() : nullptr;
  if (engine::Object* head = headUI.Resolve()) head->SetActive(false);
  AiBase_Move* ai = AIGenerator::Ins()->CreateAiModel(nullptr);
  if (!ai) return;
  // The shape is set on a customer of this type alone. Without a mover the role is built from the
  // id: monster 3 becomes 1003.
  if (auto* customer = dynamic_cast<AiStudent_Move*>(ai))
    customer->SetModelBoty(move ? move->m_RoleID : monsterID + 1000);
  // Puts the customer where the monster stands before the walk is assigned.
  ai->transform()->SetPosition(transform()->position());
  ai->addRevenue = AddRevenueOf(monsterID, event ? event->cambatCapacity : 0);
  const std::vector<engine::Vec3> walk = WalkFrom(event ? event->posIndex : -1);
  if (walk.empty()) return;
  // The callback runs later, so it keeps a reference that it resolves at that moment and does
  // nothing if the path manager is gone.
  engine::Ref<RoadPathMgr> paths(RoadPathMgr::Ins());
  ai->SetAiTarget(
      [paths](AiBase_Move* a) {
        if (RoadPathMgr* r = paths.Resolve()) r->Door_To_ShopRoom1(a);
      },
      std::span<const engine::Vec3>(walk));
}

ENGINE_COMPONENT_DEFINE(MonsterEventItem, engine::Component, "Tovik")

}  // namespace Tovik
