#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/time/Coroutine.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/BuildingPanel.hpp"
#include "ui/rooms/SchoolDataPanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class SchoolManagtPanelData;

#define PLAZA_SCHOOL_MANAGT_WIDGETS(X) \
  X(engine::Toggle, toggle0)           \
  X(engine::Toggle, toggle1)           \
  X(engine::Toggle, toggle2)           \
  X(engine::Text, toggle0_Text)        \
  X(engine::Text, toggle1_Text)        \
  X(engine::Text, toggle2_Text)        \
  X(BuildingPanel, buildingPanel)      \
  X(SchoolDataPanel, schoolDataPanel)  \
  X(EvaluatePanel, evaluatePanel)

// The mall's management window: the building list, the statistics and the
// reviews, one tab at a time. Closing it hands the bought rooms to the
// build routine.
class SchoolManagtPanel : public UIBase {
 public:
  engine::Ref<engine::Button> close_btn;
  PLAZA_SCHOOL_MANAGT_WIDGETS(PLAZA_PANEL_REF)

  std::shared_ptr<SchoolManagtPanelData> mPanelData;

  // Tab k alone shown, and its show step.
  void ShowTab(int k);
  void Close();

  FIELDS(SchoolManagtPanel,
         field("close_btn", &SchoolManagtPanel::close_btn) PLAZA_SCHOOL_MANAGT_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  engine::Object* TabObject(int k) const;
};
ENGINE_COMPONENT_DECL(SchoolManagtPanel)

class OneByOneBuildingData : public UIDataBase {};

// Builds the rooms bought in the building list through their construction
// signs, one every 3 s of game time, then hides.
class OneByOneBuilding : public UIBase {
 public:
  static constexpr float kStepSeconds = 3.0f;

  SaveList<int32_t> backupId;

  // One step: the first queued room whose sign is up is built and leaves the
  // queue; answers whether one was. Rooms already built, or outside the
  // chapter, leave the queue without action.
  bool BuildNext();

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void OnHide() override;

 private:
  engine::Routine Build();
};
ENGINE_COMPONENT_DECL(OneByOneBuilding)

}  // namespace Tovik
