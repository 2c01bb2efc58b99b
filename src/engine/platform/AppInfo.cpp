#include "engine/platform/AppInfo.hpp"

#include <utility>

#include "engine/base/MainThread.hpp"
#include "engine/core/Engine.hpp"

namespace engine {

namespace {

struct AppState {
  AppInfo info;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
};

AppState& State() {
  static AppState state;
  return state;
}

}  // namespace

void Application::Configure(AppInfo info) {
  ENGINE_ASSERT_MAIN();
  State() = AppState{std::move(info), {}, false};
}

const AppInfo& Application::info() {
  ENGINE_ASSERT_MAIN();
  return State().info;
}

void Application::OpenURL(std::string_view url) {
  ENGINE_ASSERT_MAIN();
  State().openedUrls.emplace_back(url);
}

const std::vector<std::string>& Application::OpenedUrls() {
  ENGINE_ASSERT_MAIN();
  return State().openedUrls;
}

void Application::Quit() {
  ENGINE_ASSERT_MAIN();
  State().quitRequested = true;
  // A running engine acts on it after the current frame.
  if (Engine* engine = Engine::Current()) engine->RequestQuit();
}

bool Application::QuitRequested() {
  ENGINE_ASSERT_MAIN();
  return State().quitRequested;
}

}  // namespace engine
