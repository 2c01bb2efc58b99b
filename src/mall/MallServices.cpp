#include "mall/MallServices.hpp"

namespace Tovik {

MallServices& MallServices::Get() {
  static MallServices services;
  return services;
}

std::vector<std::string_view> MallServices::EmptyParts() const {
  std::vector<std::string_view> empty;
  auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  note(SceneEventMgr_ComputeEventID, "SceneEventMgr_ComputeEventID");
  return empty;
}

}  // namespace Tovik
