#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Singleton/Singleton.hpp"
#include "platform/ContentUpdate/MD5Info.hpp"

namespace Tovik {

// Keeps the persistent copies of the asset bundles up to date: first every
// built-in bundle whose persistent copy is missing or different is copied,
// then every bundle whose copy differs from the content server's list is
// downloaded. Nothing in the game starts a run; it is a callable service.
class AssetDownLoadMgr : public Singleton<AssetDownLoadMgr> {
 public:
  using DownLoadAction = std::function<void(ReturnColde)>;

  // The three lists of the latest run.
  std::shared_ptr<MD5Info> m_localMD5Info;
  std::shared_ptr<MD5Info> m_buildInMD5Info;
  std::shared_ptr<MD5Info> m_serverMD5Info;
  GameVersion lastGameVersion;  // of the local list found at the start (the built-in one without)
  GameVersion curGameVersion;   // of the local list after the copy step
  bool isCoverd = false;        // the built-in list replaced an older local list in this run

  static constexpr std::string_view gameName = "MyTestGame";
  static constexpr std::string_view md5FileName = "MD5File.txt";
  static constexpr std::string_view kBuildInListAsset = "MD5File";
  static constexpr float kCopyTimeoutSeconds = 5.0f;
  // The content server's base address (a setting).
  static std::string baseUrl();

  // Main thread. Runs the update as a routine on this object (it stops when
  // the object is destroyed); the result reaches downLoadAction once, on the
  // main thread. A call while a run is active answers Fail at once.
  void CheckDownload(DownLoadAction downLoadAction);
  GameVersion GetLastGameVersion() const { return lastGameVersion; }
  static bool IsRunning() { return running_.load(); }

  // The file exists and its MD5 is exactly targetMD5 (32 lower-case hex digits; case counts).
  static bool IsSameMD5(const std::string& localFilePath, const std::string& targetMD5);
  // The local list; none when the file is missing, or with the error
  // "读取Local MD5Info出错" when it does not read.
  std::shared_ptr<MD5Info> GetLocalMD5File();
  // The built-in resource "MD5File"; none with the error "包体内部没有打入MD5文件" when missing or broken.
  std::shared_ptr<MD5Info> GetBuildInMD5File();
  static void SaveLocalMD5File(const MD5Info& info);
  // The persistent bundle folder + "MD5File.txt".
  static std::string GetMD5LoaclSavePath();

 private:
  engine::Routine Run(DownLoadAction action);
  static inline std::atomic<bool> running_{false};
};
ENGINE_COMPONENT_DECL(AssetDownLoadMgr)
SINGLETON_DECL(AssetDownLoadMgr)

// A leftover of an older download path; nothing uses it.
class ABDownloadMgr {
 public:
  void CheckDownLoad(std::function<void()> succAct, std::function<void()> failAct) {}
  void Download(std::function<void()> succAct, std::function<void()> failAct);
};

}  // namespace Tovik
