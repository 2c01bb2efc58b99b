/*
 * Starts a chapter scene and keeps its double-income time running down. Awake works in a fixed
 * order: it publishes the instance, checks the player data, loads the chapter's objects,
 * initialises the managers, opens the panels, and then raises GameBegin, which the save manager
 * reads through a hook installed at static initialisation. Services of the layers above are
 * reached through the Call helpers, so one that is not set is skipped. Update then lowers the
 * remaining time in storeSave each frame.
 */
#include "mall/ChapterSceneColl.hpp"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Transform.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/UI/UIMgr.hpp"
#include "mall/MallServices.hpp"
#include "mall/Rooms/RoadPathMgr.hpp"
#include "mall/Rooms/RoomKindMgr.hpp"
#include "mall/Rooms/RoomMgrController.hpp"
#include "mall/Scene/AIGenerator.hpp"
#include "mall/Scene/CameraExcursion.hpp"
#include "mall/Scene/EffectMgr.hpp"
#include "mall/Scene/WordUIMgr.hpp"
#include "playerdata/CheckPlayerDataMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveMgr.hpp"

namespace Tovik {

namespace {

const bool kInstalled = [] {
  // The current set is copied, one hook is replaced and the whole set is stored back, so hooks
  // installed elsewhere survive. The hook answers false while there is no scene.
  SaveMgrScreens screens = SaveMgr::Screens();
  screens.IsGameBegin = [] {
    const ChapterSceneColl* scene = ChapterSceneColl::Ins();
    return scene && scene->GameBegin;
  };
  SaveMgr::SetScreens(std::move(screens));
  return true;
}();

// A part of the layers above, copied before it runs; nothing when empty.
void Call(std::function<void()> MallServices::*part) {
  // The local copy keeps the callable alive even if the call itself replaces that service.
  const std::function<void()> fn = MallServices::Get().*part;
  if (fn) fn();
}
void Call(std::function<void()> PlayerDataServices::*part) {
  const std::function<void()> fn = PlayerDataMgr::Services().*part;
  if (fn) fn();
}

engine::Text* TextOfChild(engine::Transform* parent, size_t index) {
  if (!parent || index >= parent->childCount()) return nullptr;
  return parent->GetChild(index)->object()->GetComponent<engine::Text>();
}

// Camera targets the start-up names.
constexpr int kCamToShopRoom = 0;
constexpr int kCamToDoor = 5;

}  // namespace

// Each chapter has its own final step, and reaching it already counts as over. A chapter outside 1
// to 3 reports false, which makes SceneManager_sceneLoaded start the guide.
bool ChapterTutorialOver(int chapter, int guideRate) {
  switch (chapter) {
    case 1:
      return guideRate >= static_cast<int>(GuideStep::guideOver);
    case 2:
      return guideRate >= static_cast<int>(GuideStep::guideOver_2);
    case 3:
      return guideRate >= static_cast<int>(GuideStep::guideOver_3);
    default:
      return false;
  }
}

ChapterSceneColl* ChapterSceneColl::Ins() { return ins_.Resolve(); }

engine::Object* ChapterSceneColl::wordCanvas() const { return WordUIMgr::Ins()->object(); }

void ChapterSceneColl::Awake() {
  // Stored first, because code reached from the initialisation below may ask for the scene through
  // Ins(), as CashCheck::ShowModels does when a counter is set up.
  ins_.Store(this);
  CheckPlayerDataMgr::CheckPlayerData();
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  const std::string chapter = std::to_string(data.GetGameChaperId());
  AssetMgr& assets = *AssetMgr::Ins();
  assets.LoadGameobj("AiPath_" + chapter);
  assets.LoadGameobj("RoomModel_" + chapter);
  Call(&MallServices::StoreSDkMgr_SignSDK);
  data.InitSkillBonus();
  RoadPathMgr::Ins()->OnInit();
  RoomMgrController::Ins()->OnInit();
  if (CarParkOps* park = RoomKinds::CarPark()) park->OnInit();
  AIGenerator::Ins()->OnInit();
  EffectMgr_OnInit();
  Call(&PlayerDataServices::RobotMgr_OnInit);
  UIMgr& ui = *UIMgr::Ins();
  ui.ShowUI("HeadPanel");
  ui.ShowUI("HomePagePanel");
  // Cards still waiting from the chapter left: their window went with its UI
  // root, and the next card won would not open it again.
  if (!unlockCardId.empty()) Call(&PlayerDataServices::UnlockNewCardPanel_Show);
  Call(&MallServices::SpecialEventMgr_Init);
  Call(&MallServices::TouchAdMgr_Init);
  Call(&MallServices::SceneEventMgr_OnStart);
  // Music names count from zero: chapter 1 plays BG0, while the objects loaded above use the
  // chapter number itself.
  MusicMgr::Ins()->PlayMusicBG("BG" + std::to_string(data.GetGameChaperId() - 1), true);
  SceneManager_sceneLoaded();
  Call(&MallServices::TaskManager_OnInit);
  // This call also fetches storeSave; until then Update has nothing to count down.
  CorrectDoubleIncome();
  GameBegin = true;
  SendRetention();
  LoadChapterUI();
}

void ChapterSceneColl::SceneManager_sceneLoaded() {
  CameraExcursion_OnInit();
  PlayerDataMgr& data = *PlayerDataMgr::Ins();
  // While the tutorial is unfinished the guide takes over, and neither the offline panel nor the
  // camera choice below is reached.
  if (!ChapterTutorialOver(data.GetGameChaperId(), static_cast<int>(data.GetCurGuideRate()))) {
    Call(&MallServices::GuideMgr_OnInit);
    return;
  }
  SaveMgr::Ins()->ShowOfflinePanel();
  const SaveList<SaveRef<ClassRoomSave>> shops = data.GetAllClassRoomData(-1);
  const int built = shops ? static_cast<int>(shops->size()) : 0;
  // With four shops built the camera is sent to room index 3; with one, or no save list, it goes
  // to the door.
  if (built <= 1) {
    CameraExcursion_UpdateChangeCamPos(kCamToDoor, 0, false);
  } else {
    CameraExcursion_UpdateChangeCamPos(kCamToShopRoom, built - 1, true);
  }
}

void ChapterSceneColl::CorrectDoubleIncome() {
  storeSave = PlayerDataMgr::Ins()->GetStoreData();
  if (!storeSave) return;
  const int away = TimeHelp::TimeDuration(TimeHelp::Now(), storeSave->DoubleIncomeTime, INT_MAX);
  // With 100 left and 130 away this gives -30, which the next line raises to 0.
  storeSave->DoubleIncome_DownTime -= static_cast<float>(away);
  if (storeSave->DoubleIncome_DownTime < 0.0f) storeSave->DoubleIncome_DownTime = 0.0f;
}

void ChapterSceneColl::SendRetention() {
  PlayerData* data = PlayerDataMgr::Ins()->data.get();
  if (!data) return;
  const engine::DateTime now = TimeHelp::Now();
  // Counting starts at 1: no whole day since the stored date gives 1, two whole days give 3.
  const int64_t n = (now - data->playGameDay).Days() + 1;
  // The 64-bit count is clamped so that narrowing to int cannot wrap when the clock or the stored
  // date is far off.
  if (SendsRetention(static_cast<int>(std::clamp<int64_t>(n, INT_MIN, INT_MAX)))) {
    engine::Log::Info("存留打点-" + std::to_string(n));
    GlobalFunction::Ins()->FireBaseSendEvent("Retention_" + std::to_string(n));
  }
  // Replaces the stored date with today at one second past midnight, so the next launch counts
  // from this one. A launch at 09:00 tomorrow is then 1 day and 8:59:59 later, which gives 2.
  data->playGameDay = now.Date().AddSeconds(1.0);
}

void ChapterSceneColl::LoadChapterUI() {
  const engine::Object* tpl =
      AssetMgr::Ins()->LoadObjPfefab("Chapter" + std::to_string(PlayerDataMgr::Ins()->GetGameChaperId()) + "UI");
  if (!tpl) return;
  engine::Object* ui = engine::Instantiate(tpl, WordUIMgr::Ins()->transform());
  engine::Transform* t = ui ? ui->transform() : nullptr;
  // The chapter prefab must keep these texts as its first three children in this order; a missing
  // child, or a failed instantiation, leaves a null pointer.
  ParkingText_Down = TextOfChild(t, 0);
  ParkingText_Up_left = TextOfChild(t, 1);
  ParkingText_Up_right = TextOfChild(t, 2);
}

void ChapterSceneColl::Update() {
  // The last step may land slightly below zero; the test then ends the countdown.
  if (storeSave && storeSave->DoubleIncome_DownTime > 0.0f)
    storeSave->DoubleIncome_DownTime -= engine::Time::deltaTime();
}

void ChapterSceneColl::OnDestroy() {
  // Another scene's Awake may have stored itself already, so only the current holder clears the
  // reference.
  if (ins_.Resolve() == this) ins_.Reset();
}

void ChapterSceneColl::EffectMgr_OnInit() { EffectMgr::Ins()->OnInit(); }

void ChapterSceneColl::CameraExcursion_OnInit() { CameraExcursion::Ins()->OnInit(); }

void ChapterSceneColl::CameraExcursion_UpdateChangeCamPos(int kind, int roomIndex, bool immediateChange) {
  CameraExcursion::Ins()->UpdateChangeCamPos(static_cast<CamToTrans>(kind), roomIndex, immediateChange, nullptr);
}

ENGINE_COMPONENT_DEFINE(ChapterSceneColl, engine::Component, "Tovik")

}  // namespace Tovik
