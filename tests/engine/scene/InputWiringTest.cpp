/*
 * Checks when queued input and a quit request take effect in the engine's frames. A small
 * component polls the input in Update and notes what it saw. The tests boot the engine, queue key
 * events or a quit between calls to Step, and compare the result after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/AppInfo.hpp"
#include "engine/scene/Object.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Records what input looked like from Update.
class KeyWatcher : public engine::Component {
 public:
  std::vector<std::string> seen;

 protected:
  void Update() override {
    auto& input = engine::Engine::Require().input();
    // The checks run in this order, so a fresh press is noted as down, held, any.
    if (input.GetKeyDown(engine::KeyCode::Space)) seen.push_back("down");
    if (input.GetKey(engine::KeyCode::Space)) seen.push_back("held");
    if (input.anyKeyDown()) seen.push_back("any");
  }
};

ENGINE_COMPONENT(KeyWatcher, engine::Component, "Tests")

}  // namespace

using InputWiring = testsupport::EngineFixture;

// Input queued between frames becomes visible in the next frame's Update and
// "pressed this frame" lasts exactly that frame.
TEST_F(InputWiring, QueuedKeysAreSeenFromTheNextFrame) {
  ASSERT_TRUE(engine.Boot());
  auto* watcher = engine::Object::Create("W")->AddComponent<KeyWatcher>();
  engine.Step();  // Start
  engine.input().KeyDown(engine::KeyCode::Space);
  engine.Step();
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"down", "held", "any"}));
  // Emptied between frames so that the next comparison covers one frame only.
  watcher->seen.clear();
  engine.Step();
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{"held"}));
  engine.input().KeyUp(engine::KeyCode::Space);
  watcher->seen.clear();
  engine.Step();
  EXPECT_TRUE(watcher->seen.empty());
}

TEST_F(InputWiring, ApplicationQuitIsRecordedAndEndsTheEngineAfterTheFrame) {
  engine::Application::Configure({});
  ASSERT_TRUE(engine.Boot());
  engine::Application::Quit();
  EXPECT_TRUE(engine::Application::QuitRequested());
  // The request is only recorded here; the engine stays up until the next Step has run its frame.
  EXPECT_FALSE(engine.isShutDown());
  engine.Step();
  EXPECT_TRUE(engine.isShutDown());
}
