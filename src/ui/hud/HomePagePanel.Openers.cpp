// The home page's buttons: what each one plays and opens. A window that
// the home page opens adds its row here.
#include "ui/hud/HomePagePanel.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/PanelData.hpp"
#include "playerdata/SaveRecords.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "ui/hud/ArenaRankingPanel.hpp"
#include "ui/hud/DoubleIncomePanel.hpp"
#include "ui/hud/GameSettingPanel.hpp"
#include "ui/hud/MapExplorationPanel.hpp"
#include "ui/hud/PictorialBookPanel.hpp"
#include "ui/hud/TaskPanel.hpp"
#include "ui/hud/TechtreePanel.hpp"
#include "ui/hud/TouchAdPanel.hpp"
#include "ui/rooms/SchoolManagtPanel.hpp"

namespace Tovik {

namespace {

using H = HomePagePanel;
// An empty optional means no sound: the click listener tests it before it plays anything, so a
// silent row needs no special music value.
constexpr std::optional<MusicEffType> kSilent;
constexpr std::optional<MusicEffType> kPanelClick = MusicEffType::M_panelClick;

void OpenStore(StoreType type) {
  // The slot is copied and tested first, so while nothing is installed in it a store button still
  // clicks and clears its tip but opens no window.
  if (auto show = SystemsServices::Get().StorePanel_Show) show(type);
}

}  // namespace

// OnInit walks this table to attach the click listeners. Rows name their button by member pointer,
// so one table, built on the first call, serves whichever panel object is passed in. The lambdas
// must stay without captures, because Opener::open is a plain function pointer; whatever a row
// needs from the panel has to come through its H& argument.
const std::vector<HomePagePanel::Opener>& HomePagePanel::Openers() {
  static const std::vector<Opener> rows = {
      {&H::Science_btn, kSilent, false, [](H&) { UIMgr::Ins()->ShowUI<TechtreePanel>(); }},
      {&H::Task_btn, kSilent, false, [](H&) { UIMgr::Ins()->ShowUI<TaskPanel>(); }},
      {&H::Setting_Btn, kPanelClick, false, [](H&) { UIMgr::Ins()->ShowUI<GameSettingPanel>(); }},
      {&H::forms_btn, kSilent, false,
       [](H&) { UIMgr::Ins()->ShowUI<SchoolManagtPanel>(std::make_shared<SchoolManagtPanelData>(0)); }},
      {&H::item1_btn, kPanelClick, false, [](H& p) { p.OpenTouchAd(TouchAdType::T_Reward); }},
      {&H::item2_btn, kPanelClick, false, [](H& p) { p.OpenTouchAd(TouchAdType::T_AddCustomer); }},
      {&H::item3_btn, kPanelClick, false, [](H& p) { p.OpenTouchAd(TouchAdType::T_Celebration); }},
      {&H::FreeOfAd_Btn, kPanelClick, true,
       [](H& p) {
         // The tip goes away on the click itself, whether or not a purchase follows.
         kit::SetShown(p.FreeOfAdTips_obj, false);
         OpenStore(StoreType::S_FreeAds);
       }},
      {&H::JewelShop_Btn, kPanelClick, true,
       [](H& p) {
         OpenStore(StoreType::S_jewel_1);
         kit::SetShown(p.JewelShopTips_obj, false);
       }},
      // The offline administrator's own page, the product the button names.
      {&H::Administrator_btn, kPanelClick, true,
       [](H& p) {
         OpenStore(StoreType::S_Offline);
         kit::SetShown(p.AdministratorTips_obj, false);
       }},
      {&H::SpecialEvent_btn, kPanelClick, false, [](H& p) { p.OpenSpecialEventUI(); }},
      {&H::Map_btn, kPanelClick, false, [](H&) { UIMgr::Ins()->ShowUI<MapExplorationPanel>(); }},
      {&H::Arena_Btn, kPanelClick, false, [](H& p) { p.OnClickArena(); }},
      {&H::ArenaAward_btn, MusicEffType::M_Click, false, [](H&) { UIMgr::Ins()->ShowUI<ArenaReceiveAwardPanel>(); }},
      {&H::Card_Btn, kSilent, false, [](H&) { UIMgr::Ins()->ShowUI<PictorialBookPanel>(); }},
      // The worker tab of the book shows first.
      {&H::Worker_btn, kSilent, false, [](H&) { UIMgr::Ins()->ShowUI<PictorialBookPanel>(); }},
      {&H::UpRevenueAward_Btn, kSilent, false, [](H& p) { kit::SetShown(p.UpRevenueTips_obj, true); }},
      {&H::DoubleIncome_Btn, kPanelClick, false, [](H&) { UIMgr::Ins()->ShowUI<DoubleIncomePanel>(); }},
      {&H::DoubleIncome2_Btn, kPanelClick, false, [](H&) { UIMgr::Ins()->ShowUI<DoubleIncomePanel>(); }},
  };
  return rows;
}

// OpenTouchAd calls this after checking that the offer still runs. The argument object is created
// on first use and then shared, so writing touchType also changes it for a holder of the same
// pointer. The type has to be written before ShowUI, which hands the pointer on.
void HomePagePanel::ShowTouchAd(TouchAdType type) {
  if (!touchAdType) touchAdType = std::make_shared<TouchAdPanelData>();
  touchAdType->touchType = type;
  UIMgr::Ins()->ShowUI<TouchAdPanel>(touchAdType);
}

}  // namespace Tovik
