/*
 * Declares the purchase-result popup and the data that opens it: the goods to show and a callback
 * for closing. One widget list generates the panel's references and their field registration, and
 * the source file expands it again for the template's required names.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/media/Sprite.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "systems/Store/StoreType.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class GetGoodsPanelData : public UIDataBase {
 public:
  // Both members are set here, so the S_FreeAds default below never remains in a constructed
  // object.
  GetGoodsPanelData(StoreType _goods, std::function<void()> _closeEvent)
      : goods(_goods), closeEvent(std::move(_closeEvent)) {}
  StoreType goods = StoreType::S_FreeAds;
  // May be empty; otherwise it runs before the panel is hidden.
  std::function<void()> closeEvent;
};

// A widget added here gets its reference, its field entry and its place among the template needs
// together. Close_btn stays outside because the field and name expansions continue a list that
// needs a first entry.
#define PLAZA_GET_GOODS_WIDGETS(X)       \
  X(engine::Text, header_Text)           \
  X(engine::Button, Confirm_btn)         \
  X(engine::Text, confirm_Text)          \
  X(engine::Object, FreeAdsPic_obj)      \
  X(engine::Object, OfflinePic_obj)      \
  X(engine::Object, DirectorPic_obj)     \
  X(engine::RectTransform, IconBg_trans) \
  X(engine::Image, Icon_img)             \
  X(engine::Text, amount_Text)           \
  X(engine::Object, Gift1_obj)           \
  X(engine::Object, Gift2_obj)           \
  X(engine::Object, Gift3_obj)           \
  X(engine::Text, gift1Jewel_Text)       \
  X(engine::Text, gift1Gold_Text)        \
  X(engine::Text, gift2Jewel_Text)       \
  X(engine::Text, gift2Gold_Text)        \
  X(engine::Text, gift3Jewel_Text)       \
  X(engine::Text, gift3Gold_Text)        \
  X(engine::Text, gift3Fruit_Text)       \
  X(engine::RectTransform, Confirm_trans)

// The purchase-result popup: what was bought, shown before it is granted.
class GetGoodsPanel : public UIBase {
 public:
  engine::Ref<engine::Button> Close_btn;
  PLAZA_GET_GOODS_WIDGETS(PLAZA_PANEL_REF)
  // The jewel packs' pictures, by pack.
  std::vector<engine::Ref<engine::Sprite>> jewelSprites;
  // Null until the first show that brings data; afterwards it keeps the latest, also while the
  // panel is hidden.
  std::shared_ptr<GetGoodsPanelData> mPanelData;

  void OnClickClose();

  FIELDS(GetGoodsPanel, field("Close_btn", &GetGoodsPanel::Close_btn) PLAZA_GET_GOODS_WIDGETS(PLAZA_PANEL_FIELD),
         field("jewelSprites", &GetGoodsPanel::jewelSprites))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(GetGoodsPanel)

}  // namespace Tovik
