/*
 * Holds the app's settings and recorded requests in one static state, and works out the device
 * language from the environment. FromEnvironment builds an AppInfo, Configure installs it, and the
 * other Application calls read or add to that state until the next Configure replaces it whole.
 * Each Application call here asserts the main thread, as the state has no lock.
 */
#include "engine/platform/AppInfo.hpp"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "engine/base/MainThread.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

namespace {

struct AppState {
  AppInfo info;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
};

AppState& State() {
  static AppState state;
  return state;
}

}  // namespace

// Cuts the locale into language, territory and modifier, then maps the language to a name. For
// "ca_ES.UTF-8@valencia" the name part is "ca_ES", the language "ca", the territory "ES" and the
// modifier "valencia", which gives "Catalan".
std::string SystemLanguageOfLocale(std::string_view locale) {
  // "language[_territory][.codeset][@modifier]"
  const size_t end = locale.find_first_of(".@");
  const std::string_view name = locale.substr(0, end);
  const size_t sep = name.find_first_of("_-");
  std::string language(name.substr(0, sep));
  // The cast to unsigned char matters: tolower is undefined for negative char values other than
  // EOF.
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string_view territory = sep == std::string_view::npos ? std::string_view() : name.substr(sep + 1);
  // Searched in the whole locale, since the name part was already cut before the modifier.
  const size_t at = locale.find('@');
  const std::string_view modifier = at == std::string_view::npos ? std::string_view() : locale.substr(at + 1);
  if (language.empty() || language == "c" || language == "posix") return "English";
  if (language == "zh") {
    // Chinese needs more than its language code: "zh_HK" gives ChineseTraditional, while plain
    // "zh" and "zh_CN" give ChineseSimplified.
    const bool traditional =
        territory == "TW" || territory == "HK" || territory == "MO" || territory == "Hant" || modifier == "hant";
    return traditional ? "ChineseTraditional" : "ChineseSimplified";
  }
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
  };
  for (const auto& [code, systemName] : kNames)
    if (language == code) return std::string(systemName);
  return "Unknown";
}

AppInfo AppInfo::FromEnvironment() {
  AppInfo info;
  // The first of these that is set and not empty names the messages' locale.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      info.systemLanguage = SystemLanguageOfLocale(value);
      // Stops even if the language came out as "Unknown", so a later variable never overrides an
      // earlier one. With none set, the default language stays.
      break;
    }
  }
  return info;
}

void Application::Configure(AppInfo info) {
  ENGINE_ASSERT_MAIN();
  // Assigns into the same static object, so references from info() and OpenedUrls() stay valid but
  // show the new contents.
  State() = AppState{std::move(info), {}, false};
}

const AppInfo& Application::info() {
  ENGINE_ASSERT_MAIN();
  return State().info;
}

void Application::OpenURL(std::string_view url) {
  ENGINE_ASSERT_MAIN();
  State().openedUrls.emplace_back(url);
}

const std::vector<std::string>& Application::OpenedUrls() {
  ENGINE_ASSERT_MAIN();
  return State().openedUrls;
}

void Application::Quit() {
  ENGINE_ASSERT_MAIN();
  // Set whether or not an engine is running, so QuitRequested also reports a quit made without
  // one.
  State().quitRequested = true;
  // A running engine acts on it after the current frame.
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

bool Application::QuitRequested() {
  ENGINE_ASSERT_MAIN();
  return State().quitRequested;
}

}  // namespace engine
