/*
 * Forwards the static scene calls to the running World, which holds the scenes, their sources and
 * the hooks; SceneManager keeps no state of its own. Only GetRootObjects does its work here, on
 * the scene's own list of roots.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/Transform.hpp"
#include "engine/scene/World.hpp"

namespace engine {

// The result is a copy in root order, so a caller may move or destroy roots while looping over it
// without disturbing the loop. It doesn't follow later changes.
std::vector<Object*> Scene::GetRootObjects() const {
  std::vector<Object*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->object());
  return out;
}

void SceneManager::RegisterScene(std::string name, SceneSource source) {
  World::Require().RegisterScene(std::move(name), std::move(source));
}
bool SceneManager::HasScene(std::string_view name) { return World::Require().HasScene(name); }
void SceneManager::LoadScene(std::string_view name) { World::Require().RequestLoad(name, nullptr); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return World::Require().RequestLoadAsync(name);
}
Scene* SceneManager::GetActiveScene() { return World::Require().activeScene(); }
Scene* SceneManager::KeepAliveScene() { return World::Require().keepAliveScene(); }
std::vector<Scene*> SceneManager::LoadedScenes() { return World::Require().scenes(); }
int SceneManager::AddSceneLoaded(SceneLoadedHook hook) { return World::Require().AddSceneLoaded(std::move(hook)); }
void SceneManager::RemoveSceneLoaded(int id) { World::Require().RemoveSceneLoaded(id); }

// A null object is ignored.
void KeepAlive(Object* obj) {
  if (obj) World::Require().KeepAlive(*obj);
}

}  // namespace engine
