/*
 * Runs a waiting line from the check point to the room's door. ToCheckPos walks a customer to a
 * check point, where JoinAtCheckPoint lists him or sends him on, and ToQueuePos takes him to his
 * slot or, from slot 0, into the room. Each entry into the room goes through
 * FirstQueueAiExitEvent, which moves the others up. The list is the truth and QueueCount_cur a
 * copy of its size, so SyncList must run before a decision that relies on the count. Init must run
 * first, as it reads the slots from the child transforms.
 */
#include "mall/Rooms/QueueLineBase.hpp"

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/RoomBase.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

void QueueLineBase::Init() {
  engine::Transform* t = transform();
  room = t->parent() ? t->parent()->object()->GetComponent<RoomBase>() : nullptr;
  _inQueueAiList.clear();
  // Starts as the number of children and loses one for each check point found. The slots are then
  // taken as the first n children, so the check points must come after them: seven children with
  // both check points give slots 0 to 4.
  size_t n = t->childCount();
  if (engine::Transform* check = t->Find("LineCheck")) {
    lineCheckTrans = check;
    lineCheckPoint = check->position();
    --n;
  }
  hasLineCheck2 = false;
  if (engine::Transform* check2 = t->Find("LineCheck2")) {
    lineCheck2Trans = check2;
    lineCheck2Point = check2->position();
    hasLineCheck2 = true;
    --n;
  }
  QueuePosArray.clear();
  QueueTransArray.clear();
  for (size_t i = 0; i < n; ++i) {
    engine::Transform* slot = t->GetChild(i);
    QueuePosArray.push_back(slot->position());
    QueueTransArray.emplace_back(slot);
  }
  QueueCount_max = static_cast<int>(n);
  QueueCount_cur = 0;
  // Room for a full line from the start: a crowd that first fills it late in
  // a long game allocates nothing then.
  _inQueueAiList.reserve(n);
}

// Clamps rather than fails: with five slots, index 8 gives slot 4 and index -1 gives slot 0. A
// line without slots answers with its check point.
engine::Vec3 QueueLineBase::GetQueuePos(int index) const {
  if (QueuePosArray.empty()) return lineCheckPoint;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(QueuePosArray.size())) index = static_cast<int>(QueuePosArray.size()) - 1;
  return QueuePosArray[static_cast<size_t>(index)];
}

void QueueLineBase::SyncList() {
  PruneGone(_inQueueAiList);
  QueueCount_cur = static_cast<int>(_inQueueAiList.size());
}

void QueueLineBase::ToCheckPos(AiBase_Move* aiLogic) {
  if (!aiLogic) return;
  engine::Vec3 target = lineCheckPoint;
  // With two check points he takes the one nearer to where he stands now; a tie goes to the first.
  if (hasLineCheck2) {
    const engine::Vec3 at = aiLogic->transform()->position();
    if (engine::Vec3::Distance(at, lineCheck2Point) < engine::Vec3::Distance(at, lineCheckPoint))
      target = lineCheck2Point;
  }
  // The walk may outlast the line, so the callback holds a reference and does nothing when it no
  // longer resolves.
  engine::Ref<QueueLineBase> self(this);
  aiLogic->SetAiTarget(target, [self](AiBase_Move* ai) {
    if (QueueLineBase* line = self.Resolve()) line->JoinAtCheckPoint(ai);
  });
}

bool QueueLineBase::JoinAtCheckPoint(AiBase_Move* ai) {
  // Customers whose shells went away would otherwise still take up places in the vacancy test
  // below.
  SyncList();
  const RoomBase* r = room.Resolve();
  if (GetVacancyCount() <= 0) {
    if (r) RoomMgrController::Ins()->QuqueIsFull(r->roomType, r->index, ai);
    ai->VisitedAllStoresFaill();
    return false;
  }
  ToQueuePos(ai, Append(ai));
  return true;
}

int QueueLineBase::Append(AiBase_Move* ai) {
  // Joining twice keeps his one entry, so he is not counted double.
  if (!IsListed(_inQueueAiList, ai)) _inQueueAiList.push_back(ListedAi::Of(ai));
  QueueCount_cur = static_cast<int>(_inQueueAiList.size());
  // A join never counts the joiner.
  ai->SetIsArrivedCheckPos(false);
  // The slot is the number of other flagged customers: with two flagged and a third listed but
  // unflagged, he gets slot 2. His own flag is cleared before the count and set after it, so a
  // repeated join does not push him back by one.
  int k = 0;
  for (const ListedAi& e : _inQueueAiList)
    if (AiBase_Move* other = e.Get(); other && other->GetIsArrivedCheckPos()) ++k;
  ai->SetIsArrivedCheckPos(true);
  ai->SetQueueIndex(k);
  return k;
}

void QueueLineBase::ToQueuePos(AiBase_Move* aiLogic, int index) {
  if (!aiLogic) return;
  const RoomBase* r = room.Resolve();
  // Slot 0 tries the door first. Only when the room refuses him does he walk to the slot and wait
  // there.
  if (index == 0 && r && RoomMgrController::Ins()->MoveTo_Room(r->roomType, r->index, aiLogic)) {
    FirstQueueAiExitEvent(aiLogic);
    return;
  }
  if (index >= 0 && index < static_cast<int>(QueuePosArray.size())) {
    // Copied so that the callback needs nothing from the line when he arrives.
    const AiDir idle = m_idleDir;
    aiLogic->SetAiTarget(QueuePosArray[static_cast<size_t>(index)], [idle](AiBase_Move* ai) { ai->SetPlayDir(idle); });
    return;
  }
  // The index lies outside the slots. Someone who is not listed is left alone, since there is no
  // place to take from him.
  if (IsListed(_inQueueAiList, aiLogic)) TurnAway(aiLogic);
}

void QueueLineBase::TurnAway(AiBase_Move* ai) {
  // He leaves the list and loses his flag before the dispatcher hears of him, so whatever it asks
  // of this line already counts the freed place.
  RemoveListed(_inQueueAiList, ai);
  SyncList();
  ai->SetIsArrivedCheckPos(false);
  if (const RoomBase* r = room.Resolve()) RoomMgrController::Ins()->QuqueIsFull(r->roomType, r->index, ai);
  ai->VisitedAllStoresFaill();
}

void QueueLineBase::FirstQueueAi(AiBase_Move* aiLogic) {
  const RoomBase* r = room.Resolve();
  if (aiLogic && r && RoomMgrController::Ins()->MoveTo_Room(r->roomType, r->index, aiLogic))
    FirstQueueAiExitEvent(aiLogic);
}

// Closes the gap after someone went in: flagged customers at 1, 2 and 3 become 0, 1 and 2, and
// each is then sent to his new slot. The new head, now at 0, tries the room himself, so one call
// can let several in, one nested inside the other, until the room refuses.
void QueueLineBase::FirstQueueAiExitEvent(AiBase_Move* aiLogic) {
  RemoveListed(_inQueueAiList, aiLogic);
  SyncList();
  for (const ListedAi& e : _inQueueAiList)
    if (AiBase_Move* other = e.Get(); other && other->GetIsArrivedCheckPos())
      other->SetQueueIndex(other->queueIndex - 1);
  if (aiLogic) aiLogic->SetIsArrivedCheckPos(false);
  LateMoveInNext(0);
}

void QueueLineBase::LateMoveInNext(int startIndex) {
  // The count is read again at every step: a step may let the new head in.
  for (int i = startIndex; i < QueueCount_cur && i < static_cast<int>(_inQueueAiList.size()); ++i) {
    // Reached by index and not by iterator, because ToQueuePos below can remove entries from this
    // very list.
    AiBase_Move* ai = _inQueueAiList[static_cast<size_t>(i)].Get();
    if (!ai || !ai->GetIsArrivedCheckPos()) continue;
    // A negative index is set back to 0 and ends the pass; those further back are not sent on this
    // time.
    if (ai->queueIndex < 0) {
      ai->SetQueueIndex(0);
      engine::Log::Error("排队出错");
      return;
    }
    ToQueuePos(ai, ai->queueIndex);
  }
}

void QueueLineBase::FristAiQueueGoToRoom(int roomIndex) {
  // Pruning first makes the front entry a customer who is still there; otherwise a stale head
  // would read as null and nobody would go.
  SyncList();
  AiBase_Move* head = GetFirstQueueAi();
  const RoomBase* r = room.Resolve();
  // The room index comes from the caller, so the head may enter another room of the same kind than
  // the one this line belongs to.
  if (head && r && RoomMgrController::Ins()->MoveTo_Room(r->roomType, roomIndex, head)) FirstQueueAiExitEvent(head);
}

// Runs on every update and times how long the same customer has been last in a line of four or
// more. A shorter line or a new last customer starts the time again. After a bubble only the time
// is reset, so it repeats at each interval while he stays last.
void QueueLineBase::QueueOutTime() {
  SyncList();
  if (QueueCount_cur < 4) {
    lastAi = {};
    queueTime = 0.0f;
    return;
  }
  AiBase_Move* last = _inQueueAiList.back().Get();
  // Compared as a listed entry, so a shell spawned again counts as a new customer even at the same
  // address.
  if (!lastAi.Is(last)) {
    queueTime = 0.0f;
    lastAi = ListedAi::Of(last);
    return;
  }
  queueTime += engine::Time::deltaTime();
  if (queueTime >= Const_DataGetter::Data().queueTimeCashCheck) {
    ShowTimeoutBubble(last);
    queueTime = 0.0f;
  }
}

void QueueLineBase::ShowTimeoutBubble(AiBase_Move* last) {
  const RoomBase* r = room.Resolve();
  AiBase_Col* col = last->GetAiBase_Col();
  if (!r || !col) return;
  switch (r->roomType) {
    case RoomType::ShopRoom:
      col->ShowBubble(BubbleType::QueueTimeout_ClassRoom, r->id);
      break;
    case RoomType::Wc:
      col->ShowBubble(BubbleType::QueueTimeout_WC, 0);
      break;
    case RoomType::CashCheck:
      col->ShowBubble(BubbleType::QueueTimeout_Cashcheck, r->id);
      break;
    case RoomType::liveRoom:
      col->ShowBubble(BubbleType::QueueTimeout_LiveRoom, r->id);
      break;
    case RoomType::Promote:
      col->ShowBubble(BubbleType::QueueTimeout_Promote, r->id);
      break;
    case RoomType::T_Stage:
      col->ShowBubble(BubbleType::QueueTimeout_Tstage, 0);
      break;
    case RoomType::PhotoStudio:
      col->ShowBubble(BubbleType::QueueTimeout_Photoe, 0);
      break;
    // Kinds without a timeout bubble, such as vending and VIPRoom, show nothing.
    default:
      break;
  }
}

// Takes him out without moving the others up; their slot numbers stay as they were. When he is not
// listed his flag is left untouched.
bool QueueLineBase::RemoveAi(AiBase_Move* ai) {
  if (!RemoveListed(_inQueueAiList, ai)) {
    engine::Log::Error("排队没有检测到这个人");
    return false;
  }
  if (ai) ai->SetIsArrivedCheckPos(false);
  SyncList();
  return true;
}

AiBase_Move* QueueLineBase::GetFirstQueueAi() const {
  // Does not prune, so a front entry that is gone gives null even when others wait behind it.
  if (QueueCount_cur <= 0 || _inQueueAiList.empty()) return nullptr;
  return _inQueueAiList.front().Get();
}

// Gone entries are skipped but not removed, so the result can be shorter than QueueCount_cur.
std::vector<AiBase_Move*> QueueLineBase::GetInQueueLineAiList() const {
  std::vector<AiBase_Move*> out;
  for (const ListedAi& e : _inQueueAiList)
    if (AiBase_Move* a = e.Get()) out.push_back(a);
  return out;
}

ENGINE_COMPONENT_DEFINE(QueueLineBase, engine::Component, "Tovik")

}  // namespace Tovik
