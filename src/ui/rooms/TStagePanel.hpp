#pragma once

#include <memory>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class TStageBasic_PropertyBase;
class TStageUp_PropertyBase;

class TStagePanelData : public UIDataBase {};

#define PLAZA_TSTAGE_WIDGETS(X)    \
  X(engine::Text, LvName_Text)     \
  X(engine::Text, Prob_text)       \
  X(engine::Text, ProbNum_text)    \
  X(engine::Text, name_text)       \
  X(engine::Text, Desc_text)       \
  X(engine::Text, Ranking_Text)    \
  X(engine::Object, AdsDescbg_obj) \
  X(engine::Text, award_Text)      \
  X(ComButton, Up3_Nbtn)           \
  X(engine::Text, Up3_text)        \
  X(engine::Text, UpGold3_text)

// The runway show's window: success rate, the chapter's VIP count and one
// upgrade (the VIP-number level) for gold behind a star threshold.
class TStagePanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  PLAZA_TSTAGE_WIDGETS(PLAZA_PANEL_REF)

  const TStageUp_PropertyBase* TStagelv_proper = nullptr;
  const TStageBasic_PropertyBase* TStageBase_proper = nullptr;
  SaveRef<TStageSave> T_StageSave;
  std::shared_ptr<TStagePanelData> mPanelData;

  // The step from VIP-number level n: UpSuccRateGold + addSuccRateGold x (n - 1).
  static engine::BigInteger Price(const TStageUp_PropertyBase& row, int n);
  // Its star threshold; past the table, out of reach.
  static int Threshold(const TStageUp_PropertyBase& row, int n);

  void SetButton();
  void UpPeopleNum();
  // Free steps no control invokes.
  void UpLevel();
  void UpTime();

  FIELDS(TStagePanel, field("close_btn", &TStagePanel::close_btn) PLAZA_TSTAGE_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
};
ENGINE_COMPONENT_DECL(TStagePanel)

}  // namespace Tovik
