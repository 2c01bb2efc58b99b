/*
 * Runs the runway window, which shows the success rate and VIP count and sells VIP-number levels
 * for gold once the mall has enough stars. OnShow checks that a save exists, then SetButton loads
 * the save and the table rows into members and draws from them. The buy button leads to
 * UpPeopleNum, which works on those same members, so SetButton has to run first. After a purchase
 * SetButton runs again, and the window moves on to the next level's price and threshold.
 */
#include "ui/rooms/TStagePanel.hpp"

#include <climits>
#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/TaskType.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/RoomRules.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/TStageBasic.hpp"
#include "tables/gen/TStageUp.hpp"

namespace Tovik {

namespace {

// These are the pairs OnInit passes to SetTranstion; a text added there needs its pair here too.
const bool kTextsDeclared = FixedTexts::Declare("TStagePanel", {{1, 4}, {25, 3}, {43, 3}, {43, 4}, {48, 1}});

#define PLAZA_PANEL_NAME(T, n) , #n
// Evaluated for its side effect during static initialization. Each widget name expands with a
// leading comma, so the list carries on straight after "close_btn".
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<TStagePanel>(),
                               {{"close_btn" PLAZA_TSTAGE_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

bool PointsHere() { return TaskTipsState::taskTipsType == TaskType::Tstage_lv3; }

}  // namespace

// n counts from 1, so the first step costs the base alone. With a base of 100 and an increment of
// 20, n = 3 gives 100 + 20 x 2 = 140.
engine::BigInteger TStagePanel::Price(const TStageUp_PropertyBase& row, int n) {
  return row.UpSuccRateGold + row.addSuccRateGold * engine::BigInteger(n - 1);
}

int TStagePanel::Threshold(const TStageUp_PropertyBase& row, int n) {
  // Levels count from 1 and the table from 0: level 1 reads entry 0.
  const int32_t* stars = rooms::At(row.addSuccRateStar, n - 1);
  return stars ? *stars : INT_MAX;
}

void TStagePanel::OnInit() {
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<TStagePanel>();
    });
  const engine::Ref<TStagePanel> self(this);
  if (ComButton* b = Up3_Nbtn.Resolve())
    b->onClick().AddListener([self] {
      if (TStagePanel* p = self.Resolve()) p->UpPeopleNum();
    });
  LanguageMgr::SetTranstion(Up3_text.Resolve(), 1, 4);
  LanguageMgr::SetTranstion(LvName_Text.Resolve(), 48, 1);
  LanguageMgr::SetTranstion(Prob_text.Resolve(), 25, 3);
  LanguageMgr::SetTranstion(name_text.Resolve(), 43, 3);
  LanguageMgr::SetTranstion(Desc_text.Resolve(), 43, 4);
}

void TStagePanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<TStagePanelData>(uiDataBase)) mPanelData = data;
  if (!PlayerDataMgr::Ins()->GetTStageData(-1)) {
    // Only a built runway is tapped; a show before it exists has nothing to read.
    engine::Log::Error("T台面板：没有T台存档");
    UIMgr::Ins()->HideUI<TStagePanel>();
    return;
  }
  SetButton();
  CameraExcursion::Ins()->UpdateChangeCamPos(CamToTrans::CamTo_TStage, 0, false, nullptr);
  // When the current task is not this upgrade, the pointer is hidden so that it does not stay up
  // over this window.
  if (PointsHere())
    TipsMgr::Ins()->SetTaskTipsUiPos(Up3_Nbtn.Resolve());
  else
    TipsMgr::Ins()->HideTaskTipsUi();
}

void TStagePanel::OnHide() {
  // Hides the pointer only for this window's own task; one that serves another task is left alone.
  if (PointsHere()) TipsMgr::Ins()->HideTaskTipsUi();
}

void TStagePanel::SetButton() {
  TStagelv_proper = &TStageUp_DataGetter::GetDataByIndex(0);
  TStageBase_proper = &TStageBasic_DataGetter::GetDataByID(1);
  T_StageSave = PlayerDataMgr::Ins()->GetTStageData(-1);
  if (!T_StageSave) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const TStageUp_PropertyBase& row = *TStagelv_proper;
  const int n = T_StageSave->VipNumLv;
  kit::SetText(ProbNum_text.Resolve(), std::to_string(T_StageSave->succRate) + "%");
  kit::SetText(Ranking_Text.Resolve(), std::to_string(data->GetVIPNum(-1)));
  ComButton* button = Up3_Nbtn.Resolve();
  // maxSuccRate is the last level that still sells: if it is 5, n = 5 has a price and n = 6 gets
  // the max look.
  if (n > row.maxSuccRate) {
    kit::SetShown(AdsDescbg_obj, false);
    if (button) button->SetMaxLevSprite();
    return;
  }
  const engine::BigInteger price = Price(row, n);
  kit::SetText(UpGold3_text.Resolve(), GlobalFunction::Ins()->NumberExtension(price));
  engine::Text* award = award_Text.Resolve();
  engine::Object* awardGroup = award && award->transform()->parent() ? award->transform()->parent()->object() : nullptr;
  // Hidden up front, so only the branch for missing stars has to show it again.
  kit::SetShown(awardGroup, false);
  const int stars = Threshold(row, n);
  if (data->CheckMallStar(stars)) {
    kit::SetShown(AdsDescbg_obj, false);
    kit::SetBuyLook(button, false, data->CheckGold(price, false));
  } else {
    kit::SetText(award, std::to_string(stars));
    kit::SetShown(awardGroup, true);
    kit::SetShown(AdsDescbg_obj, true);
    if (button) button->SetGray();
  }
}

void TStagePanel::UpPeopleNum() {
  // The pointer and the sound come before the checks, so a refused click gets them as well.
  if (PointsHere()) TipsMgr::Ins()->HideTaskTipsUi();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  if (!T_StageSave || !TStagelv_proper) return;
  const TStageUp_PropertyBase& row = *TStagelv_proper;
  const int n = T_StageSave->VipNumLv;
  if (n > row.maxSuccRate) return;
  const engine::BigInteger price = Price(row, n);
  kit::SetText(UpGold3_text.Resolve(), GlobalFunction::Ins()->NumberExtension(price));
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  // Stars are tested first and || stops there, so the gold check with true is reached only once
  // the threshold is met.
  if (!data->CheckMallStar(Threshold(row, n)) || !data->CheckGold(price, true)) return;
  data->UpTSttageLevel_VIPNum(-1);
  SetButton();
}

void TStagePanel::UpLevel() {
  PlayerDataMgr::Ins()->UpTSttageLevel(-1);
  SetButton();
}

void TStagePanel::UpTime() {
  PlayerDataMgr::Ins()->UpTSttageLevel_Time(-1);
  SetButton();
}

ENGINE_COMPONENT_DEFINE(TStagePanel, UIBase, "Tovik")

}  // namespace Tovik
