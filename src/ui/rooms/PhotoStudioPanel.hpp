/*
 * Declares the photo studio's window around one widget list, which expands into the references,
 * the serialised fields and the names a template must supply. The panel keeps the studio's save
 * and pointers to its table rows, and its show methods draw from both. The purchase methods are
 * public beside them, while the price factor, the seat limit and the row loading stay private.
 */
#pragma once

#include <memory>

#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIBase.hpp"
#include "playerdata/SaveRecords.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

// Forward declarations are enough here because the panel holds only pointers to these rows; code
// that reads a row has to include its table header.
class PhotoStudio_PropertyBase;
class PhotoStudioSit_PropertyBase;
class PhotoStudioStage_PropertyBase;
class PhotoStudioTime_PropertyBase;

// Carries no fields; its type alone lets OnShow recognise the data meant for this panel.
class PhotoStudioPanelData : public UIDataBase {};

// A widget added here gets its member, its field entry and its place among the required names in
// one go. The name must match the child in the layout.
#define PLAZA_PHOTO_STUDIO_WIDGETS(X)             \
  X(engine::Image, icon_img)                      \
  X(engine::Text, LvName_Text)                    \
  X(engine::Text, shopLvName_Text)                \
  X(engine::Text, priceCaption_Text)              \
  X(engine::Text, price_text)                     \
  X(engine::Image, LevFilled_Img)                 \
  X(engine::Text, Level_Text)                     \
  X(engine::Text, SuccessRate_Text)               \
  X(engine::Text, studioCaption_Text)             \
  X(engine::Text, nextCaption_Text)               \
  X(engine::Text, income_Text)                    \
  X(engine::Text, sitCount_Text)                  \
  X(engine::GridLayoutGroup, SitIconLayout_trans) \
  X(engine::Object, sitIcon_obj)                  \
  X(engine::Image, TimeFilled_img)                \
  X(engine::Text, timeCaption_Text)               \
  X(engine::Text, Time_text)                      \
  X(ComButton, UpRoom_Nbtn)                       \
  X(engine::Text, UpRoom_text)                    \
  X(engine::Text, UpRoomGold_text)                \
  X(ComButton, UnlockSit_Nbtn)                    \
  X(engine::Text, UnlockSit_text)                 \
  X(engine::Text, UnlockSitGold_text)             \
  X(ComButton, UpTime_Nbtn)                       \
  X(engine::Text, UpTime_text)                    \
  X(engine::Text, UpTimeGold_text)                \
  X(engine::ParticleSystem, upLvEff)              \
  X(engine::ParticleSystem, upLv2Eff)             \
  X(engine::ParticleSystem, unlockSitEff)         \
  X(engine::ParticleSystem, upTimeEff)

// The photo studio's window: level, seats and service time for gold, priced
// through the skill5 bonus, the shown time through skill9.
class PhotoStudioPanel : public UIBase {
 public:
  // Stands outside the widget list, so it is named by hand in FIELDS and in the template
  // declaration.
  engine::Ref<engine::Button> close_btn;
  PLAZA_PHOTO_STUDIO_WIDGETS(PLAZA_PANEL_REF)

  SaveRef<PhotoStudioSave> roomSave;
  // The four row pointers are null until LoadRows runs, and the panel does not own what they point
  // to. The stage row is the one that changes as the room level rises.
  const PhotoStudio_PropertyBase* roomBasic_Proper = nullptr;
  const PhotoStudioSit_PropertyBase* roomSit_Proper = nullptr;
  const PhotoStudioTime_PropertyBase* roomTime_Proper = nullptr;
  const PhotoStudioStage_PropertyBase* roomStage_Proper = nullptr;
  // Holds the seat icons made from sitIcon_obj, reused each time the seats are drawn.
  kit::RowList SitIconList;
  kit::SecondTicker refresh;
  std::shared_ptr<PhotoStudioPanelData> mPanelData;

  void ShowUI();
  void ShowRoomLevel();
  void ShowSitLevel();
  void ShowTimeLevel();
  void ShowBtn();
  void UpRoomEvent();
  void UnlockSit();
  void UpTime();

  FIELDS(PhotoStudioPanel,
         field("close_btn", &PhotoStudioPanel::close_btn) PLAZA_PHOTO_STUDIO_WIDGETS(PLAZA_PANEL_FIELD))

 protected:
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;
  void Update() override;

 private:
  // 1 + skill5 x (-0.01), in single precision.
  static float Discount();
  // Number of entries in the seat price list, or 0 while no seat row is loaded.
  int SeatPrices() const;
  void LoadRows();
};
ENGINE_COMPONENT_DECL(PhotoStudioPanel)

}  // namespace Tovik
