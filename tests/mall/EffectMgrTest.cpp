/*
 * Checks the effects that EffectMgr plays: money and mood pop-ups, bursts at scene anchors, and
 * the camera moves that go with them. Templates are pooled under their names first; a test then
 * triggers an effect, runs frames if the camera has to travel, and reads the spawned positions,
 * the camera position and the save. The spawn lists keep growing within a test, so the loops
 * compare against a count taken before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Scene/EffectPrefab.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "support/mall/MallBuilder.hpp"

namespace malltest {
namespace {

using Tovik::CamToTrans;
using Tovik::EffectMgr;
using Tovik::RoomType;

class SceneEffects : public SceneFixture {
 protected:
  // The two pop-up templates need an EffectPrefab whose text and canvas group are wired, as Popup
  // reads both. The burst templates are only looked at by position.
  SceneEffects() {
    for (const char* name : {"MoneyPool_Eff", "Mood_Eff"}) {
      engine::Object* popup = Pooled(name);
      auto* prefab = popup->AddComponent<Tovik::EffectPrefab>();
      engine::Object* text = engine::Object::Create("Text", popup->transform());
      prefab->money_Text = text->AddComponent<engine::Text>();
      prefab->Text_CGroup = text->AddComponent<engine::CanvasGroup>();
    }
    Pooled("room_eff");
    Pooled(EffectMgr::kBurst);
  }
  Tovik::PlayerDataMgr& Pd() { return *Tovik::PlayerDataMgr::Ins(); }
  // The pop-up spawned last of a template: its text and alpha.
  std::pair<std::string, float> Popup(const std::string& name) {
    // Call this only after a pop-up of that name was spawned: neither the lookup nor the last list
    // entry is checked.
    const auto* pool = Tovik::PoolMgr::Ins()->poolItemDic.Find(name);
    const auto* prefab = pool->spwanedList.back().Resolve()->object()->GetComponent<Tovik::EffectPrefab>();
    return {prefab->money_Text.Resolve()->text, prefab->Text_CGroup.Resolve()->alpha};
  }
  // Uses at, so a missing anchor point throws instead of reading past the list.
  engine::Vec3 PointAt(const std::vector<engine::Ref<engine::Transform>>& list, size_t i) {
    return list.at(i).Resolve()->position();
  }
  // The camera does not stop on the anchor itself, so the expected position comes from the same
  // conversion the game code offers.
  engine::Vec3 PanelTarget(const engine::Ref<engine::Transform>& t) {
    return Tovik::GlobalFunction::Ins()->GetCameraMovePos2(t.Resolve());
  }
};

TEST_F(SceneEffects, ASalePaysOnceAndShowsPlusItsAmount) {
  engine::Object* head = engine::Object::Create("uiPos");
  head->transform()->SetPosition({4.0f, 2.0f, 6.0f});
  const engine::BigInteger before = Pd().GetGold(-1);
  Effects().PlayShoppingGoldEff(0, head->transform(), engine::BigInteger(12345));
  EXPECT_EQ(Pd().GetGold(-1), before + engine::BigInteger(12345));
  EXPECT_EQ(Popup("MoneyPool_Eff"), (std::pair<std::string, float>{"+12,345", 1.0f}));
  EXPECT_EQ(Spawned("MoneyPool_Eff"), std::vector<engine::Vec3>{head->transform()->position()});

  // Zero mood still spawns a pop-up, but with empty text and alpha 0. The final sum of mood + 3
  // shows that the zero call added nothing.
  const int mood = Pd().GetMood(-1);
  Effects().PlayMoodEff(0, head->transform());
  EXPECT_EQ(Popup("Mood_Eff"), (std::pair<std::string, float>{"", 0.0f}));
  Effects().PlayMoodEff(3, head->transform());
  EXPECT_EQ(Popup("Mood_Eff"), (std::pair<std::string, float>{"+3", 1.0f}));
  EXPECT_EQ(Pd().GetMood(-1), mood + 3);
}

// The unlock: the blocker, the glide, then the burst at the sign and the
// unlock of the room type the camera kind maps to.
TEST_F(SceneEffects, TheUnlockSequenceEndsInTheRoomsUnlock) {
  testmall::MallBuilder mall;
  // One camera kind with the room kind that is watched and the calls it should get. framesToBurst
  // 0 means that the burst comes within the call itself. The door row expects an empty list, so it
  // checks that no unlock reaches the shop rooms.
  struct Case {
    CamToTrans kind;
    int index;
    RoomType type;
    std::vector<std::string> unlocked;
    int framesToBurst;
  };
  const Case cases[] = {
      {CamToTrans::CamTo_Toilets, 0, RoomType::Wc, {"UnlockRoom 0"}, 30},
      {CamToTrans::CamTo_ShopRoom, 1, RoomType::ShopRoom, {"UnlockRoom 1"}, 30},
      {CamToTrans::CamTo_Live, 0, RoomType::liveRoom, {"UnlockRoom 0"}, 30},
      {CamToTrans::CamTo_Door, 0, RoomType::ShopRoom, {}, 0},
  };
  engine::Object* sign = engine::Object::Create("WaitOpen");
  sign->transform()->SetPosition({7.0f, 1.0f, 3.0f});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // Empties the spies so that calls left over from an earlier row are not counted for this one.
    for (RoomType t : {RoomType::Wc, RoomType::ShopRoom, RoomType::liveRoom}) mall.Kind(t).Take();
    const size_t bursts = Spawned("room_eff").size();
    log.Clear();
    Effects().PlayUnlockRoomEff(c.index, 99, c.kind, sign);
    // The request for the blocker is visible only through the error that names the panel, which is
    // why the log is cleared just before.
    EXPECT_TRUE(log.ContainsSubstring(engine::LogType::Error, "CoveringPanel")) << "the blocker is asked for";
    if (c.framesToBurst > 0) {
      // Stops one frame short to show that neither the burst nor the unlock comes early; the next
      // frame has to bring both.
      Run(c.framesToBurst - 1);
      EXPECT_EQ(Spawned("room_eff").size(), bursts);
      EXPECT_TRUE(mall.Kind(c.type).Take().empty());
      Run(1);
    }
    ASSERT_EQ(Spawned("room_eff").size(), bursts + 1);
    EXPECT_EQ(Spawned("room_eff").back(), sign->transform()->position());
    EXPECT_EQ(mall.Kind(c.type).Take(), c.unlocked);
  }
}

TEST_F(SceneEffects, AShopRoomLevelUpBurstsOnItsStageEveryTenLevels) {
  // ShopRoomID is one above the room index: ID 1 is room 0, whose chairs change at 1, 10 and 20,
  // and ID 2 is room 1, whose chairs change at 1 and 30.
  PutTable("ClassRoomBasic_1", R"([{"ShopRoomID": 1, "ChairChangeLv": [1, 10, 20]},
                                   {"ShopRoomID": 2, "ChairChangeLv": [1, 30]}])");
  Tovik::ClassRoomSave save;
  // Two seats in use, which is why the seats helper expects bursts on the first two chair points.
  save.CurSitCount = 2;
  struct Case {
    int room;
    int level;
    std::vector<engine::Vec3> bursts;
    std::optional<engine::Vec3> focus;
  };
  const auto& a = Anchors();
  // The stage is the level divided by ten: level 20 bursts on the two points of stage 2.
  const auto stage = [&](int room, int s) {
    const auto& pts = a.ShopRoomArr[room][s];
    return std::vector<engine::Vec3>{PointAt(pts, 0), PointAt(pts, 1)};
  };
  const auto seats = [&](int room) {
    return std::vector<engine::Vec3>{PointAt(a.ShopRoomChairList[room], 0), PointAt(a.ShopRoomChairList[room], 1)};
  };
  auto concat = [](std::vector<engine::Vec3> x, const std::vector<engine::Vec3>& y) {
    x.insert(x.end(), y.begin(), y.end());
    return x;
  };
  // Room 1 at level 20 bursts on its stage alone, as 20 is not among its chair levels, and level
  // 25 is no multiple of ten. Room 0 at level 10 meets both conditions, so the stage points come
  // first and the seat points after them.
  const Case cases[] = {
      {1, 20, stage(1, 2), PanelTarget(a.upShopRoomLookArr[1][2])},
      {1, 25, {}, std::nullopt},
      {1, 30, {}, std::nullopt},  // no stage-3 target: stop
      {0, 10, concat(stage(0, 1), seats(0)), PanelTarget(a.upShopRoomLookArr[0][1])},
      {0, 20, concat(stage(0, 2), seats(0)), PanelTarget(a.upShopRoomLookArr[0][2])},  // three entries: [2] too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const size_t before = Spawned(EffectMgr::kBurst).size();
    const engine::Vec3 camBefore = CamPos();
    save.roomLevel = c.level;
    Effects().UpShopRoomEff(c.room, save);
    Run(20);
    const auto all = Spawned(EffectMgr::kBurst);
    // Compares only the bursts added by this row, in order.
    EXPECT_EQ(std::vector<engine::Vec3>(all.begin() + static_cast<long>(before), all.end()), c.bursts);
    // A finished glide may be off by a rounding error, but where no move is due the camera must
    // not have changed at all.
    if (c.focus)
      EXPECT_TRUE((CamPos() - *c.focus).magnitude() < 1e-3f);
    else
      EXPECT_EQ(CamPos(), camBefore);
  }
}

TEST_F(SceneEffects, SeatAndItemEffectsStayWithinTheirPoints) {
  const auto& a = Anchors();
  Effects().UnlockRoomSitEff(0, 4);  // three seat points
  Effects().UnlockRoomSitEff(9, 1);  // no tenth room
  EXPECT_TRUE(Spawned(EffectMgr::kBurst).empty());
  // The seat number counts from 1 while the room is an index: seat 3 of room 2 bursts at chair
  // point 2. That is also why seat 4 above lies beyond the three points.
  Effects().UnlockRoomSitEff(2, 3);
  EXPECT_EQ(Spawned(EffectMgr::kBurst), std::vector<engine::Vec3>{PointAt(a.ShopRoomChairList[2], 2)});

  Tovik::PhotoStudioSave photo;
  photo.roomLevel = 100;
  Effects().UpPhotoStudioEff(photo);
  EXPECT_EQ(Spawned(EffectMgr::kBurst).size(), 1u) << "level 100 plays nothing";

  // Toilet items 2 and 4 burst on every point of their slot; others on the open stalls only.
  Tovik::ToiletSave wc;
  wc.Level = std::make_shared<engine::nrbf::Array<int32_t>>(std::initializer_list<int32_t>{2, 1, 1, 1, 1});
  Effects().UnlockWcProb(2, wc);
  // From 1 to 4 is three bursts, one for each point of the slot. Item 3 then adds only two,
  // matching the leading 2 in Level.
  EXPECT_EQ(Spawned(EffectMgr::kBurst).size(), 4u);
  Effects().UnlockWcProb(3, wc);
  EXPECT_EQ(Spawned(EffectMgr::kBurst).size(), 6u);
  Effects().UnlockWcProb(1, wc);  // the time level is no model change
  EXPECT_EQ(Spawned(EffectMgr::kBurst).size(), 6u);
}

TEST_F(SceneEffects, TheSpaceKeyFocusesTheTestPointInTheDevelopmentModelOnly) {
  // Release is tried first, while the camera still stands at its start, so that any movement would
  // show.
  const engine::Vec3 home = CamPos();
  auto settings = std::make_unique<Tovik::GameConfig>();
  settings->gameModel = Tovik::GameModel::Release;
  Tovik::GameConfig::SetGameSetting(std::move(settings));
  engine.input().KeyDown(engine::KeyCode::Space);
  Run(30);
  EXPECT_EQ(CamPos(), home);
  // Released before the second try so that the next KeyDown counts as a new press.
  engine.input().KeyUp(engine::KeyCode::Space);
  auto debug = std::make_unique<Tovik::GameConfig>();
  debug->gameModel = Tovik::GameModel::Debug;
  Tovik::GameConfig::SetGameSetting(std::move(debug));
  engine.input().KeyDown(engine::KeyCode::Space);
  Run(30);
  EXPECT_TRUE((CamPos() - PanelTarget(Anchors().testPos)).magnitude() < 1e-3f);
}

}  // namespace
}  // namespace malltest
