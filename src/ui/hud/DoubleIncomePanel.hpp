#pragma once

#include <memory>
#include <vector>

#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class DoubleIncomePanelData : public UIDataBase {};

#define PLAZA_DOUBLE_INCOME_WIDGETS(X)      \
  X(engine::Text, name_text)                \
  X(engine::Text, Desc_text)                \
  X(engine::Text, RewardDesc_Text)          \
  X(engine::Text, Profit_Text)              \
  X(engine::Text, Profit2_Text)             \
  X(engine::Text, leftDownDec_Text)         \
  X(engine::Text, leftDownDec2_Text)        \
  X(engine::Text, rightDownDec_Text)        \
  X(engine::Text, GetJewelNum_Text)         \
  X(engine::Text, playAdGetJewel_Text)      \
  X(engine::Text, Btn_Text)                 \
  X(engine::Text, Btn2_Text)                \
  X(engine::Text, Buy_Text)                 \
  X(engine::Text, timeFill_Text)            \
  X(engine::Image, TimeFill_img)            \
  X(engine::Object, over_obj)               \
  X(engine::Object, AdIcon_obj)             \
  X(engine::Object, AdsDescbg_obj)          \
  X(engine::Object, RewardGoldbg_obj)       \
  X(engine::Object, Director_obj)           \
  X(engine::Object, Down_obj)               \
  X(engine::Object, buy_obj)                \
  X(engine::Animator, doubleTime_Animator)  \
  X(engine::ParticleSystem, doubleTime_Eff) \
  X(engine::Button, BG_btn)                 \
  X(engine::Button, Close_btn)              \
  X(ComButton, Ad_Nbtn)                     \
  X(ComButton, Buy_Nbtn)                    \
  X(engine::RectTransform, Mid_trans)

// Sells the timed income bonus: each advert adds doubleIncomeTime minutes to
// the countdown, up to an hour; six adverts on one calendar day earn a jewel
// bonus once; ads-free owners start a countdown free and pay jewels for each
// extension; the director product makes the bonus permanent.
class DoubleIncomePanel : public UIBase {
 public:
  engine::Ref<engine::Text> title_text;
  PLAZA_DOUBLE_INCOME_WIDGETS(PLAZA_PANEL_REF)
  // One progress mark per advert of the day.
  std::vector<engine::Ref<engine::Object>> tabCount;

  bool showui = false;
  bool begin = false;
  std::shared_ptr<DoubleIncomePanelData> mPanelData;

  static constexpr float kMaxSeconds = 3600.0f;

  void SetText();
  void OnClickAd();
  void AdSuccess();
  void OnClickBuy();

  FIELDS(DoubleIncomePanel, field("title_text", &DoubleIncomePanel::title_text),
         field("tabCount", &DoubleIncomePanel::tabCount) PLAZA_DOUBLE_INCOME_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  // The time bar and text while the countdown runs.
  void Update() override;
};
ENGINE_COMPONENT_DECL(DoubleIncomePanel)

}  // namespace Tovik
