/*
 * Owns the chapter's vending machine from start to income. Init picks the room's starting state
 * from the number of shop rooms and the save, then prepares the model and, for a built machine,
 * the coin badge. A dispatcher kind registered during static initialisation forwards room calls
 * here, and these pass on to the machine or its path. Update counts time in the save record and
 * adds income to the badge, or straight to the saved pile when no badge resolves.
 */
#include "facilities/Vending/VendingMgr.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/math/Vector.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Vending/VendingGoldUI.hpp"
#include "facilities/Vending/VendingLevelMgr.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/ChapterSceneColl.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"

namespace Tovik {

namespace {

// The machine as the dispatcher sees a kind: one room, index ignored.
class VendingKind : public RoomKindMgr {
 public:
  void Init() override { VendingMgr::Ins()->Init(); }
  bool MoveTo_Room(int index, AiBase_Move* ai) override { return VendingMgr::Ins()->GoIntoRoom(index, ai); }
  void CheckQueueLine(int index, AiBase_Move* ai) override { VendingMgr::Ins()->CheckQueueLine(index, ai); }
  void Prepare_OutRoom(int index) override { VendingMgr::Ins()->FristAiQueueGoToRoom(index); }
  void UnlockRoom(int) override { VendingMgr::Ins()->UnlockRoom(); }
  void UpdateRoomLevel(int) override { VendingMgr::Ins()->UpdateRoomLevel(); }
  void UnlockRoomSit(int) override { VendingMgr::Ins()->UnlockRoomSit(); }
  void SetWaitOpen(int) override { VendingMgr::Ins()->SetWaitOpen(); }
  RoomBase* GetRoom(int index) override { return index == 0 ? VendingMgr::Ins()->room.Resolve() : nullptr; }
};

const bool kRegistered = [] {
  RoomKinds::Register(RoomType::vending, [] {
    static VendingKind kind;
    return &kind;
  });
  // The services are copied, one entry is filled in, and the whole is assigned back, so entries
  // installed by others are kept. The entry looks the badge up at each call and does nothing when
  // there is none.
  MallServices parts = MallServices::Get();
  parts.VendingGoldUI_ReceiveGold = [] {
    if (VendingGoldUI* badge = VendingMgr::Ins()->goldUI.Resolve()) badge->ReceiveGold();
  };
  MallServices::Get() = parts;
  return true;
}();

const engine::Vec3 kUnlockBadgeAt(-7.0f, 2.0f, -12.56f);

engine::Transform* ChapterRoot() {
  ChapterSceneColl* scene = ChapterSceneColl::Ins();
  return scene ? scene->transform() : nullptr;
}

int ShopRooms() {
  const auto shops = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  return shops ? static_cast<int>(shops->size()) : 0;
}

// The save must not be null, since the fallback reads ShopIncome from it; Update checks this
// first. The warning is logged once, because the fallback may be reached again at every payment.
engine::BigInteger Revenue(const SaveRef<VendingMachineSave>& save) {
  if (const auto& part = MallServices::Get().SkillBonusMgr_GetVendingRevenue) return part();
  static bool logged = false;
  if (!logged) {
    logged = true;
    engine::Log::Warning("SkillBonusMgr_GetVendingRevenue is not installed: the saved income is piled");
  }
  return save->ShopIncome;
}

}  // namespace

// The shop count outranks the save: 4 shop rooms give _lock even with a save, while 5 give _open
// with one and _waitUnlock without.
RoomState VendingMgr::StartState(int shopRooms, bool saved) {
  if (shopRooms < kShopRoomsToOpen) return RoomState::_lock;
  return saved ? RoomState::_open : RoomState::_waitUnlock;
}

// The vectors are static, so the returned pointer stays valid after the call.
const engine::Vec3* VendingMgr::BadgeLocalPosition(int chapter) {
  static const engine::Vec3 kChapter1(-26.95f, -0.22f, -30.25f);
  static const engine::Vec3 kChapter2(-27.35f, -0.22f, -28.19f);
  if (chapter == 1) return &kChapter1;
  if (chapter == 2) return &kChapter2;
  return nullptr;
}

void VendingMgr::Init() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  vendingMachineSave = pd->GetVendingMachineData(-1);
  engine::Transform* t = transform();
  room = t->childCount() > 0 ? t->GetChild(0)->object()->GetComponent<VendingMachine>() : nullptr;
  // The room reference is set and the room initialised before VendingLevelMgr's OnInit, because
  // the view copies that reference on its first run and does not fetch it again.
  if (VendingMachine* r = room.Resolve()) r->Init(StartState(ShopRooms(), vendingMachineSave != nullptr), 0);
  VendingLevelMgr::Ins()->OnInit();
  if (vendingMachineSave) MakeBadge(false);
}

VendingGoldUI* VendingMgr::MakeBadge(bool atUnlock) {
  // One badge per chapter scene: a second unlock keeps the one it has.
  if (VendingGoldUI* badge = goldUI.Resolve()) {
    badge->OnStart();
    return badge;
  }
  engine::Transform* made = AssetMgr::Ins()->LoadGameobj("VendingGoldUI");
  VendingGoldUI* badge = made ? made->GetComponent<VendingGoldUI>() : nullptr;
  // The caller needs no badge to go on: with goldUI unset, Update adds the income to the save
  // record itself.
  if (!badge) {
    engine::Log::Error("VendingGoldUI is missing: the machine's income piles unseen");
    return nullptr;
  }
  engine::Transform* root = ChapterRoot();
  // The two cases place the badge in opposite order. At an unlock the position is set first and
  // the parent after it; at the chapter's start the parent comes first, because BadgeLocalPosition
  // is relative to the chapter root.
  if (atUnlock) {
    made->SetPosition(kUnlockBadgeAt);
    if (root) made->SetParent(root, true);
  } else {
    if (root) made->SetParent(root, false);
    if (const engine::Vec3* at = BadgeLocalPosition(PlayerDataMgr::Ins()->GetGameChaperId()))
      made->SetLocalPosition(*at);
  }
  goldUI = badge;
  badge->OnStart();
  return badge;
}

void VendingMgr::UnlockRoom() {
  if (VendingMachine* r = room.Resolve()) {
    r->SetState(RoomState::_open);
    r->UnlockRoom();
  }
  // The record fetched at Init may have been null, and Update earns nothing while it is. Fetching
  // it here starts the income, and the badge is made only if there is a record.
  vendingMachineSave = PlayerDataMgr::Ins()->GetVendingMachineData(-1);
  if (vendingMachineSave) MakeBadge(true);
}

void VendingMgr::SetWaitOpen() {
  if (VendingMachine* r = room.Resolve()) r->SetState(RoomState::_waitUnlock);
}

void VendingMgr::UpdateRoomLevel() {
  if (VendingMachine* r = room.Resolve()) r->UpdateRoomLevel();
}

void VendingMgr::UnlockRoomSit() {
  if (VendingMachine* r = room.Resolve()) {
    r->UnlockSit();
    r->Prepare_OutRoom();
  }
}

void VendingMgr::CheckQueueLine(int, AiBase_Move* ai) {
  if (VendingMachine* r = room.Resolve()) r->CheckQueueLine(ai);
}

// The vacancy is tested before the customer is changed, so a false result leaves his room index
// and type as they were.
bool VendingMgr::EnterDoor(int index, AiBase_Move* ai) {
  VendingMachine* r = room.Resolve();
  RoomPathBase* path = r ? r->GetPath() : nullptr;
  if (!path || !ai || path->GetVacancyCount() <= 0) return false;
  ai->SetRoomIndex(index);
  ai->SetRoomType(RoomType::vending);
  path->EnterDoor(ai);
  return true;
}

void VendingMgr::FristAiQueueGoToRoom(int roomIndex) {
  if (VendingMachine* r = room.Resolve()) r->FristAiQueueGoToRoom(roomIndex);
}

void VendingMgr::Update() {
  if (!vendingMachineSave) return;
  // The timer lives in the save record, not in this component. One call pays at most once: with a
  // threshold of 10, a step of 25 still gives a single income.
  vendingMachineSave->incomeDownTime += engine::Time::deltaTime();
  if (vendingMachineSave->incomeDownTime < static_cast<float>(Const_DataGetter::Data().vendingIncomeTime)) return;
  const engine::BigInteger income = Revenue(vendingMachineSave);
  // Time past the threshold is dropped.
  vendingMachineSave->incomeDownTime = 0;
  // Both branches raise ShopSavedIncome; going through the badge also makes a hidden one visible.
  if (VendingGoldUI* badge = goldUI.Resolve())
    badge->AddGold(income);
  else
    vendingMachineSave->ShopSavedIncome += income;
}

ENGINE_COMPONENT_DEFINE(VendingMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(VendingMgr)

}  // namespace Tovik
