#pragma once

#include <stdexcept>
#include <string>

#include "engine/scene/Scene.hpp"
#include "framework/Singleton/Singleton.hpp"

namespace Tovik {

// Thrown by a start-up step that cannot go on: the sequence ends there and the
// entry object records why (the step has logged the line that names the cause).
class StartupStopped : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The entry object of the start-up scene "Loading". Its creation keeps it for
// the run, fixes the frame rate and starts every app-wide manager in one
// fixed order (the calls are in GameServices::startup, one per step).
class GameEntry : public Singleton<GameEntry> {
 public:
  // True while a loading scene ("Loading" or "Jump") is current.
  bool m_isLoadingScene = true;

  void SetTargetFrameRate();
  // Steps 1 to 14 in order. No step catches a failure of an earlier one: an
  // exception ends the sequence and is logged by the engine, except
  // StartupStopped, whose step has said why.
  void InitManagers();
  // Every step ran; false after a step stopped the sequence.
  bool StartupFinished() const { return finished_; }
  void SceneManager_sceneLoaded(const std::string& sceneName, engine::LoadSceneMode mode);

  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kJumpScene = "Jump";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int sceneHook_ = 0;
  bool started_ = false;
  bool finished_ = false;
};
ENGINE_COMPONENT_DECL(GameEntry)
SINGLETON_DECL(GameEntry)

}  // namespace Tovik
