#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Fields.hpp"
#include "framework/Singleton/WorldRef.hpp"
#include "playerdata/PlayerDataServices.hpp"

namespace Tovik {

// The chapter scene's controller: its creation brings the chapter to life in
// a fixed order. The steps whose managers exist run today (the save repair,
// the chapter music); the path network, the room managers, the spawner, the
// HUD and the timed systems join the order as they are built.
class ChapterSceneColl : public engine::Component, public ChapterSceneState {
 public:
  // The component of the running chapter scene; null without one.
  static ChapterSceneColl* Ins();

  // False until the creation steps have run: the focus-loss save stamps the
  // offline time only when it is true.
  bool GameBegin = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline WorldRef<ChapterSceneColl> ins_;
};
ENGINE_COMPONENT(ChapterSceneColl, engine::Component, "Tovik")

}  // namespace Tovik
