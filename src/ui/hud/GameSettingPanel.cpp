/*
 * Runs the settings window, its language list and the dialog that confirms a sign-in or a cloud
 * load. OnInit wires the buttons and fixed texts, while OnShow reloads the switches from the
 * player's save and restarts the tap counters. Choices are written straight into the shared player
 * data, and the labels, list entries and switches are then redrawn from it or from the panel's own
 * flags. Cloud work goes through function slots in SystemsServices that may be empty, and its
 * answers come back in callbacks that look the panel up again before touching it. A loaded cloud
 * copy is not applied here: the dialog stores it on disk with a request flag and quits the
 * application.
 */
#include "ui/hud/GameSettingPanel.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/Template.hpp"
#include "framework/Asset/AssetMgr.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Language/FixedTexts.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "framework/Music/MusicMgr.hpp"
#include "framework/Serializ/BinarySerializ.hpp"
#include "framework/Thread/ThreadHelp.hpp"
#include "framework/UI/UIMgr.hpp"
#include "playerdata/PlayerDataMgr.hpp"
#include "playerdata/SaveSchema.hpp"
#include "systems/Store/StoreSDkMgr.hpp"
#include "systems/SystemsServices.hpp"
#include "systems/Tips/TipsMgr.hpp"

namespace Tovik {

namespace {

// Runs during static initialisation. The pairs are the group and row numbers passed to LanguageMgr
// by the panel, the dialog and the tips below, so a row newly used in this code belongs in the
// list as well.
const bool kTextsDeclared = FixedTexts::Declare(
    "GameSettingPanel", {{13, 1},  {13, 2},  {13, 3},  {13, 4},  {13, 5},  {13, 7},  {13, 8},  {13, 9},
                         {13, 10}, {13, 11}, {13, 12}, {13, 13}, {13, 14}, {13, 15}, {13, 16}, {13, 17},
                         {13, 18}, {13, 19}, {13, 20}, {13, 21}, {13, 22}, {1, 11},  {1, 12},  {1, 14}});

// The lambda is called on the spot, and the bool only gives that call a place in static
// initialisation. The strings must match the names registered with FIELDS in the header.
const bool kNeedsDeclared = [] {
  engine::DeclareTemplateNeeds(engine::TypeOf<GameSettingPanel>(),
                               {{"account_btn", "accountOn_obj", "cloudSave_btn", "cloudLoad_btn", "close_btn",
                                 "music_btn", "sound_btn", "curLanguage_btn", "curLanguage_Text", "languageList_obj",
                                 "languageParent_trans", "languageItem", "test1_btn", "test2_btn"},
                                {}});
  engine::DeclareTemplateNeeds(engine::TypeOf<GameplayLogin>(), {{"cancel_btn", "confirm_btn"}, {}});
  return true;
}();

// The Thai script needs its own font.
constexpr int32_t kThaiLanguage = 11;
const engine::Color kCurrentImage{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kCurrentText{1.0f, 1.0f, 1.0f, 1.0f};
// Alpha 0 makes the background of an unselected entry fully transparent, so only its text shows.
const engine::Color kOtherImage{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Color kOtherText{0.3254f, 0.45098039f, 0.5647059f, 1.0f};
// What the hidden unlock grants.
constexpr int64_t kUnlockGold = 9999999999LL;

// Wires a button to an action on its panel. The listener keeps a Ref instead of the raw pointer
// and resolves it at each click, so a click whose panel no longer resolves does nothing. A button
// that is not set is skipped.
template <class P, class A>
void OnClick(const engine::Ref<engine::Button>& button, P* panel, A action) {
  engine::Button* b = button.Resolve();
  if (!b) return;
  const engine::Ref<P> self(panel);
  b->onClick.AddListener([self, action] {
    if (P* p = self.Resolve()) action(*p);
  });
}

void SetShown(const engine::Ref<engine::Object>& obj, bool on) {
  if (engine::Object* o = obj.Resolve()) o->SetActive(on);
}

// The row is looked up in text group 13, so callers pass only the row number.
void CommonTip(int32_t row) { TipsMgr::Ins()->OpenTips(TipsType::CommonTips, LanguageMgr::GetTranstion(13, row)); }

void SendEvent(const std::string& name) { GlobalFunction::Ins()->FireBaseSendEvent(name); }

// An empty service slot reads as signed out, which sends the account and cloud buttons to the
// sign-in dialog.
bool SignedIn() {
  const auto signedIn = SystemsServices::Get().CloudSaveMgr_IsAuthenticated;
  return signedIn && signedIn();
}

// Looked up afresh at each use, because service answers and list clicks can arrive when no
// settings panel is loaded. Callers must check for null.
GameSettingPanel* LoadedSettings() { return UIMgr::Ins()->GetUIByAllUIDic<GameSettingPanel>(); }

// Opens the dialog in one of its two forms: true with a null copy asks for a sign-in, false with
// the loaded copy asks whether to adopt it.
void ShowDialog(bool askAuthenticate, std::shared_ptr<PlayerData> cloud) {
  auto data = std::make_shared<GameplayLoginData>();
  data->m_askAuthenticate = askAuthenticate;
  data->m_playerCloudData = std::move(cloud);
  UIMgr::Ins()->ShowUI<GameplayLogin>(data);
}

// The access code of the hidden unlock: the counter values each run ends on.
struct UnlockCode {
  // The values are running totals, not run lengths: the second left and right totals include the
  // first run on the same side.
  int leftFirst = 0, rightFirst = 0, leftSecond = 0, rightFinal = 0;
  float interval = 0.0f;
};

// Turns four run lengths, in the order left, right, left, right, into counter totals: runs 2, 3,
// 4, 1 give leftFirst 2, rightFirst 3, leftSecond 6 and rightFinal 4. Without a valid
// configuration the result is empty and no tap counts.
std::optional<UnlockCode> ConfiguredUnlock() {
  const GameConfig* config = GameConfig::GameSetting();
  // Writing the test as !(x > 0) also rejects NaN, which x <= 0 would let through.
  if (!config || config->testUnlockRuns.size() != 4 || !(config->testUnlockInterval > 0.0f)) return std::nullopt;
  const std::vector<int32_t>& runs = config->testUnlockRuns;
  // Runs of at least 1 keep leftSecond above leftFirst, so the two right-hand phases can be told
  // apart. The upper limit keeps each sum at 2000 or less.
  if (std::any_of(runs.begin(), runs.end(), [](int32_t n) { return n <= 0 || n > 1000; })) return std::nullopt;
  return UnlockCode{runs[0], runs[1], runs[0] + runs[2], runs[1] + runs[3], config->testUnlockInterval};
}

}  // namespace

// ---------------------------------------------------------------- LanguageSettingItem

void LanguageSettingItem::Init(const LanguageConfig_PropertyBase& row) {
  // Must be set before RefreshLook, which compares it with the player's language.
  languageID = row.ID;
  if (engine::Text* t = name_Text.Resolve()) {
    t->SetText(row.CountryName);
    if (row.ID == kThaiLanguage) t->font = AssetMgr::Ins()->ThaiFont;
  }
  RefreshLook();
  if (engine::Button* b = select_btn.Resolve()) {
    // The listener outlives the caller's row, which sits in a local vector of ShowAllLanguageItem,
    // so it captures a copy and not the reference.
    const LanguageConfig_PropertyBase copy = row;
    b->onClick.AddListener([copy] {
      if (GameSettingPanel* panel = LoadedSettings()) panel->OnSelectClick(copy);
    });
  }
}

// Without player data no entry counts as current, and all are drawn in the unselected colours.
void LanguageSettingItem::RefreshLook() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  const bool current = mgr.data && mgr.data->playerGameLanguageID == languageID;
  if (engine::Image* img = bg_img.Resolve()) img->color = current ? kCurrentImage : kOtherImage;
  if (engine::Text* t = name_Text.Resolve()) t->color = current ? kCurrentText : kOtherText;
}

// ---------------------------------------------------------------- GameSettingPanel

void GameSettingPanel::OnInit() {
  // Each entry pairs a label's Ref with its text group and row. The array holds pointers to the
  // members, and the loop resolves them.
  const std::pair<const engine::Ref<engine::Text>*, std::pair<int, int>> texts[] = {
      {&Title_Text, {13, 1}},         {&musicTitle_Text, {13, 2}},  {&soundTitle_Text, {13, 3}},
      {&languageTitle_Text, {13, 4}}, {&privacyDesc_Text, {13, 5}}, {&cloudTitle_Text, {13, 7}},
      {&cloudDesc_Text, {13, 8}},     {&manualSave_Text, {13, 9}},  {&save_Text, {13, 10}},
      {&load_Text, {13, 18}},         {&shareDesc_Text, {13, 11}},  {&feedbackDesc_Text, {13, 22}},
      {&restoreDesc_Text, {1, 14}},   {&restore_Text, {1, 11}}};
  for (const auto& [text, pair] : texts) LanguageMgr::SetTranstion(text->Resolve(), pair.first, pair.second);

  OnClick(feedback_btn, this, [](GameSettingPanel&) {
    const GameConfig* config = GameConfig::GameSetting();
    const auto mail = SystemsServices::Get().QuenorSDKUtilsMgr_EmailFeed;
    // With no configuration loaded the mail service is still called, with an empty address.
    if (mail) mail(config ? config->supportEmail : std::string());
  });
  OnClick(account_btn, this, [](GameSettingPanel& p) {
    // The sign-in may have completed since the panel was drawn. In that case the view is just
    // brought up to date and no dialog opens.
    if (SignedIn()) {
      p.SetAuthenticateState(true);
    } else {
      ShowDialog(true, nullptr);
    }
  });
  OnClick(cloudSave_btn, this, [](GameSettingPanel& p) { p.OnClickCloudSave(); });
  OnClick(cloudLoad_btn, this, [](GameSettingPanel& p) { p.OnClickCloudLoad(); });
  OnClick(share_btn, this, [](GameSettingPanel&) {
    const auto share = SystemsServices::Get().FacebookMgr_Share;
    if (share) share();
  });
  // This button gets no listener here; it is handed to the consent service, which receives the
  // button itself.
  if (engine::Button* privacy = privacy_btn.Resolve()) {
    const auto consent = SystemsServices::Get().GoogleAdsConsentManager_SetPrivacyButton;
    if (consent) consent(*privacy);
  }
  OnClick(restore_btn, this, [](GameSettingPanel&) { StoreSDkMgr::RestorePurchases(); });
  // Shared by the close button and the background, so both play the return sound before closing.
  auto close = [](GameSettingPanel& p) {
    MusicMgr::Ins()->PlayMusicEff(MusicEffType::M_Return);
    p.ClosePanel();
  };
  OnClick(close_btn, this, close);
  OnClick(bg_btn, this, close);
  OnClick(music_btn, this, [](GameSettingPanel& p) { p.OnClickMusic(); });
  OnClick(sound_btn, this, [](GameSettingPanel& p) { p.OnClickSound(); });
  OnClick(curLanguage_btn, this, [](GameSettingPanel& p) {
    engine::Object* list = p.languageList_obj.Resolve();
    if (list && list->activeSelf()) {
      list->SetActive(false);
      return;
    }
    // The entries are built at the first opening and reused afterwards. The emptiness check is
    // what prevents duplicates, since ShowAllLanguageItem appends.
    if (p.m_LanguageSettingItems.empty()) p.ShowAllLanguageItem();
    if (list) list->SetActive(true);
  });
  OnClick(test1_btn, this, [](GameSettingPanel& p) { p.OnClickTestLeft(); });
  OnClick(test2_btn, this, [](GameSettingPanel& p) { p.OnClickTestRight(); });

  SetAuthenticateState(SignedIn());
  ShowCurLanguageText();
}

void GameSettingPanel::OnShow(const UIData&) {
  // A sign-in that succeeded elsewhere (the start-up's) answers no callback here.
  if (SignedIn()) SetAuthenticateState(true);
  SetSaveBtnEnable(true);
  SetLoadBtnEnable(true);
  // With no player data or no settings in it, both switches fall back to on.
  SaveRef<GameSetting> setting = PlayerDataMgr::Ins()->data ? PlayerDataMgr::Ins()->data->gameSettingSave : nullptr;
  isMusicOn = setting ? setting->isMusicOn : true;
  isEffectOn = setting ? setting->isEffectOn : true;
  ShowSwitches();
  SetShown(languageList_obj, false);
  // Each showing starts the hidden unlock from zero. Setting testTime here means the first tap
  // must also come within the interval, counted from the moment the panel is shown.
  test1 = 0;
  test2 = 0;
  testTime = engine::Time::time();
}

void GameSettingPanel::ShowSwitches() {
  SetShown(musicOn_obj, isMusicOn);
  SetShown(musicOff_obj, !isMusicOn);
  SetShown(soundOn_obj, isEffectOn);
  SetShown(soundOff_obj, !isEffectOn);
}

// The signed-in mark and the account button swap places: one is shown exactly when the other is
// hidden.
void GameSettingPanel::SetAuthenticateState(bool signedIn) {
  SetShown(accountOn_obj, signedIn);
  if (engine::Button* b = account_btn.Resolve()) b->object()->SetActive(!signedIn);
}

void GameSettingPanel::SetSaveBtnEnable(bool on) {
  if (engine::Button* b = cloudSave_btn.Resolve()) b->interactable = on;
  engine::Log::Error(std::string("设置禁用：") + (on ? "True" : "False"));
}

void GameSettingPanel::SetLoadBtnEnable(bool on) {
  if (engine::Button* b = cloudLoad_btn.Resolve()) b->interactable = on;
}

void GameSettingPanel::ShowCurLanguageText() {
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // Language row 1 stands in when there is no player data.
  const int32_t id = mgr.data ? mgr.data->playerGameLanguageID : 1;
  if (engine::Text* t = curLanguage_Text.Resolve()) t->SetText(LanguageConfig_DataGetter::GetDataByID(id).CountryName);
}

// Builds one entry per language row, ordered by Order. Rows with Order 0 are left out and equal
// values keep their table order: Orders 2, 0, 1, 2 give the third, first and fourth rows.
void GameSettingPanel::ShowAllLanguageItem() {
  std::vector<LanguageConfig_PropertyBase> rows;
  for (const LanguageConfig_PropertyBase& row : LanguageConfig_DataGetter::GetArray())
    if (row.Order != 0) rows.push_back(row);
  std::stable_sort(
      rows.begin(), rows.end(),
      [](const LanguageConfig_PropertyBase& a, const LanguageConfig_PropertyBase& b) { return a.Order < b.Order; });
  LanguageSettingItem* entry = languageItem.Resolve();
  engine::Transform* parent = languageParent_trans.Resolve();
  if (!entry || !parent) return;
  for (const LanguageConfig_PropertyBase& row : rows) {
    engine::Object* copy = engine::Instantiate(entry->object(), parent);
    copy->name = "LanguageSettingItem_" + std::to_string(row.ID);
    // The copy is placed under a new parent, so its local position and scale are reset to neutral
    // values.
    copy->transform()->SetLocalPosition(engine::Vec3::zero);
    copy->transform()->SetLocalScale(engine::Vec3::one);
    LanguageSettingItem* item = copy->GetComponent<LanguageSettingItem>();
    // Filled in before it is activated, so the entry never appears with the template's text or
    // colours.
    item->Init(row);
    copy->SetActive(true);
    m_LanguageSettingItems.push_back(item);
  }
}

// Applies a pick from the list. Choosing the language already in use only closes the list.
void GameSettingPanel::OnSelectClick(const LanguageConfig_PropertyBase& row) {
  engine::Log::Error("选择的语言为：" + row.CountryName);
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (mgr.data && row.ID != mgr.data->playerGameLanguageID) {
    // The new ID is stored first because ShowCurLanguageText and RefreshLook both read it back
    // from the player data. Done later, they would still draw the old choice.
    mgr.data->playerGameLanguageID = row.ID;
    if (GameConfig* config = GameConfig::GameSetting()) config->gameLanguageID = row.ID;
    ShowCurLanguageText();
    LanguageMgr::ChangeLanguage();
    for (const engine::Ref<LanguageSettingItem>& ref : m_LanguageSettingItems)
      if (LanguageSettingItem* item = ref.Resolve()) item->RefreshLook();
  }
  SetShown(languageList_obj, false);
}

void GameSettingPanel::OnClickMusic() {
  isMusicOn = !isMusicOn;
  ShowSwitches();
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  // Changes the settings object in memory, which OnShow reads back at the next showing.
  if (mgr.data && mgr.data->gameSettingSave) mgr.data->gameSettingSave->isMusicOn = isMusicOn;
  MusicMgr& music = *MusicMgr::Ins();
  if (isMusicOn) {
    music.PlayMusicEff(MusicEffType::M_Click);
    music.ResumBG();
  } else {
    music.PauseBG();
  }
}

void GameSettingPanel::OnClickSound() {
  isEffectOn = !isEffectOn;
  ShowSwitches();
  PlayerDataMgr& mgr = *PlayerDataMgr::Ins();
  if (mgr.data && mgr.data->gameSettingSave) mgr.data->gameSettingSave->isEffectOn = isEffectOn;
  MusicMgr& music = *MusicMgr::Ins();
  if (isEffectOn) {
    music.ResumEffect();
  } else {
    // The click is requested before effects are paused; in the opposite order it would be asked
    // for while they are already off.
    music.PlayMusicEff(MusicEffType::M_Click);
    music.PauseEffect();
  }
}

// Starts a manual cloud save, or opens the sign-in dialog when signed out. The tip and the event
// are sent whatever happened to the panel in the meantime; only re-enabling the button needs it to
// resolve.
void GameSettingPanel::OnClickCloudSave() {
  const SystemsServices& services = SystemsServices::Get();
  if (!SignedIn()) {
    ShowDialog(true, nullptr);
    engine::Log::Error("未登录，打开请求登录界面");
    return;
  }
  SetSaveBtnEnable(false);
  engine::Log::Error("已登录，开始云存档");
  const engine::Ref<GameSettingPanel> self(this);
  const auto save = services.CloudSaveMgr_SaveGameData;
  if (!save) return;
  save([self](bool ok) {
    if (ok) {
      engine::Log::Error("云存档成功");
      CommonTip(12);
      SendEvent("CloudSaveSucc");
    } else {
      engine::Log::Error("云存档失败");
      SendEvent("CloudSaveFail");
      CommonTip(13);
    }
    if (GameSettingPanel* p = self.Resolve()) p->SetSaveBtnEnable(true);
  });
}

// Fetches the cloud copy but changes no player data. On success the copy moves into the dialog,
// and only a confirmation there has any effect.
void GameSettingPanel::OnClickCloudLoad() {
  const SystemsServices& services = SystemsServices::Get();
  if (!SignedIn()) {
    ShowDialog(true, nullptr);
    engine::Log::Error("未登录，打开请求登录界面");
    return;
  }
  SetLoadBtnEnable(false);
  engine::Log::Error("已登录，开始读取云存档");
  const engine::Ref<GameSettingPanel> self(this);
  const auto load = services.CloudSaveMgr_LoadGameData;
  if (!load) return;
  load([self](bool ok, std::shared_ptr<PlayerData> cloud) {
    if (ok) {
      engine::Log::Error("读取云存档成功，打开提示界面");
      SendEvent("CloudLoadSucc");
      ShowDialog(false, std::move(cloud));
    } else {
      engine::Log::Error("读取云存档失败");
      SendEvent("CloudLoadFail");
      CommonTip(20);
    }
    if (GameSettingPanel* p = self.Resolve()) p->SetLoadBtnEnable(true);
  });
}

// Decides whether a tap counts and, if so, restarts the interval from it. A late tap leaves
// testTime alone, so the following ones fail too until OnShow resets it. With an interval of 1.0,
// a tap 0.7 after the last counts; after a gap of 1.1 it is refused, and so is the next one.
bool GameSettingPanel::CountTap() {
  const std::optional<UnlockCode> code = ConfiguredUnlock();
  if (!code) return false;
  const float now = engine::Time::time();
  if (now - testTime > code->interval) return false;
  testTime = now;
  return true;
}

void GameSettingPanel::OnClickTestLeft() {
  if (!CountTap()) return;
  // CountTap returns true only when a code is configured, so the optional holds a value here.
  const UnlockCode code = *ConfiguredUnlock();
  // Left taps add one before the first right run has begun or when it stands exactly at its total;
  // at any other right count they take one off. With runs 2, 3, 4, 1, the left counter goes to 2,
  // waits for three right taps, then climbs to 6.
  test1 += test2 == 0 || test2 == code.rightFirst ? 1 : -1;
  engine::Log::Error("Left:");
}

// Right taps count up only while the left counter stands at one of its two totals, otherwise down.
// With runs 2, 3, 4, 1, three taps at left 2 bring the right counter to 3, and one more at left 6
// makes it 4, which grants the gold.
void GameSettingPanel::OnClickTestRight() {
  if (!CountTap()) return;
  const UnlockCode code = *ConfiguredUnlock();
  if (test1 == code.leftFirst) {
    ++test2;
  } else if (test1 == code.leftSecond) {
    ++test2;
    // The equality test fires as the total is reached; a further right tap moves the counter past
    // it and grants nothing more.
    if (test2 == code.rightFinal) PlayerDataMgr::Ins()->SetGold(engine::BigInteger(kUnlockGold), true, -1);
  } else {
    --test2;
  }
  engine::Log::Error("Right:");
}

// ---------------------------------------------------------------- GameplayLogin

void GameplayLogin::OnInit() {
  auto close = [](GameplayLogin& p) { p.ClosePanel(); };
  OnClick(close_btn, this, close);
  OnClick(cancel_btn, this, close);
  OnClick(confirm_btn, this, [](GameplayLogin& p) { p.OnClickConfirm(); });
}

void GameplayLogin::OnShow(const UIData& uiDataBase) {
  // Data that is absent or of another type gives null, and the dialog then falls back to the
  // sign-in question with no cloud copy.
  const auto* data = dynamic_cast<const GameplayLoginData*>(uiDataBase.get());
  m_askAuthenticate = data ? data->m_askAuthenticate : true;
  m_playerCloudData = data ? data->m_playerCloudData : nullptr;
  LanguageMgr::SetTranstion(Title_Text.Resolve(), 13, m_askAuthenticate ? 14 : 19);
  LanguageMgr::SetTranstion(warning_Text.Resolve(), 13, m_askAuthenticate ? 15 : 21);
  LanguageMgr::SetTranstion(cancel_Text.Resolve(), 1, 12);
  LanguageMgr::SetTranstion(confirm_Text.Resolve(), 1, 11);
}

// Acts on the question OnShow stored: refresh the panel if already signed in, start a sign-in, or
// adopt the cloud copy. The dialog closes at once in each case, without waiting for the sign-in
// answer or the delayed quit.
void GameplayLogin::OnClickConfirm() {
  if (m_askAuthenticate && SignedIn()) {
    // Signed in by now: the service would answer nothing.
    if (GameSettingPanel* settings = LoadedSettings()) settings->SetAuthenticateState(true);
  } else if (m_askAuthenticate) {
    const auto authenticate = SystemsServices::Get().CloudSaveMgr_Authenticate;
    if (authenticate)
      authenticate([](bool ok) {
        if (ok) {
          CommonTip(16);
          if (GameSettingPanel* settings = LoadedSettings()) settings->SetAuthenticateState(true);
        } else {
          CommonTip(17);
        }
      });
  } else {
    engine::Log::Error("退出APP");
    // Without a copy nothing is written and the application does not quit; the dialog just closes.
    if (std::shared_ptr<PlayerData> cloud = m_playerCloudData) {
      if (!cloud->moduleRequest) cloud->moduleRequest = std::make_shared<ModuleRequest>();
      // Must be set before the copy is handed to the serializer, so that the flag is part of what
      // is written.
      cloud->moduleRequest->loadFromCloud = true;
      BinarySerializ::SerializeObjUseThread(PlayerDataPath::PlayerCloudDataSavePath(), *cloud);
      SendEvent("CloudLoadSucc");
      // The quit waits for the copy to reach the disk.
      CoroutineManager::Ins()->DelayToDo(kQuitDelay, [] {
        BinarySerializ::Flush();
        engine::Application::Quit();
      });
    }
  }
  ClosePanel();
}

// These pair with the ENGINE_COMPONENT_DECL lines in the header, and each names the direct base
// class, so a changed base has to be changed here too.
ENGINE_COMPONENT_DEFINE(LanguageSettingItem, engine::Component, "Tovik")
ENGINE_COMPONENT_DEFINE(GameSettingPanel, UIBase, "Tovik")
ENGINE_COMPONENT_DEFINE(GameplayLogin, UIBase, "Tovik")

}  // namespace Tovik
