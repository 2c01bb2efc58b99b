// A new game played by a scripted owner through the screen only: taps on the
// mall's rooms and signs through the scene's own touch handling, taps on the
// windows' buttons through the UI dispatch. The owner spends what the windows
// show as affordable, builds each room its sign offers and claims finished
// tasks; the car park's window sells the car-park and customer-flow levels.
// The times it reaches the rooms are checked against the balance
// targets. PLAZA_PLAY_HOURS=12 plays longer and reports when the second
// chapter's star gate is met.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/RaycastMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "tables/gen/ChapterMap.hpp"
#include "ui/hud/DialogBoxItem.hpp"
#include "ui/hud/GuideFixture.hpp"
#include "ui/hud/NovicGuidePanel.hpp"
#include "ui/hud/TaskPanel.hpp"
#include "ui/rooms/ClassRoomPanel.hpp"
#include "ui/rooms/CustomerFlowController.hpp"
#include "ui/rooms/ParkingLotPanel.hpp"

namespace {

using Tovik::PlayerDataMgr;

double Hours() {
  if (const char* h = std::getenv("PLAZA_PLAY_HOURS")) {
    const double v = std::atof(h);
    if (v > 0 && v <= 48) return v;
  }
  return 2.0;
}

// A price as the screen shows it ("1,250", "6.30K", "<color=red>88.2K</color>"), as a double.
double ShownPrice(const std::string& text) {
  std::string plain;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    if (!inTag && c != ',') plain += c;
    if (c == '>') inTag = false;
  }
  size_t used = 0;
  double value = 0;
  try {
    value = std::stod(plain, &used);
  } catch (...) {
    return -1;
  }
  const std::string unit = plain.substr(used);
  const auto& units = Tovik::GlobalFunction::Ins()->NumStrUnit;
  for (size_t i = 0; i < units.size(); ++i)
    if (units[i] == unit) return value * std::pow(1000.0, static_cast<double>(i));
  return -1;
}

class PlayedChapter : public hudtest::GuideGame {
 protected:
  // The tutorial plays on its own panel.
  PlayedChapter() : GuideGame(false) {
    // The fixture quiets the mall for the panels' tests; a played game has its customers.
    if (Tovik::AIGenerator* spawner = engine::FindFirst<Tovik::AIGenerator>()) spawner->CreateAi = true;
  }

  static bool Active(const engine::Ref<engine::Object>& o) {
    const engine::Object* obj = o.Resolve();
    return obj && obj->activeInHierarchy();
  }
  static size_t Listeners(const engine::Ref<engine::Button>& b) {
    const engine::Button* button = b.Resolve();
    return button ? button->onClick.listenerCount() : 0;
  }
  bool GuideShown() { return Mgr().CheckUIIsShow<Tovik::NovicGuidePanel>(); }
  // What the tutorial's panel waits to have tapped (a typed line, a hand), or
  // null while it types or shows nothing.
  const char* Prompt() {
    Tovik::NovicGuidePanel* p = Mgr().GetUIByAllUIDic<Tovik::NovicGuidePanel>();
    if (!p || !GuideShown()) return nullptr;
    if (Active(p->HandSpine_obj) && Listeners(p->Hand_btn) > 0) return "NovicGuide_obj/HandSpine_obj/Hand_btn";
    if (Active(p->DialogBox1_obj) && !p->dialogBoxItem1.Resolve()->begin && Listeners(p->Bg_btn) > 0)
      return "NovicGuide_obj/Bg_btn";
    if (Active(p->TriggerHandSpine_obj) && Listeners(p->TriggerHand_btn) > 0)
      return "TriggerGuide_obj/TriggerHandSpine_obj/TriggerHand_btn";
    if (Active(p->DialogBoxTrg1_obj) && !p->dialogBoxItem1_trg.Resolve()->begin && Listeners(p->TriggerBg_btn) > 0)
      return "TriggerGuide_obj/TriggerBg_btn";
    return nullptr;
  }
  // Taps through whatever the tutorial's panel shows until it closes.
  testing::AssertionResult FollowGuide(int maxTaps = 80) {
    for (int taps = 0; taps < maxTaps; ++taps) {
      if (!GuideShown()) return testing::AssertionSuccess();
      if (!engine().RunUntil([this] { return Prompt() != nullptr || !GuideShown(); }, 1500))
        return testing::AssertionFailure() << "the tutorial waits on nothing to tap, rate " << Rate();
      if (!GuideShown()) return testing::AssertionSuccess();
      Watch("NovicGuidePanel");
      const char* prompt = Prompt();
      if (std::getenv("PLAZA_PLAY_TRACE"))
        std::printf("%.1f min: tutorial %s, %s gold\n", Minutes(), prompt,
                    PlayerDataMgr::Ins()->GetGold(-1).ToString().c_str());
      if (!ui.Tap(prompt)) return testing::AssertionFailure() << prompt << " cannot be tapped";
    }
    return testing::AssertionFailure() << "the tutorial still shows after " << maxTaps << " taps";
  }

  double Minutes() { return (engine::Time::timeAsDouble() - start_) / 60.0; }
  static int FlowLevel() {
    auto flow = PlayerDataMgr::Ins()->GetCustomerFlowSave(-1);
    return flow ? flow->lv : 0;
  }
  static int ParkLevel() {
    auto park = PlayerDataMgr::Ins()->GetParkingLotSave(-1);
    return park ? park->Lv1F : 0;
  }
  int Rooms() {
    auto rooms = PlayerDataMgr::Ins()->GetAllClassRoomData(-1);
    return rooms ? static_cast<int>(rooms->size()) : 0;
  }

  // A finger on a scene object: points of its box on the open screen where
  // the scene's ray meets that object first, each pressed and lifted until
  // done() (a point under a HUD button reaches the HUD instead).
  bool TapWorld(engine::Object* target, const std::function<bool()>& done) {
    auto* box = target->GetComponent<engine::BoxCollider>();
    engine::Camera* camera = engine::Camera::main();
    if (!box || !camera) return false;
    int tries = 0;
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j)
        for (int k = 1; k < 8; ++k) {
          const engine::Vec3 local =
              box->center + engine::Vec3((i / 8.0f - 0.5f) * box->size.x, (j / 8.0f - 0.5f) * box->size.y,
                                         (k / 8.0f - 0.5f) * box->size.z);
          const engine::Vec3 p = camera->WorldToScreenPoint(target->transform()->TransformPoint(local));
          if (p.x < 10 || p.x > 710 || p.y < 10 || p.y > 1270) continue;
          const engine::Vec2 at(std::round(p.x), std::round(p.y));
          const auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vec3{at.x, at.y, 0.0f}),
                                                    Tovik::RaycastMgr::kMaxRayDistance);
          if (!hit || hit->object.Resolve() != target) continue;
          engine().input().TouchBegin(0, at);
          ui.Tick();
          engine().input().TouchEnd(0, at);
          ui.Tick(2);
          if (done()) return true;
          if (++tries >= 12) return false;
        }
    return false;
  }

  // Taps the window's button while it shows an affordable purchase at no
  // more than cap (negative: any price).
  int BuyWhileAffordable(const char* button, const char* price, double cap) {
    int bought = 0;
    for (int n = 0; n < 40; ++n) {
      if (!ui.IsVisible(button) || ui.LookOf(button).grey) break;
      if (cap >= 0 && ShownPrice(ui.TextOf(price)) > cap) break;
      const std::string before = ui.TextOf(button);
      const engine::BigInteger gold = PlayerDataMgr::Ins()->GetGold(-1);
      if (testing::AssertionResult r = ui.Tap(button); !r) {
        // A window the owner does not close covers the purchase: named once.
        if (covered.insert(r.message()).second) std::printf("%.1f min: %s\n", Minutes(), r.message());
        break;
      }
      if (PlayerDataMgr::Ins()->GetGold(-1) == gold) break;  // at its cap, or nothing sold
      ++bought;
    }
    return bought;
  }

  // Opens the first room's window by a tap on the room and walks through the
  // built rooms with the window's arrows, buying at each.
  int ShopRooms() {
    // Saving for a room whose stars are met, only what costs a tenth of it at most is bought.
    Tovik::WaitOpen* sign = nullptr;
    double cap = -1;
    if (NextSign(&sign) == Sign::GoldShort) cap = ShownPrice(sign->UnlockGold_text.Resolve()->text) / 10;
    // Whichever built room is on the screen; the window's arrows reach the others.
    const auto shown = [this] { return Mgr().CheckUIIsShow<Tovik::ClassRoomPanel>(); };
    bool open = false;
    for (int i = 0; i < Rooms() && !open; ++i)
      if (Tovik::ClassRoom* room = Tovik::ClassRoomMgr::Ins()->Room(i)) open = TapWorld(room->object(), shown);
    int bought = 0;
    if (open) {
      bought = BuyInRoomWindow(cap);
    } else if (Tovik::ClassRoom* first = Tovik::ClassRoomMgr::Ins()->Room(0);
               !first || !TapInMall(first->object(), shown, [&] { bought = BuyInRoomWindow(cap); })) {
      ++windowMisses;
    }
    return bought;
  }

  // Buys at each room the open window reaches through its arrows, then closes it.
  int BuyInRoomWindow(double cap) {
    Watch("ClassRoomPanel");
    for (int n = 0; n < 9 && ui.IsVisible("@left_btn"); ++n) ui.Tap("@left_btn");
    int bought = 0;
    for (int room = 0; room < 9; ++room) {
      bought += BuyWhileAffordable("@sit_btn", "@sitPrice_Text", cap);
      bought += BuyWhileAffordable("@time_btn", "@timePrice_Text", cap);
      bought += BuyWhileAffordable("@level_btn", "@levelPrice_Text", cap);
      // The worker half of the window: hired or raised when it shows affordable.
      if (ui.IsVisible("@workerToggle_btn") && ui.Tap("@workerToggle_btn")) {
        bought += BuyWhileAffordable("@worker_btn", "@workerPrice_Text", cap);
        if (ui.IsVisible("@roomToggle_btn")) ui.Tap("@roomToggle_btn");
      }
      if (!ui.IsVisible("@right_btn") || !ui.Tap("@right_btn")) break;
    }
    ui.Tap("@close_btn");
    ui.Tick(2);
    return bought;
  }

  // A finger dragging the mall from the middle of the screen.
  void Drag(engine::Vec2 by) { testsupport::DragFinger(engine().input(), ui, engine::Vec2(360, 640), by); }

  // A tap on a scene object, the mall dragged until it is on the screen and
  // dragged back after done(), so the next tap finds the view it left.
  bool TapInMall(engine::Object* object, const std::function<bool()>& done, const std::function<void()>& then) {
    engine::Camera* camera = engine::Camera::main();
    if (!object || !camera) return false;
    // The drags run frames: the object is held by a handle and looked up again after each.
    const engine::Ref<engine::Object> target(object);
    std::vector<engine::Vec2> dragged;
    bool hit = false;
    for (int attempt = 0; attempt < 8; ++attempt) {
      engine::Object* o = target.Resolve();
      auto* box = o ? o->GetComponent<engine::BoxCollider>() : nullptr;
      if (!box) break;
      if ((hit = TapWorld(o, done))) break;
      const engine::Vec3 centre = camera->WorldToScreenPoint(o->transform()->TransformPoint(box->center));
      engine::Vec2 by = engine::Vec2(360, 640) - engine::Vec2(centre.x, centre.y);
      if (by.magnitude() > 400) by = by * (400 / by.magnitude());
      if (by.magnitude() < 1) break;
      Drag(by);
      dragged.push_back(by);
    }
    if (hit && then) then();
    for (auto it = dragged.rbegin(); it != dragged.rend(); ++it) Drag(engine::Vec2(0, 0) - *it);
    return hit;
  }

  // The car park's window by a tap on the car park: the next car-park level,
  // then the customer flow on the window's other half.
  int CarPark() {
    double cap = -1;
    Tovik::WaitOpen* sign = nullptr;
    if (NextSign(&sign) == Sign::GoldShort) cap = ShownPrice(sign->UnlockGold_text.Resolve()->text) / 10;
    engine::Object* park = nullptr;
    for (engine::BoxCollider* box : engine::FindAll<engine::BoxCollider>())
      if (box->enabled() && box->object()->tag == "ParkingLot") park = box->object();
    int bought = 0;
    const bool open = TapInMall(
        park, [this] { return Mgr().CheckUIIsShow<Tovik::ParkingLotPanel>(); },
        [&] {
          Watch("ParkingLotPanel");
          bought = BuyWhileAffordable("@UpSpace_Nbtn", "@UpSpaceGold_text", cap) +
                   BuyWhileAffordable("@UpLv_Nbtn", "@UpRoomGold_text", cap);
          ui.Tap("@close_btn");
          ui.Tick(2);
        });
    if (!open) ++carParkMisses;
    return bought;
  }

  // The screens that come up by themselves, closed as a player would, the
  // topmost first: a new card, the technology tree it leads to, the idle
  // screen, then the offline revenue it offers (taken without an advert), a
  // room window left open.
  void Dismiss() {
    struct Closer {
      const char* panel;
      std::vector<const char*> buttons;  // tried in order
    };
    static const std::vector<Closer> closers = {
        {"UnlockNewCardPanel", {"Show_obj/Middle_obj/Collect_btn", "Show_obj/ArenaUnlock_btn", "Show_obj/Bg_btn"}},
        {"TechtreePanel", {"Frame/Close_btn"}},
        {"ClassRoomUnlockSkillPanel", {"Unlock1_btn", "Unlock2_btn"}},
        {"HangUpPanel", {"@CloseBtn_Btn"}},
        {"InAppReview", {"Body/Cancle_Btn"}},
        {"OfflineRevenuePanel", {"Body/Continue_btn", "Body/CloseBtn_Btn"}},
        {"ClassRoomPanel", {"@close_btn"}},
        {"ParkingLotPanel", {"@close_btn"}},
    };
    for (int round = 0; round < 8; ++round) {
      bool closed = false;
      for (const Closer& c : closers) {
        if (!Mgr().IsShowing(Tovik::UIMgr::Key(c.panel))) continue;
        Watch(c.panel);
        for (const char* button : c.buttons) {
          if (ui.IsVisible(button) && ui.Tap(button)) {
            closed = true;
            break;
          }
        }
        ui.Tick(30);
      }
      if (!closed) return;
    }
  }

  // What the next room's sign shows: red with a star, red with gold, or its price in white.
  enum class Sign { None, StarsShort, GoldShort, Ready };
  Sign NextSign(Tovik::WaitOpen** out = nullptr) {
    for (Tovik::WaitOpen* sign : engine::FindAll<Tovik::WaitOpen>()) {
      if (!sign->object()->activeInHierarchy()) continue;
      if (out) *out = sign;
      if (!Active(sign->CoinShort)) return Sign::Ready;
      const engine::Image* icon = sign->goldIcon.Resolve();
      const bool star = icon && sign->goldImg.size() > 1 && icon->sprite == sign->goldImg[1];
      return star ? Sign::StarsShort : Sign::GoldShort;
    }
    return Sign::None;
  }

  // The sign of the next room, tapped when it shows it can be built.
  bool BuildFromSign() {
    Tovik::WaitOpen* sign = nullptr;
    if (NextSign(&sign) != Sign::Ready) return false;
    const int before = Rooms();
    return TapInMall(
        sign->object(), [&] { return Rooms() > before; }, nullptr);
  }

  // The task window from the HUD's button; a finished task's button claims it.
  void ClaimTasks() {
    Watch("HomePagePanel");
    if (!ui.IsVisible("Task_btn") || !ui.Tap("Task_btn")) return;
    if (!Mgr().CheckUIIsShow<Tovik::TaskPanel>()) return;
    Watch("TaskPanel");
    const std::string claim = Tovik::LanguageMgr::GetTranstion(33, 3);
    for (int n = 0; n < 5 && ui.TextOf("@Btn_Text") == claim; ++n)
      if (ui.Tap("@Go_Nbtn")) ++claimed;
    ui.Tap("@Close_btn");
    ui.Tick(2);
  }

  const double start_ = engine::Time::timeAsDouble();
  // The tutorial by taps on its panel, then the owner's rounds every five
  // seconds of game time; the room and chapter times are printed.
  testing::AssertionResult Play(double hours) {
    Tovik::GuideMgr::Ins()->OnInit();
    if (testing::AssertionResult r = FollowGuide(); !r) return r;
    if (Rate() != 5) return testing::AssertionFailure() << "the tutorial ended at rate " << Rate();
    const int gate = Tovik::ChapterMap_DataGetter::GetDataByIndex(1).CoudStar;
    roomAt[1] = 0;
    while (Minutes() < hours * 60) {
      if (testing::AssertionResult r = FollowGuide(); !r) return r;
      Dismiss();
      BuildFromSign();
      const int bought = CarPark() + ShopRooms();
      if (std::getenv("PLAZA_PLAY_TRACE"))
        std::printf("%.1f min: %s gold, %d stars, bought %d, sign %d, rooms %d, flow %d, car park %d, %d/min\n",
                    Minutes(), PlayerDataMgr::Ins()->GetGold(-1).ToString().c_str(),
                    PlayerDataMgr::Ins()->GetAllMallStar(), bought, static_cast<int>(NextSign()), Rooms(), FlowLevel(),
                    ParkLevel(), PlayerDataMgr::Ins()->CalculateStudentsPerMinute(-1));
      ClaimTasks();
      // A room built from its sign or by the tutorial's own build lesson.
      for (int r = 2; r <= Rooms() && r <= 9; ++r)
        if (roomAt[r] < 0) roomAt[r] = Minutes();
      if (!chapterTwoAt && PlayerDataMgr::Ins()->GetAllMallStar() >= gate) {
        chapterTwoAt = Minutes();
        std::printf("chapter 2 opens at %.1f min (%d stars)\n", *chapterTwoAt, gate);
        if (hours > 2) break;
      }
      engine().RunFor(5.0);
    }
    for (int r = 2; r <= 9; ++r)
      if (roomAt[r] >= 0) std::printf("room %d built at %.1f min\n", r, roomAt[r]);
    int workers = 0;
    if (auto rooms = PlayerDataMgr::Ins()->GetAllClassRoomData(-1))
      for (const auto& room : *rooms) workers += room && room->worker && room->worker->lv > 0;
    std::printf("%.0f min played, %d stars, %d tasks claimed, %d workers\n", Minutes(),
                PlayerDataMgr::Ins()->GetAllMallStar(), claimed, workers);
    return testing::AssertionSuccess();
  }

  int windowMisses = 0;
  int carParkMisses = 0;
  std::set<std::string> covered;
  int claimed = 0;
  std::vector<double> roomAt = std::vector<double>(10, -1.0);
  std::optional<double> chapterTwoAt;
};

TEST_F(PlayedChapter, TheTutorialAndTwoHoursOfAnOwnerPlayThroughTapsAlone) {
  ASSERT_TRUE(Play(2.0));
  EXPECT_EQ(windowMisses, 0) << "every round a room's window opened from the mall";
  EXPECT_GT(roomAt[2], 0.0) << "the second room built from its sign";
  EXPECT_GT(roomAt[3], 0.0) << "the third room built from its sign";
  EXPECT_GT(claimed, 0) << "a finished task claimed from the task window";
  EXPECT_EQ(carParkMisses, 0) << "every round the car park's window opened from the mall";
  EXPECT_GT(FlowLevel(), 1) << "customer-flow levels bought in the car park's window";
  EXPECT_GT(ParkLevel(), 2) << "car-park levels bought past the tutorial's";
  EXPECT_TRUE(covered.empty()) << "a window no round closes covered a purchase: " << *covered.begin();
}

// The balance targets as the played game meets them: the second room within
// three to five minutes; with PLAZA_PLAY_HOURS=12, the second chapter's star
// gate between six and twelve hours.
TEST_F(PlayedChapter, TheRoomsComeOnTheBalanceTimes) {
  const double hours = Hours();
  ASSERT_TRUE(Play(hours));
  EXPECT_GE(roomAt[2], 3.0);
  EXPECT_LE(roomAt[2], 5.0);
  if (hours >= 12) {
    ASSERT_TRUE(chapterTwoAt) << "the second chapter did not open in " << hours << " h";
    EXPECT_GE(*chapterTwoAt, 6 * 60.0);
    EXPECT_LE(*chapterTwoAt, 12 * 60.0);
  }
}

}  // namespace
