#include "support/StartUpErrors.hpp"

#include <cctype>

namespace testsupport {

namespace {
// Lower-case names of the panels whose templates have not landed: none now.
const std::vector<std::string> kNotYet;
}  // namespace

void EraseExpectedStartUpErrors(std::vector<std::string>& errors) {
  std::erase_if(errors, [](const std::string& m) {
    if (m.starts_with("当前语言:") || m == "加载多语言成功") return true;
    std::string lower = m;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& notYet : kNotYet)
      if (lower.find(notYet) != std::string::npos) return true;
    return false;
  });
}

}  // namespace testsupport
