// The monster events: loading the holders, the start-up gate and arming, the
// countdown with its card gate, placing on the spawn points, a won fight
// arming the partner, the power label and the beaten monster's shopping walk.
#include "systems/Event/SceneEventMgr.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiStudent_Move.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "playerdata/PlayerDataServices.hpp"
#include "support/TemplateLoader.hpp"
#include "systems/Event/MonsterEventItem.hpp"
#include "systems/Task/TaskFixture.hpp"

namespace {

using Tovik::EventState;
using Tovik::SceneEventMgr;
using Tovik::SceneMonsterEvent;

// Sixty frames make one second of game time, so a frame count divided by 60 gives the seconds
// stepped.
constexpr float kFrame = 1.0f / 60.0f;

// A file that cannot be opened yields an empty string here and no error; the failure then shows in
// Add, whose assertion needs a usable template.
std::string ReadContent(const std::string& relative) {
  std::ifstream in(std::string(PLAZA_TESTS_DIR) + "/../content/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A chapter-1 game with two shop rooms (three unlock the monsters). Monster m's
// table: row 0 asks 1000 x m, row 1 5000 (power + 10 x m, jewels, revenue
// 2.5), row 2 8000. The holder is the authored one; the models and the
// customer's shell are small stand-ins.
class MonsterEvents : public tasktest::TaskFixture {
 protected:
  // Tables and templates are in place before the pool is initialised, and the log is cleared at
  // the end so that set-up messages do not count against a test.
  MonsterEvents() {
    PutTable("AppConst", R"({"OfflineTime": 300, "unlockMonsterEventRoomId": 3})");
    std::string scene = "[";
    for (int m = 1; m <= 6; ++m) {
      // Every monster gets its own countdown, 101 to 106, so a test can tell from the time whose
      // row was used to arm an event.
      scene += (m > 1 ? "," : "") + std::string(R"({"ID": )") + std::to_string(m) + R"(, "TouchEventCD": )" +
               std::to_string(100 + m) + "}";
      // The spread is one wide and differs by monster, 40 to 41 for monster 4, which makes the
      // armed power exact and shows which table it came from.
      const std::string d = std::to_string(10 * m), d1 = std::to_string(10 * m + 1);
      PutTable("Monster" + std::to_string(m) + "_1",
               R"([{"ID": 1, "NeedCombatLowe": )" + std::to_string(1000 * m) +
                   R"(, "DownFloating": 0, "UpFloating": 1, "RewardGold": 1, "addRevenue": 1.5},
                   {"ID": 2, "NeedCombatLowe": 5000, "DownFloating": )" +
                   d + R"(, "UpFloating": )" + d1 +
                   R"(, "RewardGold": 2, "addRevenue": 2.5},
                   {"ID": 3, "NeedCombatLowe": 8000, "DownFloating": 0, "UpFloating": 1, "RewardGold": 1, "addRevenue": 4}])");
    }
    PutTable("SceneEvent_1", scene + "]");
    PutTable("Customer_1", R"([{"ID": 1, "abName": "student1"}])");

    // Ownership moves to the asset manager further down; the raw pointer is kept so that Add can
    // still reach the template map.
    auto owned = std::make_unique<testsupport::TemplateLoader>();
    loader = owned.get();
    Add(ReadContent("bundles/Monster_Basic/Monster_Basic.json"));
    for (int m = 1; m <= 6; ++m)
      Add(R"({"name": "monster_)" + std::to_string(m) + R"(", "components": [], "children": [
            {"name": "model", "components": [], "children": [{"name": "UpAndRight", "components": []},
                                                             {"name": "DownAndLeft", "components": []}]}]})");
    Add(R"({"name": "AI_Basic", "components": [{"type": "Tovik.AiStudent_Move"}],
            "children": [{"name": "uiPos", "components": []}]})");
    Add(R"({"name": "student1", "components": []})");
    Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
    Tovik::PoolMgr::Ins()->Init();
    // Two rooms leave the game one short of the unlock, so that StartUp can supply the third.
    AddShop();
    AddShop();
    SetPower(0);
    log.Clear();
  }
  // The loader is destroyed here, and the raw pointer to it must not be used afterwards.
  ~MonsterEvents() override { Tovik::AssetMgr::Ins()->assetLoader.reset(); }

  // Loads one template and files it under its root's name, the key it is later asked for by. A
  // failed assertion leaves this function only, so the constructor carries on with the template
  // absent.
  void Add(const std::string& json) {
    engine::TemplateResult made = engine::LoadTemplate(json, {});
    ASSERT_TRUE(made.root.Resolve()) << json;
    // Templates stay inactive so that AI_Basic, which carries a walker component, is not itself
    // taken for an active walker.
    made.root.Resolve()->SetActive(false);
    loader->templates[made.root.Resolve()->name] = made.root;
  }
  auto& Book() {
    // Bound by reference, so a dictionary made on the next line is stored in the player data and
    // not in a local copy.
    auto& book = Mgr().data->CardDataDic;
    if (!book) book = std::make_shared<std::remove_reference_t<decltype(*book)>>();
    return *book;
  }
  // The player's total power, on a card no monster needs.
  void SetPower(int p) {
    auto card = std::make_shared<Tovik::CardData>();
    card->ID = 9999;
    card->value1 = p;
    // Card 9999 is replaced, not added to, so a second call sets the power instead of raising it.
    Book().InsertOrAssign(9999, card);
  }
  // Ownership is all that matters here, so the card's power is left unset and SetPower keeps
  // control of the total.
  void OwnCard(int id) {
    auto card = std::make_shared<Tovik::CardData>();
    card->ID = id;
    Book().InsertOrAssign(id, card);
  }
  SceneEventMgr& Events() { return *SceneEventMgr::Ins(); }
  // Monster ids start at 1 and list positions at 0, here and in the two accessors below. Those use
  // at, which throws if the holders are not loaded yet.
  SceneMonsterEvent& Event(int monster) { return *(*Mgr().GetScenEventSave(-1))[static_cast<size_t>(monster - 1)]; }
  engine::Object* Holder(int monster) { return Events().Monster.at(static_cast<size_t>(monster - 1)).Resolve(); }
  Tovik::MonsterEventItem* Item(int monster) {
    return Events().MonsterIDList.at(static_cast<size_t>(monster - 1)).Resolve();
  }
  // Ids come in list order, not in the order in which events were armed.
  std::vector<int> Shown() {
    std::vector<int> ids;
    for (const auto& e : *Mgr().GetScenEventSave(-1))
      if (e->isShow) ids.push_back(e->monsterID);
    return ids;
  }
  // Adds the third shop room and then starts the events, so a test that needs a particular saved
  // state has to set it up before this call.
  void StartUp() {
    AddShop();
    Tovik::MallServices::Get().SceneEventMgr_OnStart();
  }
  // Drives the manager directly, so nothing else in the scene advances meanwhile.
  void Steps(int frames) {
    for (int i = 0; i < frames; ++i) Events().Step(kFrame);
  }
  // Reading also empties the log, so a later call reports just what was logged since this one.
  std::vector<std::string> Errors() {
    std::vector<std::string> lines = tasktest::TaskFixture::Errors();
    log.Clear();
    return lines;
  }

  testsupport::TemplateLoader* loader = nullptr;
};

TEST_F(MonsterEvents, NothingBelowThreeShopRoomsAndTheThirdStartsThemWithSixHiddenTaggedHolders) {
  // With two rooms the start must leave the manager paused, which is also what lets the later
  // start do its work.
  Tovik::MallServices::Get().SceneEventMgr_OnStart();
  EXPECT_TRUE(Events().isPause);
  EXPECT_TRUE(Events().Monster.empty()) << "nothing is loaded";

  StartUp();
  EXPECT_FALSE(Events().isPause);
  ASSERT_EQ(Events().Monster.size(), 6u);
  for (int m = 1; m <= 6; ++m) {
    engine::Object* holder = Holder(m);
    ASSERT_NE(holder, nullptr);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(holder->tag, Tovik::TagMgr::GetTag(Tovik::TagType::Monster));
    EXPECT_EQ(holder->transform()->parent(), Events().transform());
    EXPECT_EQ(holder->transform()->GetChild(0)->object()->name, "monster_" + std::to_string(m))
        << "the model is the first child";
    ASSERT_NE(Item(m), nullptr);
    EXPECT_EQ(Item(m)->monsterID, m);
    EXPECT_NE(Item(m)->headUI.Resolve(), nullptr);
    EXPECT_NE(Item(m)->cambat_text.Resolve(), nullptr);
  }
  EXPECT_EQ(Shown(), (std::vector<int>{1, 3, 5})) << "a new list shows 1, 3 and 5";
  EXPECT_EQ(Event(1).cambatCapacity, 1000) << "power 0 is below every row: row 0's lowest power";
  EXPECT_TRUE(Errors().empty());

  Tovik::MallServices::Get().SceneEventMgr_OnStart();
  EXPECT_EQ(Events().Monster.size(), 6u) << "a running manager does not load again";
}

TEST_F(MonsterEvents, WithoutItsCardAMonsterRetriesEvery30SecondsAndWithItStandsOnAFreePoint) {
  StartUp();
  // Six frames are 0.1 s, enough to run out a countdown of 0.05 s and reach the first attempt.
  Event(1).startDownTime = 0.05f;
  Steps(6);
  EXPECT_FLOAT_EQ(Event(1).startDownTime, SceneEventMgr::kRetryTime);
  EXPECT_EQ(Event(1).eventState, EventState::ES_Start);
  // These 1788 frames are 29.8 s of the 30 s wait; the 12 frames after them complete it.
  Steps(60 * 30 - 12);
  EXPECT_LT(Event(1).startDownTime, 1.0f) << "the next try is about 30 s away";
  Steps(12);
  EXPECT_EQ(Event(1).eventState, EventState::ES_Start);
  EXPECT_GT(Event(1).startDownTime, 29.0f) << "tried again, still without the card";

  OwnCard(1001);
  // The card comes in the middle of a wait, so 30.2 s are stepped to be certain that the next
  // attempt falls inside.
  Steps(60 * 30 + 12);
  ASSERT_EQ(Event(1).eventState, EventState::ES_SettlementIng);
  engine::Object* holder = Holder(1);
  EXPECT_TRUE(holder->activeSelf());
  ASSERT_GE(Event(1).posIndex, 0);
  ASSERT_LT(Event(1).posIndex, 6);
  // The saved index is the link between event and scene: the holder must stand at the point it
  // names. The point itself is not fixed, so any of the six is accepted.
  const Tovik::EventMonsterPos point = SceneEventMgr::SpawnPoints()[static_cast<size_t>(Event(1).posIndex)];
  EXPECT_FLOAT_EQ(holder->transform()->localPosition().x, point.pos.x);
  EXPECT_FLOAT_EQ(holder->transform()->localPosition().z, point.pos.z);
  EXPECT_EQ(holder->tag, Tovik::TagMgr::GetTag(Tovik::TagType::Monster));
  EXPECT_TRUE(holder->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(Item(1)->cambatPower, Event(1).cambatCapacity);
}

// Six monsters fill six points, so the sorted indices must be exactly 0 to 5; a shared point would
// show as a repeated number and a gap.
TEST_F(MonsterEvents, PlacedMonstersNeverShareAPoint) {
  StartUp();
  for (int m = 1; m <= 6; ++m) {
    // Monsters 2, 4 and 6 are hidden in a new list and are shown by hand. No cards are given,
    // since the card is checked by the countdown and not by the placing called here.
    Event(m).isShow = true;
    ASSERT_TRUE(Events().CreateSceneEvent(Event(m)));
  }
  std::vector<int> points;
  for (int m = 1; m <= 6; ++m) points.push_back(Event(m).posIndex);
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(MonsterEvents, BeatingThreeArmsFourFromItsOwnTableAndHidesThree) {
  StartUp();
  // Set before the fight ends, because the partner's strength is worked out from the player's
  // power at that moment: 5000 reaches row 1 but not the 8000 of row 2.
  SetPower(5000);
  ASSERT_TRUE(Events().CreateSceneEvent(Event(3)));
  // The win closes the beaten event and arms its partner in the same call, so both can be checked
  // without stepping.
  Events().EventOver(3);
  const SceneMonsterEvent& three = Event(3);
  EXPECT_FALSE(three.isShow);
  EXPECT_EQ(three.eventState, EventState::ES_Over);
  EXPECT_EQ(three.RewardType, 0);
  EXPECT_FALSE(three.isDeath);
  EXPECT_EQ(three.count, 1);
  EXPECT_FALSE(Holder(3)->activeSelf());
  const SceneMonsterEvent& four = Event(4);
  EXPECT_TRUE(four.isShow);
  EXPECT_EQ(four.eventState, EventState::ES_Start);
  EXPECT_FLOAT_EQ(four.startDownTime, 104.0f);
  // Monster 3's own table would have given 5030, so this number also proves whose table was read.
  EXPECT_EQ(four.cambatCapacity, 5040) << "row 1 of Monster4: the power plus its spread of 40";
  // The reward is the RewardGold of the chosen row, which is 2 in row 1 and 1 in the other rows.
  EXPECT_EQ(four.RewardType, 2);
}

// The power is still 0 from the constructor. Monster 2's row 0 asks 2000, and that becomes the
// strength as it stands, without being built on the player's power.
TEST_F(MonsterEvents, APowerBelowEveryRowArmsRowZerosLowestPower) {
  StartUp();
  ASSERT_TRUE(Events().CreateSceneEvent(Event(1)));
  Events().EventOver(1);
  EXPECT_EQ(Event(2).cambatCapacity, 2000);
  EXPECT_EQ(Event(2).RewardType, 1);
  EXPECT_TRUE(Event(2).isShow);
}

TEST_F(MonsterEvents, AStartWithOneShownEventArmsTheTwoWeakestHidden) {
  // The saved list is prepared before StartUp, so the start meets this state instead of a new list
  // with 1, 3 and 5 shown.
  Mgr().GetScenEventSave(-1);
  // Entry 0 belongs to monster 1, which is already shown and so is no candidate despite being the
  // weakest. Among the hidden ones 4 and 6 tie at 100, ahead of 300, 700 and 900.
  const int capacity[6] = {0, 300, 700, 100, 900, 100};
  for (int m = 1; m <= 6; ++m) {
    Event(m).isShow = m == 1;
    Event(m).cambatCapacity = capacity[m - 1];
  }
  StartUp();
  EXPECT_EQ(Shown(), (std::vector<int>{1, 4, 6})) << "the weakest first, the first of equals first";
  EXPECT_FLOAT_EQ(Event(4).startDownTime, 104.0f);
  EXPECT_EQ(Event(6).eventState, EventState::ES_Start);
  // One line is logged for each event armed to get back to three shown, hence two.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"E 事件少于3", "E 事件少于3"}));
}

// Covers a game resumed in the middle of an event: a monster that was standing must come back, and
// a beaten one still marked as shown must be hidden.
TEST_F(MonsterEvents, PresentMonstersArePlacedAgainAndBeatenOnesHiddenAtAStart) {
  Mgr().GetScenEventSave(-1);
  Event(1).eventState = EventState::ES_SettlementIng;
  Event(1).posIndex = 4;
  Event(3).eventState = EventState::ES_Over;
  StartUp();
  EXPECT_TRUE(Holder(1)->activeSelf());
  EXPECT_EQ(Event(1).eventState, EventState::ES_SettlementIng);
  // Any valid point will do, as the monster may be given another place than the saved 4.
  EXPECT_GE(Event(1).posIndex, 0);
  EXPECT_FALSE(Event(3).isShow);
}

TEST_F(MonsterEvents, AnEarlierChapterClosesItsWaitingEventsAndArmsNoPartner) {
  // The existence of chapter 2 turns the chapter being played into an earlier one.
  Mgr().data->chapterData->InsertOrAssign(2, std::make_shared<Tovik::ChapterData>(2));
  Mgr().GetScenEventSave(-1);
  Event(1).eventState = EventState::ES_SettlementIng;
  StartUp();
  // Monsters 3 and 5 are the ones a new list shows as waiting; monster 1 was marked as standing
  // above and is treated differently.
  for (int m : {3, 5}) {
    EXPECT_FALSE(Event(m).isShow);
    EXPECT_EQ(Event(m).eventState, EventState::ES_Over);
  }
  EXPECT_EQ(Shown(), (std::vector<int>{1})) << "the present one stays; none is armed";
  Events().EventOver(1);
  EXPECT_TRUE(Shown().empty()) << "no partner in an earlier chapter";
  EXPECT_EQ(Event(1).RewardType, 0);
}

TEST_F(MonsterEvents, EventOverOutsideTheSixChangesNothing) {
  StartUp();
  // The ids just outside the range at both ends, and a negative one. Errors empties the log, so
  // each pass must find exactly one new line.
  for (int id : {0, 7, -1}) {
    Events().EventOver(id);
    EXPECT_EQ(Errors().size(), 1u) << id;
  }
  EXPECT_EQ(Shown(), (std::vector<int>{1, 3, 5}));
}

TEST_F(MonsterEvents, TheLabelColourFollowsThePlayersPowerAndTheMarkerShowsWhenItIsReached) {
  StartUp();
  SetPower(5000);
  Tovik::MonsterEventItem& item = *Item(1);
  // With a power of 5000 the colour changes above 5000 and again above 6000, each limit still
  // belonging to the milder colour. The marker follows the first limit alone.
  const struct {
    int64_t power;
    const char* colour;
    bool marker;
  } cases[] = {{5000, "#4adf27", true}, {5001, "#ef8b32", false}, {6000, "#ef8b32", false}, {6001, "#ff3f3f", false}};
  for (const auto& c : cases) {
    item.cambatPower = c.power;
    item.SetCambatPower();
    // Fifteen characters cover the opening tag: seven for its start, seven for the colour and one
    // for the closing bracket.
    EXPECT_EQ(item.cambat_text.Resolve()->text.substr(0, 15), std::string("<color=") + c.colour + ">") << c.power;
    EXPECT_EQ(item.headUI.Resolve()->activeSelf(), c.marker) << c.power;
  }
  EXPECT_EQ(item.cambat_text.Resolve()->text, "<color=#ff3f3f>6,001</color>");

  // A card's growth reaches the monsters through the player data.
  SetPower(6001);
  Mgr().Services().SceneEventMgr_CheckCombatPower();
  EXPECT_EQ(item.cambat_text.Resolve()->text, "<color=#4adf27>6,001</color>");
  EXPECT_TRUE(item.headUI.Resolve()->activeSelf());
}

TEST_F(MonsterEvents, TheCustomerPaysByTheLeadingRowsOfItsMonstersTable) {
  const struct {
    int capacity;
    // Monster 2's rows ask 2000, 5000 and 8000. A strength of 0 is below them all and still pays
    // row 0's 1.5, and a limit that is exactly met counts as reached.
    float revenue;
  } cases[] = {{0, 1.5f}, {4999, 1.5f}, {5000, 2.5f}, {7999, 2.5f}, {8000, 4.0f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(Tovik::MonsterEventItem::AddRevenueOf(2, c.capacity), c.revenue) << c.capacity;
}

// What the run's customer watch relies on to list the walkers without a walk
// of the world: each active one is listed by the spawner or is a monster holder.
TEST_F(MonsterEvents, EveryActiveWalkerIsTheSpawnersOrAMonsterHolder) {
  StartUp();
  SetPower(5000);
  for (int m = 1; m <= 3; ++m) {
    Event(m).isShow = true;
    ASSERT_TRUE(Events().CreateSceneEvent(Event(m)));
  }
  Event(1).cambatCapacity = 5000;
  Events().EventOver(1);  // monster 1 leaves as a customer
  std::vector<const Tovik::AiStudent_Move*> listed;
  // References to walkers that no longer exist resolve to null and are skipped.
  for (const engine::Ref<Tovik::AiBase_Move>& ref : Tovik::AIGenerator::Ins()->allAi)
    if (Tovik::AiBase_Move* ai = ref.Resolve()) listed.push_back(engine::detail::As<Tovik::AiStudent_Move>(ai));
  // Counted before the holders are added, so it covers the spawner's walkers alone.
  const size_t customers = listed.size();
  // All six holders are listed, hidden ones included; the check below runs from the active walkers
  // to this list, so surplus entries do no harm.
  for (const engine::Ref<engine::Object>& holder : Events().Monster)
    if (engine::Object* o = holder.Resolve()) listed.push_back(o->GetComponent<Tovik::AiStudent_Move>());
  size_t monsters = 0;
  for (const Tovik::AiStudent_Move* ai : engine::FindAll<Tovik::AiStudent_Move>()) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), ai), listed.end()) << ai->object()->name << " is not listed";
    // A monster's walker is also an AiStudent_Move, so the search returns both kinds and the type
    // tells them apart.
    if (ai->type().IsA(engine::TypeOf<Tovik::AiMonster_Move>())) ++monsters;
  }
  EXPECT_EQ(customers, 1u);
  EXPECT_EQ(monsters, 2u) << "monsters 2 and 3 still stand";
}

TEST_F(MonsterEvents, TheBeatenMonstersCustomerWalksItsPointsListIntoTheFirstShopsQueue) {
  // Short lists near the door, one per walk; the door's walk ends elsewhere.
  Tovik::RoadPathMgr& paths = *Tovik::RoadPathMgr::Ins();
  // Each list has its own x and numbers its points through z, so a walk reveals both its list and
  // its starting index: z 108 is index 8.
  auto list = [](float x, int n) {
    auto points = std::make_shared<std::vector<engine::Vec3>>();
    for (int i = 0; i < n; ++i) points->push_back({x, 1.8f, 100.0f + static_cast<float>(i)});
    return Tovik::RoadPathMgr::Points(points);
  };
  paths.in_otherPosTODoor_Path = list(-10, 13);
  paths.out_fountDoor_Path = list(-5, 4);
  paths.in_parkingTODoor_Path = list(20, 6);
  paths.parking_Remove_Path = list(0, 3);
  paths.in_ShopRoom_Path = list(1, 2);
  // The expected walk by spawn point. Points 0, 2, 3 and 4 join a list part way and follow it to
  // the end, as point 4 does from index 3 of 6; points 1 and 5 take a whole list backwards.
  const std::map<int, std::vector<engine::Vec3>> walks = {
      {0, {{-10, 1.8f, 108}, {-10, 1.8f, 109}, {-10, 1.8f, 110}, {-10, 1.8f, 111}, {-10, 1.8f, 112}}},
      {1, {{-5, 1.8f, 103}, {-5, 1.8f, 102}, {-5, 1.8f, 101}, {-5, 1.8f, 100}}},
      {2, {{-10, 1.8f, 109}, {-10, 1.8f, 110}, {-10, 1.8f, 111}, {-10, 1.8f, 112}}},
      {3, {{-10, 1.8f, 108}, {-10, 1.8f, 109}, {-10, 1.8f, 110}, {-10, 1.8f, 111}, {-10, 1.8f, 112}}},
      {4, {{20, 1.8f, 103}, {20, 1.8f, 104}, {20, 1.8f, 105}}},
      {5, {{0, 1.8f, 102}, {0, 1.8f, 101}, {0, 1.8f, 100}}}};
  StartUp();
  SetPower(5000);
  ASSERT_TRUE(Events().CreateSceneEvent(Event(1)));
  // Point and position are copied before EventOver, which ends the event they belong to.
  const int point = Event(1).posIndex;
  const engine::Vec3 at = Holder(1)->transform()->position();
  // This strength reaches row 1 of the monster's table, which is where the 2.5 checked below comes
  // from.
  Event(1).cambatCapacity = 5000;
  Events().EventOver(1);

  ASSERT_FALSE(Tovik::AIGenerator::Ins()->allAi.empty());
  // The customer made for the beaten monster is the newest entry, so it is at the back.
  Tovik::AiBase_Move* customer = Tovik::AIGenerator::Ins()->allAi.back().Resolve();
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(customer->m_RoleID, 1001) << "dressed as the monster";
  EXPECT_TRUE(customer->isMonster);
  EXPECT_FLOAT_EQ(customer->addRevenue, 2.5f);
  EXPECT_FLOAT_EQ(customer->transform()->position().x, at.x);
  ASSERT_NE(customer->targetLineList, nullptr);
  // The lists are compared by their points, since the walk need not be the same vector as the path
  // it was cut from.
  EXPECT_EQ(*customer->targetLineList, walks.at(point)) << "spawn point " << point;
  EXPECT_FALSE(Item(1)->headUI.Resolve()->activeSelf());

  // The target list may be null between two walks, so it is tested before it is read. The limit of
  // 7200 makes a customer that gets stuck fail the test instead of running on for ever.
  const bool inQueue = engine.RunUntil(
      [&] { return customer->targetLineList && *customer->targetLineList == *paths.in_ShopRoom_Path; }, 60 * 120);
  EXPECT_TRUE(inQueue) << "after its walk it goes from the door into the first shop room";
}

}  // namespace
