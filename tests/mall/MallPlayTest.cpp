/*
 * Plays one whole visit through a mall of real rooms and checks the route, the income and that
 * nothing is left behind. The fixture creates saves and rooms, then registers a NotingKind in
 * front of each kind's real manager, so that each call to CheckQueueLine through the registry is
 * written to sentTo before it is carried out. Some services are replaced by fixed revenues, which
 * lets the expected gold be worked out by hand. The test sends a single walker in, runs the engine
 * until he has gone, and then looks at the rooms and the pools.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LiveMallFixture.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Component/AutoHide.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/CashCheck/CashCheck.hpp"
#include "mall/LiveRooms/LiveRoom.hpp"
#include "mall/Rooms/QueueLineBase.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomPathBase.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/EffectPrefab.hpp"
#include "mall/ShopRooms/ClassRoom.hpp"
#include "mall/ShopRooms/ClassRoomMgr.hpp"
#include "mall/ShopRooms/ClassRoomPath.hpp"
#include "mall/ShopRooms/ClassRoomQueue.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {
namespace {

using engine::BigInteger;
using Tovik::RoomType;

// A real kind's manager that notes where customers are sent.
class NotingKind : public Tovik::RoomKindMgr {
 public:
  // The real manager is not owned and the list is held by reference, so both must outlive the
  // calls made through this object.
  NotingKind(Tovik::RoomKindMgr* real, std::string name, std::vector<std::string>& calls)
      : real_(real), name_(std::move(name)), calls_(calls) {}
  // This call and the others below go straight to the real manager; CheckQueueLine alone leaves a
  // note.
  void Init() override { real_->Init(); }
  bool MoveTo_Room(int index, Tovik::AiBase_Move* ai) override { return real_->MoveTo_Room(index, ai); }
  void CheckQueueLine(int index, Tovik::AiBase_Move* ai) override {
    // Noted before the real call, so if that call sends the customer on at once, the entries still
    // stand in the order of the visit.
    calls_.push_back(name_ + " " + std::to_string(index));
    real_->CheckQueueLine(index, ai);
  }
  void Prepare_OutRoom(int index) override { real_->Prepare_OutRoom(index); }
  void UnlockRoom(int index) override { real_->UnlockRoom(index); }
  void UpdateRoomLevel(int index) override { real_->UpdateRoomLevel(index); }
  void UnlockRoomSit(int index) override { real_->UnlockRoomSit(index); }
  void SetWaitOpen(int index) override { real_->SetWaitOpen(index); }
  Tovik::RoomBase* GetRoom(int index) override { return real_->GetRoom(index); }

 private:
  Tovik::RoomKindMgr* real_;
  std::string name_;
  std::vector<std::string>& calls_;
};

// The builder mall with five shop rooms (ids 1-5, one seat, 3 s), the four
// counters (counter 0 saved) and live room 0 (two beds, 5 s), all real.
class MallPlayTest : public LiveMallFixture {
 protected:
  MallPlayTest() {
    // Tables are written before the rooms are made, so that rooms which read them during their
    // setup find these rows.
    PutTable("CashCheckUpgrade", R"([{"ID": 1, "index": 0}, {"ID": 2, "index": 1}, {"ID": 3, "index": 2},
      {"ID": 4, "index": 3}])");
    PutTable("LiveRoomBase_1", R"([{"LiveRoomID": 1, "MaxSeatCount": 6, "changeSitTimelv": [1, 5, 10]}])");
    // The success bubbles of the five shops and the live room, none of them rolled.
    PutTable("EvaluationSystem_1", R"([{"ID": 17}, {"ID": 19}, {"ID": 21}, {"ID": 23}, {"ID": 25}, {"ID": 41}])");
    PutTable("ClassRoomBasic_1", R"([{"ShopRoomID": 1}, {"ShopRoomID": 2}, {"ShopRoomID": 3}, {"ShopRoomID": 4},
      {"ShopRoomID": 5}])");
    // The effect lives for one second, which the test has to wait out before it counts what is
    // still in use.
    assets->Add("roomupgrade_eff_N")->AddComponent<Tovik::AutoDespawn>()->DespawnTime = 1.0f;
    // Every sale shows its pop-up, which goes back to its pool as the packed one does.
    engine::Object* popup = assets->Add("MoneyPool_Eff");
    popup->AddComponent<Tovik::EffectPrefab>();
    popup->AddComponent<Tovik::AutoDespawn>()->DespawnTime = 1.5f;
    BuildMall({RoomType::ShopRoom, RoomType::CashCheck, RoomType::liveRoom});
    auto shops = std::make_shared<engine::nrbf::List<Tovik::SaveRef<Tovik::ClassRoomSave>>>();
    engine::Object* shopMgr = engine::Object::Create("ClassRoomMgr");
    for (int i = 0; i < 5; ++i) {
      auto save = std::make_shared<Tovik::ClassRoomSave>();
      // Ids start at 1 while room indices start at 0, so the entry "ShopRoom 0" in sentTo means
      // the shop with id 1.
      save->id = i + 1;
      save->roomLevel = 1;
      save->CurSitCount = 1;
      save->curTime = 3;
      shops->push_back(save);
      // The rooms stand in a row, 10 apart: x is 0, 10, 20, 30 and 40, with z at 40.
      const testmall::RoomObjects parts =
          testmall::MakeRoomObjects("ShopRoom_" + std::to_string(i), shopMgr->transform(), {10.0f * i, 0, 40}, 3);
      parts.queue->object()->AddComponent<Tovik::ClassRoomQueue>();
      parts.path->object()->AddComponent<Tovik::ClassRoomPath>();
      parts.room->object()->AddComponent<Tovik::ClassRoom>();
    }
    Tovik::PlayerDataMgr::Ins()->GetChapterData(-1)->classRoomSave = shops;
    // Init comes after the saves are in the chapter data and the five room objects hang under the
    // manager, so both are there when it runs.
    shopMgr->AddComponent<Tovik::ClassRoomMgr>()->Init();
    MakeCounters(1);
    MakeLiveRooms(1, 6, {2});
    for (auto [type, name] : {std::pair{RoomType::ShopRoom, "ShopRoom"},
                              {RoomType::CashCheck, "CashCheck"},
                              {RoomType::liveRoom, "liveRoom"}}) {
      // The registered manager is fetched before the wrapper is registered; in the other order the
      // wrapper would get itself as the real one and call itself without end.
      noting.push_back(std::make_unique<NotingKind>(Tovik::RoomKinds::Get(type), name, sentTo));
      // The raw pointer stays valid when the vector grows, because only the unique_ptr moves and
      // not the object it owns.
      NotingKind* raw = noting.back().get();
      Tovik::RoomKinds::Register(type, [raw] { return raw; });
    }
    // Starts from the saved services, so those not set below stay as they were.
    Tovik::MallServices s = savedServices;
    // Revenue grows with the id, so a shop that is skipped or paid twice changes the total by its
    // own amount.
    s.SkillBonusMgr_GetShopRoomRevenue = [](int id) { return BigInteger(1000 * id); };
    s.SkillBonusMgr_GetShoppingProb = [](int) { return 100.0f; };
    s.SkillBonusMgr_GetLiveRoomRevenue = [](int) { return BigInteger(12345); };
    Tovik::MallServices::Get() = s;
  }

  // Every room of the three kinds: nobody listed, every seat free.
  void ExpectEmpty() {
    // Collects ten rooms, five shops, four counters and one live room, to put them all through the
    // same checks.
    std::vector<Tovik::RoomBase*> all;
    for (int i = 0; i < 5; ++i) all.push_back(Tovik::ClassRoomMgr::Ins()->Room(i));
    for (int i = 0; i < 4; ++i) all.push_back(&Counter(i));
    all.push_back(&Live(0));
    for (Tovik::RoomBase* r : all) {
      const Tovik::RoomPathBase* path = r->GetPath();
      EXPECT_TRUE(path->GetAllCustomer().empty()) << r->object()->name;
      EXPECT_EQ(path->CurAiCount, 0) << r->object()->name;
      for (bool free : path->GetCanComeInList()) EXPECT_TRUE(free) << r->object()->name;
      // Entries of the queue array that do not resolve are skipped, so a room without a given line
      // still passes.
      for (const auto& line : r->queueLineArr)
        if (const Tovik::QueueLineBase* q = line.Resolve()) {
          EXPECT_TRUE(q->GetInQueueLineAiList().empty()) << r->object()->name;
        }
    }
  }

  testmall::KeptKinds kept;
  std::vector<std::unique_ptr<NotingKind>> noting;
  std::vector<std::string> sentTo;
};

TEST_F(MallPlayTest, AWalkerVisitsTheFiveShopsCounterThreeAndTheLiveRoomThenLeaves) {
  SetSkill(Tovik::TechType::skill4, 10);
  Tovik::RoadPathMgr& roads = mall->Roads();
  Tovik::AiBase_Move* ai = NewAi(roads.in_ShopRoom_Path->front());
  Tovik::AIGenerator::Ins()->allAi.emplace_back(ai);  // as the spawner registers him, who ends his visit
  ai->sourceType = Tovik::SourceType::walk;
  ai->superTourist = true;
  // The gold is compared as a difference, so the amount the new game starts with does not matter.
  const BigInteger before = Gold();
  roads.Door_To_ShopRoom1(ai);
  // The last point of the removal path is where the visit counts as finished.
  const engine::Vec3 gone = roads.parking_Remove_Path->back();
  int seconds = 0;
  for (; seconds < 900; ++seconds) {
    // Sixty frames are counted as one second, so the loop gives him at most 900 seconds. State and
    // place are tested together, because stop alone does not say where he stands.
    Run(60);
    if (ai->GetAiState() == Tovik::AiState::stop && engine::Vec3::Distance(ai->transform()->position(), gone) < 0.1f)
      break;
  }
  // The counter reaches 900 only if the loop ran out without the break. It is an ASSERT because
  // the checks below make sense only after he has left.
  ASSERT_LT(seconds, 900) << "he never left: " << testing::PrintToString(sentTo) << " at "
                          << ai->transform()->position().x << "," << ai->transform()->position().z << " state "
                          << static_cast<int>(ai->GetAiState()) << " " << log.Describe();
  EXPECT_EQ(sentTo, (std::vector<std::string>{"ShopRoom 0", "ShopRoom 1", "ShopRoom 2", "ShopRoom 3", "ShopRoom 4",
                                              "CashCheck 3", "liveRoom 0"}));
  // A super tourist with 10 % skill 4: shop room k pays 1000 k x 2 x 1.100 = 2200 k, so 33000 for
  // rooms 1-5; the live room 12345 x 2 = 24690, x 1.100 = 27159. The counter serves nobody.
  EXPECT_EQ((Gold() - before).ToString(), "60159");
  // The actor still holds the kind of the last room he visited, even after he has walked out of
  // the mall.
  EXPECT_EQ(ai->inRoomType, RoomType::liveRoom);
  ExpectEmpty();
  // 120 frames are two seconds, longer than the one second of the room effect and the 1.5 seconds
  // of the money pop-up.
  Run(120);  // the last body-part effect's second
  for (const auto& [name, pool] : Tovik::PoolMgr::Ins()->poolItemDic) {
    size_t out = 0;
    // The list can hold references whose object is gone, so only those that still resolve count as
    // being out.
    for (const auto& t : pool.spwanedList) out += t.Resolve() ? 1 : 0;
    EXPECT_EQ(out, 0u) << name;
    if (name == "roomupgrade_eff_N") {
      EXPECT_EQ(pool.dispawnedQue.size(), 2u);  // room 3's two parts at once; reused after
    }
  }
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Describe();
}

}  // namespace
}  // namespace malltest
