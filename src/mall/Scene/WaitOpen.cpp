/*
 * Drives the sign over a room that can be unlocked, from showing its cost to carrying out the
 * unlock. ShowForRoom gets a sign from the pool and InitWaitOpen gives it a kind and a row id.
 * Refresh then reads the table row, compares stars and gold with what the player has, and stores
 * the fitting action in RoomUnLockCallBack; Update repeats this on a timer. A tap runs the stored
 * action, which shows a tip or goes through Build to ShowSceneBuild, where the save, the effect
 * and the stars are handled.
 */
#include "mall/Scene/WaitOpen.hpp"

#include <string>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/MallServices.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/Advancer.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/LiveRoomBase.hpp"
#include "tables/gen/PhotoStudio.hpp"
#include "tables/gen/TStageBasic.hpp"
#include "tables/gen/ToiletsBasic.hpp"
#include "tables/gen/ToiletsUp.hpp"
#include "tables/gen/VendingMachine.hpp"

namespace Tovik {

namespace {

constexpr int kTipsTable = 42;
constexpr int kStarsShortRow = 1;
constexpr int kGoldShortRow = 12;
constexpr int kCaptionTable = 1;
constexpr int kCaptionRow = 5;
constexpr int kFreeRow = 19;
// A text key as table and row. The same pair is written out in kTextsDeclared, so change both
// together.
const std::vector<int32_t> kPromoteName{46, 2};

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<WaitOpen>(),
      {{"CanUnLock", "CoinShort", "UnlockTxt_text", "UnlockGold_text", "goldIcon", "goldImg"}, {}});
  return true;
}();

const bool kTextsDeclared = FixedTexts::Declare("WaitOpen", {{kTipsTable, kStarsShortRow},
                                                             {kTipsTable, kGoldShortRow},
                                                             {kCaptionTable, kCaptionRow},
                                                             {kCaptionTable, kFreeRow},
                                                             {46, 2},
                                                             {47, 21},
                                                             {48, 1}});

// An unresolved reference is skipped, so a sign lacking one of these objects can still refresh.
void SetShown(const engine::Ref<engine::Object>& obj, bool on) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(on);
}

// Counts as chapter 1 while there is no player data.
int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

// The same seven kinds have a case in ReadNeeds and in ShowSceneBuild; a new kind has to be added
// in all three places.
bool IsSignKind(TagType t) {
  switch (t) {
    case TagType::ShopRoom:
    case TagType::ToiletsRoom:
    case TagType::vending:
    case TagType::liveRoom:
    case TagType::promote:
    case TagType::T_Stage:
    case TagType::PhotoStudio:
      return true;
    default:
      return false;
  }
}

}  // namespace

void WaitOpen::ShowForRoom(engine::Ref<engine::Transform>& sign, TagType tagType, int buildIndex,
                           const engine::Vec3& at) {
  // The reference is both input and output: a sign that still resolves is reused, otherwise the
  // spawned one is stored for the caller. Repeated calls with the same reference thus keep a
  // single sign.
  if (!sign.Resolve()) sign = PoolMgr::Ins()->Spawn("WaitOpen");
  engine::Transform* t = sign.Resolve();
  if (!t) return;
  t->object()->SetActive(true);
  WaitOpen* open = t->GetComponent<WaitOpen>();
  // Has to come before SetPosition, since InitWaitOpen writes the local position and would
  // otherwise overwrite the world position.
  if (open) open->InitWaitOpen(tagType, buildIndex);
  // Lifted by its wait point: at the room's own position the sign sits inside
  // the room's box, and a finger's ray meets the room before it.
  t->SetPosition(open ? at + open->waitPoint : at);
}

// The reference is cleared even when it no longer resolves, so the next ShowForRoom spawns a sign
// again.
void WaitOpen::ReturnToPool(engine::Ref<engine::Transform>& sign) {
  if (engine::Transform* t = sign.Resolve()) PoolMgr::Ins()->Despawn(t);
  sign = nullptr;
}

void WaitOpen::InitWaitOpen(TagType tagType, int buildIndex) {
  m_tagType = tagType;
  m_buildIndex = buildIndex;
  transform()->SetLocalPosition(waitPoint);
  switch (tagType) {
    case TagType::ShopRoom:
      // buildIndex is a zero-based row position, while m_id is the id stored in that row, which
      // ReadNeeds looks up later. The range check keeps a bad index from reaching the table.
      if (buildIndex >= 0 && buildIndex < ClassRoomBasic_DataGetter::GetArrayLenth())
        m_id = ClassRoomBasic_DataGetter::GetDataByIndex(buildIndex).ShopRoomID;
      break;
    case TagType::liveRoom:
      if (buildIndex >= 0 && buildIndex < LiveRoomBase_DataGetter::GetArrayLenth())
        m_id = LiveRoomBase_DataGetter::GetDataByIndex(buildIndex).LiveRoomID;
      break;
    case TagType::ToiletsRoom:
    case TagType::T_Stage:
    case TagType::PhotoStudio:
      // ReadNeeds reads row 1 directly for these kinds; m_id is still needed as an argument of the
      // unlock effect.
      m_id = 1;
      break;
    case TagType::promote:
      m_id = 2;
      break;
    default:
      break;
  }
  // Refreshing at once replaces the texts and the action left from an earlier use, without waiting
  // for the timer.
  Refresh();
}

void WaitOpen::Update() {
  curtime += engine::Time::deltaTime();
  if (curtime <= kRefreshSeconds) return;
  // The surplus is dropped, not carried over, so the real interval is slightly longer than
  // kRefreshSeconds.
  curtime = 0;
  Refresh();
}

bool WaitOpen::PreBought() const {
  return m_tagType == TagType::ShopRoom && PlayerDataMgr::Ins()->CheckBackupUnlockID(m_id);
}

WaitOpen::Needs WaitOpen::ReadNeeds() const {
  Needs n;
  // Assumed known, then withdrawn in the default case, so a kind without a case gets no action in
  // Refresh.
  n.known = true;
  switch (m_tagType) {
    case TagType::ShopRoom: {
      const auto& row = ClassRoomBasic_DataGetter::GetDataByID(m_id);
      n.stars = row.RequireLv;
      n.price = row.CostGold;
      // A row without a name gives an empty key.
      n.name = row.ShopNameID.value_or(std::vector<int32_t>{});
      // The other kinds leave the icon at its default, which ShowTips passes on as it is.
      n.icon = row.icon;
      break;
    }
    case TagType::ToiletsRoom: {
      const auto& row = ToiletsBasic_DataGetter::GetDataByID(1);
      n.stars = row.RequireLv;
      n.price = row.CostGold;
      n.name = row.NameID.value_or(std::vector<int32_t>{});
      break;
    }
    case TagType::vending: {
      const auto& row = VendingMachine_DataGetter::GetDataByIndex(0);
      n.stars = row.BuildNeedAStar;
      // Handled as gold from here on, whatever the column is called: Refresh compares it with
      // GetGold and Build hands it to CheckGold.
      n.price = engine::BigInteger(row.UpgradeNeedJewel);
      n.name = row.ShopName.value_or(std::vector<int32_t>{});
      break;
    }
    case TagType::liveRoom: {
      const auto& row = LiveRoomBase_DataGetter::GetDataByID(m_id);
      n.stars = row.Preconditio;
      n.price = row.BuildGold;
      n.name = row.name.value_or(std::vector<int32_t>{});
      break;
    }
    case TagType::promote: {
      const auto& row = Advancer_DataGetter::GetDataByID(2);
      n.stars = row.unlockStar;
      n.price = row.unlockGold;
      n.name = kPromoteName;
      break;
    }
    case TagType::T_Stage: {
      const auto& row = TStageBasic_DataGetter::GetDataByID(1);
      n.stars = row.RequireLv;
      n.price = row.CostGold;
      n.name = TStageName;
      break;
    }
    case TagType::PhotoStudio: {
      const auto& row = PhotoStudio_DataGetter::GetDataByID(1);
      n.stars = row.RequireLv;
      n.price = row.CostGold;
      n.name = photoRoomName;
      break;
    }
    default:
      n.known = false;
      break;
  }
  // The building list took this room's price already: no second charge.
  if (PreBought()) n.price = engine::BigInteger(0);
  return n;
}

// Stars are tested before gold, and both tests are strict. For a need of 3 stars and 500 gold, 2
// stars show a red 3 whatever the gold; 3 stars with 400 gold show the price in red; 3 stars with
// exactly 500 gold allow the build.
void WaitOpen::Refresh() {
  // Cleared first, so a kind without known needs leaves a tap with nothing to run.
  RoomUnLockCallBack = nullptr;
  const Needs needs = ReadNeeds();
  if (needs.known) {
    PlayerDataMgr* pd = PlayerDataMgr::Ins();
    engine::Text* goldText = UnlockGold_text.Resolve();
    engine::Image* icon = goldIcon.Resolve();
    // Entry 1 goes with a star shortage and entry 0 with a gold price. A list that is too short
    // leaves the sprite unchanged.
    auto showIcon = [&](size_t i) {
      if (icon && i < goldImg.size()) icon->sprite = goldImg[i];
    };
    // The actions hold this reference instead of a raw pointer, so one that runs after the sign is
    // gone resolves to null and does nothing.
    const engine::Ref<WaitOpen> self(this);
    if (pd->GetMallStar(-1) < needs.stars) {
      SetShown(CoinShort, true);
      showIcon(1);
      if (goldText) goldText->SetText("<color=red>" + std::to_string(needs.stars) + "</color>");
      const std::string tips = LanguageMgr::GetTranstion(kTipsTable, kStarsShortRow, {std::to_string(needs.stars)});
      RoomUnLockCallBack = [self, tips](int, int) {
        if (WaitOpen* sign = self.Resolve()) sign->ShowTips(tips);
      };
    } else if (pd->GetGold(-1) < needs.price) {
      const std::string tips = LanguageMgr::GetTranstion(kTipsTable, kGoldShortRow);
      RoomUnLockCallBack = [self, tips](int, int) {
        if (WaitOpen* sign = self.Resolve()) sign->ShowTips(tips);
      };
      SetShown(CoinShort, true);
      showIcon(0);
      if (goldText) goldText->SetText("<color=red>" + GlobalFunction::Ins()->NumberExtension(needs.price) + "</color>");
    } else {
      SetShown(CanUnLock, true);
      SetShown(CoinShort, false);
      showIcon(0);
      // Zero comes from a room already paid for or from the row itself, and is shown as a word
      // instead of a number.
      const std::string price = needs.price == engine::BigInteger(0)
                                    ? LanguageMgr::GetTranstion(kCaptionTable, kFreeRow)
                                    : GlobalFunction::Ins()->NumberExtension(needs.price);
      if (goldText) goldText->SetText("<color=white>" + price + "</color>");
      // Captured by value: a tap is checked against the price last shown, not against a fresh read
      // of the table.
      const engine::BigInteger cost = needs.price;
      RoomUnLockCallBack = [self, cost](int, int) {
        if (WaitOpen* sign = self.Resolve()) sign->Build(cost);
      };
    }
  }
  // Outside the needs check, so the caption is set for unknown kinds too.
  if (engine::Text* caption = UnlockTxt_text.Resolve())
    caption->SetText(LanguageMgr::GetTranstion(kCaptionTable, kCaptionRow));
}

void WaitOpen::OnClickWaitOpen() {
  // Calling an empty std::function throws, hence the test for a stored action.
  if (!IsSignKind(m_tagType) || !RoomUnLockCallBack) return;
  // Copied: the action may rebuild the sign's callback.
  const std::function<void(int, int)> action = RoomUnLockCallBack;
  // The actions stored by Refresh ignore both arguments and work from the sign's own members.
  action(m_buildIndex, m_id);
}

void WaitOpen::ShowTips(const std::string& tipsText) const {
  // The tip display is an optional service; when it is not set, the tap has no visible result.
  const auto part = MallServices::Get().TipsMgr_ShowUnlockRoomTips;
  if (!part) return;
  // Read again for the name and icon, because the stored action carries just the finished tip
  // text.
  const Needs needs = ReadNeeds();
  part(m_tagType, needs.icon, LanguageMgr::GetTranstion(needs.name), tipsText);
}

void WaitOpen::Build(const engine::BigInteger& price) {
  // The gold check at tap time decides; the next refresh turns the sign red.
  if (!PlayerDataMgr::Ins()->CheckGold(price, true)) return;
  // ShowSceneBuild makes no check of its own, so calling it directly would unlock without looking
  // at the gold.
  ShowSceneBuild();
}

void WaitOpen::ShowSceneBuild() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_unlockRoom);
  PlayerDataMgr* pd = PlayerDataMgr::Ins();
  EffectMgr* effects = EffectMgr::Ins();
  engine::Object* sign = object();
  auto effect = [&](CamToTrans target, int index) { effects->PlayUnlockRoomEff(index, m_id, target, sign); };
  // Deactivated but not returned to the pool, because the same object is handed to the effect
  // manager below.
  sign->SetActive(false);
  switch (m_tagType) {
    case TagType::ShopRoom:
      // The save creation grants the room's two star amounts, once; a room
      // from the building list gets no further stars (it was paid for once).
      pd->UnlockClassRoomSave(m_buildIndex, -1);
      effect(CamToTrans::CamTo_ShopRoom, m_buildIndex);
      // Zero-based, so these are the fifth and eighth shop rooms.
      if (m_buildIndex == 4 || m_buildIndex == 7) GlobalFunction::Ins()->ShowInAppReview();
      break;
    case TagType::ToiletsRoom: {
      pd->UnlockWcSave(-1);
      effect(CamToTrans::CamTo_Toilets, m_buildIndex);
      const auto& row = ToiletsBasic_DataGetter::GetDataByID(1);
      // Unlike the shop room, whose stars come with the save creation, the amounts are applied
      // here: three from this row and one from the upgrade table.
      pd->SetMallStar(row.UnlockRoomAddStart, -1);
      pd->SetMallStar(row.UnlockSitAddStart, -1);
      pd->SetMallStar(row.UnlockProbAddStart, -1);
      pd->SetMallStar(ToiletsUp_DataGetter::GetDataBySameID(3, 0).UpProbAddStart, -1);
      if (CurChapter() == 1) GlobalFunction::Ins()->ShowInAppReview();
      break;
    }
    case TagType::vending:
      pd->UnlocVendingMachineSave(-1);
      effect(CamToTrans::CamTo_Vending, m_buildIndex);
      break;
    case TagType::liveRoom: {
      pd->UnlockLiveRoomSave(m_buildIndex, -1);
      effect(CamToTrans::CamTo_Live, m_buildIndex);
      // The save call above takes the room's position, while this lookup takes the row id that
      // InitWaitOpen derived from it.
      const auto& row = LiveRoomBase_DataGetter::GetDataByID(m_id);
      pd->SetMallStar(row.UnlockAddStar, -1);
      pd->SetMallStar(row.UnlockSitAddStar, -1);
      break;
    }
    case TagType::promote:
      // The effect gets a fixed index of 1 here, not m_buildIndex, together with the id 2 set in
      // InitWaitOpen.
      effect(CamToTrans::CamTo_promote, 1);
      pd->SetMallStar(Advancer_DataGetter::GetDataByID(2).addStar, -1);
      break;
    case TagType::T_Stage:
      pd->UnlockTStageSave(-1);
      effect(CamToTrans::CamTo_TStage, m_buildIndex);
      pd->SetMallStar(TStageBasic_DataGetter::GetDataByID(1).UnlockRoomAddStart, -1);
      break;
    case TagType::PhotoStudio: {
      pd->UnlockPhotoStudioSave(-1);
      effect(CamToTrans::CamTo_PhotoStudio, m_buildIndex);
      const auto& row = PhotoStudio_DataGetter::GetDataByID(1);
      pd->SetMallStar(row.UnlockRoomAddStart, -1);
      pd->SetMallStar(row.UnlockSitAddStart, -1);
      break;
    }
    default:
      break;
  }
}

ENGINE_COMPONENT_DEFINE(WaitOpen, engine::Component, "Tovik")

}  // namespace Tovik
