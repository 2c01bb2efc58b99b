#include "ui/hud/HomePagePanel.hpp"

#include <cmath>
#include <utility>

#include "engine/scene/Find.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/ArenaRankingPanel.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/GameSettingPanel.hpp"
#include "ui/hud/HeadPanel.hpp"

namespace Tovik {

namespace {

// A card that unlocks the arena tells the loaded HUD.
const bool kInstalled = [] {
  PlayerDataServices services = PlayerDataMgr::Services();
  services.HomePagePanel_SetArenaAward_btn = [] {
    UIMgr* ui = engine::FindFirst<UIMgr>();
    if (HomePagePanel* home = ui ? ui->GetUIByAllUIDic<HomePagePanel>() : nullptr) home->SetArenaAward_btn();
  };
  PlayerDataMgr::SetServices(std::move(services));
  return true;
}();

template <class A>
void OnClick(const engine::Ref<engine::Button>& button, HomePagePanel* panel, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<HomePagePanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (HomePagePanel* p = self.Resolve()) action(*p);
  });
}

}  // namespace

void HomePagePanel::OnInit() {
  OnClick(Setting_Btn, this, [](HomePagePanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
    UIMgr::Ins()->ShowUI<GameSettingPanel>();
  });
  OnClick(Arena_Btn, this, [](HomePagePanel& p) { p.OnClickArena(); });
  OnClick(ArenaAward_btn, this, [](HomePagePanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    UIMgr::Ins()->ShowUI<ArenaReceiveAwardPanel>();
  });
}

void HomePagePanel::OnShow(const UIData&) { SetArenaAward_btn(); }

void HomePagePanel::OnClickArena() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  if (PlayerDataMgr::Ins()->GetPlayAreaName().empty()) {
    UIMgr::Ins()->ShowUI<ChangeNamePanel>();
  } else {
    UIMgr::Ins()->ShowUI<ArenaTowerPanel>();
  }
}

void HomePagePanel::SetArenaAward_btn() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const AppConst_Property& constants = Const_DataGetter::Data();
  if (engine::Button* arena = Arena_Btn.Resolve())
    arena->object()->SetActive(mgr.GetPictorialBook_id(constants.unlockArenaID) != nullptr);
  if (engine::Button* award = ArenaAward_btn.Resolve()) {
    bool due = false;
    if (mgr.data) {
      const double days = std::trunc((TimeHelp::Now() - mgr.data->rankingAwardTime).TotalDays());
      due = std::fabs(days) >= constants.rankingAwardCD && !mgr.GetPlayAreaName().empty();
    }
    award->object()->SetActive(due);
  }
}

engine::Transform* HomePagePanel::GetAddResEndPos(RestId id) {
  switch (id) {
    case RestId::gold:
    case RestId::jewel: {
      HeadPanel* bar = UIMgr::Ins()->GetUIByAllUIDic<HeadPanel>();
      return bar ? bar->GetAddResEndPos(id) : nullptr;
    }
    case RestId::fruit: {
      engine::Button* card = Card_Btn.Resolve();
      return card ? card->transform() : nullptr;
    }
    case RestId::balloon: {
      engine::Text* time = UpRevenueTime_text.Resolve();
      return time ? time->transform() : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace Tovik
