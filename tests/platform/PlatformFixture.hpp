#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

// A run of the phone services on their stand-ins: an engine on one
// persistent folder, which Restart replaces by a new engine on the same
// folder (a new run of the game on the same phone). Settings assets are
// absent unless a test writes them under resources().
class PlatformFixture : public ::testing::Test {
 protected:
  PlatformFixture();
  ~PlatformFixture() override;

  void Restart();
  // Steps frames for this much simulated time (answers arrive meanwhile).
  void Run(double seconds);
  engine::Engine& engine() { return *engine_; }
  std::filesystem::path persistent() const { return dir_.path() / "persistent"; }
  std::filesystem::path resources() const { return dir_.path() / "resources"; }
  // The events that reached the Firebase bridge, as "name|key|value".
  static std::vector<std::string> FirebaseEvents();
  // Starts analytics so that events are observable.
  static void StartAnalytics();
  // A bare new save held by the player-data manager; returns it.
  static void HoldNewSave(int playGameTime = 0);
  static void UseReleaseModel(bool release);

  engine::LogCapture log;

 private:
  void Start();
  TempDir dir_;
  std::optional<engine::Engine> engine_;
};

}  // namespace testsupport
