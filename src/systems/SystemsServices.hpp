#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace Tovik {

// What the game systems reach in the layers built on top of them (the panels
// and the platform services). Those libraries cannot be linked from here, so
// each owner installs its slots (named after its class and operation) when
// its library loads, read-modify-write through Get(). An empty slot does
// nothing and answers none or false, as a panel that was never loaded would.
struct SystemsServices {
  static SystemsServices& Get();
  // The names of the slots nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

}  // namespace Tovik
