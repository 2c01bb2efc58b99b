#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/Singleton/Singleton.hpp"

// The cloud save: one saved game named after the product holds the whole
// save graph. A download is not applied: it is written to the drop-in file,
// which the next start adopts once the player confirmed it.
namespace Tovik {

struct PlayerData;

enum class CloudOptionStete { Save = 0, Load = 1 };

using CloudLoadResult = std::function<void(bool, std::shared_ptr<PlayerData>)>;

class CloudSaveInterface {
 public:
  virtual ~CloudSaveInterface() = default;
  virtual void Init() = 0;
  virtual void Authenticate(std::function<void(bool)> result) = 0;
  virtual bool IsAuthenticated() = 0;
  virtual void ShowSavedGamesUI(CloudOptionStete cloudOption, std::function<void(bool)> result) = 0;
  virtual void SaveGameData(std::function<void(bool)> result) = 0;
  virtual void LoadGameData(CloudLoadResult result) = 0;
};

// On the phone's games service (the local stand-in here).
class CloudSave_Android : public CloudSaveInterface, public std::enable_shared_from_this<CloudSave_Android> {
 public:
  void Init() override;
  // No callback at all while already signed in.
  void Authenticate(std::function<void(bool)> result) override;
  bool IsAuthenticated() override;
  void ShowSavedGamesUI(CloudOptionStete, std::function<void(bool)>) override {}
  // Each request keeps its own callback and gets exactly one answer.
  void SaveGameData(std::function<void(bool)> result) override;
  void LoadGameData(CloudLoadResult result) override;

  CloudOptionStete m_optionStete = CloudOptionStete::Save;
  std::string gameSaveFileName;
  std::function<void(bool)> authenticateResult;
  bool isTryManually = false;

 private:
  void OnSignIn(int status);
  void OpenSavedGame(CloudOptionStete option, std::function<void(bool)> saveResult, CloudLoadResult loadResult);
};

class CloudSave_iOS : public CloudSaveInterface {
 public:
  void Init() override {}
  void Authenticate(std::function<void(bool)>) override {}
  bool IsAuthenticated() override { return false; }
  void ShowSavedGamesUI(CloudOptionStete, std::function<void(bool)>) override {}
  void SaveGameData(std::function<void(bool)>) override {}
  void LoadGameData(CloudLoadResult) override {}
};

class CloudSave_Standaralone : public CloudSaveInterface {
 public:
  void Init() override {}
  void Authenticate(std::function<void(bool)> result) override {
    if (result) result(false);
  }
  bool IsAuthenticated() override { return false; }
  void ShowSavedGamesUI(CloudOptionStete, std::function<void(bool)> result) override {
    if (result) result(false);
  }
  void SaveGameData(std::function<void(bool)>) override {}
  void LoadGameData(CloudLoadResult) override {}
};

class CloudSaveMgr : public SDKSingleton<CloudSaveMgr>, public CloudSaveInterface {
 public:
  // Start-up step 4, once.
  void Init() override;
  void Authenticate(std::function<void(bool)> result) override;
  bool IsAuthenticated() override;
  void ShowSavedGamesUI(CloudOptionStete cloudOption, std::function<void(bool)> result) override;
  void SaveGameData(std::function<void(bool)> result) override;
  void LoadGameData(CloudLoadResult result) override;

  bool isInit = false;
  std::shared_ptr<CloudSaveInterface> cloudSaveInterface;
};
ENGINE_COMPONENT_DECL(CloudSaveMgr)
SINGLETON_DECL(CloudSaveMgr)

// "Saved game at " + the local time as yyyy-MM-dd HH:mm:ss.
std::string CloudSaveDescription();

}  // namespace Tovik
