#pragma once

#include <memory>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class AdcancerUpMsg_PropertyBase;
class Advancer_PropertyBase;
class PromotePanelData;

// One row of the tips box: a character this advancer promotes and the rate.
class PromoteTipsItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Text> succRota_Text;

  // index: the advancer's index (0 or 1); id: the character.
  void OnInit(int index, int id);

  FIELDS(PromoteTipsItem, field("icon_img", &PromoteTipsItem::icon_img),
         field("succRota_Text", &PromoteTipsItem::succRota_Text))
};
ENGINE_COMPONENT_DECL(PromoteTipsItem)

#define PLAZA_PROMOTE_WIDGETS(X)   \
  X(engine::Text, title_Text)      \
  X(engine::Text, NumDec_Text)     \
  X(engine::Text, Num_Text)        \
  X(engine::Button, tips_btn)      \
  X(engine::Object, tips_obj)      \
  X(engine::Text, tipsTitle_Text)  \
  X(engine::Text, tipsDesc_Text)   \
  X(engine::Button, tipsClose_btn) \
  X(engine::Image, btn1_img)       \
  X(engine::Button, btn3_btn)      \
  X(engine::Text, name1_Text)      \
  X(engine::Text, name2_Text)      \
  X(engine::Text, name3_Text)      \
  X(engine::Text, Lv1_Text)        \
  X(engine::Text, Lv2_Text)        \
  X(engine::Text, Lv3_Text)        \
  X(engine::Text, lvnum1_Text)     \
  X(engine::Text, lvnum2_Text)     \
  X(engine::Text, lvnum3_Text)     \
  X(engine::Text, time1_text)      \
  X(engine::Text, time2_text)      \
  X(engine::Text, time3_text)      \
  X(ComButton, Up1_Nbtn)           \
  X(ComButton, Up2_Nbtn)           \
  X(ComButton, Up3_Nbtn)           \
  X(engine::Text, Up1_text)        \
  X(engine::Text, Up2_text)        \
  X(engine::Text, Up3_text)        \
  X(engine::Text, UpGold1_text)    \
  X(engine::Text, UpGold2_text)    \
  X(engine::Text, UpGold3_text)

// The window of one advancer (1: the three promote lanes, 2: the fourth
// station): its success rate, the fee, time and clerk steps, and the tips
// box of the characters it promotes.
class PromotePanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  engine::Ref<PromoteTipsItem> tipsItem;
  std::vector<engine::Ref<engine::Sprite>> btn1Icon;
  std::vector<engine::Ref<engine::Sprite>> btn3Icon;
  PLAZA_PROMOTE_WIDGETS(PLAZA_PANEL_REF)

  const AdcancerUpMsg_PropertyBase* Promotelv_proper = nullptr;
  const Advancer_PropertyBase* PromoteBase_proper = nullptr;
  SaveRef<PromoteSave> promoteSave;
  std::vector<engine::Ref<PromoteTipsItem>> tipsItemList;
  std::shared_ptr<PromotePanelData> mPanelData;

  // fee: FeeUpCoudGold + Multiplication(FeeUpAddGold x (lv - 1), FeeUpAddFactor).
  static engine::BigInteger FeePrice(const AdcancerUpMsg_PropertyBase& row, int lv);
  static engine::BigInteger TimePrice(const AdcancerUpMsg_PropertyBase& row, int timelv);
  // The clerk step from peoplelv; null past the table (the maximum).
  static const engine::BigInteger* ClerkPrice(const Advancer_PropertyBase& row, int peoplelv);
  // The role whose rate the window shows: advancer 1's last, advancer 2's first.
  static int PanelRole(const Advancer_PropertyBase& row, int id);

  int ID() const;
  void SetButton();
  void UpLevel();
  void UpTime();
  void UpPeopleNum();
  ComButton* Guide_GetBtn() { return Up1_Nbtn.Resolve(); }

  FIELDS(PromotePanel, field("close_btn", &PromotePanel::close_btn), field("tipsItem", &PromotePanel::tipsItem),
         field("btn1Icon", &PromotePanel::btn1Icon),
         field("btn3Icon", &PromotePanel::btn3Icon) PLAZA_PROMOTE_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  // Fetches the rows and the save; false (nothing to sell) without a save.
  bool Fetch();
  void ShowIcons(int sprite, float scale);
};
ENGINE_COMPONENT_DECL(PromotePanel)

}  // namespace Tovik
