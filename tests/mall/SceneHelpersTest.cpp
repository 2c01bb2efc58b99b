// The speed-up marker and the money sound's room list.
#include <gtest/gtest.h>

#include "MallFixture.hpp"
#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"
#include "mall/Scene/WordUIMgr.hpp"

namespace malltest {
namespace {

class SceneHelpers : public MallFixture {
 protected:
  // The marker object is assigned before OnInit and hangs under the component's object, so
  // destroying that object removes both.
  Tovik::SpeedUpUI* MakeMarker() {
    engine::Object* obj = engine::Object::Create("SpeedUpUI");
    auto* speed = obj->AddComponent<Tovik::SpeedUpUI>();
    speed->ui_obj = engine::Object::Create("Marker", obj->transform());
    speed->OnInit();
    return speed;
  }
  // The manager's SetGold takes a change, not a total, so the difference to the present amount is
  // passed: going from 1000 to 999 passes -1.
  void SetGold(int64_t gold) {
    Tovik::PlayerDataMgr* mgr = Tovik::PlayerDataMgr::Ins();
    mgr->SetGold(engine::BigInteger(gold) - mgr->GetGold(-1), false);
  }
};

TEST_F(SceneHelpers, TheMarkerShowsWhileTheNextLevelIsAffordable) {
  // The price itself is enough: at level 1, 100 gold shows the marker and 99 does not. At level 3
  // even 1000000 does not show it.
  struct Case {
    int level;
    int64_t gold;
    bool shown;
  } cases[] = {{1, 99, false}, {1, 100, true}, {2, 1000, true}, {2, 999, false}, {3, 1000000, false}};
  for (const Case& k : cases) {
    Tovik::PlayerDataMgr::Ins()->GetCustomerFlowSave(-1)->lv = k.level;
    SetGold(k.gold);
    Tovik::SpeedUpUI* speed = MakeMarker();
    Run(1);
    EXPECT_FALSE(speed->ui_obj.Resolve()->activeSelf());  // the first check comes after 1 s
    // One frame after creation the marker is hidden even in the affordable cases; 60 more frames
    // carry it past the one-second check.
    Run(60);
    EXPECT_EQ(speed->ui_obj.Resolve()->activeSelf(), k.shown) << k.level << " " << k.gold;
    engine::DestroyImmediate(speed->object());
  }
}

TEST_F(SceneHelpers, AShopRoomWithoutASourcePlaysNothing) {
  engine::Object* obj = engine::Object::Create("MusicSup");
  auto* music = obj->AddComponent<Tovik::MusicSup>();
  auto* source = engine::Object::Create("shop1")->AddComponent<engine::AudioSource>();
  music->SceneASList.push_back(source);
  // The list holds a single source, so shopRoom2 has none. The call must neither log an error nor
  // fall back on the source of another room.
  music->Play3DEffect(Tovik::RoomId::shopRoom2);
  EXPECT_TRUE(log.Entries().empty()) << log.Describe();
  EXPECT_FALSE(source->clip.Resolve());
}

}  // namespace
}  // namespace malltest
