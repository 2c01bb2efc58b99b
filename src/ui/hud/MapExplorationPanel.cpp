/*
 * Opens the map's list of cards and starts them by position. OnInit sets the title and wires the
 * close button, while OnShow keeps the panel data if it is of the right type and then calls
 * OnStart on the cards, so they are started again at every showing.
 */
#include "ui/hud/MapExplorationPanel.hpp"

#include <utility>

#include "engine/scene/Template.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared =
    FixedTexts::Declare("MapExplorationPanel",
                        {{20, 2}, {20, 4}, {20, 5}, {20, 6}, {42, 5}, {68, 16}, {68, 17}, {68, 18}, {68, 19}, {1, 2}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<MapExplorationPanel>(), {{"mapItemList", "CloseBtn_Btn"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<MapUIPanelItem>(), {{"green_Btn", "ShadeObj"}, {}});
  return true;
}();

}  // namespace

void MapExplorationPanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 20, 5);
  const engine::Ref<MapExplorationPanel> self(this);
  if (engine::Button* close = CloseBtn_Btn.Resolve())
    close->onClick.AddListener([self] {
      // The panel may be gone by the time of the click, so it is resolved first.
      MapExplorationPanel* p = self.Resolve();
      if (!p) return;
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      p->ClosePanel();
    });
}

void MapExplorationPanel::OnShow(const UIData& uiDataBase) {
  if (auto data = std::dynamic_pointer_cast<MapExplorationPanelData>(uiDataBase)) mPanelData = std::move(data);
  // Loops over a copy, so a change to mapItemList during OnStart cannot upset the loop. An
  // unresolved card is skipped but keeps its place in the numbering.
  const std::vector<engine::Ref<MapUIPanelItem>> cards = mapItemList;
  for (size_t i = 0; i < cards.size(); ++i)
    if (MapUIPanelItem* card = cards[i].Resolve()) card->OnStart(static_cast<int>(i));
}

ENGINE_COMPONENT_DEFINE(MapExplorationPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(MapAchievementPanel, engine::Component, "Tovik")

}  // namespace Tovik
