/*
 * Shows the fountain's level, output and capacity, and sells the next level. A show reaches
 * InitMsg, which reads the saved level, picks the table row for it and fills the texts;
 * RefreshButton then sets the price, star and buy look, and Update repeats that part as time
 * passes. A click goes through UpgradeBtnEvent, which checks stars and money, raises the level,
 * pays and runs InitMsg again. These methods share CurLevel and fountain_Property, so both must
 * describe the same level whenever a price is read.
 */
#include "ui/rooms/FountainPanel.hpp"

#include <string>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/Scene/PenQuanJewelUI.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/Fountain.hpp"

namespace Tovik {

namespace {

// The same id pairs that OnInit and InitMsg look up below; a text added to the panel belongs in
// this list too.
const bool kTextsDeclared = FixedTexts::Declare("FountainPanel", {{1, 2}, {16, 1}, {16, 2}, {16, 3}, {16, 4}});

// Turns a widget entry into a leading comma and its quoted name, so title_Text becomes ,
// "title_Text". The list it extends therefore has to start with a plain entry, here Cloose_btn.
#define PLAZA_PANEL_NAME(T, n) , #n
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<FountainPanel>(),
                               {{"Cloose_btn" PLAZA_FOUNTAIN_WIDGETS(PLAZA_PANEL_NAME)}, {}});
  return true;
}();
#undef PLAZA_PANEL_NAME

// Values compared with a row's UpMoneyType; a row with another value cannot be paid for, since
// CanPay then returns false.
constexpr int kGold = 1;
constexpr int kJewels = 2;

}  // namespace

// Levels count from 1 and rows from 0, so with 5 rows level 5 is the top. Below the top, CurLevel
// itself is a valid index and names the next level's row.
bool FountainPanel::AtTop() const { return CurLevel >= Fountain_DataGetter::GetArrayLenth(); }

// With spend false this only asks; with true the same check also takes the money. Sharing one path
// keeps the button's look and the actual payment on the same price and currency.
bool FountainPanel::CanPay(bool spend) const {
  if (!fountain_Property) return false;
  PlayerDataMgr* data = PlayerDataMgr::Ins();
  const int price = fountain_Property->UpgradeJewer;
  if (fountain_Property->UpMoneyType == kGold) return data->CheckGold(engine::BigInteger(price), spend);
  if (fountain_Property->UpMoneyType == kJewels) return data->CheckJewel(price, spend);
  return false;
}

void FountainPanel::OnInit() {
  LanguageMgr::SetTranstion(title_Text.Resolve(), 16, 4);
  LanguageMgr::SetTranstion(desc_Text.Resolve(), 16, 1);
  LanguageMgr::SetTranstion(UpgradeGreen_Text.Resolve(), 16, 3);
  // The click handlers hold a Ref and resolve it on each click, so a click that arrives after the
  // panel is gone does nothing.
  const engine::Ref<FountainPanel> self(this);
  if (ComButton* b = UpgradeGreen_Nbtn.Resolve())
    b->onClick().AddListener([self] {
      if (FountainPanel* p = self.Resolve()) p->UpgradeBtnEvent();
    });
  if (engine::Button* close = Cloose_btn.Resolve())
    close->onClick.AddListener([] {
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
      UIMgr::Ins()->HideUI<FountainPanel>();
    });
  // The background forwards its click to the close button, so the sound and the hiding stay
  // defined in one handler.
  const engine::Ref<engine::Button> closeRef = Cloose_btn;
  if (engine::Button* bg = BgCloseBtn.Resolve())
    bg->onClick.AddListener([closeRef] {
      if (engine::Button* close = closeRef.Resolve()) close->onClick.Invoke("FountainPanel.BgCloseBtn");
    });
}

void FountainPanel::OnShow(const UIData& uiDataBase) {
  // A show without data of this type keeps the data from the earlier show.
  if (auto data = std::dynamic_pointer_cast<FountainPanelData>(uiDataBase)) mPanelData = data;
  InitMsg();
}

void FountainPanel::Update() {
  if (fountain_Property && refresh.Add(engine::Time::deltaTime())) RefreshButton();
}

void FountainPanel::InitMsg() {
  const int rows = Fountain_DataGetter::GetArrayLenth();
  CurLevel = PlayerDataMgr::Ins()->GetFountainLevel();
  // With an empty table fountain_Property stays as it was. If that is null, Update, RefreshButton
  // and the click handler all stop at their null checks.
  if (rows <= 0) return;
  // The level is global; a level past this chapter's table reads its last row.
  const int row = std::clamp(CurLevel, 1, rows) - 1;
  // With 5 rows, level 3 reads index 2, while level 8 is clamped to 5 and reads index 4.
  fountain_Property = &Fountain_DataGetter::GetDataByIndex(row);
  const Fountain_PropertyBase& cur = *fountain_Property;
  GlobalFunction* g = GlobalFunction::Ins();
  kit::SetText(MaxDesc_text.Resolve(),
               LanguageMgr::Format("({0}{1})", {LanguageMgr::GetTranstion(16, 2), std::to_string(cur.MaxCapaity)}));
  auto shown = [](const engine::Ref<engine::Transform>& t, bool on) {
    if (engine::Transform* tr = t.Resolve()) kit::SetShown(tr->object(), on);
  };
  const std::string perMinute = "/" + LanguageMgr::GetTranstion(1, 2);
  if (!AtTop()) {
    // At level 3 this is index 3, the row of level 4; AtTop has already ruled out an index past
    // the table.
    fountainNext_Property = &Fountain_DataGetter::GetDataByIndex(CurLevel);
    shown(UpgradeTextBg_trans, true);
    shown(MaxLevelTextBg_trans, false);
    kit::SetText(OldLevel_Text.Resolve(), "Lv." + std::to_string(CurLevel));
    kit::SetText(NewLevel_Text.Resolve(), "Lv." + std::to_string(CurLevel + 1));
    kit::SetText(OldCount_Text.Resolve(), g->NumberExtension(engine::BigInteger(cur.ProducingWather)) + perMinute);
    kit::SetText(NewCount_Text.Resolve(),
                 g->NumberExtension(engine::BigInteger(fountainNext_Property->ProducingWather)) + perMinute);
    RefreshButton();
  } else {
    // No next row exists at the top, so the pointer is cleared rather than left on the row of an
    // earlier level.
    fountainNext_Property = nullptr;
    shown(UpgradeTextBg_trans, false);
    shown(MaxLevelTextBg_trans, true);
    kit::SetText(maxLevel_Text.Resolve(), "Lv." + std::to_string(CurLevel));
    kit::SetText(maxCount_Text.Resolve(), std::to_string(cur.ProducingWather) + perMinute);
    if (ComButton* b = UpgradeGreen_Nbtn.Resolve()) b->SetMaxLevSprite();
  }
}

void FountainPanel::RefreshButton() {
  // Restarting the interval here means a refresh made by InitMsg also postpones the next one from
  // Update.
  refresh.curtime = 0.0f;
  if (!fountain_Property) return;
  kit::SetText(GoldGreen_Text.Resolve(),
               GlobalFunction::Ins()->NumberExtension(engine::BigInteger(fountain_Property->UpgradeJewer)));
  // Update still comes here at the top level. Returning before SetBuyLook keeps the maximum-level
  // sprite that InitMsg set.
  if (AtTop()) {
    kit::SetShown(star_obj, false);
    return;
  }
  const bool starsShort = !PlayerDataMgr::Ins()->CheckMallStar(fountain_Property->needStar);
  kit::SetShown(star_obj, starsShort);
  kit::SetText(star_text.Resolve(), std::to_string(fountain_Property->needStar));
  // Stars are tested first, so a shortage of either stars or money gives the button its
  // unaffordable look.
  kit::SetBuyLook(UpgradeGreen_Nbtn.Resolve(), false, !starsShort && CanPay(false));
}

void FountainPanel::UpgradeBtnEvent() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  if (!fountain_Property || AtTop()) return;
  // Checked again at the click, because the look was computed at the last refresh and the balance
  // may have changed since.
  if (!PlayerDataMgr::Ins()->CheckMallStar(fountain_Property->needStar) || !CanPay(false)) return;
  PlayerDataMgr::Ins()->SetFountainLevel(CurLevel + 1);
  // Charges the price of the level being left. fountain_Property still points at that row until
  // InitMsg moves it on, so this call has to stay ahead of InitMsg.
  CanPay(true);
  PenQuanJewelUI::Ins()->UpdateFountion();
  InitMsg();
}

ENGINE_COMPONENT_DEFINE(FountainPanel, UIBase, "Tovik")

}  // namespace Tovik
