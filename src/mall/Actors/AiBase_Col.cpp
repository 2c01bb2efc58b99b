/*
 * Ties an actor to its pooled bubble, passes timed services on to it and decides when speech may
 * show. Init has to come first, because without a live bubble the timer and bubble calls do
 * nothing. SetCDTime comes before a run, since each run hands over the stored m_TimeCD. The review
 * cool-down sits in one map shared by every caller, not in the actor.
 */
#include "mall/Actors/AiBase_Col.hpp"

#include <climits>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

bool PassBubbleCooldown(BubbleType type, int roomID) {
  const GlobalFunction::BubbleKey key{static_cast<int>(type), roomID};
  const engine::DateTime now = TimeHelp::Now();
  // A pair never asked before counts as asked a day ago.
  auto it = GlobalFunction::bubbleTypeTimeCD.try_emplace(key, now.AddDays(-1.0)).first;
  const int elapsed = TimeHelp::TimeDuration(it->second, now, INT_MAX);
  // With a bubbleCD of 30, 29 elapsed seconds refuse and 30 pass. A refusal leaves the stamp
  // alone, so asking repeatedly doesn't lengthen the wait.
  if (Const_DataGetter::Data().bubbleCD > static_cast<float>(elapsed)) return false;
  it->second = now;
  return true;
}

bool DialogueDisplayOn() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  // Absent player data counts as switched off.
  return data && data->DialogueDisplay;
}

AiBase_Move* AiBase_Col::aiLogic() {
  // Looked up again whenever the kept reference no longer resolves; the result is null if the
  // object has no AiBase_Move.
  if (!_aiLogic.Resolve()) _aiLogic = GetComponent<AiBase_Move>();
  return _aiLogic.Resolve();
}

void AiBase_Col::Init() {
  bubbleShow = false;
  // A bubble that is still alive is kept, so a repeated Init spawns no second one; OnInit below
  // runs in either case and binds it to the current actor.
  if (!aiBubble.Resolve()) {
    engine::Transform* canvas = WordUIMgr::Ins()->transform();
    engine::Transform* spawned = PoolMgr::Ins()->Spawn("Bubble", canvas);
    aiBubble = spawned ? spawned->GetComponent<AiBubble>() : nullptr;
  }
  if (AiBubble* bubble = aiBubble.Resolve()) bubble->OnInit(aiLogic());
}

void AiBase_Col::SetCDTime(float cd) {
  m_TimeCD = cd;
  Cur_CDDownTime = cd;
}

void AiBase_Col::BeginRunCD(AiBubble::FinishAction action) {
  // With no live bubble the action is dropped without being called, here and in the other run
  // methods.
  if (AiBubble* bubble = aiBubble.Resolve()) bubble->BeginRunCD(m_TimeCD, aiLogic(), std::move(action));
}

void AiBase_Col::BeginRunCD(AiBubble::FinishAction action, float downTime, AiBubble::MiddleAction middleAction) {
  if (AiBubble* bubble = aiBubble.Resolve())
    bubble->BeginRunCD(m_TimeCD, aiLogic(), std::move(action), downTime, std::move(middleAction));
}

void AiBase_Col::BeginRunCD(AiBubble::FinishAction action, const std::vector<float>& downTime,
                            const std::vector<AiBubble::MiddleAction>& middleAction) {
  if (AiBubble* bubble = aiBubble.Resolve())
    bubble->BeginRunCD(m_TimeCD, aiLogic(), std::move(action), downTime, middleAction);
}

void AiBase_Col::BeginRunCD_vending(AiBubble::FinishAction action) {
  if (AiBubble* bubble = aiBubble.Resolve()) bubble->BeginRunCD_vending(m_TimeCD, aiLogic(), std::move(action));
}

void AiBase_Col::BeginRunCD_vending(AiBubble::FinishAction action, float downTime,
                                    AiBubble::MiddleAction middleAction) {
  if (AiBubble* bubble = aiBubble.Resolve())
    bubble->BeginRunCD_vending(m_TimeCD, aiLogic(), std::move(action), downTime, std::move(middleAction));
}

bool AiBase_Col::ShowBubble(BubbleType bubbleType, int roomID) {
  // Asked first, and a pass restamps the pair: a request then stopped by the switch, a missing
  // bubble or one already speaking has still used the pair's turn.
  if (!PassBubbleCooldown(bubbleType, roomID)) return false;
  AiBubble* bubble = aiBubble.Resolve();
  // A bubble that speaks is not talked over.
  if (!DialogueDisplayOn() || !bubble || bubble->bubbleShow) return false;
  AiBase_Move* ai = aiLogic();
  // Without an actor the review carries role 0.
  const EvaluationSave review(static_cast<int32_t>(bubbleType), engine::Random::Range(1, 4), ai ? ai->m_RoleID : 0,
                              roomID);
  return bubble->ShowBubble(bubbleType, review, roomID, ai);
}

bool AiBase_Col::ShowBubble2() {
  engine::Log::Info("排队满了");
  // Doesn't look at bubbleShow, unlike the two speech methods.
  AiBubble* bubble = aiBubble.Resolve();
  return bubble && bubble->ShowEmo(aiLogic());
}

void AiBase_Col::ShowBubble_Guide(const std::string& str) {
  AiBubble* bubble = aiBubble.Resolve();
  // Guide text skips the cool-down and leaves its stamps untouched; when blocked it is dropped,
  // not queued.
  if (!DialogueDisplayOn() || !bubble || bubble->bubbleShow) return;
  bubble->ShowBubble_Guide(str, aiLogic());
}

ENGINE_COMPONENT_DEFINE(AiBase_Col, engine::Component, "Tovik")

}  // namespace Tovik
