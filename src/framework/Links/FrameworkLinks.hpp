#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/BigInteger.hpp"
#include "framework/Language/PhoneLanguage.hpp"

namespace Tovik {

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

// What the framework reads from the layers built on it: the player data, the
// language table and the phone bridge. Those layers install their answers at
// start-up (the player data does it in its Init); an unset link answers as
// described, so the framework also runs without them.
struct FrameworkLinks {
  // PlayerDataMgr.CheckGold(num, use) and CheckJewel(num, use); unset: false.
  std::function<bool(const engine::BigInteger& num, bool use)> CheckGold;
  std::function<bool(int32_t num, bool use)> CheckJewel;
  // PlayerDataMgr.GetGameSetting(); unset: music and effects on.
  std::function<GameSettingView()> GetGameSetting;
  // PlayerData.playerGameLanguageID; unset: 1 (English).
  std::function<int32_t()> playerGameLanguageID;
  // The LanguageConfig row of an id (the table's fallback row for a missing
  // id); unset: English, choosable.
  std::function<LanguageConfigView(int32_t id)> GetLanguageConfig;
  // QuenorSDKUtilsMgr.GetPhoneLanguage(); unset: Unkow.
  std::function<PhoneLanguage()> GetPhoneLanguage;

  static FrameworkLinks& Current();
  // Puts back the unset links (tests).
  static void Reset();
};

}  // namespace Tovik
