/*
 * Builds the world in which the promote rooms and the runway are tested: config tables, pooled
 * prefabs, save records, then the room and view objects. The constructor fills tables and assets
 * before BuildMall, but leaves the rooms to MakeRooms, so that a test can write its records with
 * SetAdvancer and SetStage in between. MakeRooms ends with both managers' Init, which takes up
 * those records. TakeReviews and CardExp read the results back out of the player data.
 */
#include "PromoteFixture.hpp"

#include "engine/media/Animation.hpp"
#include "engine/media/ParticleSystem.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Component/AutoHide.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "playerdata/PlayerDataMgr.hpp"

namespace malltest {

namespace {

using engine::Object;
using engine::Transform;
using engine::Vec3;

// The position is a world one, not an offset from the parent: children of a node at kRoom3 are
// given kRoom3 plus their offset. Passing Vec3::zero therefore means the world origin.
Transform* MakeNode(const std::string& name, Transform* parent, const Vec3& at) {
  Transform* t = Object::Create(name, parent)->transform();
  t->SetPosition(at);
  return t;
}

// Point i lies at from + step * i and is named name + i. With from = kRoom3 + (-1, 0, 0), n = 2
// and step (-1, 0, 0), p0 is at x -81 and p1 at x -82. A zero step stacks the points on one spot.
void PointRow(Transform* parent, const Vec3& from, int n, const Vec3& step, const std::string& name = "p") {
  for (int i = 0; i < n; ++i) MakeNode(name + std::to_string(i), parent, from + step * static_cast<float>(i));
}

// playOnAwake is turned off so that isPlaying() in a test proves the view started the effect.
engine::ParticleSystem* Effect(const std::string& name, Transform* parent) {
  auto* p = Object::Create(name, parent)->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = false;
  return p;
}

// The -1 is the same chapter argument that TakeReviews and the tests' GetPromoteSave use, so
// writes and reads meet in the same chapter.
Tovik::SaveRef<Tovik::ChapterData> Chapter() { return Tovik::PlayerDataMgr::Ins()->GetChapterData(-1); }

}  // namespace

PromoteFixture::PromoteFixture() {
  // SetStageCD puts this whole table again with another TstageCD. A key added or changed here must
  // be changed there too.
  PutTable("AppConst", R"({"bubbleCD": 0, "queueAngerEmo": 100, "TstageCD": 3, "queueTimeCashCheck": 1000})");
  // The tests lean on these rows. A skin index picks from advancer 2's list, so index 3 gives
  // 2204, and sitChangeLv [2, 4, 8] holds the levels at which booth models 0, 1 and 2 appear.
  PutTable("Advancer_1", R"([
      {"ID": 1, "CanAdvancerMagcian": [2101, 2102], "succProb": 30, "sitChangeLv": [1, 3, 5]},
      {"ID": 2, "CanAdvancerMagcian": [2201, 2202, 2203, 2204, 2205], "succProb": 40, "sitChangeLv": [2, 4, 8]}])");
  PutTable("AdcancerUpMsg_1", R"([{"id": 1}, {"id": 2}])");
  PutTable("TStageBasic_1", R"([{"ID": 1, "abName": "tstage_1"}])");
  // Joins the rows with commas, leaving out the comma while the string is still empty. Probability
  // 100 takes chance out of the reviews, so a test can expect an exact list of ids.
  std::string rows;
  for (int id : {9, 10, 11, 12, 35, 36, 37, 38})
    rows += (rows.empty() ? "" : ",") + std::string(R"({"ID": )") + std::to_string(id) +
            R"(, "Probability": 100, "Content1": [1], "RelevantEmoj": 1})";
  PutTable("EvaluationSystem_1", "[" + rows + "]");
  // One card for each id in the two advancers' lists. The abName, such as Card_2204, must match
  // the prefab names added further down.
  std::string cards;
  for (int id : {2101, 2102, 2201, 2202, 2203, 2204, 2205})
    cards += (cards.empty() ? "" : ",") + std::string(R"({"ID": )") + std::to_string(id) + R"(, "abName": "Card_)" +
             std::to_string(id) + "\"}";
  PutTable("PictorialBook", "[" + cards + "]");
  PutTable("CardLevel", "[]");
  // The lambda reads prob at the time of the roll, not now, so a test can change prob between two
  // services.
  Tovik::MallServices::Get().SkillBonusMgr_GetPromoteProb = [this](int, int) { return prob; };
  assets->Add("WaitOpen");
  // The runway model's shell and card models, as the spawner pools them.
  Object* shell = assets->Add("AI_Basic_Ts");
  shell->AddComponent<Tovik::AiBase_Move>();
  shell->AddComponent<Tovik::AiBase_Col>();
  Object::Create("uiPos", shell->transform());
  shell->SetActive(false);
  // Just advancer 2's cards get a prefab, because a success in room 3 replaces the customer with
  // such a model, while a lane customer stays himself.
  for (int id = 2201; id <= 2205; ++id) assets->Add("Card_" + std::to_string(id))->SetActive(false);
  Object* bubble = MakeBubbleObject();
  bubble->SetActive(false);
  assets->templates["Bubble"] = bubble;
  for (const char* kind : {"jinjieqi-up-", "jinjieqi-shibai-"})
    for (int lv = 1; lv <= 3; ++lv) {
      Object* eff = assets->Add(kind + std::to_string(lv));
      eff->AddComponent<Tovik::AutoDespawn>()->DespawnTime = 2;
      eff->SetActive(false);
    }
  // Advancer 1's model: three layouts, the score texts, the lane effects.
  Object* lanes = assets->Add("Promote1_1");
  // Layout i is the one shown at people level i + 1.
  for (int i = 0; i < 3; ++i) Object::Create("layout" + std::to_string(i), lanes->transform());
  Transform* scores = MakeNode("scores", lanes->transform(), Vec3::zero);
  for (int i = 0; i < 3; ++i)
    Object::Create<engine::RectTransform>("score" + std::to_string(i), scores)->AddComponent<engine::Text>();
  Transform* effects = MakeNode("effects", lanes->transform(), Vec3::zero);
  auto* eff = lanes->AddComponent<Tovik::PromoteEff>();
  eff->eff1 = Effect("eff1", effects);
  // eff1, eff2 and eff3 belong to the one-, two- and three-lane layouts, hence one, two and three
  // effects. With two lanes open, lane 0 plays eff2[0].
  for (int i = 0; i < 2; ++i) eff->eff2.emplace_back(Effect("eff2_" + std::to_string(i), effects));
  for (int i = 0; i < 3; ++i) eff->eff3.emplace_back(Effect("eff3_" + std::to_string(i), effects));
  // Advancer 2's booth room: walls ending in the back wall, three booth models
  // of seven booths with door animators, seven booth effects.
  Object* booths = assets->Add("Promote2_1");
  Transform* walls = MakeNode("walls", booths->transform(), Vec3::zero);
  MakeNode("wall", walls, Vec3::zero);
  MakeNode("Wall2", walls, Vec3::zero);
  for (int m = 0; m < 3; ++m) {
    Transform* model = MakeNode("booths" + std::to_string(m), booths->transform(), Vec3::zero);
    // Gives every booth of every model its own door animator, which the tests reach as
    // animatorArr[model][booth].
    for (int k = 0; k < 7; ++k)
      MakeNode("door", MakeNode("booth" + std::to_string(k), model, Vec3::zero), Vec3::zero)
          ->object()
          ->AddComponent<engine::Animator>();
  }
  PointRow(MakeNode("effects", booths->transform(), Vec3::zero), Vec3::zero, 7, Vec3::zero, "eff");
  // The runway model with its named nodes.
  Object* stage = assets->Add("tstage_1");
  MakeNode("Tstage_Light show", MakeNode("Tstage", stage->transform(), Vec3::zero), Vec3::zero);
  Transform* canvas = MakeNode("Canvas", stage->transform(), Vec3::zero);
  for (int i = 1; i <= 3; ++i)
    Object::Create<engine::RectTransform>("text" + std::to_string(i), canvas)->AddComponent<engine::Text>();
  for (const std::string n :
       {"Tstage_O", "Tstage_X", "Tstage_O1", "Tstage_O2", "Tstage_O3", "Tstage_X1", "Tstage_X2", "Tstage_X3"})
    Effect(n, stage->transform());
  BuildMall({Tovik::RoomType::Promote, Tovik::RoomType::T_Stage});
  // Nine shop rooms is the count at which room 3, still without a record, waits to be built. With
  // eight it stays locked.
  SetShopRooms(9);
}

// Stores a new record instead of editing the old one, so a holder of the old record keeps seeing
// old values until it looks the id up again. Zero or less people erases the record, which is how a
// test closes an advancer's rooms.
void PromoteFixture::SetAdvancer(int id, int peoplelv, float time, int lv, int exp) {
  auto& dict = Chapter()->PromoteSaveList;
  if (!dict) dict = std::make_shared<engine::OrderedMap<int32_t, Tovik::SaveRef<Tovik::PromoteSave>>>();
  if (peoplelv <= 0) {
    dict->Erase(id);
    return;
  }
  auto save = std::make_shared<Tovik::PromoteSave>();
  save->id = id;
  save->peoplelv = peoplelv;
  save->time = time;
  save->lv = lv;
  save->exp = exp;
  dict->InsertOrAssign(id, save);
}

void PromoteFixture::SetStage(bool on, float curTime, int succRate) {
  SetTStage(on);
  // Leaves before T_StageSave is dereferenced, as that record is needed just for a runway that is
  // on.
  if (!on) return;
  Chapter()->T_StageSave->curTime = curTime;
  Chapter()->T_StageSave->succRate = succRate;
}

// std::to_string writes a float with six decimals, so 3 becomes 3.000000, which is still a valid
// JSON number.
void PromoteFixture::SetStageCD(float seconds) {
  PutTable("AppConst", R"({"bubbleCD": 0, "queueAngerEmo": 100, "queueTimeCashCheck": 1000, "TstageCD": )" +
                           std::to_string(seconds) + "}");
}

// Call it once, after the records are written. Each component is added when the children of its
// object already exist, and the two Init calls come last, the runway's before the promote rooms'.
void PromoteFixture::MakeRooms() {
  Object* mgr = Object::Create("PromoteMgr");
  for (int i = 0; i < 3; ++i) {
    const testmall::RoomObjects parts =
        testmall::MakeRoomObjects("Room_" + std::to_string(i), mgr->transform(), {-60.0f - 6.0f * i, 0, 30}, 1);
    parts.queue->object()->AddComponent<Tovik::PromoteQueue>();
    parts.path->object()->AddComponent<Tovik::PromotePath>();
    parts.room->object()->AddComponent<Tovik::Promote>();
  }
  Transform* room = MakeNode("Room_3", mgr->transform(), kRoom3);
  Transform* queue = MakeNode("queueLine", room, kRoom3);
  // Seat i stands at x -80 + i, z 38, with its approach point at z 37, on the side from which the
  // customers come.
  for (int i = 0; i < 6; ++i) {
    Transform* seat = MakeNode("wait" + std::to_string(i), queue, kRoom3 + Vec3(static_cast<float>(i), 0, -2));
    MakeNode("approach", seat, kRoom3 + Vec3(static_cast<float>(i), 0, -3));
  }
  // The check points lie at x offsets -1 and 8, so a customer at offset 3.5 is equally far from
  // both. The check point test uses that tie.
  MakeNode("LineCheck", queue, kRoom3 + Vec3(-1, 0, -6));
  MakeNode("LineCheck2", queue, kRoom3 + Vec3(8, 0, -6));
  Transform* path = MakeNode("path", room, kRoom3);
  Transform* sits = MakeNode("SitPoints", path, kRoom3);
  for (int s = 0; s < 7; ++s) {
    Transform* seat = MakeNode("booth" + std::to_string(s), sits, kRoom3 + Vec3(static_cast<float>(s), 0, 3));
    PointRow(seat, kRoom3 + Vec3(static_cast<float>(s), 0, 3), 3, Vec3(0, 0, 0.25f), "down");
  }
  // The rows differ in z (41 for entering, 41.5 for leaving), so a point found in a walk tells
  // which row it came from.
  PointRow(MakeNode("EnterSitPoints", path, kRoom3), kRoom3 + Vec3(0, 0, 1), 7, Vec3(1, 0, 0));
  PointRow(MakeNode("ExitSitPoints", path, kRoom3), kRoom3 + Vec3(0, 0, 1.5f), 7, Vec3(1, 0, 0));
  PointRow(MakeNode("EnterDoorPoints", path, kRoom3), kRoom3 + Vec3(0, 0, 0.2f), 1, Vec3::zero);
  PointRow(MakeNode("ExitDoorPoints", path, kRoom3), kRoom3 + Vec3(-1, 0, 0), 2, Vec3(-1, 0, 0));
  PointRow(MakeNode("ExitDoorPoints2", path, kRoom3), kRoom3 + Vec3(9, 0, 0), 1, Vec3::zero);
  queue->object()->AddComponent<Tovik::PromoteQueue>();
  path->object()->AddComponent<Tovik::PromotePath>();
  room->object()->AddComponent<Tovik::Promote>();
  Object* views = Object::Create("PromoteLvMgr");
  for (int v = 0; v < 2; ++v) {
    Object* view = Object::Create("view" + std::to_string(v), views->transform());
    Object::Create("model", view->transform());
    PointRow(MakeNode("seats", view->transform(), Vec3::zero), Vec3::zero, v == 0 ? 3 : 7, Vec3::zero);
    view->AddComponent<Tovik::PromoteLvCol>();
  }
  views->AddComponent<Tovik::PromoteLvMgr>();
  // The runway: its line, the walk along it and the way off.
  Object* stageMgr = Object::Create("TStageMgr");
  const testmall::RoomObjects stage = testmall::MakeRoomObjects("TStage", stageMgr->transform(), kStage, 0);
  stage.queue->object()->AddComponent<Tovik::TStageQueue>();
  stage.path->object()->AddComponent<Tovik::TStagePath>();
  stage.room->object()->AddComponent<Tovik::TStage>();
  Object* stageViews = Object::Create("TStageLvMgr");
  Object* stageView = Object::Create("view", stageViews->transform());
  Object::Create("model", stageView->transform());
  stageView->AddComponent<Tovik::TStageLvCol>();
  stageViews->AddComponent<Tovik::TStageLvMgr>();
  stageMgr->AddComponent<Tovik::TStageMgr>()->Init();
  mgr->AddComponent<Tovik::PromoteMgr>()->Init();
}

// Clears the saved list after copying the ids, so the next call reports new reviews alone. A list
// that does not exist counts as empty, and null entries are skipped.
std::vector<int> PromoteFixture::TakeReviews() {
  std::vector<int> out;
  auto list = Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  if (!list) return out;
  for (const auto& e : *list)
    if (e) out.push_back(e->id);
  list->clear();
  return out;
}

// Replaces a card with the same id, which resets its experience. The lane roll test relies on that
// to start each round from zero.
void PromoteFixture::MakeCard(int id) {
  auto& dict = Tovik::PlayerDataMgr::Ins()->data->CardDataDic;
  if (!dict) dict = std::make_shared<engine::OrderedMap<int32_t, Tovik::SaveRef<Tovik::CardData>>>();
  auto card = std::make_shared<Tovik::CardData>();
  card->ID = id;
  // The level rows are absent: a level needs nothing, so the card keeps
  // every point it is given.
  dict->InsertOrAssign(id, card);
}

int PromoteFixture::CardExp(int id) {
  auto card = Tovik::PlayerDataMgr::Ins()->GetPictorialBook_id(id);
  // -1 marks a missing card, to keep it apart from a card with no experience.
  return card ? card->Exp : -1;
}

}  // namespace malltest
