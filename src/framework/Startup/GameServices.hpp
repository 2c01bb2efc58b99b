#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "framework/Language/PhoneLanguage.hpp"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace Tovik {

// The review record of the save, seen through its four fields. The pointers
// are good until the current callback returns.
struct ReviewRecordRef {
  float* playerGameTime = nullptr;
  bool* isReviewed = nullptr;
  int32_t* cancleTime = nullptr;
  bool* isCancle = nullptr;
};

// The two sound switches of the player's settings.
struct GameSettingView {
  bool isMusicOn = true;
  bool isEffectOn = true;
};

// The columns of a LanguageConfig row that the localisation reads.
struct LanguageConfigView {
  std::string LoadName = "English";
  int32_t Order = 1;
};

// The start-up steps, in their fixed order (GameEntry::InitManagers).
enum class StartupStep {
  DevelopMgr = 1,
  EventAnalyticsMgr,
  QuenorSDKUtilsMgr,
  CloudSaveMgr,
  TrustedClock,
  AssetMgr,
  PoolMgr,
  PlayerDataMgr,
  GlobalFunction,
  ThirdPartySdkMgr,
  LanguageMgr,
  MusicMgr,
  UIMgrLoader,
  SceneLoadingMgr,
};
inline constexpr int kStartupStepCount = 14;

// What the framework's managers ask of the layers above them: the save, the
// config tables, localisation, the panels, the platform services and the
// developer console. The framework cannot link those layers, so each one
// installs its part here when its library loads. An empty part does nothing
// or answers as noted; a build of the whole game fills every part.
struct GameServices {
  // ---- the start-up calls, indexed by step - 1. The framework installs its
  // own (1, 5-7, 9-14); the layers above install 2-4 and 8.
  std::array<std::function<void()>, kStartupStepCount> startup;

  // ---- the save (player data)
  // The save's playGameTime; null while there is no player data.
  std::function<int32_t*()> PlayGameTime;
  // The save's review record; with create, one with all fields zero is made
  // when the save lacks it. None while there is no player data (or no record
  // and create is false).
  std::function<std::optional<ReviewRecordRef>(bool create)> ReviewRecord;
  // The player's current chapter; 1 without player data.
  std::function<int()> CurChapter;
  // Whether the save holds a record of the chapter; false without player data.
  std::function<bool(int chapterID)> HasChapter;
  std::function<void(int chapterID)> AddChapter;
  std::function<void()> SaveData;
  std::function<void()> SaveBackUpData;

  // ---- the config tables
  // Rows of the current chapter's evaluation table; 0 when it does not load.
  std::function<int()> EvaluationRowCount;
  // The constants record's idle limit in minutes; none when it does not load.
  std::function<std::optional<int>()> MaxHangUpTime;
  // The chapter map row's name reference of a chapter; none when absent.
  std::function<std::optional<std::vector<int32_t>>(int chapterID)> ChapterNameRef;

  // ---- localisation: the text of a [table, row] reference ("" without it).
  std::function<std::string(const std::vector<int32_t>& pair)> GetTranstion;

  // ---- panels
  // True when the idle screen opened.
  std::function<bool()> ShowHangUpPanel;
  std::function<void()> ShowInAppReview;
  // The loaded HomePagePanel's object, null when it was never loaded.
  std::function<engine::Object*()> HomePagePanel;

  // ---- platform services
  // GoogleAdsMgr.Init(), reached from ThirdPartySdkMgr.InitSDK (step 10).
  std::function<void()> StartGoogleAds;
  std::function<void(const std::string& name, const std::string& key, const std::string& value)> SendEvent;
  // QuenorSDKUtilsMgr.InAppReview(): the phone store's review flow, asked for by the review dialog.
  std::function<void()> InAppReview;

  // ---- developer console: starts the console component on the instantiated template.
  std::function<void(engine::Object* instance)> StartDevelopPanel;

  // ---- what the buttons, the audio and the localisation read of the player
  // data, the language table and the phone bridge. The player data installs
  // these in its Init (a new save already asks for the language); an empty
  // one answers as noted, so the framework also runs without them.
  // PlayerDataMgr.CheckGold(num, use) and CheckJewel(num, use); empty: false.
  std::function<bool(const engine::BigInteger& num, bool use)> CheckGold;
  std::function<bool(int32_t num, bool use)> CheckJewel;
  // PlayerDataMgr.GetGameSetting(); empty: music and effects on.
  std::function<GameSettingView()> GetGameSetting;
  // PlayerData.playerGameLanguageID; empty: 1 (English).
  std::function<int32_t()> playerGameLanguageID;
  // The LanguageConfig row of an id (the table's fallback row for a missing
  // id); empty: English, choosable.
  std::function<LanguageConfigView(int32_t id)> GetLanguageConfig;
  // QuenorSDKUtilsMgr.GetPhoneLanguage(); empty: Unkow.
  std::function<PhoneLanguage()> GetPhoneLanguage;

  // The one table of the run. Main thread; layers install at library load,
  // before any engine runs. Tests copy it, change parts and put it back.
  static GameServices& Get();
  // The names of the parts nobody installed, in declaration order (a start-up
  // step as "Startup(PlayerDataMgr)").
  std::vector<std::string_view> EmptyParts() const;

  std::function<void()>& Startup(StartupStep step) { return startup[static_cast<size_t>(step) - 1]; }
};

}  // namespace Tovik
