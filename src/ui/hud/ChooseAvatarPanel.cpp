/*
 * Lists the avatars, shows how the chosen one is obtained and puts an unlocked one in use. OnShow
 * makes one item per table row and selects the avatar in use. An item click goes through UIMgr to
 * ChoseAvatar, which only moves the selection and rewrites the texts, and OnClickUse then saves
 * the choice and tells the tower panel. Items and rows share one index, and several places convert
 * with ID - 1 or index + 1, so the table's IDs must run from 1 in row order.
 */
#include "ui/hud/ChooseAvatarPanel.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "tables/gen/SceneEvent.hpp"
#include "tables/gen/Worker.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"

namespace Tovik {

namespace {

// Runs during static initialization and lists the text pairs that the panel passes by number; the
// names and descriptions come from table columns instead.
const bool kTextsDeclared = FixedTexts::Declare("ChooseAvatarPanel", {{65, 1}, {65, 2}, {65, 3}, {1, 11}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ChooseAvatarPanel>(),
                               {{"name_Text", "desc_Text", "use_btn", "use_Text", "close_btn", "avatarItem"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<AvatarItem>(),
                               {{"icon_img", "select_obj", "use_obj", "lock_obj", "click_btn"}, {}});
  return true;
}();

void Show(const engine::Ref<engine::Object>& obj, bool on) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(on);
}

// The array column, empty when the row has none.
const std::vector<int32_t>& Arr(const std::optional<std::vector<int32_t>>& column) {
  // Static, so the reference returned for an empty column stays valid after the call.
  static const std::vector<int32_t> kNone;
  return column ? *column : kNone;
}

bool Unlocked(int id) {
  SaveList<int32_t> unlocked = PlayerDataMgr::Ins()->GetUnlockAvatarID();
  // A missing unlock list counts as nothing unlocked.
  return unlocked && std::find(unlocked->begin(), unlocked->end(), id) != unlocked->end();
}

}  // namespace

// ---------------------------------------------------------------- AvatarItem

void AvatarItem::OnInit(const ChooseAvatar_PropertyBase& row) {
  avatar_proper = row;
  const bool inUse = row.ID == PlayerDataMgr::Ins()->GetCurAreaAvatarID();
  Show(select_obj, inUse);
  Show(use_obj, inUse);
  // The avatar in use never shows the lock, even if its ID is not in the unlock list.
  Show(lock_obj, !inUse && !Unlocked(row.ID));
  if (engine::Image* img = icon_img.Resolve()) img->sprite = AssetMgr::Ins()->LoadTexture("Avatar", row.IconNae);
  // OnInit runs again at each opening of the panel. The flag keeps the listener to one, as a
  // second would play the sound and select twice per click.
  if (wired_) return;
  wired_ = true;
  if (engine::Button* b = click_btn.Resolve()) {
    const engine::Ref<AvatarItem> self(this);
    b->onClick.AddListener([self] {
      AvatarItem* item = self.Resolve();
      ChooseAvatarPanel* panel = UIMgr::Ins()->GetUIByAllUIDic<ChooseAvatarPanel>();
      if (!item || !panel) return;
      MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
      // Converts the ID to a row index: ID 3 selects index 2. The row is read at click time, so
      // the listener follows a later OnInit.
      panel->ChoseAvatar(item->avatar_proper.ID - 1);
    });
  }
}

void AvatarItem::ChooseObj(bool on) { Show(select_obj, on); }

void AvatarItem::SetAvatar(bool on) { Show(use_obj, on); }

// ---------------------------------------------------------------- ChooseAvatarPanel

void ChooseAvatarPanel::OnInit() {
  avatar_PropertyArr = ChooseAvatar_DataGetter::GetArray();
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 65, 1);
  const engine::Ref<ChooseAvatarPanel> self(this);
  auto close = [self] {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    if (ChooseAvatarPanel* p = self.Resolve()) p->ClosePanel();
  };
  if (engine::Button* b = close_btn.Resolve()) b->onClick.AddListener(close);
  if (engine::Button* b = bg_btn.Resolve()) b->onClick.AddListener(close);
  if (engine::Button* b = use_btn.Resolve())
    b->onClick.AddListener([self] {
      if (ChooseAvatarPanel* p = self.Resolve()) p->OnClickUse();
    });
  // The layout's own item takes slot 0, which lines up arenaItems[i] with row i.
  if (AvatarItem* first = avatarItem.Resolve()) arenaItems.push_back(first);
}

// Returns null for an index outside the list or an item that no longer exists, so callers test the
// result.
AvatarItem* ChooseAvatarPanel::Item(int index) {
  if (index < 0 || static_cast<size_t>(index) >= arenaItems.size()) return nullptr;
  return arenaItems[static_cast<size_t>(index)].Resolve();
}

void ChooseAvatarPanel::OnShow(const UIData&) {
  const int inUse = PlayerDataMgr::Ins()->GetCurAreaAvatarID();
  // Stays at the first row if the saved avatar ID is not in the table.
  choseIndex = 0;
  for (size_t i = 0; i < avatar_PropertyArr.size(); ++i)
    if (avatar_PropertyArr[i].ID == inUse) {
      choseIndex = static_cast<int>(i);
      break;
    }
  AvatarItem* first = avatarItem.Resolve();
  for (size_t i = 0; i < avatar_PropertyArr.size(); ++i) {
    // Copies are made only for missing slots and reused at later openings. With four rows, the
    // first opening starts with one item and adds three, for i = 1, 2 and 3.
    if (arenaItems.size() < i + 1 && first) {
      engine::Object* copy = engine::Instantiate(first->object(), first->transform()->parent());
      copy->name = first->object()->name + " (" + std::to_string(i) + ")";
      arenaItems.push_back(copy->GetComponent<AvatarItem>());
    }
    if (AvatarItem* item = Item(static_cast<int>(i))) item->OnInit(avatar_PropertyArr[i]);
  }
  // Comes after the loop because the items must exist and have their marks set before one is
  // selected.
  ChoseAvatar(choseIndex);
}

void ChooseAvatarPanel::ChoseAvatar(int index) {
  if (index < 0 || static_cast<size_t>(index) >= avatar_PropertyArr.size()) return;
  // The old mark goes off before the new one goes on, so choosing the same index again still ends
  // with it selected.
  if (AvatarItem* old = Item(choseIndex)) old->ChooseObj(false);
  choseIndex = index;
  if (AvatarItem* now = Item(index)) now->ChooseObj(true);
  const ChooseAvatar_PropertyBase& row = avatar_PropertyArr[static_cast<size_t>(index)];
  LanguageMgr::SetTranstion(name_Text.Resolve(), Arr(row.Nae));
  engine::Text* desc = desc_Text.Resolve();
  // The first matching source wins, in this order: default avatar, card, worker, monster. The last
  // three look up a name and pass it to the description as an argument.
  if (row.AcquiescentIcon == 1) {
    LanguageMgr::SetTranstion(desc, Arr(row.Desc));
  } else if (row.WizardId > 0) {
    const std::string card = LanguageMgr::GetTranstion(Arr(PictorialBook_DataGetter::GetDataByID(row.WizardId).Name));
    LanguageMgr::SetTranstion(desc, Arr(row.Desc), {card});
  } else if (const std::vector<int32_t>& teacher = Arr(row.Teacher); teacher.size() > 1) {
    const std::string worker = LanguageMgr::GetTranstion(Arr(Worker_DataGetter::GetDataByID(teacher[1]).Name));
    LanguageMgr::SetTranstion(desc, Arr(row.Desc), {worker});
  } else if (const std::vector<int32_t>& monsters = Arr(row.Monster); monsters.size() > 1) {
    const std::string monster = LanguageMgr::GetTranstion(Arr(SceneEvent_DataGetter::GetDataByID(monsters[1]).name));
    // Entry 1 is the SceneEvent ID and entry 2 the number shown. A list of {1, 30, 5} looks up
    // event 30 and passes 5, while {1, 30} passes 0.
    const int32_t number = monsters.size() > 2 ? monsters[2] : 0;
    LanguageMgr::SetTranstion(desc, Arr(row.Desc), {monster, number});
  }
  engine::Button* use = use_btn.Resolve();
  // Enabled again first, since a locked avatar chosen earlier may have switched the button off.
  if (use) use->interactable = true;
  if (row.ID == PlayerDataMgr::Ins()->GetCurAreaAvatarID()) {
    LanguageMgr::SetTranstion(use_Text.Resolve(), 65, 2);
  } else if (Unlocked(index + 1)) {
    LanguageMgr::SetTranstion(use_Text.Resolve(), 1, 11);
  } else {
    if (use) use->interactable = false;
    // Passes a function instead of a text pair because the translated text has to be wrapped in a
    // colour tag.
    LanguageMgr::SetTranstion(use_Text.Resolve(), [this] {
      if (engine::Text* t = use_Text.Resolve())
        t->SetText("<color=#FFFFFF>" + LanguageMgr::GetTranstion(65, 3) + "</color>");
    });
  }
}

void ChooseAvatarPanel::OnClickUse() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  if (choseIndex < 0 || static_cast<size_t>(choseIndex) >= avatar_PropertyArr.size()) return;
  const ChooseAvatar_PropertyBase& row = avatar_PropertyArr[static_cast<size_t>(choseIndex)];
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // A reference into the save, so the assignment below changes the stored avatar directly.
  ArenaTowerSave& save = *mgr.GetArenaTowerSave();
  if (row.ID == save.avatarID) return;
  // The look says locked, and so does the rule: an avatar not unlocked is never put in use.
  if (!Unlocked(row.ID)) return;
  // Must run before avatarID is overwritten, because the old item is found through it. A saved ID
  // of 0 gives index -1, for which Item returns null.
  if (AvatarItem* old = Item(save.avatarID - 1)) old->SetAvatar(false);
  save.avatarID = row.ID;
  if (ArenaTowerPanel* tower = UIMgr::Ins()->GetUIByAllUIDic<ArenaTowerPanel>()) tower->ChangeAvatar();
  // Selecting the same index again, now that the save has changed, switches the button's label to
  // the one for the avatar in use.
  ChoseAvatar(choseIndex);
  if (AvatarItem* now = Item(save.avatarID - 1)) now->SetAvatar(true);
}

ENGINE_COMPONENT_DEFINE(AvatarItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ChooseAvatarPanel, UIBase, "Tovik")

}  // namespace Tovik
