#pragma once

#include <string_view>

// Makes the UI root at start-up and starts the UI manager on it.
class UIMgrLoader {
 public:
  // The resources path of the UI root template.
  static constexpr std::string_view kUIRootPath = "ModulesAssets/UIRoot";

  // With a scene object named "UIRoot" already there, starts its UIMgr;
  // otherwise instantiates the template, names the instance "UIRoot", puts it
  // at the world origin with scale one and starts the UIMgr it carries.
  static void Init();
};
