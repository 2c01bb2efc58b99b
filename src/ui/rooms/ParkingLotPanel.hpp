#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "tables/gen/ParkingLot1F.hpp"
#include "tables/gen/ParkingLot2F.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class CustomerFlowController;

class ParkingLotPanelData : public UIDataBase {};

#define PLAZA_PARKING_LOT_WIDGETS(X)    \
  X(engine::Text, Title_Text)           \
  X(engine::Text, spaceDec_Text)        \
  X(engine::Text, parkName_Text)        \
  X(engine::Text, parkDec_Text)         \
  X(engine::Text, UpSpace_text)         \
  X(ComButton, UpSpace_Nbtn)            \
  X(engine::Text, UpSpaceGold_text)     \
  X(engine::Text, TimeNum2_Text)        \
  X(engine::Text, parkingspaceNum_Text) \
  X(engine::Text, Lv_Text)              \
  X(engine::Image, LevFill_img)         \
  X(engine::Text, NextLvDec_Text)       \
  X(engine::Transform, guide_trans)     \
  X(CustomerFlowController, flow)

// The car park's window: the cars parked against the spaces built and the
// next car-park level on one half, the customer flow on the other.
class ParkingLotPanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  PLAZA_PARKING_LOT_WIDGETS(PLAZA_PANEL_REF)

  SaveRef<ParkingSave> parkingSave;
  std::vector<ParkingLot1F_PropertyBase> parkingProper_1F;
  std::vector<ParkingLot2F_PropertyBase> parkingEff_Proper;
  std::shared_ptr<ParkingLotPanelData> mPanelData;
  kit::SecondTicker ticker;

  void OnInit2();
  void OnShow();
  void SetText();
  void SetBtn();
  void ShowPargingUI();
  void InitUpdatePanel();
  void InItAdsBtn();
  void RefreshBtn();
  void UpParingSpLevel_1F();
  // Sold by no control of this window; kept for a layout that binds it.
  void UpParingSpLevel_2F();
  // The tutorial's hooks: the car-park upgrade, the boost buy button, the anchor.
  ComButton* Guide_GetUI1() { return UpSpace_Nbtn.Resolve(); }
  ComButton* Guide_GetUI2();
  engine::Transform* Guide_GetUI3() { return guide_trans.Resolve(); }
  CustomerFlowController* Flow() const { return flow.Resolve(); }

  // The cars against the spaces, coloured by the fill: red when full,
  // yellow from 80 %, cyan below.
  static std::string FillText(int cars, int spaces);

  FIELDS(ParkingLotPanel, field("close_btn", &ParkingLotPanel::close_btn) PLAZA_PARKING_LOT_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  void Update() override;

 private:
  int Cars() const;
};
ENGINE_COMPONENT_DECL(ParkingLotPanel)

}  // namespace Tovik
