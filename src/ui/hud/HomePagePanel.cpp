#include "ui/hud/HomePagePanel.hpp"

#include <cmath>
#include <utility>

#include "engine/scene/Find.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/ArenaRankingPanel.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/GameSettingPanel.hpp"
#include "ui/hud/HeadPanel.hpp"
#include "ui/hud/MapExplorationPanel.hpp"
#include "ui/hud/PictorialBookPanel.hpp"
#include "ui/hud/TaskPanel.hpp"
#include "ui/hud/TechtreePanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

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
  SystemsServices& systems = SystemsServices::Get();
  systems.HomePagePanel_ShowTaskTips = [](UIBase& panel) {
    if (auto* home = dynamic_cast<HomePagePanel*>(&panel)) home->ShowTaskTips();
  };
  systems.HomePagePanel_ShowFreeOfAdBtn = [](UIBase& panel) {
    if (auto* home = dynamic_cast<HomePagePanel*>(&panel)) home->ShowFreeOfAdBtn();
  };
  return true;
}();

// Past this task of chapter 1 the ads-free offer is shown.
constexpr int32_t kFreeOfAdAfterTask = 5;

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
  OnClick(Task_btn, this, [](HomePagePanel&) { UIMgr::Ins()->ShowUI<TaskPanel>(); });
  OnClick(Science_btn, this, [](HomePagePanel&) { UIMgr::Ins()->ShowUI<TechtreePanel>(); });
  OnClick(Card_Btn, this, [](HomePagePanel&) { UIMgr::Ins()->ShowUI<PictorialBookPanel>(); });
  OnClick(Map_btn, this, [](HomePagePanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
    UIMgr::Ins()->ShowUI<MapExplorationPanel>();
  });
  if (InputTestMgr::Ins()->isHaveStore) {
    OnClick(FreeOfAd_Btn, this, [](HomePagePanel& p) {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
      kit::SetShown(p.FreeOfAdTips_obj, false);
      if (auto show = SystemsServices::Get().StorePanel_Show) show(StoreType::S_FreeAds);
    });
  } else {
    kit::SetShown(FreeOfAd_Btn, false);
  }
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

void HomePagePanel::OnShow(const UIData&) {
  ShowTaskTips();
  SetArenaAward_btn();
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  SaveRef<TaskDataSave> first = mgr.GetTaskData(1);
  kit::SetShown(FreeOfAd_Btn,
                InputTestMgr::Ins()->isHaveStore && first && first->id > kFreeOfAdAfterTask && !mgr.GetFreeOfAds());
}

void HomePagePanel::ShowTaskTips() {
  SaveRef<TaskDataSave> task = PlayerDataMgr::Ins()->GetTaskData(-1);
  kit::SetShown(TaskTips_obj, task && task->state == 1);
  kit::SetShown(TaskTips2_obj, task && task->state == 0);
}

void HomePagePanel::ShowFreeOfAdBtn() {
  if (InputTestMgr::Ins()->isHaveStore) kit::SetShown(FreeOfAd_Btn, true);
}

void HomePagePanel::RefresFreeADSButton() {
  kit::SetShown(FreeOfAd_Btn, InputTestMgr::Ins()->isHaveStore && !PlayerDataMgr::Ins()->GetFreeOfAds());
}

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
