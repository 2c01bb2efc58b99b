/*
 * Runs the runway show: at the end of the runway a countdown starts, the judges give a verdict,
 * and the walker leaves with it. BeginCd sets two callbacks, one for the verdict moment and one
 * for the end, and they share the result through the walker's entry in walks_. Judge draws the
 * verdict and plays the effects, and EndofCD_shop counts a success and sends the walker out. The
 * state only drives the sign that offers the stage for unlocking.
 */
#include "facilities/TStage/TStage.hpp"

#include <memory>
#include <optional>

#include "engine/base/Random.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/TStage/TStageLvMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace Tovik {

namespace {

void Play(const engine::Ref<engine::ParticleSystem>& p) {
  if (engine::ParticleSystem* s = p.Resolve()) s->Play();
}

}  // namespace

void TStage::Init(RoomState state, int _index) {
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
  roomType = RoomType::T_Stage;
  RoomBase::Init(state, _index);
}

void TStage::SetState(RoomState state) {
  // Setting the same state again does nothing, so the sign is not shown or returned twice.
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock) {
    if (!waitOpen.Resolve()) WaitOpen::ShowForRoom(waitOpen, TagType::T_Stage, index, transform()->position());
  } else if (state == RoomState::_open) {
    WaitOpen::ReturnToPool(waitOpen);
  }
}

void TStage::UnlockRoom() {
  PlayerDataMgr::Ins()->UnlockTStageSave(-1);
  // The record is fetched again after the unlock, before the view and the path are brought up to
  // date.
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
  if (TStageLvCol* view = LevelView()) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(0);
}

void TStage::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* q = GetQueueLine(0)) q->ToCheckPos(ai);
}

TStageLvCol* TStage::LevelView() const { return TStageLvMgr::Ins()->View(index); }

bool TStage::Judge() {
  if (!T_StageSave) T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
  const int r = engine::Random::Range(0, 100);
  // With a rate of 70, draws 0 to 69 succeed and 70 to 99 fail. Without a save the rate is 0 and
  // the walk fails.
  succRate = Verdict(r, T_StageSave ? T_StageSave->succRate : 0);
  const int dissent = engine::Random::Range(0, 3);
  if (TStageLvCol* view = LevelView()) {
    for (int j = 0; j < 3; ++j) {
      // The one judge who disagrees shows the other sign.
      const bool yes = (j == dissent) != succRate;
      Play(yes ? view->succEff_O[static_cast<size_t>(j)] : view->failEff_X[static_cast<size_t>(j)]);
    }
    Play(succRate ? view->succEff : view->failEff);
  }
  return succRate;
}

void TStage::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  ai->SetPlayDir(AiDir::Down);
  if (TStageLvCol* view = LevelView()) view->ShowLight(true);
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  const engine::Ref<AiBase_Move> shell(ai);
  // The same shell may have walked before; its old verdict must go, or the end callback would use
  // it for this walk.
  VerdictOf(shell.handle()).reset();
  const engine::Ref<TStage> self(this);
  col->SetCDTime(Const_DataGetter::Data().TstageCD);
  col->BeginRunCD_vending(
      [self, shell](AiBase_Move* a) {
        TStage* r = self.Resolve();
        if (!r) return;
        // A walk too short for its verdict moment is judged at its end.
        std::optional<bool> verdict = r->VerdictOf(shell.handle());
        // Judging happens here only if no verdict is stored, because a second Judge would draw
        // anew and play the effects again.
        if (!verdict.has_value()) {
          verdict = r->Judge();
          r->VerdictOf(shell.handle()) = verdict;
        }
        r->EndofCD_shop(a, *verdict);
      },
      1.0f,
      [self, shell] {
        if (TStage* r = self.Resolve()) {
          const bool verdict = r->Judge();
          r->VerdictOf(shell.handle()) = verdict;
        }
      });
}

// Finds the walker's entry or adds an empty one. The reference is good only until the next entry
// is added, as the vector may then move, so callers use it at once or copy the value.
std::optional<bool>& TStage::VerdictOf(engine::Handle shell) {
  for (Walk& w : walks_)
    if (w.shell == shell) return w.verdict;
  return walks_.emplace_back(Walk{shell, std::nullopt}).verdict;
}

void TStage::EndofCD_shop(AiBase_Move* ai, bool success) {
  if (!ai) return;
  if (AiBase_Col* col = ai->GetAiBase_Col())
    col->ShowBubble(success ? BubbleType::Succeed_Tstage : BubbleType::Failed_Tstage, 0);
  // Success is counted here and not in Judge, so it counts when the walk ends.
  if (success) PlayerDataMgr::Ins()->SetVIPNum(-1);
  TStageLvCol* view = LevelView();
  if (view) view->ShowLight(false);
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
  if (view) view->ClearScores();
}

ENGINE_COMPONENT_DEFINE(TStage, RoomBase, "Tovik")

}  // namespace Tovik
