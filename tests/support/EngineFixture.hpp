#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "support/TempDir.hpp"

namespace testsupport {

// A fresh engine per test, with its own persistent and content folders.
class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() : engine(Config(dir_)) {}

  static engine::EngineConfig Config(const TempDir& dir) {
    engine::EngineConfig config;
    config.persistentFolder = dir.path() / "persistent";
    config.contentRoot = dir.path() / "content";
    config.workerCount = 2;
    return config;
  }

 private:
  TempDir dir_;  // before the engine: its paths go into the config

 protected:
  engine::Engine engine;
};

}  // namespace testsupport
