/*
 * Drives a bubble that follows an anchor over an actor and shows a filling ring, a line of text or
 * an emoticon. A BeginRunCD call binds the owner, shows the ring and stores the length and
 * callbacks; Update then counts down, runs the mid-way callbacks and finally hides the ring and
 * calls the finish action. Speech has its own timer, Wait5s, and hides the ring while it lasts.
 * Update parks and deactivates the object once neither m_CDing nor bubbleShow is set. OnInit must
 * come first when a pooled bubble changes hands.
 */
#include "mall/Actors/AiBubble.hpp"

#include <algorithm>
#include <climits>

#include "engine/base/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/media/Sprite.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Template.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Text.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "mall/Actors/AiBase_Move.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "tables/gen/AllTables.hpp"

namespace Tovik {

namespace {

// Exists only to run the lambda during static initialisation. The names are those of the reference
// fields in FIELDS; Wait5s, a plain number, is not among them.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<AiBubble>(),
                               {{"CDFilled_BG", "CDFilled", "CDFilled_red", "bubble_obj", "Emoticons_Img",
                                 "Emoticons_arr", "fillIcon_arr", "bubble_text"},
                                {}});
  return true;
}();

const engine::Vec3 kParked{0.0f, -100.0f, 0.0f};
constexpr float kReviewSeconds = 5.0f;
constexpr float kAngerSeconds = 8.0f;
constexpr float kGuideSeconds = 10.0f;
// The ring values are zero-based positions in fillIcon_arr, and kAngerEmoticon is one in
// Emoticons_arr, so reordering either list changes what is shown.
constexpr int kRingNormal = 0;
constexpr int kRingCelebration = 1;
constexpr int kRingFailed = 3;
constexpr int kAngerEmoticon = 2;
constexpr size_t kReviewTextReserved = 64;
// Frame times summed in float leave a residue; like the engine's timers, a
// moment or end is due within this much, so 1 s at 60 frames ends in frame 60.
constexpr float kDueTolerance = 1e-5f;

void SetActive(const engine::Ref<engine::Object>& obj, bool value) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(value);
}
// Switches the component's whole object, not just the component. A Ref to an Object takes the
// plain overload above, since a non-template wins an equal match.
template <class T>
void SetActive(const engine::Ref<T>& component, bool value) {
  if (T* c = component.Resolve()) c->object()->SetActive(value);
}

bool Celebrating() { return PlayerDataMgr::Ins()->CheckUpRevenue(-1); }

bool ScaledRoom(const AiBase_Move* ai) {
  return ai && (ai->inRoomType == RoomType::ShopRoom || ai->inRoomType == RoomType::liveRoom ||
                ai->inRoomType == RoomType::PhotoStudio);
}

}  // namespace

void AiBubble::Awake() {
  m_CDing = false;
  bubbleShow = false;
  SetActive(CDFilled_red, false);
  // A pooled bubble shows reviews of every length in its life: its label
  // holds the longest from the start (26 bytes in the full mall's hour).
  if (engine::Text* text = bubble_text.Resolve()) text->ReserveText(kReviewTextReserved);
}

void AiBubble::OnInit(AiBase_Move* ai) {
  object()->SetActive(false);
  // Nothing of the former owner survives: no countdown, speech or callback.
  m_CDing = false;
  bubbleShow = false;
  ClearMoments();
  finishCDAction = nullptr;
  // Cleared before Bind, which returns early for an unchanged owner: without this, an actor
  // getting the same bubble again would not have its uiPos read anew.
  aiLogic = nullptr;
  Bind(ai);
  PlaceAtAnchor();
  transform()->SetLocalRotation(engine::Quat::identity);
}

void AiBubble::SetPos(engine::Transform* anchor) { pos = anchor; }

// The anchor is copied only when the owner changes. A null ai keeps both owner and anchor, which
// lets a caller without an actor rely on SetPos, and repeated calls for one actor do not undo a
// SetPos.
void AiBubble::Bind(AiBase_Move* ai) {
  if (!ai || aiLogic.Resolve() == ai) return;
  aiLogic = ai;
  pos = ai->uiPos;
}

// With no anchor to resolve, the bubble stays where it is. anchorSeen_ is refreshed even then, so
// a null result replaces the old guess.
void AiBubble::PlaceAtAnchor() {
  engine::Transform* anchor = pos.ResolveExpecting(anchorSeen_);
  anchorSeen_ = anchor;
  if (anchor) transform()->SetPosition(anchor->position());
}

void AiBubble::ClearMoments() {
  _middleDownTime.clear();
  _middleAction.clear();
}

void AiBubble::SetRingSprite(int index) {
  engine::Image* ring = CDFilled.Resolve();
  if (!ring || index < 0 || index >= static_cast<int>(fillIcon_arr.size())) return;
  ring->sprite = fillIcon_arr[static_cast<size_t>(index)];
}

void AiBubble::SetFill(float fill) {
  if (engine::Image* ring = CDFilled.Resolve()) ring->SetFillAmount(fill);
  if (engine::Image* red = CDFilled_red.Resolve()) red->SetFillAmount(fill);
}

// Both times start equal: m_TimeCD stays fixed as the divisor for the fill, while Cur_CDDownTime
// is what Update, AddSpeed and FakeData change.
void AiBubble::StartCountdown(float length, FinishAction action) {
  m_TimeCD = length;
  Cur_CDDownTime = length;
  finishCDAction = std::move(action);
  m_CDing = true;
}

void AiBubble::BeginRunCD(float time, AiBase_Move* ai, FinishAction action) {
  Bind(ai);
  PlaceAtAnchor();
  object()->SetActive(true);
  SetActive(CDFilled_BG, true);
  SetActive(bubble_obj, false);
  SetActive(CDFilled_red, false);
  SetActive(Emoticons_Img, false);
  bubbleShow = false;
  SetFill(0.0f);
  float t = time;
  // Asks the bound owner rather than the ai argument, so a call with null still uses the room of
  // the actor bound before.
  if (ScaledRoom(aiLogic.Resolve())) {
    const bool celebrating = Celebrating();
    SetRingSprite(celebrating ? kRingCelebration : kRingNormal);
    // The bonus counts as percent: 20 s with a bonus of 10 become 18 s, and 4.5 s while
    // celebrating.
    t = t * (1.0f - 0.01f * PlayerDataMgr::Ins()->GetSkillBonusCount(TechType::skill9));
    if (celebrating) t = t * 0.25f;
  } else {
    SetRingSprite(kRingNormal);
  }
  // Applied after all scaling: 3 s cut to 0.75 s by the celebration still run for 1 s.
  t = std::max(t, 1.0f);
  ClearMoments();
  StartCountdown(t, std::move(action));
}

void AiBubble::BeginRunCD(float time, AiBase_Move* ai, FinishAction action, float downTime, MiddleAction middle) {
  // Has to run before the moment is added, because it clears both moment lists.
  BeginRunCD(time, ai, std::move(action));
  _middleDownTime.push_back(downTime);
  _middleAction.push_back(std::move(middle));
}

// Moments are given as seconds left, not seconds elapsed: 3 in a 10 s countdown runs after 7 s.
// Only the front entry is tested, so list them from largest to smallest; a larger value behind a
// smaller one waits for it.
void AiBubble::BeginRunCD(float time, AiBase_Move* ai, FinishAction action, const std::vector<float>& downTime,
                          const std::vector<MiddleAction>& middle) {
  BeginRunCD(time, ai, std::move(action));
  // Pairs only: an array longer than the other has no partner for its tail.
  const size_t n = std::min(downTime.size(), middle.size());
  _middleDownTime.assign(downTime.begin(), downTime.begin() + static_cast<std::ptrdiff_t>(n));
  _middleAction.assign(middle.begin(), middle.begin() + static_cast<std::ptrdiff_t>(n));
}

void AiBubble::BeginRunCD_vending(float time, AiBase_Move* ai, FinishAction action) {
  Bind(ai);
  PlaceAtAnchor();
  object()->SetActive(true);
  SetActive(CDFilled_BG, false);
  SetActive(bubble_obj, false);
  SetActive(CDFilled_red, false);
  bubbleShow = false;
  SetFill(0.0f);
  ClearMoments();
  StartCountdown(time, std::move(action));
  if (time <= 0.0f) {
    m_CDing = false;
    // A copy, since the callback may start another countdown on this bubble and so overwrite
    // finishCDAction while it is still running. m_CDing is already false, so that new countdown is
    // not cancelled here.
    const FinishAction finish = finishCDAction;
    if (AiBase_Move* owner = aiLogic.Resolve(); finish && owner) finish(owner);
  }
}

void AiBubble::BeginRunCD_vending(float time, AiBase_Move* ai, FinishAction action, float downTime,
                                  MiddleAction middle) {
  // The finish callback runs inside this call and may start a new countdown. Returning here keeps
  // the middle action from being added to that one; it is dropped instead.
  if (time <= 0.0f) {
    BeginRunCD_vending(time, ai, std::move(action));
    return;
  }
  BeginRunCD_vending(time, ai, std::move(action));
  _middleDownTime.push_back(downTime);
  _middleAction.push_back(std::move(middle));
}

// Runs at most one moment per call, and so per frame. Two moments that fall due together run in
// successive frames, unless the countdown ends first and clears the rest.
bool AiBubble::RunDueMoment(float left) {
  if (_middleDownTime.empty() || left > _middleDownTime.front() + kDueTolerance) return false;
  // Taken off first: the callback may start a new countdown with its own moments.
  // Moved out, not copied: the entry goes at once, and a copy of a large closure would allocate.
  const MiddleAction action = _middleAction.empty() ? MiddleAction{} : std::move(_middleAction.front());
  _middleDownTime.erase(_middleDownTime.begin());
  if (!_middleAction.empty()) _middleAction.erase(_middleAction.begin());
  if (action) action();
  return true;
}

void AiBubble::Update() {
  const float dt = engine::Time::deltaTime();
  // Placed once a frame: nothing below moves the anchor.
  bool placed = false;
  if (bubbleShow) {
    PlaceAtAnchor();
    placed = true;
    Wait5s -= dt;
    if (Wait5s < 0.0f) {
      SetActive(Emoticons_Img, false);
      SetActive(bubble_obj, false);
      bubbleShow = false;
      // The countdown went on behind the speech, so the ring comes back at its current fill;
      // without a countdown the bubble has nothing left to show.
      if (m_CDing) {
        SetActive(CDFilled_BG, true);
      } else {
        transform()->SetPosition(kParked);
        object()->SetActive(false);
      }
    }
  }
  if (!m_CDing) return;
  if (!placed) PlaceAtAnchor();
  Cur_CDDownTime -= dt;
  // Grows from 0 to 1: with 2.5 s left of 10 s it is 0.75. A zero length counts as full, which
  // avoids the division.
  const float fill = m_TimeCD > 0.0f ? 1.0f - Cur_CDDownTime / m_TimeCD : 1.0f;
  SetFill(fill);
  RunDueMoment(Cur_CDDownTime);
  // A moment's callback may have ended or restarted the countdown.
  if (!m_CDing || Cur_CDDownTime > kDueTolerance) return;
  // The state is settled before the finish callback, so a countdown started inside it is not wiped
  // by the lines that follow. Speech still running keeps the object active, and its own timer
  // hides it later.
  m_CDing = false;
  ClearMoments();
  SetActive(CDFilled_BG, false);
  if (!bubbleShow) {
    transform()->SetPosition(kParked);
    object()->SetActive(false);
  }
  // Copied for the same reason as in BeginRunCD_vending: the callback may replace finishCDAction
  // during its own call.
  const FinishAction finish = finishCDAction;
  // The rooms act on the actor: one that is gone gets no end of service.
  if (AiBase_Move* ai = aiLogic.Resolve(); finish && ai) finish(ai);
}

// m_TimeCD is left alone, so the ring jumps ahead: with 6 s left of 10 s the fill goes from 0.4 to
// 0.7. Moments passed by the jump run in the next frames, one in each.
void AiBubble::AddSpeed() {
  if (Cur_CDDownTime > 0.0f) Cur_CDDownTime = Cur_CDDownTime / 2.0f;
  SetRingSprite(Celebrating() ? kRingCelebration : kRingNormal);
}

void AiBubble::FakeData() { Cur_CDDownTime = engine::Random::Range(0.0f, Cur_CDDownTime); }

// Changes the sprite of the normal ring and leaves CDFilled_red as it is. The next BeginRunCD or
// AddSpeed sets another sprite.
void AiBubble::ShowRedCDImg() { SetRingSprite(kRingFailed); }

void AiBubble::BeginSpeaking(float seconds) {
  PlaceAtAnchor();
  object()->SetActive(true);
  SetActive(CDFilled_BG, false);
  SetActive(CDFilled_red, false);
  Wait5s = seconds;
  bubbleShow = true;
}

bool AiBubble::ShowBubble(BubbleType type, const EvaluationSave& review, int roomID, AiBase_Move* ai) {
  Bind(ai);
  const EvaluationSystem_PropertyBase& row = EvaluationSystem_DataGetter::GetDataByID(static_cast<int>(type));
  // The draw is 0 to 99, so a Probability of 30 passes for 0 to 29. A failed roll leaves before
  // the review is stored, but after the owner was bound.
  if (engine::Random::Range(0, 100) >= row.Probability) return false;
  BeginSpeaking(kReviewSeconds);
  PlayerDataMgr::Ins()->AddEvaluation(review);
  const int emotion = engine::Random::Range(0, 100);
  const GlobalFunction::BubbleKey key{static_cast<int>(type), roomID};
  const engine::DateTime now = TimeHelp::Now();
  // try_emplace keeps a time already stored for this kind and room, so elapsed is measured from
  // that one and not from the latest bubble.
  auto first = GlobalFunction::bubbleDialogueCD.try_emplace(key, now).first;
  const int elapsed = TimeHelp::TimeDuration(first->second, now, INT_MAX);
  if (emotion < 50 && static_cast<float>(elapsed) <= Const_DataGetter::Data().bubbleCD) {
    // The table counts emoticons from 1, the list from 0. An index out of range leaves the
    // previous sprite in place.
    const int index = row.RelevantEmoj - 1;
    if (engine::Image* img = Emoticons_Img.Resolve();
        img && index >= 0 && index < static_cast<int>(Emoticons_arr.size()))
      img->sprite = Emoticons_arr[static_cast<size_t>(index)];
    SetActive(Emoticons_Img, true);
    SetActive(bubble_obj, false);
    return true;
  }
  // Any ContentIndex other than 1 or 2 takes Content3. An empty column is passed on as a null
  // content.
  const std::optional<std::vector<int32_t>>& pair = review.ContentIndex == 1   ? row.Content1
                                                    : review.ContentIndex == 2 ? row.Content2
                                                                               : row.Content3;
  const std::vector<int32_t>* content = pair ? &*pair : nullptr;
  // The shop's name goes into a kept argument (main thread): no list or text made per bubble.
  static const LanguageArgs none;
  static LanguageArgs shopName{std::string()};
  // Only for these two kinds is roomID looked up as a ClassRoomBasic id; the others get no
  // arguments.
  const bool named = type == BubbleType::QueueTimeout_ClassRoom || type == BubbleType::QueueFull_ClassRoom;
  if (named) {
    const std::optional<std::vector<int32_t>>& name = ClassRoomBasic_DataGetter::GetDataByID(roomID).ShopNameID;
    LanguageMgr::WriteTranstion(std::get<std::string>(shopName[0]), name ? &*name : nullptr);
  }
  const LanguageArgs& args = named ? shopName : none;
  if (engine::Text* text = bubble_text.Resolve()) {
    // One buffer for every bubble's text (main thread): the widget copies it.
    static std::string shown;
    LanguageMgr::WriteTranstion(shown, content, args);
    text->SetText(shown);
  }
  SetActive(bubble_obj, true);
  SetActive(Emoticons_Img, false);
  return true;
}

bool AiBubble::ShowEmo(AiBase_Move* ai) {
  Bind(ai);
  if (engine::Random::Range(0, 100) >= Const_DataGetter::Data().queueAngerEmo) return false;
  BeginSpeaking(kAngerSeconds);
  if (engine::Image* img = Emoticons_Img.Resolve(); img && kAngerEmoticon < static_cast<int>(Emoticons_arr.size()))
    img->sprite = Emoticons_arr[kAngerEmoticon];
  SetActive(Emoticons_Img, true);
  SetActive(bubble_obj, false);
  return true;
}

// Sets the text but keeps it hidden until Guide_ShowUI. The 10 s run from this call, so a late
// Guide_ShowUI leaves less time to read.
void AiBubble::ShowBubble_Guide(const std::string& str, AiBase_Move* ai) {
  Bind(ai);
  BeginSpeaking(kGuideSeconds);
  if (engine::Text* text = bubble_text.Resolve()) text->SetText(str);
  SetActive(bubble_obj, false);
  SetActive(Emoticons_Img, false);
}

void AiBubble::Guide_ShowUI() { SetActive(bubble_obj, true); }

ENGINE_COMPONENT_DEFINE(AiBubble, engine::Component, "Tovik")

}  // namespace Tovik
