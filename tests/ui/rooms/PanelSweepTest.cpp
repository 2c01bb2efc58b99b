// Every window of the game, opened the way a player opens it: taps on the HUD
// buttons and on the mall's rooms through the real dispatch, in English and
// in Chinese (switched in the settings window), each closed again by its own
// button. Each window's look is written as a PNG into the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/TypeInfo.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/UI/UIBase.hpp"
#include "mall/RoomType.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/PlayerDataServices.hpp"
#include "playerdata/SaveRecords.hpp"
#include "support/Programs.hpp"
#include "systems/Event/TouchAdMgr.hpp"
#include "tables/gen/AllTables.hpp"
#include "tables/gen/ClassRoomBasic.hpp"
#include "ui/rooms/RoomsFixture.hpp"

namespace {

class PanelSweep : public roomstest::RoomsGame {
 public:
  PanelSweep() {
    // The language switch names the language chosen and the loaded table at
    // error level, the settings window its switches' state, the sign-in it
    // asks for and the cloud save and load, the customer offer its two customers.
    expectedErrors = {
        "选择的语言为：English",
        "选择的语言为：简体中文",
        "加载多语言成功",
        "设置禁用：True",
        "设置禁用：False",
        "补充两个顾客",
        "未登录，打开请求登录界面",
        "已登录，开始云存档",
        "云存档成功",
        "已登录，开始读取云存档",
        "读取云存档成功，打开提示界面",
        "解锁新技能",
    };
  }

  void Frames(int n) { ui.Tick(n); }
  void Seconds(double s) { ui.Advance(s); }

  // Taps a widget of a shown window ("@field" or a path under it).
  testing::AssertionResult TapOn(std::string_view panel, std::string_view widget) {
    engine::Object* object = PanelObject(panel);
    if (!object || !object->activeInHierarchy()) return testing::AssertionFailure() << panel << " is not shown";
    ui.SetPanel(object);
    testing::AssertionResult tapped = ui.Tap(widget);
    ui.Tick(2);
    if (!tapped) return tapped << " (" << panel << ")";
    return testing::AssertionSuccess();
  }

  // A point of the object's box on the screen, clear of the top bar and the
  // bottom buttons, where a ray from the camera meets the object first.
  static std::optional<engine::Vec2> TapPoint(engine::BoxCollider& box) {
    engine::Camera* camera = engine::Camera::main();
    engine::Object* object = box.object();
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 8; ++j)
        for (int k = 0; k <= 8; ++k) {
          const engine::Vec3 local =
              box.center + engine::Vec3((i / 8.0f - 0.5f) * box.size.x, (j / 8.0f - 0.5f) * box.size.y,
                                        (k / 8.0f - 0.5f) * box.size.z);
          engine::Vec3 p = camera->WorldToScreenPoint(object->transform()->TransformPoint(local));
          if (p.x < 40 || p.x > 680 || p.y < 260 || p.y > 1000) continue;
          p = engine::Vec3(std::round(p.x), std::round(p.y), 0.0f);
          const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(p), 1000.0f);
          if (hit && hit->object.Resolve() == object) return engine::Vec2(p.x, p.y);
        }
    return std::nullopt;
  }

  // A finger dragging the mall from the middle of the screen by the offset.
  void Drag(engine::Vec2 by) { testsupport::DragFinger(engine().input(), ui, engine::Vec2(360, 640), by); }

  // Taps the first active object of that name in a shown window.
  testing::AssertionResult TapNamed(std::string_view panel, std::string_view name) {
    return TapNamedIn(panel, {}, name);
  }

  // Taps the first active object of that name under an active one named `in`
  // (anywhere in the window when `in` is empty).
  testing::AssertionResult TapNamedIn(std::string_view panel, std::string_view in, std::string_view name) {
    engine::Object* object = PanelObject(panel);
    if (!object || !object->activeInHierarchy()) return testing::AssertionFailure() << panel << " is not shown";
    std::string found;
    std::function<void(engine::Transform*, const std::string&, bool)> walk = [&](engine::Transform* t,
                                                                                 const std::string& path, bool inside) {
      for (size_t i = 0; i < t->childCount() && found.empty(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (!child->object()->activeInHierarchy()) continue;
        const std::string here = path.empty() ? child->object()->name : path + "/" + child->object()->name;
        if (inside && child->object()->name == name)
          found = here;
        else
          walk(child, here, inside || child->object()->name == in);
      }
    };
    walk(object->transform(), "", in.empty());
    if (found.empty())
      return testing::AssertionFailure() << "no " << name << " shown under '" << in << "' in " << panel;
    return TapOn(panel, found);
  }

  // Taps the first object of the mall with the tag (and name, when given),
  // dragging the mall until it is on the screen, as a finger does.
  testing::AssertionResult TapMall(std::string_view tag, std::string_view name = {}) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return testing::AssertionFailure() << "no camera";
    std::vector<engine::Ref<engine::BoxCollider>> boxes;
    for (engine::BoxCollider* box : engine::FindAll<engine::BoxCollider>()) {
      const engine::Object* object = box->object();
      if (object->tag == tag && (name.empty() || object->name == name) && box->enabled()) boxes.emplace_back(box);
    }
    const size_t candidates = boxes.size();
    engine::Vec2 last;
    for (const engine::Ref<engine::BoxCollider>& kept : boxes) {
      for (int attempt = 0; attempt < 8; ++attempt) {
        engine::BoxCollider* b = kept.Resolve();
        if (!b) break;
        if (const std::optional<engine::Vec2> at = TapPoint(*b)) {
          engine().input().TouchBegin(0, *at);
          ui.Tick();
          engine().input().TouchEnd(0, *at);
          ui.Tick(3);
          return testing::AssertionSuccess();
        }
        const engine::Vec3 centre = camera->WorldToScreenPoint(b->object()->transform()->TransformPoint(b->center));
        engine::Vec2 by = engine::Vec2(360, 640) - engine::Vec2(centre.x, centre.y);
        if (by.magnitude() > 400) by = by * (400 / by.magnitude());
        if (by.magnitude() < 1) break;
        last = engine::Vec2(centre.x, centre.y);
        Drag(by);
      }
    }
    return testing::AssertionFailure() << "no " << tag << (name.empty() ? "" : " ") << name << " on the screen ("
                                       << candidates << " in the mall, last seen at " << last.x << ", " << last.y
                                       << ")";
  }

  // The texts the window shows, path by path.
  std::map<std::string, std::string> Texts(engine::Object& panel) {
    std::map<std::string, std::string> texts;
    for (engine::Text* text : panel.GetComponentsInChildren<engine::Text>()) {
      std::string path;
      for (engine::Transform* t = text->transform(); t && t != panel.transform(); t = t->parent())
        path = t->object()->name + "/" + path;
      texts[path] += text->text;
    }
    return texts;
  }

  // Closes the window by its own close button.
  testing::AssertionResult Close(std::string_view panel) {
    for (const char* button :
         {"@close_btn", "@Close_btn", "@CloseBtn_Btn", "@Close_Btn", "@close", "@Close", "@Cloose_btn", "@BgCloseBtn",
          "@closeRef", "@Collect_btn", "Body/Confirm_btn", "@unlock1_btn", "@unlock2_btn"}) {
      engine::Object* object = PanelObject(panel);
      ui.SetPanel(object);
      if (!ui.Find(button) || !ui.IsVisible(button)) continue;
      // Some windows take a tap only after a while, or fly out before they close.
      for (int attempt = 0; attempt < 3; ++attempt) {
        if (!ui.Find(button) || !ui.IsVisible(button)) break;
        const testing::AssertionResult tapped = ui.Tap(button);
        ui.Advance(1.5);
        if (tapped && !Mgr().IsShowing(Tovik::UIMgr::Key(panel))) return testing::AssertionSuccess();
      }
    }
    return testing::AssertionFailure() << panel << " has no close button that closes it";
  }

  // Through the settings window, as a player switches.
  void SwitchLanguage(int id) {
    ASSERT_TRUE(TapOn("HomePagePanel", "@Setting_Btn"));
    ASSERT_TRUE(TapOn("GameSettingPanel", "Body/CurLanguage_btn"));
    ASSERT_TRUE(
        TapOn("GameSettingPanel", "Body/LanguageList_obj/LanguageParent/LanguageSettingItem_" + std::to_string(id)));
    ASSERT_EQ(Data().playerGameLanguageID, id);
    ASSERT_TRUE(Close("GameSettingPanel"));
  }

  // A save with every kind of room built, as a player has it some hours in.
  void BuildMall() {
    Room(5);
    Tovik::PlayerDataMgr* data = Tovik::PlayerDataMgr::Ins();
    Tovik::RoomMgrController* rooms = Tovik::RoomMgrController::Ins();
    using Tovik::RoomType;
    data->UnlockWcSave(-1);
    rooms->UnlockRoom(RoomType::Wc, 0);
    rooms->UnlockRoom(RoomType::vending, 0);
    data->UnlockLiveRoomSave(0, -1);
    rooms->UnlockRoom(RoomType::liveRoom, 0);
    data->UnlockTStageSave(-1);
    rooms->UnlockRoom(RoomType::T_Stage, 0);
    data->UnlockPhotoStudioSave(-1);
    rooms->UnlockRoom(RoomType::PhotoStudio, 0);
    for (int id : {1, 2})
      if (!data->GetPromoteSave(id, -1)) data->UnlockPromote(id, -1);
    rooms->UnlockRoom(RoomType::Promote, 3);
    // The card that opens the arena is in the book; its reveal was seen.
    data->AddPictorialBookCar(Tovik::Const_DataGetter::Data().unlockArenaID);
    Tovik::ChapterSceneState::unlockCardId.clear();
    data->SetPlayAreaName("Tester");
    if (!data->GetVendingMachineData(-1)) data->UnlocVendingMachineSave(-1);
    // The wish house's plane is due.
    data->GetChapterData(-1)->LastWishTime =
        Tovik::TimeHelp::Now().AddSeconds(-1.0 - Tovik::Const_DataGetter::Data().WishHouseCD);
    // The HUD as the next chapter start builds it from that save.
    Mgr().ClearUIRoot();
    ui.Tick();
    Mgr().ShowUI("HeadPanel");
    Mgr().ShowUI("HomePagePanel");
    // Long enough for the plane to land.
    ui.Advance(8.0);
  }

  static std::set<int> OwnedCards() {
    std::set<int> ids;
    if (const auto& book = Tovik::PlayerDataMgr::Ins()->data->CardDataDic)
      for (const auto& [id, card] : *book) ids.insert(id);
    return ids;
  }

  // Cards of the book not yet owned, for the reveals the sweep triggers.
  static std::vector<int> NewCards() {
    std::vector<int> ids;
    for (const Tovik::PictorialBook_PropertyBase& row : Tovik::PictorialBook_DataGetter::GetArray())
      if (row.ID > 1000 && row.ID != Tovik::Const_DataGetter::Data().unlockArenaID &&
          !Tovik::PlayerDataMgr::Ins()->GetPictorialBook_id(row.ID))
        ids.push_back(row.ID);
    return ids;
  }

  void WritePicture(engine::Object& panel, const std::string& name) {
    const std::filesystem::path out = PLAZA_SWEEP_DIR;
    std::filesystem::create_directories(out);
    const std::filesystem::path json = out / (name + ".json");
    std::ofstream(json) << engine::Dump(panel);
    std::string output;
    EXPECT_EQ(testsupport::RunCommand(
                  {PLAZA_UI_SNAPSHOT, "--panel", json.string(), "--out", (out / (name + ".png")).string()}, output),
              0)
        << output;
  }
};

using Step = std::function<testing::AssertionResult(PanelSweep&)>;

struct SweepRow {
  const char* panel;
  std::vector<Step> steps;  // the taps that open it, in order
  bool closes = true;       // false: it stays (the HUD) or closes by itself
};

// Windows no tap opens: the game shows them by itself.
struct ShownByTheGame {
  const char* panel;
  const char* when;
};

TEST_F(PanelSweep, EveryWindowOpensFromItsOpenerInBothLanguagesAndCloses) {
  BuildMall();

  auto hud = [](const char* panel, const char* widget) -> Step {
    return [=](PanelSweep& s) { return s.TapOn(panel, widget); };
  };
  auto mall = [](const char* tag, const char* name = "") -> Step {
    return [=](PanelSweep& s) { return s.TapMall(tag, name); };
  };
  // The fountain's first tap collects what it holds; the next one opens it.
  auto mallUntil = [](const char* tag, const char* panel) -> Step {
    return [=](PanelSweep& s) {
      for (int tap = 0; tap < 2; ++tap) {
        testing::AssertionResult r = s.TapMall(tag);
        if (!r || Tovik::UIMgr::Ins()->IsShowing(Tovik::UIMgr::Key(panel))) return r;
      }
      return testing::AssertionSuccess();
    };
  };
  // What the game does by itself (an offer arrives, a card is won), not a tap.
  auto game = [](std::function<void()> happen) -> Step {
    return [=](PanelSweep& s) {
      happen();
      s.Frames(3);
      return testing::AssertionSuccess();
    };
  };
  auto wait = [](double seconds) -> Step {
    return [=](PanelSweep& s) {
      s.Seconds(seconds);
      return testing::AssertionSuccess();
    };
  };
  // The step, unless the window is already shown.
  auto unless = [](const char* panel, Step step) -> Step {
    return [=](PanelSweep& s) {
      if (Tovik::UIMgr::Ins()->IsShowing(Tovik::UIMgr::Key(panel))) return testing::AssertionSuccess();
      return step(s);
    };
  };
  auto named = [](const char* panel, const char* name) -> Step {
    return [=](PanelSweep& s) { return s.TapNamed(panel, name); };
  };
  // The ranking's award, claimed today or due for days.
  auto awardDue = [](bool due) {
    return [due] {
      const double days = due ? -1.0 - Tovik::Const_DataGetter::Data().rankingAwardCD : 0.0;
      Tovik::PlayerDataMgr::Ins()->data->rankingAwardTime = Tovik::TimeHelp::Now().AddDays(days);
    };
  };
  // The pause between two special events as good as over, the last one of that
  // kind: the next kind starts in a moment (the reporter after the wheel, the
  // wheel after the reporter).
  auto eventDue = [](Tovik::SpecialEventType last) {
    return [last] {
      Tovik::SpecialEventSave& event = *Tovik::PlayerDataMgr::Ins()->GetSpecialEventSave(-1);
      event.eventState = Tovik::EventState::ES_Over;
      event.eventType = last;
      event.startDownTime = 0.5f;
    };
  };
  // Taps the step's widget until the window shows, a few times at most.
  auto tapsUntil = [](const char* panel, Step step, int most) -> Step {
    return [=](PanelSweep& s) {
      for (int tap = 0; tap < most; ++tap) {
        testing::AssertionResult r = step(s);
        if (!r || Tovik::UIMgr::Ins()->IsShowing(Tovik::UIMgr::Key(panel))) return r;
      }
      return testing::AssertionSuccess();
    };
  };
  // Waits, a second at a time, until the window has closed by itself. The
  // reveals of the new cards the rooms' customers brought meanwhile wait for it
  // to close; they are closed then, as a player closes them.
  auto waitClosed = [](const char* panel, double most) -> Step {
    return [=](PanelSweep& s) {
      auto shown = [](const char* p) { return Tovik::UIMgr::Ins()->IsShowing(Tovik::UIMgr::Key(p)); };
      for (double t = 0; t < most && shown(panel); t += 1.0) s.Seconds(1.0);
      if (shown(panel)) return testing::AssertionFailure() << panel << " still shown after " << most << " s";
      for (int second = 0; second < 20 && shown("UnlockNewCardPanel"); ++second) {
        s.Seconds(1.0);
        (void)s.Close("UnlockNewCardPanel");
      }
      return testing::AssertionSuccess();
    };
  };
  // The shop rooms of a player some hours on: levels, served customers and the
  // balances for the worker's next raises.
  auto workersDue = [](PanelSweep& s) {
    Tovik::PlayerDataMgr* data = Tovik::PlayerDataMgr::Ins();
    for (int i = 0; data->GetClassRoomData_toIndex(i, -1); ++i) {
      if (s.Room(i).roomLevel < 60) s.SetLevel(i, 60);
      s.Room(i).succNum = std::max(s.Room(i).succNum, 1000);
    }
    s.SetStars(std::max(s.Stars(), 100));
    s.SetGold(std::max(s.Gold(), engine::BigInteger(1000000000)));
    s.SetJewels(std::max<int64_t>(s.Jewels(), 1000));
    return testing::AssertionSuccess();
  };
  // The first shop room not built or queued yet.
  auto nextRoom = [] {
    Tovik::PlayerDataMgr* data = Tovik::PlayerDataMgr::Ins();
    int next = 0;
    while (data->GetClassRoomData_toIndex(next, -1) || data->CheckBackupUnlockID(next + 1)) ++next;
    return next;
  };
  // Gold and stars enough for it.
  auto roomAffordable = [=](PanelSweep& s) {
    const int next = nextRoom();
    if (next >= Tovik::ClassRoomBasic_DataGetter::GetArrayLenth())
      return testing::AssertionFailure() << "every shop room is built";
    const Tovik::ClassRoomBasic_PropertyBase& row = Tovik::ClassRoomBasic_DataGetter::GetDataByIndex(next);
    s.SetGold(std::max(s.Gold(), row.CostGold * engine::BigInteger(2)));
    s.SetStars(std::max(s.Stars(), row.RequireLv));
    return testing::AssertionSuccess();
  };
  // Its card of the building list.
  auto buyNextRoom = [=](PanelSweep& s) {
    const int next = nextRoom();
    return s.TapNamedIn("SchoolManagtPanel", next == 0 ? "Item" : "Item" + std::to_string(next + 1), "Buy_Nbtn");
  };
  // The first monster's card is in the book and its countdown has run out. A
  // monster armed while the player had no power asks for less than none: its
  // window logs that.
  auto monsterDue = [](PanelSweep& s) {
    Tovik::PlayerDataMgr* data = Tovik::PlayerDataMgr::Ins();
    const int card = 1 + 1000 * data->data->curChapter;
    if (!data->GetPictorialBook_id(card))
      data->data->CardDataDic->InsertOrAssign(card, std::make_shared<Tovik::CardData>(card));
    Tovik::SceneMonsterEvent& monster = *(*data->GetScenEventSave(-1))[0];
    if (monster.eventState == Tovik::EventState::ES_Start) {
      monster.isShow = true;
      monster.startDownTime = 0;
    }
    if (monster.cambatCapacity < 0) s.expectedErrors.push_back("战斗力为0:" + std::to_string(monster.cambatCapacity));
    return testing::AssertionSuccess();
  };
  auto step = [](std::function<testing::AssertionResult(PanelSweep&)> f) -> Step { return f; };
  const std::vector<SweepRow> rows = {
      {"TaskPanel", {hud("HomePagePanel", "@Task_btn")}},
      {"GameSettingPanel", {hud("HomePagePanel", "@Setting_Btn")}},
      {"TechtreePanel", {hud("HomePagePanel", "@Science_btn")}},
      {"MapExplorationPanel", {hud("HomePagePanel", "@Map_btn")}},
      {"PictorialBookPanel", {hud("HomePagePanel", "@Card_Btn")}},
      {"DoubleIncomePanel", {hud("HomePagePanel", "@DoubleIncome_Btn")}},
      {"SchoolManagtPanel", {hud("HomePagePanel", "@forms_btn")}},
      {"TouchAdPanel",
       {game([] { Tovik::TouchAdMgr::Ins()->StartEvent(Tovik::TouchAdType::T_Reward); }),
        hud("HomePagePanel", "@item1_btn")}},
      {"UnlockNewCardPanel", {game([] { Tovik::PlayerDataMgr::Ins()->AddPictorialBookCar(NewCards().front()); })}},
      {"StorePanel", {hud("HomePagePanel", "@JewelShop_Btn")}},
      // A jewel pack bought: the phone store answers, then the goods are shown.
      {"GetGoodsPanel",
       {hud("HomePagePanel", "@JewelShop_Btn"),
        hud("StorePanel", "Frame/List_obj/Viewport/Content_trans/Item7/Buy_Nbtn"), wait(3.0)}},
      {"MallStarPanel", {hud("HeadPanel", "@StarBg_btn")}},
      {"ArenaTowerPanel", {hud("HomePagePanel", "@Arena_Btn")}},
      {"ChangeNamePanel", {hud("HomePagePanel", "@Arena_Btn"), hud("ArenaTowerPanel", "@changeName_btn")}},
      {"ChooseAvatarPanel", {hud("HomePagePanel", "@Arena_Btn"), hud("ArenaTowerPanel", "@avatar_btn")}},
      {"ArenaRankingPanel", {hud("HomePagePanel", "@Arena_Btn"), hud("ArenaTowerPanel", "@ranking_btn")}},
      {"ArenaRankAwardPanel",
       {game(awardDue(false)), hud("HomePagePanel", "@Arena_Btn"), hud("ArenaTowerPanel", "@ranking_btn"),
        hud("ArenaRankingPanel", "@award_btn")}},
      {"ArenaReceiveAwardPanel",
       {game(awardDue(true)), hud("HomePagePanel", "@Arena_Btn"), hud("ArenaTowerPanel", "@ranking_btn"),
        hud("ArenaRankingPanel", "@award_btn")}},
      // Signed out, the cloud save asks for the sign-in; signed in (a purchase signs in), the cloud
      // load asks to confirm the copy found.
      {"GameplayLogin",
       {hud("HomePagePanel", "@Setting_Btn"), hud("GameSettingPanel", "Body/CloudSave_btn"),
        unless("GameplayLogin", hud("GameSettingPanel", "Body/CloudLoad_btn")), wait(1.0)}},
      {"VipRoomPanel",
       {hud("HomePagePanel", "@forms_btn"), hud("SchoolManagtPanel", "@toggle1"),
        named("SchoolManagtPanel", "VipRoom_btn")}},
      {"CustomerFlowPanel",
       {hud("HomePagePanel", "@forms_btn"), hud("SchoolManagtPanel", "@toggle1"),
        named("SchoolManagtPanel", "Line1_btn")}},
      {"ClassRoomPanel", {mall("ShopRoom")}},
      {"ClassRoomDetailsPanel", {mall("ShopRoom"), hud("ClassRoomPanel", "@roomIcon_btn")}},
      {"ToiletsPanel", {mall("ToiletsRoom")}},
      {"VendingMachinePanel", {mall("vending")}},
      {"ParkingLotPanel", {mall("ParkingLot")}},
      {"FountainPanel", {mallUntil("fountain", "FountainPanel")}},
      {"PhotoStudioPanel", {mall("PhotoStudio")}},
      {"CashCheckPanel", {mall("CashCheck")}},
      {"PromotePanel", {mall("promote")}},
      {"LiveRoomPanel", {mall("liveRoom")}},
      {"TStagePanel", {mall("T_Stage")}},
      {"WishHousePanel", {mall("WishHouse")}},
      {"SpecialEventPanel",
       {game(eventDue(Tovik::SpecialEventType::ST_Event1)), wait(1.0), hud("HomePagePanel", "@SpecialEvent_btn")}},
      {"LotteryPanel",
       {game(eventDue(Tovik::SpecialEventType::ST_Event2)), wait(1.0), hud("HomePagePanel", "@SpecialEvent_btn")}},
      // The reporter started from its window, its settlement waited out, the award's window from the same button.
      {"SpecialEventRewardPanel",
       {game(eventDue(Tovik::SpecialEventType::ST_Event1)), wait(1.0), hud("HomePagePanel", "@SpecialEvent_btn"),
        hud("SpecialEventPanel", "@Yes_Nbtn"), waitClosed("SpecialEventPanel", 330.0), wait(1.0),
        hud("HomePagePanel", "@SpecialEvent_btn")}},
      {"SceneEventsPanel", {step(monsterDue), wait(2.0), mall("Monster")}},
      // Hired, then raised until a raise unlocks a skill slot.
      {"ClassRoomUnlockSkillPanel",
       {step(workersDue), mall("ShopRoom"), hud("ClassRoomPanel", "@workerToggle_btn"),
        tapsUntil("ClassRoomUnlockSkillPanel", hud("ClassRoomPanel", "@worker_btn"), 4)}},
      // A room bought in the building list is built from its sign once the list closes.
      {"OneByOneBuilding",
       {step(roomAffordable), hud("HomePagePanel", "@forms_btn"), hud("SchoolManagtPanel", "@toggle0"),
        step(buyNextRoom), step([](PanelSweep& s) { return s.Close("SchoolManagtPanel"); })},
       false},
      // The HUD, shown by the chapter start and kept.
      {"HeadPanel", {}, false},
      {"HomePagePanel", {}, false},
  };
  const ShownByTheGame byTheGame[] = {
      {"NovicGuidePanel", "the tutorial's overlay, while the tutorial runs"},
      {"OfflineRevenuePanel", "a start (or return to the game) after time away"},
      {"HangUpPanel", "the inactivity watch, after the idle minutes"},
      {"InAppReview", "the rating prompt after the fifth or eighth shop room, after half an hour of play"},
      {"TipsPanel", "the tips overlay, opened by the first tip"},
      {"GoldEffPanel", "the resource fly-in overlay, opened by the first gain with an effect"},
      {"CoveringPanel", "the camera move to a room being built, and the wait before the offline window"},
  };
  // Windows nothing in the game opens: named, so they are seen, and failed as
  // soon as a row above lists them.
  const ShownByTheGame openedByNothing[] = {
      {"GoogleEvaluatePanel", "the older rating dialog; the rating prompt in use is InAppReview"},
      {"LoadingPanel", "a loading bar of its own; the start-up's bar is the Loading scene's"},
      {"JumpScenePanel", "a chapter change's bar; the change's bar is the Jump scene's"},
  };

  const std::set<int> cardsBefore = OwnedCards();
  const int firstBought = nextRoom();
  std::map<std::string, std::map<std::string, std::string>> english;
  std::vector<std::string> unreached;
  for (int language : {1, 16}) {
    SwitchLanguage(language);
    if (HasFatalFailure()) return;
    for (const SweepRow& row : rows) {
      SCOPED_TRACE(std::string(row.panel) + " in language " + std::to_string(language));
      bool opened = true;
      for (const Step& step : row.steps) {
        testing::AssertionResult r = step(*this);
        if (!r) {
          ADD_FAILURE() << row.panel << " not reached: " << r.message();
          opened = false;
          break;
        }
      }
      if (!opened || !Mgr().IsShowing(Tovik::UIMgr::Key(row.panel))) {
        if (opened) ADD_FAILURE() << row.panel << " not shown by its opener";
        unreached.push_back(row.panel);
        Mgr().ClearUIRoot();
        ui.Tick();
        Mgr().ShowUI("HeadPanel");
        Mgr().ShowUI("HomePagePanel");
        ui.Tick(2);
        continue;
      }
      ui.Advance(1.0);
      engine::Object* panel = PanelObject(row.panel);
      const auto texts = Texts(*panel);
      // A window of pictures only (the home page's buttons) has no words to switch;
      // a missing language row logs an error, which fails the test.
      bool some = false;
      for (const auto& [path, text] : texts) some = some || !text.empty();
      if (language == 1) {
        english[row.panel] = texts;
      } else {
        bool differs = false;
        for (const auto& [path, text] : texts) differs = differs || english[row.panel][path] != text;
        EXPECT_TRUE(differs || !some) << row.panel << " shows the same texts in Chinese as in English";
      }
      WritePicture(*panel, std::string(row.panel) + (language == 1 ? ".en" : ".zh"));
      if (row.closes) {
        EXPECT_TRUE(Close(row.panel));
      } else {
        ui.Advance(3.0);
      }
      // Windows a step opened on the way (the shop room's) close too.
      while (Mgr().GetShowUICount_NotUp() > 0) {
        bool closedOne = false;
        for (const SweepRow& other : rows)
          if (other.closes && Mgr().IsShowing(Tovik::UIMgr::Key(other.panel)) && Close(other.panel)) closedOne = true;
        if (!closedOne) break;
      }
    }
  }

  // The rooms bought in the building list (one a language) stand built, none left queued.
  for (int index : {firstBought, firstBought + 1})
    EXPECT_TRUE(Tovik::PlayerDataMgr::Ins()->GetClassRoomData_toIndex(index, -1)) << "shop room " << index;
  EXPECT_TRUE(Tovik::PlayerDataMgr::Ins()->GetBackupUnlockID()->empty());

  // The served customers bring new cards all along; each one logs its line.
  for (int card : OwnedCards())
    if (!cardsBefore.count(card)) expectedErrors.push_back("解锁了新角色-" + std::to_string(card));

  // Every window type the game registers is one of the rows above.
  std::set<std::string> listed;
  for (const SweepRow& row : rows) listed.insert(row.panel);
  for (const ShownByTheGame& w : byTheGame) EXPECT_TRUE(listed.insert(w.panel).second) << w.panel << " twice";
  for (const ShownByTheGame& w : openedByNothing) {
    EXPECT_TRUE(listed.insert(w.panel).second) << w.panel << " is swept: take it off the list of unopened windows";
    std::printf("opened by nothing: %s (%s)\n", w.panel, w.when);
  }
  for (const engine::TypeInfo* type : engine::TypeRegistry::All())
    if (type->IsA(engine::TypeOf<UIBase>()) && &*type != &engine::TypeOf<UIBase>() && !listed.count(type->name))
      ADD_FAILURE() << type->name << " is opened by no row of the sweep";
}

}  // namespace
