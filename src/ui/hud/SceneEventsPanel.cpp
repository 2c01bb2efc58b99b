/*
 * Opens a window for a tapped monster, fixes its reward and settles the fight. The tap hook passes
 * the monster in the panel data, OnShow finds its record in the save, and Fill draws it after
 * ComputeReward has written amount and kind into that record. OnClickFight pays from the same
 * record, so Fill has to run first. A null eventSave means there is nothing to draw or fight.
 */
#include "ui/hud/SceneEventsPanel.hpp"

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/MonsterEventItem.hpp"
#include "systems/Event/MonsterTables.hpp"
#include "systems/Event/SceneEventMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/SceneEvent.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// These values are compared with the table's RewardGold and with the RewardType kept in the save,
// so they cannot be renumbered here alone.
constexpr int kGold = 1;
constexpr int kJewel = 2;
// What a reward that came to nothing pays.
constexpr int64_t kLeastReward = 10000;

const bool kTextsDeclared = FixedTexts::Declare("SceneEventsPanel", {{51, 2}, {51, 3}, {51, 4}, {51, 5}, {51, 6}});

// The strings repeat the field names in FIELDS and must change along with them.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(
      engine::TypeOf<SceneEventsPanel>(),
      {{"Hand_text", "Desc_text", "Icon_img", "Item1Hand_Text", "Item1RightCount_Text", "Item2Hand_Text",
        "Item2Prower_Text", "Item2Gold_btn", "GreenBtn_Nbtn", "btn_Text", "Close_Btn", "BgCloseBtn"},
       {}});
  return true;
}();

// A tap on a monster holder opens its window.
const bool kInstalled = [] {
  // The tapped object may be a child of the holder, so its parents are searched when it has no
  // MonsterEventItem itself. Without one, no window opens.
  MallServices::Get().MonsterEventItem_ShowSceneEventsPanel = [](engine::Object& monster) {
    MonsterEventItem* item = monster.GetComponent<MonsterEventItem>();
    if (!item) item = monster.GetComponentInParent<MonsterEventItem>();
    if (!item) return;
    auto data = std::make_shared<SceneEventsPanelData>();
    data->monsterItem = item;
    UIMgr::Ins()->ShowUI<SceneEventsPanel>(data);
  };
  return true;
}();

// Common shape for the monster tables' rows. RewardCount is a factor on the mall revenue when
// RewardGold is kGold, otherwise the amount itself.
struct RewardRow {
  int NeedCombatLowe = 0;
  int RewardGold = 0;
  float RewardCount = 0.0f;
};

// The generic lambda takes any row type that has these three fields. Table order is kept, because
// RewardRowIndex depends on it.
std::vector<RewardRow> MonsterRows(int monsterID) {
  std::vector<RewardRow> out;
  VisitMonsterRows(monsterID, [&](const auto& row) {
    out.push_back({row.NeedCombatLowe, row.RewardGold, row.RewardCount});
  });
  return out;
}

// Holds a Ref and resolves it at click time, so a listener that outlives the panel does nothing.
template <class A>
void OnClick(engine::Button* b, SceneEventsPanel* panel, A action) {
  if (!b) return;
  const engine::Ref<SceneEventsPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (SceneEventsPanel* p = self.Resolve()) action(*p);
  });
}

// Only the player's power is coloured: 500 against 800 in red gives
// "<color=#FD4B33>500</color>/800", apart from the shortening NumberExtension may do.
std::string PowerText(const char* colour, int64_t power, int32_t capacity) {
  GlobalFunction& g = *GlobalFunction::Ins();
  return std::string("<color=") + colour + ">" + g.NumberExtension(power) + "</color>/" +
         g.NumberExtension(static_cast<int64_t>(capacity));
}

}  // namespace

// There is no early exit, so a later row that fits wins over an earlier one. Thresholds 0, 100 and
// 500 with power 250 give index 1. An empty table also gives 0, so the caller must check for rows
// before indexing.
int SceneEventsPanel::RewardRowIndex(int monsterID, int64_t power) {
  const std::vector<RewardRow> rows = MonsterRows(monsterID);
  int found = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].NeedCombatLowe <= power) found = static_cast<int>(i);
  return found;
}

void SceneEventsPanel::ComputeReward(SceneMonsterEvent& event, int64_t power) {
  // A positive amount counts as fixed and is kept, even if the player's power or revenue has grown
  // since.
  if (event.Reward_new <= 0) {
    const std::vector<RewardRow> rows = MonsterRows(event.monsterID);
    if (!rows.empty()) {
      const RewardRow& row = rows[static_cast<size_t>(RewardRowIndex(event.monsterID, power))];
      // Gold scales with revenue: 4000 at a count of 2.5 comes to 10000. Otherwise the count is
      // cut to a whole number, so 2.9 becomes 2.
      event.Reward_new =
          row.RewardGold == kGold
              ? GlobalFunction::Multiplication(PlayerDataMgr::Ins()->GetShoppingMallRevenue(-1), row.RewardCount)
              : engine::BigInteger(static_cast<int64_t>(row.RewardCount));
      event.RewardType = row.RewardGold;
    }
  }
  // Covers a monster without rows and a product of zero, such as with no revenue yet. The amount
  // is positive from here on, so the next opening leaves it alone.
  if (event.Reward_new <= 0) event.Reward_new = engine::BigInteger(kLeastReward);
}

void SceneEventsPanel::OnInit() {
  LanguageMgr::SetTranstion(Item1Hand_Text.Resolve(), 51, 3);
  LanguageMgr::SetTranstion(Item2Hand_Text.Resolve(), 51, 6);
  LanguageMgr::SetTranstion(btn_Text.Resolve(), 51, 2);
  auto close = [](SceneEventsPanel&) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    UIMgr::Ins()->HideUI<SceneEventsPanel>();
  };
  OnClick(Close_Btn.Resolve(), this, close);
  OnClick(BgCloseBtn.Resolve(), this, close);
  if (ComButton* fight = GreenBtn_Nbtn.Resolve())
    OnClick(fight->button(), this, [](SceneEventsPanel& p) { p.OnClickFight(); });
}

void SceneEventsPanel::OnShow(const UIData& uiDataBase) {
  // Data that is absent or of another type leaves the previous mPanelData in place.
  if (auto data = std::dynamic_pointer_cast<SceneEventsPanelData>(uiDataBase)) mPanelData = std::move(data);
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  // Cleared before the lookup, so a failed one cannot leave the last monster's record for
  // OnClickFight to pay.
  eventSave = nullptr;
  MonsterEventItem* item = mPanelData ? mPanelData->monsterItem.Resolve() : nullptr;
  monsterID = item ? item->monsterID : 0;
  const auto list = PlayerDataMgr::Ins()->GetScenEventSave(-1);
  // Ids start at 1 and the list at 0: monster 3 is entry 2. Id 0, used when no holder resolves,
  // fails the range check, and an entry may itself be null.
  if (list && monsterID >= 1 && monsterID <= static_cast<int>(list->size()))
    eventSave = (*list)[static_cast<size_t>(monsterID - 1)];
  if (!eventSave) {
    engine::Log::Error("SceneEventsPanel: no monster event " + std::to_string(monsterID));
    UIMgr::Ins()->HideUI<SceneEventsPanel>();
    return;
  }
  Fill();
}

// Needs a non-null eventSave, which OnShow has checked.
void SceneEventsPanel::Fill() {
  SceneMonsterEvent& event = *eventSave;
  const SceneEvent_PropertyBase& row = SceneEvent_DataGetter::GetDataByID(monsterID);
  if (row.name) LanguageMgr::SetTranstion(Hand_text.Resolve(), &*row.name);
  LanguageMgr::SetTranstion(Desc_text.Resolve(), 51, 4);
  if (engine::Image* icon = Icon_img.Resolve()) icon->sprite = AssetMgr::Ins()->LoadTexture("RoleImage", row.Icon);
  power = PlayerDataMgr::Ins()->GetAllConbatPower();
  if (event.cambatCapacity < 0) engine::Log::Error("战斗力为0:" + std::to_string(event.cambatCapacity));
  kit::SetText(Item1RightCount_Text.Resolve(), PowerText("#00FF42", power, event.cambatCapacity));
  // Has to come before the lines below, which read the Reward_new and RewardType it may set.
  ComputeReward(event, power);
  kit::SetText(Item2Prower_Text.Resolve(), GlobalFunction::Ins()->NumberExtension(event.Reward_new));
  // No click listener is attached to this button here; its interactable state just tells the kinds
  // apart, on for gold and off for jewels.
  engine::Button* kind = Item2Gold_btn.Resolve();
  if (event.RewardType == kJewel) {
    if (kind) kind->interactable = false;
  } else if (event.RewardType == kGold) {
    if (kind) kind->interactable = true;
  } else {
    engine::Log::Error("场景事件奖励类型错误:" + std::to_string(event.RewardType));
  }
  ComButton* fight = GreenBtn_Nbtn.Resolve();
  // Equal power is enough: 800 against 800 can fight, while 799 turns the button gray and replaces
  // the text set above with the red one.
  if (power >= event.cambatCapacity) {
    if (fight) fight->SetNormal();
  } else {
    if (fight) fight->SetGray();
    kit::SetText(Item1RightCount_Text.Resolve(), PowerText("#FD4B33", power, event.cambatCapacity));
  }
}

void SceneEventsPanel::OnClickFight() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  if (!eventSave) return;
  SceneMonsterEvent& event = *eventSave;
  // Reads the power afresh instead of using the field from Fill, so a change while the window is
  // open counts.
  if (PlayerDataMgr::Ins()->GetAllConbatPower() < event.cambatCapacity) {
    TipsMgr::Ins()->OpenTips(LanguageMgr::GetTranstion(51, 5));
    return;
  }
  // A copy, with a negative amount held at zero, so paying does not depend on the record staying
  // unchanged.
  const engine::BigInteger reward = event.Reward_new.Sign() < 0 ? engine::BigInteger(0) : event.Reward_new;
  if (event.RewardType == kGold)
    PlayerDataMgr::Ins()->SetGold(reward, true);
  else
    PlayerDataMgr::Ins()->SetJewel(reward.ToInt64Saturating(), true);
  // Copied first, so the unlock at the end names this monster whatever ending the event and hiding
  // the window do to the field.
  const int id = monsterID;
  SceneEventMgr::Ins()->EventOver(id);
  UIMgr::Ins()->HideUI<SceneEventsPanel>();
  PlayerDataMgr::Ins()->UnlockAvatarID(3, id, 0);
}

ENGINE_COMPONENT_DEFINE(SceneEventsPanel, UIBase, "Tovik")

}  // namespace Tovik
