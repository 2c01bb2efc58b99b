#pragma once

#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class PictorialBookPanel;
class PictorialBook_PropertyBase;
class CardLevel_PropertyBase;

#define PLAZA_CARINFOR_WIDGETS(X)            \
  X(SpineHelp_SkeletonGraphic, roleSkeleton) \
  X(engine::Text, lv_Text)                   \
  X(engine::Text, name_Text)                 \
  X(engine::Text, power_Text)                \
  X(engine::Text, value1_Text)               \
  X(engine::Text, value2_Text)               \
  X(engine::Text, value3_Text)               \
  X(engine::Text, value4_Text)               \
  X(engine::Text, label1_Text)               \
  X(engine::Text, label2_Text)               \
  X(engine::Text, label3_Text)               \
  X(engine::Text, label4_Text)               \
  X(engine::Text, upStarLabel_Text)          \
  X(ComButton, upStar_btn)                   \
  X(engine::Text, upStarPrice_Text)          \
  X(engine::Object, ready_obj)               \
  X(engine::Text, levelTip_Text)             \
  X(engine::Image, expFill_img)              \
  X(engine::Text, exp_Text)                  \
  X(engine::Button, next_btn)                \
  X(engine::Button, last_btn)                \
  X(engine::Button, close_btn)               \
  X(engine::Button, bg_btn)

// The detail of one owned card in the collection book: level, experience,
// stars, its four values and power, and the star-up paid in fashion fruit.
class CarInfor : public engine::Component {
 public:
  PLAZA_CARINFOR_WIDGETS(PLAZA_PANEL_REF)
  std::vector<engine::Ref<engine::Object>> starList;
  std::vector<engine::Ref<engine::Image>> starFillList;
  engine::Ref<PictorialBookPanel> panel;

  SaveRef<CardData> carData;
  const PictorialBook_PropertyBase* car_proper = nullptr;
  const CardLevel_PropertyBase* carLv_proper = nullptr;

  void OnStart(SaveRef<CardData> card);
  void Refresh();
  void OnClickUpStar();

  // The fill of each star slot for starLv steps: a star per three steps, the
  // star in progress at 0.33 or 0.66.
  static std::vector<float> StarFills(int starLv, int slots);
  // UpStarNeedGold1 + (starLv mod 3) x UpStarNeedGold2.
  static engine::BigInteger UpStarPrice(const CardLevel_PropertyBase& row, int starLv);

  FIELDS(CarInfor, field("starList", &CarInfor::starList),
         field("starFillList", &CarInfor::starFillList) PLAZA_CARINFOR_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Awake() override;

 private:
  void ShowUpStarBtn();
  // The level at which a star step is needed.
  int LevelCap() const;
};
ENGINE_COMPONENT_DECL(CarInfor)

}  // namespace Tovik
