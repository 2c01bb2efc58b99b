/*
 * Runs a shop room from its construction sign to its sales. Init and UnlockRoom bind the room to
 * its save record and place a worker figure. A sale starts in BeginCd, which dresses the customer
 * and seat and starts a countdown; its callbacks reach RollSuccess shortly before the end and
 * EndofCD_shop at the end, by way of EndDance in the dance room. The two steps share isSucc,
 * indexed by the customer's queueIndex, while the props to put away are remembered on the
 * customer. The furniture belongs to ClassRoomLvCol, looked up by room index.
 */
#include "mall/ShopRooms/ClassRoom.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "mall/Actors/AiBubble.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/Actors/WorkerBase_Col.hpp"
#include "mall/Actors/YogaCol.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "mall/ShopRooms/ClassRoomLvCol.hpp"
#include "mall/ShopRooms/ClassRoomLvMgr.hpp"
#include "mall/ShopRooms/ClassRoomPath.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/TouchAd.hpp"
#include "tables/gen/Worker.hpp"

namespace Tovik {

namespace {

int CurChapter() {
  // Without loaded player data the chapter counts as 1.
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

// A table array's entry, or the fallback when the row is short.
template <class T>
T Entry(const std::optional<std::vector<T>>& arr, size_t i, T fallback) {
  // An array the row leaves out altogether also gives the fallback.
  return arr && i < arr->size() ? (*arr)[i] : fallback;
}

void SetShown(const engine::Ref<engine::Transform>& t, bool on) {
  if (engine::Transform* tr = t.Resolve()) tr->object()->SetActive(on);
}

// The coffee props' places by object name.
struct CafeSpot {
  const char* name;
  engine::Vec3 local;
};
constexpr CafeSpot kCafeSpots[] = {
    {"lv1", {-4.134f, -1.927f, -3.475f}}, {"lv2", {-4.13f, -1.91f, -2.66f}}, {"lv3", {-4.1f, -1.83f, -1.85f}},
    {"lv4", {-4.12f, -1.83f, -1.13f}},    {"lv5", {-4.14f, -1.83f, -0.39f}}, {"lv6", {-4.04f, -1.1f, -3.67f}},
    {"lv7", {-4.05f, -1.11f, -2.9f}},     {"lv8", {-4.06f, -1.11f, -2.15f}}, {"lv9", {-4.11f, -1.13f, -1.36f}},
    {"lv10", {-4.12f, -1.15f, -0.37f}},
};

// The count of coffee props a room level offers: a tenth of it, 9 at 100-109.
int CafeChoices(int level) { return level >= 100 && level <= 109 ? 9 : level / 10; }

const engine::Vec3 kWorkerScale{1.0f, 1.2f, 1.0f};
const engine::Vec3 kWorkerTurn{0.0f, -45.0f, 0.0f};

// The customer's serving clip by the room's id: chapter 1, then chapter 2
// (stop: leave the clip as it is).
AiState ServeState(int chapter, int id, bool lieSeat) {
  // An id outside the chapter's list gives stop. In chapter 2 that includes 7, as the dance room
  // is sent to BeginDance before a clip is looked up.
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
  // A celebrationCoe of 0, which is also what EndofCD_shop passes when the table entry is absent,
  // makes the factor 1 and leaves the gold unchanged.
  if (f.celebrating) gold = GlobalFunction::Multiplication(gold, (100.0f - f.celebrationCoe) * 0.01f);
  if (f.superTourist) {
    gold = gold * engine::BigInteger(2);
    // Applied to the doubled gold: with skill4 at 50, 100 gold becomes 200 and then 300.
    gold = GlobalFunction::Multiplication(gold, f.skill4 * 0.01f + 1.0f);
  }
  if (f.isMonster) {
    // addRevenue is the customer's own field, passed by reference, so the corrected 1 stays with
    // him after the sale.
    if (addRevenue <= 0) addRevenue = 1;
    gold = GlobalFunction::Multiplication(gold, addRevenue);
  }
  return gold;
}

std::span<const int> ShopRoomNewLookParts(int chapter, int id) {
  // Static because the returned spans point into it after the call ends. Each entry equals its own
  // position, so {kParts + 2, 1} is the list holding just part 2, and id 3 gets parts 0 and 1.
  static constexpr int kParts[] = {0, 1, 2, 3, 4, 5};
  switch (id) {
    case 3:
      return {kParts + 0, 2};
    case 4:
      return {kParts + 2, 1};
    case 5:
      return {kParts + 3, 1};
    case 6:
      return {kParts + 4, 1};
    case 9:
      return chapter == 1 ? std::span<const int>{kParts + 5, 1} : std::span<const int>{};
    default:
      return {};
  }
}

std::vector<int> ShopRoomNewLook(int chapter, int id) {
  const std::span<const int> parts = ShopRoomNewLookParts(chapter, id);
  return {parts.begin(), parts.end()};
}

// Equality wins: with prob 30 a roll of 30 still succeeds and 31 fails.
bool ShopRoomRollWins(bool addSpeed, float prob, int r) { return addSpeed || prob >= static_cast<float>(r); }

void ClassRoom::Init(RoomState state, int _index) {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const auto all = pd->GetAllClassRoomData(-1);
  // The save list can be shorter than the room's position; shopRommSave then stays as it was, and
  // the worker step below is skipped if it is null.
  if (all && _index >= 0 && static_cast<size_t>(_index) < all->size())
    shopRommSave = pd->GetClassRoomData_toIndex(_index, -1);
  roomType = RoomType::ShopRoom;
  // The worker and coffee steps below read index, which this method does not assign itself, so the
  // base call has to stay ahead of them.
  RoomBase::Init(state, _index);
  // Table rows are keyed from 1 while rooms count from 0: room 0 reads row 1.
  id = _index + 1;
  if (shopRommSave) {
    // A missing worker record and one at level 0 both mean that nobody is hired, so the
    // placeholder waiter stands in.
    if (!shopRommSave->worker || shopRommSave->worker->lv <= 0)
      CreateWorker();
    else
      UnlockWorker();
  }
  // The coffee lists are filled by ClassRoomLvCol::BuildFurniture. While they are still empty this
  // loop does nothing.
  if (CurChapter() == 1 && index == 0)
    for (const auto& seat : cafe)
      for (const auto& prop : seat) SetCafePos(prop.Resolve());
}

void ClassRoom::SetState(RoomState state) {
  // A repeated state stops here, so the sign is not requested or returned a second time.
  if (state == roomState) return;
  roomState = state;
  if (state == RoomState::_waitUnlock)
    WaitOpen::ShowForRoom(waitOpen, TagType::ShopRoom, index, transform()->position());
  else if (state == RoomState::_open)
    WaitOpen::ReturnToPool(waitOpen);
}

void ClassRoom::UnlockRoom() {
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const auto all = pd->GetAllClassRoomData(-1);
  // Read again because Init may have run before the list held this room.
  if (all && index >= 0 && static_cast<size_t>(index) < all->size())
    shopRommSave = pd->GetClassRoomData_toIndex(index, -1);
  if (ClassRoomLvCol* view = shopLevelCol()) view->UnlockRoom();
  // Comes before CreateWorker, which takes the worker's position and walk points from the path.
  if (RoomPathBase* path = GetPath()) path->Init(index);
  CreateWorker();
}

void ClassRoom::UpdateRoomLevel() {
  if (ClassRoomLvCol* view = shopLevelCol()) view->UpdateRoom();
}

void ClassRoom::UnlockSit() {
  if (ClassRoomLvCol* view = shopLevelCol()) view->UnlockSit();
}

void ClassRoom::UpWorker() {
  if (ClassRoomLvCol* view = shopLevelCol()) view->UpWorker();
}

// Looked up at each call and may be null, so callers test the result before using it.
ClassRoomLvCol* ClassRoom::shopLevelCol() const { return ClassRoomLvMgr::ViewOf(index); }

WorkerBase_Col* ClassRoom::GetWorker() const { return worker.Resolve(); }

int ClassRoom::ChangeLevel(size_t entry) const {
  // A missing threshold becomes INT32_MAX, so a "level >= threshold" test fails and the room keeps
  // its earlier look.
  return Entry(ClassRoomBasic_DataGetter::GetDataByID(id).ChairChangeLv, entry, INT32_MAX);
}

void ClassRoom::SetCafePos(engine::Transform* prop) {
  if (!prop) return;
  // A prop whose name is not in the table keeps its present position.
  for (const CafeSpot& spot : kCafeSpots)
    if (prop->object()->name == spot.name) prop->SetLocalPosition(spot.local);
}

void ClassRoom::DropWorker() {
  if (WorkerBase_Col* old = worker.Resolve()) {
    // His bubble is pooled apart from him: it goes back rather than stay behind.
    AiBase_Col* col = old->GetAiBase_Col();
    if (AiBubble* bubble = col ? col->GetBubble() : nullptr) PoolMgr::Ins()->Despawn(bubble->transform());
    engine::Destroy(old->object());
  }
  // Cleared in every case, so GetWorker gives null until MakeWorker has stored a new figure.
  worker = nullptr;
}

// Returns false only when the shell or its WorkerBase_Col is missing, and then leaves worker
// untouched. A missing model still gives true, with a figure that has no model. Callers run
// DropWorker first, because this overwrites the reference without removing the old figure.
bool ClassRoom::MakeWorker(const std::string& modelName) {
  ClassRoomLvCol* view = shopLevelCol();
  engine::Transform* holder = view && view->transform()->childCount() > 3 ? view->transform()->GetChild(3) : nullptr;
  engine::Transform* shell = AssetMgr::Ins()->LoadGameobj("WorkerBase");
  WorkerBase_Col* w = shell ? shell->GetComponent<WorkerBase_Col>() : nullptr;
  if (!w) {
    // A shell without the component would otherwise stay in the scene with nothing referring to
    // it.
    if (shell) engine::Destroy(shell->object());
    return false;
  }
  worker = w;
  shell->SetParent(holder, false);
  engine::Transform* model = AssetMgr::Ins()->LoadGameobj(modelName);
  if (model) {
    model->SetParent(shell, false);
    model->SetLocalPosition(engine::Vec3::zero);
  }
  w->Init(model, nullptr);
  if (model) {
    model->SetLocalEulerAngles(kWorkerTurn);
    model->SetLocalScale(kWorkerScale);
  }
  if (RoomPathBase* path = GetPath()) w->SetWalkPath(path->waiterWalkPosArr);
  return true;
}

void ClassRoom::CreateWorker() {
  // A room rebuilt after its start keeps one figure.
  DropWorker();
  // The model name counts from 1: index 2 loads "waiter03".
  if (!MakeWorker("waiter0" + std::to_string(index + 1))) return;
  WorkerBase_Col* w = worker.Resolve();
  w->SetAiDir(AiDir::Down);
  w->SetAiAnimator(AiState::stop);
  // workerPos is read through ClassRoomPath; with another kind of path the figure stays where its
  // holder puts it.
  auto* path = dynamic_cast<ClassRoomPath*>(GetPath());
  if (const engine::Transform* at = path ? path->workerPos.Resolve() : nullptr)
    w->transform()->SetPosition(at->position());
}

// Differs from CreateWorker in taking the model from the Worker table by room id and in playing an
// effect 1.5 above the worker's spot. Init comes here too for a worker hired earlier, so the
// effect also plays when such a room is set up.
void ClassRoom::UnlockWorker() {
  DropWorker();
  if (!MakeWorker(Worker_DataGetter::GetDataByID(id).ModelNae)) return;
  WorkerBase_Col* w = worker.Resolve();
  auto* path = dynamic_cast<ClassRoomPath*>(GetPath());
  if (const engine::Transform* at = path ? path->workerPos.Resolve() : nullptr) {
    PoolMgr::Ins()->Spawn("upEff", nullptr, at->position() + engine::Vec3(0, 1.5f, 0));
    w->transform()->SetPosition(at->position());
  }
  w->SetAiDir(AiDir::Down);
  w->SetAiAnimator(AiState::stop);
}

void ClassRoom::CheckQueueLine(AiBase_Move* ai) {
  if (QueueLineBase* line = GetQueueLine(0)) line->ToCheckPos(ai);
}

bool ClassRoom::SeatOk(const AiBase_Move* ai) const {
  // isSucc has ten entries, so seats 0 to 9 pass. RollSuccess and EndofCD_shop index the array
  // only after this test.
  return ai && ai->queueIndex >= 0 && ai->queueIndex < static_cast<int>(std::size(isSucc));
}

engine::BigInteger ClassRoom::Revenue() const {
  const auto& part = MallServices::Get().SkillBonusMgr_GetShopRoomRevenue;
  if (part) return part(id);
  // A function static is shared by all shop rooms, so the warning appears once per run and not
  // once per room.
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
  // StartCountdown and BeginDance use shopRommSave without a test of their own and rely on this
  // one.
  if (!ai || !shopRommSave) return;
  ai->SetAiDir(AiDir::Up);
  const int chapter = CurChapter();
  const int level = shopRommSave->roomLevel;
  const bool pastChange1 = level >= ChangeLevel(1);
  // The dance room leaves early because BeginDance swaps the model and starts the countdown
  // itself.
  if (chapter == 2 && index == 6) {
    BeginDance(ai);
    return;
  }
  const AiState state = ServeState(chapter, shopRommSave->id, pastChange1);
  if (state != AiState::stop) ai->SetAiAnimator(state);
  if ((chapter == 1 && (index == 0 || index == 6 || index == 8)) ||
      (chapter == 2 && (index == 1 || index == 7 || index == 8)))
    SetShown(ai->uiPos, false);
  // EndofCD_shop sets the rotation back to identity under the same level condition.
  if (chapter == 2 && index == 8 && pastChange1) ai->transform()->SetLocalEulerAngles({6.39f, -16.92f, 0.0f});
  if (chapter == 1 && index == 0) {
    // Level 35 offers 3 props and r is 0 to 2. Below level 10 there are no choices, so no number
    // is drawn and the first prop is used.
    const int n = CafeChoices(level);
    const int r = n > 0 ? engine::Random::Range(0, n) : 0;
    // A negative queueIndex turns into a huge size_t here and fails the bounds test that follows.
    const size_t seat = static_cast<size_t>(ai->queueIndex);
    if (seat < cafe.size() && static_cast<size_t>(r) < cafe[seat].size()) {
      // Remembered on the customer, so that EndofCD_shop hides the same prop without knowing the
      // draw.
      ai->cafe = cafe[seat][static_cast<size_t>(r)];
      SetShown(ai->cafe, true);
    }
  }
  if (chapter == 1 && index == 8) {
    ClassRoomLvCol* view = shopLevelCol();
    const size_t seat = static_cast<size_t>(ai->queueIndex);
    if (view && seat < view->room8_sitEvent.size())
      if (SitEvent* lamp = view->room8_sitEvent[seat].Resolve()) lamp->OpenLight_classRoom4();
    if (engine::Transform* model = ai->m_modelTrans.Resolve()) model->SetLocalEulerAngles({-6.187f, -41.188f, -3.358f});
  }
  StartCountdown(ai, false);
}

void ClassRoom::StartCountdown(AiBase_Move* ai, bool dance) {
  AiBase_Col* col = ai->GetAiBase_Col();
  if (!col) return;
  // The callbacks hold Refs and resolve them when they run, so a room or customer that is gone by
  // then is skipped. The early callback receives no argument, which is why it captures the
  // customer as well.
  engine::Ref<AiBase_Move> who(ai);
  engine::Ref<ClassRoom> self(this);
  col->SetCDTime(shopRommSave->curTime);
  col->BeginRunCD(
      [self, dance](AiBase_Move* a) {
        ClassRoom* room = self.Resolve();
        if (!room) return;
        if (dance)
          room->EndDance(a);
        else
          room->EndofCD_shop(a);
      },
      2.0f,
      [self, who] {
        ClassRoom* room = self.Resolve();
        AiBase_Move* a = who.Resolve();
        if (room && a) room->RollSuccess(a);
      });
}

// The dance shop's customer wears a dance model of the room's furniture stage.
void ClassRoom::BeginDance(AiBase_Move* ai) {
  // The customer's own model is hidden, not removed; EndDance shows it again.
  SetShown(ai->m_modelTrans, false);
  engine::Transform* self = ai->transform();
  PoolMgr::Ins()->Spawn("roomupgrade_eff_N", nullptr, self->position());
  const int level = shopRommSave->roomLevel;
  // With thresholds 50 and 100, level 49 wears "wudao-1", level 50 "wudao-2" and level 100
  // "wudao-3".
  const char* name = level < ChangeLevel(1) ? "wudao-1" : level < ChangeLevel(2) ? "wudao-2" : "wudao-3";
  if (engine::Transform* dance = PoolMgr::Ins()->Spawn(name, self)) {
    dance->SetParent(self, false);
    dance->SetLocalEulerAngles({-35.0f, -45.0f, 0.0f});
    dance->SetLocalPosition({0.0f, 0.04f, 0.0f});
    dance->SetLocalScale({1.6f, 1.6f, 1.6f});
    // Kept on the customer so EndDance can find the model and return it to the pool.
    ai->model2_room8 = dance;
    if (YogaCol* yoga = dance->GetComponent<YogaCol>()) {
      auto* student = dynamic_cast<AiStudent_Move*>(ai);
      const BodyPartsCol* up = student ? student->bodyPartsCol_up.Resolve() : nullptr;
      // A customer who is not a student passes skin 0, and one without an upper body part passes
      // -1.
      yoga->OnInit(student ? student->skinColor_index : 0, up ? up->bodyIndexArr[0] : -1);
    }
  }
  StartCountdown(ai, true);
}

void ClassRoom::EndDance(AiBase_Move* ai) {
  engine::Transform* self = ai->transform();
  PoolMgr::Ins()->Spawn("roomupgrade_eff_N", nullptr, self->position());
  EndofCD_shop(ai);
  SetShown(ai->m_modelTrans, true);
  if (engine::Transform* dance = ai->model2_room8.Resolve()) {
    // Taken off the customer before it is despawned, so the pooled model does not go on depending
    // on his object.
    dance->SetParent(self->parent(), true);
    PoolMgr::Ins()->Despawn(dance);
  }
  ai->model2_room8 = nullptr;
}

void ClassRoom::RollSuccess(AiBase_Move* ai) {
  if (!SeatOk(ai)) return;
  const bool addSpeed = PlayerDataMgr::Ins()->CheckAddSpeed(-1);
  // The chance is asked only when the speed-up does not decide it.
  const bool win = addSpeed || ShopRoomRollWins(false, ShoppingProb(), engine::Random::Range(0, 100));
  // Written for a loss as well as a win, which replaces the result left by the seat's previous
  // customer.
  isSucc[ai->queueIndex] = win;
  if (win) return;
  if (AiBase_Col* col = ai->GetAiBase_Col())
    if (AiBubble* bubble = col->GetBubble()) bubble->ShowRedCDImg();
  if (engine::Transform* head = ai->uiPos.Resolve()) PoolMgr::Ins()->Spawn("gouwushibai", nullptr, head->position());
}

void ClassRoom::EndofCD_shop(AiBase_Move* ai) {
  if (!SeatOk(ai)) return;
  const size_t seat = static_cast<size_t>(ai->queueIndex);  // the walk out gives the seat back
  SetShown(ai->uiPos, true);
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  const ClassRoomBasic_PropertyBase& row = ClassRoomBasic_DataGetter::GetDataByID(id);
  if (index == 8 && shopRommSave && shopRommSave->roomLevel >= ChangeLevel(1))
    ai->transform()->SetLocalRotation(engine::Quat::identity);
  AiBase_Col* col = ai->GetAiBase_Col();
  RoomPathBase* path = GetPath();
  if (isSucc[ai->queueIndex]) {
    ShopPayFactors f;
    f.celebrating = pd->CheckUpRevenue(-1);
    if (f.celebrating) f.celebrationCoe = Entry(TouchAd_DataGetter::GetDataByID(3).RweardNumCoe, 1, 0.0f);
    f.superTourist = ai->superTourist;
    if (f.superTourist) f.skill4 = pd->GetSkillBonusCount(TechType::skill4);
    f.isMonster = ai->isMonster;
    // The order is the room's earning first, then the customer's factors; the call may also
    // rewrite ai->addRevenue.
    const engine::BigInteger gold = ShopRoomPay(Revenue(), f, ai->addRevenue);
    // The gold leaves this method only as an argument of this call; nothing here adds it to the
    // save directly.
    EffectMgr::Ins()->PlayShoppingGoldEff(index, ai->uiPos.Resolve(), gold);
    // A first entry of 0, like a missing or empty list, means no role is given. Past this test the
    // list has at least one entry, so the draw below has something to pick from.
    if (Entry(row.prommoteID, 0, 0) > 0) {
      const auto& ids = *row.prommoteID;
      ai->m_RoleID = ids[engine::Random::Range(0, static_cast<int32_t>(ids.size()))];
      pd->AddPictorialBookCar_exp(ai->m_RoleID, 1);
    }
    // Success and failure bubbles alternate by room: room 0 uses 17 and 18, room 3 uses 23 and 24.
    if (col) col->ShowBubble(static_cast<BubbleType>(17 + 2 * index), id);
    ExitVia(path, ai, true);
    shopRommSave->succNum += 1;
    for (int part : ShopRoomNewLookParts(CurChapter(), shopRommSave->id)) {
      ai->SetBody(part);
      PoolMgr::Ins()->Spawn("roomupgrade_eff_N", nullptr, ai->transform()->position());
    }
  } else {
    if (col) col->ShowBubble(static_cast<BubbleType>(18 + 2 * index), id);
    ai->VisitedAllStoresFaill();
    ExitVia(path, ai, false);
  }
  // The coffee prop and the seat lamp are switched on by BeginCd in chapter 1 alone, so other
  // chapters have nothing to put away.
  if (CurChapter() != 1) return;
  if (index == 0) {
    SetShown(ai->cafe, false);
    ai->cafe = nullptr;
  } else if (index == 8) {
    ClassRoomLvCol* view = shopLevelCol();
    if (view && seat < view->room8_sitEvent.size())
      if (SitEvent* lamp = view->room8_sitEvent[seat].Resolve()) lamp->CloseLight_classRoom4();
  }
}

ENGINE_COMPONENT_DEFINE(ClassRoom, RoomBase, "Tovik")

}  // namespace Tovik
