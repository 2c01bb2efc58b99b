#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class ChapterMap_PropertyBase;

#define PLAZA_MAP_ITEM_WIDGETS(X)   \
  X(engine::Text, desc_text)        \
  X(engine::Text, mallRevenue_text) \
  X(engine::Text, VIP_text)         \
  X(engine::Text, VIPCount_text)    \
  X(engine::Text, star_Text)        \
  X(engine::Text, starNum_Text)     \
  X(engine::Text, Demand_text)      \
  X(engine::Text, DemandCount_text) \
  X(engine::Text, downTime_text)    \
  X(engine::Object, goldIcon_obj)   \
  X(engine::Object, ShadeObj)       \
  X(ComButton, green_Btn)           \
  X(engine::Text, greenBtn_text)

// One chapter card of the map: an owned chapter's income, VIP guests and
// stars, or a locked one's needs. Its green button switches to the chapter,
// creating it first when its needs are met.
class MapUIPanelItem : public engine::Component {
 public:
  engine::Ref<engine::Text> name_Text;
  PLAZA_MAP_ITEM_WIDGETS(PLAZA_PANEL_REF)
  const ChapterMap_PropertyBase* chapterMap = nullptr;
  int curChapter = 0;
  float curTime = 0.0f;

  void OnStart(int index);
  void setBtn();
  void UnlockItem();
  void NotUnlockItem();
  // The chapter switch: scene systems stopped, pooled objects returned, the
  // chapter created when new, made current, the UI root cleared and the
  // jump scene loaded. Refused when the needs are not met or past chapter 2.
  void ChangeScene();
  int ComputeOfflineTime(int) { return 0; }

  // The current chapter's VIP guests and the stars of every chapter meet the row.
  static bool NeedsMet(const ChapterMap_PropertyBase& row);

  FIELDS(MapUIPanelItem, field("name_Text", &MapUIPanelItem::name_Text) PLAZA_MAP_ITEM_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void Awake() override;

 private:
  bool Owned() const;
};
ENGINE_COMPONENT_DECL(MapUIPanelItem)

}  // namespace Tovik
