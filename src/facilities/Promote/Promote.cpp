/*
 * Runs the promote rooms: a timed service for a seated customer, followed by a chance roll that
 * marks him as promoted or not. BeginCd starts the countdown, and EndofCD_shop finishes it along
 * one of two paths. A lane rolls during the countdown in LaneRoll and keeps the result in succRate
 * for EndLane, while the booth room rolls at the end and may replace the customer with a model.
 * Saved records decide which rooms start open, and the visuals are reached through the
 * PromoteLvCol view shared by the rooms of one advancer.
 */
#include "facilities/Promote/Promote.hpp"

#include <set>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "facilities/Promote/PromoteLvMgr.hpp"
#include "facilities/Promote/PromoteMgr.hpp"
#include "facilities/Promote/PromotePath.hpp"
#include "facilities/Promote/PromoteQueue.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/CarAi.hpp"
#include "mall/MallServices.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AdcancerUpMsg.hpp"
#include "tables/gen/Advancer.hpp"

namespace Tovik {

namespace {

constexpr float kLaneRollSeconds = 1.5f;

PlayerDataMgr* Data() { return PlayerDataMgr::Ins(); }

// Points into the table row, so nothing is copied; null when the row or its optional list is
// absent.
const std::vector<int32_t>* Magicians(const Advancer_PropertyBase* row) {
  return row && row->CanAdvancerMagcian ? &*row->CanAdvancerMagcian : nullptr;
}

}  // namespace

// The record's people level counts the open lanes: at 2, lanes 0 and 1 are open and lane 2 is
// locked. Without a record the lanes stay locked, whereas the booth room can still be offered for
// unlocking.
RoomState Promote::StartState(int roomIndex, const PromoteSave* save, bool ninthShopRoom) {
  if (roomIndex < kLanes) return save && roomIndex < save->peoplelv ? RoomState::_open : RoomState::_lock;
  if (save) return RoomState::_open;
  return ninthShopRoom ? RoomState::_waitUnlock : RoomState::_lock;
}

// The fallback rate depends on the advancer index alone; roleId matters just to the bonus part.
float Promote::PromoteProb(int index, int roleId) {
  if (const auto& part = MallServices::Get().SkillBonusMgr_GetPromoteProb) return part(index, roleId);
  static bool logged = false;
  if (!logged) {
    logged = true;
    engine::Log::Warning("SkillBonusMgr_GetPromoteProb is empty: the advancer's own rate is rolled");
  }
  return Advancer_DataGetter::GetDataByIndex(index).succProb;
}

// A result of 0 means that there is no model to use, and SwapForModel relies on that. A bad index
// still yields a usable id, the first in the list.
int Promote::MagicianId(const Advancer_PropertyBase* row, int i) {
  const std::vector<int32_t>* ids = Magicians(row);
  if (!ids || ids->empty()) {
    engine::Log::Error("进阶器没有可进阶的角色");
    return 0;
  }
  if (i < 0 || static_cast<size_t>(i) >= ids->size()) {
    engine::Log::Error("肤色序号超出进阶角色表: " + std::to_string(i));
    i = 0;
  }
  return (*ids)[static_cast<size_t>(i)];
}

int Promote::LastMagicianId(const Advancer_PropertyBase* row) {
  const std::vector<int32_t>* ids = Magicians(row);
  return ids && !ids->empty() ? ids->back() : 0;
}

// The passed state is ignored, since the start state is worked out from the save. Rooms 0-2 share
// advancer id 1 and its record, and room 3 takes id 2. The id must be set before the table rows
// and the record are fetched with it.
void Promote::Init(RoomState, int _index) {
  roomType = RoomType::Promote;
  id = _index < kLanes ? 1 : 2;
  Promotelv_proper = &AdcancerUpMsg_DataGetter::GetDataByID(id);
  PromoteBase_proper = &Advancer_DataGetter::GetDataByID(id);
  promoteSave = Data()->GetPromoteSave(id, -1);
  const bool ninth = _index >= kLanes && Data()->GetClassRoomData_toIndex(8, -1) != nullptr;
  RoomBase::Init(StartState(_index, promoteSave.get(), ninth), _index);
}

void Promote::SetState(RoomState state) {
  // The lanes are never offered for building.
  if (IsLane()) return;
  // Leaving early on an unchanged state keeps the marker from being shown or returned twice.
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock)
    WaitOpen::ShowForRoom(waitOpen, TagType::promote, 1, transform()->position());
  else if (state == RoomState::_open)
    WaitOpen::ReturnToPool(waitOpen);
}

// The record is fetched again after UnlockPromote, so the room holds it before the view and the
// path are refreshed.
void Promote::UnlockRoom() {
  SetState(RoomState::_open);
  // SetState returns early for a lane, so the state is also written directly here.
  roomState = RoomState::_open;
  Data()->UnlockPromote(id, -1);
  promoteSave = Data()->GetPromoteSave(id, -1);
  if (PromoteLvCol* view = LevelView()) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(index);
}

void Promote::UpdateRoomLevel() {
  if (PromoteLvCol* view = LevelView()) view->UpdateRoom();
}

void Promote::UnlockSit() {
  if (PromoteLvCol* view = LevelView()) view->UnlockSit();
}

void Promote::CheckQueueLine(AiBase_Move* ai) {
  if (PromoteQueue* q = Queue()) q->CheckQueue3(ai);
}

bool Promote::CheckQueue(AiBase_Move* ai) {
  PromoteQueue* q = Queue();
  return q && q->CheckQueue1(ai);
}

// Ids start at 1 and views at 0. All three lanes therefore get view 0, and calls on it must pass
// the lane index to tell them apart.
PromoteLvCol* Promote::LevelView() const { return PromoteLvMgr::Ins()->View(id - 1); }

PromoteQueue* Promote::Queue() const { return dynamic_cast<PromoteQueue*>(GetQueueLine(0)); }

// Starts the service for a customer who has reached his seat. Both kinds of room end in
// EndofCD_shop through the same callback; a lane also passes LaneRoll as a second callback, to
// settle the result before the customer is released.
void Promote::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  if (!promoteSave) promoteSave = Data()->GetPromoteSave(id, -1);
  AiBase_Col* col = ai->GetAiBase_Col();
  // The callbacks run later, so room and customer are held as Refs and resolved again at that
  // time.
  const engine::Ref<Promote> self(this);
  const engine::Ref<AiBase_Move> who(ai);
  auto end = [self](AiBase_Move* a) {
    if (Promote* r = self.Resolve()) r->EndofCD_shop(a);
  };
  // The bubble keeps the service at 1 s at least; nothing shortens it here.
  const float seconds = promoteSave ? promoteSave->time : 0.0f;
  if (!IsLane()) {
    if (PromoteLvCol* view = LevelView()) view->ShowBoothEffect(ai->queueIndex, true);
    ai->SetPlayDir(AiDir::Up);
    if (!col) return;
    col->SetCDTime(seconds);
    col->BeginRunCD(end);
    return;
  }
  // Advancer 1's people level selects the layout's effect set, and the room index selects the lane
  // within it.
  const SaveRef<PromoteSave> lanes = Data()->GetPromoteSave(1, -1);
  if (PromoteLvCol* view = LevelView())
    if (PromoteEff* eff = view->promoteEff.Resolve()) eff->BeginAdvance(lanes ? lanes->peoplelv : 0, index);
  ai->SetPlayDir(AiDir::Down);
  ai->SetAiState(AiState::stop);
  if (!col) return;
  col->SetCDTime(seconds);
  col->BeginRunCD(end, kLaneRollSeconds, [self, who] {
    Promote* r = self.Resolve();
    AiBase_Move* a = who.Resolve();
    if (r && a) r->LaneRoll(a);
  });
}

void Promote::LaneRoll(AiBase_Move* ai) {
  const int r = engine::Random::Range(0, 100);
  // The rate must be strictly above the roll: a rate of 30 succeeds on 29 and fails on 30. The
  // lane rolls for the last model in the list, the same id that EndLane credits.
  succRate = PromoteProb(0, LastMagicianId(PromoteBase_proper)) > static_cast<float>(r);
  // The score is for show. It is drawn after the result, from a higher range on success, and does
  // not influence it.
  if (PromoteLvCol* view = LevelView())
    if (engine::Text* score = view->ScoreText(index))
      score->SetText(std::to_string(succRate ? engine::Random::Range(70, 100) : engine::Random::Range(40, 70)));
  const SaveRef<PromoteSave> lanes = Data()->GetPromoteSave(1, -1);
  // The effect name ends in the people level, for example "jinjieqi-up-2" for a success with two
  // lanes.
  const std::string name =
      std::string(succRate ? "jinjieqi-up-" : "jinjieqi-shibai-") + std::to_string(lanes ? lanes->peoplelv : 0);
  // A pooled effect above his head; it returns itself to the pool.
  PoolMgr::Ins()->Spawn(name, nullptr, ai->transform()->position() + engine::Vec3(0.0f, 0.5f, 0.0f),
                        engine::Quat::Euler(-90.0f, 0.0f, 0.0f));
}

void Promote::EndofCD_shop(AiBase_Move* ai) {
  if (!ai) return;
  if (IsLane())
    EndLane(ai);
  else
    EndBooth(ai);
}

// Uses the result LaneRoll left in succRate and does not roll again, so LaneRoll must have run for
// this customer. One field is enough because a lane has a single seat.
void Promote::EndLane(AiBase_Move* ai) {
  const SaveRef<PromoteSave> lanes = Data()->GetPromoteSave(1, -1);
  if (PromoteLvCol* view = LevelView()) {
    if (PromoteEff* eff = view->promoteEff.Resolve()) eff->StopAdvance(lanes ? lanes->peoplelv : 0, index);
    if (engine::Text* score = view->ScoreText(index)) score->SetText("");
  }
  // The result is set before ExitDoor, so he already carries it when he is sent out.
  ai->SetPromote(succRate);
  if (succRate) Data()->AddPictorialBookCar_exp(LastMagicianId(PromoteBase_proper), promoteSave ? promoteSave->exp : 0);
  const BubbleType bubble = succRate ? BubbleType::Succeed_Promote : BubbleType::Failed_Promote;
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
  if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(bubble, id);
}

// The roll uses the first model's id, whatever the customer's skin. The experience goes to the
// role that actually walks out, which after a swap is the model chosen by skin.
void Promote::EndBooth(AiBase_Move* ai) {
  const int seat = ai->queueIndex;
  if (PromoteLvCol* view = LevelView()) {
    view->ShowBoothEffect(seat, false);
    view->SetDoors(seat, true);
  }
  const int r = engine::Random::Range(0, 100);
  const bool success = PromoteProb(1, MagicianId(PromoteBase_proper, 0)) > static_cast<float>(r);
  if (!success) {
    ai->SetPromote(false);
    if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
    if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::Failed_Promote, id);
    return;
  }
  // After a successful swap ai has been destroyed, so everything below must go through model.
  AiBase_Move* model = SwapForModel(ai);
  // No model to be made: he walks on as himself, still a success.
  if (!model) model = ai;
  model->SetPromote(true);
  Data()->AddPictorialBookCar_exp(model->m_RoleID, promoteSave ? promoteSave->exp : 0);
  if (RoomPathBase* path = GetPath()) path->ExitDoor(model);
}

// Replaces a customer in the path's list with a newly created model. The checks come before the
// creation, so a null return leaves the customer and the list as they were and the caller can
// carry on with him.
AiBase_Move* Promote::SwapForModel(AiBase_Move* ai) {
  auto* path = dynamic_cast<PromotePath*>(GetPath());
  if (!path || path->ListIndex(ai) < 0) return nullptr;
  const auto* student = dynamic_cast<const AiStudent_Move*>(ai);
  // Students pick their model by skin colour index; other customers get entry 0.
  const int roleId = MagicianId(PromoteBase_proper, student ? student->skinColor_index : 0);
  if (roleId == 0) return nullptr;
  AIGenerator* spawner = AIGenerator::Ins();
  AiBase_Move* model = spawner->CreateAiModel_TstageStudent(ai->carAi.Resolve(), roleId);
  if (!model) {
    engine::Log::Error("T台模特生成失败");
    return nullptr;
  }
  // The model takes over the list entry, the data, the position and the parking lot's data while
  // ai still exists. DestroyAi has to stay last, because the steps before it read from ai.
  path->ReplaceListed(ai, model);
  model->MergeAiData(*ai);
  model->transform()->SetPosition(ai->transform()->position());
  ParkingLotMgr::Ins()->MergeAiData(model, ai);
  spawner->DestroyAi(ai);
  return model;
}

ENGINE_COMPONENT_DEFINE(Promote, RoomBase, "Tovik")

}  // namespace Tovik
