#include "mall/MallServices.hpp"

#include "framework/Startup/UpwardParts.hpp"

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

namespace {

const bool kRegistered = [] {
  UpwardParts::Register("MallServices", [] { return MallServices::Get().EmptyParts(); });
  return true;
}();

}  // namespace

}  // namespace Tovik
