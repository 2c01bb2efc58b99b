#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace Tovik {

struct SceneMonsterEvent;

// What the mall reaches in the layers built on top of it (the game systems,
// the panels). Those libraries cannot be linked from here, so each owner
// installs its parts (named after its class and operation) when its library
// loads, read-modify-write through Get(). An empty part does the least
// harmless thing: nothing, or a zero answer.
struct MallServices {
  // Re-arms the partner of a monster event that is over.
  std::function<void(SceneMonsterEvent& save)> SceneEventMgr_ComputeEventID;

  static MallServices& Get();
  // The names of the parts nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

}  // namespace Tovik
