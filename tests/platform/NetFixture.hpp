#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/platform/Paths.hpp"
#include "framework/Serializ/JsonSerializ.hpp"
#include "platform/Http/NetSetting.hpp"
#include "platform/LoopbackServer.hpp"
#include "support/EngineFixture.hpp"

namespace testsupport {

// An engine whose folders lie in a temporary folder, and a loopback server
// the network settings point at (plain http to it allowed).
class NetFixture : public EngineFixture {
 protected:
  NetFixture() {
    engine::Paths::Configure({root / "persistent", root / "streaming", root / "cache", root / "resources"});
    std::filesystem::create_directories(root / "persistent");
    std::filesystem::create_directories(root / "resources");
    Tovik::NetSetting setting;
    setting.contentBaseUrl = server.Base();
    setting.giftCodeHost = "127.0.0.1";
    setting.giftCodePort = server.port();
    setting.allowLoopbackHttp = true;
    Tovik::NetSetting::Set(setting);
  }
  ~NetFixture() override {
    Tovik::JsonSerializ::Flush();
    Tovik::NetSetting::Set(std::nullopt);
  }

  void SetLoopback(bool on) {
    Tovik::NetSetting setting = Tovik::NetSetting::Get();
    setting.allowLoopbackHttp = on;
    Tovik::NetSetting::Set(setting);
  }

  // Steps frames, a millisecond of real time apart (the work runs on real
  // sockets and threads), until pred holds; false after 15 s.
  bool RunUntil(const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  TempDir tmp;
  std::filesystem::path root = tmp.path();
  LoopbackServer server;
};

}  // namespace testsupport
