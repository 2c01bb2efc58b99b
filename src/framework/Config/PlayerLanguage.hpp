#pragma once

#include <cstdint>
#include <functional>

namespace Tovik {

// The player's language id (PlayerData.playerGameLanguageID, a LanguageConfig
// row id) for framework code, which sits below the player data. The
// player-data manager installs its provider when it starts; without one (no
// save loaded) the id is 0, which names no language.
class PlayerLanguage {
 public:
  static constexpr int32_t kThai = 11;

  // An empty function removes the provider.
  static void SetProvider(std::function<int32_t()> provider);
  // Asked again at every call, so a language change counts at once.
  static int32_t LanguageId();
};

}  // namespace Tovik
