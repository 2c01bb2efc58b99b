/*
 * Declares the fountain window and the widget list it is built from. One macro list yields the Ref
 * members, the field registrations and the names of required template widgets, so the three cannot
 * drift apart. The remaining state is the level and the table rows chosen for it, which InitMsg
 * sets and the other methods read.
 */
#pragma once

#include <memory>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

class Fountain_PropertyBase;

// Adds nothing to its base; the distinct type is what OnShow's cast recognises.
class FountainPanelData : public UIDataBase {};

// A widget added here becomes a member, a registered field and a declared template need at once,
// so the template must carry an object of that exact name.
#define PLAZA_FOUNTAIN_WIDGETS(X)            \
  X(engine::Button, BgCloseBtn)              \
  X(engine::Text, title_Text)                \
  X(engine::Text, desc_Text)                 \
  X(engine::Text, MaxDesc_text)              \
  X(engine::Transform, UpgradeTextBg_trans)  \
  X(engine::Transform, MaxLevelTextBg_trans) \
  X(engine::Text, OldLevel_Text)             \
  X(engine::Text, NewLevel_Text)             \
  X(engine::Text, OldCount_Text)             \
  X(engine::Text, NewCount_Text)             \
  X(engine::Text, maxLevel_Text)             \
  X(engine::Text, maxCount_Text)             \
  X(engine::Object, star_obj)                \
  X(engine::Text, star_text)                 \
  X(ComButton, UpgradeGreen_Nbtn)            \
  X(engine::Text, UpgradeGreen_Text)         \
  X(engine::Text, GoldGreen_Text)

// The jewel fountain's window: production now and after the next level, the
// capacity, and the next level for gold or jewels behind a star threshold.
class FountainPanel : public UIBase {
 public:
  engine::Ref<engine::Button> Cloose_btn;
  PLAZA_FOUNTAIN_WIDGETS(PLAZA_PANEL_REF)

  int CurLevel = 0;
  // Borrowed from the table and not owned here. Null until InitMsg has found at least one row, so
  // test it before use.
  const Fountain_PropertyBase* fountain_Property = nullptr;
  // Null at the top level, where no further row exists.
  const Fountain_PropertyBase* fountainNext_Property = nullptr;
  // RefreshButton sets its time back to zero; Update advances it.
  kit::SecondTicker refresh;
  std::shared_ptr<FountainPanelData> mPanelData;

  void InitMsg();
  void RefreshButton();
  void UpgradeBtnEvent();
  bool AtTop() const;

  FIELDS(FountainPanel, field("Cloose_btn", &FountainPanel::Cloose_btn) PLAZA_FOUNTAIN_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;

 private:
  // Gold (kind 1) or jewels (kind 2) cover the current row's price.
  bool CanPay(bool spend) const;
};
ENGINE_COMPONENT_DECL(FountainPanel)

}  // namespace Tovik
