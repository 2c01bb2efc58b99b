#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class BigInteger;
class Image;
class Object;
class Text;
}  // namespace engine

namespace Tovik {

class TouchAdPanelData : public UIDataBase {
 public:
  TouchAdType touchType = TouchAdType::T_Reward;
};

// One touch offer (a gold reward, a bus of customers, a celebration) and its
// acceptance for an advert. Its gold is computed once per offer and kept in
// the offer's save; the offer's countdown is held while the window shows.
class TouchAdPanel : public UIBase {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Text> Name_text;
  engine::Ref<engine::Text> Desc_Text;
  engine::Ref<engine::Text> Btn_Text;
  engine::Ref<engine::Text> RewardDesc_Text;
  engine::Ref<engine::Object> RewardDescbg_obj;
  engine::Ref<engine::Object> ShopReward_obj;
  engine::Ref<engine::Text> RewardUpDesc_text;
  engine::Ref<engine::Text> RewardGoldCount_Text;
  engine::Ref<engine::Text> Profit_Text;
  engine::Ref<engine::Text> ProfitGold_Text;
  engine::Ref<ComButton> Ad_Nbtn;
  engine::Ref<engine::Button> AdIcon_btn;
  engine::Ref<engine::Object> freeAds_obj;
  engine::Ref<engine::Text> freeAds_Text;
  engine::Ref<engine::Button> freeAds_btn;
  engine::Ref<engine::Text> freeAdsBtn_Text;
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Button> BgCloseBtn;

  std::shared_ptr<TouchAdPanelData> mPanelData;
  SaveRef<TouchAdSave> curAdSave;

  TouchAdType Type() const { return mPanelData ? mPanelData->touchType : TouchAdType::T_Reward; }
  // The factor on an offer's gold: the ads-free coefficient, else the
  // advert bonus of the technologies.
  static float OfferFactor();
  // Accepts the offer (the advert's success action too).
  void OverAd();
  void PlayAdIsFail() {}
  void OnClickAd();

  FIELDS(TouchAdPanel, field("icon_img", &TouchAdPanel::icon_img), field("Name_text", &TouchAdPanel::Name_text),
         field("Desc_Text", &TouchAdPanel::Desc_Text), field("Btn_Text", &TouchAdPanel::Btn_Text),
         field("RewardDesc_Text", &TouchAdPanel::RewardDesc_Text),
         field("RewardDescbg_obj", &TouchAdPanel::RewardDescbg_obj),
         field("ShopReward_obj", &TouchAdPanel::ShopReward_obj),
         field("RewardUpDesc_text", &TouchAdPanel::RewardUpDesc_text),
         field("RewardGoldCount_Text", &TouchAdPanel::RewardGoldCount_Text),
         field("Profit_Text", &TouchAdPanel::Profit_Text), field("ProfitGold_Text", &TouchAdPanel::ProfitGold_Text),
         field("Ad_Nbtn", &TouchAdPanel::Ad_Nbtn), field("AdIcon_btn", &TouchAdPanel::AdIcon_btn),
         field("freeAds_obj", &TouchAdPanel::freeAds_obj), field("freeAds_Text", &TouchAdPanel::freeAds_Text),
         field("freeAds_btn", &TouchAdPanel::freeAds_btn), field("freeAdsBtn_Text", &TouchAdPanel::freeAdsBtn_Text),
         field("Close_btn", &TouchAdPanel::Close_btn), field("BgCloseBtn", &TouchAdPanel::BgCloseBtn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  void FillTexts();
};
ENGINE_COMPONENT_DECL(TouchAdPanel)

}  // namespace Tovik
