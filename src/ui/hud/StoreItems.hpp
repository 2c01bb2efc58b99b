#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "systems/Store/StoreType.hpp"

namespace Tovik {

class StorePanel;

// The rows of the store's list page. Each finds its store window among its
// ancestors; OnInit refreshes the row (running its one-time set-up first).

// A perk (ads-free, offline manager, director): its tap opens the perk's own page.
class StoreVIPItem : public engine::Component {
 public:
  // The product, as its StoreType value.
  int32_t storeType = 0;
  StoreType Type() const { return static_cast<StoreType>(storeType); }
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Text> desc_Text;
  engine::Ref<engine::Text> desc2_Text;
  engine::Ref<engine::Text> price_Text;
  engine::Ref<engine::Button> buy_btn;
  bool init = false;

  void OnInit();
  void OnClick();

  FIELDS(StoreVIPItem, field("storeType", &StoreVIPItem::storeType), field("name_Text", &StoreVIPItem::name_Text),
         field("desc_Text", &StoreVIPItem::desc_Text), field("desc2_Text", &StoreVIPItem::desc2_Text),
         field("price_Text", &StoreVIPItem::price_Text), field("buy_btn", &StoreVIPItem::buy_btn))
};
ENGINE_COMPONENT_DECL(StoreVIPItem)

// A jewel or fruit pack for money, or a gold pack for jewels.
class StoreItem : public engine::Component {
 public:
  int32_t storeType = 6;
  StoreType Type() const { return static_cast<StoreType>(storeType); }
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Text> desc_Text;
  engine::Ref<engine::Text> amount_Text;
  engine::Ref<engine::Text> bonus_Text;
  engine::Ref<engine::Text> bonusLabel_Text;
  engine::Ref<engine::Object> firstBadge_obj;
  engine::Ref<engine::Text> price_Text;
  engine::Ref<ComButton> buy_Nbtn;
  bool init = false;

  void OnInit();
  void OnClick();

  FIELDS(StoreItem, field("storeType", &StoreItem::storeType), field("name_Text", &StoreItem::name_Text),
         field("desc_Text", &StoreItem::desc_Text), field("amount_Text", &StoreItem::amount_Text),
         field("bonus_Text", &StoreItem::bonus_Text), field("bonusLabel_Text", &StoreItem::bonusLabel_Text),
         field("firstBadge_obj", &StoreItem::firstBadge_obj), field("price_Text", &StoreItem::price_Text),
         field("buy_Nbtn", &StoreItem::buy_Nbtn))

 private:
  void SetUp();
};
ENGINE_COMPONENT_DECL(StoreItem)

// A one-time gift pack, shown at a discount.
class HolidayGiftPack : public engine::Component {
 public:
  int32_t storeType = 3;
  StoreType Type() const { return static_cast<StoreType>(storeType); }
  engine::Ref<engine::Text> promo_Text;
  engine::Ref<engine::Text> struckPrice_Text;
  engine::Ref<engine::Text> price_Text;
  engine::Ref<engine::Text> title_Text;
  engine::Ref<engine::Text> jewel_Text;
  engine::Ref<engine::Text> gold_Text;
  engine::Ref<engine::Text> third_Text;
  engine::Ref<engine::Button> buy_btn;

  void OnInit();
  void OnClick();
  // Copies the pack's award texts (the third only when one is given).
  void GetGoldString(engine::Text* jewel, engine::Text* gold, engine::Text* fruit) const;

  FIELDS(HolidayGiftPack, field("storeType", &HolidayGiftPack::storeType),
         field("promo_Text", &HolidayGiftPack::promo_Text),
         field("struckPrice_Text", &HolidayGiftPack::struckPrice_Text),
         field("price_Text", &HolidayGiftPack::price_Text), field("title_Text", &HolidayGiftPack::title_Text),
         field("jewel_Text", &HolidayGiftPack::jewel_Text), field("gold_Text", &HolidayGiftPack::gold_Text),
         field("third_Text", &HolidayGiftPack::third_Text), field("buy_btn", &HolidayGiftPack::buy_btn))

 protected:
  void Awake() override;
};
ENGINE_COMPONENT_DECL(HolidayGiftPack)

// The free daily gift for a rewarded advert.
class DailyGiftPack : public engine::Component {
 public:
  engine::Ref<engine::Text> gold_Text;
  engine::Ref<engine::Text> jewel_Text;
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Text> btn_Text;
  engine::Ref<engine::Object> adIcon_obj;
  engine::Ref<ComButton> claim_Nbtn;
  bool init = false;

  void OnInit();
  void OnClick();
  void OnAdvert();

  FIELDS(DailyGiftPack, field("gold_Text", &DailyGiftPack::gold_Text), field("jewel_Text", &DailyGiftPack::jewel_Text),
         field("name_Text", &DailyGiftPack::name_Text), field("btn_Text", &DailyGiftPack::btn_Text),
         field("adIcon_obj", &DailyGiftPack::adIcon_obj), field("claim_Nbtn", &DailyGiftPack::claim_Nbtn))
};
ENGINE_COMPONENT_DECL(DailyGiftPack)

}  // namespace Tovik
