/*
 * Builds the list of worker cards and keeps it filled. The first OnShow runs Init, which takes the
 * template as card 0 and copies it for the remaining rows; later shows find the list filled and
 * just refresh it. RefreshItem hands each card its position and this panel, and a card calls it
 * again after a sale.
 */
#include "ui/hud/WorkerPanel.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"

namespace Tovik {

namespace {

// Rows 6 to 13 and 21 of group 68 are the ones WorkerItem::ShowLocked works out from the card
// index, so a change to that sum needs a matching change here.
const bool kTextsDeclared = FixedTexts::Declare("WorkerPanel", {{25, 13},
                                                                {1, 4},
                                                                {1, 9},
                                                                {42, 1},
                                                                {42, 2},
                                                                {42, 3},
                                                                {68, 6},
                                                                {68, 7},
                                                                {68, 8},
                                                                {68, 9},
                                                                {68, 10},
                                                                {68, 11},
                                                                {68, 12},
                                                                {68, 13},
                                                                {68, 21}});

const bool kNeedsDeclared = [] {
  // Fields are named by strings here, so renaming one of them means editing this list as well.
  engine::DeclareTemplateNeeds(engine::TypeOf<WorkerPanel>(), {{"item"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<WorkerItem>(), {{"worker_btn", "lockCover_obj"}, {}});
  return true;
}();

}  // namespace

void WorkerPanel::OnShow() {
  // An empty list means Init has not filled it; without a template it stays empty and Init is
  // tried again at the next show.
  if (itemList.empty()) Init();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  RefreshItem();
}

void WorkerPanel::Init() {
  WorkerItem* first = item.Resolve();
  if (!first) return;
  itemList.emplace_back(first);
  shopRoomSave = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  LanguageMgr::SetTranstion(title_Text.Resolve(), 25, 13);
  engine::Transform* parent = first->transform()->parent();
  const int rows = ClassRoomBasic_DataGetter::GetArrayLenth();
  // The template already counts as one, so 9 rows need 8 copies. A failed copy has to end the
  // loop, as the list would stop growing and the condition would stay true.
  while (static_cast<int>(itemList.size()) < rows) {
    WorkerItem* copy = engine::Instantiate(first, parent);
    if (!copy) break;
    itemList.emplace_back(copy);
  }
}

void WorkerPanel::RefreshItem() {
  // The loop walks a copy, so a change to itemList while cards are being filled cannot upset it.
  const std::vector<engine::Ref<WorkerItem>> items = itemList;
  for (size_t i = 0; i < items.size(); ++i)
    if (WorkerItem* card = items[i].Resolve()) card->OnInit(static_cast<int>(i), this);
}

ENGINE_COMPONENT_DEFINE(WorkerPanel, engine::Component, "Tovik")

}  // namespace Tovik
