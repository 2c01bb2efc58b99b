#include "framework/Config/PlayerLanguage.hpp"

#include <utility>

namespace Tovik {

namespace {

std::function<int32_t()>& Provider() {
  static std::function<int32_t()> provider;
  return provider;
}

}  // namespace

void PlayerLanguage::SetProvider(std::function<int32_t()> provider) { Provider() = std::move(provider); }

int32_t PlayerLanguage::LanguageId() {
  const auto provider = Provider();  // copied: the provider may replace itself
  return provider ? provider() : 0;
}

}  // namespace Tovik
