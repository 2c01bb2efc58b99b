/*
 * Shows the tutorial's two layers and passes control to the step engine. GuidStart and
 * BeginTriggerGuide raise their layer and start the engine at a step number; dialog, hand and
 * blocker calls then set what is visible and what a press does. The two layers share the flags in
 * GuideMgr: while a trigger lesson runs, GuidStart only notes the request in BeginGuide, and
 * CheckGuide, which closes a lesson, is where that note is read. Widgets are resolved at each use,
 * and a missing one is mostly just skipped.
 */
#include "ui/hud/NovicGuidePanel.hpp"

#include <utility>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Records/GuideStep.hpp"
#include "framework/UI/ComButton.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "systems/Guide/GuideBegin.hpp"
#include "systems/Guide/GuideMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "ui/hud/DialogBoxItem.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/hud/TaskPanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

constexpr float kBuildTipsY = 1160.0f;
// A share of the canvas height, about 0.742: a canvas 1280 high puts the tips at 950, one 1600
// high at 1187.5.
constexpr float kTipsYShare = 950.0f / 1280.0f;

// The home page's and the task window's buttons the tutorial points at.
const bool kInstalled = [] {
  // The initializer only stores the lookups. Each window is searched for when its hook is called,
  // so a window that does not exist yet gives null.
  SystemsServices& s = SystemsServices::Get();
  s.HomePagePanel_Task_btn = []() -> engine::Button* {
    HomePagePanel* home = UIMgr::Ins()->GetUIByAllUIDic<HomePagePanel>();
    return home ? home->Guide_GetUI1() : nullptr;
  };
  s.TaskPanel_Guide_GetUI1 = []() -> engine::Button* {
    TaskPanel* task = UIMgr::Ins()->GetUIByAllUIDic<TaskPanel>();
    return task ? task->Guide_GetUI1() : nullptr;
  };
  return true;
}();

// Relies on the numeric order of GuideStep: both ends count, and a value placed between them
// becomes a trigger lesson too.
bool IsTrigger(GuideStep step) {
  const int v = static_cast<int>(step);
  return v >= static_cast<int>(GuideStep::BuildShopRoom) && v <= static_cast<int>(GuideStep::unlockLiveRoom);
}

// One listener that plays the click and runs action (copied, so it may replace the listeners).
void AddClick(engine::Button* button, const GuideOverlay::Action& action) {
  if (!button) return;
  button->onClick.AddListener([action] {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Click);
    // An empty action is allowed; the press then only plays the sound.
    if (GuideOverlay::Action run = action) run();
  });
}

// Makes the dialog the button's only listener. The action runs only on a press for which
// StopPrintText returns true; after false the player has to press again.
void DialogClick(engine::Button* button, const engine::Ref<DialogBoxItem>& item, const GuideOverlay::Action& action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  AddClick(button, [item, action] {
    DialogBoxItem* box = item.Resolve();
    // StopPrintText is asked before action is tested, so a dialog without an action still reacts
    // to the press.
    if (box && box->StopPrintText() && action) {
      GuideOverlay::Action run = action;
      run();
    }
  });
}

void ShowButton(const engine::Ref<engine::Button>& b, bool on) { kit::SetShown(b, on); }

}  // namespace

void NovicGuidePanel::OnInit() {
  // A step engine that is already set is kept. The same check stands in GuidStart and
  // BeginTriggerGuide, in case none could be had yet at this point.
  if (!Guide_GameBegin.Resolve()) Guide_GameBegin = GuideMgr::StepEngine();
  LanguageMgr::SetTranstion(GuQing_Text.Resolve(), 1, 10);
  engine::Button* hand = Hand_btn.Resolve();
  HandBtn_rect = hand ? hand->object()->GetComponent<engine::RectTransform>() : nullptr;
  // The canvas is taken to be exactly two levels above the panel. Without a grandparent the Ref
  // stays empty, and PlaceTips then counts the height as 0.
  if (engine::Transform* grand = transform()->parent() ? transform()->parent()->parent() : nullptr)
    canvas = grand->object()->GetComponent<engine::RectTransform>();
  if (engine::Object* t = Tips_obj.Resolve()) tipsRect = t->GetComponent<engine::RectTransform>();
  if (engine::Object* t = TipsTrg_obj.Resolve()) tipsRect_trg = t->GetComponent<engine::RectTransform>();
}

void NovicGuidePanel::OnShow(const UIData& uiDataBase) {
  // A null or differently typed argument leaves the data of an earlier show in place.
  if (auto data = std::dynamic_pointer_cast<NovicGuidePanelData>(uiDataBase)) mPanelData = std::move(data);
}

void NovicGuidePanel::OnHide() {
  // Only the main flag is dropped here. The trigger flag belongs to CheckGuide, and
  // HideThisPanelAllUI still reads it to decide on the trigger layer.
  GuideMgr::isBeginGuide = false;
  HideThisPanelAllUI();
}

void NovicGuidePanel::HideThisPanelAllUI() {
  kit::SetShown(DialogBG_obj, false);
  kit::SetShown(DialogBox1_obj, false);
  kit::SetShown(HandSpine_obj, false);
  kit::SetShown(UnlockTask_obj, false);
  kit::SetShown(GuQing_obj, false);
  ShowButton(Bg_btn, false);
  // The trigger layer follows its flag instead of being hidden, so clearing the main layer in the
  // middle of a lesson leaves the lesson on screen.
  kit::SetShown(TriggerGuide_obj, GuideMgr::isBeginTrgGuide);
}

// Changes visibility only: isBeginTrgGuide stays as it is, so GuidStart still holds back main
// steps until CheckGuide clears the flag.
void NovicGuidePanel::HideThisPanelTriggerUI() {
  ShowButton(TriggerBg_btn, false);
  kit::SetShown(DialogBGTrg_obj, false);
  kit::SetShown(DialogBoxTrg1_obj, false);
  kit::SetShown(TriggerGuide_obj, false);
  kit::SetShown(TriggerHandSpine_obj, false);
  kit::SetShown(TipsTrg_obj, false);
}

void NovicGuidePanel::SetBgActive(bool active) { ShowButton(Bg_btn, active); }

void NovicGuidePanel::SetTriggerBgActive(bool active) {
  kit::SetShown(TriggerGuide_obj, active);
  ShowButton(TriggerBg_btn, active);
}

void NovicGuidePanel::GuidStart() {
  // A running lesson goes first. Nothing of the main layer is touched, and only the request is
  // remembered.
  if (GuideMgr::isBeginTrgGuide) {
    BeginGuide = true;
    return;
  }
  GuideMgr::isBeginGuide = true;
  HideThisPanelAllUI();
  // HideThisPanelAllUI has just hidden the blocker, so it has to be shown again after that call.
  ShowButton(Bg_btn, true);
  if (!Guide_GameBegin.Resolve()) Guide_GameBegin = GuideMgr::StepEngine();
  // The main tutorial goes on from the step kept in the player data, not from the beginning.
  if (GuideBegin* steps = Guide_GameBegin.Resolve())
    steps->StartGuid(static_cast<int>(PlayerDataMgr::Ins()->GetCurGuideRate()));
}

// Takes phiz before roleID, the reverse of SetGuideText_TrgGuide; both pass them to the dialog box
// as role first, phiz second. Mixing up the two orders compiles without complaint, since both are
// plain ints.
void NovicGuidePanel::SetGuideText(const std::string& desc, const Action& action, int phiz, int roleID) {
  descText = desc;
  ShowButton(Bg_btn, true);
  kit::SetShown(DialogBG_obj, true);
  kit::SetShown(DialogBox1_obj, true);
  if (DialogBoxItem* box = dialogBoxItem1.Resolve()) box->BeginSetTextDec(desc, roleID, phiz);
  DialogClick(Bg_btn.Resolve(), dialogBoxItem1, action);
}

// Has no action, so a press can stop the printing but leads to nothing further.
void NovicGuidePanel::SetGuideText(const std::string& desc, int God, int index) {
  SetGuideText(desc, nullptr, God, index);
}

void NovicGuidePanel::SetGuideText_TrgGuide(const std::string& desc, const Action& action, int roleId, int phiz) {
  descText2 = desc;
  ShowButton(TriggerBg_btn, true);
  kit::SetShown(DialogBGTrg_obj, true);
  kit::SetShown(DialogBoxTrg1_obj, true);
  if (DialogBoxItem* box = dialogBoxItem1_trg.Resolve()) box->BeginSetTextDec(desc, roleId, phiz);
  DialogClick(TriggerBg_btn.Resolve(), dialogBoxItem1_trg, action);
}

void NovicGuidePanel::RemoveAllBgBtnClickEvent() {
  if (engine::Button* b = Bg_btn.Resolve()) b->onClick.RemoveAllListeners();
}

void NovicGuidePanel::RemoveAllTriggerBgBtnClickEvent() {
  if (engine::Button* b = TriggerBg_btn.Resolve()) b->onClick.RemoveAllListeners();
}

// Adds to the listeners already there: after SetGuideText the dialog's own click still runs as
// well. For a single reaction, call RemoveAllBgBtnClickEvent first.
void NovicGuidePanel::SetBgBtnClickEvent(const Action& action) { AddClick(Bg_btn.Resolve(), action); }

void NovicGuidePanel::SetBgBtnClickEvent_Trg(const Action& action) { AddClick(TriggerBg_btn.Resolve(), action); }

engine::RectTransform* NovicGuidePanel::HandRect(const engine::Ref<engine::Object>& hand) const {
  engine::Object* o = hand.Resolve();
  return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

// Reads the anchored position, so it must run after the hand has been placed. Both scales are
// written because the same hand is reused: at x 700 it is flipped, and at x 600 or less it is
// turned back.
void NovicGuidePanel::Mirror(engine::RectTransform* hand) {
  if (!hand) return;
  const bool right = hand->anchoredPosition().x > kMirrorX;
  hand->SetLocalScale(right ? engine::Vec3{-1.0f, 1.0f, 1.0f} : engine::Vec3{1.0f, 1.0f, 1.0f});
}

// For a target in the UI, whose position is copied to the hand unchanged. A null target hides the
// hand but leaves the blocker as it was.
void NovicGuidePanel::SetHandPos(engine::Transform* UIpos) {
  if (!UIpos) {
    kit::SetShown(HandSpine_obj, false);
    return;
  }
  ShowButton(Bg_btn, true);
  kit::SetShown(HandSpine_obj, true);
  engine::RectTransform* hand = HandRect(HandSpine_obj);
  if (!hand) return;
  hand->SetPosition(UIpos->position());
  Mirror(hand);
}

void NovicGuidePanel::SetHandPos2(engine::Transform* TransPos) {
  if (!TransPos) {
    kit::SetShown(HandSpine_obj, false);
    return;
  }
  ShowButton(Bg_btn, true);
  kit::SetShown(HandSpine_obj, true);
  engine::RectTransform* hand = HandRect(HandSpine_obj);
  // This target goes through SetScreenPos instead of being copied, and the hand aims one unit
  // above its origin: (2, 0, 5) is passed on as (2, 1, 5).
  GlobalFunction::SetScreenPos(TransPos->position() + engine::Vec3{0.0f, 1.0f, 0.0f}, hand);
  Mirror(hand);
}

// Expects a position that SetScreenPos converts, while SetHandPos_trigger2 sets its argument on
// the hand directly; the two are not interchangeable.
void NovicGuidePanel::SetHandPos_trigger(const engine::Vec3& pos) {
  ShowButton(TriggerBg_btn, true);
  kit::SetShown(TriggerHandSpine_obj, true);
  engine::RectTransform* hand = HandRect(TriggerHandSpine_obj);
  GlobalFunction::SetScreenPos(pos, hand);
  Mirror(hand);
}

void NovicGuidePanel::SetHandPos_trigger2(const engine::Vec3& pos) {
  // Unlike SetHandPos_trigger, this also raises the layer's root, so it works while the trigger
  // layer is hidden.
  kit::SetShown(TriggerGuide_obj, true);
  ShowButton(TriggerBg_btn, true);
  kit::SetShown(TriggerHandSpine_obj, true);
  engine::RectTransform* hand = HandRect(TriggerHandSpine_obj);
  if (!hand) return;
  hand->SetPosition(pos);
  Mirror(hand);
}

void NovicGuidePanel::HideHandSpine_trigger() { kit::SetShown(TriggerHandSpine_obj, false); }

void NovicGuidePanel::SetHandOnClickEvent(const Action& action) {
  engine::Button* b = Hand_btn.Resolve();
  if (!b) return;
  // The hand holds one action at a time. An empty action therefore clears the button and leaves it
  // without a reaction.
  b->onClick.RemoveAllListeners();
  if (action) b->onClick.AddListener(action);
}

void NovicGuidePanel::SetTrigHandOnClickEvent(const Action& action, GuideStep) {
  engine::Button* b = TriggerHand_btn.Resolve();
  if (!b) return;
  b->onClick.RemoveAllListeners();
  if (action) b->onClick.AddListener(action);
}

void NovicGuidePanel::BeginTriggerGuide(GuideStep guide, const Action&) {
  GuideMgr::curTriggerGuide = guide;
  kit::SetShown(TriggerGuide_obj, true);
  ShowButton(TriggerBg_btn, true);
  kit::SetShown(TriggerHandSpine_obj, false);
  kit::SetShown(NovicGuide_obj, false);
  // Set before the engine starts the lesson, so a GuidStart call made from within its first step
  // is already held back.
  GuideMgr::isBeginTrgGuide = true;
  // A step outside the trigger range gets the layer and the flag, but the engine is not started
  // for it.
  if (!IsTrigger(guide)) return;
  if (!Guide_GameBegin.Resolve()) Guide_GameBegin = GuideMgr::StepEngine();
  if (GuideBegin* steps = Guide_GameBegin.Resolve()) steps->StartTrigger(static_cast<int>(guide));
}

void NovicGuidePanel::CheckGuide() {
  // The finished lesson leaves the queue before the queue is tested below; otherwise it would
  // count as a lesson still waiting.
  GuideMgr::triggerGuideQue.Erase(GuideMgr::curTriggerGuide);
  GuideMgr::isBeginTrgGuide = false;
  if (GuideMgr::triggerGuideQue.empty() || !GuideMgr::Ins()->CheckTriggerGuide()) {
    UIMgr::Ins()->HideUI<NovicGuidePanel>();
    return;
  }
  engine::Time::SetTimeScale(1.0f);
  if (BeginGuide) {
    // Cleared before the call, because GuidStart sets it again if the check above has already
    // begun another lesson.
    BeginGuide = false;
    GuidStart();
  }
}

void NovicGuidePanel::FirstSigninGame_2() { kit::SetShown(NovicGuide_obj, true); }

void NovicGuidePanel::PlaceTips(const engine::Ref<engine::Object>& tips, bool active, bool isBuild) {
  kit::SetShown(tips, active);
  engine::Object* o = tips.Resolve();
  engine::RectTransform* r = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  if (!r) return;
  const engine::RectTransform* c = canvas.Resolve();
  // The fixed height applies only to showing tips while building; in the other cases, hiding
  // included, the share of the canvas is used. The fixed value does not scale with the canvas.
  const float y = active && isBuild ? kBuildTipsY : (c ? c->rect().height * kTipsYShare : 0.0f);
  r->SetAnchoredPosition({0.0f, y});
}

void NovicGuidePanel::SetTipsText(const std::string& text) {
  kit::SetText(Tips_Text.Resolve(), text);
  // Uses the normal place. For the building place, call SetTipsActive(true, true) after this.
  SetTipsActive(true, false);
}

void NovicGuidePanel::SetTipsActive(bool active, bool isBuild) { PlaceTips(Tips_obj, active, isBuild); }

void NovicGuidePanel::SetTipsText_trg(const std::string& text) {
  kit::SetText(TipsTrg_Text.Resolve(), text);
  SetTipsActive_trg(true, false);
}

void NovicGuidePanel::SetTipsActive_trg(bool active, bool isBuild) { PlaceTips(TipsTrg_obj, active, isBuild); }

void NovicGuidePanel::ShowJuqingObj(const std::vector<int32_t>& des) {
  kit::SetShown(GuQing_obj, true);
  // The text needs a pair of numbers; with a shorter list the object still appears, with the text
  // it had.
  if (des.size() >= 2) LanguageMgr::SetTranstion(GuQing_Text.Resolve(), des[0], des[1]);
}

void NovicGuidePanel::HideJuqingObj() { kit::SetShown(GuQing_obj, false); }

void NovicGuidePanel::GuideDialogBoxActive(bool active) { kit::SetShown(DialogBox1_obj, active); }

void NovicGuidePanel::DespawnEff() {
  // The list is emptied before the first marker goes back, so a repeated call finds nothing to
  // return twice. Markers that are gone or inactive are skipped.
  const std::vector<engine::Ref<engine::Transform>> markers = std::exchange(guideArrow, {});
  for (const engine::Ref<engine::Transform>& m : markers)
    if (engine::Transform* t = m.Resolve(); t && t->object()->activeSelf()) PoolMgr::Ins()->Despawn(t);
}

// Gives the anchored position of the hand button's parent, not of the button itself, and a default
// Vec2 when a link in that chain is missing.
engine::Vec2 NovicGuidePanel::GetHandTrans() const {
  const engine::RectTransform* hand = HandBtn_rect.Resolve();
  const engine::Transform* parent = hand ? hand->parent() : nullptr;
  const auto* rect = parent ? parent->object()->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->anchoredPosition() : engine::Vec2{};
}

ENGINE_COMPONENT_DEFINE(NovicGuidePanel, UIBase, "Tovik")

}  // namespace Tovik
