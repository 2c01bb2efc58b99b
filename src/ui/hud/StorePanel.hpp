#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "systems/Store/StoreType.hpp"
#include "systems/SystemsServices.hpp"
#include "ui/hud/StoreItems.hpp"
#include "ui/hud/StorePanelData.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

#define PLAZA_STORE_WIDGETS(X)                 \
  X(ComButton, Buy_Nbtn)                       \
  X(engine::Text, BuyPrice_Text)               \
  X(engine::Object, Single_obj)                \
  X(engine::Object, List_obj)                  \
  X(engine::Text, Head_Text)                   \
  X(engine::Text, DesHead_Text)                \
  X(engine::Text, Des1_Text)                   \
  X(engine::Text, Des2_Text)                   \
  X(engine::Text, Des3_Text)                   \
  X(engine::Object, FreeAdsPic_obj)            \
  X(engine::Object, OfflinePic_obj)            \
  X(engine::Object, DirectorPic_obj)           \
  X(engine::Object, FreeAdsIcon_obj)           \
  X(engine::Object, TimeIcon_obj)              \
  X(engine::Object, MoneyIcon_obj)             \
  X(engine::Object, Discount_obj)              \
  X(engine::RectTransform, Content_trans)      \
  X(engine::Button, Jump1_btn)                 \
  X(engine::Button, Jump2_btn)                 \
  X(engine::Button, Jump3_btn)                 \
  X(engine::Button, Jump4_btn)                 \
  X(engine::Button, Jump5_btn)                 \
  X(engine::RectTransform, VipSection_trans)   \
  X(engine::RectTransform, JewelSection_trans) \
  X(engine::RectTransform, GoldSection_trans)  \
  X(engine::RectTransform, FruitSection_trans) \
  X(engine::Object, GiftHead_obj)              \
  X(engine::Text, DailyHead_Text)              \
  X(engine::Text, PageHead_Text)               \
  X(engine::Text, Gift1Head_Text)              \
  X(engine::Text, Gift2Head_Text)              \
  X(engine::Text, JewelHead_Text)              \
  X(engine::Text, GoldHead_Text)               \
  X(engine::Text, FruitHead_Text)              \
  X(engine::Text, Gift2Title_Text)             \
  X(engine::Text, Gift2Perk1_Text)             \
  X(engine::Text, Gift2Perk2_Text)             \
  X(engine::Text, Gift2Perk3_Text)             \
  X(engine::Text, Gift2Jewel_Text)             \
  X(engine::Text, Gift2Gold_Text)              \
  X(DailyGiftPack, dailyGift)

// The store: the three perks on their own pages, and a list page with the
// daily gift, the gift packs, the jewel, gold and fruit packs. Purchases go
// through the store front; a success is granted here by the product bought,
// with the purchase popup shown before the grant.
class StorePanel : public UIBase {
 public:
  engine::Ref<engine::Button> Close_btn;
  PLAZA_STORE_WIDGETS(PLAZA_PANEL_REF)
  std::vector<engine::Ref<StoreItem>> storeItems;
  std::vector<engine::Ref<StoreVIPItem>> vipItems;
  // By pack: gift 1, 2 and 3.
  std::vector<engine::Ref<HolidayGiftPack>> giftPacks;

  std::shared_ptr<StorePanelData> mPanelData;
  StoreType storeType = StoreType::S_FreeAds;
  // Engine game time of the last accepted jump.
  float clickBtnTime = 0.0f;

  // Jumps closer than this (seconds of game time) are ignored.
  static constexpr float kJumpGuard = 0.7f;
  static constexpr float kJumpSeconds = 0.5f;

  void ShowStoreUI(StoreType type);
  // Buys a jewel or fruit pack; it becomes the page and the opening type.
  void ClickJewel(StoreType type);
  // Starts the purchase of the product with this window's grant and failure.
  void BuyGoods(StoreType type);
  bool BuyGoods_succed(const StoreProductView& product);
  void BuyGoods_fail(const StoreProductView& product, PurchaseFailureReason reason);
  void OnClickClose();
  void OnClickBuy();
  // Jump button 1 to 5.
  void OnClickJump(int button);

  FIELDS(StorePanel, field("Close_btn", &StorePanel::Close_btn) PLAZA_STORE_WIDGETS(PLAZA_PANEL_FIELD),
         field("storeItems", &StorePanel::storeItems), field("vipItems", &StorePanel::vipItems),
         field("giftPacks", &StorePanel::giftPacks))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  void FillSingleTexts(StoreType type);
  void ShowGiftRows();
  // The purchase popup; its close shows the current page again.
  void ShowGoods(StoreType goods);
};
ENGINE_COMPONENT_DECL(StorePanel)

}  // namespace Tovik
