#pragma once

#include <memory>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class OfflineRevenuePanelData : public UIDataBase {};

#define PLAZA_OFFLINE_REVENUE_WIDGETS(X) \
  X(engine::Text, DuringSchool_Text)     \
  X(engine::Text, Bonus_Text)            \
  X(engine::Text, Revenue_Text)          \
  X(engine::Text, Tips_Text)             \
  X(engine::Text, MaxTime_Text)          \
  X(engine::Text, x2Text_text)           \
  X(engine::Button, Ad_Btn)              \
  X(engine::Text, AdBtn_Text)            \
  X(engine::Object, AdIcon_btn)          \
  X(ComButton, Jewel_Nbtn)               \
  X(engine::Text, JewelBtn_Text)         \
  X(engine::Text, JewelCount_text)       \
  X(engine::Object, NotBuyBG_obj)        \
  X(engine::Text, Name_Text)             \
  X(engine::Text, Desc_Text)             \
  X(ComButton, Buy_Nbtn)                 \
  X(engine::Text, BuyBtn_Text)           \
  X(engine::Button, CloseBtn_Btn)        \
  X(engine::Button, Continue_btn)        \
  X(engine::Text, ContinueBtn_Text)

// Pays the gold earned while the player was away: the mall's income per
// minute for the minutes since the chapter's offline stamp, capped and scaled
// without the offline manager, in tiers of falling rate with it. One raise by
// advert or by jewels; collecting is the only way out. The game stands still
// (time scale 0) while it shows.
class OfflineRevenuePanel : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  PLAZA_OFFLINE_REVENUE_WIDGETS(PLAZA_PANEL_REF)

  int offlineTime = 0;
  engine::BigInteger goldRevenue;
  float revenueMuil = 1.0f;
  std::shared_ptr<OfflineRevenuePanelData> mPanelData;

  // Recomputes the minutes and the base payment, comes to the front, refills the texts.
  void AgainShow();
  int ComputeOfflineTime();
  engine::BigInteger ComputeGoldRevenue();
  // The technology bonus skill12 on a payment.
  static engine::BigInteger ComputeTevenue(const engine::BigInteger& payment);
  // The payment for minutes away at rate gold a minute, bonus included:
  // capped and scaled without the manager, by its tiers with it.
  static engine::BigInteger OfflinePayment(const engine::BigInteger& rate, int minutes, bool administrator);
  // The payment cap in minutes.
  static int MaxMinutes(bool administrator);
  void InitText();
  std::string GetOfflinrTimeText() const;
  void WatchTheAd();
  void PlayAdIsFail() {}
  void JewelBtnEvent();
  // Pays the (raised) amount with the fly-in, restamps and hides.
  void GetRevenue();
  void CloseThisOpen();
  void OnClickAd();
  void OnClickBuy();

  FIELDS(OfflineRevenuePanel,
         field("Title_Text", &OfflineRevenuePanel::Title_Text) PLAZA_OFFLINE_REVENUE_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
};
ENGINE_COMPONENT_DECL(OfflineRevenuePanel)

}  // namespace Tovik
