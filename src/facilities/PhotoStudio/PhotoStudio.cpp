/*
 * Takes a customer through one photo and gives the studio its answers to building, upgrades and
 * seat purchases. The path calls BeginCd once he sits; that poses him, notes the sitting in
 * sittings_ and starts the countdown, whose callbacks fire the flash and then EndofCD_shop. The
 * latter pays, shows the bubble and hands him back to the path for the walk out. Level, countdown
 * time and earnings come from rommSave, which is null until the studio has a save record, so the
 * code here falls back to zero without it.
 */
#include "facilities/PhotoStudio/PhotoStudio.hpp"

#include "engine/math/Quat.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/PhotoStudio/PhotoStudioLvMgr.hpp"
#include "facilities/PhotoStudio/PhotoStudioPath.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/ListedAi.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomPay.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// Added to the marker's position in world axes, so turning a marker does not turn the offset.
const engine::Vec3 kFlashOffset(-0.26f, 1.94f, 0.46f);

}  // namespace

// Tested from the top down: level 39 gives pose1, 40 and 79 give pose2, 80 gives pose3.
AiState PhotoStudio::PoseFor(int roomLevel) {
  if (roomLevel >= 80) return AiState::pose3;
  return roomLevel >= 40 ? AiState::pose2 : AiState::pose1;
}

void PhotoStudio::Init(RoomState state, int _index) {
  rommSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
  roomType = RoomType::PhotoStudio;
  RoomBase::Init(state, _index);
  id = 1;
}

// Repeating the current state does nothing, so a second _waitUnlock does not ask for another sign.
// States other than _waitUnlock and _open leave the sign as it is.
void PhotoStudio::SetState(RoomState state) {
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock)
    WaitOpen::ShowForRoom(waitOpen, TagType::PhotoStudio, index, transform()->position());
  else if (state == RoomState::_open)
    WaitOpen::ReturnToPool(waitOpen);
}

void PhotoStudio::UnlockRoom() {
  // Taken again before the path is set up: the path reads its seat count from rommSave, and Init
  // may have run when no record existed.
  rommSave = PlayerDataMgr::Ins()->GetPhotoStudioData(-1);
  if (PhotoStudioLvCol* view = photoStudioLvCol()) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(0);
}

void PhotoStudio::UpdateRoomLevel() {
  if (PhotoStudioLvCol* view = photoStudioLvCol()) view->UpdateRoom();
}

// The view and the base are alternatives: the view already calls the path's UnlockSit for each
// marker it turns on.
void PhotoStudio::UnlockSit() {
  // The view shows the bought seat and adds it to the path.
  if (PhotoStudioLvCol* view = photoStudioLvCol())
    view->UnlockSit();
  else
    RoomBase::UnlockSit();
}

void PhotoStudio::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
}

PhotoStudioLvCol* PhotoStudio::photoStudioLvCol() const { return PhotoStudioLvMgr::Ins()->View(); }

void PhotoStudio::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  ai->SetPlayDir(AiDir::Right);
  ai->SetAiState(PoseFor(rommSave ? rommSave->roomLevel : 0));
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  col->SetCDTime(rommSave ? rommSave->curTime : 0.0f);
  const engine::Ref<PhotoStudio> self(this);
  const engine::Ref<AiBase_Move> shell(ai);
  Sitting* sitting = SittingOf(shell.handle());
  // A shell seen before overwrites its old entry, so the list grows with the number of distinct
  // shells, not with the number of photos. The entry is filled before the countdown starts,
  // because the flash callback looks it up.
  if (!sitting) sitting = &sittings_.emplace_back();
  *sitting = {shell.handle(), ListedAi::Of(ai), ai->queueIndex};
  col->BeginRunCD(
      [self](AiBase_Move* a) {
        if (PhotoStudio* r = self.Resolve()) r->EndofCD_shop(a);
      },
      kFlashAt,
      [self, shell] {
        // The flash belongs to this sitting: a shell spawned again since gets none.
        PhotoStudio* r = self.Resolve();
        const Sitting* s = r ? r->SittingOf(shell.handle()) : nullptr;
        if (s && s->who.Get()) r->ShowFlash(s->seat);
      });
}

// The pointer goes into the vector and may dangle once an entry is added, so use it at once and
// don't keep it.
PhotoStudio::Sitting* PhotoStudio::SittingOf(engine::Handle shell) {
  for (Sitting& s : sittings_)
    if (s.shell == shell) return &s;
  return nullptr;
}

// The seat is checked against the view's markers, since that list can be shorter than the range of
// seat numbers.
void PhotoStudio::ShowFlash(int seat) {
  const PhotoStudioLvCol* view = photoStudioLvCol();
  if (!view || seat < 0 || static_cast<size_t>(seat) >= view->SitList.size()) return;
  const engine::Object* marker = view->SitList[static_cast<size_t>(seat)].Resolve();
  if (!marker) return;
  PoolMgr::Ins()->Spawn("photo_lv1_Light", nullptr, marker->transform()->position() + kFlashOffset,
                        engine::Quat::Euler(0, 90, 0));
}

// Pays first and sends him to the door last, so the gold effect and the bubble are started while
// he is still at his seat. Without the bonus service byIndex stays empty, and the save's
// curRoomEarning is passed along in either case.
void PhotoStudio::EndofCD_shop(AiBase_Move* ai) {
  if (!ai) return;
  const std::function<engine::BigInteger()> part = MallServices::Get().SkillBonusMgr_GetPhotoStudioRevenue;
  std::function<engine::BigInteger(int)> byIndex;
  // By reference: the call below is done before part goes, and the closure fits the function's buffer.
  if (part) byIndex = [&part](int) { return part(); };
  const engine::BigInteger revenue = RoomRevenue(byIndex, 0, "SkillBonusMgr_GetPhotoStudioRevenue",
                                                 rommSave ? rommSave->curRoomEarning : engine::BigInteger(0));
  const engine::BigInteger gold = ServedGold(ai, revenue, true);
  EffectMgr::Ins()->PlayShoppingGoldEff(0, ai->uiPos.Resolve(), gold);
  if (AiBase_Col* col = ai->GetAiBase_Col()) col->ShowBubble(BubbleType::Succeed_Photoe, id);
  if (auto* path = dynamic_cast<PhotoStudioPath*>(GetPath())) path->ExitDoor(ai, false);
}

ENGINE_COMPONENT_DEFINE(PhotoStudio, RoomBase, "Tovik")

}  // namespace Tovik
