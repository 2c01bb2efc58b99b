/*
 * Drives the wish house through its cycle of counting down, letting the plane arrive and offering
 * the gift. Start arms a short delay, after which AgainComputeTime either shows the gift straight
 * away or sets isBeginDownTime. While that flag is set, Update recomputes the remaining time each
 * frame, and at zero it starts the plane's arrival and the landing timer that finally shows the
 * gift. A tap on the offered gift opens the window and hands it this house; once the reward is
 * taken, the window calls AgainComputeTime and PlaneComein, which begins the cycle again.
 */
#include "ui/hud/WishHouseOpenBtn.hpp"

#include <climits>
#include <cstdio>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Animation.hpp"
#include "engine/media/SkeletonGraphic.hpp"
#include "engine/scene/Find.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Tips/TipsMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "ui/hud/HangUpPanel.hpp"
#include "ui/hud/WishHousePanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// The loaded house gets its countdown and gift; the tap reaches the one in
// the scene (none: nothing).
const bool kInstalled = [] {
  MallServices& mall = MallServices::Get();
  // Attaching twice to the same object is harmless, because an existing component is kept.
  mall.WishHouseOpenBtn_Attach = [](engine::Object& house) {
    if (!house.GetComponent<WishHouseOpenBtn>()) house.AddComponent<WishHouseOpenBtn>();
  };
  mall.WishHouseOpenBtn_OpenWishHouseUI = [] {
    if (WishHouseOpenBtn* house = engine::FindFirst<WishHouseOpenBtn>()) house->OpenWishHouseUI();
  };
  return true;
}();

// Accepts a null parent and returns null for a missing child, so calls can be nested without
// checks between them.
engine::Transform* Child(engine::Transform* t, size_t i) { return t && t->childCount() > i ? t->GetChild(i) : nullptr; }

engine::Animator* AnimatorOn(engine::Transform* t) {
  return t ? t->object()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

// Hours are not split off: 65 gives "01:05" and 6000 gives "100:00". Zero and negative values both
// give "00:00".
std::string WishHouseOpenBtn::DownTimeText(int seconds) {
  if (seconds <= 0) return "00:00";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
  return buf;
}

// The hook is shared, so the house that woke last is the one it reaches.
void WishHouseOpenBtn::Awake() {
  const engine::Ref<WishHouseOpenBtn> self(this);
  // A gone house's hook does nothing.
  HangUpPanel::WishHouseTimeCompute = [self] {
    if (WishHouseOpenBtn* house = self.Resolve()) house->TimeCompute();
  };
}

// References that already resolve are kept. The countdown object must be found before its text,
// because the text is searched for below it.
void WishHouseOpenBtn::Start() {
  // The scene hangs the countdown below the house after both are made.
  if (!gift_obj.Resolve())
    if (engine::Transform* t = transform()->Find(kGiftName)) gift_obj = t->object();
  if (!downTime_obj.Resolve())
    if (engine::Transform* t = transform()->Find(kCountdownName)) downTime_obj = t->object();
  if (!downTime_Text.Resolve())
    if (engine::Object* o = downTime_obj.Resolve()) downTime_Text = o->GetComponentInChildren<engine::Text>(true);
  transform()->SetLocalPosition(kit::CurChapter() == 2 ? engine::Vec3{1.82f, 0, 0.56f} : engine::Vec3{0, 0, 0});
  firstCompute_ = kFirstCompute;
}

void WishHouseOpenBtn::Update() {
  const float dt = engine::Time::deltaTime();
  // Both timers fire once, on the frame that takes them below zero; from then on the negative
  // value fails the outer check. With 0.5 s and frames of 0.2 s that is the third frame.
  if (firstCompute_ >= 0) {
    firstCompute_ -= dt;
    if (firstCompute_ < 0) AgainComputeTime();
  }
  if (landing_ >= 0) {
    landing_ -= dt;
    if (landing_ < 0) {
      if (engine::Animator* model = modelAnim.Resolve()) model->SetTrigger("stop");
      kit::SetShown(gift_obj, true);
    }
  }
  if (!isBeginDownTime) return;
  TimeCompute();
  // TimeCompute may have destroyed this object, so that is checked before anything else is
  // touched.
  if (IsPendingDestroy() || downTime > 0) return;
  // Cleared so that the arrival starts once and not on each later frame.
  isBeginDownTime = false;
  MakePlane();
  if (engine::Animator* model = modelAnim.Resolve()) model->Play("flight");
  if (engine::Animator* p = planeAnim.Resolve()) p->Play("plane_comein");
  // The timer starts even when no plane could be made, so the gift still appears.
  landing_ = kLandingTime;
}

// A house without a countdown text removes its whole object, so callers that go on working
// afterwards check IsPendingDestroy.
void WishHouseOpenBtn::TimeCompute() {
  if (!downTime_Text.Resolve()) {
    engine::Destroy(object());
    return;
  }
  const int elapsed = TimeHelp::TimeDuration(TimeHelp::Now(), PlayerDataMgr::Ins()->GetLastWishTime(-1), INT_MAX);
  const int cd = Const_DataGetter::Data().WishHouseCD;
  // Never negative: with a cool-down of 600, 540 elapsed seconds leave 60, and 700 leave 0.
  downTime = elapsed >= cd ? 0 : cd - elapsed;
  RefreshText();
}

void WishHouseOpenBtn::RefreshText() {
  // Recomputed every frame, formatted only when the second shown changes.
  if (downTime != shownDownTime_) {
    kit::SetText(downTime_Text.Resolve(), DownTimeText(downTime));
    shownDownTime_ = downTime;
  }
  // This only ever hides the countdown; AgainComputeTime is what shows it.
  if (downTime <= 0) kit::SetShown(downTime_obj, false);
}

void WishHouseOpenBtn::AgainComputeTime() {
  kit::SetText(downTime_Text.Resolve(), " ");
  // downTime is never negative, so -1 forces RefreshText to replace the blank text just set, even
  // if the seconds are unchanged.
  shownDownTime_ = -1;
  TimeCompute();
  if (IsPendingDestroy()) return;
  if (downTime <= 0) {
    // Only a newly made plane is put into the idle pose; one that is already there keeps its
    // current animation.
    if (!plane.Resolve() && MakePlane())
      if (engine::Animator* p = planeAnim.Resolve()) p->Play("plane_idle");
    kit::SetShown(gift_obj, true);
    kit::SetShown(downTime_obj, false);
  } else {
    isBeginDownTime = true;
    kit::SetShown(downTime_obj, true);
    kit::SetShown(gift_obj, false);
  }
}

bool WishHouseOpenBtn::MakePlane() {
  if (plane.Resolve()) return true;
  const int chapter = kit::CurChapter();
  if (chapter != 1 && chapter != 2) {
    engine::Log::Error("章节待处理");
    return false;
  }
  engine::Transform* made = AssetMgr::Ins()->LoadGameobj(chapter == 2 ? "airplane2" : "airplane1");
  if (!made) return false;
  made->SetParent(transform(), false);
  plane = made->object();
  // The two prefabs differ in depth: for chapter 2 the plane's animator sits on the first child,
  // otherwise on the root. The model's animator is on the first grandchild in both.
  planeAnim = AnimatorOn(chapter == 2 ? Child(made, 0) : made);
  modelAnim = AnimatorOn(Child(Child(made, 0), 0));
  return true;
}

// Called by the window when the reward is taken, and does nothing if no plane was made.
void WishHouseOpenBtn::PlaneComein() {
  if (!plane.Resolve()) return;
  if (engine::Animator* model = modelAnim.Resolve()) model->Play("start");
  if (engine::Animator* p = planeAnim.Resolve()) p->Play("plane_out");
}

void WishHouseOpenBtn::OpenWishHouseUI() {
  if (downTime > 0) {
    TipsMgr::Ins()->OpenTips(TipsType::WishHouseCDing, std::to_string(downTime));
    return;
  }
  engine::Object* gift = gift_obj.Resolve();
  // During the landing downTime is already 0 while the gift is still hidden, so the gift's active
  // state decides whether the window may open.
  if (!gift || !gift->activeSelf()) return;
  UIMgr::Ins()->ShowUI<WishHousePanel>();
  if (WishHousePanel* panel = UIMgr::Ins()->GetUIByAllUIDic<WishHousePanel>()) panel->setOpenUIButton(this);
}

ENGINE_COMPONENT_DEFINE(WishHouseOpenBtn, engine::Component, "Tovik")
SINGLETON_DEFINE(WishHouseOpenBtn)

}  // namespace Tovik
