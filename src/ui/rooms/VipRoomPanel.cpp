/*
 * Shows the VIP room's current level and sells the next one. SetTextBtn reads level, stars and
 * gold from the player data and redraws the window; it runs on each opening and after each
 * purchase. UpVipRoom repeats the checks against fresh data, takes the gold, raises the level
 * through the room in the scene or directly in the save, and then calls SetTextBtn again.
 */
#include "ui/rooms/VipRoomPanel.hpp"

#include <string>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "facilities/VIPRoom/VIPRoom.hpp"
#include "facilities/VIPRoom/VIPRoomMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/vipRoom.hpp"

namespace Tovik {

namespace {

// Lists the text ids that OnInit binds below, so a newly bound id has to be added here as well.
const bool kTextsDeclared = FixedTexts::Declare("VipRoomPanel", {{1, 4}, {43, 1}, {43, 2}, {43, 3}, {43, 4}});

#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<VipRoomPanel>(),
                               {{"bg_btn" PLAZA_VIP_ROOM_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// The row of a level: the table has no key, level n is row n - 1; a level
// outside the table reads its nearest row.
const vipRoom_PropertyBase* RowOfLevel(int level) {
  const int count = vipRoom_DataGetter::GetArrayLenth();
  if (count <= 0) return nullptr;
  // With 10 rows, levels 0 and 1 read row 0, level 7 reads row 6 and level 12 reads row 9.
  const int i = level - 1 < 0 ? 0 : (level - 1 >= count ? count - 1 : level - 1);
  return &vipRoom_DataGetter::GetDataByIndex(i);
}

}  // namespace

void VipRoomPanel::OnInit() {
  // Both buttons close the window, and either may be absent from the layout.
  for (engine::Button* b : {bg_btn.Resolve(), close_btn.Resolve()})
    if (b)
      b->onClick.AddListener([] {
        MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
        UIMgr::Ins()->HideUI<VipRoomPanel>();
      });
  LanguageMgr::SetTranstion(upBtn_Text.Resolve(), 1, 4);
  LanguageMgr::SetTranstion(title_Text.Resolve(), 43, 1);
  LanguageMgr::SetTranstion(probCaption_Text.Resolve(), 43, 2);
  LanguageMgr::SetTranstion(name_Text.Resolve(), 43, 3);
  LanguageMgr::SetTranstion(desc_Text.Resolve(), 43, 4);
  // A Ref is captured so that a click arriving after the panel is gone resolves to null and is
  // ignored.
  const engine::Ref<VipRoomPanel> self(this);
  if (ComButton* up = up_Nbtn.Resolve())
    up->onClick().AddListener([self] {
      if (VipRoomPanel* p = self.Resolve()) p->UpVipRoom();
    });
}

void VipRoomPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<VipRoomPanelData>(uiDataBase)) mPanelData = data;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  SetTextBtn();
}

void VipRoomPanel::SetTextBtn() {
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int level = data->GetVipLv(-1);
  vipRoom_Property = RowOfLevel(level);
  // Null only when the table is empty; the texts then stay as they were.
  if (!vipRoom_Property) return;
  const vipRoom_PropertyBase& row = *vipRoom_Property;
  kit::SetText(prob_Text.Resolve(), std::to_string(row.probability) + "%");
  // Visitors so far against the row's target, as in 3/20, with the target coloured by rich-text
  // tags.
  kit::SetText(count_Text.Resolve(), std::to_string(data->GetVIPNum(-1)) + "/<color=#2A69A1>" +
                                         std::to_string(row.StudySucRate) + "</color>");
  kit::SetText(price_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(row.UpNeedGold));
  // The level equals the row count at the top: with 10 rows, level 10 has nothing left to buy.
  // This has to come before the star test, which would otherwise ask for stars for a step that
  // doesn't exist.
  if (level >= vipRoom_DataGetter::GetArrayLenth()) {
    kit::SetShown(star_obj, false);
    kit::SetBuyLook(up_Nbtn.Resolve(), true, false);
    return;
  }
  if (data->GetMallStar(-1) < row.NeedStar) {
    // The button keeps the look it had: the star block says what is missing.
    kit::SetShown(star_obj, true);
    kit::SetText(star_Text.Resolve(), std::to_string(row.NeedStar));
    return;
  }
  // Reached only with enough stars, so the button's look now depends on gold alone.
  kit::SetShown(star_obj, false);
  kit::SetBuyLook(up_Nbtn.Resolve(), false, data->CheckGold(row.UpNeedGold, false));
}

void VipRoomPanel::UpVipRoom() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Up);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int level = data->GetVipLv(-1);
  // The top row sells nothing more.
  if (level >= vipRoom_DataGetter::GetArrayLenth()) return;
  // The top level has to be ruled out before this call, because RowOfLevel clamps and would return
  // the last row with a price.
  const vipRoom_PropertyBase* row = RowOfLevel(level);
  if (!row || data->GetMallStar(-1) < row->NeedStar) return;
  // Tests and takes the gold in one step. It is the last condition, so no refusal can follow the
  // payment.
  if (!data->CheckGold(row->UpNeedGold, true)) return;
  VIPRoom* room = VIPRoomMgr::Ins() ? VIPRoomMgr::Ins()->room.Resolve() : nullptr;
  if (room)
    room->UpdateRoomLevel();
  else
    data->UpVip(-1);  // no room in this scene: the paid level is still the save's
  // Level and gold have both changed, so the next row's price and state are drawn from fresh data.
  SetTextBtn();
}

ENGINE_COMPONENT_DEFINE(VipRoomPanel, UIBase, "Tovik")

}  // namespace Tovik
