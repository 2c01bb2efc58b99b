/*
 * Declares the settings window, the entries of its language list and the confirmation dialog it
 * opens. The widget references are registered by name through FIELDS, while the switches, counters
 * and list entries are plain runtime state. List entries report a pick back to the panel, which
 * updates the player data and redraws them. The panel opens the dialog with a GameplayLoginData
 * that selects its question, and after a sign-in the dialog calls back into the panel's
 * SetAuthenticateState.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "framework/UI/UIBase.hpp"
#include "tables/gen/LanguageConfig.hpp"

namespace Tovik {

// A forward declaration is enough because this header holds the type only through shared_ptr; code
// that reads its members needs the full definition.
struct PlayerData;

// One entry of the language list.
class LanguageSettingItem : public engine::Component {
 public:
  engine::Ref<engine::Text> name_Text;
  engine::Ref<engine::Button> select_btn;
  engine::Ref<engine::Image> bg_img;

  // Stays 0 until Init copies the row's ID. RefreshLook compares it with the player's chosen
  // language.
  int32_t languageID = 0;

  // Meant to run once per entry, since each call adds another click listener to the button.
  void Init(const LanguageConfig_PropertyBase& row);
  // The language in use is drawn filled, the others plain.
  void RefreshLook();

  // languageID is not registered, as Init sets it for each copy at run time.
  FIELDS(LanguageSettingItem, field("name_Text", &LanguageSettingItem::name_Text),
         field("select_btn", &LanguageSettingItem::select_btn), field("bg_img", &LanguageSettingItem::bg_img))
};
ENGINE_COMPONENT_DECL(LanguageSettingItem)

class GameSettingPanelData : public UIDataBase {};

// The player's settings and account: music and sound switches, the
// language list, the cloud account with manual cloud save and load, share,
// privacy options, restoring purchases, feedback mail and the build's
// hidden unlock.
class GameSettingPanel : public UIBase {
 public:
  // This label and the ones below it get their texts in OnInit, each from a fixed group and row.
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> musicTitle_Text;
  engine::Ref<engine::Text> soundTitle_Text;
  engine::Ref<engine::Text> languageTitle_Text;
  engine::Ref<engine::Text> privacyDesc_Text;
  engine::Ref<engine::Text> cloudTitle_Text;
  engine::Ref<engine::Text> cloudDesc_Text;
  engine::Ref<engine::Text> manualSave_Text;
  engine::Ref<engine::Text> save_Text;
  engine::Ref<engine::Text> load_Text;
  engine::Ref<engine::Text> shareDesc_Text;
  engine::Ref<engine::Text> feedbackDesc_Text;
  engine::Ref<engine::Text> restoreDesc_Text;
  engine::Ref<engine::Text> restore_Text;
  engine::Ref<engine::Button> feedback_btn;
  // Shown only while signed out; accountOn_obj takes its place once signed in.
  engine::Ref<engine::Button> account_btn;
  engine::Ref<engine::Object> accountOn_obj;
  engine::Ref<engine::Button> cloudSave_btn;
  engine::Ref<engine::Button> cloudLoad_btn;
  engine::Ref<engine::Button> share_btn;
  engine::Ref<engine::Button> privacy_btn;
  engine::Ref<engine::Button> restore_btn;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> bg_btn;
  engine::Ref<engine::Button> music_btn;
  // The on and off objects of a switch are shown in turn, driven by isMusicOn here and by
  // isEffectOn for sound.
  engine::Ref<engine::Object> musicOn_obj;
  engine::Ref<engine::Object> musicOff_obj;
  engine::Ref<engine::Button> sound_btn;
  engine::Ref<engine::Object> soundOn_obj;
  engine::Ref<engine::Object> soundOff_obj;
  engine::Ref<engine::Button> curLanguage_btn;
  engine::Ref<engine::Text> curLanguage_Text;
  engine::Ref<engine::Object> languageList_obj;
  engine::Ref<engine::Transform> languageParent_trans;
  // The entry that ShowAllLanguageItem copies for each listed language. The copies go under
  // languageParent_trans, and without either of the two no list is built.
  engine::Ref<LanguageSettingItem> languageItem;
  // The left button of the hidden unlock; test2_btn is the right one. Their taps move test1 and
  // test2.
  engine::Ref<engine::Button> test1_btn;
  engine::Ref<engine::Button> test2_btn;

  // A working copy of the saved switch. OnShow reloads it, so without a save a change lasts only
  // until the next showing, when it returns to on.
  bool isMusicOn = true;
  bool isEffectOn = true;
  // Empty until the list is first opened, and that emptiness is what triggers the build. Clearing
  // it without destroying the objects would lead to a second set of entries.
  std::vector<engine::Ref<LanguageSettingItem>> m_LanguageSettingItems;
  // The hidden unlock's left and right counters and the time of the last counted tap.
  int test1 = 0;
  // Either counter can fall as well as rise, even below zero for this one, because a tap out of
  // turn takes one off.
  int test2 = 0;
  float testTime = 0.0f;

  // Changes only what is displayed; it neither signs the player in nor asks the service.
  void SetAuthenticateState(bool signedIn);
  void SetSaveBtnEnable(bool on);
  void SetLoadBtnEnable(bool on);
  void ShowCurLanguageText();
  // Appends without clearing, so it should be called only while m_LanguageSettingItems is empty.
  void ShowAllLanguageItem();
  void OnSelectClick(const LanguageConfig_PropertyBase& row);
  void OnClickMusic();
  void OnClickSound();
  void OnClickCloudSave();
  void OnClickCloudLoad();
  void OnClickTestLeft();
  void OnClickTestRight();

  // The strings are the names by which the template requirements in the .cpp refer to these
  // members, so renaming one means changing both places. The switches, counters and built entries
  // are left out because OnShow and the list code fill them.
  FIELDS(GameSettingPanel, field("Title_Text", &GameSettingPanel::Title_Text),
         field("musicTitle_Text", &GameSettingPanel::musicTitle_Text),
         field("soundTitle_Text", &GameSettingPanel::soundTitle_Text),
         field("languageTitle_Text", &GameSettingPanel::languageTitle_Text),
         field("privacyDesc_Text", &GameSettingPanel::privacyDesc_Text),
         field("cloudTitle_Text", &GameSettingPanel::cloudTitle_Text),
         field("cloudDesc_Text", &GameSettingPanel::cloudDesc_Text),
         field("manualSave_Text", &GameSettingPanel::manualSave_Text), field("save_Text", &GameSettingPanel::save_Text),
         field("load_Text", &GameSettingPanel::load_Text), field("shareDesc_Text", &GameSettingPanel::shareDesc_Text),
         field("feedbackDesc_Text", &GameSettingPanel::feedbackDesc_Text),
         field("restoreDesc_Text", &GameSettingPanel::restoreDesc_Text),
         field("restore_Text", &GameSettingPanel::restore_Text), field("feedback_btn", &GameSettingPanel::feedback_btn),
         field("account_btn", &GameSettingPanel::account_btn), field("accountOn_obj", &GameSettingPanel::accountOn_obj),
         field("cloudSave_btn", &GameSettingPanel::cloudSave_btn),
         field("cloudLoad_btn", &GameSettingPanel::cloudLoad_btn), field("share_btn", &GameSettingPanel::share_btn),
         field("privacy_btn", &GameSettingPanel::privacy_btn), field("restore_btn", &GameSettingPanel::restore_btn),
         field("close_btn", &GameSettingPanel::close_btn), field("bg_btn", &GameSettingPanel::bg_btn),
         field("music_btn", &GameSettingPanel::music_btn), field("musicOn_obj", &GameSettingPanel::musicOn_obj),
         field("musicOff_obj", &GameSettingPanel::musicOff_obj), field("sound_btn", &GameSettingPanel::sound_btn),
         field("soundOn_obj", &GameSettingPanel::soundOn_obj), field("soundOff_obj", &GameSettingPanel::soundOff_obj),
         field("curLanguage_btn", &GameSettingPanel::curLanguage_btn),
         field("curLanguage_Text", &GameSettingPanel::curLanguage_Text),
         field("languageList_obj", &GameSettingPanel::languageList_obj),
         field("languageParent_trans", &GameSettingPanel::languageParent_trans),
         field("languageItem", &GameSettingPanel::languageItem), field("test1_btn", &GameSettingPanel::test1_btn),
         field("test2_btn", &GameSettingPanel::test2_btn))

 protected:
  // Holds the one-time wiring. Running it again would add a second listener to each button, and a
  // switch would then flip twice per click.
  void OnInit() override;
  void OnShow(const UIData& uiDataBase) override;

 private:
  // Draws both switches from isMusicOn and isEffectOn, so the flags have to be updated before the
  // call.
  void ShowSwitches();
  // A tap of the hidden unlock counts while it comes within the interval.
  bool CountTap();
};
ENGINE_COMPONENT_DECL(GameSettingPanel)

// The confirmation dialog of the settings window: signing in, or adopting a
// cloud copy at the next start.
class GameplayLoginData : public UIDataBase {
 public:
  bool m_askAuthenticate = true;
  // Set only for the cloud-load question; the sign-in form passes null.
  std::shared_ptr<PlayerData> m_playerCloudData;
};

// Asks one of two questions with the same widgets. OnShow picks the texts by m_askAuthenticate,
// and OnClickConfirm branches on the same flag, so the text shown and the action taken agree.
class GameplayLogin : public UIBase {
 public:
  engine::Ref<engine::Text> Title_Text;
  engine::Ref<engine::Text> warning_Text;
  engine::Ref<engine::Text> cancel_Text;
  engine::Ref<engine::Text> confirm_Text;
  engine::Ref<engine::Button> close_btn;
  engine::Ref<engine::Button> cancel_btn;
  engine::Ref<engine::Button> confirm_btn;

  bool m_askAuthenticate = true;
  // Shares ownership of the loaded copy, keeping it alive between the end of the load callback and
  // the player's answer. Each showing replaces it.
  std::shared_ptr<PlayerData> m_playerCloudData;

  // Seconds of game time from a confirmed cloud load to the quit.
  static constexpr float kQuitDelay = 3.0f;

  void OnClickConfirm();

  FIELDS(GameplayLogin, field("Title_Text", &GameplayLogin::Title_Text),
         field("warning_Text", &GameplayLogin::warning_Text), field("cancel_Text", &GameplayLogin::cancel_Text),
         field("confirm_Text", &GameplayLogin::confirm_Text), field("close_btn", &GameplayLogin::close_btn),
         field("cancel_btn", &GameplayLogin::cancel_btn), field("confirm_btn", &GameplayLogin::confirm_btn))

 protected:
  void OnInit() override;
  // Takes the question and the copy from the data passed in, so nothing carries over from an
  // earlier showing.
  void OnShow(const UIData& uiDataBase) override;
};
ENGINE_COMPONENT_DECL(GameplayLogin)

}  // namespace Tovik
