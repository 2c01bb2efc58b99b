/*
 * Builds the small world the mall tests run in: encrypted config tables in a temporary folder, a
 * booted engine with a fixed start time, a new game, and customers put together object by object.
 * The constructor writes the tables before the boot and creates the player data after it.
 * MakeCustomer goes through MakeActor, which hangs a bubble and a model from MakeModel on a shell
 * and then runs the actor's Init. Tables, clock, game config, skills and bubble times are static
 * state shared by the tests, so the destructor resets them while the engine still exists.
 */
#include "MallFixture.hpp"

#include <fstream>
#include <memory>

#include "engine/media/Animation.hpp"
#include "engine/media/AnimationClip.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/scene/Object.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/ExcleSetting.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "mall/Actors/AiBase_Col.hpp"
#include "mall/Actors/BodyPartsCol.hpp"
#include "tables/TableContext.hpp"
#include "tables/TableRegistry.hpp"
#include "tables/gen/AllTables.hpp"

namespace malltest {

namespace {

// The seed and the start time are fixed so that runs begin from the same state. The two folders
// lie inside the test's own temporary directory.
engine::EngineConfig Config(const testsupport::TempDir& dir) {
  engine::EngineConfig config;
  config.persistentFolder = dir.path() / "persistent";
  config.contentRoot = dir.path() / "resources";
  config.workerCount = 2;
  config.seed = 7;
  config.clockEpoch = engine::DateTime::FromCalendar(2025, 3, 14, 9, 0, 0, 0, engine::DateTimeKind::Utc);
  return config;
}

// The folders are created first because an ofstream does not make them. Binary mode keeps
// encrypted bytes unchanged, and trunc lets a second table of the same name replace the first
// completely.
void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Drops what was read from the tables, so the next access has to load again. It is needed after a
// file changes, after the chapter changes and at the end of a test.
void ClearTables() {
  for (const Tovik::tables::TableInfo& table : Tovik::tables::AllTables()) table.clearCache();
  Tovik::Const_DataGetter::ClearCache();
  Tovik::ExcleSetting::SetInstance(nullptr);
}

engine::Object* Child(engine::Transform* parent, const std::string& name) {
  return engine::Object::Create(name, parent);
}

// Every clip of both clip tables.
const char* const kClips[] = {"walk",    "idle",  "sit",         "Pose1",    "coffee", "Sit",        "lie",
                              "pose",    "pose2", "pose3",       "clothing", "Bag",    "perfume",    "shoe",
                              "makeup",  "Cap",   "jewelrstore", "wash",     "hair",   "clothing-2", "jewelrystore-2",
                              "Manicure"};

// One view: skins, heads per skin colour (each with its default slot-1 piece),
// the default slot 2 and 3 pieces, the part variants, a bone chain.
void MakeView(engine::Transform* view, Tovik::BodyPartsCol& half, bool front, int variants) {
  auto* anim = view->object()->AddComponent<engine::Animation>();
  // The names are what counts here, as Clip reads back only the name of the current clip.
  for (const char* clip : kClips) anim->AddClip(engine::AnimationClip::Create(clip, 1.0f, engine::WrapMode::Loop));
  // One half holds the arrays of both views, so MakeView runs twice on the same half and the flag
  // decides which set it fills.
  auto& skins = front ? half.skin_front : half.skin_break;
  for (int i = 0; i < 2; ++i) skins.push_back(Child(view, "skin" + std::to_string(i)));
  engine::Object* defaults = Child(view, "default");
  auto* init = defaults->AddComponent<Tovik::BodyInitPartsColI>();
  for (int s = 0; s < 5; ++s) {
    engine::Object* head = Child(defaults->transform(), "head" + std::to_string(s));
    // Must stay the first child of the head, because the default piece of slot 1 is looked up as
    // child 0.
    Child(head->transform(), "hair");
    init->headArr.push_back(head);
  }
  // The order carries the meaning: entry 0 is the default piece of slot 2 and entry 1 that of slot
  // 3.
  init->body.push_back(Child(defaults->transform(), "top"));
  init->body.push_back(Child(defaults->transform(), "bottom"));
  (front ? half.body_init_front : half.body_init_break) = init;
  // The position in the half's array is the variant and the position in body is the slot, so
  // body_front[2] with body[4] is slot 4 of variant 2. Parts must be pushed in this order.
  for (int v = 0; v < variants; ++v) {
    engine::Object* variant = Child(view, "variant" + std::to_string(v));
    auto* item = variant->AddComponent<Tovik::BodyPartsColItem>();
    for (int slot = 0; slot < 6; ++slot)
      item->body.push_back(Child(variant->transform(), "part" + std::to_string(slot)));
    (front ? half.body_front : half.body_break).push_back(item);
  }
}

}  // namespace

std::string Customer::Clip() const {
  // A customer without a living actor, or an actor without a current animation, gives an empty
  // name instead of a crash.
  const engine::Animation* anim = ai.Resolve() ? ai.Resolve()->curAni.Resolve() : nullptr;
  return anim ? anim->currentClip() : std::string();
}

// The engine can take its config from dir_ here only because dir_ is declared before engine in the
// class and is therefore built first.
MallFixture::MallFixture() : engine(Config(dir_)) {
  const auto root = dir_.path();
  engine::Paths::Configure({root / "persistent", root / "streaming", root / "cache", root / "resources"});
  std::filesystem::create_directories(root / "persistent");
  Tovik::GameConfig::SetGameSetting(std::make_unique<Tovik::GameConfig>());
  Tovik::AssetMgr::ResetExcleDataCache();
  // The list of unencrypted sheets is empty, which matches PutTable, where every table is written
  // encrypted.
  WriteFile(root / "resources" / "ExcleSettingData.json", R"({"unEncryptSheetList": []})");
  PutTable("LanguageConfig", R"([{"ID": 1, "CountryName": "English"}])");
  PutTable("AppConst", R"({"bubbleCD": 30, "queueAngerEmo": 100})");
  // Kinds 3, 4 and 16 always show; 17 never does.
  PutTable("EvaluationSystem_1", R"([
    {"ID": 3, "Probability": 100, "Content1": [3, 1], "Content2": [3, 2], "Content3": [3, 3], "RelevantEmoj": 2},
    {"ID": 4, "Probability": 100, "Content1": [3, 4], "Content2": [3, 5], "Content3": [3, 6], "RelevantEmoj": 3},
    {"ID": 16, "Probability": 100, "Content1": [3, 7], "Content2": [3, 8], "Content3": [3, 9], "RelevantEmoj": 3},
    {"ID": 17, "Probability": 0, "Content1": [3, 10], "Content2": [3, 11], "Content3": [3, 12], "RelevantEmoj": 1}])");
  PutTable("EvaluationSystem_2", R"([{"ID": 3, "Probability": 100, "RelevantEmoj": 2}])");
  PutTable("ClassRoomBasic_1", R"([{"ShopRoomID": 1, "ShopNameID": [2, 1]}, {"ShopRoomID": 3, "ShopNameID": [2, 3]}])");
  PutTable("CustomerFlow_1", R"([{"level": 1, "upNeedGold": 100}, {"level": 2, "upNeedGold": 1000},
                                 {"level": 3, "upNeedGold": 5000}])");
  // The engine owns the clock, so the shared pointer gets a deleter that does nothing. The
  // destructor takes the clock out of TimeHelp before the engine member is destroyed, or the
  // pointer would dangle.
  Tovik::TimeHelp::SetClock(std::shared_ptr<engine::IClock>(&engine.clock(), [](engine::IClock*) {}));
  // The development model: the test behaviours' keys act only there.
  auto settings = std::make_unique<Tovik::GameConfig>();
  settings->gameModel = Tovik::GameModel::Debug;
  Tovik::GameConfig::SetGameSetting(std::move(settings));
  // EXPECT is used because a fatal ASSERT returns from the function, which a constructor does not
  // allow.
  EXPECT_TRUE(engine.Boot());
  engine::Object::Create("InputTestMgr")->AddComponent<Tovik::InputTestMgr>()->isCloseGuide = false;
  auto graph = std::make_shared<Tovik::PlayerData>(Tovik::kNewRecord);
  graph->Init();
  // Has to be in place before SetGuide, which writes through this pointer.
  Tovik::PlayerDataMgr::Ins()->data = graph;
  SetGuide(Tovik::GuideStep::guideOver);
  // SetSkill writes into this map without checking it, so a fresh one must exist before a test
  // calls it.
  Tovik::TechSkillEff::skillEffList = std::make_shared<engine::OrderedMap<Tovik::TechType, float>>();
  Tovik::GlobalFunction::bubbleTypeTimeCD.clear();
  Tovik::GlobalFunction::bubbleDialogueCD.clear();
  // Comes last, so that a test checking for errors sees only messages logged after the setup.
  log.Clear();
}

// The body runs before the members are destroyed, so engine and log are still alive while the
// static state is reset.
MallFixture::~MallFixture() {
  Tovik::TechSkillEff::skillEffList.reset();
  Tovik::GlobalFunction::bubbleTypeTimeCD.clear();
  Tovik::GlobalFunction::bubbleDialogueCD.clear();
  Tovik::TableContext::SetCurrentChapterProvider(nullptr);
  Tovik::TimeHelp::SetClock(nullptr);
  ClearTables();
  Tovik::GameConfig::SetGameSetting(nullptr);
  Tovik::AssetMgr::ResetExcleDataCache();
}

void MallFixture::PutTable(std::string_view asset, std::string_view json) {
  // Uses the key from EncryptHelp and the resource name from AssetMgr instead of fixed ones, so
  // the file lands where that name points. Calling it again for the same asset replaces the table,
  // as the caches are cleared afterwards.
  std::vector<uint8_t> bytes = Tovik::EncryptHelp::SimpleEncypt(json, Tovik::EncryptHelp::GetKey());
  WriteFile(dir_.path() / "resources" / (Tovik::AssetMgr::ResourceNameOf(asset) + ".json"),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ClearTables();
}

void MallFixture::SetSkill(Tovik::TechType type, float value) {
  // Setting the same skill twice keeps the later value.
  Tovik::TechSkillEff::skillEffList->InsertOrAssign(type, value);
}

void MallFixture::SetCelebration(bool running) {
  Tovik::PlayerDataMgr* mgr = Tovik::PlayerDataMgr::Ins();
  auto offers = mgr->GetAllTouchAdSaveList(-1);
  // A failed ASSERT leaves only this function and the test goes on. The offer found below is
  // dereferenced directly, so the list has to contain the celebration.
  ASSERT_TRUE(offers);
  (*offers->Find(Tovik::TouchAdType::T_Celebration))->touchAdState =
      running ? Tovik::TouchAdState::inProgress : Tovik::TouchAdState::Start;
}

void MallFixture::PlayChapter2() {
  // The chapter's data is added before it becomes current, and the table caches are cleared last
  // so that tables are read again under the new chapter. Customers made earlier keep their old
  // model.
  Data().AddChapter(2);
  Data().curChapter = 2;
  ClearTables();
}

engine::Transform* MallFixture::MakeModel(int variants) {
  const bool chapter1 = Data().curChapter == 1;
  engine::Object* model = engine::Object::Create(chapter1 ? "student1" : "student2");
  for (const char* halfName : {"UpAndRight", "DownAndLeft"}) {
    engine::Object* halfObj = Child(model->transform(), halfName);
    auto* half = halfObj->AddComponent<Tovik::BodyPartsCol>();
    // Child 0 the back view, child 1 the front view, as the hand path reads it.
    engine::Object* back = Child(halfObj->transform(), chapter1 ? "fanmian" : "Back");
    engine::Object* front = Child(halfObj->transform(), chapter1 ? "zhengmian" : "Front");
    MakeView(back->transform(), *half, false, variants);
    MakeView(front->transform(), *half, true, variants);
    // The bone is created last and then moved to index 0, ahead of the skins, because the hand is
    // reached by child index. From the half the path is 1, 0, 4, 0, 0: front view, Bip, Spine4,
    // UpperArm, RightHand. Another child placed before one of these would break it.
    engine::Transform* bone = Child(front->transform(), "Bip")->transform();
    front->transform()->GetChild(front->transform()->childCount() - 1)->SetSiblingIndex(0);
    for (int i = 0; i < 5; ++i) Child(bone, "Spine" + std::to_string(i));
    Child(Child(bone->GetChild(4), "UpperArm")->transform(), "RightHand");
  }
  return model->transform();
}

engine::Object* MallFixture::MakeBubbleObject(std::string_view name) {
  engine::Object* obj = engine::Object::Create(std::string(name));
  auto* bubble = obj->AddComponent<Tovik::AiBubble>();
  bubble->CDFilled_BG = Child(obj->transform(), "CDFilled_BG");
  bubble->CDFilled = Child(obj->transform(), "CDFilled")->AddComponent<engine::Image>();
  bubble->CDFilled_red = Child(obj->transform(), "CDFilled_red")->AddComponent<engine::Image>();
  engine::Object* text = Child(obj->transform(), "bubble_obj");
  bubble->bubble_obj = text;
  bubble->bubble_text = Child(text->transform(), "Text")->AddComponent<engine::Text>();
  bubble->Emoticons_Img = Child(obj->transform(), "Emoticons")->AddComponent<engine::Image>();
  // The index is part of each sprite's name, so a test can tell which entry is on display.
  for (int i = 0; i < 3; ++i) bubble->Emoticons_arr.push_back(engine::Sprite::Create("emo" + std::to_string(i), 8, 8));
  for (int i = 0; i < 4; ++i) bubble->fillIcon_arr.push_back(engine::Sprite::Create("ring" + std::to_string(i), 8, 8));
  return obj;
}

// Bubble, companion and model are all attached before Init runs, and the customer is filled in
// after it. T must be usable as an AiStudent_Move, since the customer keeps it under that type.
template <class T>
engine::Ref<T> MallFixture::MakeActor(Customer& c, const engine::Vec3& at) {
  engine::Object* shell = engine::Object::Create("AI_Basic");
  shell->transform()->SetPosition(at);
  Child(shell->transform(), "uiPos")->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
  T* ai = shell->AddComponent<T>();
  auto* col = shell->AddComponent<Tovik::AiBase_Col>();
  col->aiBubble = MakeBubbleObject()->template GetComponent<Tovik::AiBubble>();
  // Chapter 2 needs the sixth variant, index 5, which role 1006 wears.
  engine::Transform* model = MakeModel(Data().curChapter == 2 ? 6 : 5);
  model->SetParent(shell->transform(), false);
  ai->Init(model, nullptr);
  c.ai = ai;
  c.col = col;
  c.bubble = col->aiBubble;
  c.model = model;
  return engine::Ref<T>(ai);
}

// The template's body is in this source file, so other files can link only the types instantiated
// here. MakeCustomer covers AiStudent_Move; a further actor type needs its own line.
template engine::Ref<Tovik::AiMonster_Move> MallFixture::MakeActor(Customer&, const engine::Vec3&);

Customer MallFixture::MakeCustomer(const engine::Vec3& at) {
  Customer c;
  MakeActor<Tovik::AiStudent_Move>(c, at);
  return c;
}

size_t MallFixture::Reviews() {
  // No list at all counts as no reviews, so callers need not tell the two apart.
  auto list = Tovik::PlayerDataMgr::Ins()->GetEvaluationSaveList(-1);
  return list ? list->size() : 0;
}

}  // namespace malltest
