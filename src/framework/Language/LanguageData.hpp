#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

// One language file: table id -> the table's rows in order (row n is element n - 1).
struct LanguageData {
  std::map<int32_t, std::vector<std::string>> _languageData;

  // Reads the file's JSON: one object with the member "_languageData", whose
  // member names are table ids in decimal and whose values are arrays of
  // strings. Nothing (the reason in error) for anything else.
  static std::optional<LanguageData> Parse(std::string_view json, std::string* error = nullptr);
};

}  // namespace Tovik
