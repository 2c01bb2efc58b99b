#pragma once

#include <memory>

#include "engine/base/Log.hpp"
#include "framework/Config/GameConfig.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/GlobalFunction/TimeHelp.hpp"
#include "framework/Startup/GameServices.hpp"
#include "support/EngineFixture.hpp"

namespace fwtest {

// Puts the services table back as it was when this was made, for tests that
// change parts of it.
class ScopedServices {
 public:
  ScopedServices() : saved_(Tovik::GameServices::Get()) {}
  ~ScopedServices() { Tovik::GameServices::Get() = saved_; }
  ScopedServices(const ScopedServices&) = delete;
  ScopedServices& operator=(const ScopedServices&) = delete;

 private:
  Tovik::GameServices saved_;
};

// A fresh engine, with the framework's process-wide state put back after the
// test: the services table, the settings asset, the game clock, the log
// switch and the global function's static slots.
class FrameworkFixture : public testsupport::EngineFixture {
 protected:
  FrameworkFixture() { UseModel(Tovik::GameModel::Debug); }
  ~FrameworkFixture() override {
    Tovik::GameConfig::SetGameSetting(nullptr);
    Tovik::TimeHelp::SetClock(nullptr);
    engine::Log::SetEnabled(true);
    Tovik::GlobalFunction::isOpenHangPanel = false;
    Tovik::GlobalFunction::GameGoldChangeEvent.Reset();
  }

  static void UseModel(Tovik::GameModel model) {
    auto config = std::make_unique<Tovik::GameConfig>();
    config->gameModel = model;
    Tovik::GameConfig::SetGameSetting(std::move(config));
  }
  static Tovik::GameServices& services() { return Tovik::GameServices::Get(); }

 private:
  ScopedServices services_;
};

}  // namespace fwtest
