#pragma once

#include <string_view>
#include <vector>

namespace Tovik {

// Every table of upward parts (GameServices, PlayerDataServices,
// SaveMgrScreens, MallServices, SystemsServices, ...) registers its list of
// empty parts when its library loads, so the start-up of the development
// model and the packed-game test see every table without the framework
// linking the layers above it.
class UpwardParts {
 public:
  using Lister = std::vector<std::string_view> (*)();
  struct Table {
    std::string_view name;
    std::vector<std::string_view> emptyParts;
  };

  // At library load; a table registered twice is listed once.
  static void Register(std::string_view table, Lister emptyParts);
  // Every registered table in registration order, with its empty parts now.
  static std::vector<Table> Tables();
  // One warning line per table with empty parts (development model start-up).
  static void LogEmptyParts();
};

}  // namespace Tovik
