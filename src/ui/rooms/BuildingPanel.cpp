/*
 * Shows shop rooms as owned, for sale or locked, and sells those for sale. BuildingPanel::Awake
 * makes the cards once, and RefreshItem has them read their table row and save again. Buy takes
 * the gold and puts the room's id in a queue without building the room itself. Owned and Reachable
 * look at that queue as well as the save, so a queued room already shows as owned and opens the
 * next one for sale.
 */
#include "ui/rooms/BuildingPanel.hpp"

#include <string>

#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"

namespace Tovik {

namespace {

const bool kTextsDeclared = FixedTexts::Declare("BuildingPanel", {{1, 5}, {1, 20}, {25, 15}, {42, 4}});

// Each entry expands to a comma and the field's name as a string. Because of the leading comma,
// the list below has to begin with a name written out by hand.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<BuildingPanel>(), {{"item", "title_Text", "toggle_Text"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<BuildingItem>(),
                               {{"name_Text" PLAZA_BUILDING_ITEM_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// A save alone does not make a room built: one at level 0 still counts as unbuilt.
bool Built(int index) {
  const SaveRef<ClassRoomSave> s = PlayerDataMgr::Ins()->GetClassRoomData_toIndex(index, -1);
  return s && s->roomLevel > 0;
}

}  // namespace

// ---------------------------------------------------------------- card

void BuildingItem::Start() {
  LanguageMgr::SetTranstion(btn_Text.Resolve(), 1, 5);
  LanguageMgr::SetTranstion(requireCaption_Text.Resolve(), 1, 20);
  // The listener is added in Start because OnInit runs on every refresh and would stack another
  // one each time.
  const engine::Ref<BuildingItem> self(this);
  if (ComButton* b = buy_Nbtn.Resolve())
    b->onClick().AddListener([self] {
      if (BuildingItem* i = self.Resolve()) i->Buy();
    });
}

// The queue holds ids, which run one ahead of positions: the card at index 2 asks for id 3. Buy
// queues the row's ShopRoomID, so the table has to number its rooms from 1 in row order for the
// two to meet.
bool BuildingItem::Owned() const { return Built(index) || PlayerDataMgr::Ins()->CheckBackupUnlockID(index + 1); }

// Asks about the room at index - 1, whose id equals this card's index: card 3 checks position 2
// and id 3.
bool BuildingItem::Reachable() const {
  return index == 0 || Built(index - 1) || PlayerDataMgr::Ins()->CheckBackupUnlockID(index);
}

void BuildingItem::OnInit(int _index) {
  index = _index;
  // A position outside the table clears the row, which is what makes Buy do nothing; the widgets
  // keep what they showed before.
  if (index < 0 || index >= ClassRoomBasic_DataGetter::GetArrayLenth()) {
    ShopRoomBasic_proper = nullptr;
    return;
  }
  ShopRoomBasic_proper = &ClassRoomBasic_DataGetter::GetDataByIndex(index);
  const ClassRoomBasic_PropertyBase& row = *ShopRoomBasic_proper;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  roomSave = data->GetClassRoomData_toIndex(index, -1);
  LanguageMgr::SetTranstion(name_Text.Resolve(), row.ShopNameID.value_or(std::vector<int32_t>{}));
  LanguageMgr::SetTranstion(dec_Text.Resolve(), row.RoomIntro.value_or(std::vector<int32_t>{}));
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("RoomIcon" + std::to_string(kit::CurChapter()), row.icon);
  ComButton* b = buy_Nbtn.Resolve();
  // Ownership is tested first, since an owned room can be reachable too and would otherwise be
  // offered for sale.
  if (Owned()) {
    kit::SetShown(lock_obj, false);
    kit::SetBuyLook(b, true, false);
    kit::SetShown(require_obj, false);
    return;
  }
  kit::SetShown(require_obj, row.RequireLv > 0);
  kit::SetText(require_Text.Resolve(), std::to_string(row.RequireLv));
  if (Reachable()) {
    kit::SetShown(lock_obj, false);
    kit::SetText(price_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(row.CostGold));
    // Gold and stars are the same two tests Buy makes, so a change to one needs the same change in
    // the other.
    kit::SetBuyLook(b, false, data->GetGold(-1) >= row.CostGold && data->GetMallStar(-1) >= row.RequireLv);
    return;
  }
  kit::SetShown(lock_obj, true);
  kit::SetShown(require_obj, false);
  // Index is at least 1 here, because Reachable always holds for index 0, so the row before
  // exists.
  const ClassRoomBasic_PropertyBase& previous = ClassRoomBasic_DataGetter::GetDataByIndex(index - 1);
  kit::SetText(lock_Text.Resolve(),
               LanguageMgr::GetTranstion(
                   42, 4, {LanguageMgr::GetTranstion(previous.ShopNameID ? &*previous.ShopNameID : nullptr)}));
}

void BuildingItem::Buy() {
  if (!ShopRoomBasic_proper) return;
  const ClassRoomBasic_PropertyBase& row = *ShopRoomBasic_proper;
  // A bought or queued card, or one still locked, sells nothing (a second tap too).
  if (Owned() || !Reachable()) return;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  if (data->GetGold(-1) < row.CostGold || data->GetMallStar(-1) < row.RequireLv) return;
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // The build stars come with the room's save when its sign builds it.
  data->SetGold(-row.CostGold, false, -1);
  // Queuing the id is what makes Owned true. It has to come before the refresh below, so that this
  // card turns to owned and the next one becomes reachable at once.
  data->AddBackupUnlockID(row.ShopRoomID);
  if (BuildingPanel* p = list.Resolve()) p->RefreshItem();
}

// ---------------------------------------------------------------- list

void BuildingPanel::Awake() {
  LanguageMgr::SetTranstion(toggle_Text.Resolve(), 1, 5);
  LanguageMgr::SetTranstion(title_Text.Resolve(), 25, 15);
  shopRoomSave = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  itemList.clear();
  BuildingItem* first = item.Resolve();
  if (!first) return;
  // The template must be set before rows_ is asked for any row.
  rows_.SetTemplate(first->object());
  const int n = ClassRoomBasic_DataGetter::GetArrayLenth();
  for (int i = 0; i < n; ++i) {
    engine::Object* row = rows_.Get(static_cast<size_t>(i));
    BuildingItem* card = row ? row->GetComponent<BuildingItem>() : nullptr;
    if (!card) continue;
    if (i > 0) row->name = "Item" + std::to_string(i + 1);
    card->list = engine::Ref<BuildingPanel>(this);
    itemList.emplace_back(card);
  }
}

void BuildingPanel::OnShow() {
  const engine::Ref<BuildingPanel> self(this);
  // The handler is registered under this panel and stays until OnDisable clears it. The direct
  // RefreshItem below is still needed, since a show does not depend on any gold change.
  GlobalFunction::GameGoldChangeEvent.Assign(*this, [self] {
    if (BuildingPanel* p = self.Resolve()) p->RefreshItem();
  });
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  RefreshItem();
}

// A card's place in itemList becomes its index, and so its table row, which is why the list has to
// stay in the order Awake fills it.
void BuildingPanel::RefreshItem() {
  for (size_t i = 0; i < itemList.size(); ++i)
    if (BuildingItem* card = itemList[i].Resolve()) card->OnInit(static_cast<int>(i));
}

void BuildingPanel::OnDisable() { GlobalFunction::GameGoldChangeEvent.Clear(*this); }

ENGINE_COMPONENT_DEFINE(BuildingItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(BuildingPanel, engine::Component, "Tovik")

}  // namespace Tovik
