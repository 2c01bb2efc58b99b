/*
 * Sends touches and mouse clicks through the engine's input and checks what the tap dispatcher
 * makes of them. A tap casts a ray from the camera to a tagged box at the screen centre; the tag,
 * and for some tags the object's name, decides which panel opens or which service is called. The
 * dispatcher used here records panel names instead of opening them. The same scene also serves to
 * check how world points map onto the label layer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MallFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "mall/MallServices.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/RaycastMgr.hpp"
#include "mall/Scene/ScreenToWorldMgr.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"

namespace malltest {
namespace {

using Tovik::TagMgr;
using Tovik::TagType;

// A tap dispatcher that notes the panels it opens, with their argument.
class NotingRaycastMgr : public Tovik::RaycastMgr {
 public:
  // Filled in order of opening; Touch and click clear it before each gesture.
  std::vector<std::string> opened;

 protected:
  // Does not call the base, so no real panel is opened. The cast that fits the data adds its
  // number, as in "ClassRoomPanel 2"; null data or another type leaves the bare name.
  void ShowPanel(std::string_view panel, const UIData& data) override {
    std::string note(panel);
    if (auto* d = dynamic_cast<Tovik::ClassRoomPanelData*>(data.get())) note += " " + std::to_string(d->index);
    if (auto* d = dynamic_cast<Tovik::SchoolManagtPanelData*>(data.get())) note += " " + std::to_string(d->index);
    if (auto* d = dynamic_cast<Tovik::CashCheckPanelData*>(data.get())) note += " " + std::to_string(d->ID);
    if (auto* d = dynamic_cast<Tovik::LiveRoomPanelData*>(data.get())) note += " " + std::to_string(d->ID);
    if (auto* d = dynamic_cast<Tovik::PromotePanelData*>(data.get())) note += " " + std::to_string(d->ID);
    opened.push_back(note);
  }
};
ENGINE_COMPONENT(NotingRaycastMgr, Tovik::RaycastMgr, "malltest")

TEST(TagMgr, TagsAreTheValueNamesInOrder) {
  const auto tags = TagMgr::ConverTagToArray();
  EXPECT_EQ(tags.front(), "StartTag");
  EXPECT_EQ(tags[3], "WaitOpen");
  EXPECT_EQ(tags[11], "fountain");
  EXPECT_EQ(tags[20], "Monster");
  EXPECT_EQ(tags.back(), "EndTag");
  EXPECT_EQ(TagMgr::GetTag(TagType::vendingUI), "vendingUI");
  // A value past the end of the enum gives an empty tag and does not read out of range.
  EXPECT_EQ(TagMgr::GetTag(static_cast<TagType>(40)), "");
}

// A camera 30 units above the ground looking down, a UI button in the
// screen's lower-left corner and the tap dispatcher.
class SceneTaps : public MallFixture {
 protected:
  SceneTaps() : ui(engine, engine.input()) {
    engine::Object* cam = engine::Object::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // Half the screen's height is 10 units, which makes 64 px a unit on the 1280 px high screen.
    camera->orthographicSize = 10.0f;
    cam->transform()->SetPosition({0.0f, 30.0f, 0.0f});
    cam->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});
    engine::Object* canvas = engine::Object::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Object* button = engine::Object::Create<engine::RectTransform>("Button", canvas->transform());
    auto* rect = button->GetComponent<engine::RectTransform>();
    // Anchors and pivot at zero pin the button to the corner, where it covers 0 to 100 px both
    // ways. A touch at (50, 50) hits it, and the centre stays clear.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetSizeDelta({100.0f, 100.0f});
    button->AddComponent<engine::Image>();
    taps = engine::Object::Create("RaycastMgr")->AddComponent<NotingRaycastMgr>();
    Run(1);
  }

  // A box on the ground under the screen centre, tagged and named.
  engine::Object* Target(TagType tag, const std::string& name, engine::Transform* parent = nullptr,
                         float height = 0.0f) {
    engine::Object* obj = engine::Object::Create(name, parent);
    obj->tag = TagMgr::GetTag(tag);
    obj->transform()->SetPosition({0.0f, height, 0.0f});
    // The box reaches 1 unit, or 64 px, to each side of the centre, so the small moves in the
    // tests below still end over it.
    obj->AddComponent<engine::BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
    return obj;
  }

  // Begins a touch at `from`, holds it `frames` frames, moving to `via` on
  // the way, and ends it at `to` (the centre unless given).
  std::vector<std::string> Touch(int frames, engine::Vec2 from = kCentre, std::optional<engine::Vec2> via = {},
                                 engine::Vec2 to = kCentre) {
    NotingRaycastMgr* t = taps.Resolve();
    t->opened.clear();
    engine.input().TouchBegin(0, from);
    Run(1);
    if (via) {
      engine.input().TouchMove(0, *via);
      // The frame in between lets the dispatcher see the detour before the finger is back.
      Run(1);
      --frames;
      engine.input().TouchMove(0, to);
    }
    Run(frames - 1);
    engine.input().TouchEnd(0, to);
    Run(1);
    return t->opened;
  }
  std::vector<std::string> Tap() { return Touch(1); }

  static constexpr engine::Vec2 kCentre{360.0f, 640.0f};
  engine::UiSystem ui;
  engine::Ref<NotingRaycastMgr> taps;
};

using Opened = std::vector<std::string>;

TEST_F(SceneTaps, EachTagOpensItsWindowByName) {
  struct Case {
    TagType tag;
    const char* name;
    Opened opened;
  };
  // An empty list means the tap does nothing. For cash check, promote and live room the number
  // comes from the name, and one out of range opens nothing: Room_3 works for cash check but not
  // for promote. For buildList the names buildList2 and vipRoom lead to 1 and 0, and the plain
  // name to 2.
  const Case cases[] = {
      {TagType::ToiletsRoom, "wc", {"ToiletsPanel"}},
      {TagType::vending, "vending", {"VendingMachinePanel"}},
      {TagType::ParkingLot, "lot", {"ParkingLotPanel"}},
      {TagType::Billboard, "board", {"ParkingLotPanel"}},
      {TagType::buildList, "buildList2", {"SchoolManagtPanel 1"}},
      {TagType::buildList, "vipRoom", {"SchoolManagtPanel 0"}},
      {TagType::buildList, "buildList", {"SchoolManagtPanel 2"}},
      {TagType::vipRoom, "vip", {"SchoolManagtPanel 1"}},
      {TagType::PhotoStudio, "photo", {"PhotoStudioPanel"}},
      {TagType::CashCheck, "Room_3", {"CashCheckPanel 3"}},
      {TagType::CashCheck, "Room_4", {}},
      {TagType::promote, "Room_2", {"PromotePanel 2"}},
      {TagType::promote, "Room_3", {}},
      {TagType::liveRoom, "Room_1", {"LiveRoomPanel 1"}},
      {TagType::liveRoom, "Room_4", {}},
      {TagType::T_Stage, "stage", {"TStagePanel"}},
      {TagType::magicTree, "tree", {}},
      {TagType::office, "office", {}},
  };
  for (const Case& c : cases) {
    engine::Object* obj = Target(c.tag, c.name);
    EXPECT_EQ(Tap(), c.opened) << TagMgr::GetTag(c.tag) << " " << c.name;
    // All targets stand on the same spot, so one left behind could catch the ray meant for the
    // next.
    engine::DestroyImmediate(obj);
  }
}

TEST_F(SceneTaps, AShopRoomOpensItsPanelWithItsSiblingIndex) {
  engine::Object* parent = engine::Object::Create("ClassRoomMgr");
  // Two siblings come first, so the tapped room has index 2. The index comes from the hierarchy,
  // as all three share one name.
  for (int i = 0; i < 2; ++i) engine::Object::Create("Room", parent->transform());
  Target(TagType::ShopRoom, "Room", parent->transform());
  EXPECT_EQ(Tap(), Opened{"ClassRoomPanel 2"});
}

TEST_F(SceneTaps, TheSeamPartsAndTheSignActOnTheirTaps) {
  std::vector<std::string> calls;
  Tovik::MallServices& parts = Tovik::MallServices::Get();
  // The services are shared by the whole program, and the handlers set here refer to the local
  // `calls`. The copy is put back at the end, before `calls` is gone.
  const Tovik::MallServices saved = parts;
  parts.MonsterEventItem_ShowSceneEventsPanel = [&](engine::Object& o) { calls.push_back("monster " + o.name); };
  parts.WishHouseOpenBtn_OpenWishHouseUI = [&] { calls.push_back("wish house"); };
  parts.VendingGoldUI_ReceiveGold = [&] { calls.push_back("coins"); };
  for (auto [tag, name] : {std::pair{TagType::Monster, "m1"}, std::pair{TagType::WishHouse, "wish"},
                           std::pair{TagType::vendingUI, "pile"}}) {
    engine::Object* obj = Target(tag, name);
    // These tags go to a service, so no panel may be noted.
    EXPECT_EQ(Tap(), Opened{});
    engine::DestroyImmediate(obj);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"monster m1", "wish house", "coins"}));

  // A sign of a room kind with its action set acts; without one, nothing.
  engine::Object* signObj = Target(TagType::WaitOpen, "WaitOpen");
  auto* sign = signObj->AddComponent<Tovik::WaitOpen>();
  sign->m_tagType = TagType::ShopRoom;
  sign->m_buildIndex = 3;
  sign->m_id = 4;
  // The first tap finds no callback and does nothing. The second, with it set, passes the build
  // index and then the id.
  Tap();
  sign->RoomUnLockCallBack = [&](int index, int id) {
    calls.push_back("sign " + std::to_string(index) + " " + std::to_string(id));
  };
  Tap();
  // The object's tag is still WaitOpen, but the sign's own type is no longer a room kind, so the
  // callback stays silent although it is set.
  sign->m_tagType = TagType::WishHouse;
  Tap();
  EXPECT_EQ(calls.back(), "sign 3 4");
  // Three service calls and one from the sign: of its three taps only the middle one counted.
  EXPECT_EQ(calls.size(), 4u);
  parts = saved;
}

TEST_F(SceneTaps, OnlyAShortStillTouchOffTheUiIsATap) {
  Target(TagType::vending, "vending");
  const Opened panel{"VendingMachinePanel"};
  // At 60 frames a second, 90 frames are 1.5 s. Both limits include their end value: 1.5 s and 20
  // px still count as a tap.
  EXPECT_EQ(Touch(90), panel) << "held 1.5 s";
  EXPECT_EQ(Touch(96), Opened{}) << "held 1.6 s";
  EXPECT_EQ(Touch(5, kCentre, engine::Vec2{380.0f, 640.0f}), panel) << "moved 20 px";
  // The finger ends where it began, so the farthest move during the touch must count, not the
  // distance between start and end.
  EXPECT_EQ(Touch(5, kCentre, engine::Vec2{381.0f, 640.0f}), Opened{}) << "moved 21 px and back";
  // The touch ends over the target, yet having begun on the UI rules it out.
  EXPECT_EQ(Touch(5, engine::Vec2{50.0f, 50.0f}, std::nullopt, kCentre), Opened{}) << "began on the button";
  // Game time: at time scale 0.5 a press of 2.9 s of frames is 1.45 s of game time.
  engine::Time::SetTimeScale(0.5f);
  EXPECT_EQ(Touch(174), panel);
}

// The mouse form: a press released without moving is a tap, at any length.
TEST_F(SceneTaps, AStillMouseClickIsATapWhateverItsLength) {
  Target(TagType::T_Stage, "stage");
  NotingRaycastMgr* t = taps.Resolve();
  auto click = [&](engine::Vec2 from, engine::Vec2 to, int frames) {
    t->opened.clear();
    engine.input().MouseMove(from);
    Run(1);
    // Called by hand once after every frame, so the dispatcher sees the press, each held frame and
    // the release one after another.
    t->ShootRay_Mouse();
    engine.input().MouseDown(0, from);
    Run(1);
    t->ShootRay_Mouse();
    for (int i = 0; i < frames; ++i) {
      // The pointer moves only in the last held frame, so the move is seen while the button is
      // still down and the release adds none.
      engine.input().MouseMove(i + 1 == frames ? to : from);
      Run(1);
      t->ShootRay_Mouse();
    }
    engine.input().MouseUp(0, to);
    Run(1);
    t->ShootRay_Mouse();
    return t->opened;
  };
  EXPECT_EQ(click(kCentre, kCentre, 300), Opened{"TStagePanel"}) << "five seconds, still";
  EXPECT_EQ(click(kCentre, engine::Vec2{360.0f, 641.0f}, 3), Opened{}) << "moved a pixel: 0.1 of an axis";
}

TEST_F(SceneTaps, TheRayReachesOneHundredUnits) {
  // The ray starts on the near plane, 0.3 below the camera at y = 30: the box top at -69 is
  // 98.7 units away, at -70.5 it is 100.2.
  engine::Object* near = Target(TagType::vending, "vending", nullptr, -70.0f);
  EXPECT_EQ(Tap(), Opened{"VendingMachinePanel"});
  near->transform()->SetPosition({0.0f, -71.5f, 0.0f});
  EXPECT_EQ(Tap(), Opened{});
}

// Labels float over the customers: a world point's place on the label layer,
// and the layer's scale against the reference zoom.
TEST_F(SceneTaps, WorldPointsMapOntoTheLabelLayer) {
  engine::Object* layerObj = engine::Object::Find("Canvas");
  engine::Object* mgrObj = engine::Object::Create("ScreenToWorldMgr");
  // Kept inactive until the layer is assigned, because the manager looks up the layer's rect when
  // it starts; the check below confirms that it found it.
  mgrObj->SetActive(false);
  auto* mgr = mgrObj->AddComponent<Tovik::ScreenToWorldMgr>();
  mgr->FollowParentTrans = layerObj->transform();
  mgrObj->SetActive(true);
  ASSERT_TRUE(mgr->FollowParentRectTrans.Resolve());
  // 10 units of half height over 640 px: 64 px a unit, from the screen centre.
  const engine::Vec2 at = mgr->GetUILocalPostion({5.0f, 0.0f, -2.0f});
  // 5 units to the right are 5 * 64 = 320 px. The camera looks down, so world z becomes the
  // label's y: -2 * 64 = -128.
  EXPECT_NEAR(at.x, 320.0f, 1e-3f);
  EXPECT_NEAR(at.y, -128.0f, 1e-3f);
  mgr->SetScale();
  // 17.25 / 10 = 1.725. Zooming in makes the size smaller and the labels larger.
  EXPECT_FLOAT_EQ(mgr->cameraRate, 11.5f * 1.5f / 10.0f);
  EXPECT_FLOAT_EQ(layerObj->transform()->localScale().x, mgr->cameraRate);
  engine::Object* label = engine::Object::Create("label");
  label->transform()->SetPosition({3.0f, 4.0f, 5.0f});
  mgr->AddChild(label->transform(), true);
  EXPECT_EQ(label->transform()->parent(), layerObj->transform());
  // The label's earlier position is dropped: it starts at the layer's origin and not at (3, 4, 5).
  EXPECT_EQ(label->transform()->localPosition(), engine::Vec3::zero);

  // Without a main camera: the origin.
  engine::DestroyImmediate(engine::Object::Find("Main Camera"));
  EXPECT_EQ(mgr->GetUILocalPostion({5.0f, 0.0f, 0.0f}), engine::Vec2{});
}

}  // namespace
}  // namespace malltest
