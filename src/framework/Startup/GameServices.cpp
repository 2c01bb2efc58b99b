/*
 * Builds the one GameServices table on first access, filled with the framework's own start-up
 * steps and its text and panel calls; the other slots stay empty until something assigns them. The
 * lambdas look up their managers when they are called, so building the table creates no manager.
 * EmptyParts tests the slots for emptiness, and a registration made during static initialisation
 * hands that report to UpwardParts.
 */
#include "framework/Startup/GameServices.hpp"

#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Loading/SceneLoadingMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Startup/DevelopMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/Startup/TrustedClock.hpp"
#include "framework/Startup/UpwardParts.hpp"
#include "framework/UI/UIMgr.hpp"
#include "framework/UI/UIMgrLoader.hpp"

namespace Tovik {

namespace {

// The framework's own start-up steps and services; the layers above add theirs.
GameServices WithFrameworkSteps() {
  GameServices services;
  // Startup() subtracts 1 from the enum value: DevelopMgr (1) fills startup[0] and SceneLoadingMgr
  // (14) fills startup[13].
  services.Startup(StartupStep::DevelopMgr) = [] { DevelopMgr::Ins()->Init(); };
  services.Startup(StartupStep::TrustedClock) = [] { TrustedClock::Ins()->Init(); };
  services.Startup(StartupStep::AssetMgr) = [] { AssetMgr::Ins()->Init(); };
  services.Startup(StartupStep::PoolMgr) = [] { PoolMgr::Ins()->Init(); };
  services.Startup(StartupStep::GlobalFunction) = [] { GlobalFunction::Ins()->Init(); };
  services.Startup(StartupStep::ThirdPartySdkMgr) = [] { ThirdPartySdkMgr::Ins()->InitSDK(); };
  services.Startup(StartupStep::LanguageMgr) = [] { LanguageMgr::Init(); };
  services.Startup(StartupStep::MusicMgr) = [] { MusicMgr::Ins()->Init(); };
  services.Startup(StartupStep::UIMgrLoader) = [] { UIMgrLoader::Init(); };
  services.Startup(StartupStep::SceneLoadingMgr) = [] { SceneLoadingMgr::Ins()->StartLoading(); };

  services.GetTranstion = [](const std::vector<int32_t>& pair) { return LanguageMgr::GetTranstion(pair); };
  // The idle and review panels are HUD panels (ui_hud), reached by name.
  services.ShowHangUpPanel = [] {
    UIMgr::Ins()->ShowUI("HangUpPanel");
    // The answer comes from asking UIMgr after the request, so a panel that is not showing at that
    // moment gives false.
    return UIMgr::Ins()->IsShowing(UIMgr::Key("HangUpPanel"));
  };
  services.ShowInAppReview = [] { UIMgr::Ins()->ShowUI("InAppReview"); };
  services.HomePagePanel = []() -> engine::Object* {
    UIBase* panel = UIMgr::Ins()->GetUIByAllUIDic(UIMgr::Key("HomePagePanel"));
    return panel ? panel->object() : nullptr;
  };
  return services;
}

}  // namespace

GameServices& GameServices::Get() {
  // A function-local static is built on the first call, so static initialisers in other source
  // files can install their parts whatever order they run in. C++ guards the construction against
  // concurrent first calls, but later writes to the slots have no lock.
  static GameServices services = WithFrameworkSteps();
  return services;
}

std::vector<std::string_view> GameServices::EmptyParts() const {
  // Must keep the order of StartupStep, because entry i names step i + 1: kSteps[7] is
  // "Startup(PlayerDataMgr)", step 8. The views point at string literals and so stay valid after
  // this call.
  static constexpr std::string_view kSteps[kStartupStepCount] = {
      "Startup(DevelopMgr)",     "Startup(EventAnalyticsMgr)", "Startup(QuenorSDKUtilsMgr)", "Startup(CloudSaveMgr)",
      "Startup(TrustedClock)",   "Startup(AssetMgr)",          "Startup(PoolMgr)",           "Startup(PlayerDataMgr)",
      "Startup(GlobalFunction)", "Startup(ThirdPartySdkMgr)",  "Startup(LanguageMgr)",       "Startup(MusicMgr)",
      "Startup(UIMgrLoader)",    "Startup(SceneLoadingMgr)"};
  std::vector<std::string_view> empty;
  // Generic because the slots have different signatures; they share only the bool test of
  // std::function.
  auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  for (size_t i = 0; i < startup.size(); ++i) note(startup[i], kSteps[i]);
  // Listed by hand: a slot added to the struct but not here would never be reported as empty.
  note(PlayGameTime, "PlayGameTime");
  note(ReviewRecord, "ReviewRecord");
  note(CurChapter, "CurChapter");
  note(HasChapter, "HasChapter");
  note(AddChapter, "AddChapter");
  note(SaveData, "SaveData");
  note(SaveBackUpData, "SaveBackUpData");
  note(EvaluationRowCount, "EvaluationRowCount");
  note(MaxHangUpTime, "MaxHangUpTime");
  note(ChapterNameRef, "ChapterNameRef");
  note(GetTranstion, "GetTranstion");
  note(ShowHangUpPanel, "ShowHangUpPanel");
  note(ShowInAppReview, "ShowInAppReview");
  note(HomePagePanel, "HomePagePanel");
  note(StartGoogleAds, "StartGoogleAds");
  note(SendEvent, "SendEvent");
  note(InAppReview, "InAppReview");
  note(StartDevelopPanel, "StartDevelopPanel");
  note(CheckGold, "CheckGold");
  note(CheckJewel, "CheckJewel");
  note(GetGameSetting, "GetGameSetting");
  note(playerGameLanguageID, "playerGameLanguageID");
  note(GetLanguageConfig, "GetLanguageConfig");
  note(GetPhoneLanguage, "GetPhoneLanguage");
  return empty;
}

namespace {

// Initialising this constant is what performs the registration. The lambda captures nothing, so it
// converts to the plain function pointer Lister, and it reads the table at each call, so parts
// installed later count as filled.
const bool kRegistered = [] {
  UpwardParts::Register("GameServices", [] { return GameServices::Get().EmptyParts(); });
  return true;
}();

}  // namespace

}  // namespace Tovik
