/*
 * Runs the arena tower screen: a window of floors around the player's current one, with the
 * player's name, power, rank and remaining attempts. OnInit clones the floor rows once, and show()
 * refreshes the header and the rows when the panel opens or a fight ends. The arena save record is
 * shared state: ShowPlayMsg and Update credit regained attempts to it, BeginCombat raises the
 * floor and ShowTowerItem caps it. ShowTowerItem also sets the floor window from which BeginCombat
 * works out its scrolling, so show() has to run before that.
 */
#include "ui/hud/ArenaTowerPanel.hpp"

#include <algorithm>

#include "engine/base/Random.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "engine/tween/Tween.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Arena/RobotMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ArenaTower.hpp"
#include "tables/gen/ChooseAvatar.hpp"
#include "tables/gen/RankName.hpp"
#include "ui/hud/ArenaRankingPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/ChooseAvatarPanel.hpp"
#include "ui/hud/TowerItem.hpp"

namespace Tovik {

namespace {

// These are the pairs OnInit passes to LanguageMgr; keep the two in step.
const bool kTextsDeclared = FixedTexts::Declare("ArenaTowerPanel", {{71, 1}, {71, 6}, {62, 4}});

const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<ArenaTowerPanel>(),
      {{"close_btn", "changeName_btn", "ranking_btn", "avatar_btn", "name_Text", "avatar_img", "combat_Text",
        "count_Text", "downTime_Text", "ranking_Text", "content_trans", "towerItem", "Content2_trans", "PKPanel_trans"},
       {}});
  return true;
}();

// The Avatar_{1..30} pictures of the opponents.
constexpr int kOpponentAvatars = 30;

// As the listener may outlive the panel, it keeps a Ref and drops the click when that no longer
// resolves.
template <class T>
void OnClick(const engine::Ref<engine::Button>& button, ArenaTowerPanel* panel, T action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<ArenaTowerPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (ArenaTowerPanel* p = self.Resolve()) action(*p);
  });
}

}  // namespace

// Floors 1 to 500 map to rows 0 to 499, and higher floors repeat the last hundred of those. Floor
// 501 gives 500 % 100 + 400 = 400, floor 600 gives 499 and floor 601 is back at 400.
int ArenaTowerPanel::RowIndexOfFloor(int floor) {
  if (floor - 1 < 500) return floor - 1;
  return (floor - 1) % 100 + 400;
}

// Searches the avatar table by ID and returns null for an unknown one. The ranking rows use this
// too, and callers assign the result straight to an image.
engine::Sprite* ArenaTowerPanel::AvatarSprite(int avatarID) {
  const std::vector<ChooseAvatar_PropertyBase>& rows = ChooseAvatar_DataGetter::GetArray();
  for (const ChooseAvatar_PropertyBase& row : rows)
    if (row.ID == avatarID) return AssetMgr::Ins()->LoadTexture("Avatar", row.IconNae);
  return nullptr;
}

void ArenaTowerPanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 71, 1);
  LanguageMgr::SetTranstion(right2_Text.Resolve(), 71, 6);
  LanguageMgr::SetTranstion(left_text.Resolve(), 62, 4);
  aremaTowerSave = PlayerDataMgr::Ins()->GetArenaTowerSave();
  if (TowerItem* first = towerItem.Resolve()) {
    // The template is entry 0, so the loop starts at 1 and row i sits i row heights above it.
    towerItemList.push_back(first);
    engine::Transform* parent = first->transform()->parent();
    for (int i = 1; i < kRowCount; ++i) {
      engine::Object* copy = engine::Instantiate(first->object(), parent);
      copy->name = first->object()->name + " (" + std::to_string(i) + ")";
      // Each floor one row above the one before: the tower grows upward.
      if (engine::RectTransform* from = engine::RectOf(first->object()))
        if (engine::RectTransform* to = engine::RectOf(copy))
          to->SetAnchoredPosition(from->anchoredPosition() + engine::Vec2{0.0f, kRowHeight * static_cast<float>(i)});
      towerItemList.push_back(copy->GetComponent<TowerItem>());
    }
  }
  PlayerDataMgr::Ins()->GetRobotDataList();
  OnClick(close_btn, this, [](ArenaTowerPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    p.ClosePanel();
  });
  OnClick(changeName_btn, this, [](ArenaTowerPanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    UIMgr::Ins()->ShowUI<ChangeNamePanel>();
  });
  OnClick(ranking_btn, this, [](ArenaTowerPanel&) { UIMgr::Ins()->ShowUI<ArenaRankingPanel>(); });
  OnClick(avatar_btn, this, [](ArenaTowerPanel&) { UIMgr::Ins()->ShowUI<ChooseAvatarPanel>(); });
}

void ArenaTowerPanel::OnShow(const UIData&) {
  showing_ = true;
  if (engine::Transform* layer = PKPanel_trans.Resolve()) layer->object()->SetActive(false);
  if (engine::Object* cover = Content2_trans.Resolve()) cover->SetActive(false);
  show();
  size_t s = 0;
  if (TowerItem* cur = curItem.Resolve()) s = cur->transform()->GetSiblingIndex();
  // Places the list by the current row's place among its siblings: index 0 gives 335, index 1
  // gives 0 and index 3 gives -670. It follows show(), which refreshes the rows first.
  SetListPosition(335.0f - 335.0f * static_cast<float>(s));
}

void ArenaTowerPanel::show() {
  engine::ScrollRect* scroll = scrollRect.Resolve();
  // The scroll limits are lifted while the rows change and put back at the end; an early return
  // between the two would leave the list without limits.
  if (scroll) scroll->movementType = engine::MovementType::Unrestricted;
  ShowPlayMsg();
  ShowTowerItem();
  if (scroll) scroll->movementType = engine::MovementType::Elastic;
}

void ArenaTowerPanel::SetName() {
  if (engine::Text* t = name_Text.Resolve()) t->SetText(PlayerDataMgr::Ins()->GetPlayAreaName());
}

void ArenaTowerPanel::ChangeAvatar() {
  if (engine::Image* img = avatar_img.Resolve()) img->sprite = AvatarSprite(PlayerDataMgr::Ins()->GetCurAreaAvatarID());
}

// Does more than display: it also credits the attempts regained while the panel was not counting,
// and so changes the save.
void ArenaTowerPanel::ShowPlayMsg() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  GlobalFunction& g = *GlobalFunction::Ins();
  aremaTowerSave = mgr.GetArenaTowerSave();
  ArenaTowerSave& save = *aremaTowerSave;
  if (engine::Text* t = downTime_Text.Resolve()) t->SetText("");
  SetName();
  if (engine::Text* t = combat_Text.Resolve()) t->SetText(g.NumberExtension(mgr.GetAllConbatPower()));
  ChangeAvatar();

  const AppConst_Property& constants = Const_DataGetter::Data();
  const int cd = constants.RenovateCD;
  // The test on cd also protects the division below from zero.
  if (save.challengesNum < constants.maxChallengesNum && cd > 0) {
    const int e = TimeHelp::TimeDuration(save.RenovateTime, TimeHelp::Now(), INT32_MAX);
    if (e > cd) {
      const int n = e / cd;
      save.challengesNum += n;
      // Moves the stamp by whole periods only, so the time already waited is kept. With cd 600 and
      // 1500 seconds elapsed, 2 attempts are added, the stamp moves 1200 and 300 seconds count
      // toward the next.
      save.RenovateTime = save.RenovateTime.AddSeconds(static_cast<double>(n) * cd);
    }
  }
  // The credit above may overshoot, and anything beyond the maximum is dropped.
  if (save.challengesNum > constants.maxChallengesNum) save.challengesNum = constants.maxChallengesNum;
  if (engine::Text* t = count_Text.Resolve()) {
    t->SetText(save.challengesNum <= 0
                   ? "<color=#FF0C00>0</color>/" + std::to_string(constants.maxChallengesNum)
                   : std::to_string(save.challengesNum) + "/" + std::to_string(constants.maxChallengesNum));
  }
  if (engine::Text* t = ranking_Text.Resolve())
    t->SetText(std::to_string(save.ranking) + (save.ranking >= 100 ? "+" : ""));
  engine::Image* deco = layer_img.Resolve();
  if (deco && !layerSprite.empty()) {
    // One picture per hundred floors, with the last one kept for all higher floors: floor 250
    // gives index 2, and with 5 pictures floor 900 is held at 4. The check for an empty list
    // matters because size() - 1 would wrap around.
    const size_t k = std::min(static_cast<size_t>(std::max(save.TowerLayer / 100, 0)), layerSprite.size() - 1);
    deco->sprite = layerSprite[k];
  }
}

void ArenaTowerPanel::ShowTowerItem() {
  ArenaTowerSave& save = *PlayerDataMgr::Ins()->GetArenaTowerSave();
  const int rows = ArenaTower_DataGetter::GetArrayLenth();
  int L = save.TowerLayer;
  // The upper end is exclusive. Floor 10 shows 7 to 11, while floors 1 and 2 both show 1 to 3.
  minFloorItem_index = std::max(L - 3, 1);
  maxFloorItem_index = L == 1 ? 4 : L + 2;
  // One past the last table row is the highest floor the save may hold. With 100 rows, floor 101
  // shows 98 to 100 and no row for 101 itself.
  if (rows < L) {
    save.TowerLayer = rows + 1;
    L = save.TowerLayer;
    maxFloorItem_index = rows + 1;
  }
  const std::vector<RankName_PropertyBase>& names = RankName_DataGetter::GetArray();
  // Draws a name and picture for each floor in the window and one more at either end. Floors
  // already in the map are skipped, so an opponent stays the same when the rows are refreshed.
  for (int f = minFloorItem_index - 1; f <= maxFloorItem_index; ++f) {
    if (curTowerSave.count(f)) continue;
    std::string name;
    const int32_t k = engine::Random::Range(0, static_cast<int32_t>(names.size()));
    if (!names.empty()) name = names[static_cast<size_t>(k)].areaRandName;
    // The upper bound of Range is exclusive, hence the + 1.
    const int avatar = engine::Random::Range(1, kOpponentAvatars + 1);
    curTowerSave[f] = {name, "Avatar_" + std::to_string(avatar)};
  }
  for (size_t i = 0; i < towerItemList.size(); ++i) {
    TowerItem* item = towerItemList[i].Resolve();
    if (!item) continue;
    const int f = minFloorItem_index + static_cast<int>(i);
    if (f < maxFloorItem_index) {
      item->OnShow(f);
    } else {
      // Rows left over above the window are hidden, as happens near the top of the tower.
      item->object()->SetActive(false);
    }
  }
}

void ArenaTowerPanel::Update() {
  if (!showing_ || !object()->activeInHierarchy()) return;
  if (!aremaTowerSave) return;
  ArenaTowerSave& save = *aremaTowerSave;
  const AppConst_Property& constants = Const_DataGetter::Data();
  // At the full count no time is running, so neither the stamp nor the countdown text is touched.
  if (save.challengesNum >= constants.maxChallengesNum) return;
  const int cd = constants.RenovateCD;
  const int e = TimeHelp::TimeDuration(save.RenovateTime, TimeHelp::Now(), INT32_MAX);
  engine::Text* countdown = downTime_Text.Resolve();
  // Adds one attempt at a time and restarts the period from now, whereas ShowPlayMsg can credit
  // several periods at once.
  if (e > cd) {
    save.challengesNum += 1;
    save.RenovateTime = TimeHelp::Now();
    if (countdown) countdown->SetText("");
  } else if (countdown) {
    countdown->SetText(GlobalFunction::Ins()->TimeToString(cd - e) + "(+1)");
  }
}

// Handles the end of a fight: item carries the result in isWin. A null item or a loss only closes
// the fight layers and refreshes the panel.
void ArenaTowerPanel::BeginCombat(TowerItem* item) {
  if (engine::Transform* layer = PKPanel_trans.Resolve()) layer->object()->SetActive(false);
  if (engine::Object* cover = Content2_trans.Resolve()) cover->SetActive(false);
  if (!item || !item->isWin) {
    show();
    return;
  }
  PlayerDataMgr::Ins()->GetArenaTowerSave()->TowerLayer += 1;
  // Sits between raising the floor and show(), so that the redraw comes after both.
  RobotMgr::SetPlayerRanking();
  show();
  // Read again because ShowTowerItem, run by show(), may have capped the floor.
  const int L = PlayerDataMgr::Ins()->GetCurTowerLayter();
  if (L <= 2) {
    SetListPosition(0.0f);
    return;
  }
  // Counts the rows from the lowest floor in the window up to the current one: 2 on floor 3, and 3
  // from floor 4 on. The list jumps to a start offset and then glides to -(rowsAbove - 1) row
  // heights, which is two rows when the count is 3.
  const int rowsAbove = L - minFloorItem_index;
  // Must precede the tween below, since SetListPosition ends the tweens running on the list.
  SetListPosition(680.0f - static_cast<float>(rowsAbove) * kRowHeight);
  if (engine::RectTransform* list = content_trans.Resolve())
    engine::Tweens::AnchorPosY(list, -static_cast<float>(rowsAbove - 1) * kRowHeight, kScrollTime);
}

float ArenaTowerPanel::ListPosition() const {
  engine::RectTransform* list = content_trans.Resolve();
  return list ? list->anchoredPosition().y : 0.0f;
}

void ArenaTowerPanel::SetListPosition(float y) {
  engine::RectTransform* list = content_trans.Resolve();
  if (!list) return;
  // A scroll still in progress would otherwise overwrite the position set here.
  engine::Tweens::KillTweensOf(list->object());
  engine::Vec2 p = list->anchoredPosition();
  p.y = y;
  list->SetAnchoredPosition(p);
}

ENGINE_COMPONENT_DEFINE(ArenaTowerPanel, UIBase, "Tovik")

}  // namespace Tovik
