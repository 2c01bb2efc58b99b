// The customer-flow window: its differences from the car park's flow half
// (the rate with its caption, the default boost 1, no time bar), the boost
// buttons coming back when a boost ends, and the car-park tutorial its close
// asks for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/CustomerFlow.hpp"
#include "ui/hud/CustomerFlowPanel.hpp"
#include "ui/hud/HudFixture.hpp"
#include "ui/rooms/CustomerFlowController.hpp"

namespace {

using Tovik::CustomerFlowPanel;
using Tovik::LanguageMgr;
using Tovik::PlayerDataMgr;

// Opens the customer-flow window over a prepared save and checks its texts, its boost buttons and
// the tutorial step its close asks for. While a test runs, the guide hook in MallServices is
// replaced by one that records the step numbers in asked, and the destructor puts the former
// services back. Open() hides the window before showing it, so a changed save is always met by a
// fresh opening.
class CustomerFlowWindow : public hudtest::HudGame {
 public:
  // The copy is taken in the initialiser list, before the body replaces the hook; taken later, it
  // would restore a lambda holding a dangling this.
  CustomerFlowWindow() : saved_(Tovik::MallServices::Get()) {
    Tovik::MallServices::Get().GuideMgr_CheckTriggerGuide = [this](int step) { asked.push_back(step); };
  }
  ~CustomerFlowWindow() override { Tovik::MallServices::Get() = saved_; }

  CustomerFlowPanel& Open() {
    Mgr().HideUI<CustomerFlowPanel>();
    Mgr().ShowUI<CustomerFlowPanel>(std::make_shared<Tovik::CustomerFlowPanelData>());
    ui.Tick();
    Watch("CustomerFlowPanel");
    return *Mgr().GetUIByAllUIDic<CustomerFlowPanel>();
  }
  Tovik::CustomerFlowSave& FlowSave() { return *PlayerDataMgr::Ins()->GetCustomerFlowSave(-1); }
  // cars of 10 spaces parked, whatever the lots hold now.
  void Parked(int cars) {
    Tovik::ParkingSave& park = *PlayerDataMgr::Ins()->GetParkingLotSave(-1);
    park.parkingSpacNum_1F = 0;
    // With 0 and 10 spaces on the two floors the capacity is 10, so one car is ten percent.
    park.parkingSpacNum_2F = 10;
    Tovik::ParkingLotMgr* mgr = Tovik::ParkingLotMgr::Ins();
    Tovik::ParkingLot_down* down = mgr->parkingLot_down.Resolve();
    ASSERT_NE(down, nullptr);
    // Moves the count by the difference, because the total is not set directly: with 4 cars in it
    // and 9 wanted, 5 are added.
    down->carCount += cars - mgr->GetCurAllCarNum();
    ASSERT_EQ(mgr->GetCurAllCarNum(), cars);
  }

  std::vector<int> asked;

 private:
  Tovik::MallServices saved_;
};

TEST_F(CustomerFlowWindow, OpensOnBoostOneOrTheRunningBoostWithTheCaptionedRate) {
  // An ID of -1 means that no boost is running, and the window then falls back to choosing boost
  // 1.
  FlowSave().curAddSpeedId = -1;
  CustomerFlowPanel& panel = Open();
  EXPECT_EQ(panel.Flow()->curChooseAdId, 1);
  EXPECT_FALSE(panel.close);
  EXPECT_FALSE(Tovik::SystemsServices::Get().CustomerFlowPanel_close());
  const int attribute = Tovik::CustomerFlow_DataGetter::GetDataByIndex(FlowSave().lv - 1).Attribute;
  const std::string rate =
      LanguageMgr::GetTranstion(15, 2) + ": " + std::to_string(attribute) + "/" + LanguageMgr::GetTranstion(1, 2);
  EXPECT_EQ(ui.TextOf("@passengerFlow_Text").rfind(rate, 0), 0u) << ui.TextOf("@passengerFlow_Text");
  EXPECT_EQ(ui.TextOf("@GroundDec_Text"), LanguageMgr::GetTranstion(29, 4));
  EXPECT_EQ(ui.TextOf("@Head_Text"), LanguageMgr::GetTranstion(29, 1));
  EXPECT_EQ(panel.Guide_GetUI3(), panel.Close_btn.Resolve());

  FlowSave().curAddSpeedId = 3;
  FlowSave().downTime = 100.0f;
  Open();
  EXPECT_EQ(panel.Flow()->curChooseAdId, 3);
  EXPECT_FALSE(ui.IsVisible("@adSpeed_Nbtn"));
}

TEST_F(CustomerFlowWindow, ABoostThatEndsWhileOpenBringsTheButtonsBackWithinAFrame) {
  FlowSave().curAddSpeedId = 2;
  FlowSave().downTime = 0.5f;
  Open();
  EXPECT_FALSE(ui.IsVisible("@adSpeed_Nbtn"));
  // About 0.1 s of the boost is left, which already reads 00:00 although the boost still runs and
  // the buttons stay hidden.
  ui.Advance(0.4);
  EXPECT_EQ(ui.TextOf("@AddSpeedTime_Text"), LanguageMgr::GetTranstion(1, 17) + "00:00");
  ui.Advance(0.1);
  // Extra frames carry the time past zero and let the window react to the ended boost.
  ui.Tick(2);
  EXPECT_EQ(FlowSave().curAddSpeedId, -1);
  EXPECT_TRUE(ui.IsVisible("@adSpeed_Nbtn"));
}

TEST_F(CustomerFlowWindow, ClosingANearlyFullCarParkWithASecondShopAsksForTheCarParkTutorial) {
  struct Case {
    int cars;
    bool secondShop;
    const char* button;
    bool asks;
  };
  // The second shop is built from the second case on.
  const Case cases[] = {{9, false, "@Close_btn", false},
                        {8, true, "@Close_btn", false},
                        {9, true, "@Close_btn", true},
                        {10, true, "@Close2_btn", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cars) + " cars");
    if (c.secondShop && !PlayerDataMgr::Ins()->GetClassRoomData_toIndex(1, -1))
      PlayerDataMgr::Ins()->UnlockClassRoomSave(1, -1);
    ASSERT_EQ(PlayerDataMgr::Ins()->GetClassRoomData_toIndex(1, -1) != nullptr, c.secondShop);
    CustomerFlowPanel& panel = Open();
    // Set after the opening, as the frame run by Open() could change the number of parked cars.
    Parked(c.cars);
    // Drops any step recorded before the close, so the list compared below holds only what this
    // close asked for.
    asked.clear();
    ASSERT_TRUE(ui.Invoke(c.button));
    EXPECT_TRUE(panel.close);
    EXPECT_TRUE(Tovik::SystemsServices::Get().CustomerFlowPanel_close());
    EXPECT_FALSE(Mgr().CheckUIIsShow<CustomerFlowPanel>());
    EXPECT_EQ(asked, c.asks ? std::vector<int>{static_cast<int>(Tovik::GuideStep::UpParking)} : std::vector<int>{});
  }
}

}  // namespace
