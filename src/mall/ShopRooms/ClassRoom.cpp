#include "mall/ShopRooms/ClassRoom.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/ShopRooms/ClassRoomPath.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/TouchAd.hpp"

namespace Tovik {

namespace {

int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

// A table array's entry, or the fallback when the row is short.
template <class T>
T Entry(const std::optional<std::vector<T>>& arr, size_t i, T fallback) {
  return arr && i < arr->size() ? (*arr)[i] : fallback;
}

void SetShown(const engine::Ref<engine::Transform>& t, bool on) {
  if (engine::Transform* tr = t.Resolve()) tr->object()->SetActive(on);
}

// The customer's serving clip by the room's id: chapter 1, then chapter 2
// (stop: leave the clip as it is).
AiState ServeState(int chapter, int id, bool lieSeat) {
  if (chapter == 1) {
    static constexpr AiState k[] = {AiState::coffee,   AiState::clothing, AiState::Bag,
                                    AiState::clothing, AiState::shoe,     AiState::Bag,
                                    AiState::makeup,   AiState::perfume,  AiState::jewelrystore};
    return id >= 1 && id <= 9 ? k[id - 1] : AiState::stop;
  }
  switch (id) {
    case 1:
      return AiState::Jewelrystore2;
    case 2:
      return AiState::makeup;
    case 3:
      return AiState::hair;
    case 4:
      return AiState::clothing2;
    case 5:
      return AiState::shoe;
    case 6:
      return AiState::Bag;
    case 8:
      return AiState::Manicure;
    case 9:
      return lieSeat ? AiState::Lie : AiState::sit;
    default:
      return AiState::stop;
  }
}

// Out through the shop path (another kind of path: its own exit).
void ExitVia(RoomPathBase* path, AiBase_Move* ai, bool succ) {
  if (auto* shop = dynamic_cast<ClassRoomPath*>(path))
    shop->ExitDoor(ai, succ);
  else if (path)
    path->ExitDoor(ai);
}

}  // namespace

engine::BigInteger ShopRoomPay(engine::BigInteger gold, const ShopPayFactors& f, float& addRevenue) {
  if (f.celebrating) gold = GlobalFunction::Multiplication(gold, (100.0f - f.celebrationCoe) * 0.01f);
  if (f.superTourist) {
    gold = gold * engine::BigInteger(2);
    gold = GlobalFunction::Multiplication(gold, f.skill4 * 0.01f + 1.0f);
  }
  if (f.isMonster) {
    if (addRevenue <= 0) addRevenue = 1;
    gold = GlobalFunction::Multiplication(gold, addRevenue);
  }
  return gold;
}

std::vector<int> ShopRoomNewLook(int chapter, int id) {
  switch (id) {
    case 3:
      return {0, 1};
    case 4:
      return {2};
    case 5:
      return {3};
    case 6:
      return {4};
    case 9:
      return chapter == 1 ? std::vector<int>{5} : std::vector<int>{};
    default:
      return {};
  }
}

bool ShopRoomRollWins(bool addSpeed, float prob, int r) { return addSpeed || prob >= static_cast<float>(r); }

void ClassRoom::Init(RoomState state, int _index) {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const auto all = pd->GetAllClassRoomData(-1);
  if (all && _index >= 0 && static_cast<size_t>(_index) < all->size())
    shopRommSave = pd->GetClassRoomData_toIndex(_index, -1);
  roomType = RoomType::ShopRoom;
  RoomBase::Init(state, _index);
  id = _index + 1;
}

void ClassRoom::SetState(RoomState state) {
  if (state == roomState) return;
  roomState = state;
}

void ClassRoom::UnlockRoom() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const auto all = pd->GetAllClassRoomData(-1);
  if (all && index >= 0 && static_cast<size_t>(index) < all->size())
    shopRommSave = pd->GetClassRoomData_toIndex(index, -1);
  if (RoomPathBase* path = GetPath()) path->Init(index);
}

void ClassRoom::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
}

bool ClassRoom::SeatOk(const AiBase_Move* ai) const {
  return ai && ai->queueIndex >= 0 && ai->queueIndex < static_cast<int>(std::size(isSucc));
}

engine::BigInteger ClassRoom::Revenue() const {
  const auto& part = MallServices::Get().SkillBonusMgr_GetShopRoomRevenue;
  if (part) return part(id);
  static bool logged = false;
  if (!logged) engine::Log::Warning("SkillBonusMgr_GetShopRoomRevenue is empty: the saved earning is paid");
  logged = true;
  return shopRommSave ? shopRommSave->curRoomEarning : engine::BigInteger(0);
}

float ClassRoom::ShoppingProb() const {
  const auto& part = MallServices::Get().SkillBonusMgr_GetShoppingProb;
  if (part) return part(id);
  static bool logged = false;
  if (!logged) engine::Log::Warning("SkillBonusMgr_GetShoppingProb is empty: the saved success rate is rolled");
  logged = true;
  return shopRommSave ? shopRommSave->successRate : 0.0f;
}

void ClassRoom::BeginCd(AiBase_Move* ai) {
  if (!ai || !shopRommSave) return;
  ai->SetAiDir(AiDir::Up);
  const int chapter = CurChapter();
  const ClassRoomBasic_PropertyBase& row = ClassRoomBasic_DataGetter::GetDataByID(id);
  const int level = shopRommSave->roomLevel;
  const bool pastChange1 = level >= Entry(row.ChairChangeLv, 1, INT32_MAX);
  const AiState state = ServeState(chapter, shopRommSave->id, pastChange1);
  if (state != AiState::stop) ai->SetAiAnimator(state);
  if ((chapter == 1 && (index == 0 || index == 6 || index == 8)) ||
      (chapter == 2 && (index == 1 || index == 7 || index == 8)))
    SetShown(ai->uiPos, false);
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  engine::Ref<AiBase_Move> who(ai);
  engine::Ref<ClassRoom> self(this);
  col->SetCDTime(shopRommSave->curTime);
  col->BeginRunCD(
      [self](AiBase_Move* a) {
        if (ClassRoom* room = self.Resolve()) room->EndofCD_shop(a);
      },
      2.0f,
      [self, who] {
        ClassRoom* room = self.Resolve();
        AiBase_Move* a = who.Resolve();
        if (room && a) room->RollSuccess(a);
      });
}

void ClassRoom::RollSuccess(AiBase_Move* ai) {
  if (!SeatOk(ai)) return;
  const bool addSpeed = PlayerDataMgr::Ins()->CheckAddSpeed(-1);
  // The chance is asked only when the speed-up does not decide it.
  const bool win = addSpeed || ShopRoomRollWins(false, ShoppingProb(), engine::Random::Range(0, 100));
  isSucc[ai->queueIndex] = win;
  if (win) return;
  if (AiBase_Col* col = ai->GetAiBase_Col())
    if (AiBubble* bubble = col->GetBubble()) bubble->ShowRedCDImg();
  if (engine::Transform* head = ai->uiPos.Resolve()) PoolMgr::Ins()->Spawn("gouwushibai", nullptr, head->position());
}

void ClassRoom::EndofCD_shop(AiBase_Move* ai) {
  if (!SeatOk(ai)) return;
  SetShown(ai->uiPos, true);
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const ClassRoomBasic_PropertyBase& row = ClassRoomBasic_DataGetter::GetDataByID(id);
  AiBase_Col* col = ai->GetAiBase_Col();
  RoomPathBase* path = GetPath();
  if (isSucc[ai->queueIndex]) {
    ShopPayFactors f;
    f.celebrating = pd->CheckUpRevenue(-1);
    if (f.celebrating) f.celebrationCoe = Entry(TouchAd_DataGetter::GetDataByID(3).RweardNumCoe, 1, 0.0f);
    f.superTourist = ai->superTourist;
    if (f.superTourist) f.skill4 = pd->GetSkillBonusCount(TechType::skill4);
    f.isMonster = ai->isMonster;
    const engine::BigInteger gold = ShopRoomPay(Revenue(), f, ai->addRevenue);
    EffectMgr::Ins()->PlayShoppingGoldEff(index, ai->uiPos.Resolve(), gold);
    if (Entry(row.prommoteID, 0, 0) > 0) {
      const auto& ids = *row.prommoteID;
      ai->m_RoleID = ids[engine::Random::Range(0, static_cast<int32_t>(ids.size()))];
      pd->AddPictorialBookCar_exp(ai->m_RoleID, 1);
    }
    if (col) col->ShowBubble(static_cast<BubbleType>(17 + 2 * index), id);
    ExitVia(path, ai, true);
    shopRommSave->succNum += 1;
    for (int part : ShopRoomNewLook(CurChapter(), shopRommSave->id)) {
      ai->SetBody(part);
      PoolMgr::Ins()->Spawn("roomupgrade_eff_N", nullptr, ai->transform()->position());
    }
  } else {
    if (col) col->ShowBubble(static_cast<BubbleType>(18 + 2 * index), id);
    ai->VisitedAllStoresFaill();
    ExitVia(path, ai, false);
  }
}

}  // namespace Tovik
