#include "systems/SystemsServices.hpp"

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
  // The tips overlay and the resource fly-ins.
  note(TipsPanel_OpenTips, "TipsPanel_OpenTips");
  note(TipsPanel_TaskFinish, "TipsPanel_TaskFinish");
  note(TipsPanel_ShowRoomUI, "TipsPanel_ShowRoomUI");
  note(TipsPanel_UnlockAvatar, "TipsPanel_UnlockAvatar");
  note(GoldEffPanel_SetEffShow, "GoldEffPanel_SetEffShow");
  return empty;
}

}  // namespace Tovik
