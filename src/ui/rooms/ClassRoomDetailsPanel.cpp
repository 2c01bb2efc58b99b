/*
 * Fills a read-only window with one room's figures and a list of stage rows. OnInit runs the
 * one-time work: fixed captions, the two closing buttons and the rows made from a template. OnShow
 * then takes the save handed over in the panel data, writes the totals and passes the save to each
 * row. A row finds its table entries by the room id and its own index, so the order of the rows is
 * the order of the stages.
 */
#include "ui/rooms/ClassRoomDetailsPanel.hpp"

#include <string>

#include "engine/base/NumberText.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "systems/Bonus/SkillBonusMgr.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "tables/gen/ClassRoomStage.hpp"

namespace Tovik {

namespace {

// Row 1 is the title, 2 to 4 are the window's captions and 4 to 6 those of the stage rows, so a
// change to row 4 shows in both places.
const bool kTextsDeclared =
    FixedTexts::Declare("ClassRoomDetailsPanel", {{38, 1}, {38, 2}, {38, 3}, {38, 4}, {38, 5}, {38, 6}});

// The lambda runs once during static initialization. The strings repeat the names given in each
// class's FIELDS, so a renamed widget has to be changed in both.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ClassRoomDetailsPanel>(),
                               {{"title_Text", "caption1_Text", "caption2_Text", "caption3_Text", "revenue_Text",
                                 "prob_Text", "star_Text", "close_btn", "bg_btn", "item_obj"},
                                {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<DetailsItem>(),
                               {{"icon_img", "lock_obj", "name_Text", "level_Text", "value1_Text", "value2_Text",
                                 "value3_Text", "caption1_Text", "caption2_Text", "caption3_Text"},
                                {}});
  return true;
}();

// The row number is captured by value, so the function stays valid if it is called after Caption
// has returned.
void Caption(const engine::Ref<engine::Text>& text, int row) {
  kit::BindComposed(text.Resolve(), [row] { return LanguageMgr::GetTranstion(38, row) + ":"; });
}

}  // namespace

void DetailsItem::Awake() {
  Caption(caption1_Text, 5);
  Caption(caption2_Text, 4);
  Caption(caption3_Text, 6);
}

// The index picks the stage among the table rows that share the room id, counted from 0.
void DetailsItem::OnInit(const ClassRoomSave& roomSave, int index) {
  ShopRoomBasic_proper = &ClassRoomBasic_DataGetter::GetDataByID(roomSave.id);
  ShopRoomStage_proper = &ClassRoomStage_DataGetter::GetDataBySameID(roomSave.id, index);
  const ClassRoomStage_PropertyBase& stage = *ShopRoomStage_proper;
  if (engine::Image* icon = icon_img.Resolve())
    icon->sprite = AssetMgr::Ins()->LoadTexture("RoomLevelIcon" + std::to_string(kit::CurChapter()), stage.TextureName);
  // Integer division turns the level into a stage: level 37 gives 3, so rows 0 to 3 are open and
  // rows 4 to 9 show the lock.
  if (engine::Object* lock = lock_obj.Resolve()) lock->SetActive(roomSave.roomLevel / 10 < index);
  if (stage.StageNameID) LanguageMgr::SetTranstion(name_Text.Resolve(), *stage.StageNameID);
  // Matches the lock rule above: row 3 reads LV.30, the level at which its lock goes away.
  kit::SetText(level_Text.Resolve(), LanguageMgr::Format("LV.{0}", {std::to_string(index * 10)}));
  GlobalFunction* g = GlobalFunction::Ins();
  kit::SetText(value1_Text.Resolve(), "+" + g->NumberExtension(stage.PromoteTuition));
  // The star gain belongs to the room and not to the stage, so the rows of one room show the same
  // number here.
  kit::SetText(value2_Text.Resolve(), "+" + g->NumberExtension(ShopRoomBasic_proper->StageUpAddStart));
  kit::SetText(value3_Text.Resolve(), LanguageMgr::Format(" {0}%", {std::to_string(stage.StudySucRate)}));
}

void ClassRoomDetailsPanel::OnInit() {
  LanguageMgr::SetTranstion(title_Text.Resolve(), 38, 1);
  LanguageMgr::SetTranstion(caption1_Text.Resolve(), 38, 2);
  LanguageMgr::SetTranstion(caption2_Text.Resolve(), 38, 3);
  LanguageMgr::SetTranstion(caption3_Text.Resolve(), 38, 4);
  auto close = [] {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    UIMgr::Ins()->HideUI<ClassRoomDetailsPanel>();
  };
  if (engine::Button* b = close_btn.Resolve()) b->onClick.AddListener(close);
  if (engine::Button* b = bg_btn.Resolve()) b->onClick.AddListener(close);
  rows_.SetTemplate(item_obj.Resolve());
  // Cleared first so that a repeated call would not append a second set of rows.
  detailsItemList.clear();
  for (size_t i = 0; i < kStages; ++i) {
    engine::Object* row = rows_.Get(i);
    // A row that could not be made still takes its place as an empty ref, which keeps list
    // position i equal to stage i.
    detailsItemList.emplace_back(row ? row->GetComponent<DetailsItem>() : nullptr);
  }
}

void ClassRoomDetailsPanel::OnShow(const UIData& uiDataBase) {
  // Opening without data keeps the data of the previous show. Data of another type makes the cast
  // null, and the test below then leaves the texts as they were.
  if (uiDataBase) mPanelData = std::dynamic_pointer_cast<ClassRoomDetailsPanelData>(uiDataBase);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_panelClick);
  if (!mPanelData || !mPanelData->roomSave) return;
  const ClassRoomSave& save = *mPanelData->roomSave;
  ShopRoomBasic_proper = &ClassRoomBasic_DataGetter::GetDataByID(save.id);
  SkillBonusMgr* bonus = SkillBonusMgr::Ins();
  kit::SetText(revenue_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(bonus->GetShopRoomRevenue(save.id)));
  kit::SetText(prob_Text.Resolve(), engine::numtext::G7(bonus->GetShoppingProb(save.id)) + "%");
  // Stars gained so far are the gain per stage times the stages reached: a gain of 5 at level 37
  // gives 5 * 3 = 15.
  kit::SetText(star_Text.Resolve(), std::to_string(ShopRoomBasic_proper->StageUpAddStart * (save.roomLevel / 10)));
  for (size_t i = 0; i < detailsItemList.size(); ++i)
    if (DetailsItem* item = detailsItemList[i].Resolve()) item->OnInit(save, static_cast<int>(i));
}

ENGINE_COMPONENT_DEFINE(DetailsItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ClassRoomDetailsPanel, UIBase, "Tovik")

}  // namespace Tovik
