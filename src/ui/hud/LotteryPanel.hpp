#pragma once

#include <memory>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "tables/gen/Lottery.hpp"

namespace engine {
class DateTime;
class Image;
class Object;
class Text;
class Transform;
}  // namespace engine

namespace Tovik {

class ComButton;

class LotteryPanelData : public UIDataBase {};

// The wheel's motion.
enum class RollState : int32_t { None = 0, SpeedUp = 1, SpeedDown1 = 2, SpeedDown = 3, End = 4 };

// One sector of the wheel: its prize row and the amount it pays.
class LotteryItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Text> num_Text;
  engine::Ref<engine::Object> choose_obj;
  engine::Ref<engine::Object> hasReward_obj;
  Lottery_PropertyBase lottery_Proper;
  // Gold rows pay minutes of income with bonuses; the others their number.
  engine::BigInteger rewardNum;

  // Shows row index of the current chapter's table.
  void OnInit(int index);
  void ChooseItem(bool on);

  FIELDS(LotteryItem, field("icon_img", &LotteryItem::icon_img), field("num_Text", &LotteryItem::num_Text),
         field("choose_obj", &LotteryItem::choose_obj), field("hasReward_obj", &LotteryItem::hasReward_obj))
};
ENGINE_COMPONENT_DECL(LotteryItem)

// The prize wheel of the special event: daily spins, paid by an advert (or,
// for ads-free owners, free while three are left and for jewels after), a
// one-time bonus after the third spin of a day, a weighted draw, and a wheel
// that spins up and slows onto the drawn sector on the fixed step (so it
// stands at time scale 0). Collecting the prize ends the event.
class LotteryPanel : public UIBase {
 public:
  engine::Ref<engine::Text> title_Text;
  engine::Ref<engine::Text> desc_Text;
  engine::Ref<engine::Text> bonusNum_Text;
  engine::Ref<engine::Text> count_Text;
  engine::Ref<ComButton> Roll_Nbtn;
  engine::Ref<engine::Text> btn_Text;
  engine::Ref<engine::Object> jewelIcon_obj;
  engine::Ref<engine::Object> adIcon_obj;
  engine::Ref<engine::Object> bonusDone_obj;
  engine::Ref<engine::Object> mark1_obj;
  engine::Ref<engine::Object> mark2_obj;
  engine::Ref<engine::Object> mark3_obj;
  engine::Ref<engine::Image> bonus_img;
  engine::Ref<engine::Object> bonusGlow_obj;
  engine::Ref<engine::Image> progress_img;
  engine::Ref<engine::Transform> wheel_trans;
  std::vector<engine::Ref<LotteryItem>> ItemArr;
  engine::Ref<engine::Object> prize_obj;
  engine::Ref<engine::Image> prizeIcon_img;
  engine::Ref<engine::Text> prizeNum_Text;
  engine::Ref<engine::Button> prize_btn;
  engine::Ref<engine::Text> prizeBtn_Text;
  engine::Ref<engine::Button> Close_btn;
  engine::Ref<engine::Button> BG_btn;

  // Tuning (panel data may set others).
  float maxSpeed = 1000.0f;
  float accelerateTime = 1.0f;
  float speedUpTime = 3.0f;
  float reduceCoeff = 1.0f;

  SaveRef<LotterySave> lotterySave;
  std::vector<Lottery_PropertyBase> Lottery_ProperArr;
  bool playRota = false;
  RollState curState = RollState::None;
  int rollID = 0;
  float allTime = 0;
  float factor = 0;
  float tempAngle = 0;
  float endAngle = 0;
  engine::Ref<LotteryItem> curChooseItem;

  // Whether the spins of a save last stamped at last are reset at now, for
  // the daily reset hour (0: by the date; negative: never). logged is set
  // when the reset is one that logs.
  static bool NeedsReset(const engine::DateTime& last, const engine::DateTime& now, int resetHour, bool* logged);
  // The weighted draw over the rows not won yet; -1 when none is eligible.
  static int GetRanId(const std::vector<Lottery_PropertyBase>& rows, const std::vector<int32_t>& won);
  // (the wheel's z + 30) mod 360.
  float PointerAngle() const;

  void CheckReset();
  void RefreshCountText();
  void RefreshBtn();
  void RefreshProgress();
  void OnClickRoll();
  void BeginSpin();
  // One fixed step of dt seconds of the wheel.
  void Step(float dt);
  void OnClickCollect();
  void OnClickClose();
  void ShowPrize();

  FIELDS(LotteryPanel, field("title_Text", &LotteryPanel::title_Text), field("desc_Text", &LotteryPanel::desc_Text),
         field("bonusNum_Text", &LotteryPanel::bonusNum_Text), field("count_Text", &LotteryPanel::count_Text),
         field("Roll_Nbtn", &LotteryPanel::Roll_Nbtn), field("btn_Text", &LotteryPanel::btn_Text),
         field("jewelIcon_obj", &LotteryPanel::jewelIcon_obj), field("adIcon_obj", &LotteryPanel::adIcon_obj),
         field("bonusDone_obj", &LotteryPanel::bonusDone_obj), field("mark1_obj", &LotteryPanel::mark1_obj),
         field("mark2_obj", &LotteryPanel::mark2_obj), field("mark3_obj", &LotteryPanel::mark3_obj),
         field("bonus_img", &LotteryPanel::bonus_img), field("bonusGlow_obj", &LotteryPanel::bonusGlow_obj),
         field("progress_img", &LotteryPanel::progress_img), field("wheel_trans", &LotteryPanel::wheel_trans),
         field("ItemArr", &LotteryPanel::ItemArr), field("prize_obj", &LotteryPanel::prize_obj),
         field("prizeIcon_img", &LotteryPanel::prizeIcon_img), field("prizeNum_Text", &LotteryPanel::prizeNum_Text),
         field("prize_btn", &LotteryPanel::prize_btn), field("prizeBtn_Text", &LotteryPanel::prizeBtn_Text),
         field("Close_btn", &LotteryPanel::Close_btn), field("BG_btn", &LotteryPanel::BG_btn),
         field("maxSpeed", &LotteryPanel::maxSpeed), field("accelerateTime", &LotteryPanel::accelerateTime),
         field("speedUpTime", &LotteryPanel::speedUpTime), field("reduceCoeff", &LotteryPanel::reduceCoeff))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  int Used() const;
  void ResetWheel();
  void GrantBonus();
  void Highlight();
};
ENGINE_COMPONENT_DECL(LotteryPanel)

}  // namespace Tovik
