/*
 * Drives the home screen's overlay and connects it to the managers that change it. During static
 * initialisation, callbacks are placed in three service tables; each looks up the panel, or checks
 * the one it is given, and has no effect without it. OnInit then wires the clicks from the Openers
 * table, and OnShow recomputes which buttons are visible and starts the repeating checks behind
 * the red dots. The helpers above the methods compare save data with the game tables to decide
 * what can be afforded, and the methods turn those answers into shown or hidden widgets.
 */
#include "ui/hud/HomePagePanel.hpp"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/base/BigInteger.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/Records/TechType.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Event/SpecialEventMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "tables/gen/FruitLevelData.hpp"
#include "tables/gen/SpecialEvent.hpp"
#include "tables/gen/TechTreeFruit.hpp"
#include "tables/gen/Worker.hpp"
#include "tables/gen/WorkerLevel.hpp"
#include "ui/hud/ArenaTowerPanel.hpp"
#include "ui/hud/ChangeNamePanel.hpp"
#include "ui/hud/HeadPanel.hpp"

namespace Tovik {

namespace {

// Null when there is no UIMgr in the scene or it holds no home panel. The callbacks below can fire
// at such a time, so each one tests the result.
HomePagePanel* LoadedHome() {
  UIMgr* ui = engine::FindFirst<UIMgr>();
  return ui ? ui->GetUIByAllUIDic<HomePagePanel>() : nullptr;
}

// The panel a systems slot was handed, when it is this one.
template <class F>
void OnHome(UIBase& panel, F f) {
  // The slots receive a UIBase, so the cast filters out a panel of another class and the call is
  // dropped quietly.
  if (auto* home = dynamic_cast<HomePagePanel*>(&panel)) f(*home);
}

// The value is only a hook: initialising it runs the lambda once, which installs the callbacks
// without any start-up code having to call this unit.
const bool kInstalled = [] {
  // Works on a copy of the current table, fills two entries and writes the whole back, so entries
  // set earlier by others are kept.
  PlayerDataServices services = PlayerDataMgr::Services();
  // A card that unlocks the arena, and a new special event, tell the loaded HUD.
  services.HomePagePanel_SetArenaAward_btn = [] {
    if (HomePagePanel* home = LoadedHome()) home->SetArenaAward_btn();
  };
  services.HomePagePanel_BeginSpecialEvent = [](bool isGameBegin) {
    if (HomePagePanel* home = LoadedHome()) home->BeginSpecialEvent(isGameBegin);
  };
  PlayerDataMgr::SetServices(std::move(services));
  MallServices::Get().HomePagePanel_ShowJewelShopBtn = [] {
    if (HomePagePanel* home = LoadedHome()) home->ShowJewelShopBtn();
  };
  // Unlike the player data table, this one is taken by reference, so each assignment below takes
  // effect at once and needs no write-back.
  SystemsServices& systems = SystemsServices::Get();
  // The caller has to accept null: there may be no panel, or its button reference may not resolve.
  systems.HomePagePanel_Science_btn = []() -> engine::Button* {
    HomePagePanel* home = LoadedHome();
    return home ? home->Guide_GetUI2() : nullptr;
  };
  systems.HomePagePanel_ShowScienceBtn = [] {
    if (HomePagePanel* home = LoadedHome()) home->ShowScienceBtn();
  };
  systems.HomePagePanel_ShowTaskTips = [](UIBase& p) { OnHome(p, [](HomePagePanel& h) { h.ShowTaskTips(); }); };
  systems.HomePagePanel_ShowFreeOfAdBtn = [](UIBase& p) { OnHome(p, [](HomePagePanel& h) { h.ShowFreeOfAdBtn(); }); };
  systems.HomePagePanel_WaitReceiveAward = [](UIBase& p, bool b) {
    OnHome(p, [b](HomePagePanel& h) { h.WaitReceiveAward(b); });
  };
  systems.HomePagePanel_EventMaintainTime = [](UIBase& p, std::string t) {
    OnHome(p, [&t](HomePagePanel& h) { h.EventMaintainTime(t); });
  };
  systems.HomePagePanel_EndSpecialEvent = [](UIBase& p) { OnHome(p, [](HomePagePanel& h) { h.EndSpecialEvent(); }); };
  systems.HomePagePanel_StartAdEvent = [](UIBase& p, TouchAdType t) {
    OnHome(p, [t](HomePagePanel& h) { h.StartAdEvent(t); });
  };
  systems.HomePagePanel_StopAdEvent = [](UIBase& p, TouchAdType t) {
    OnHome(p, [t](HomePagePanel& h) { h.StopAdEvent(t); });
  };
  systems.HomePagePanel_OpenSchoolCelebrationUI = [](UIBase& p, bool on) {
    OnHome(p, [on](HomePagePanel& h) { h.OpenSchoolCelebrationUI(on); });
  };
  systems.HomePagePanel_SetUpRevenueFilled = [](UIBase& p, float s) {
    OnHome(p, [s](HomePagePanel& h) { h.SetUpRevenueFilled(s); });
  };
  return true;
}();

// Past this task of chapter 1 the ads-free offer is shown.
constexpr int32_t kFreeOfAdAfterTask = 5;
// Chapter 1's second shop room (list index) opens the jewel shop.
constexpr int kJewelShopRoomIndex = 1;
// The repeating checks: the red dots of workers and technologies first, the
// double-income button and the map dot a little later, then every second.
constexpr float kFirstDotCheck = 0.2f;
constexpr float kFirstLateCheck = 1.0f;
constexpr float kCheckPeriod = 1.0f;

// Whether the balance of a price's kind covers it (1 gold of the chapter,
// 2 jewels, 3 fashion fruit); no other kind is ever covered.
bool Covers(int kind, int64_t price) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  switch (kind) {
    case 1:
      return mgr.CheckGold(engine::BigInteger(price), false);
    case 2:
      return mgr.CheckJewel(price, false);
    case 3:
      // The fruit check takes an int, so a larger price is refused before the cast. Without that
      // test 3,000,000,000 would narrow to -1,294,967,296 and be compared as a negative price.
      return price <= INT32_MAX && mgr.CheckfashionFruit(static_cast<int>(price), false);
    default:
      return false;
  }
}

// A worker's price: 1 gold, 2 jewels (a price beyond 64 bits is never
// covered), any other kind asks nothing.
bool CoversRecruit(int recruitType, const engine::BigInteger& price) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (recruitType == 1) return mgr.CheckGold(price, false);
  // The fit test must come first: the saturating conversion alone would clamp a huge price to the
  // 64-bit limit and compare the balance with that smaller number.
  if (recruitType == 2) return price.FitsInt64() && mgr.CheckJewel(price.ToInt64Saturating(), false);
  // The opposite default to Covers, where an unknown kind is refused: here only the star, room and
  // progress conditions of the caller remain.
  return true;
}

// Whether this room's worker can be hired or trained now.
bool WorkerCanGrow(const ClassRoomSave& room) {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // Room ids count from 1 and table rows from 0, so room 3 reads row 2. An id of 0 gives -1 and is
  // rejected below.
  const int index = room.id - 1;
  // A room id the table does not hold lights nothing (and logs nothing every second).
  if (index < 0 || index >= Worker_DataGetter::GetArrayLenth()) return false;
  const Worker_PropertyBase& worker = Worker_DataGetter::GetDataByIndex(index);
  // A room without a worker record counts as level 0 and takes the hiring branch, the same as a
  // record whose level is 0 or less.
  const int lv = room.worker ? room.worker->lv : 0;
  if (lv <= 0) {
    // Hiring needs enough mall stars, a high enough room level and the price. The price comes
    // last, so it is not checked while either of the others fails.
    return mgr.CheckMallStar(worker.unlockProm1) && room.roomLevel >= worker.unlockProm2 &&
           CoversRecruit(worker.RecruitType, worker.RecruitCount);
  }
  // A saved level past the top is as good as the top.
  if (lv >= worker.maxLevel) return false;
  // The rows of one worker count from 0 and hold the step up from a level: level 1 reads row 0,
  // level 4 reads row 3. Here lv is at least 1, so room.worker exists, and the test above keeps a
  // worker at the top from asking for a further step.
  const WorkerLevel_PropertyBase& next = WorkerLevel_DataGetter::GetDataBySameID(room.worker->id, lv - 1);
  return mgr.CheckMallStar(next.UpProm1) && room.roomLevel >= next.UpProm2 && room.succNum >= next.UpProm3 &&
         CoversRecruit(next.RecruitType, next.RecruitCount);
}

// The running-offer icon of the type; a type without one changes nothing.
void ShowAdIcon(engine::Transform* icons, TouchAdType type, bool on) {
  // The type's number is the child's index. The sign is tested separately because a negative value
  // turns into a very large size_t.
  const auto i = static_cast<size_t>(static_cast<int>(type));
  if (icons && static_cast<int>(type) >= 0 && i < icons->childCount()) kit::SetShown(icons->GetChild(i)->object(), on);
}

// Looks for one affordable step in two passes: first a further level of a technology already
// unlocked, then the unlocking of a new one. Missing save data means no dot.
bool TechDotLit() {
  const SaveRef<TechSkillSave> tech = PlayerDataMgr::Ins()->GetTechSkillSave();
  if (!tech || !tech->skillList) return false;
  auto& skills = *tech->skillList;
  const int rows = TechTreeFruit_DataGetter::GetArrayLenth();
  // An unlocked technology whose next level can be paid.
  for (const auto& [t, v] : skills) {
    // Keys come from the save, so one outside the table is skipped before it is used as a row
    // index.
    if (t < 0 || t >= rows) continue;
    const TechTreeFruit_PropertyBase& r = TechTreeFruit_DataGetter::GetDataByIndex(t);
    // Level 0 or below is left to the second pass, and a technology at its top has no next step to
    // pay for.
    if (v <= 0 || v >= r.MaxLevel) continue;
    // As with workers, steps count from 0: a technology at level 3 looks up step 2 for the price
    // of level 4.
    const FruitLevelData_PropertyBase& step = FruitLevelData_DataGetter::GetDataBySameID(r.Effect, v - 1);
    if (Covers(step.UnlockNeedID, step.UpNeedWater)) return true;
  }
  // Else the next technology of the chain, when its unlock can be paid (a
  // level below 1 is locked, as the tree's own node shows it).
  for (int t = 0; t < rows; ++t) {
    // Find gives null for a technology that has no entry, which is treated like level 0: still
    // locked.
    const int32_t* level = skills.Find(t);
    if (level && *level > 0) continue;
    // A locked technology counts only when the one before it is unlocked; row 0 has none before
    // it. With levels 2, 1, 0, 0 the loop passes over rows 0 and 1, tests the price of row 2, and
    // skips row 3 because row 2 is locked.
    if (t > 0) {
      const int32_t* before = skills.Find(t - 1);
      if (!before || *before <= 0) continue;
    }
    const TechTreeFruit_PropertyBase& r = TechTreeFruit_DataGetter::GetDataByIndex(t);
    if (Covers(r.UnlockNeedID, r.UnlockNeedWater)) return true;
  }
  return false;
}

}  // namespace

// Does the wiring that must happen once: it caches the save records, attaches the listeners and
// puts the optional widgets into their hidden starting state. Visibility that depends on progress
// is left to OnShow.
void HomePagePanel::OnInit() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  storeSave = mgr.GetStoreData();
  spEventSave = mgr.GetSpecialEventSave(-1);

  const bool haveStore = InputTestMgr::Ins()->isHaveStore;
  // Listeners capture this reference instead of the raw pointer and resolve it on each click, so a
  // click that arrives after the panel is gone does nothing.
  const engine::Ref<HomePagePanel> self(this);
  for (const Opener& row : Openers()) {
    const engine::Ref<engine::Button>& ref = this->*row.button;
    engine::Button* button = ref.Resolve();
    // A layout may lack a button; its row is then skipped and the others are still wired.
    if (!button) continue;
    // Without the store the button is hidden and gets no listener at all, so even if something
    // shows it later, a click on it opens nothing.
    if (row.storeOnly && !haveStore) {
      kit::SetShown(ref, false);
      continue;
    }
    // The sound and the function are copied into the listener, which therefore does not depend on
    // the loop's row. The sound starts before the window opens.
    button->onClick.AddListener([self, sound = row.sound, open = row.open] {
      HomePagePanel* p = self.Resolve();
      if (!p) return;
      if (sound) MusicMgr::Ins()->PlayMusicEff(*sound);
      open(*p);
    });
  }
  // The boost's explanation closes when tapped.
  if (engine::Object* tips = UpRevenueTips_obj.Resolve())
    if (auto* close = tips->GetComponent<engine::Button>())
      close->onClick.AddListener([self] {
        if (HomePagePanel* p = self.Resolve()) kit::SetShown(p->UpRevenueTips_obj, false);
      });

  // These stay hidden until an event asks for them: OpenUpSeedUI shows UpSpeed_obj,
  // OpenSchoolCelebrationUI shows UpRevenue_obj, and a click on UpRevenueAward_Btn shows the tips.
  for (engine::Object* o : {UpSpeed_obj.Resolve(), UpRevenue_obj.Resolve(), RankingSpecSkill_obj.Resolve(),
                            DivinationAward_obj.Resolve(), UpRevenueTips_obj.Resolve()})
    kit::SetShown(o, false);
  for (const engine::Ref<engine::Button>* b :
       {&SpecialEvent_btn, &item1_btn, &item2_btn, &item3_btn, &item4_Btn, &item5_Btn})
    kit::SetShown(*b, false);
  LanguageMgr::SetTranstion(UpRevenueTipsDesc_text.Resolve(), 37, 20);
}

// Recomputes the visible buttons from the save at each show, so a button switched on in between by
// one of the Show methods keeps that state only if the conditions here agree.
void HomePagePanel::OnShow(const UIData& uiDataBase) {
  // An argument that is missing or of another class leaves the earlier mPanelData in place.
  if (auto data = std::dynamic_pointer_cast<HomePagePanelData>(uiDataBase)) mPanelData = std::move(data);
  ShowTaskTips();
  UIMgr::Ins()->HideUI("LoadingPanel");
  // Once per panel object: the checks only rewrite their widgets, so a set per
  // show would only pile up timers. They die with the panel.
  if (!checksStarted_) {
    checksStarted_ = true;
    const engine::Ref<HomePagePanel> self(this);
    // The outer lambda needs this only to call CallRepeating at once; the stored callback holds
    // just the reference and the method pointer, so it never touches a dead panel.
    auto every = [this, self](float first, void (HomePagePanel::*check)()) {
      CallRepeating(first, kCheckPeriod, [self, check] {
        if (HomePagePanel* p = self.Resolve()) (p->*check)();
      });
    };
    every(kFirstDotCheck, &HomePagePanel::CheckWorker);
    every(kFirstDotCheck, &HomePagePanel::CheckTrchTree);
    every(kFirstLateCheck, &HomePagePanel::RefresDoubleIncomeButton);
    every(kFirstLateCheck, &HomePagePanel::CheckMap);
  }
  // Starts dark and is decided by the next run of CheckMap, which is up to a second away.
  kit::SetShown(MapTips_obj, false);
  SetArenaAward_btn();
  RefresDoubleIncomeButton();

  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const SaveDict<int32_t, bool> guides = mgr.GetGuideRateDic();
  const bool* techGuide = guides ? guides->Find(static_cast<int32_t>(GuideStep::unlockTechnical)) : nullptr;
  const auto firstTech = static_cast<TechType>(TechTreeFruit_DataGetter::GetDataByID(1).Effect);
  // Either sign of progress is enough: the guide step marked true in the save, or a bonus above
  // zero from the technology in the row with id 1.
  kit::SetShown(Science_btn, (techGuide && *techGuide) || mgr.GetSkillBonusCount(firstTech) > 0.0f);
  const SaveDict<int32_t, SaveRef<CardData>> cards = mgr.GetPictorialBook();
  kit::SetShown(Card_Btn, cards && !cards->empty());
  const bool haveStore = InputTestMgr::Ins()->isHaveStore;
  const SaveRef<TaskDataSave> first = mgr.GetTaskData(1);
  // All four conditions must hold: the store exists, chapter 1 has task data, its task id is above
  // the limit, and the product is not owned. A task id of 5 still hides the button, 6 shows it.
  kit::SetShown(FreeOfAd_Btn, haveStore && first && first->id > kFreeOfAdAfterTask && !mgr.GetFreeOfAds());
  kit::SetShown(JewelShop_Btn, haveStore && mgr.GetClassRoomData_toIndex(kJewelShopRoomIndex, 1) != nullptr);
}

void HomePagePanel::Update() { RefreshDoubleIncome(); }

// Three cases in order of precedence. An owned director wins even over a running countdown and
// shows DoubleInCo_obj without text; a countdown above zero hides that object and shows the time;
// with neither, the object is back and the text is empty.
void HomePagePanel::RefreshDoubleIncome() {
  const SaveRef<StoreDataSave> store = PlayerDataMgr::Ins()->GetStoreData();
  engine::Text* text = doubleTime_Text.Resolve();
  if (store && store->buyDirector) {
    kit::SetText(text, "");
    kit::SetShown(DoubleInCo_obj, true);
  } else if (storeSave && storeSave->DoubleIncome_DownTime > 0) {
    kit::SetShown(DoubleInCo_obj, false);
    kit::SetText(text, doubleIncomeText_.Of(storeSave->DoubleIncome_DownTime));
  } else {
    kit::SetShown(DoubleInCo_obj, true);
    kit::SetText(text, "");
  }
}

// State 1 lights the first badge and state 0 the second, so they are never both on. Any other
// state, or no task, switches both off.
void HomePagePanel::ShowTaskTips() {
  SaveRef<TaskDataSave> task = PlayerDataMgr::Ins()->GetTaskData(-1);
  kit::SetShown(TaskTips_obj, task && task->state == 1);
  kit::SetShown(TaskTips2_obj, task && task->state == 0);
}

void HomePagePanel::SetArenaAward_btn() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const AppConst_Property& constants = Const_DataGetter::Data();
  kit::SetShown(Arena_Btn, mgr.GetPictorialBook_id(constants.unlockArenaID) != nullptr);
  bool due = false;
  // Without loaded player data there is no last reward time to compare, so the reward button stays
  // hidden.
  if (mgr.data) {
    // Part days are cut off before the comparison. With a rankingAwardCD of 1, a gap of 0.9 days
    // becomes 0 and is not due, while 1.2 becomes 1 and is. The absolute value also makes a gap of
    // -1.5 days due, which happens when the clock now reads earlier than the saved time.
    const double days = std::trunc((TimeHelp::Now() - mgr.data->rankingAwardTime).TotalDays());
    due = std::fabs(days) >= constants.rankingAwardCD && !mgr.GetPlayAreaName().empty();
  }
  kit::SetShown(ArenaAward_btn, due);
}

// Unlike OnShow this does not look at the task reached in chapter 1, so it can show the button
// earlier than a fresh show would.
void HomePagePanel::RefresFreeADSButton() {
  kit::SetShown(FreeOfAd_Btn, InputTestMgr::Ins()->isHaveStore && !PlayerDataMgr::Ins()->GetFreeOfAds());
}

// Also runs as one of the repeating checks, so a newly bought director shows up within about a
// second without anyone calling this.
void HomePagePanel::RefresDoubleIncomeButton() {
  kit::SetShown(DoubleIncome2_Btn, PlayerDataMgr::Ins()->GetBuyDirector());
}

void HomePagePanel::ShowScienceBtn() { kit::SetShown(Science_btn, true); }
void HomePagePanel::ShowCardBtn() { kit::SetShown(Card_Btn, true); }

// The store's buttons exist only with the store.
void HomePagePanel::ShowFreeOfAdBtn() {
  if (InputTestMgr::Ins()->isHaveStore) kit::SetShown(FreeOfAd_Btn, true);
}
void HomePagePanel::ShowJewelShopBtn() {
  if (InputTestMgr::Ins()->isHaveStore) kit::SetShown(JewelShop_Btn, true);
}

// Runs every second and writes the result both ways, so the dot goes out by itself once a second
// chapter is in the save and the size is no longer 1.
void HomePagePanel::CheckMap() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  bool lit = false;
  // Only the way from the first chapter to the second is lit.
  if (mgr.data && mgr.data->chapterData && mgr.data->chapterData->size() == 1 &&
      ChapterMap_DataGetter::GetArrayLenth() > 1) {
    // Index 1 is the second row, the chapter to be opened. The VIP count and the star total must
    // both reach its limits; a value equal to the limit is enough.
    const ChapterMap_PropertyBase& next = ChapterMap_DataGetter::GetDataByIndex(1);
    lit = mgr.GetVIPNum(-1) >= next.VIPcount && mgr.GetAllMallStar() >= next.CoudStar;
  }
  kit::SetShown(MapTips_obj, lit);
}

// Clears the dot first and lights it again at the first room that qualifies, so leaving early for
// a missing list also ends with the dot off. One match is enough, and the remaining rooms are not
// examined.
void HomePagePanel::CheckWorker() {
  kit::SetShown(WizarTips_obj, false);
  const SaveList<SaveRef<ClassRoomSave>> rooms = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
  if (!rooms) return;
  for (const SaveRef<ClassRoomSave>& room : *rooms) {
    if (room && WorkerCanGrow(*room)) {
      kit::SetShown(WizarTips_obj, true);
      return;
    }
  }
}

void HomePagePanel::CheckTrchTree() { kit::SetShown(TechtreeUpIcon_obj, TechDotLit()); }

// Sets up tip, name and icon for the event in the save, then shows the button. The steps are
// ordered so that an early return leaves the button as it was.
void HomePagePanel::BeginSpecialEvent(bool /*isGameBegin*/) {
  kit::SetShown(AnimaBg_obj, false);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // Read again because the record cached by OnInit may belong to an earlier event.
  spEventSave = mgr.GetSpecialEventSave(-1);
  if (!spEventSave) return;
  // Outside the start state only the tip is hidden; the button still gets its name and icon and is
  // shown below.
  if (spEventSave->eventState != EventState::ES_Start) {
    kit::SetShown(SpecialEventTip_btn, false);
  } else {
    const SaveRef<LotterySave> lottery = mgr.GetLotteryDataSave();
    // A wheel without spins leaves the button as it is.
    if (spEventSave->eventType == SpecialEventType::ST_Event1 && (!lottery || lottery->LotteryCount <= 0)) return;
    kit::SetShown(SpecialEventTip_btn, true);
    if (engine::Button* tip = SpecialEventTip_btn.Resolve()) tip->interactable = true;
  }
  // Stays -1 for an event type without a case below, which keeps the present name and icon but
  // still shows the button.
  int iconRow = -1;
  switch (spEventSave->eventType) {
    case SpecialEventType::ST_Event2:
      LanguageMgr::SetTranstion(SpecialEventName_Text.Resolve(), 36, 2);
      iconRow = 1;
      break;
    case SpecialEventType::ST_Event1:
      LanguageMgr::SetTranstion(SpecialEventName_Text.Resolve(), 36, 1);
      iconRow = 0;
      break;
    default:
      break;
  }
  // The row is checked against the table's length before use, so a shorter table leaves the old
  // icon instead of reading past its end.
  if (iconRow >= 0 && iconRow < SpecialEvent_DataGetter::GetArrayLenth())
    if (engine::Image* icon = SpecialEventIcon_img.Resolve())
      icon->sprite =
          AssetMgr::Ins()->LoadTexture("specialevent", SpecialEvent_DataGetter::GetDataByIndex(iconRow).icon);
  isLoad = true;
  kit::SetShown(SpecialEvent_btn, true);
}

// Puts a fixed text where the countdown stood. EventMaintainTime writes to the same widget, so a
// later call to it replaces this text.
void HomePagePanel::WaitReceiveAward(bool /*isGameBegin*/) {
  kit::SetShown(SpecialEventTip_btn, true);
  if (engine::Button* tip = SpecialEventTip_btn.Resolve()) tip->interactable = true;
  kit::SetText(SpecialEventTime_Text.Resolve(), LanguageMgr::GetTranstion(1, 10));
}

void HomePagePanel::EventMaintainTime(const std::string& time) { kit::SetText(SpecialEventTime_Text.Resolve(), time); }

// Undoes the last two steps of BeginSpecialEvent. The cached event record is kept and is replaced
// at the next begin.
void HomePagePanel::EndSpecialEvent() {
  kit::SetShown(SpecialEvent_btn, false);
  isLoad = false;
}

// Opening the event counts as having seen the tip, so it is hidden until BeginSpecialEvent or
// WaitReceiveAward shows it again.
void HomePagePanel::OpenSpecialEventUI() {
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
  SpecialEventMgr::Ins()->OpenUIPanel();
  kit::SetShown(SpecialEventTip_btn, false);
}

void HomePagePanel::StartAdEvent(TouchAdType type) { ShowAdIcon(TouchAd_trans.Resolve(), type, true); }

void HomePagePanel::StopAdEvent(TouchAdType type) { ShowAdIcon(TouchAd_trans.Resolve(), type, false); }

void HomePagePanel::OpenTouchAd(TouchAdType type) {
  // The order has to match the numbers of TouchAdType, because the type is used directly as the
  // index. A new offer needs its button here and a higher limit in the test below.
  const engine::Ref<engine::Button>* buttons[] = {&item1_btn, &item2_btn, &item3_btn};
  const int k = static_cast<int>(type);
  if (k < 0 || k >= 3) return;
  const SaveDict<TouchAdType, SaveRef<TouchAdSave>> offers = PlayerDataMgr::Ins()->GetAllTouchAdSaveList(-1);
  // Find yields a pointer to a reference that may itself be empty, so both are tested before the
  // state is read.
  const SaveRef<TouchAdSave>* offer = offers ? offers->Find(type) : nullptr;
  // Taken or run out meanwhile: the button goes.
  if (!offer || !*offer || (*offer)->touchAdState != TouchAdState::Start) {
    kit::SetShown(*buttons[k], false);
    return;
  }
  ShowTouchAd(type);
}

void HomePagePanel::OpenSchoolCelebrationUI(bool setActive) { kit::SetShown(UpRevenue_obj, setActive); }

// Takes the time as a number and lets TimeToString format it. Only the text changes; showing the
// surrounding object is up to OpenSchoolCelebrationUI.
void HomePagePanel::SetUpRevenueFilled(float amout) {
  kit::SetText(UpRevenueTime_text.Resolve(), GlobalFunction::Ins()->TimeToString(amout));
}

void HomePagePanel::OpenUpSeedUI(bool setActive) { kit::SetShown(UpSpeed_obj, setActive); }

void HomePagePanel::SetUpSpeedFilled(float amout) {
  kit::SetText(Time_text.Resolve(), GlobalFunction::Ins()->TimeToString(amout));
}

// The name decides the window: an empty one leads to ChangeNamePanel, and the tower needs another
// click once a name is saved.
void HomePagePanel::OnClickArena() {
  if (PlayerDataMgr::Ins()->GetPlayAreaName().empty()) {
    UIMgr::Ins()->ShowUI<ChangeNamePanel>();
  } else {
    UIMgr::Ins()->ShowUI<ArenaTowerPanel>();
  }
}

// Callers must expect null: for a kind without a target, and also when the head panel or the
// widget concerned is not there.
engine::Transform* HomePagePanel::GetAddResEndPos(RestId id) {
  switch (id) {
    case RestId::gold:
    case RestId::jewel: {
      HeadPanel* bar = UIMgr::Ins()->GetUIByAllUIDic<HeadPanel>();
      return bar ? bar->GetAddResEndPos(id) : nullptr;
    }
    case RestId::fruit:
      return GetCardBtn();
    case RestId::balloon: {
      engine::Text* time = UpRevenueTime_text.Resolve();
      return time ? time->transform() : nullptr;
    }
    default:
      return nullptr;
  }
}

engine::Transform* HomePagePanel::GetCardBtn() {
  engine::Button* card = Card_Btn.Resolve();
  return card ? card->transform() : nullptr;
}

engine::Transform* HomePagePanel::GetArenaBtn() {
  engine::Button* arena = Arena_Btn.Resolve();
  return arena ? arena->transform() : nullptr;
}

ENGINE_COMPONENT_DEFINE(HomePagePanel, UIBase, "Tovik")

}  // namespace Tovik
