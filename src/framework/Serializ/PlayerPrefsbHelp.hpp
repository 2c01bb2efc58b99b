#pragma once

#include <string>

namespace Tovik {

// The persistent key-value store, saved after every write. Bools are stored
// as the integers 1 and 0 and read true only for 1.
class PlayerPrefsbHelp {
 public:
  static void SetBool(const std::string& key, bool boolValue);
  static void SetInt(const std::string& key, int intValue);
  static void SetFloat(const std::string& key, float floatValue);
  static void SetString(const std::string& key, const std::string& strValue);

  static bool GetBool(const std::string& key, bool defaultValue);
  static int GetInt(const std::string& key, int defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
};

}  // namespace Tovik
