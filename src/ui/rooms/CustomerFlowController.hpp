#pragma once

#include <string>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/SaveRecords.hpp"
#include "tables/gen/CustomerFlowAds.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

// The customer-flow controls shared by the car-park window and the
// customer-flow window: the widgets both lay out.
#define PLAZA_CUSTOMER_FLOW_WIDGETS(X)    \
  X(engine::Text, passengerFlow_Text)     \
  X(engine::Text, GroundDec_Text)         \
  X(engine::Text, Level_Text)             \
  X(engine::Image, LevFilled_Img)         \
  X(ComButton, UpLv_Nbtn)                 \
  X(engine::Text, UpRoom_text)            \
  X(engine::Text, UpRoomGold_text)        \
  X(ComButton, adSpeed1_Nbtn)             \
  X(ComButton, adSpeed2_Nbtn)             \
  X(ComButton, adSpeed3_Nbtn)             \
  X(ComButton, adSpeed4_Nbtn)             \
  X(ComButton, adSpeed_Nbtn)              \
  X(engine::Object, addSpeedbtn1_obj)     \
  X(engine::Object, addSpeedbtn2_obj)     \
  X(engine::Object, addSpeedbtn3_obj)     \
  X(engine::Text, adSpeed_text)           \
  X(engine::Text, adSpeed2_text)          \
  X(engine::Text, adSpeed3_text)          \
  X(engine::Text, adSpeedGold_text)       \
  X(engine::Button, adSpeedGold_btn)      \
  X(engine::Text, addProp_text)           \
  X(engine::Text, AddSpeedTime_Text)      \
  X(engine::Button, passengerFlow_btn)    \
  X(engine::Object, passengerFlowDec_obj) \
  X(engine::Button, CloseBtn2_Btn)        \
  X(engine::Text, Title2_Text)            \
  X(engine::Text, passengerFlowDec_Text)  \
  X(engine::Text, passengerFlowDec2_Text) \
  X(engine::Text, dec_Text)               \
  X(engine::Text, GroundHead_Text)        \
  X(engine::Text, activity_Text)          \
  X(engine::Text, activity2_Text)         \
  X(engine::Text, prob1Name_text)         \
  X(engine::Text, prob2Name_text)         \
  X(engine::Text, prob3Name_text)         \
  X(engine::Text, prob4Name_text)         \
  X(engine::Text, prob5Name_text)         \
  X(engine::Text, condition1_Text)        \
  X(engine::Text, condition2_Text)        \
  X(engine::Text, condition3_Text)        \
  X(engine::Text, condition4_Text)        \
  X(engine::Text, condition5_Text)

// What only the car-park window lays out: the repeated rate, the flow
// explanation, the boost-running label and the boost time bar.
#define PLAZA_CUSTOMER_FLOW_PARK_WIDGETS(X) \
  X(engine::Text, FlowDec_Text)             \
  X(engine::Text, parkingspaceNum2_Text)    \
  X(engine::Text, AddSpeedIng_Text)         \
  X(engine::Image, AddSpeedTimeFill_img)

// The customer rate with its good-review modifier, the flow level and its
// upgrade, and the four timed boosts. It sits on the window's root and the
// window drives it; the flow record and the boost run in the save.
class CustomerFlowController : public engine::Component {
 public:
  // How the two windows differ.
  struct Options {
    // The rate as "caption: n/min" with the next level's gain left out (the
    // customer-flow window); else "n/min" with the gain and the repeated rate.
    bool rateWithCaption = false;
    // The boost-running label and the boost time bar (the car-park window).
    bool boostLabelAndBar = true;
    // The boost selected at a show when none runs.
    int defaultChoice = 4;
  };

  PLAZA_CUSTOMER_FLOW_WIDGETS(PLAZA_PANEL_REF)
  PLAZA_CUSTOMER_FLOW_PARK_WIDGETS(PLAZA_PANEL_REF)

  Options options;
  SaveRef<CustomerFlowSave> CustomerFlowLv;
  std::vector<CustomerFlowAds_PropertyBase> CustomerFlowAds_Proper;
  int curChooseAdId = 1;
  float AddSpeedTimeMax = 0.0f;

  // The one-time set-up: texts, rows and the buttons.
  void Setup(const Options& o);
  // A show: the selection, the level and boost displays, the gold slot.
  void OnShow();
  // A hide: the gold slot is let go.
  void OnHide();
  void InitUpdatePanel();
  void InItAdsBtn();
  void RefreshBtn();
  void ChooseAd(int n);
  void BuyAd();
  void UpLevel();
  bool BoostRuns() const;

  // The good-review share (0..1, NaN for no reviews) as the modifier in percent.
  static int ReviewModifier(float share);
  // " <color=#..>(+m%)</color>" for m != 0, "" for 0.
  static std::string ModifierText(int m);
  // The price of a gold boost: the mall's income per minute times goldNum.
  static engine::BigInteger GoldPrice(const CustomerFlowAds_PropertyBase& row);

  FIELDS(CustomerFlowController,
         field("curChooseAdId", &CustomerFlowController::curChooseAdId) PLAZA_CUSTOMER_FLOW_WIDGETS(PLAZA_PANEL_FIELD)
             PLAZA_CUSTOMER_FLOW_PARK_WIDGETS(PLAZA_PANEL_FIELD))

 private:
  const CustomerFlowAds_PropertyBase* Chosen() const;
  void StartBoost();
  void Fetch();
};
ENGINE_COMPONENT_DECL(CustomerFlowController)

}  // namespace Tovik
