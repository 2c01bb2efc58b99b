/*
 * Runs the reveal of newly unlocked cards as a loop over the shared queue
 * ChapterSceneState::unlockCardId. ShowRole displays the front card without removing it,
 * OnClickCollect removes it and starts the token's flight, and the flight's landing callback leads
 * to the next reveal or closes the window. For the arena's card, BeginArenaStep and OnClickArena
 * come between the landing and that decision. The animator flag stays set from the collect tap to
 * the end of the last flight, so one card can't be collected on top of another. When another
 * window is in the way, checkShowUI hands the reveal to Update, which tries again.
 */
#include "ui/hud/UnlockNewCardPanel.hpp"

#include <utility>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Spine/SpineHelp_SkeletonGraphic.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AppConst_Property.hpp"
#include "tables/gen/PictorialBook.hpp"
#include "ui/hud/CardSkeleton.hpp"
#include "ui/hud/HomePagePanel.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// Runs during static initialization. The services are copied, given this one hook and stored back,
// so hooks set earlier by others are kept.
const bool kInstalled = [] {
  PlayerDataServices services = PlayerDataMgr::Services();
  services.UnlockNewCardPanel_Show = [] {
    if (UIMgr* ui = UIMgr::Ins()) ui->ShowUI<UnlockNewCardPanel>();
  };
  PlayerDataMgr::SetServices(std::move(services));
  return true;
}();

// These are the same three pairs that OnInit passes to SetTranstion, so a text added there belongs
// here too.
const bool kTextsDeclared = FixedTexts::Declare("UnlockNewCardPanel", {{62, 21}, {62, 24}, {62, 25}});

// The strings repeat names from FIELDS, so renaming a field means changing both places.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<UnlockNewCardPanel>(),
                               {{"Show_obj", "Middle_obj", "Collect_btn", "Token_trans", "ArenaUnlock_btn"}, {}});
  return true;
}();

// A reveal is shown this long before a tap may collect it.
constexpr float kCollectDelay = 2.0f;
constexpr float kRetryEvery = 0.5f;
// The token's jump: height, jumps, seconds.
constexpr float kJumpHeight = 3.0f;
constexpr int kJumps = 1;
constexpr float kJumpTime = 1.5f;
// Game-time sums of frame steps land a hair below the whole second.
constexpr float kTimeSlack = 1e-4f;

// Null when there is no UI manager or it holds no home page, so callers check the result before
// using a HUD button.
HomePagePanel* Home() {
  UIMgr* ui = UIMgr::Ins();
  return ui ? ui->GetUIByAllUIDic<HomePagePanel>() : nullptr;
}

// Adds a listener without replacing earlier ones, so binding the same button twice would run the
// action twice per tap. The listener keeps a Ref and resolves it on the tap, so a tap after the
// panel is gone does nothing.
template <class A>
void OnClick(const engine::Ref<engine::Button>& button, UnlockNewCardPanel* panel, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<UnlockNewCardPanel> self(panel);
  b->onClick.AddListener([self, action] {
    if (UnlockNewCardPanel* p = self.Resolve()) action(*p);
  });
}

// Flies what onto target's world position; done runs when it lands, also
// when the target is gone (it lands where it is).
void JumpTo(engine::Transform* what, engine::Transform* target, const engine::Ref<UnlockNewCardPanel>& self,
            void (*done)(UnlockNewCardPanel&)) {
  auto land = [self, done] {
    if (UnlockNewCardPanel* p = self.Resolve()) done(*p);
  };
  // With nothing to fly, done runs before JumpTo returns, so callers must have their state set
  // before the call.
  if (!what) {
    land();
    return;
  }
  // The end point is read once at the start; a target that moves later is not followed. Without a
  // target the jump still takes its full 1.5 s in place.
  const engine::Vec3 end = target ? target->position() : what->position();
  engine::Tweens::Jump(what, end, kJumpHeight, kJumps, kJumpTime).OnComplete(land);
}

}  // namespace

void UnlockNewCardPanel::OnInit() {
  kit::SetShown(Token_trans, false);
  time_ = 0.0f;
  LanguageMgr::SetTranstion(Collect_Text.Resolve(), 62, 21);
  LanguageMgr::SetTranstion(ArenaTitle_Text.Resolve(), 62, 25);
  LanguageMgr::SetTranstion(ArenaDesc_Text.Resolve(), 62, 24);
  OnClick(Collect_btn, this, [](UnlockNewCardPanel& p) { p.OnClickCollect(); });
  OnClick(Bg_btn, this, [](UnlockNewCardPanel& p) { p.OnClickCollect(); });
  if (SpineHelp_SkeletonGraphic* view = roleSkeleton.Resolve()) view->OnInit();
}

// The wait flag is cleared first because ShowRole decides anew whether this opening has to wait.
void UnlockNewCardPanel::OnShow(const UIData&) {
  checkShowUI = false;
  kit::SetShown(ArenaUnlock_btn, false);
  ShowRole();
}

// Entered from OnShow, from the retry in Update and after a finished flight. It either leaves the
// window waiting, closes it on an empty queue, or shows the front card.
void UnlockNewCardPanel::ShowRole() {
  UIMgr* ui = UIMgr::Ins();
  // This window counts itself while it is open.
  if (ui && ui->GetShowUICount_NotUp() > 1) {
    checkShowUI = true;
    kit::SetShown(Show_obj, false);
    return;
  }
  kit::SetShown(Show_obj, true);
  // Each reveal restarts the clock that OnClickCollect measures its two-second delay from.
  time_ = engine::Time::time();
  MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_creatProp);
  if (HomePagePanel* home = Home()) kit::SetShown(home->Card_Btn, true);
  // The previous collect hid this group, so a following card has to turn it on again.
  kit::SetShown(Middle_obj, true);
  checkShowUI = false;
  const std::vector<int>& queue = ChapterSceneState::unlockCardId;
  if (queue.empty()) {
    ClosePanel();
    return;
  }
  // The card is only read here and leaves the queue when it is collected, so a window closed
  // before that keeps it queued.
  const PictorialBook_PropertyBase& card = PictorialBook_DataGetter::GetDataByID(queue.front());
  if (card.DescID) LanguageMgr::SetTranstion(Desc_Text.Resolve(), *card.DescID);
  if (card.Name) LanguageMgr::SetTranstion(Name_Text.Resolve(), *card.Name);
  PlayCardSkeleton(roleSkeleton.Resolve(), card);
}

void UnlockNewCardPanel::Update() {
  if (!checkShowUI) return;
  const float now = engine::Time::time();
  // The comparison is strict: after a try at 10.0 the next one comes on the first frame later than
  // 10.5. ShowRole itself clears checkShowUI on success or sets it again.
  if (now - curtime <= kRetryEvery || ChapterSceneState::unlockCardId.empty()) return;
  curtime = now;
  ShowRole();
}

void UnlockNewCardPanel::OnClickCollect() {
  // A card revealed at 10.0 ignores a tap at 11.9 but takes one at 11.99995, which the slack lifts
  // over the two seconds.
  if (animator || engine::Time::time() - time_ + kTimeSlack < kCollectDelay) return;
  std::vector<int>& queue = ChapterSceneState::unlockCardId;
  if (queue.empty()) return;
  const int id = queue.front();
  // Removed before the flight starts, so NextOrClose sees just the cards still to be shown. The ID
  // was copied first because the arena check below needs it.
  queue.erase(queue.begin());
  animator = true;
  kit::SetShown(Middle_obj, false);
  engine::Transform* token = Token_trans.Resolve();
  // The last flight left the token at its target, so it goes back to its local origin before it
  // jumps again.
  if (token) {
    token->object()->SetActive(true);
    token->SetLocalPosition({0, 0, 0});
  }
  HomePagePanel* home = Home();
  engine::Button* cardBtn = home ? home->Card_Btn.Resolve() : nullptr;
  const bool arena = id == Const_DataGetter::Data().unlockArenaID;
  // The unary plus turns both lambdas into plain function pointers, which gives the conditional
  // one common type. The arena branch leaves animator set, so taps on the background stay ignored
  // until the arena step is over.
  JumpTo(token, cardBtn ? cardBtn->transform() : nullptr, engine::Ref<UnlockNewCardPanel>(this),
         arena ? +[](UnlockNewCardPanel& p) {
           kit::SetShown(p.Token_trans, false);
           p.BeginArenaStep();
         }
               : +[](UnlockNewCardPanel& p) {
                   kit::SetShown(p.Token_trans, false);
                   p.animator = false;
                   p.NextOrClose();
                 });
}

void UnlockNewCardPanel::BeginArenaStep() {
  engine::Button* button = ArenaUnlock_btn.Resolve();
  // Without the button the step is skipped: the flag is released here, and ShowRole shows the next
  // card or closes on an empty queue.
  if (!button) {
    animator = false;
    ShowRole();
    return;
  }
  button->object()->SetActive(true);
  // The button may carry a listener from an earlier arena step, so the list is emptied before the
  // new one is added.
  button->onClick.RemoveAllListeners();
  OnClick(ArenaUnlock_btn, this, [](UnlockNewCardPanel& p) { p.OnClickArena(); });
  kit::SetShown(ArenaGlow_obj, false);
}

void UnlockNewCardPanel::OnClickArena() {
  kit::SetShown(ArenaGlow_obj, true);
  // One flight: the button takes no second tap while its image flies.
  if (engine::Button* button = ArenaUnlock_btn.Resolve()) button->onClick.RemoveAllListeners();
  HomePagePanel* home = Home();
  engine::Button* arenaBtn = home ? home->Arena_Btn.Resolve() : nullptr;
  // A missing image ends the step at once, since JumpTo then calls the landing callback directly.
  JumpTo(ArenaImg_trans.Resolve(), arenaBtn ? arenaBtn->transform() : nullptr, engine::Ref<UnlockNewCardPanel>(this),
         [](UnlockNewCardPanel& p) {
           kit::SetShown(p.ArenaUnlock_btn, false);
           p.animator = false;
           p.NextOrClose();
         });
}

void UnlockNewCardPanel::NextOrClose() {
  // The last card collected closes the window even while another one is
  // open: a wait with nothing queued would never end and hold the mall.
  if (ChapterSceneState::unlockCardId.empty()) {
    ClosePanel();
    return;
  }
  ShowRole();
}

ENGINE_COMPONENT_DEFINE(UnlockNewCardPanel, UIBase, "Tovik")

}  // namespace Tovik
