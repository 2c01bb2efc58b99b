/*
 * Shows the tech tree as a list of fruit nodes, one for each table row, with the player's fruit
 * total above. The first show builds the nodes from the template node in the scene, and later
 * shows refresh those same nodes. Each node gets a reference back to this panel before OnStart
 * fills it, and fruitItemList holds them in table order. InitFruit is both the builder and the
 * refresh, so it can be called again after a change.
 */
#include "ui/hud/TechtreePanel.hpp"

#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/TechTreeFruit.hpp"
#include "ui/hud/FruitItem.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare("TechtreePanel", {{9, 1}, {56, 9}, {12, 1}, {1, 4}, {1, 9}, {1, 19}});

// The tutorial presses the tree's first unlock.
const bool kInstalled = [] {
  // Each step may be missing, the tree, its node or the button, and then the tutorial gets null.
  SystemsServices::Get().TechtreePanel_Guide_GetUI = []() -> engine::Button* {
    TechtreePanel* tree = UIMgr::Ins()->GetUIByAllUIDic<TechtreePanel>();
    ComButton* b = tree ? tree->Guide_GetUI() : nullptr;
    return b ? b->button() : nullptr;
  };
  return true;
}();

// The node's parts are declared along with the panel's, because the panel clones that node and its
// up_btn is what the tutorial presses.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<TechtreePanel>(), {{"item", "Close_btn", "Fruit_Text"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<FruitItem>(), {{"up_btn", "money_btn", "level_Text"}, {}});
  return true;
}();

}  // namespace

void TechtreePanel::OnInit() {
  techSkillSave = PlayerDataMgr::Ins()->GetTechSkillSave();
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 9, 1);
  LanguageMgr::SetTranstion(FruitLabel_Text.Resolve(), 56, 9);
  const engine::Ref<TechtreePanel> self(this);
  if (engine::Button* close = Close_btn.Resolve())
    close->onClick.AddListener([self] {
      // The panel is resolved at click time, so a press after it is gone does nothing, not even
      // the sound.
      TechtreePanel* p = self.Resolve();
      if (!p) return;
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      // The home page's hook on closing the tree does nothing there.
      p->ClosePanel();
    });
}

void TechtreePanel::OnShow(const UIData&) {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  InitFruit();
  // Returns the tree to its starting position, undoing any scrolling from the last visit.
  if (engine::Transform* content = Content_trans.Resolve()) content->SetLocalPosition({0, 0, 0});
}

void TechtreePanel::InitFruit() {
  kit::SetText(Fruit_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(PlayerDataMgr::Ins()->GetfashionFruit()));
  // From the second call on the nodes exist and just need refreshing; building again would double
  // them.
  if (!fruitItemList.empty()) {
    // A copy: a node's refresh may run from inside this walk.
    const std::vector<engine::Ref<FruitItem>> items = fruitItemList;
    for (size_t i = 0; i < items.size(); ++i)
      if (FruitItem* node = items[i].Resolve()) node->OnStart(static_cast<int>(i));
    return;
  }
  // Without the template nothing can be built. The list stays empty, so the next show tries again.
  FruitItem* first = item.Resolve();
  if (!first) return;
  engine::Transform* parent = first->transform()->parent();
  const engine::Ref<TechtreePanel> self(this);
  // Ids must run 1, 2, 3 in table order. The first fill passes ID - 1 and later refreshes pass the
  // list position, and the two agree only then: the row with ID 4 sits at position 3.
  for (const TechTreeFruit_PropertyBase& row : TechTreeFruit_DataGetter::GetArray()) {
    // The template serves as the node of row 1 and is not cloned, so ten rows make nine copies.
    // They go under the template's own parent, which puts them in the same layout.
    FruitItem* node = row.ID == 1 ? first : engine::Instantiate(first, parent);
    if (!node) continue;
    // Set before any OnStart call, so a node can reach the panel from its first refresh.
    node->panel = self;
    fruitItemList.emplace_back(node);
  }
  // Filled once all exist: a node's refresh walks the whole list.
  for (size_t i = 0; i < fruitItemList.size(); ++i)
    if (FruitItem* node = fruitItemList[i].Resolve())
      node->OnStart(node == first ? 0 : TechTreeFruit_DataGetter::GetArray()[i].ID - 1);
}

// Before the first show the list is empty, so the template is used directly; it later becomes the
// node of row 1, so the tutorial points at the same button either way.
ComButton* TechtreePanel::Guide_GetUI() {
  FruitItem* first = fruitItemList.empty() ? item.Resolve() : fruitItemList.front().Resolve();
  return first ? first->up_btn.Resolve() : nullptr;
}

ENGINE_COMPONENT_DEFINE(TechtreePanel, UIBase, "Tovik")

}  // namespace Tovik
