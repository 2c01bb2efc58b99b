/*
 * Drives three arena screens: a leaderboard that sets the player among the robots, a table of
 * rewards, and a claim that pays one of them. The leaderboard fills its rows on show and runs a
 * countdown, whose sign decides which of the other two screens the award button opens. A claim
 * stamps rankingAwardTime in the player data, and the countdown is computed from that stamp, so
 * claiming starts the next period. The claim panel picks its Arena row in OnShow and pays that row
 * in OnClickReward, so the two must run in that order.
 */
#include "ui/hud/ArenaRankingPanel.hpp"

#include <string>

#include "engine/core/Time.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/Arena.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/HomePagePanel.hpp"

namespace Tovik {

namespace {

// The bool exists so that the call runs during static initialization. The pairs are the ones this
// file passes to LanguageMgr, so a call with a new pair needs its entry here.
const bool kTextsDeclared = FixedTexts::Declare("ArenaRankingPanel", {{62, 8},
                                                                      {62, 9},
                                                                      {62, 10},
                                                                      {62, 17},
                                                                      {12, 1},
                                                                      {62, 11},
                                                                      {62, 12},
                                                                      {62, 13},
                                                                      {62, 14},
                                                                      {62, 15},
                                                                      {62, 16},
                                                                      {62, 1},
                                                                      {62, 3},
                                                                      {33, 3},
                                                                      {33, 4}});

// The strings repeat the names given in the FIELDS lists of the header, so renaming a field there
// means changing it here too.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<ArenaRankingPanel>(),
                               {{"award_Text", "downTime_Text", "close_btn", "award_btn", "rankingItem"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<RankingItem>(),
                               {{"medalBg_btn", "medalFrame_btn", "rank_Text", "name_Text", "score_Text"}, {}});
  engine::DeclareTemplateNeeds(
      engine::TypeOf<ArenaReceiveAwardPanel>(),
      {{"score_Text", "jewel_Text", "fruit_obj", "fruit_Text", "reward_btn", "close_btn"}, {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<AwardItem>(), {{"jewel_Text", "fruit_obj", "fruit_Text"}, {}});
  return true;
}();

constexpr double kSecondsPerDay = 86400.0;

// Skips a missing button silently. The listener holds a Ref instead of the raw panel pointer and
// resolves it at click time, so a click after the panel is gone does nothing.
template <class P, class A>
void OnClick(const engine::Ref<engine::Button>& button, P* panel, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<P> self(panel);
  b->onClick.AddListener([self, action] {
    if (P* p = self.Resolve()) action(*p);
  });
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Resolve()) t->SetText(value);
}

// BonusPeriod[i], 0 when the row does not have it.
int Bonus(const Arena_PropertyBase& row, size_t i) {
  // In this file entry 0 is the jewel amount and entry 1 the fruit amount.
  return row.BonusPeriod && i < row.BonusPeriod->size() ? (*row.BonusPeriod)[i] : 0;
}

// The band pays fashion fruit as well.
bool PaysFruit(const Arena_PropertyBase& row) { return row.BonusPeriod && row.BonusPeriod->size() >= 2; }

}  // namespace

// ---------------------------------------------------------------- RankingItem

void RankingItem::ShowRank(int rank) {
  // Rows are reused between shows, so the medal and the number are both set here whatever the row
  // held before. Rank 2 shows a yellow medal and no number; rank 4 hides the medal background and
  // prints "4".
  const bool medal = rank >= 1 && rank <= 3;
  for (const engine::Ref<ComButton>* ref : {&medalBg_btn, &medalFrame_btn}) {
    ComButton* look = ref->Resolve();
    if (!look) continue;
    if (rank == 1) look->SetNormal();
    if (rank == 2) look->SetYellowBtn();
    if (rank == 3) look->SetGray();
  }
  if (ComButton* bg = medalBg_btn.Resolve()) bg->object()->SetActive(medal);
  SetText(rank_Text, medal ? std::string() : std::to_string(rank));
}

// Row and robot are separate because the robots below the player sit one row lower than their
// place in the list: OnInit_Last(4) puts robot 4 on row 5, which is rank 6.
void RankingItem::ShowRobot(int row, int robot) {
  index = row;
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  SaveList<SaveRef<RobotData>> robots = mgr.GetRobotDataList();
  // A missing list, an index outside it or a null entry all leave robotData null, and the row is
  // then drawn from a default RobotData instead of being hidden.
  robotData = robots && robot >= 0 && static_cast<size_t>(robot) < robots->size() ? (*robots)[robot] : nullptr;
  ShowRank(row + 1);
  const RobotData empty;
  const RobotData& r = robotData ? *robotData : empty;
  SetText(name_Text, r.name.value_or(std::string()));
  SetText(score_Text, std::to_string(r.TowerLayer));
  if (engine::Image* img = avatar_img.Resolve()) img->sprite = ArenaTowerPanel::AvatarSprite(r.avatarID);
  // OnInit_Player turns this button off, and the same row object may show a robot the next time.
  if (engine::Button* bg = bg_btn.Resolve()) bg->interactable = true;
}

void RankingItem::OnInit_rankHigh(int i) { ShowRobot(i, i); }

void RankingItem::OnInit_Last(int j) { ShowRobot(j + 1, j); }

// The player's row takes its name, floor and avatar from PlayerDataMgr. It clears robotData, since
// the row may have held a robot on an earlier show, and its background button does not react.
void RankingItem::OnInit_Player(int i) {
  index = i;
  robotData = nullptr;
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  ShowRank(i + 1);
  SetText(name_Text, mgr.GetPlayAreaName());
  SetText(score_Text, std::to_string(mgr.GetCurTowerLayter()));
  if (engine::Image* img = avatar_img.Resolve()) img->sprite = ArenaTowerPanel::AvatarSprite(mgr.GetCurAreaAvatarID());
  if (engine::Button* bg = bg_btn.Resolve()) bg->interactable = false;
}

// ---------------------------------------------------------------- ArenaRankingPanel

void ArenaRankingPanel::OnInit() {
  LanguageMgr::SetTranstion(award_Text.Resolve(), 62, 10);
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 62, 8);
  LanguageMgr::SetTranstion(loading_Text.Resolve(), 12, 1);
  auto close = [](ArenaRankingPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    p.ClosePanel();
  };
  OnClick(close_btn, this, close);
  OnClick(bg_btn, this, close);
  OnClick(award_btn, this, [](ArenaRankingPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    // Read at the moment of the click: below zero the reward is due and the claim opens, otherwise
    // the reward table does.
    if (p.downTime < 0.0f) {
      UIMgr::Ins()->ShowUI<ArenaReceiveAwardPanel>();
    } else {
      UIMgr::Ins()->ShowUI<ArenaRankAwardPanel>();
    }
  });
  // The template itself serves as row 0, so the copies made in OnShow start at row 1.
  if (RankingItem* first = rankingItem.Resolve()) itemList.push_back(first);
}

// Merges the player into the robot list in one pass, which relies on the list running from the
// highest floor to the lowest. With robots on 9, 7 and 5 and the player on 7, row 0 is robot 0,
// row 1 the player, row 2 robot 1 and row 3 robot 2. If the first 50 robots all stand higher, the
// player gets no row.
void ArenaRankingPanel::OnShow(const UIData&) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const int L = mgr.GetCurTowerLayter();
  SaveList<SaveRef<RobotData>> robots = mgr.GetRobotDataList();
  const size_t robotCount = robots ? robots->size() : 0;
  RankingItem* first = rankingItem.Resolve();
  bool placed = false;
  for (int i = 0; i < kShownRows; ++i) {
    // Copies are made on the first show and kept in itemList, so later shows only refill them.
    if (itemList.size() < static_cast<size_t>(i) + 1 && first) {
      engine::Object* copy = engine::Instantiate(first->object(), first->transform()->parent());
      copy->name = first->object()->name;
      itemList.push_back(copy->GetComponent<RankingItem>());
    }
    // Reached when there is no template to copy; the list cannot grow, so the rest of the loop has
    // nothing to fill.
    if (static_cast<size_t>(i) >= itemList.size()) break;
    RankingItem* row = itemList[static_cast<size_t>(i)].Resolve();
    if (!row) continue;
    const bool robotHere = static_cast<size_t>(i) < robotCount && (*robots)[static_cast<size_t>(i)];
    // The comparison is strict, so the player is placed above a robot on the same floor.
    if (robotHere && L < (*robots)[static_cast<size_t>(i)]->TowerLayer) {
      row->OnInit_rankHigh(i);
    } else if (!placed) {
      row->OnInit_Player(i);
      placed = true;
    } else {
      row->OnInit_Last(i - 1);
    }
  }
  if (engine::Object* loading = loading_obj.Resolve()) loading->SetActive(true);
  // ShowTime must come first, because ShowCountdown prints the downTime it sets.
  ShowTime();
  ShowCountdown();
}

float ArenaRankingPanel::ComputeDownTime() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const engine::DateTime now = TimeHelp::Now();
  // Without player data the period counts as starting now, which makes D zero.
  const engine::DateTime start = mgr.data ? mgr.data->rankingAwardTime : now;
  const double D = (now - start).TotalDays();
  // Taking off the time of day gives today's midnight, and one day more gives the next one.
  const engine::DateTime tomorrow = now.AddTicks(-now.TimeOfDay().ticks).AddDays(1.0);
  const int S = TimeHelp::TimeDuration(now, tomorrow, INT32_MAX);
  const double cd = Const_DataGetter::Data().rankingAwardCD;
  return static_cast<float>((cd - D - 1.0) * kSecondsPerDay + S);
}

void ArenaRankingPanel::ShowTime() { downTime = ComputeDownTime(); }

void ArenaRankingPanel::ShowCountdown() {
  if (downTime < 0.0f) {
    LanguageMgr::SetTranstion(award_Text.Resolve(), 62, 17);
    SetText(downTime_Text, "");
  } else {
    LanguageMgr::SetTranstion(award_Text.Resolve(), 62, 10);
    // The cast drops the fraction, so 59.9 seconds is shown as 59.
    SetText(downTime_Text,
            LanguageMgr::GetTranstion(62, 9) + GlobalFunction::Ins()->TimeToString(static_cast<int>(downTime)));
  }
}

// Between calls to ShowTime the countdown runs on frame time alone; the clock is not read again
// here. Calling ShowCountdown each frame also switches the button text once downTime falls below
// zero.
void ArenaRankingPanel::Update() {
  downTime -= engine::Time::deltaTime();
  ShowCountdown();
}

// ---------------------------------------------------------------- the reward table

void AwardItem::OnStart(int index) {
  const std::vector<Arena_PropertyBase>& rows = Arena_DataGetter::GetArray();
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
  const Arena_PropertyBase& row = rows[static_cast<size_t>(index)];
  SetText(jewel_Text, GlobalFunction::Ins()->NumberExtension(Bonus(row, 0)));
  const bool fruit = PaysFruit(row);
  if (engine::Object* icon = fruit_obj.Resolve()) icon->SetActive(fruit);
  if (engine::Text* t = fruit_Text.Resolve()) {
    t->object()->SetActive(fruit);
    if (fruit) t->SetText(std::to_string(Bonus(row, 1)));
  }
}

void ArenaRankAwardPanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 62, 11);
  LanguageMgr::SetTranstion(Dec_Text.Resolve(), 62, 16, {Const_DataGetter::Data().rankingAwardCD});
  LanguageMgr::SetTranstion(tap1_Text.Resolve(), 62, 12);
  LanguageMgr::SetTranstion(tap2_Text.Resolve(), 62, 13);
  LanguageMgr::SetTranstion(tap3_Text.Resolve(), 62, 14);
  LanguageMgr::SetTranstion(tap4_Text.Resolve(), 62, 15);
  auto close = [](ArenaRankAwardPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    p.ClosePanel();
  };
  OnClick(close_btn, this, close);
  OnClick(bg_btn, this, close);
}

void ArenaRankAwardPanel::OnShow(const UIData&) {
  const std::vector<Arena_PropertyBase>& rows = Arena_DataGetter::GetArray();
  for (size_t k = 0; k < rows.size(); ++k) {
    const size_t index = rows.size() - 1 - k;
    if (rows[index].minRanking <= 0 || k >= itemList.size()) continue;
    if (AwardItem* line = itemList[k].Resolve()) line->OnStart(static_cast<int>(index));
  }
}

// ---------------------------------------------------------------- the claim

void ArenaReceiveAwardPanel::OnInit() {
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 62, 1);
  LanguageMgr::SetTranstion(rewardDec_Text.Resolve(), 33, 4);
  LanguageMgr::SetTranstion(scoreDec_Text.Resolve(), 62, 3);
  LanguageMgr::SetTranstion(award_Text.Resolve(), 33, 3);
  // Closing the panel claims too.
  OnClick(reward_btn, this, [](ArenaReceiveAwardPanel& p) { p.OnClickReward(); });
  OnClick(close_btn, this, [](ArenaReceiveAwardPanel& p) { p.OnClickReward(); });
}

void ArenaReceiveAwardPanel::OnShow(const UIData&) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  SetText(score_Text, GlobalFunction::Ins()->NumberExtension(mgr.GetCurTowerLayter()));
  const std::vector<Arena_PropertyBase>& rows = Arena_DataGetter::GetArray();
  const int layer = mgr.GetArenaTowerSave()->TowerLayer;
  // Despite its name, maxRanking is compared with the tower floor. The first row with a larger
  // value wins, so the upper bound is exclusive and the row order matters: with bounds 10, 20 and
  // 30, floor 10 selects row 1. Row 0 stands when none matches.
  Arena_proper = 0;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].maxRanking > layer) {
      Arena_proper = static_cast<int>(i);
      break;
    }
  if (rows.empty()) return;
  const Arena_PropertyBase& row = rows[static_cast<size_t>(Arena_proper)];
  SetText(jewel_Text, std::to_string(Bonus(row, 0)));
  const bool fruit = PaysFruit(row);
  if (engine::Object* line = fruit_obj.Resolve()) line->SetActive(fruit);
  if (fruit) SetText(fruit_Text, std::to_string(Bonus(row, 1)));
}

void ArenaReceiveAwardPanel::OnClickReward() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_goldanim);
  // Written before the ranking panel's ShowTime below, which reads it to compute the new
  // countdown.
  if (mgr.data) mgr.data->rankingAwardTime = TimeHelp::Now();
  const std::vector<Arena_PropertyBase>& rows = Arena_DataGetter::GetArray();
  // Stands in when the table has no row at Arena_proper; it yields 0 jewels.
  const Arena_PropertyBase empty;
  const Arena_PropertyBase& row =
      static_cast<size_t>(Arena_proper) < rows.size() ? rows[static_cast<size_t>(Arena_proper)] : empty;
  mgr.SetJewel(Bonus(row, 0), true);
  UIMgr& ui = *UIMgr::Ins();
  if (HomePagePanel* home = ui.GetUIByAllUIDic<HomePagePanel>()) home->SetArenaAward_btn();
  if (PaysFruit(row)) mgr.SetfashionFruit(Bonus(row, 1), true);
  ArenaRankingPanel* ranking = ui.GetUIByAllUIDic<ArenaRankingPanel>();
  // An open leaderboard only needs its countdown recomputed, and its next Update redraws the text.
  // Otherwise the tower panel is opened.
  if (ranking && ranking->object()->activeSelf()) {
    ranking->ShowTime();
  } else {
    ui.ShowUI<ArenaTowerPanel>();
  }
  ClosePanel();
}

// Each component declared in the header is defined here, so a new one needs a line in both places.
ENGINE_COMPONENT_DEFINE(RankingItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ArenaRankingPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(AwardItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(ArenaRankAwardPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(ArenaReceiveAwardPanel, UIBase, "Tovik")

}  // namespace Tovik
