#pragma once

#include <cstdint>
#include <string>

namespace Tovik {

// Picks a new player's language from the device's and names the file of the current one.
class PhoneLanguageMgr {
 public:
  // The LoadName of the player's language (PlayerData.playerGameLanguageID).
  static std::string GetLoadLanguageName();
  // GetLanguageIDBySDK(), logged.
  static int32_t GetDefaultLanguageID();
  // The language id of the device language; 1 (English) when it maps to none
  // or its language may not be chosen automatically (Order 0).
  static int32_t GetLanguageIDBySDK();
};

}  // namespace Tovik
