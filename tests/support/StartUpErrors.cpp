/*
 * Filters a start-up's error list in place, so that what remains is unexpected.
 */
#include "support/StartUpErrors.hpp"

#include <cctype>

namespace testsupport {

void EraseExpectedStartUpErrors(std::vector<std::string>& errors) {
  std::erase_if(errors, [](const std::string& m) {
    if (m.starts_with("当前语言:") || m == "加载多语言成功") return true;
    std::string lower = m;
    // The cast keeps UTF-8 bytes above 127 from reaching tolower as negative values, which is
    // undefined.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* notYet : {"headpanel", "coveringpanel"})
      if (lower.find(notYet) != std::string::npos) return true;
    return false;
  });
}

}  // namespace testsupport
