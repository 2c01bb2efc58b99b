/*
 * Shows the player's stars against the next chapter's need, as a fraction and as a percentage.
 * OnInit sets the fixed texts and gives both close buttons the same listener; OnShow reads the
 * stars, finds the need in the chapter table and passes both to Percent.
 */
#include "ui/hud/MallStarPanel.hpp"

#include <string>
#include <utility>

#include "engine/base/Numbers.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare("MallStarPanel", {{68, 1}, {68, 2}, {68, 3}});

}  // namespace

int MallStarPanel::Percent(int stars, int need) {
  // Keeps the division away from zero. Otherwise 7 stars of 9 give 77, and the result is not
  // capped: 15 of 10 gives 150.
  if (need <= 0) return 100;
  return engine::num::TruncToInt(static_cast<float>(stars) / static_cast<float>(need) * 100.0f);
}

void MallStarPanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 68, 1);
  LanguageMgr::SetTranstion(Dec_Text.Resolve(), 68, 2);
  const engine::Ref<MallStarPanel> self(this);
  for (const engine::Ref<engine::Button>& b : {bg_btn, CloseBtn_Btn})
    if (engine::Button* button = b.Resolve())
      button->onClick.AddListener([self] {
        MallStarPanel* p = self.Resolve();
        if (!p) return;
        MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
        p->ClosePanel();
      });
}

void MallStarPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<MallStarPanelData>(uiDataBase)) mPanelData = std::move(data);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  PlayerDataMgr& player = *PlayerDataMgr::Ins();
  const int stars = player.GetMallStar(-1);
  const int nextId = (player.data ? player.data->curChapter : 1) + 1;
  // The last chapter has no next row: its stars count as the need.
  int need = stars;
  // A row whose CoudStar is 0 or less leaves the need equal to the stars, which reads as 100
  // percent.
  for (const ChapterMap_PropertyBase& row : ChapterMap_DataGetter::GetArray())
    if (row.ID == nextId && row.CoudStar > 0) need = row.CoudStar;
  kit::SetText(score_Text.Resolve(), std::to_string(stars) + "<color=#FFFFFF>/" + std::to_string(need) + "</color>");
  const int percent = Percent(stars, need);
  const engine::Ref<engine::Text> line = rewardDec_Text;
  // Joined inside the callback so that a language change rebuilds the whole line; the percentage
  // stays as it was at showing.
  LanguageMgr::SetTranstion(rewardDec_Text.Resolve(), [line, percent] {
    kit::SetText(line.Resolve(), LanguageMgr::GetTranstion(68, 3) + "  " + std::to_string(percent) + "%");
  });
}

ENGINE_COMPONENT_DEFINE(MallStarPanel, UIBase, "Tovik")

}  // namespace Tovik
