// The settings window: the sound switches, the language list, the cloud
// account against the local games-service stand-in, the confirmed cloud
// load adopted by the next start of plaza, and the build's hidden unlock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/media/Audio.hpp"
#include "engine/platform/AppInfo.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "platform/Local/LocalBridge.hpp"
#include "platform/Local/LocalSavedGames.hpp"
#include "playerdata/SaveSchema.hpp"
#include "support/Programs.hpp"
#include "tables/gen/LanguageConfig.hpp"
#include "ui/hud/ArenaFixture.hpp"
#include "ui/hud/GameSettingPanel.hpp"

namespace {

using Tovik::GameplayLogin;
using Tovik::GameSettingPanel;
using Tovik::LanguageMgr;
using Tovik::Local::LocalSavedGames;

class Settings : public hudtest::ArenaGame {
 protected:
  Settings() {
    // The script is static and shared between tests, so it is reset here and again in the
    // destructor. Otherwise one test's planned failures would reach the next.
    LocalSavedGames::Script() = {};
    Tovik::GameServices::Get().SendEvent = [this](const std::string& name, const std::string&, const std::string&) {
      events.push_back(name);
    };
    // Drops the clips logged during start-up, so Played starts from an empty log.
    engine::AudioSource::ClearGlobalLog();
  }
  ~Settings() override { LocalSavedGames::Script() = {}; }
  GameSettingPanel* Open() {
    Mgr().ShowUI<GameSettingPanel>();
    Watch("GameSettingPanel");
    return Mgr().GetUIByAllUIDic<GameSettingPanel>();
  }
  // Effect clips played since the last call.
  std::vector<std::string> Played() {
    std::vector<std::string> clips;
    for (const engine::AudioEvent& e : engine::AudioSource::GlobalLog())
      if (e.call == "PlayOneShot") clips.push_back(e.clip);
    engine::AudioSource::ClearGlobalLog();
    return clips;
  }
  std::string Tip(int row) { return LanguageMgr::GetTranstion(13, row); }
  // Goes from the settings window through the sign-in dialog and waits a second for the answer,
  // without checking whether it succeeded. Watch has to follow each change of window, because the
  // taps use paths inside the watched one. A failed ASSERT leaves only this helper, not the test
  // that called it.
  void SignIn() {
    ASSERT_TRUE(ui.Tap("Body/Account_btn"));
    ASSERT_TRUE(Mgr().CheckUIIsShow<GameplayLogin>());
    Watch("GameplayLogin");
    EXPECT_EQ(ui.TextOf("Body/Title_Text"), Tip(14));
    ASSERT_TRUE(ui.Tap("Body/Confirm_btn"));
    ui.Advance(1.0);
    Watch("GameSettingPanel");
  }
  std::filesystem::path Persistent() { return dir.path() / "persistent"; }

  std::vector<std::string> events;
};

TEST_F(Settings, MusicOffPausesQuietlyOnClicksThenResumesSoundTheOtherWayRound) {
  Open();
  Tovik::MusicMgr& music = *Tovik::MusicMgr::Ins();
  // Throws away any clip that opening the window played, so the first step sees only its own tap.
  Played();
  // Each row gives the state after its tap, starting with both switches on. Turning music off
  // makes no click and turning it on does. The sound switch is the reverse: its click is heard on
  // the way off and missing on the way back on.
  struct Step {
    std::string button;
    bool musicOn, effectOn;
    std::vector<std::string> clips;
  } const steps[] = {{"Body/Music_btn", false, true, {}},
                     {"Body/Music_btn", true, true, {"click2"}},
                     {"Body/Sound_btn", true, false, {"click2"}},
                     {"Body/Sound_btn", true, true, {}}};
  for (const Step& s : steps) {
    ASSERT_TRUE(ui.Tap(s.button));
    EXPECT_EQ(Data().gameSettingSave->isMusicOn, s.musicOn) << s.button;
    EXPECT_EQ(Data().gameSettingSave->isEffectOn, s.effectOn) << s.button;
    EXPECT_EQ(music.isPauseBG, !s.musicOn);
    EXPECT_EQ(music.isPauseEffect, !s.effectOn);
    EXPECT_EQ(ui.IsVisible("Body/Music_btn/MusicOff_obj"), !s.musicOn);
    EXPECT_EQ(ui.IsVisible("Body/Sound_btn/SoundOn_obj"), s.effectOn);
    EXPECT_EQ(Played(), s.clips) << s.button;
  }
}

TEST_F(Settings, TheLanguageListShowsOrderedRowsWithTheThaiFontAndSwitchesTheTexts) {
  // The edits give Thai (11) and simplified Chinese (16) their places and set row 5 to order 0.
  // The list then holds 1, 11 and 16 in that order, so order 0 keeps a row out. This must happen
  // before the window opens and reads the table.
  auto& rows = Rows(Tovik::LanguageConfig_DataGetter::GetArray());
  for (auto& row : rows) {
    if (row.ID == 11) row.Order = 2;
    if (row.ID == 16) row.Order = 3;
    if (row.ID == 5) row.Order = 0;
  }
  Data().playerGameLanguageID = 1;
  GameSettingPanel* panel = Open();
  EXPECT_FALSE(ui.IsVisible("Body/LanguageList_obj"));
  ASSERT_TRUE(ui.Tap("Body/CurLanguage_btn"));
  EXPECT_TRUE(ui.IsVisible("Body/LanguageList_obj"));
  std::vector<int32_t> ids;
  // Collects the ids in display order, which is what the comparison below depends on.
  for (const auto& ref : panel->m_LanguageSettingItems) ids.push_back(ref.Resolve()->languageID);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 11, 16}));
  const std::string thai = "Body/LanguageList_obj/LanguageParent/LanguageSettingItem_11";
  // Index 1 is the Thai row, the one that needs its own font.
  EXPECT_EQ(panel->m_LanguageSettingItems[1].Resolve()->name_Text.Resolve()->font.Resolve(),
            Tovik::AssetMgr::Ins()->ThaiFont.Resolve());
  const auto& english = *panel->m_LanguageSettingItems[0].Resolve();
  // The language in use has an opaque white background and white text. Other rows have a fully
  // transparent background and blue-grey text.
  EXPECT_EQ(english.bg_img.Resolve()->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(english.name_Text.Resolve()->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(panel->m_LanguageSettingItems[2].Resolve()->bg_img.Resolve()->color, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(panel->m_LanguageSettingItems[2].Resolve()->name_Text.Resolve()->color,
            (engine::Color{0.3254f, 0.45098039f, 0.5647059f, 1.0f}));

  // The language in use only hides the list.
  engine::LogCapture log;
  ASSERT_TRUE(ui.Tap("Body/LanguageList_obj/LanguageParent/LanguageSettingItem_1"));
  EXPECT_FALSE(ui.IsVisible("Body/LanguageList_obj"));
  EXPECT_EQ(Data().playerGameLanguageID, 1);
  EXPECT_EQ(log.Messages(engine::LogType::Error).back(), "选择的语言为：English");

  // Kept so the test can show that the title really changed, and was not already the Chinese text
  // before the switch.
  const std::string english13 = ui.TextOf("Body/Title_Text");
  ASSERT_TRUE(ui.Tap("Body/CurLanguage_btn"));
  // Opening the list a second time must not add rows, so the size is still three. The english
  // reference taken earlier also relies on those rows staying alive.
  ASSERT_EQ(panel->m_LanguageSettingItems.size(), 3u) << "built once";
  ASSERT_TRUE(ui.Tap("Body/LanguageList_obj/LanguageParent/LanguageSettingItem_16"));
  EXPECT_EQ(Data().playerGameLanguageID, 16);
  EXPECT_EQ(Tovik::GameConfig::GameSetting()->gameLanguageID, 16);
  EXPECT_EQ(ui.TextOf("Body/CurLanguage_btn/CurLanguage_Text"), "简体中文");
  EXPECT_EQ(ui.TextOf("Body/Title_Text"), "设置") << "the bound texts reloaded";
  EXPECT_NE(english13, "设置");
  // The highlight has left English now that another language is in use.
  EXPECT_EQ(english.bg_img.Resolve()->color, (engine::Color{0, 0, 0, 0}));
  EXPECT_FALSE(ui.IsVisible("Body/LanguageList_obj"));
  (void)thai;
}

TEST_F(Settings, CloudSaveAndLoadAskForSignInThenReportSuccessAndFailure) {
  GameSettingPanel* panel = Open();
  EXPECT_TRUE(ui.IsVisible("Body/Account_btn"));
  EXPECT_FALSE(ui.IsVisible("Body/AccountOn_obj"));
  ASSERT_TRUE(ui.Tap("Body/CloudSave_btn"));
  EXPECT_TRUE(Mgr().CheckUIIsShow<GameplayLogin>()) << "signed out: the sign-in dialog";
  Watch("GameplayLogin");
  ASSERT_TRUE(ui.Tap("Body/Cancel_btn"));
  Watch("GameSettingPanel");

  // The silent sign-in and the manual retry after it both fail.
  LocalSavedGames::Script().signInFailures = 2;
  // This attempt uses up both planned failures and reports tip 17. The account button stays, so
  // the next SignIn can try again and succeeds with tip 16.
  SignIn();
  EXPECT_EQ(tips.back(), Tip(17));
  EXPECT_TRUE(ui.IsVisible("Body/Account_btn"));
  SignIn();
  EXPECT_EQ(tips.back(), Tip(16));
  EXPECT_FALSE(ui.IsVisible("Body/Account_btn"));
  EXPECT_TRUE(ui.IsVisible("Body/AccountOn_obj"));

  struct Case {
    std::string button;
    bool fail;
    std::string event, tip;
  } const cases[] = {{"Body/CloudSave_btn", false, "CloudSaveSucc", Tip(12)},
                     {"Body/CloudSave_btn", true, "CloudSaveFail", Tip(13)},
                     {"Body/CloudLoad_btn", true, "CloudLoadFail", Tip(20)}};
  for (const Case& c : cases) {
    // Saving depends on the commit and loading on the read. Setting both lets one flag serve
    // either button.
    LocalSavedGames::Script().commitFails = c.fail;
    LocalSavedGames::Script().readFails = c.fail;
    events.clear();
    tips.clear();
    ASSERT_TRUE(ui.Tap(c.button));
    // The answer has not arrived yet, so the button must be locked against a second request. The
    // two seconds below let the request finish and unlock it.
    EXPECT_FALSE(ui.IsInteractable(c.button)) << "while the request runs";
    ui.Advance(2.0);
    EXPECT_EQ(tips, std::vector<std::string>{c.tip}) << c.event;
    EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end()) << c.event;
    EXPECT_TRUE(ui.IsInteractable(c.button));
  }
  LocalSavedGames::Script() = {};
  events.clear();
  ASSERT_TRUE(ui.Tap("Body/CloudLoad_btn"));
  ui.Advance(2.0);
  EXPECT_NE(std::find(events.begin(), events.end(), "CloudLoadSucc"), events.end());
  // The sign-in dialog class also asks for confirmation of a load, so the title and warning texts
  // are what tell the two uses apart.
  ASSERT_TRUE(Mgr().CheckUIIsShow<GameplayLogin>());
  Watch("GameplayLogin");
  EXPECT_EQ(ui.TextOf("Body/Title_Text"), Tip(19));
  EXPECT_EQ(ui.TextOf("Body/Warning_Text"), Tip(21));
  (void)panel;
}

TEST_F(Settings, ASignInThroughAnotherPathShowsAsSignedIn) {
  Open();
  // The window is hidden while the sign-in happens, so it can only learn of it by checking the
  // account state when it opens again.
  Mgr().HideUI<GameSettingPanel>();
  Tovik::SystemsServices::Get().CloudSaveMgr_Authenticate([](bool) {});
  ui.Advance(1.0);
  Open();
  EXPECT_TRUE(ui.IsVisible("Body/AccountOn_obj"));
  EXPECT_FALSE(ui.IsVisible("Body/Account_btn"));
}

TEST_F(Settings, AConfirmedCloudLoadWritesTheCopyQuitsAfterThreeSecondsAndTheNextStartAdoptsIt) {
  Open();
  SignIn();
  // The cloud copy is saved under one name and the phone's data is then renamed, so the arena name
  // shows later which copy a start has used.
  Tovik::PlayerDataMgr::Ins()->SetPlayAreaName("FromTheCloud");
  ASSERT_TRUE(ui.Tap("Body/CloudSave_btn"));
  ui.Advance(2.0);
  ASSERT_EQ(tips.back(), Tip(12));
  Tovik::PlayerDataMgr::Ins()->SetPlayAreaName("OnThisPhone");

  // Cancelled: the copy stays unflagged and nothing quits.
  const std::filesystem::path dropIn = Tovik::PlayerDataPath::PlayerCloudDataSavePath();
  // Tells whether the cloud copy on disk is marked for adoption. Pending writes are flushed first
  // so that the file is current. A missing or unreadable copy, or one without a module request,
  // counts as not flagged.
  auto flagged = [&] {
    Tovik::BinarySerializ::Flush();
    bool ok = false;
    auto copy = Tovik::BinarySerializ::DeserializeObj<Tovik::PlayerData>(dropIn.string(), ok);
    return ok && copy && copy->moduleRequest && copy->moduleRequest->loadFromCloud;
  };
  ASSERT_TRUE(ui.Tap("Body/CloudLoad_btn"));
  ui.Advance(2.0);
  Watch("GameplayLogin");
  ASSERT_TRUE(ui.Tap("Body/Cancel_btn"));
  // Longer than the three-second delay of a confirmed load, so a quit started by mistake would
  // have happened by now.
  ui.Advance(4.0);
  EXPECT_FALSE(engine::Application::QuitRequested());
  EXPECT_FALSE(flagged());

  Watch("GameSettingPanel");
  ASSERT_TRUE(ui.Tap("Body/CloudLoad_btn"));
  ui.Advance(2.0);
  Watch("GameplayLogin");
  ASSERT_TRUE(ui.Tap("Body/Confirm_btn"));
  EXPECT_FALSE(Mgr().CheckUIIsShow<GameplayLogin>());
  EXPECT_TRUE(flagged());
  // Confirming only marks the file; the data in memory is left alone until the next start.
  EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetPlayAreaName(), "OnThisPhone") << "the running game keeps its data";
  // The two steps sit on either side of the three-second mark: nothing at 2.9 seconds, the quit by
  // 3.1.
  ui.Advance(2.9);
  EXPECT_FALSE(engine::Application::QuitRequested());
  ui.Advance(0.2);
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The running game writes its own save once more, as OnThisPhone. The next start must still
  // prefer the flagged copy over this newer local file.
  Tovik::PlayerDataMgr::Ins()->SaveData();
  Tovik::BinarySerializ::Flush();

  std::string output;
  // Starts the real program for one second on the same data directory, so the adoption runs
  // through the actual start-up code. Its save is then read back from disk.
  const int status = testsupport::RunCommand(
      {PLAZA_APP, "--data-dir", Persistent().string(), "--seconds", "1", "--quiet", "--skip-tutorial"}, output);
  ASSERT_EQ(status, 0) << output;
  bool ok = false;
  auto next = Tovik::BinarySerializ::DeserializeObj<Tovik::PlayerData>((Persistent() / "PlayerData.data").string(), ok);
  ASSERT_TRUE(ok && next && next->arenaTowerSave) << output;
  EXPECT_EQ(next->arenaTowerSave->arenaName.value_or(""), "FromTheCloud");
}

TEST_F(Settings, FeedbackMailsTheBuildsSupportAddressShareReachesTheBridgeAndPrivacyGoesToTheConsentManager) {
  Open();
  ASSERT_TRUE(ui.Tap("Body/Feedback_btn"));
  ASSERT_FALSE(engine::Application::OpenedUrls().empty());
  // A result of 0 from rfind with position 0 means the address starts with this text. Whatever
  // follows the subject is left open.
  EXPECT_EQ(engine::Application::OpenedUrls().back().rfind("mailto:support@plazakeeper.example?subject=", 0), 0u)
      << engine::Application::OpenedUrls().back();
  // The bridge's call list may already hold earlier entries, so its size is noted to prove that
  // the last entry came from this tap.
  const size_t before = Tovik::Local::AndroidBridge::Calls().size();
  ASSERT_TRUE(ui.Tap("Body/Share_btn"));
  const auto calls = Tovik::Local::AndroidBridge::Calls();
  ASSERT_GT(calls.size(), before);
  EXPECT_NE(calls.back().method.find("Share"), std::string::npos) << calls.back().method;
  // The consent manager owns the button: it shows it only while adverts may not
  // be requested and opens the privacy form from it.
  EXPECT_EQ(ui.ListenerCount("Body/Privacy_btn"), 1u);
}

TEST_F(Settings, AConfiguredUnlockCodeGrantsTheGoldAndAnUnconfiguredBuildIgnoresTheTaps) {
  // Read as runs of the same button, these taps are 2 left, 3 right, 1 left and 2 right, which is
  // the 2, 3, 1, 2 configured further down.
  const std::vector<std::string> code = {"L", "L", "R", "R", "R", "L", "R", "R"};
  // The ASSERT ends only this lambda when a tap fails; the test itself goes on.
  auto tapAll = [&](const std::vector<std::string>& taps) {
    for (const std::string& t : taps) ASSERT_TRUE(ui.Tap(t == "L" ? "Body/Test1_btn" : "Body/Test2_btn"));
  };
  const engine::BigInteger gold = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
  {
    engine::LogCapture log;
    Open();
    tapAll(code);
    EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1), gold) << "the shipped settings leave it unset";
    const auto errors = log.Messages(engine::LogType::Error);
    // No tap was logged either, so an unconfigured build does not even follow the sequence.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "Left:"), 0);
    Mgr().HideUI<GameSettingPanel>();
  }
  Tovik::GameConfig* config = Tovik::GameConfig::GameSetting();
  ASSERT_NE(config, nullptr);
  config->testUnlockRuns = {2, 3, 1, 2};
  config->testUnlockInterval = 1.0f;
  // The first case enters the right code without pauses. The second has runs of 2, 2, 2 and 2,
  // which differ from the configured ones. The third has the right runs but waits 1.5 seconds
  // before its last tap, longer than the allowed interval of 1.
  struct Case {
    std::vector<std::string> taps;
    double pauseBeforeLast;
    bool grants;
  } const cases[] = {{code, 0.0, true}, {{"L", "L", "R", "R", "L", "L", "R", "R"}, 0.0, false}, {code, 1.5, false}};
  for (const Case& c : cases) {
    const engine::BigInteger before = Tovik::PlayerDataMgr::Ins()->GetGold(-1);
    Open();
    // The last tap is held back so that the pause falls just before the one that would complete
    // the code.
    std::vector<std::string> head(c.taps.begin(), c.taps.end() - 1);
    tapAll(head);
    ui.Advance(c.pauseBeforeLast);
    tapAll({c.taps.back()});
    // Compares the gain of this case alone, since the gold from the first case stays in the save.
    EXPECT_EQ(Tovik::PlayerDataMgr::Ins()->GetGold(-1) - before,
              c.grants ? engine::BigInteger(int64_t{9999999999}) : engine::BigInteger(0));
    Mgr().HideUI<GameSettingPanel>();
  }
}

}  // namespace
