/*
 * Turns a short, still press into a tap on a scene object and opens what belongs to it. A press is
 * followed from start to release, then ShootPointRay casts a ray from the main camera and
 * HandleCompareTag acts on the tag of the object hit. The shared flag mouseMoved is the veto: once
 * set, the release does nothing, and the next press decides it anew.
 */
#include "mall/Scene/RaycastMgr.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "framework/GlobalFunction/CarmerMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "mall/Scene/PanelData.hpp"
#include "mall/Scene/PenQuanJewelUI.hpp"
#include "mall/Scene/TagMgr.hpp"
#include "mall/Scene/WaitOpen.hpp"

namespace Tovik {

namespace {

engine::Input* CurrentInput() {
  engine::Engine* running = engine::Engine::Current();
  return running ? &running->input() : nullptr;
}

// 1 to count for "Room_1".."Room_{count}", else 0.
int RoomNumber(const std::string& name, int count) {
  // The whole name has to match, so with a count of 3 "Room_4" gives 0, and callers then open no
  // panel.
  for (int i = 1; i <= count; ++i)
    if (name == "Room_" + std::to_string(i)) return i;
  return 0;
}

// Keeps a press of exactly clickTime a tap when the subtraction of two times rounds slightly
// upwards.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void RaycastMgr::ShowPanel(std::string_view panel, const UIData& data) { UIMgr::Ins()->ShowUI(panel, data); }

void RaycastMgr::Update() {
  if (!engine::UiSystem::Current()) return;
  ShootRay_Touch();
}

void RaycastMgr::ShootRay_Touch() {
  engine::Input* input = CurrentInput();
  if (!input || input->touchCount() == 0) return;
  // Only the first touch is followed; further fingers are ignored.
  const engine::Touch touch = input->GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (input->IsPointerOverUI(touch.fingerId)) {
        // A press that begins on the UI is marked as moved, so its release does not also tap the
        // scene behind it.
        mouseMoved = true;
        return;
      }
      mouseMoved = false;
      enterVec2 = touch.position;
      enterTime = engine::Time::time();
      // The tap test uses this double, because a float loses fractions of a second as the running
      // time grows.
      enterTimeExact_ = engine::Time::timeAsDouble();
      return;
    case engine::TouchPhase::Moved:
      // Measured from where the press began, so a slow drift counts too. Moving back does not
      // clear the flag.
      if (engine::Vec2::Distance(enterVec2, touch.position) > fingerMoveDistance) mouseMoved = true;
      return;
    case engine::TouchPhase::Ended:
      if (!mouseMoved && engine::Time::timeAsDouble() - enterTimeExact_ <= clickTime + kDueTolerance)
        ShootPointRay(touch.position);
      return;
    default:
      return;
  }
}

void RaycastMgr::ShootRay_Mouse() {
  engine::Input* input = CurrentInput();
  if (!input) return;
  // The mouse axes: the pointer's movement of the frame at the usual
  // sensitivity of 0.1 per pixel.
  const engine::Vec2 axis = (input->mousePosition() - lastMouse_) * kMouseAxisPerPixel;
  // Updated on every call, pressed or not, so movement made before a press is not counted as part
  // of it.
  lastMouse_ = input->mousePosition();
  if (input->GetMouseButtonDown(0)) {
    mouseMoved = input->IsPointerOverUI(engine::Input::kMousePointerId);
  } else if (input->GetMouseButton(0)) {
    // Compares the movement since the last call on each axis, not the total distance as the touch
    // path does.
    if (std::fabs(axis.x) >= mouseMoveDistance || std::fabs(axis.y) >= mouseMoveDistance) mouseMoved = true;
  } else if (input->GetMouseButtonUp(0)) {
    if (!mouseMoved) ShootPointRay(input->mousePosition());
  }
}

void RaycastMgr::ShootPointRay(engine::Vec2 inputMousePostion) {
  engine::Camera* cam = CarmerMgr::Ins()->MainCamera();
  if (!cam) return;
  ray = cam->ScreenPointToRay(engine::Vec3{inputMousePostion.x, inputMousePostion.y, 0.0f});
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray, kMaxRayDistance);
  if (!hit) return;
  // Stored in the member because HandleCompareTag reads its target from there. A miss returns
  // earlier and triggers nothing.
  raycastHit = *hit;
  HandleCompareTag();
}

// The first matching tag wins, and an object with none of these tags is ignored.
void RaycastMgr::HandleCompareTag() {
  auto Show = [this](std::string_view panel, const UIData& data = nullptr) { ShowPanel(panel, data); };
  engine::Object* obj = raycastHit.object.Resolve();
  if (!obj) return;
  const std::string& tag = obj->tag;
  const std::string& name = obj->name;
  auto is = [&](TagType t) { return tag == TagMgr::GetTag(t); };
  if (is(TagType::ShopRoom)) {
    // The room index is the object's place among its siblings, so reordering the rooms in the
    // scene changes which panel data a tap opens.
    Show("ClassRoomPanel",
         std::make_shared<ClassRoomPanelData>(static_cast<int32_t>(obj->transform()->GetSiblingIndex())));
  } else if (is(TagType::ToiletsRoom)) {
    Show("ToiletsPanel");
  } else if (is(TagType::vending)) {
    Show("VendingMachinePanel");
  } else if (is(TagType::ParkingLot) || is(TagType::Billboard)) {
    Show("ParkingLotPanel");
  } else if (is(TagType::Monster)) {
    // The hook may be unset, so it is tested before the call; the other MallServices hooks below
    // follow the same pattern.
    const auto part = MallServices::Get().MonsterEventItem_ShowSceneEventsPanel;
    if (part) part(*obj);
  } else if (is(TagType::buildList)) {
    // "buildList2" opens tab 1, "vipRoom" tab 0 and any other name tab 2. An object tagged vipRoom
    // takes the next branch instead and gets tab 1.
    const int tab = name == "buildList2" ? 1 : name == "vipRoom" ? 0 : 2;
    Show("SchoolManagtPanel", std::make_shared<SchoolManagtPanelData>(tab));
  } else if (is(TagType::vipRoom)) {
    Show("SchoolManagtPanel", std::make_shared<SchoolManagtPanelData>(1));
  } else if (is(TagType::WaitOpen)) {
    if (WaitOpen* sign = obj->GetComponent<WaitOpen>()) sign->OnClickWaitOpen();
  } else if (is(TagType::WishHouse)) {
    const auto part = MallServices::Get().WishHouseOpenBtn_OpenWishHouseUI;
    if (part) part();
  } else if (is(TagType::fountain)) {
    PenQuanJewelUI::Ins()->OnClickFountain();
  } else if (is(TagType::vendingUI)) {
    const auto part = MallServices::Get().VendingGoldUI_ReceiveGold;
    if (part) part();
  } else if (is(TagType::PhotoStudio)) {
    Show("PhotoStudioPanel");
  } else if (is(TagType::CashCheck)) {
    if (const int id = RoomNumber(name, 3)) Show("CashCheckPanel", std::make_shared<CashCheckPanelData>(id));
  } else if (is(TagType::promote)) {
    if (const int id = RoomNumber(name, 2)) Show("PromotePanel", std::make_shared<PromotePanelData>(id));
  } else if (is(TagType::liveRoom)) {
    if (const int id = RoomNumber(name, 3)) Show("LiveRoomPanel", std::make_shared<LiveRoomPanelData>(id));
  } else if (is(TagType::T_Stage)) {
    Show("TStagePanel");
  }
}

ENGINE_COMPONENT_DEFINE(RaycastMgr, engine::Component, "Tovik")

}  // namespace Tovik
