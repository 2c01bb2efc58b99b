/*
 * Fills one entry of the collection book's list and passes clicks on it to the book panel. OnInit
 * stores the table row and the save record, and the click listener from Awake reads that record
 * when clicked, so it follows later OnInit calls.
 */
#include "ui/hud/Car_Tab.hpp"

#include "engine/scene/Object.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/CardLevel.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "ui/hud/PictorialBookPanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

void Car_Tab::Awake() {
  const engine::Ref<Car_Tab> self(this);
  if (engine::Button* b = click_btn.Resolve())
    b->onClick.AddListener([self] {
      Car_Tab* t = self.Resolve();
      // Locked entries have no record, so their clicks end here without a sound.
      if (!t || !t->carData || t->carData->ID <= 0) return;
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      if (PictorialBookPanel* p = t->panel.Resolve()) p->ClickCard(t->carData);
    });
}

void Car_Tab::OnInit(const PictorialBook_PropertyBase& row, SaveRef<CardData> card) {
  // Only the address is kept, so the row must outlive this entry.
  car_proper = &row;
  carData = std::move(card);
  // The level row and power lookups below dereference the record, so a card that is not owned has
  // to stop here.
  if (!carData) {
    kit::SetShown(lock_obj, true);
    return;
  }
  carLv_proper = &CardLevel_DataGetter::GetDataBySameID(carData->ID, carData->star);
  if (engine::Image* icon = icon_img.Resolve()) icon->sprite = AssetMgr::Ins()->LoadTexture("RoleImage", row.BigIcon);
  kit::SetShown(lock_obj, false);
  kit::SetText(power_Text.Resolve(),
               GlobalFunction::Ins()->NumberExtension(PlayerDataMgr::Ins()->GetConbatPower(carData->ID)));
}

ENGINE_COMPONENT_DEFINE(Car_Tab, engine::Component, "Tovik")

}  // namespace Tovik
