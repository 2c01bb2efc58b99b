#pragma once

#include "framework/Singleton/Singleton.hpp"
#include "playerdata/PlayerDataServices.hpp"

namespace Tovik {

// The chapter scene's controller. Only its start-up flag lives here so far:
// GameBegin turns true once the chapter scene's start-up has finished, so
// work done during the start-up (restored purchases) stays silent.
class ChapterSceneColl : public Singleton<ChapterSceneColl>, public ChapterSceneState {
 public:
  bool GameBegin = false;
};
ENGINE_COMPONENT(ChapterSceneColl, engine::Component, "Tovik")

}  // namespace Tovik
