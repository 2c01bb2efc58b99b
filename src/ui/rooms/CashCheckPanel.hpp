#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class CashCheckBasic_PropertyBase;
class CashCheckUpgrade_PropertyBase;
class CashCheckPanelData;

#define PLAZA_CASH_CHECK_TAB_WIDGETS(X) \
  X(engine::Text, lv_Text)              \
  X(engine::Text, time_Text)            \
  X(engine::Text, price_Text)           \
  X(engine::Text, btn_Text)             \
  X(ComButton, up_Nbtn)                 \
  X(engine::Object, starCost_obj)       \
  X(engine::Text, starCost_Text)        \
  X(engine::Object, lock_obj)           \
  X(engine::Object, level_obj)          \
  X(engine::Text, queue_Text)           \
  X(engine::Image, queueBg_img)         \
  X(engine::Text, queueCaption_Text)    \
  X(engine::Text, lockCaption_Text)

// One counter's row of the cash-check window: its level, service time and
// next step, or the unlock of the next closed counter.
class CashCheckUITab : public engine::Component {
 public:
  engine::Ref<engine::Text> name_Text;
  PLAZA_CASH_CHECK_TAB_WIDGETS(PLAZA_PANEL_REF)

  int index = 0;
  SaveRef<CashCheckSave> cashCheckSave;
  const CashCheckUpgrade_PropertyBase* lv_Proper = nullptr;
  const CashCheckBasic_PropertyBase* check_Proper = nullptr;
  bool guide = false;

  void OnInit(int index);
  void SetBtn();
  void UpCashCheck();
  void UnlockCashCheck();
  // Mall stars the next stage step asks (the level ends in 9).
  int StageNeed() const;
  // The queue number and its look: normal below 3 waiting, grey at 3 or 4, orange from 5.
  void ShowQueue(int waiting);

  FIELDS(CashCheckUITab, field("name_Text", &CashCheckUITab::name_Text) PLAZA_CASH_CHECK_TAB_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Start() override;
  void Update() override;

 private:
  // Wires the row's button to one purchase, with every earlier listener gone.
  void Listen(void (CashCheckUITab::*action)());
};
ENGINE_COMPONENT_DECL(CashCheckUITab)

#define PLAZA_CASH_CHECK_PANEL_WIDGETS(X) \
  X(engine::Text, levelCaption_Text)      \
  X(engine::Text, upCaption_Text)         \
  X(engine::Text, throughputCaption_Text) \
  X(engine::Text, revenueCaption_Text)    \
  X(engine::Text, Num1)                   \
  X(engine::Text, Num2)                   \
  X(CashCheckUITab, tab)

// The window of chapter 1's cash-check counters, opened from a tap on
// counter object 1, 2 or 3.
class CashCheckPanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  PLAZA_CASH_CHECK_PANEL_WIDGETS(PLAZA_PANEL_REF)

  std::vector<engine::Ref<CashCheckUITab>> tabList;
  std::shared_ptr<CashCheckPanelData> mPanelData;

  void SetCashCheckTab();
  void ResetBtn() { SetCashCheckTab(); }
  void setTaskTips();
  // The tutorial's hook on row 0's button.
  ComButton* Guide_GetUI1();
  CashCheckUITab* Tab(size_t i) const { return i < tabList.size() ? tabList[i].Resolve() : nullptr; }

  FIELDS(CashCheckPanel,
         field("close_btn", &CashCheckPanel::close_btn) PLAZA_CASH_CHECK_PANEL_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  kit::RowList rows_;
  bool rowsFilled_ = false;
};
ENGINE_COMPONENT_DECL(CashCheckPanel)

}  // namespace Tovik
