/*
 * Lets the player enter, rename or randomly draw the arena name. OnShow reads the stored name and
 * sets changeName, which decides the title, the visible button and the one Update keeps coloured.
 * The click handlers check their conditions again before they store anything. A first name leads
 * on to the tower panel, while a rename takes jewels and refreshes a tower panel that already
 * exists.
 */
#include "ui/hud/ChangeNamePanel.hpp"

#include <string>
#include <vector>

#include "engine/base/Random.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/RankName.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"

namespace Tovik {

namespace {

// The flag exists so that the declaration runs during static initialization. The pairs are the
// ones this panel passes to SetTranstion, so a new text used below belongs here too.
const bool kTextsDeclared = FixedTexts::Declare("ChangeNamePanel", {{1, 11}, {62, 2}, {62, 20}});

// The names match entries of the FIELDS list in the header, so renaming a field there means
// changing it here as well.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<ChangeNamePanel>(),
      {{"Title_Text", "name_input", "firstName_btn", "rename_btn", "random_btn", "close_btn"}, {}});
  return true;
}();

// The listener holds a Ref and resolves it on each click, so the action never runs on a panel that
// is gone.
template <class A>
void OnClick(engine::Button* b, ChangeNamePanel* panel, A action) {
  if (!b) return;
  const engine::Ref<ChangeNamePanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (ChangeNamePanel* p = self.Resolve()) action(*p);
  });
}

void ShowButton(const engine::Ref<ComButton>& button, bool on) {
  if (ComButton* b = button.Resolve()) b->object()->SetActive(on);
}

}  // namespace

std::string ChangeNamePanel::Input() const {
  // A missing input field reads as an empty name, which the click handlers and Update treat as
  // nothing to submit.
  engine::InputField* input = name_input.Resolve();
  return input ? input->text() : std::string();
}

void ChangeNamePanel::OnInit() {
  LanguageMgr::SetTranstion(firstName_Text.Resolve(), 1, 11);
  LanguageMgr::SetTranstion(rename_Text.Resolve(), 1, 11);
  if (engine::Text* price = price_Text.Resolve())
    price->SetText(GlobalFunction::Ins()->NumberExtension(Const_DataGetter::Data().changeNameJewel));
  auto close = [](ChangeNamePanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    p.ClosePanel();
  };
  OnClick(close_btn.Resolve(), this, close);
  OnClick(bg_btn.Resolve(), this, close);
  if (ComButton* b = firstName_btn.Resolve())
    OnClick(b->button(), this, [](ChangeNamePanel& p) { p.OnClickFirstName(); });
  if (ComButton* b = rename_btn.Resolve()) OnClick(b->button(), this, [](ChangeNamePanel& p) { p.OnClickRename(); });
  OnClick(random_btn.Resolve(), this, [](ChangeNamePanel& p) { p.OnClickRandom(); });
}

void ChangeNamePanel::OnShow(const UIData&) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const std::string name = mgr.GetPlayAreaName();
  changeName = !name.empty();
  engine::InputField* input = name_input.Resolve();
  if (!changeName) {
    LanguageMgr::SetTranstion(Title_Text.Resolve(), 62, 20);
    LanguageMgr::SetTranstion(placeholder_Text.Resolve(), 62, 20);
  } else {
    LanguageMgr::SetTranstion(Title_Text.Resolve(), 62, 2);
    // Fills in the current name without raising the field's change event, as the player has not
    // typed anything.
    if (input) input->SetTextWithoutNotify(name);
  }
  ShowButton(firstName_btn, !changeName);
  ShowButton(rename_btn, changeName);
  // Makes the panel the last sibling, so it is drawn over the others under the same parent.
  transform()->SetAsLastSibling();
  if (mgr.data) mgr.data->rankingAwardTime = TimeHelp::Now();
}

void ChangeNamePanel::Update() {
  const bool empty = Input().empty();
  // Only the button that OnShow made visible needs its look updated.
  ComButton* button = (changeName ? rename_btn : firstName_btn).Resolve();
  if (!button) return;
  if (empty) {
    button->SetGray();
  } else if (!changeName) {
    // The first name costs nothing, so any text is enough; a rename must also pass the jewel
    // check.
    button->SetNormal();
  } else if (PlayerDataMgr::Ins()->CheckJewel(Const_DataGetter::Data().changeNameJewel, false)) {
    button->SetNormal();
  } else {
    button->SetGray();
  }
}

void ChangeNamePanel::OnClickFirstName() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const std::string name = Input();
  // A name already stored blocks this free path, so it cannot serve as a rename without payment.
  if (!mgr.GetPlayAreaName().empty() || name.empty()) return;
  mgr.SetPlayAreaName(name);
  ClosePanel();
  // The name is stored before the tower opens, so the tower can already read it.
  UIMgr::Ins()->ShowUI<ArenaTowerPanel>();
}

void ChangeNamePanel::OnClickRename() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const std::string name = Input();
  const int price = Const_DataGetter::Data().changeNameJewel;
  // Empty input or too few jewels ends the click with the panel still open and nothing changed.
  if (name.empty() || !mgr.CheckJewel(price, false)) return;
  // Spending is a negative change; the price is widened to 64 bits before its sign is flipped.
  mgr.SetJewel(-static_cast<int64_t>(price), false);
  mgr.SetPlayAreaName(name);
  ClosePanel();
  // Does not open the tower, and only updates the name on a panel that UIMgr already holds.
  if (ArenaTowerPanel* tower = UIMgr::Ins()->GetUIByAllUIDic<ArenaTowerPanel>()) tower->SetName();
}

void ChangeNamePanel::OnClickRandom() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  const std::vector<RankName_PropertyBase>& names = RankName_DataGetter::GetArray();
  const int32_t k = engine::Random::Range(0, static_cast<int32_t>(names.size()));
  // An empty name table leaves the input as it is and keeps the index below from being used.
  if (names.empty()) return;
  if (engine::InputField* input = name_input.Resolve()) input->SetText(names[static_cast<size_t>(k)].PlayerRandNameEN);
}

ENGINE_COMPONENT_DEFINE(ChangeNamePanel, UIBase, "Tovik")

}  // namespace Tovik
