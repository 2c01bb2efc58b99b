#pragma once

#include "framework/Config/GameConfig.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// The scene helper of a chapter change.
class GameMgr : public Singleton<GameMgr> {
 public:
  // Keeps the object for the run and logs the scene entered. Nothing calls it.
  void StartGame(GameScene curScene);
  // Replaces the current scene with the chapter-jump scene "Jump".
  void LoadJumpScene();
  // Adds the chapter's record unless the save holds it already.
  void AddNewChapter(int chapterID);
};
ENGINE_COMPONENT_DECL(GameMgr)
SINGLETON_DECL(GameMgr)

// The advert start-up hook: step 10.
class ThirdPartySdkMgr : public Singleton<ThirdPartySdkMgr> {
 public:
  void InitSDK();
};
ENGINE_COMPONENT_DECL(ThirdPartySdkMgr)
SINGLETON_DECL(ThirdPartySdkMgr)

// The test switch board. A scene may carry it with its own values; when no
// scene does, the first access creates it with every switch true.
class InputTestMgr : public Singleton<InputTestMgr> {
 public:
  bool isHaveStore = true;       // purchase buttons shown
  bool isCloseGuide = true;      // the main tutorial counts as finished and does not start
  bool closeUnlockSkill = true;  // read by nothing
  bool showAllGift = true;       // the store lists the gift packs not yet bought

  FIELDS(InputTestMgr, field("isHaveStore", &InputTestMgr::isHaveStore),
         field("isCloseGuide", &InputTestMgr::isCloseGuide), field("closeUnlockSkill", &InputTestMgr::closeUnlockSkill),
         field("showAllGift", &InputTestMgr::showAllGift))

 protected:
  // Kept for the run from its creation, so the chapter scenes read the same switches.
  void Awake() override;
};
ENGINE_COMPONENT_DECL(InputTestMgr)
SINGLETON_DECL(InputTestMgr)

}  // namespace Tovik
