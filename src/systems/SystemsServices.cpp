#include "systems/SystemsServices.hpp"

#include "framework/Startup/UpwardParts.hpp"

namespace Tovik {

SystemsServices& SystemsServices::Get() {
  static SystemsServices services;
  return services;
}

std::vector<std::string_view> SystemsServices::EmptyParts() const {
  std::vector<std::string_view> empty;
  [[maybe_unused]] auto note = [&](const auto& part, std::string_view name) {
    if (!part) empty.push_back(name);
  };
  return empty;
}

namespace {

const bool kRegistered = [] {
  UpwardParts::Register("SystemsServices", [] { return SystemsServices::Get().EmptyParts(); });
  return true;
}();

}  // namespace

}  // namespace Tovik
