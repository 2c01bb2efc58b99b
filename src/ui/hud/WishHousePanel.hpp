#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "framework/UI/UIBase.hpp"

namespace engine {
class Object;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace Tovik {

class WishHouseOpenBtn;
class WishHouse_PropertyBase;

// One drawn gift: its kind (1 gold, 2 jewels) and amount.
struct AwardMsg {
  int award_variety = 0;
  engine::BigInteger count;

  AwardMsg() = default;
  // From a row's Award: gold is minutes of income with bonuses.
  explicit AwardMsg(const WishHouse_PropertyBase& row);
  AwardMsg(int kind, int amount);
};

// One revealed gift: its skin by kind, its rise, its amount and the bonus on it.
class GiftItem : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> skeleton;
  engine::Ref<engine::Text> count_Text;
  engine::Ref<engine::Text> add_Text;

  void OnStart(const AwardMsg& award, bool chosen);

  FIELDS(GiftItem, field("skeleton", &GiftItem::skeleton), field("count_Text", &GiftItem::count_Text),
         field("add_Text", &GiftItem::add_Text))
};
ENGINE_COMPONENT_DECL(GiftItem)

class WishHousePanelData : public UIDataBase {};

// The wish-house window: three gifts drawn by weight, one picked, all three
// revealed; the picked one taken, or all three after an advert. Every amount
// is raised by the gift bonus of the technologies; taking restarts the cool-down.
class WishHousePanel : public UIBase {
 public:
  static constexpr int kGifts = 3;

  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Object> bg_obj;
  engine::Ref<engine::Object> choose_obj;
  engine::Ref<engine::Object> reveal_obj;
  std::vector<engine::Ref<engine::Button>> gift_btns;
  std::vector<engine::Ref<GiftItem>> giftItems;
  engine::Ref<engine::Button> All_btn;
  engine::Ref<engine::Text> AllBtn_Text;
  engine::Ref<engine::Object> adIcon_obj;
  engine::Ref<engine::Button> Take_btn;
  engine::Ref<engine::Text> TakeBtn_Text;
  engine::Ref<engine::Button> Close_btn;

  std::vector<int> weights;
  std::array<AwardMsg, kGifts> awardMsgAr;
  int curChoose = -1;
  bool chooseAll = false;
  engine::Ref<WishHouseOpenBtn> WishHouseUIBtn;

  // The factor of the gift bonus on every amount.
  static float BonusFactor();
  // The 1-based position drawn for r over the running sums; -1 when none matches.
  static int PositionOf(const std::vector<int>& cum, int r);
  void setOpenUIButton(WishHouseOpenBtn* button) { WishHouseUIBtn = button; }
  void DrawAwards();
  void OnClickGift(int index);
  void OnClickAll();
  void OnClickTake();
  void OnClickClose();
  void TakeReward();

  FIELDS(WishHousePanel, field("Title_Text", &WishHousePanel::Title_Text), field("bg_obj", &WishHousePanel::bg_obj),
         field("choose_obj", &WishHousePanel::choose_obj), field("reveal_obj", &WishHousePanel::reveal_obj),
         field("gift_btns", &WishHousePanel::gift_btns), field("giftItems", &WishHousePanel::giftItems),
         field("All_btn", &WishHousePanel::All_btn), field("AllBtn_Text", &WishHousePanel::AllBtn_Text),
         field("adIcon_obj", &WishHousePanel::adIcon_obj), field("Take_btn", &WishHousePanel::Take_btn),
         field("TakeBtn_Text", &WishHousePanel::TakeBtn_Text), field("Close_btn", &WishHousePanel::Close_btn))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  // Set once the reward of this showing is taken: a late advert pays nothing more.
  bool taken_ = false;
};
ENGINE_COMPONENT_DECL(WishHousePanel)

}  // namespace Tovik
