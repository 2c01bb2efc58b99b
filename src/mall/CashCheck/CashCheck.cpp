/*
 * Runs one counter from its unlocking to the customer's payment. Init and UnlockRoom settle the
 * open state and the save, and switch the scene models to match. Service starts when the path
 * calls BeginCd, which puts a countdown on the customer; its callback lands in EndofCD_shop, which
 * takes the payment and sends him to the path's exit.
 */
#include "mall/CashCheck/CashCheck.hpp"

#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/CashCheck/CashCheckLvMgr.hpp"
#include "mall/CashCheck/CashCheckQueue.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Rooms/RoomPay.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/CashCheckUpgrade.hpp"

namespace Tovik {

namespace {

constexpr int kLastCheckout = 2;

}  // namespace

void CashCheck::Init(RoomState state, int _index) {
  roomType = RoomType::CashCheck;
  beginCD = false;
  RoomBase::Init(state, _index);
  id = _index >= 0 && _index < CashCheckUpgrade_DataGetter::GetArrayLenth()
           ? CashCheckUpgrade_DataGetter::GetDataByIndex(_index).ID
           : _index + 1;
  cashCheckSave = PlayerDataMgr::Ins()->GetCashCheckSave(_index, -1);
  // Whatever state the caller passed, the save decides, so CashCheckMgr::Init passing _open to
  // each counter does not open a locked one.
  roomState = cashCheckSave ? RoomState::_open : RoomState::_lock;
  ShowModels();
}

void CashCheck::UnlockRoom() {
  roomState = RoomState::_open;
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  pd->UnlockCashCheckSave(id, index, -1);
  // Fetched again after the unlock, because the reference taken in Init was null for a locked
  // counter and ServiceTime reads its seconds from here.
  cashCheckSave = pd->GetCashCheckSave(index, -1);
  if (CashCheckLvCol* view = CashCheckLvMgr::Ins()->View(id - 1)) view->UnlockRoom();
  if (RoomPathBase* path = GetPath()) path->Init(index);
  // Counter 3 stops here: the effect positions below are for the checkouts, and ShowModels would
  // skip it too.
  if (index > kLastCheckout) return;
  PoolMgr::Ins()->Spawn("upEffx2", nullptr, engine::Vec3(index == 1 ? 13.93f : 20.19f, -1.02f, 35.0f));
  ShowModels();
}

void CashCheck::ShowModels() const {
  // The desk and queue models are the chapter scene's, one each for counters 0-2.
  if (index < 0 || index > kLastCheckout) return;
  ChapterSceneColl* scene = ChapterSceneColl::Ins();
  if (!scene) return;
  const bool open = roomState == RoomState::_open;
  for (const auto* models : {&scene->cashCheckmModel, &scene->cashCheckQuqeModel}) {
    if (static_cast<size_t>(index) >= models->size()) continue;
    if (engine::Object* model = (*models)[static_cast<size_t>(index)].Resolve()) model->SetActive(open);
  }
}

void CashCheck::UpdateRoomLevel() { PlayerDataMgr::Ins()->UpCashCheckSave(index, -1); }

bool CashCheck::CheckQueue(AiBase_Move* ai) {
  auto* line = dynamic_cast<CashCheckQueue*>(GetQueueLine(0));
  return line && line->CheckQueue(ai);
}

engine::BigInteger CashCheck::Revenue() {
  const SaveRef<CashCheckSave> first = PlayerDataMgr::Ins()->GetCashCheckSave(0, -1);
  return RoomRevenue(MallServices::Get().SkillBonusMgr_GetCashCheckRevenue, 0, "SkillBonusMgr_GetCashCheckRevenue",
                     first ? first->curRoomEarning : engine::BigInteger(0));
}

float CashCheck::ServiceTime() const {
  if (PlayerDataMgr::Ins()->GetCurGuideRate() == GuideStep::FirstSigninGame) return 3.0f;
  return cashCheckSave ? cashCheckSave->time : 0.0f;
}

void CashCheck::BeginCd(AiBase_Move* ai) {
  if (!ai) return;
  if (index <= kLastCheckout) ai->SetAiDir(AiDir::Up);
  beginCD = true;
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  // The callback goes through a Ref instead of capturing this, so a countdown that ends after the
  // counter is gone does nothing.
  engine::Ref<CashCheck> self(this);
  col->SetCDTime(ServiceTime());
  col->BeginRunCD([self](AiBase_Move* a) {
    if (CashCheck* counter = self.Resolve()) {
      // Cleared before EndofCD_shop, so whatever the payment and the exit trigger already sees the
      // counter as idle.
      counter->beginCD = false;
      counter->EndofCD_shop(a);
    }
  });
}

void CashCheck::EndofCD_shop(AiBase_Move* ai) {
  if (!ai) return;
  // The bound is 3 here, not 2, so a customer served at counter 3 would pay as well.
  if (index <= kLastCheckout + 1) PayServed(ai, Revenue(), false);
  if (RoomPathBase* path = GetPath()) path->ExitDoor(ai);
}

ENGINE_COMPONENT_DEFINE(CashCheck, RoomBase, "Tovik")

}  // namespace Tovik
