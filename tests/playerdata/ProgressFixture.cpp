/*
 * Turns the calls that player-data code makes to the rest of the game into strings a test can
 * compare. Setup changes the config, puts a new game in the manager and then installs recording
 * callbacks in static service tables. Those callbacks append to one list in call order, while gold
 * changes are counted and sounds stay in the audio log. Teardown resets the shared hooks, because
 * they outlive the fixture.
 */
#include "ProgressFixture.hpp"

#include <optional>

#include "engine/base/Random.hpp"
#include "engine/media/Audio.hpp"
#include "engine/scene/Object.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Music/MusicMgr.hpp"

namespace pdtest {

namespace {

std::string Text(const engine::BigInteger& value) { return value.ToString(); }

}  // namespace

ProgressFixture::ProgressFixture() {
  PutTable("AppConst", R"({"OfflineTime": 300, "LotteryMaxTimesEvery": 5, "maxChallengesNum": 7,
                           "doubleIncomeCoe": 20, "unlockArenaID": 9})");
  // Comes after the table change, so anything the new game reads from AppConst is this fixture's
  // value.
  Mgr().data = NewGame();

  Tovik::PlayerDataServices s;
  // The callbacks write a tag followed by their arguments: id 2 with amount 50 is recorded as "fly
  // 2 50". Tests compare these texts exactly, spaces included.
  s.TipsMgr_SetResEff = [this](Tovik::RestId id, const engine::BigInteger& n) {
    calls.push_back("fly " + std::to_string(int(id)) + " " + Text(n));
  };
  s.TipsMgr_UnlockAvatar = [this](int id) { calls.push_back("avatar tip " + std::to_string(id)); };
  s.TaskManager_AddCompletionNum = [this](Tovik::TaskType t, const engine::BigInteger& v) {
    calls.push_back("task " + std::to_string(int(t)) + " " + Text(v));
  };
  s.RobotMgr_OnInit = [this] { calls.push_back("robots"); };
  s.SceneEventMgr_CheckCombatPower = [this] { calls.push_back("combat"); };
  s.HeadPanel_SetGold = [this] { calls.push_back("head gold"); };
  s.HeadPanel_SetStar = [this] { calls.push_back("head star"); };
  s.HeadPanel_SetJewel = [this] { calls.push_back("head jewel"); };
  s.HomePagePanel_BeginSpecialEvent = [this](bool b) { calls.push_back(std::string("home event ") + (b ? "1" : "0")); };
  s.HomePagePanel_SetArenaAward_btn = [this] { calls.push_back("home arena"); };
  s.UnlockNewCardPanel_Show = [this] { calls.push_back("new card window"); };
  Tovik::PlayerDataMgr::SetServices(s);
  // The audio manager as start-up leaves it, with the star clip loaded.
  Tovik::MusicMgr* music = Tovik::MusicMgr::Ins();
  music->Init();
  music->isPauseEffect = false;
  music->allMusicDictionary["getStar"] = engine::AudioClip::Create("getStar", 1.0f);
  engine::AudioSource::ClearGlobalLog();

  // Copied before the overrides below. A later copy would hold this fixture's callbacks, and
  // teardown would put them back.
  savedServices_ = Tovik::GameServices::Get();
  Tovik::GameServices& g = Tovik::GameServices::Get();
  g.SendEvent = [this](const std::string& name, const std::string& key, const std::string& value) {
    calls.push_back("event " + name + " " + key + " " + value);
  };
  // A player who may be asked for a review.
  review_.playerGameTime = 1e6f;
  g.ReviewRecord = [this](bool) -> std::optional<Tovik::ReviewRecordRef> {
    return Tovik::ReviewRecordRef{&review_.playerGameTime, &review_.isReviewed, &review_.cancleTime, &review_.isCancle};
  };
  g.ShowInAppReview = [this] { calls.push_back("review prompt"); };
  // The slot as a panel holds it: owned by a component of a live object.
  goldPanel = engine::Object::Create("GoldPanel")->transform();
  // Only bumps a counter, so a gold change leaves no entry in calls and its order among the other
  // services can't be read there.
  Tovik::GlobalFunction::GameGoldChangeEvent.Assign(*goldPanel, [this] { ++goldChanged; });
  Tovik::ChapterSceneState::unlockCardId.clear();
  Tovik::TechSkillEff::skillEffList = nullptr;
  engine::Random::InitState(7);
  log.Clear();
}

ProgressFixture::~ProgressFixture() {
  // The callbacks capture this fixture, so they must be gone before its members are destroyed.
  Tovik::PlayerDataMgr::SetServices({});
  Tovik::GameServices::Get() = savedServices_;
  Tovik::GlobalFunction::GameGoldChangeEvent.Reset();
  Tovik::ChapterSceneState::unlockCardId.clear();
  Tovik::TechSkillEff::skillEffList = nullptr;
}

// The chapter is added before it becomes current. Its id is kept both in the save and in
// moduleRequest, and the two must agree.
void ProgressFixture::PlayChapter2() {
  data().AddChapter(2);
  data().curChapter = 2;
  data().moduleRequest->curChapterID = 2;
}

std::vector<std::string> ProgressFixture::Sounds() {
  std::vector<std::string> played;
  for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
    if (e.call == "PlayOneShot") played.push_back(e.clip);
  // Empties the whole log, so events other than PlayOneShot are dropped as well.
  engine::AudioSource::ClearGlobalLog();
  return played;
}

std::vector<std::string> ProgressFixture::Take() {
  std::vector<std::string> taken;
  taken.swap(calls);
  return taken;
}

// Strips the "E " prefix and leaves the log as it is, so a second call returns the same errors
// again.
std::vector<std::string> ProgressFixture::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& line : Lines())
    if (line.rfind("E ", 0) == 0) errors.push_back(line.substr(2));
  return errors;
}

}  // namespace pdtest
