/*
 * Builds a pool of card tabs once in OnInit and refills it from the table and the player's save
 * each time InitCardList runs. Car_List is the shared state: a card's place in it is its place on
 * screen, and TabOf turns a card back into that place for NextCarMegs and LastCarMegs. Stepping
 * therefore needs a filled list. Taps and steps both end in ClickCard, which hands the card to the
 * detail.
 */
#include "ui/hud/PictorialBookPanel.hpp"

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "framework/UI/ComButton.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// Rows with smaller ids are not cards of the book.
constexpr int kFirstCardId = 1000;
// Spare tabs beyond the rows of the table.
constexpr int kSpareTabs = 4;

// Runs while statics are initialised; the bool is only there to make the call happen. The four
// pairs that OnInit sets are in this list.
const bool kTextsDeclared = FixedTexts::Declare(
    "PictorialBookPanel", {{56, 1}, {25, 13}, {56, 2}, {56, 9}, {56, 3}, {56, 4}, {56, 5}, {56, 6}, {56, 7}, {56, 10}});

// The strings name fields, for this panel as spelled in FIELDS, so a renamed field has to be
// renamed here as well.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<PictorialBookPanel>(),
                               {{"tab", "carInfor", "workerPanel", "Card_obj", "Content_trans"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<CarInfor>(), {{"upStar_btn", "close_btn"}, {}});
  return true;
}();

// The listener keeps a Ref instead of the raw pointer and resolves it at each click, so a click
// does nothing once the panel no longer resolves. A missing button is skipped.
template <class A>
void OnClick(const engine::Ref<engine::Button>& button, PictorialBookPanel* panel, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<PictorialBookPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (PictorialBookPanel* p = self.Resolve()) action(*p);
  });
}

}  // namespace

void PictorialBookPanel::OnInit() {
  carDataSave = PlayerDataMgr::Ins()->GetPictorialBook();
  LanguageMgr::SetTranstion(CardTab_Text.Resolve(), 56, 1);
  LanguageMgr::SetTranstion(WorkerTab_Text.Resolve(), 25, 13);
  LanguageMgr::SetTranstion(PowerLabel_Text.Resolve(), 56, 2);
  LanguageMgr::SetTranstion(FruitLabel_Text.Resolve(), 56, 9);
  const engine::Ref<PictorialBookPanel> self(this);
  // The template itself becomes tab 0, so a table of 30 rows gives 1 + 30 + 4 = 35 tabs. If a copy
  // fails the list stays shorter, and InitCardList stops at its end.
  if (Car_Tab* first = tab.Resolve()) {
    first->panel = self;
    Car_List.emplace_back(first);
    engine::Transform* parent = first->transform()->parent();
    const int copies = PictorialBook_DataGetter::GetArrayLenth() + kSpareTabs;
    for (int i = 0; i < copies; ++i) {
      Car_Tab* copy = engine::Instantiate(first, parent);
      if (!copy) break;
      copy->panel = self;
      Car_List.emplace_back(copy);
    }
  }
  if (CarInfor* detail = carInfor.Resolve()) {
    detail->panel = self;
    detail->object()->SetActive(false);
  }
  OnClick(Close_btn, this, [](PictorialBookPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    p.ClosePanel();
  });
  OnClick(CardTab_btn, this, [](PictorialBookPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    p.ShowCardTab();
  });
  OnClick(WorkerTab_btn, this, [](PictorialBookPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    p.ShowWorkerTab();
  });
}

// Fills the card list even though its group is hidden at this point; ShowCardTab fills it again
// when picked.
void PictorialBookPanel::OnShow(const UIData&) {
  ShowWorkerTab();
  InitCardList();
}

void PictorialBookPanel::ShowCardTab() {
  kit::SetShown(Card_obj, true);
  kit::SetShown(workerPanel, false);
  // Back to the origin, so an earlier scroll offset does not carry over.
  if (engine::Transform* content = Content_trans.Resolve()) content->SetLocalPosition({0, 0, 0});
  InitCardList();
}

void PictorialBookPanel::ShowWorkerTab() {
  kit::SetShown(Card_obj, false);
  kit::SetShown(workerPanel, true);
  if (WorkerPanel* workers = workerPanel.Resolve()) workers->OnShow();
}

void PictorialBookPanel::InitCardList() {
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  GlobalFunction& g = *GlobalFunction::Ins();
  kit::SetText(Power_Text.Resolve(), g.NumberExtension(data.GetAllConbatPower()));
  kit::SetText(Fruit_Text.Resolve(), g.NumberExtension(data.GetfashionFruit()));
  // Shared by both passes, so missing cards continue where the owned ones end. With rows 1001,
  // 1002 and 1003 and only 1002 owned, tab 0 gets 1002, tab 1 gets 1001 and tab 2 gets 1003.
  size_t next = 0;
  auto fill = [&](bool owned) {
    for (const PictorialBook_PropertyBase& row : PictorialBook_DataGetter::GetArray()) {
      // Id 1000 is skipped too; 1001 is the first that counts.
      if (row.ID <= kFirstCardId) continue;
      SaveRef<CardData> card = data.GetPictorialBook_id(row.ID);
      if ((card != nullptr) != owned) continue;
      if (next >= Car_List.size()) return;
      if (Car_Tab* t = Car_List[next].Resolve()) t->OnInit(row, card);
      ++next;
    }
  };
  fill(true);
  fill(false);
}

void PictorialBookPanel::ClickCard(SaveRef<CardData> card) {
  if (CarInfor* detail = carInfor.Resolve()) detail->OnStart(std::move(card));
}

int PictorialBookPanel::TabOf(const SaveRef<CardData>& card) const {
  if (!card) return -1;
  // Compares ids, not records, so another record of the same card still matches. Tabs without a
  // card are passed over.
  for (size_t i = 0; i < Car_List.size(); ++i) {
    const Car_Tab* t = Car_List[i].Resolve();
    if (t && t->carData && t->carData->ID == card->ID) return static_cast<int>(i);
  }
  return -1;
}

void PictorialBookPanel::NextCarMegs(const SaveRef<CardData>& card) {
  const int at = TabOf(card);
  if (at < 0 || Car_List.empty()) return;
  const size_t following = static_cast<size_t>(at) + 1;
  const Car_Tab* t = following < Car_List.size() ? Car_List[following].Resolve() : nullptr;
  // Wraps to the first tab at the end of the list or at a tab without a card. With owned cards in
  // tabs 0 to 2 and none in tab 3, the step from 2 goes to 0.
  if (!t || !t->carData || t->carData->ID <= 0) t = Car_List.front().Resolve();
  if (t && t->carData) ClickCard(t->carData);
}

// From tab 2 this opens the card of tab 1; from tab 0 it wraps to the last entry of the saved
// book. A card found in no tab changes nothing.
void PictorialBookPanel::LastCarMegs(const SaveRef<CardData>& card) {
  const int at = TabOf(card);
  if (at < 0) return;
  if (at > 0) {
    if (const Car_Tab* t = Car_List[static_cast<size_t>(at) - 1].Resolve(); t && t->carData) ClickCard(t->carData);
    return;
  }
  SaveDict<int32_t, SaveRef<CardData>> owned = PlayerDataMgr::Ins()->GetPictorialBook();
  if (!owned || owned->empty()) return;
  SaveRef<CardData> last;
  // Each pass overwrites the one before, which leaves the final entry in iteration order.
  for (const auto& [id, value] : *owned) last = value;
  if (last) ClickCard(last);
}

ENGINE_COMPONENT_DEFINE(PictorialBookPanel, UIBase, "Tovik")

}  // namespace Tovik
