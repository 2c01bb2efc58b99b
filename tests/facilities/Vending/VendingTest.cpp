/*
 * Runs the vending machine on a small built mall, covering both its income and its customers. The
 * fixture installs an asset loader and tables, sets up a save with the machine built, and makes
 * the scene objects through MakeMachine, which tests call again after changing the save. Income
 * tests run frames and read the pile in the save and the badge that shows it. Customer tests send
 * one customer through the manager, finish each walk with Arrive and compare the next walk with
 * the points of the path, the queue or the mall's roads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/base/Log.hpp"
#include "engine/nrbf/Nrbf.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "facilities/Facing.hpp"
#include "facilities/Vending/VendingGoldUI.hpp"
#include "facilities/Vending/VendingLevelMgr.hpp"
#include "facilities/Vending/VendingMachine.hpp"
#include "facilities/Vending/VendingMgr.hpp"
#include "facilities/Vending/VendingPath.hpp"
#include "facilities/Vending/VendingQueue.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using engine::Vec3;
using Tovik::RoomState;
using Tovik::RoomType;
using Tovik::VendingQueue;

// Templates, and the game objects made from them on load.
class BadgeAssets : public TemplateAssets {
 public:
  // A missing template gives null instead of an instance, which is how a test can take the badge
  // away by erasing its template.
  engine::Transform* LoadGameobj(std::string_view name) override {
    engine::Object* t = LoadObjPfefab(name);
    return t ? engine::Instantiate(t)->transform() : nullptr;
  }
};

const Vec3 kVendingAt(-40, 0, 20);

// The real machine on the builder mall, with 5 built shop rooms and the
// machine built (ShopIncome 50); its use takes 3 s and a tick 10 s.
class VendingTest : public LiveMallFixture {
 protected:
  // The order matters: the loader, the templates, the tables and the save are all in place before
  // MakeMachine, whose manager Init reads them. AssetMgr owns the loader after the move, so the
  // plain pointer is taken first and stays only for adding and erasing templates.
  VendingTest() {
    auto owned = std::make_unique<BadgeAssets>();
    assets = owned.get();
    Tovik::AssetMgr::Ins()->assetLoader = std::move(owned);
    PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100, "vendingTime": 3, "vendingIncomeTime": 10})");
    PutTable("VendingMachine", R"([{"ID": 1}])");
    engine::Object* badge = assets->Add("VendingGoldUI");
    badge->AddComponent<Tovik::VendingGoldUI>();
    assets->Add("vending");
    BuildMall({RoomType::vending});
    SetShopRooms(5);
    SetVending(true);
    Save()->ShopIncome = 50;
    MakeMachine();
  }

  // The scene's machine objects (a reload makes them again).
  void MakeMachine() {
    // The old objects go at once, not at the end of a frame, so the old manager and views are gone
    // before their successors are made.
    if (engine::Object* old = mgr_.Resolve()) engine::DestroyImmediate(old);
    if (engine::Object* old = views_.Resolve()) engine::DestroyImmediate(old);
    engine::Object* views = engine::Object::Create("VendingLevelMgr");
    engine::Object::Create("view", views->transform())->AddComponent<Tovik::VendingLevelCol>();
    views->AddComponent<Tovik::VendingLevelMgr>();
    engine::Object* mgr = engine::Object::Create("VendingMgr");
    const testmall::RoomObjects parts = testmall::MakeRoomObjects("Machine", mgr->transform(), kVendingAt, 2);
    // The third check point stands at z 20 - 8 = 12. The queue looks these points up by name, so
    // the name has to match.
    engine::Object::Create("LineCheck3", parts.queue)->transform()->SetPosition(kVendingAt + Vec3(0, 0, -8));
    // A second exit-seat point beside the builder's one.
    engine::Object::Create("exitSit1", parts.path->Find("ExitSitPoints"))
        ->transform()
        ->SetPosition(kVendingAt + Vec3(0.5f, 0, 1));
    parts.queue->object()->AddComponent<VendingQueue>();
    parts.path->object()->AddComponent<Tovik::VendingPath>();
    parts.room->object()->AddComponent<Tovik::VendingMachine>();
    mgr_ = mgr;
    views_ = views;
    // Init comes last, when the views, the queue, the path and the room component all exist.
    mgr->AddComponent<Tovik::VendingMgr>()->Init();
  }
  // A save's trip through the file format, then the chapter made again.
  void SaveAndReload() {
    // The data is replaced by what was read back, so the rebuilt machine can only know what the
    // file format kept. The badge is destroyed separately, since MakeMachine removes only the
    // manager and the views.
    auto read = engine::nrbf::Deserialize<Tovik::PlayerData>(engine::nrbf::Serialize(Data()));
    ASSERT_TRUE(read) << read.error;
    Tovik::PlayerDataMgr::Ins()->data = read.value;
    if (Tovik::VendingGoldUI* badge = Badge()) engine::DestroyImmediate(badge->object());
    MakeMachine();
  }

  Tovik::SaveRef<Tovik::VendingMachineSave> Save() { return Tovik::PlayerDataMgr::Ins()->GetVendingMachineData(-1); }
  Tovik::VendingMgr& Mgr() { return *Tovik::VendingMgr::Ins(); }
  Tovik::VendingMachine& Machine() { return *Mgr().room.Resolve(); }
  Tovik::VendingPath& Path() { return *static_cast<Tovik::VendingPath*>(Machine().GetPath()); }
  VendingQueue& Queue() { return *static_cast<VendingQueue*>(Machine().GetQueueLine(0)); }
  Tovik::VendingGoldUI* Badge() { return Mgr().goldUI.Resolve(); }
  bool BadgeShown() { return Badge() && Badge()->object()->activeSelf(); }
  // Only the count is raised; no customer stands at the machine, and the flags of the single
  // places stay as they were.
  void TakeBothPlaces() { Path().CurAiCount = Path().maxAiCount; }
  std::vector<Vec3> Nodes(const std::vector<engine::Ref<engine::Transform>>& nodes) {
    std::vector<Vec3> out;
    for (const auto& n : nodes) out.push_back(n.Resolve()->position());
    return out;
  }
  std::vector<Vec3> ExitPoints() { return *Path().ExitDoorPosArr; }
  std::vector<Vec3> ShopRoom4Out() { return *mall->Roads().out_ShopRoom_Path; }

  // Refs and not plain pointers, so MakeMachine can ask whether the earlier objects still exist;
  // on the first call both resolve to null.
  engine::Ref<engine::Object> mgr_, views_;
};

TEST_F(VendingTest, StartsLockedBelowFiveShopRoomsElseOpenExactlyWithASave) {
  // The number of shop rooms is judged before the save: with 4 rooms even a saved machine starts
  // locked. From 5 rooms on, the save alone decides between waiting and open.
  struct {
    int shops;
    bool saved;
    RoomState state;
  } const cases[] = {
      {4, false, RoomState::_lock},
      {4, true, RoomState::_lock},
      {5, false, RoomState::_waitUnlock},
      {5, true, RoomState::_open},
  };
  for (const auto& c : cases) {
    SetShopRooms(c.shops);
    SetVending(c.saved);
    MakeMachine();
    EXPECT_EQ(Machine().roomState, c.state) << c.shops << " " << c.saved;
    EXPECT_EQ(Machine().roomType, RoomType::vending);
    // The view and the badge follow the save and not the room's state, so the locked case with a
    // save shows both.
    EXPECT_EQ(views_.Resolve()->transform()->GetChild(0)->object()->activeSelf(), c.saved) << c.shops;
    // The model is made once under the view's child 0.
    EXPECT_EQ(views_.Resolve()->transform()->GetChild(0)->GetChild(0)->childCount(), 1u);
    EXPECT_EQ(Badge() != nullptr, c.saved);
    EXPECT_EQ(Tovik::RoomKinds::Get(RoomType::vending)->GetRoom(0), &Machine());
  }
}

TEST_F(VendingTest, TicksPileTheIncomeDroppingTheExcessAndSurviveASaveAndReload) {
  EXPECT_FALSE(BadgeShown());  // an empty pile hides it
  // 25 s hold two ticks of 10 s, so the pile is 2 * 50 = 100. The third tick has run for 5 s and
  // has 5 s left, which is the value the save must carry over the reload.
  Run(25 * 60);
  EXPECT_EQ(Save()->ShopSavedIncome, BigInteger(100));
  EXPECT_NEAR(Save()->incomeDownTime, 5.0f, 0.05f);
  EXPECT_TRUE(BadgeShown());
  SaveAndReload();
  EXPECT_EQ(Save()->ShopSavedIncome, BigInteger(100));
  EXPECT_NEAR(Save()->incomeDownTime, 5.0f, 0.05f);
  EXPECT_TRUE(BadgeShown());
  // The 5 s left over from before the reload, plus 2 spare frames, complete the third tick: 100 +
  // 50 = 150. A timer restarted at 10 s would still show 100.
  Run(5 * 60 + 2);
  EXPECT_EQ(Save()->ShopSavedIncome, BigInteger(150));
}

TEST_F(VendingTest, TheSkillBonusAnswerIsPiledWhenInstalled) {
  // The service's answer takes the place of the save's ShopIncome for the tick: the pile is 7,
  // neither 50 nor 57.
  Tovik::MallServices::Get().SkillBonusMgr_GetVendingRevenue = [] { return BigInteger(7); };
  Run(10 * 60 + 2);
  EXPECT_EQ(Save()->ShopSavedIncome, BigInteger(7));
}

TEST_F(VendingTest, ATapPaysThePileAndHidesTheBadgeAnEmptyOneOnlyHides) {
  Save()->ShopSavedIncome = 100;
  // The machine is made again so that it starts with the pile of 100 and shows its badge from the
  // beginning.
  MakeMachine();
  ASSERT_TRUE(BadgeShown());
  const BigInteger before = Gold();
  Tovik::MallServices::Get().VendingGoldUI_ReceiveGold();
  EXPECT_EQ(Gold(), before + BigInteger(100));
  EXPECT_EQ(Save()->ShopSavedIncome, BigInteger(0));
  EXPECT_FALSE(BadgeShown());
  // The badge is forced on over an empty pile to reach the second case: the tap pays nothing but
  // still hides it.
  Badge()->object()->SetActive(true);
  Tovik::MallServices::Get().VendingGoldUI_ReceiveGold();
  EXPECT_EQ(Gold(), before + BigInteger(100));
  EXPECT_FALSE(BadgeShown());
}

TEST_F(VendingTest, OpeningDuringPlayPutsTheBadgeAtTheUnlockPointAndReloadingAtTheChaptersPlace) {
  SetVending(false);
  MakeMachine();
  EXPECT_EQ(Badge(), nullptr);
  Run(20 * 60);  // no save: no ticks
  // The save has to exist before its income can be set, and both come before UnlockRoom, which
  // makes the badge for the machine just built.
  Tovik::PlayerDataMgr::Ins()->UnlocVendingMachineSave(-1);
  Save()->ShopIncome = 50;
  Mgr().UnlockRoom();
  EXPECT_EQ(Machine().roomState, RoomState::_open);
  ASSERT_NE(Badge(), nullptr);
  EXPECT_EQ(Badge()->transform()->position(), Vec3(-7, 2, -12.56f));
  // A second unlock keeps the badge it has.
  Tovik::VendingGoldUI* first = Badge();
  Mgr().UnlockRoom();
  EXPECT_EQ(Badge(), first);
  Run(10 * 60 + 2);
  EXPECT_GT(Save()->ShopSavedIncome, BigInteger(0));
  // From here on the badge is placed by the other rule: a machine found open in the save takes the
  // position listed for its chapter, not the unlock point used during play.
  SaveAndReload();
  // Without a chapter root the chapter's place is a world position.
  EXPECT_EQ(Badge()->transform()->localPosition(), *Tovik::VendingMgr::BadgeLocalPosition(1));
  // A chapter without a listed position gives null, which is why the function returns a pointer.
  EXPECT_EQ(Tovik::VendingMgr::BadgeLocalPosition(3), nullptr);
}

TEST_F(VendingTest, WithoutItsBadgeTheMachineLosesNoIncome) {
  assets->templates.erase("VendingGoldUI");
  MakeMachine();
  EXPECT_EQ(Badge(), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "VendingGoldUI"));
  // One whole tick without a badge must still reach the save, since the pile lives there and not
  // in the badge.
  Run(10 * 60 + 2);
  EXPECT_EQ(Save()->ShopSavedIncome, BigInteger(50));
  assets->Add("VendingGoldUI")->AddComponent<Tovik::VendingGoldUI>();
  // With the template back, the badge shows at once, because the pile of 50 is already waiting.
  MakeMachine();
  EXPECT_TRUE(BadgeShown());
}

TEST_F(VendingTest, TheCheckPointIsTheNearerOfTheFirstTwoUnlessTheThirdIsNearer) {
  struct {
    float c, d, e;
    VendingQueue::CheckPoint at;
  } const cases[] = {
      {1, 2, 5, VendingQueue::CheckPoint::LineCheck},
      {2, 1, 5, VendingQueue::CheckPoint::LineCheck2},
      {2, 2, 5, VendingQueue::CheckPoint::LineCheck2},  // a tie: the second
      {3, 4, 2, VendingQueue::CheckPoint::LineCheck3},
      {3, 4, 3, VendingQueue::CheckPoint::LineCheck3},  // the third unless the nearer is strictly nearer
  };
  // The smaller of the first two numbers is found, then held against the third. In the row 3, 4, 2
  // the smaller is 3, which is not below 2, so the third point is chosen.
  for (const auto& c : cases) EXPECT_EQ(VendingQueue::Choose(c.c, c.d, c.e), c.at) << c.c << " " << c.d << " " << c.e;
}

TEST_F(VendingTest, AMachineFullOnArrivalSendsHimOnFromTheCheckPointHeReached) {
  for (const char* at : {"LineCheck", "LineCheck2", "LineCheck3"}) {
    // The round before left the count at its maximum, so it is cleared; otherwise this customer
    // would be turned away before walking to a check point.
    Path().CurAiCount = 0;
    const Vec3 check = Queue().transform()->Find(at)->position();
    // Starting 0.2 from the point under test makes it the nearest, so the choice falls on it.
    Tovik::AiBase_Move* ai = NewAi(check + Vec3(0, 0, -0.2f));
    Mgr().CheckQueueLine(0, ai);
    EXPECT_EQ(Walk(ai), std::vector<Vec3>{check}) << at;
    // The places fill after he was sent but before he arrives, so the refusal comes from the
    // second look taken at the check point.
    TakeBothPlaces();
    ASSERT_TRUE(testmall::Arrive(*ai));
    EXPECT_EQ(ai->inRoomType, RoomType::vending);
    // From the third point he leaves by the fifth class room's way to door 2, and the shared check
    // below does not apply.
    if (std::string(at) == "LineCheck3") {
      EXPECT_EQ(Walk(ai), Nodes(mall->Roads().classRoom5ToDoor2_Exit));
      continue;
    }
    if (std::string(at) == "LineCheck2") {
      // From the second point he first walks back to the line's main check point, and only there
      // joins the usual way out.
      EXPECT_EQ(Walk(ai), std::vector<Vec3>{Queue().GetLineCheckPoint()});
      ASSERT_TRUE(testmall::Arrive(*ai));
    }
    EXPECT_EQ(Walk(ai), ShopRoom4Out()) << at;
  }
}

TEST_F(VendingTest, AUseTakesAPlaceForItsTimeAndFreesItAsTheExitWalkStarts) {
  Tovik::AiBase_Move* ai = NewAi(Queue().GetLineCheckPoint());
  Mgr().CheckQueueLine(0, ai);
  ASSERT_TRUE(testmall::Arrive(*ai));  // the check point
  // The place is counted from the check point on, before he has walked through the door, so a
  // later customer already finds one place fewer.
  EXPECT_EQ(Path().CurAiCount, 1);
  ASSERT_TRUE(testmall::Arrive(*ai));  // the door points
  const int place = ai->queueIndex;
  ASSERT_EQ(place, 0);
  EXPECT_EQ(Walk(ai), (std::vector<Vec3>{Path().EnterSitPosArr[0], Path().sitPosArr[0].Resolve()->position()}));
  ASSERT_TRUE(testmall::Arrive(*ai));
  EXPECT_TRUE(FacesUp(*ai));
  // 2 of the 3 s have passed, so he must still hold the place. The next 65 frames bring the total
  // to 185, just past the 180 he needs.
  Run(2 * 60);
  EXPECT_EQ(Path().CurAiCount, 1);  // still at the machine
  Run(1 * 60 + 5);
  // The way out starts at the exit point belonging to his own place and then follows the exit
  // points all customers share.
  std::vector<Vec3> out{Path().ExitSitPosArr[0]};
  for (const Vec3& p : ExitPoints()) out.push_back(p);
  EXPECT_EQ(Walk(ai), out);
  EXPECT_EQ(Path().CurAiCount, 0);
  // Both records are released together: the count of customers and the flag that lets the next one
  // take place 0.
  EXPECT_TRUE(Path().isCanComeIn[0]);
  ASSERT_TRUE(testmall::Arrive(*ai));
  EXPECT_EQ(Walk(ai), ShopRoom4Out());
}

TEST_F(VendingTest, APromotedCustomerWalksStraightToHisPlaceOrThePastTheExitPointsWhenFull) {
  Tovik::AiBase_Move* ai = NewAi(Queue().GetLineCheckPoint());
  ai->SetClassRoomIndex(8);
  ai->SetPromote(true);
  ASSERT_TRUE(Mgr().EnterDoor(0, ai));
  ASSERT_TRUE(testmall::Arrive(*ai));  // the door points
  // He goes to the place directly, without the enter point that an ordinary customer passes first.
  EXPECT_EQ(Walk(ai), std::vector<Vec3>{Path().sitPosArr[0].Resolve()->position()});

  Tovik::AiBase_Move* late = NewAi(Queue().GetLineCheckPoint());
  late->SetClassRoomIndex(8);
  late->SetPromote(true);
  TakeBothPlaces();
  // EnterDoor only reports that no place is free and leaves him where he is; the caller then uses
  // CheckQueueLine to send him on.
  EXPECT_FALSE(Mgr().EnterDoor(0, late));
  Mgr().CheckQueueLine(0, late);
  EXPECT_EQ(Walk(late), ExitPoints());
  ASSERT_TRUE(testmall::Arrive(*late));
  EXPECT_EQ(late->inRoomType, RoomType::vending);
  EXPECT_EQ(Walk(late), ShopRoom4Out());
}

TEST_F(VendingTest, PassingByOnlyThePhotoStudiosCustomersWalkTheExitPointsFirst) {
  // The machine is full before either customer is sent, so neither walks to a check point; each is
  // sent past it at once.
  TakeBothPlaces();
  for (RoomType from : {RoomType::ShopRoom, RoomType::PhotoStudio}) {
    Tovik::AiBase_Move* ai = NewAi();
    ai->SetRoomType(from);
    Mgr().CheckQueueLine(0, ai);
    EXPECT_EQ(ai->inRoomType, RoomType::vending);
    // His extra walk along the exit points has to be finished first; after it both customers share
    // the same way out.
    if (from == RoomType::PhotoStudio) {
      EXPECT_EQ(Walk(ai), ExitPoints());
      ASSERT_TRUE(testmall::Arrive(*ai));
    }
    EXPECT_EQ(Walk(ai), ShopRoom4Out()) << static_cast<int>(from);
  }
}

}  // namespace
}  // namespace malltest
