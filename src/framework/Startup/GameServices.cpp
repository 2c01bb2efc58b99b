#include "framework/Startup/GameServices.hpp"

#include "framework/Asset/AssetMgr.hpp"
#include "framework/GlobalFunction/GlobalFunction.hpp"
#include "framework/Loading/SceneLoadingMgr.hpp"
#include "framework/Pool/PoolMgr.hpp"
#include "framework/Startup/DevelopMgr.hpp"
#include "framework/Startup/GameMgr.hpp"
#include "framework/Startup/TrustedClock.hpp"

namespace Tovik {

namespace {

// The framework's own start-up steps; the layers above add theirs.
GameServices WithFrameworkSteps() {
  GameServices services;
  services.Startup(StartupStep::DevelopMgr) = [] { DevelopMgr::Ins()->Init(); };
  services.Startup(StartupStep::TrustedClock) = [] { TrustedClock::Ins()->Init(); };
  services.Startup(StartupStep::AssetMgr) = [] { AssetMgr::Ins()->Init(); };
  services.Startup(StartupStep::PoolMgr) = [] { PoolMgr::Ins()->Init(); };
  services.Startup(StartupStep::GlobalFunction) = [] { GlobalFunction::Ins()->Init(); };
  services.Startup(StartupStep::ThirdPartySdkMgr) = [] { ThirdPartySdkMgr::Ins()->InitSDK(); };
  services.Startup(StartupStep::SceneLoadingMgr) = [] { SceneLoadingMgr::Ins()->StartLoading(); };
  return services;
}

}  // namespace

GameServices& GameServices::Get() {
  static GameServices services = WithFrameworkSteps();
  return services;
}

}  // namespace Tovik
