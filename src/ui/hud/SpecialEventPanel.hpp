#pragma once

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"

namespace engine {
class BigInteger;
class Object;
class Text;
}  // namespace engine

namespace Tovik {

class ComButton;

class SpecialEventPanelData : public UIDataBase {};
class SpecialEventRewardPanelData : public UIDataBase {};

// The reporter event's window: the offer (income, review share, reward
// range), its start (free the first time per kind, else for jewels) and then
// the settlement's countdown. The event's countdown is held while it shows.
class SpecialEventPanel : public UIBase {
 public:
  engine::Ref<engine::Text> title_text;
  engine::Ref<engine::Text> profit1_Text;
  engine::Ref<engine::Text> profit2_Text;
  engine::Ref<engine::Text> Target_Text;
  engine::Ref<engine::Text> Desc_text;
  engine::Ref<engine::Text> award_Text;
  engine::Ref<engine::Text> No_Text;
  engine::Ref<engine::Text> Yes_Text;
  engine::Ref<engine::Text> profit1Time_Text;
  engine::Ref<engine::Text> profit2Time_Text;
  engine::Ref<engine::Text> RewardDesc_Text;
  engine::Ref<engine::Text> jewelCount_Text;
  engine::Ref<engine::Text> DownTime_Text;
  engine::Ref<engine::Object> Down_obj;
  engine::Ref<engine::Object> DownTime_obj;
  engine::Ref<ComButton> Yes_Nbtn;
  engine::Ref<engine::Button> No_Nbtn;
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Button> BG_btn;
  // The chapter's record, taken once (the event re-initialises it in place).
  SaveRef<SpecialEventSave> eventSave;

  virtual void InitText();
  virtual void PlayAdIsFail() {}
  void ReceiveAward();

  // The share of good reviews of the current chapter, 0 without reviews.
  static float GoodReviewShare();
  // The start of this kind is free.
  bool StartIsFree() const;

  FIELDS(SpecialEventPanel, field("title_text", &SpecialEventPanel::title_text),
         field("profit1_Text", &SpecialEventPanel::profit1_Text),
         field("profit2_Text", &SpecialEventPanel::profit2_Text), field("Target_Text", &SpecialEventPanel::Target_Text),
         field("Desc_text", &SpecialEventPanel::Desc_text), field("award_Text", &SpecialEventPanel::award_Text),
         field("No_Text", &SpecialEventPanel::No_Text), field("Yes_Text", &SpecialEventPanel::Yes_Text),
         field("profit1Time_Text", &SpecialEventPanel::profit1Time_Text),
         field("profit2Time_Text", &SpecialEventPanel::profit2Time_Text),
         field("RewardDesc_Text", &SpecialEventPanel::RewardDesc_Text),
         field("jewelCount_Text", &SpecialEventPanel::jewelCount_Text),
         field("DownTime_Text", &SpecialEventPanel::DownTime_Text), field("Down_obj", &SpecialEventPanel::Down_obj),
         field("DownTime_obj", &SpecialEventPanel::DownTime_obj), field("Yes_Nbtn", &SpecialEventPanel::Yes_Nbtn),
         field("No_Nbtn", &SpecialEventPanel::No_Nbtn), field("Close_btn", &SpecialEventPanel::Close_btn),
         field("BG_btn", &SpecialEventPanel::BG_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  void Update() override;
};
ENGINE_COMPONENT_DECL(SpecialEventPanel)

// The reporter event's reward once its settlement is over: computed once and
// kept in the save, paid plain on closing or doubled for an advert.
class SpecialEventRewardPanel : public UIBase {
 public:
  engine::Ref<engine::Text> title_text;
  engine::Ref<engine::Text> award_Text;
  engine::Ref<engine::Text> Yes_Text;
  engine::Ref<engine::Text> RewardDesc_Text;
  engine::Ref<engine::Object> ads_obj;
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Button> Yes_btn;
  SaveRef<SpecialEventSave> eventSave;

  void ReceiveAward(bool watchAds);

  FIELDS(SpecialEventRewardPanel, field("title_text", &SpecialEventRewardPanel::title_text),
         field("award_Text", &SpecialEventRewardPanel::award_Text),
         field("Yes_Text", &SpecialEventRewardPanel::Yes_Text),
         field("RewardDesc_Text", &SpecialEventRewardPanel::RewardDesc_Text),
         field("ads_obj", &SpecialEventRewardPanel::ads_obj), field("Close_btn", &SpecialEventRewardPanel::Close_btn),
         field("Yes_btn", &SpecialEventRewardPanel::Yes_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(SpecialEventRewardPanel)

}  // namespace Tovik
