/*
 * Fills two tabs, one with the mall's statistics and one with the customers' reviews, from the
 * save data, the managers and the data tables. Each tab sets its fixed captions and listeners
 * once, and its OnShow then redraws the figures, handing each row component an index or a record
 * to draw itself from. In the statistics tab the rows leave their income per minute in
 * curRoomEarning, and PlaceLabels compares those values afterwards, so the rows must be filled
 * first. The review tab fetches its list before it works out the good share and fills the rows,
 * since both steps read the stored list.
 */
#include "ui/rooms/SchoolDataPanel.hpp"

#include <memory>
#include <string>

#include "engine/base/NumberText.hpp"
#include "engine/base/Numbers.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/ParkingLot/ParkingLotMgr.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/CashCheck/CashCheckMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/Customer.hpp"
#include "tables/gen/EvaluationSystem.hpp"
#include "ui/rooms/VipRoomPanel.hpp"

namespace Tovik {

namespace {

// These are the text pairs passed as literals to LanguageMgr further down. Shop names and review
// wording take their ids from table rows, so they have no entry here.
const bool kTextsDeclared = FixedTexts::Declare("SchoolDataPanel", {{1, 2},
                                                                    {25, 3},
                                                                    {25, 16},
                                                                    {25, 17},
                                                                    {25, 18},
                                                                    {25, 19},
                                                                    {25, 20},
                                                                    {25, 21},
                                                                    {25, 22},
                                                                    {25, 23},
                                                                    {28, 1},
                                                                    {28, 2},
                                                                    {28, 3},
                                                                    {28, 4},
                                                                    {28, 5},
                                                                    {31, 9}});

// The macro expands to a comma and the quoted name, so a widget list can follow a first name
// written by hand. That is why "tab", "icon_img" and "item" stand before the lists below.
#define PLAZA_PANEL_NAME(T, n) , #n
// The lambda is there only to run the declarations while namespace-scope variables are
// initialised; the stored true carries no information.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<SchoolDataPanel>(),
                               {{"tab" PLAZA_SCHOOL_DATA_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<SchoolDataUITab>(),
                               {{"icon_img" PLAZA_SCHOOL_DATA_TAB_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<EvaluatePanel>(),
                               {{"item" PLAZA_EVALUATE_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<EvaluateItem>(), {{"icon_img", "dec_Text", "bg_btn"}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Review rows 3 and 4 are about a shop room's queue and name it.
bool NamesItsRoom(int reviewId) { return reviewId == 3 || reviewId == 4; }

std::string PerMinute(const std::string& n) { return n + "/" + LanguageMgr::GetTranstion(1, 2); }

// The limits are tested from the highest down, so 100 or more never reaches the 80 branch. A fill
// of 75 falls through to SetNormal.
void SetLook(ComButton* b, int percent) {
  if (!b) return;
  if (percent >= 100)
    b->SetGray();
  else if (percent >= 80)
    b->ShowOtherColorBtn();
  else if (percent >= 50)
    b->SetNormal();
}

}  // namespace

// ---------------------------------------------------------------- statistics row

void SchoolDataUITab::Start() {
  // These captions are the same for every room, so they are set here, while OnInit rewrites the
  // room's own figures each time the tab is shown.
  LanguageMgr::SetTranstion(probCaption_Text.Resolve(), 25, 3);
  LanguageMgr::SetTranstion(incomeCaption_Text.Resolve(), 31, 9);
}

// Index is the zero-based position in the room table. The income is the room's earning times its
// CurSitCount, scaled from curTime to 60 seconds: an earning of 10 with 3 seats and a curTime of
// 20 gives 30 x 3 = 90. The value is reset to zero first, so a row that leaves early or has no
// service time keeps no income from an earlier showing.
void SchoolDataUITab::OnInit(int index) {
  curRoomEarning = engine::BigInteger(0);
  ClassRoomBasic_Proper = index >= 0 && index < ClassRoomBasic_DataGetter::GetArrayLenth()
                              ? &ClassRoomBasic_DataGetter::GetDataByIndex(index)
                              : nullptr;
  roomSave = PlayerDataMgr::Ins()->GetClassRoomData_toIndex(index, -1);
  if (!roomSave || !ClassRoomBasic_Proper) {
    // Hiding the row also takes it out of the comparison, because PlaceLabels skips rows whose
    // object is inactive.
    object()->SetActive(false);
    return;
  }
  object()->SetActive(true);
  const ClassRoomBasic_PropertyBase& row = *ClassRoomBasic_Proper;
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("RoomIcon" + std::to_string(kit::CurChapter()), row.icon);
  kit::SetText(lv_Text.Resolve(), "LV." + std::to_string(roomSave->roomLevel));
  LanguageMgr::SetTranstion(name_Text.Resolve(), row.ShopNameID.value_or(std::vector<int32_t>{}));
  // The chance is looked up by index + 1, so the row at index 0 asks for number 1.
  kit::SetText(prob_Text.Resolve(), "  " + engine::numtext::F0(SkillBonusMgr::Ins()->GetShoppingProb(index + 1)));
  // A room with no service time serves nobody: 0 per minute.
  if (roomSave->curTime > 0.0f)
    curRoomEarning = GlobalFunction::Multiplication(
        roomSave->curRoomEarning * engine::BigInteger(static_cast<int64_t>(roomSave->CurSitCount)),
        60.0f / roomSave->curTime);
  kit::SetText(income_Text.Resolve(), "  " + GlobalFunction::Ins()->NumberExtension(curRoomEarning));
}

// ---------------------------------------------------------------- statistics

void SchoolDataPanel::Awake() {
  LanguageMgr::SetTranstion(toggle_Text.Resolve(), 25, 17);
  LanguageMgr::SetTranstion(head_Text.Resolve(), 25, 16);
  LanguageMgr::SetTranstion(line1Caption_Text.Resolve(), 25, 18);
  LanguageMgr::SetTranstion(line2Caption_Text.Resolve(), 25, 19);
  LanguageMgr::SetTranstion(line3Caption_Text.Resolve(), 25, 20);
  LanguageMgr::SetTranstion(line4Caption_Text.Resolve(), 25, 21);
  LanguageMgr::SetTranstion(label1_Text.Resolve(), 25, 22);
  LanguageMgr::SetTranstion(label2_Text.Resolve(), 25, 23);
  tablist.clear();
  if (SchoolDataUITab* first = tab.Resolve()) {
    rows_.SetTemplate(first->object());
    const int n = ClassRoomBasic_DataGetter::GetArrayLenth();
    // Rows are added in table order, and that order matters: OnShow passes a row's position in
    // tablist to its OnInit as the room index.
    for (int i = 0; i < n; ++i) {
      engine::Object* row = rows_.Get(static_cast<size_t>(i));
      if (!row) continue;
      if (i > 0) row->name = "Tab" + std::to_string(i + 1);
      tablist.emplace_back(row->GetComponent<SchoolDataUITab>());
    }
  }
  if (engine::Button* vip = vipRoom_btn.Resolve())
    vip->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      UIMgr::Ins()->ShowUI<VipRoomPanel>(std::make_shared<VipRoomPanelData>());
    });
  // The car park's line opens the customer-flow window (a HUD window, by name).
  if (ComButton* line = line1_btn.Resolve())
    line->onClick().AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      UIMgr::Ins()->ShowUI("CustomerFlowPanel");
    });
}

void SchoolDataPanel::OnShow() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  GlobalFunction* g = GlobalFunction::Ins();
  kit::SetText(income_Text.Resolve(), PerMinute(g->NumberExtension(data->GetShoppingMallRevenue(-1))));
  ShowParking();
  CashCheckMgr* cash = CashCheckMgr::Ins();
  kit::SetText(line4_Text.Resolve(), PerMinute(std::to_string(cash ? cash->wastersNum.size() : 0)));
  for (size_t i = 0; i < tablist.size(); ++i)
    if (SchoolDataUITab* t = tablist[i].Resolve()) t->OnInit(static_cast<int>(i));
  // This has to come after the loop above, as it reads the curRoomEarning that each row has just
  // worked out.
  PlaceLabels();
}

void SchoolDataPanel::ShowParking() {
  ParkingLotMgr* park = ParkingLotMgr::Ins();
  const int cars = park ? park->GetCurAllCarNum() : 0;
  const int spaces = PlayerDataMgr::Ins()->GetAllParkingSpaceNum(-1);
  kit::SetText(line1_Text.Resolve(), std::to_string(cars) + "/" + std::to_string(spaces));
  // No spaces at all is no fill.
  const int p =
      spaces > 0 ? engine::num::TruncToInt(static_cast<float>(cars) / static_cast<float>(spaces) * 100.0f) : 0;
  SetLook(line1_btn.Resolve(), p);
  SetLook(line1Emoji_btn.Resolve(), p);
}

// Finds the rows with the highest and lowest income and moves the two labels onto them. Incomes of
// 30, 90 and 10 give highest 1 and lowest 2. Both comparisons are strict, so on a tie the earlier
// row keeps its label.
void SchoolDataPanel::PlaceLabels() {
  int highest = -1;
  int lowest = 0;
  engine::BigInteger best(0);
  for (size_t i = 0; i < tablist.size(); ++i) {
    SchoolDataUITab* t = tablist[i].Resolve();
    if (!t || !t->object()->activeSelf()) continue;
    if (t->curRoomEarning > best) {
      best = t->curRoomEarning;
      highest = static_cast<int>(i);
    }
    SchoolDataUITab* low = Tab(static_cast<size_t>(lowest));
    // Row 0 is the starting candidate for the lowest, so comparing begins with the row after it.
    if (i > 0 && low && t->curRoomEarning < low->curRoomEarning) lowest = static_cast<int>(i);
  }
  // Best starts at zero, so when no room earns anything no row beats it and highest is still -1.
  // Falling back to 0 gives the label a valid row.
  if (highest < 0) highest = 0;
  auto placeAt = [](engine::Object* label, SchoolDataUITab* row) {
    if (!label || !row || !row->GetLabelPost()) return;
    // Reparenting takes the label off the row it marked last time, and the zero local position
    // then sets it right on the new row's anchor.
    label->transform()->SetParent(row->GetLabelPost(), false);
    label->transform()->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
  };
  SchoolDataUITab* high = Tab(static_cast<size_t>(highest));
  // One row can be both, for example when every income is zero. Its anchor has room for one mark,
  // so the highest label is shown and the lowest one hidden.
  if (highest == lowest) {
    kit::SetShown(Label1, false);
    kit::SetShown(Label2, true);
    placeAt(Label2.Resolve(), high);
    return;
  }
  kit::SetShown(Label1, true);
  kit::SetShown(Label2, true);
  placeAt(Label1.Resolve(), Tab(static_cast<size_t>(lowest)));
  placeAt(Label2.Resolve(), high);
}

// Refreshes the car park line about once a second while the other figures stay as OnShow left
// them. Time beyond the second is dropped by the reset, so the interval is slightly over a second.
void SchoolDataPanel::Update() {
  curTime += engine::Time::deltaTime();
  if (curTime <= 1.0f) return;
  curTime = 0.0f;
  ShowParking();
}

// ---------------------------------------------------------------- review row

void EvaluateItem::OnInit(const SaveRef<EvaluationSave>& save) {
  evaluationSave = save;
  if (!save) return;
  const int roles = Customer_DataGetter::GetArrayLenth();
  if (engine::Image* icon = icon_img.Resolve()) {
    if (roles > 0)
      icon->sprite = AssetMgr::Ins()->LoadTexture("RoleIcon", Customer_DataGetter::GetDataByID(save->roleId).icon);
  }
  const EvaluationSystem_PropertyBase& row = EvaluationSystem_DataGetter::GetDataByID(save->id);
  // Picks the wording column by ContentIndex, 1 to 3. The pointer is null for any other index, and
  // the column it points to may itself be empty, so both are tested before the text is set.
  const std::optional<std::vector<int32_t>>* words = save->ContentIndex == 1   ? &row.Content1
                                                     : save->ContentIndex == 2 ? &row.Content2
                                                     : save->ContentIndex == 3 ? &row.Content3
                                                                               : nullptr;
  if (words && *words) {
    LanguageArgs args;
    if (NamesItsRoom(save->id)) {
      const ClassRoomBasic_PropertyBase& room = ClassRoomBasic_DataGetter::GetDataByID(save->roomId);
      // A room without a name id passes a null pointer, so the missing optional is never
      // dereferenced.
      args.push_back(LanguageMgr::GetTranstion(room.ShopNameID ? &*room.ShopNameID : nullptr));
    }
    kit::SetText(dec_Text.Resolve(), LanguageMgr::GetTranstion(**words, args));
  }
  if (ComButton* b = bg_btn.Resolve()) {
    if (save->goodReview)
      b->SetNormal();
    else
      b->ShowOtherColorBtn();
  }
}

// ---------------------------------------------------------------- reviews

void EvaluatePanel::Awake() { Create(); }

// Awake and OnShow both call this, so the tab is ready whichever comes first. Without the created_
// guard a second call would add the listeners again and cut itemList back to its first row.
void EvaluatePanel::Create() {
  if (created_) return;
  created_ = true;
  LanguageMgr::SetTranstion(toggle_Text.Resolve(), 28, 1);
  LanguageMgr::SetTranstion(title_Text.Resolve(), 28, 1);
  LanguageMgr::SetTranstion(head_Text.Resolve(), 28, 2);
  LanguageMgr::SetTranstion(head2_Text.Resolve(), 28, 3);
  LanguageMgr::SetTranstion(sliderCaption_Text.Resolve(), 28, 5);
  if (engine::Slider* s = dialogue_slider.Resolve())
    s->onValueChanged.AddListener([](float value) {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      // The slider serves as an on/off switch: exactly 1 means on, and any other value means off.
      if (PlayerDataMgr::Ins()->data) PlayerDataMgr::Ins()->data->DialogueDisplay = value == 1.0f;
    });
  if (EvaluateItem* first = item.Resolve()) {
    rows_.SetTemplate(first->object());
    // The template is itself row 0, so InitEvaltateItem asks rows_ for copies from index 1
    // onwards.
    itemList = {engine::Ref<EvaluateItem>(first)};
  }
  EvaluationSaveList = PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  // A component is never shown on its own: its close asks to hide nothing.
  if (engine::Button* close = close_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI("EvaluatePanel");
    });
}

// The result is a fraction from 0 to 1: 3 good reviews out of 4 give 0.75, which OnShow uses as
// the bar's fill and prints as 75%. The early return also avoids dividing by zero.
float EvaluatePanel::CheckGoodReviewsProp() const {
  if (!EvaluationSaveList || EvaluationSaveList->empty()) return 0.0f;
  int good = 0;
  for (const SaveRef<EvaluationSave>& r : *EvaluationSaveList)
    if (r && r->goodReview) ++good;
  return static_cast<float>(good) / static_cast<float>(EvaluationSaveList->size());
}

void EvaluatePanel::OnShow() {
  Create();
  // A reload puts a new list in the save: read the one shown now.
  EvaluationSaveList = PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  const float fill = CheckGoodReviewsProp();
  if (engine::Image* bar = goodFill_img.Resolve()) bar->SetFillAmount(fill);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  kit::SetText(good_Text.Resolve(), "(" + LanguageMgr::GetTranstion(28, 4) + engine::numtext::F0(fill * 100.0f) + "%)");
  const PlayerDataMgr* data = PlayerDataMgr::Ins();
  // The saved setting is put in without notifying, so opening the tab neither plays the click
  // sound nor writes the setting back.
  if (engine::Slider* s = dialogue_slider.Resolve())
    s->SetValueWithoutNotify(data->data && data->data->DialogueDisplay ? 1.0f : 0.0f);
  InitEvaltateItem();
}

void EvaluatePanel::InitEvaltateItem() {
  // Moves the list back to its starting position, undoing any scrolling from an earlier showing.
  if (engine::Transform* c = content.Resolve()) c->SetLocalPosition(engine::Vec3(0.0f, 0.0f, 0.0f));
  const size_t n = EvaluationSaveList ? EvaluationSaveList->size() : 0;
  if (n == 0) {
    if (EvaluateItem* first = Item(0)) first->object()->SetActive(false);
    return;
  }
  // Copies of a hidden template would start hidden.
  if (EvaluateItem* first = Item(0)) first->object()->SetActive(true);
  // Rows made on earlier showings stay in itemList, so only the missing ones are created.
  while (itemList.size() < n) {
    engine::Object* row = rows_.Get(itemList.size());
    // Without a new row itemList would stop growing and the loop would never end, so the fill is
    // given up here.
    if (!row) return;
    row->name = "Item" + std::to_string(itemList.size() + 1);
    itemList.emplace_back(row->GetComponent<EvaluateItem>());
  }
  for (size_t i = 0; i < n; ++i) {
    if (EvaluateItem* row = Item(i)) {
      row->object()->SetActive(true);
      // The list is read from its end: with 5 reviews, row 0 shows entry 4 and row 4 shows entry
      // 0.
      row->OnInit((*EvaluationSaveList)[n - 1 - i]);
    }
  }
}

ENGINE_COMPONENT_DEFINE(SchoolDataUITab, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(SchoolDataPanel, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(EvaluateItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(EvaluatePanel, engine::Component, "Tovik")

}  // namespace Tovik
