/*
 * Keeps one shared set of links, built on first use and overwritten in place by Reset.
 */
#include "framework/Links/FrameworkLinks.hpp"

namespace Tovik {

FrameworkLinks& FrameworkLinks::Current() {
  static FrameworkLinks links;
  return links;
}

void FrameworkLinks::Reset() { Current() = FrameworkLinks{}; }

}  // namespace Tovik
