#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Records/RestId.hpp"
#include "systems/Tips/TipsType.hpp"

class UIBase;

namespace engine {
class BigInteger;
}

namespace Tovik {

// The tag kinds of tappable scene objects; the mall defines the values.
enum class TagType : int32_t;

// What the game systems reach in the layers built on top of them (the panels
// and the platform services). Those libraries cannot be linked from here, so
// each owner installs its slots (named after its class and operation) when
// its library loads, read-modify-write through Get(). An empty slot does
// nothing and answers none or false, as a panel that was never loaded would.
// A panel's own operation takes the loaded panel: the caller shows and
// fetches it through the UI manager by its class name.
struct SystemsServices {
  // ---- the tips overlay and the resource fly-ins (TipsPanel, GoldEffPanel)
  std::function<void(UIBase& panel, TipsType type, const std::string& dec)> TipsPanel_OpenTips;
  // The task-finished banner and its sound.
  std::function<void(UIBase& panel)> TipsPanel_TaskFinish;
  // The room-unlock banner.
  std::function<void(UIBase& panel, TagType roomType, const std::string& iconName, const std::string& roomName,
                     const std::string& tipsText)>
      TipsPanel_ShowRoomUI;
  std::function<void(UIBase& panel, int id)> TipsPanel_UnlockAvatar;
  // The fly-in of that kind; num null: without the amount label.
  std::function<void(UIBase& panel, RestId id, const engine::BigInteger* num)> GoldEffPanel_SetEffShow;

  static SystemsServices& Get();
  // The names of the slots nobody installed, in declaration order.
  std::vector<std::string_view> EmptyParts() const;
};

}  // namespace Tovik
