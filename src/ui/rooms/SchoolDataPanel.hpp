#pragma once

#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace engine {
class Transform;
}

namespace Tovik {

class ClassRoomBasic_PropertyBase;

#define PLAZA_SCHOOL_DATA_TAB_WIDGETS(X) \
  X(engine::Text, lv_Text)               \
  X(engine::Text, name_Text)             \
  X(engine::Text, prob_Text)             \
  X(engine::Text, income_Text)           \
  X(engine::Text, probCaption_Text)      \
  X(engine::Text, incomeCaption_Text)    \
  X(engine::Transform, pos)

// One shop room's statistics row: level, sale chance and income per minute.
class SchoolDataUITab : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  PLAZA_SCHOOL_DATA_TAB_WIDGETS(PLAZA_PANEL_REF)

  SaveRef<ClassRoomSave> roomSave;
  const ClassRoomBasic_PropertyBase* ClassRoomBasic_Proper = nullptr;
  engine::BigInteger curRoomEarning;

  void OnInit(int index);
  engine::Transform* GetLabelPost() { return pos.Resolve(); }

  FIELDS(SchoolDataUITab,
         field("icon_img", &SchoolDataUITab::icon_img) PLAZA_SCHOOL_DATA_TAB_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Start() override;
};
ENGINE_COMPONENT_DECL(SchoolDataUITab)

#define PLAZA_SCHOOL_DATA_WIDGETS(X) \
  X(engine::Text, toggle_Text)       \
  X(engine::Text, head_Text)         \
  X(engine::Text, income_Text)       \
  X(engine::Text, line1Caption_Text) \
  X(engine::Text, line2Caption_Text) \
  X(engine::Text, line3Caption_Text) \
  X(engine::Text, line4Caption_Text) \
  X(ComButton, line1_btn)            \
  X(ComButton, line1Emoji_btn)       \
  X(engine::Text, line1_Text)        \
  X(ComButton, line4_btn)            \
  X(ComButton, line4Emoji_btn)       \
  X(engine::Text, line4_Text)        \
  X(engine::Object, Label1)          \
  X(engine::Object, Label2)          \
  X(engine::Text, label1_Text)       \
  X(engine::Text, label2_Text)       \
  X(engine::Button, vipRoom_btn)

// The statistics tab: the mall's income, the car park's fill, the customers
// turned away in the last minute and one row per shop room, with the lowest
// and the highest income marked.
class SchoolDataPanel : public engine::Component {
 public:
  engine::Ref<SchoolDataUITab> tab;
  PLAZA_SCHOOL_DATA_WIDGETS(PLAZA_PANEL_REF)

  std::vector<engine::Ref<SchoolDataUITab>> tablist;
  float curTime = 0.0f;

  void OnShow();
  // Line 1: the cars against the spaces, its looks by the fill.
  void ShowParking();
  SchoolDataUITab* Tab(size_t i) const { return i < tablist.size() ? tablist[i].Resolve() : nullptr; }

  FIELDS(SchoolDataPanel, field("tab", &SchoolDataPanel::tab) PLAZA_SCHOOL_DATA_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Awake() override;
  void Update() override;

 private:
  void PlaceLabels();
  kit::RowList rows_;
};
ENGINE_COMPONENT_DECL(SchoolDataPanel)

// One review: the customer's icon and words, orange when bad.
class EvaluateItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon_img;
  engine::Ref<engine::Text> dec_Text;
  engine::Ref<ComButton> bg_btn;
  SaveRef<EvaluationSave> evaluationSave;

  void OnInit(const SaveRef<EvaluationSave>& save);

  FIELDS(EvaluateItem, field("icon_img", &EvaluateItem::icon_img), field("dec_Text", &EvaluateItem::dec_Text),
         field("bg_btn", &EvaluateItem::bg_btn))
};
ENGINE_COMPONENT_DECL(EvaluateItem)

#define PLAZA_EVALUATE_WIDGETS(X)     \
  X(engine::Text, toggle_Text)        \
  X(engine::Text, title_Text)         \
  X(engine::Text, head_Text)          \
  X(engine::Text, head2_Text)         \
  X(engine::Text, sliderCaption_Text) \
  X(engine::Image, goodFill_img)      \
  X(engine::Text, good_Text)          \
  X(engine::Slider, dialogue_slider)  \
  X(engine::Button, close_btn)        \
  X(engine::Transform, content)

// The reviews tab: newest first, the share of good ones, and the switch of
// the customers' speech bubbles for the whole game.
class EvaluatePanel : public engine::Component {
 public:
  engine::Ref<EvaluateItem> item;
  PLAZA_EVALUATE_WIDGETS(PLAZA_PANEL_REF)

  std::vector<engine::Ref<EvaluateItem>> itemList;
  SaveList<SaveRef<EvaluationSave>> EvaluationSaveList;

  void OnShow();
  // Good reviews over all reviews; 0 without any.
  float CheckGoodReviewsProp() const;
  void InitEvaltateItem();
  EvaluateItem* Item(size_t i) const { return i < itemList.size() ? itemList[i].Resolve() : nullptr; }

  FIELDS(EvaluatePanel, field("item", &EvaluatePanel::item) PLAZA_EVALUATE_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Awake() override;

 private:
  void Create();
  bool created_ = false;
  kit::RowList rows_;
};
ENGINE_COMPONENT_DECL(EvaluatePanel)

}  // namespace Tovik
