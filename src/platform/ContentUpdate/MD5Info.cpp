/*
 * Supplies the checks and texts the content update needs around its MD5 lists: result names,
 * defaults for absent members, and the testing and printing of bundle names.
 */
#include "platform/ContentUpdate/MD5Info.hpp"

#include <cstdio>

namespace Tovik {

std::string_view ReturnColdeName(ReturnColde code) {
  switch (code) {
    case ReturnColde::DontNeedUpdate:
      return "DontNeedUpdate";
    case ReturnColde::Complete:
      return "Complete";
    case ReturnColde::ServerError:
      return "ServerError";
    case ReturnColde::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enum, such as 7 cast to ReturnColde.
  return "Fail";
}

void MD5Info::FillMissing() {
  if (!gameVersion) gameVersion = std::make_shared<GameVersion>();
  if (!allowUpdateList) allowUpdateList = std::make_shared<engine::nrbf::List<int32_t>>();
  if (!md5Dic) md5Dic = std::make_shared<MD5Dic>();
}

bool IsPlainBundleName(std::string_view name) {
  // The two dot names consist of allowed characters, so the loop below would accept them although
  // they denote folders.
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string PrintableName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size() && i < 80; ++i) {
    // Without the unsigned cast, a byte such as 0xe4 could turn negative and print as ffffffe4.
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  if (name.size() > 80) out += "...";
  return out;
}

}  // namespace Tovik
