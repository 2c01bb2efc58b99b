#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/AsyncOperation.hpp"

namespace engine {

class Object;
class Transform;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: its root objects in root order. Scenes are owned by the
// engine; hold a scene's name, not the pointer, across frames.
class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isKeepAlive() const { return keepAlive_; }
  // Order of loading; the keep-alive scene is 0.
  uint64_t loadIndex() const { return loadIndex_; }
  size_t rootCount() const { return roots_.size(); }
  std::vector<Object*> GetRootObjects() const;

 private:
  friend class World;
  friend class Transform;
  std::string name_;
  std::vector<Transform*> roots_;
  uint64_t loadIndex_ = 0;
  bool keepAlive_ = false;
};

// Builds a scene's root objects. It runs with callbacks held back: every object
// it creates is constructed and findable before the first Awake.
using SceneSource = std::function<void()>;
using SceneLoadedHook = std::function<void(const std::string& name, LoadSceneMode mode)>;

class SceneManager {
 public:
  // Registers (or replaces) the source of a named scene.
  static void RegisterScene(std::string name, SceneSource source);
  static bool HasScene(std::string_view name);
  // Deferred to the end of the frame; the last request in a frame wins.
  static void LoadScene(std::string_view name);
  // Null for an unknown name. Progress reads 0.9 while allowSceneActivation is false.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static Scene* GetActiveScene();
  static Scene* KeepAliveScene();
  // Keep-alive scene first, then loaded scenes in load order.
  static std::vector<Scene*> LoadedScenes();
  // Hooks run after a load's OnEnable pass, in registration order.
  static int AddSceneLoaded(SceneLoadedHook hook);
  static void RemoveSceneLoaded(int id);
};

// Moves obj's root and its subtree into the keep-alive scene, which is never unloaded.
void KeepAlive(Object* obj);

}  // namespace engine
