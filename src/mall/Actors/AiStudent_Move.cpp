/*
 * Builds and dresses the customers and the monsters that share their two-half model. Init resets
 * the visit, finds the direction models and picks a skin, which SetUpBody hands to both halves;
 * SetBody later changes single parts. SetModelBoty turns an actor into a monster look by role id,
 * dressing every slot through DressAll and then setting direction, pose and idle clip. It needs
 * Init first, because the halves and m_modelTrans come from there.
 */
#include "mall/Actors/AiStudent_Move.hpp"

#include "engine/base/Random.hpp"
#include "engine/media/Animation.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "mall/MallServices.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace Tovik {

namespace {

// The look of monster id 1..6 in chapter 1.
constexpr int kMonsterLook[6] = {3, 0, 1, 4, 2, 2};

// Without loaded player data the chapter counts as 1, so the chapter-1 models and looks apply.
int CurChapter() {
  const SaveRef<PlayerData>& data = PlayerDataMgr::Ins()->data;
  return data ? data->curChapter : 1;
}

// Child 0 of the model is the upper half and child 1 the lower. A missing model or child gives
// null, which the callers skip.
BodyPartsCol* HalfOf(engine::Transform* model, size_t index) {
  return model && index < model->childCount() ? model->GetChild(index)->GetComponent<BodyPartsCol>() : nullptr;
}

}  // namespace

// The array follows the numeric order of AiState, so state 4 gives "lie" and 17 gives
// "clothing-2". The strings are the clips' own names; correcting a spelling here alone would break
// the lookup.
const char* AiStudent_Move::ClipOf(AiState state) {
  static constexpr const char* kClips[] = {
      "walk",    "idle", "coffee", "Sit", "lie",         "pose", "pose2", "pose3",      "clothing",       "Bag",
      "perfume", "shoe", "makeup", "Cap", "jewelrstore", "wash", "hair",  "clothing-2", "jewelrystore-2", "Manicure",
  };
  const int v = static_cast<int>(state);
  return v >= 0 && v < 20 ? kClips[v] : nullptr;
}

void AiStudent_Move::SetUpBody(engine::Transform* model, int skin) {
  skinColor_index = skin;
  bodyPartsCol_up = HalfOf(model, 0);
  bodyPartsCol_Down = HalfOf(model, 1);
  if (BodyPartsCol* up = bodyPartsCol_up.Resolve()) up->OnInit(skin);
  if (BodyPartsCol* down = bodyPartsCol_Down.Resolve()) down->OnInit(skin);
}

void AiStudent_Move::Init(engine::Transform* model, CarAi* car) {
  ResetVisitState(car);
  engine::Transform* shell = transform();
  if (shell->childCount() > 0) {
    engine::Transform* anchor = shell->GetChild(0);
    anchor->object()->SetActive(true);
    // AiBubble::Bind copies uiPos when its owner changes, so this has to be set before a bubble is
    // bound to the actor.
    uiPos = anchor;
  }
  aiBaseCol_ = GetComponent<AiBase_Col>();
  if (AiBase_Col* col = aiBaseCol_.Resolve()) col->Init();
  m_modelTrans = model;
  if (CurChapter() == 1)
    BindDirectionModels(model, "UpAndRight/fanmian", "UpAndRight/zhengmian", "DownAndLeft/zhengmian",
                        "DownAndLeft/fanmian");
  else
    BindDirectionModels(model, "UpAndRight/Back", "UpAndRight/Front", "DownAndLeft/Front", "DownAndLeft/Back");
  // The opening step shows only the first skin group, without the 1-in-10 draw.
  const bool firstGroup =
      PlayerDataMgr::Ins()->GetCurGuideRate() == GuideStep::FirstSigninGame || engine::Random::Range(0, 10) > 0;
  // With even draws each skin in bairen comes up in 30% of cases and each in heiren in 5%. The
  // draw limits 3 and 2 are the array sizes and must change with them.
  const int skin = firstGroup ? bairen[static_cast<size_t>(engine::Random::Range(0, 3))]
                              : heiren[static_cast<size_t>(engine::Random::Range(0, 2))];
  SetUpBody(model, skin);
}

// A state without a clip changes nothing: the clip already playing goes on.
void AiStudent_Move::SetAiAnimator(AiState state) {
  const char* clip = ClipOf(state);
  if (!clip) return;
  if (engine::Animation* anim = curAni.Resolve()) anim->Play(clip);
}

void AiStudent_Move::SetBody(int index) {
  if (isMonster) return;
  // One draw serves both halves, so upper and lower part get the same variant, 0 to 4.
  const int r = engine::Random::Range(0, 5);
  if (BodyPartsCol* up = bodyPartsCol_up.Resolve()) up->SetBody(index, r);
  if (BodyPartsCol* down = bodyPartsCol_Down.Resolve()) down->SetBody(index, r);
}

engine::Transform* AiStudent_Move::GetAiHand() const {
  const BodyPartsCol* up = bodyPartsCol_up.Resolve();
  return up ? up->RightHand.Resolve() : nullptr;
}

// Calls the halves directly and not through SetBody, which does nothing once isMonster is set. A
// half that is missing is skipped and the other is still dressed.
void AiStudent_Move::DressAll(int skin, int variant) {
  skinColor_index = skin;
  for (BodyPartsCol* half : {bodyPartsCol_up.Resolve(), bodyPartsCol_Down.Resolve()}) {
    if (!half) continue;
    half->OnInit(skin);
    for (int slot = 0; slot < BodyPartsCol::kSlots; ++slot) half->SetBody(slot, variant);
  }
}

void AiStudent_Move::SetModelBoty(int id) {
  m_RoleID = id;
  // Drops the 1000 that AiMonster_Move adds to its role ids. In chapter 1, id 1003 gives 3 and so
  // look 1 for skin and variant; in a later chapter id 7 gives variant 6 with skin 4. The
  // remainder must be at least 1.
  const int m = id % 1000;
  int skin = 0;
  int variant = 0;
  if (CurChapter() == 1 && m >= 1 && m <= 6) {
    skin = variant = kMonsterLook[m - 1];
  } else {
    variant = m - 1;
    skin = m > 5 ? 4 : m - 1;
  }
  // From now on SetBody leaves this actor alone, so shopping no longer changes his parts.
  isMonster = true;
  DressAll(skin, variant);
  SetAiDir(AiDir::Right);
  if (engine::Transform* model = m_modelTrans.Resolve()) {
    model->SetLocalEulerAngles({-30.0f, -45.0f, 0.0f});
    model->SetLocalPosition({0.077f, 0.128f, 0.098f});
    model->SetLocalScale({0.28f, 0.28f, 0.28f});
  }
  SetAiAnimator(AiState::stop);
}

// The base Init still gives a random customer skin; SetModelBoty has to follow to put on the
// monster's look.
void AiMonster_Move::Init(engine::Transform* model, CarAi* car) {
  AiStudent_Move::Init(model, car);
  isMonster = true;
}

void AiMonster_Move::SetModelBoty(int id, SaveRef<SceneMonsterEvent> _event) {
  monsterSave = std::move(_event);
  m_RoleID = id + 1000;
  // Here the cap covers skin and variant alike: outside the chapter-1 table, id 7 gives 4 for
  // both.
  const int v = CurChapter() == 1 && id >= 1 && id <= 6 ? kMonsterLook[id - 1] : std::min(id - 1, 4);
  DressAll(v, v);
  SetAiDir(engine::Random::Range(0, 2) == 0 ? AiDir::Down : AiDir::Right);
  if (engine::Transform* model = m_modelTrans.Resolve()) {
    model->SetLocalEulerAngles({0.0f, -45.0f, 0.0f});
    model->SetLocalPosition({0.0f, 0.0f, 0.0f});
    model->SetLocalScale({0.28f, 0.33f, 0.28f});
  }
  SetAiAnimator(AiState::stop);
}

void AiMonster_Move::EventOver() {
  if (CurChapter() == 1) object()->SetActive(false);
  if (monsterSave) {
    // Marked as over before IsDeath and the re-arm callback run, so both find the event in its
    // final state.
    monsterSave->eventState = EventState::ES_Over;
    monsterSave->IsDeath();
    const auto rearm = MallServices::Get().SceneEventMgr_ComputeEventID;
    // The service may be unset; the event is then closed without a re-arm.
    if (rearm) rearm(*monsterSave);
  }
  // Done even without a save, and needed in later chapters, where the monster stays visible.
  if (engine::BoxCollider* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
}

// Uses the chapter-1 child names whatever the current chapter, and sets neither uiPos nor
// aiBaseCol_, unlike the customer's Init.
void TestAi::Init(engine::Transform* model, CarAi* car) {
  ResetVisitState(car);
  m_modelTrans = model;
  BindDirectionModels(model, "UpAndRight/fanmian", "UpAndRight/zhengmian", "DownAndLeft/zhengmian",
                      "DownAndLeft/fanmian");
  const int skin = engine::Random::Range(0, 10) > 0 ? bairen[static_cast<size_t>(engine::Random::Range(0, 3))]
                                                    : heiren[static_cast<size_t>(engine::Random::Range(0, 2))];
  SetUpBody(model, skin);
}

ENGINE_COMPONENT_DEFINE(AiStudent_Move, AiBase_Move, "Tovik")
ENGINE_COMPONENT_DEFINE(AiMonster_Move, AiStudent_Move, "Tovik")
ENGINE_COMPONENT_DEFINE(TestAi, AiStudent_Move, "Tovik")

}  // namespace Tovik
