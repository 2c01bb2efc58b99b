/*
 * Keeps the top bar's gold, star and jewel counters in line with the player data and handles its
 * buttons. Player data code reaches the setters through hooks installed at start-up, which do
 * nothing while no bar is loaded. OnShow fills the counters directly, whereas the setters can also
 * have side effects: SetGold may ask for a building guide and SetStar plays a particle effect. The
 * revenue popup is opened by the gold button and starts hidden at each show.
 */
#include "ui/hud/HeadPanel.hpp"

#include <string>
#include <utility>

#include "engine/base/BigInteger.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// The shop room whose price asks for the first building guide.
constexpr int kSecondShopRoomId = 2;

HeadPanel* LoadedBar() {
  UIMgr* ui = UIMgr::Ins();
  return ui ? ui->GetUIByAllUIDic<HeadPanel>() : nullptr;
}

const bool kInstalled = [] {
  // Changes a copy of the services and sets it back, so entries other than these three keep their
  // values.
  PlayerDataServices services = PlayerDataMgr::Services();
  services.HeadPanel_SetGold = [] {
    if (HeadPanel* bar = LoadedBar()) bar->SetGold();
  };
  services.HeadPanel_SetStar = [] {
    if (HeadPanel* bar = LoadedBar()) bar->SetStar();
  };
  services.HeadPanel_SetJewel = [] {
    if (HeadPanel* bar = LoadedBar()) bar->SetJewel();
  };
  PlayerDataMgr::SetServices(std::move(services));
  return true;
}();

// Binds an action to a button if it resolves. The listener looks the panel up at each click and
// hands it to the action, so actions need no captured pointer.
template <class A>
void OnClick(const engine::Ref<engine::Button>& button, HeadPanel* panel, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<HeadPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (HeadPanel* p = self.Resolve()) action(*p);
  });
}

}  // namespace

void HeadPanel::OnInit() {
  OnClick(jewel_btn, this, [](HeadPanel&) {
    // The store switches its page when it shows already.
    auto show = SystemsServices::Get().StorePanel_Show;
    if (show) show(StoreType::S_jewel_1);
  });
  // Only the button is hidden; its listener is already attached and works if the button is shown
  // again.
  if (!InputTestMgr::Ins()->isHaveStore) kit::SetShown(jewel_btn, false);
  OnClick(GoldBG_btn, this, [](HeadPanel& p) { p.ShowRevenue(); });
  OnClick(StarBg_btn, this, [](HeadPanel&) { UIMgr::Ins()->ShowUI("MallStarPanel"); });
  // The popup closes when tapped.
  if (engine::Object* popup = Revenue_obj.Resolve())
    OnClick(engine::Ref<engine::Button>(popup->GetComponent<engine::Button>()), this,
            [](HeadPanel& p) { kit::SetShown(p.Revenue_obj, false); });
}

void HeadPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<HeadPanelData>(uiDataBase)) mPanelData = std::move(data);
  kit::SetShown(Revenue_obj, false);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // The texts are written here instead of through the setters, so merely showing the bar neither
  // asks for the guide nor plays the star effect.
  kit::SetText(GoldCount_Text.Resolve(), mgr.GetCurGold_ToString(-1));
  kit::SetText(StarCount_Text.Resolve(), std::to_string(mgr.GetMallStar(-1)));
  kit::SetText(Jewel_text.Resolve(), mgr.GetCurJewel_ToString());
}

void HeadPanel::SetGold() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  kit::SetText(GoldCount_Text.Resolve(), mgr.GetCurGold_ToString(-1));
  // Once the guide is done, the price is no longer looked up. Until then each SetGold with enough
  // gold asks again.
  if (mgr.CheckGuideRate(GuideStep::BuildShopRoom)) return;
  // Exactly the price is enough: with a CostGold of 500, 499 returns here and 500 goes on to the
  // request.
  if (mgr.GetGold(-1) < ClassRoomBasic_DataGetter::GetDataByID(kSecondShopRoomId).CostGold) return;
  // The hook may be empty, in which case no guide is requested.
  auto request = MallServices::Get().GuideMgr_CheckTriggerGuide;
  if (request) request(static_cast<int>(GuideStep::BuildShopRoom));
}

void HeadPanel::SetStar() {
  kit::SetText(StarCount_Text.Resolve(), std::to_string(PlayerDataMgr::Ins()->GetMallStar(-1)));
  // Plays at every call, whether or not the star count has changed.
  if (engine::ParticleSystem* eff = starEff.Resolve()) eff->Play();
}

void HeadPanel::SetJewel() { kit::SetText(Jewel_text.Resolve(), PlayerDataMgr::Ins()->GetCurJewel_ToString()); }

engine::Transform* HeadPanel::GetAddResEndPos(RestId id) {
  engine::Text* target = nullptr;
  switch (id) {
    case RestId::gold:
      target = GoldCount_Text.Resolve();
      break;
    case RestId::jewel:
      target = Jewel_text.Resolve();
      break;
    case RestId::star:
      target = StarCount_Text.Resolve();
      break;
    default:
      break;
  }
  // Null covers both a kind without a counter here and a counter text that does not resolve, so
  // callers must check.
  return target ? target->transform() : nullptr;
}

void HeadPanel::ShowRevenue() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  kit::SetShown(Revenue_obj, true);
  // Both texts are built at each opening, so the popup shows the income of that moment; it does
  // not update while it stays open.
  kit::SetText(Revenue_Text.Resolve(), LanguageMgr::GetTranstion(1, 22));
  kit::SetText(Revenue2_Text.Resolve(),
               GlobalFunction::Ins()->NumberExtension(PlayerDataMgr::Ins()->GetShoppingMallRevenue2(-1)) + "/" +
                   LanguageMgr::GetTranstion(1, 2));
}

ENGINE_COMPONENT_DEFINE(HeadPanel, UIBase, "Tovik")

}  // namespace Tovik
