/*
 * Turns the device language into a game language id, and the player's stored id into the name of
 * the file to load. A device value passes through IdOf, and the config row of the resulting id
 * then decides whether that id may be chosen. The links in GameServices are read anew on each
 * call, with a fallback for an unset one.
 */
#include "framework/Language/PhoneLanguageMgr.hpp"

#include "engine/base/Log.hpp"
#include "framework/Startup/GameServices.hpp"

namespace Tovik {

namespace {

LanguageConfigView ConfigOf(int32_t id) {
  const auto get = GameServices::Get().GetLanguageConfig;
  return get ? get(id) : LanguageConfigView{};
}

// The two numberings agree from 2 to 15 and differ above: Dutch is 16 on the device but id 19,
// ChineseSimplified is 20 but id 16. English, Unkow and values outside the enumeration all end at
// 1.
int32_t IdOf(PhoneLanguage language) {
  const auto v = static_cast<int32_t>(language);
  if (v >= 2 && v <= 15) return v;
  switch (language) {
    case PhoneLanguage::Dutch:
      return 19;
    case PhoneLanguage::Polish:
      return 20;
    case PhoneLanguage::Turkish:
      return 18;
    case PhoneLanguage::Arabic:
      return 17;
    case PhoneLanguage::ChineseSimplified:
      return 16;
    default:
      return 1;
  }
}

}  // namespace

std::string PhoneLanguageName(PhoneLanguage value) {
  static const char* const kNames[] = {"Unkow",      "English",    "ChineseTraditional",
                                       "Japanese",   "Korean",     "German",
                                       "French",     "Russian",    "Spanish",
                                       "Portuguese", "Italian",    "Thai",
                                       "India",      "Indonesian", "Malaysia",
                                       "Vietnamese", "Dutch",      "Polish",
                                       "Turkish",    "Arabic",     "ChineseSimplified"};
  const auto v = static_cast<int32_t>(value);
  // The names must stay in enumeration order, since the value is the index: 20 gives
  // "ChineseSimplified", 21 gives "21".
  return v >= 0 && v <= 20 ? kNames[v] : std::to_string(v);
}

std::string PhoneLanguageMgr::GetLoadLanguageName() {
  const auto id = GameServices::Get().playerGameLanguageID;
  return ConfigOf(id ? id() : 1).LoadName;
}

int32_t PhoneLanguageMgr::GetDefaultLanguageID() {
  const int32_t id = GetLanguageIDBySDK();
  engine::Log::Info("玩家默认语言ID：" + std::to_string(id));
  return id;
}

int32_t PhoneLanguageMgr::GetLanguageIDBySDK() {
  const auto ask = GameServices::Get().GetPhoneLanguage;
  const PhoneLanguage device = ask ? ask() : PhoneLanguage::Unkow;
  engine::Log::Info("多语言类型：" + PhoneLanguageName(device));
  const int32_t id = IdOf(device);
  // Without a config link the default row has Order 1, so the mapped id stands.
  return ConfigOf(id).Order == 0 ? 1 : id;
}

}  // namespace Tovik
