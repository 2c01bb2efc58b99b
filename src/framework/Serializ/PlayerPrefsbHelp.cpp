/*
 * Forwards typed reads and writes to the one shared key-value store. A setter changes its value
 * and saves before returning, so a series of sets costs one save each; the getters do not save and
 * hand the caller's default on to the store.
 */
#include "framework/Serializ/PlayerPrefsbHelp.hpp"

#include "engine/platform/KeyValueStore.hpp"

namespace Tovik {

namespace {
engine::KeyValueStore& Store() { return engine::KeyValueStore::Shared(); }
}  // namespace

void PlayerPrefsbHelp::SetBool(const std::string& key, bool boolValue) {
  Store().SetInt(key, boolValue ? 1 : 0);
  Store().Save();
}

void PlayerPrefsbHelp::SetInt(const std::string& key, int intValue) {
  Store().SetInt(key, intValue);
  Store().Save();
}

void PlayerPrefsbHelp::SetFloat(const std::string& key, float floatValue) {
  Store().SetFloat(key, floatValue);
  Store().Save();
}

void PlayerPrefsbHelp::SetString(const std::string& key, const std::string& strValue) {
  Store().SetString(key, strValue);
  Store().Save();
}

bool PlayerPrefsbHelp::GetBool(const std::string& key, bool defaultValue) {
  // Tested apart from the value, since a missing key must give defaultValue while a stored 0 or 2
  // reads false even when defaultValue is true.
  if (!Store().HasKey(key)) return defaultValue;
  return Store().GetInt(key, 0) == 1;
}

int PlayerPrefsbHelp::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }

float PlayerPrefsbHelp::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefsbHelp::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}

}  // namespace Tovik
