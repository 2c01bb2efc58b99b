/*
 * Brings the bundle files in the persistent folder in line with two MD5 lists, first the local or
 * built-in one and then the server's. CheckDownload claims the static running_ flag and starts
 * Run, a routine that copies built-in files on a worker while it waits frame by frame, then
 * fetches the server list and hands the differing names to HttpRequest. Files are compared by
 * their actual MD5, so an interrupted run can be repeated and picks up what still differs. The
 * flag must be released on every way out, by finish, by RunClaim or by the download's completion,
 * or later requests would be refused.
 */
#include "platform/ContentUpdate/AssetDownLoadMgr.hpp"

#include <chrono>
#include <filesystem>

#include "engine/base/Log.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Files.hpp"
#include "engine/platform/Resources.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/Serializ/JsonSerializ.hpp"
#include "platform/Http/HttpRequest.hpp"
#include "platform/Http/NetSetting.hpp"

namespace fs = std::filesystem;

namespace Tovik {

namespace {

std::shared_ptr<MD5Info> ParseList(std::string_view text, std::string& why) {
  std::shared_ptr<MD5Info> info = jsonrecord::Parse<MD5Info>(text, why);
  // A parse can yield no object and give no reason; the callers' log line still needs one.
  if (!info && why.empty()) why = "the list is null";
  // Afterwards md5Dic is never null, which Run relies on when it dereferences it.
  if (info) info->FillMissing();
  return info;
}

// One built-in bundle copied to its persistent copy on a worker; the routine
// watches it with its time limit.
struct CopyJob {
  std::string from;
  fs::path to;
  std::string error;
  // Written last by the worker and read first by the routine: once it is true, error is complete
  // and can be read without a lock.
  std::atomic<bool> done{false};

  void Run() {
    std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(from);
    if (!bytes) {
      error = "cannot read " + from;
    } else {
      engine::files::WriteAtomic(to, *bytes, &error);
    }
    done = true;
  }
};

// Ends the run's claim when the routine's frame goes without handing it on
// (also when the manager is destroyed mid-run).
struct RunClaim {
  // Refers to the static flag, which outlives both the routine's frame and the manager.
  std::atomic<bool>& running;
  bool held = true;
  ~RunClaim() {
    if (held) running = false;
  }
};

}  // namespace

std::string AssetDownLoadMgr::baseUrl() { return NetSetting::Get().contentBaseUrl; }

void AssetDownLoadMgr::CheckDownload(DownLoadAction downLoadAction) {
  // The exchange tests and claims in one step, so two calls cannot both find the flag clear.
  if (running_.exchange(true)) {
    engine::Log::Error("资源更新正在进行，本次请求被拒绝");
    if (downLoadAction) downLoadAction(ReturnColde::Fail);
    return;
  }
  const DownLoadAction copy = downLoadAction;
  // If the start fails, Fail is sent only when the flag was still set. A flag already clear means
  // the run has ended by itself, and a second answer must not follow. The copy is needed because
  // the original was moved into the routine.
  if (!StartCoroutine(Run(std::move(downLoadAction))) && running_.exchange(false) && copy) copy(ReturnColde::Fail);
}

bool AssetDownLoadMgr::IsSameMD5(const std::string& localFilePath, const std::string& targetMD5) {
  if (!engine::files::Exists(localFilePath)) return false;
  try {
    return EncryptHelp::GetMD5Hash(localFilePath) == targetMD5;
  } catch (const std::exception& e) {
    // A file that cannot be hashed counts as different, so it is copied or downloaded again
    // instead of ending the run.
    engine::Log::Error("MD5 of " + localFilePath + ": " + e.what());
    return false;
  }
}

std::string AssetDownLoadMgr::GetMD5LoaclSavePath() {
  return (fs::path(PlatformLoadPath::GetAssetBundleLocalPath()) / md5FileName).generic_string();
}

std::shared_ptr<MD5Info> AssetDownLoadMgr::GetLocalMD5File() {
  const std::string path = GetMD5LoaclSavePath();
  if (!engine::files::Exists(path)) return nullptr;
  // This text stays only if the read fails; otherwise ParseList supplies the reason.
  std::string why = "cannot read " + path;
  std::shared_ptr<MD5Info> info;
  if (std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(path)) {
    // Stored as JsonSerializ writes it: scrambled with the key byte when that is not 0.
    if (EncryptHelp::GetKey() != 0) EncryptHelp::SimpleEncypt(*bytes, EncryptHelp::GetKey());
    info = ParseList(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), why);
  }
  if (!info) engine::Log::Error("读取Local MD5Info出错" + why);
  return info;
}

std::shared_ptr<MD5Info> AssetDownLoadMgr::GetBuildInMD5File() {
  std::string why = "no resource " + std::string(kBuildInListAsset);
  std::shared_ptr<MD5Info> info;
  if (std::optional<std::string> text = engine::Resources::LoadText(kBuildInListAsset)) info = ParseList(*text, why);
  if (!info) engine::Log::Error("包体内部没有打入MD5文件" + why);
  return info;
}

void AssetDownLoadMgr::SaveLocalMD5File(const MD5Info& info) {
  JsonSerializ::SerializeObj(GetMD5LoaclSavePath(), info);
}

// The action is taken by value because the frame outlives the call in CheckDownload. Each early
// exit calls finish and then leaves at once, which keeps the answer to one.
engine::Routine AssetDownLoadMgr::Run(DownLoadAction action) {
  RunClaim claim{running_};
  auto finish = [&claim, &action](ReturnColde result) {
    // The claim is given up and the flag cleared before the callback, so the callback may start a
    // new run. Were the claim still held, its destructor would later clear that new run's flag.
    claim.held = false;
    running_ = false;
    if (action) {
      // The copy stays valid even if the callback destroys the manager, and with it the frame that
      // holds action.
      const DownLoadAction copy = action;
      copy(result);
    }
  };

  // The copy step.
  isCoverd = false;
  m_serverMD5Info = nullptr;
  m_localMD5Info = GetLocalMD5File();
  m_buildInMD5Info = GetBuildInMD5File();
  if (!m_buildInMD5Info) {
    finish(ReturnColde::Fail);
    co_return;
  }
  if (m_localMD5Info) {
    lastGameVersion = m_localMD5Info->Version();
    // Only a strictly older local list is replaced. With local 3 and built-in 5, lastGameVersion
    // keeps 3 and curGameVersion becomes 5; with 5 and 5 the local list stays, including one saved
    // after a download.
    isCoverd = m_localMD5Info->Version().versionCode < m_buildInMD5Info->Version().versionCode;
    if (isCoverd) {
      m_localMD5Info = m_buildInMD5Info;
      SaveLocalMD5File(*m_localMD5Info);
    }
  } else {
    m_localMD5Info = m_buildInMD5Info;
    lastGameVersion = m_buildInMD5Info->Version();
    SaveLocalMD5File(*m_localMD5Info);
  }
  curGameVersion = m_localMD5Info->Version();

  const fs::path localDir = PlatformLoadPath::GetAssetBundleLocalPath();
  const std::string buildInDir = PlatformLoadPath::GetAssetBundleDirPath();
  const MD5Dic localFiles = *m_localMD5Info->md5Dic;  // a copy: the run may replace the lists
  for (const auto& [name, md5] : localFiles) {
    // The name becomes part of a path, so it must pass the plain-name check and the join before
    // the disk is touched.
    const std::optional<fs::path> target =
        IsPlainBundleName(name) ? engine::files::SafeJoin(localDir, name) : std::nullopt;
    if (!target) {
      engine::Log::Error("复制文件出错:refused file name '" + PrintableName(name) + "'");
      finish(ReturnColde::Fail);
      co_return;
    }
    if (IsSameMD5(target->string(), md5)) continue;
    auto job = std::make_shared<CopyJob>();
    // Plain concatenation, so buildInDir has to end with its own separator.
    job->from = buildInDir + name;
    job->to = *target;
    engine::Engine* engine = engine::Engine::Current();
    // Without an engine, or when the pool refuses the job, the copy runs right here; done is then
    // already true and the wait below is skipped.
    if (!engine || !engine->threadPool().Submit([job] { job->Run(); })) job->Run();
    // A local request's limit is wall-clock time, whatever the game's time scale.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(kCopyTimeoutSeconds * 1000));
    std::string error;
    while (!job->done) {
      if (std::chrono::steady_clock::now() > deadline) {
        // The routine stops waiting, but the worker may still be busy. It shares ownership of the
        // job, so the job stays alive, and its error is not read in this case.
        error = "timed out";
        break;
      }
      co_await engine::NextFrame();
    }
    if (error.empty()) error = job->error;
    if (!error.empty()) {
      engine::Log::Error("复制文件出错:" + error);
      finish(ReturnColde::Fail);
      co_return;
    }
    co_await engine::NextFrame();
    engine::Log::Error("复制文件:" + name);
  }

  // The server step. The fetch blocks this (main) thread within its limits.
  m_serverMD5Info = HttpRequest::GetUrlStr<MD5Info>(HttpRequest::ServerListUrl());
  if (!m_serverMD5Info) {
    finish(ReturnColde::ServerError);
    co_return;
  }
  // This list did not pass through ParseList, so its missing members are filled here before md5Dic
  // is dereferenced.
  m_serverMD5Info->FillMissing();
  // Collected in full before anything is downloaded, so one refused name ends the run with no
  // server file fetched.
  auto toFetch = std::make_shared<MD5Dic>();
  for (const auto& [name, md5] : *m_serverMD5Info->md5Dic) {
    const std::optional<fs::path> target =
        IsPlainBundleName(name) ? engine::files::SafeJoin(localDir, name) : std::nullopt;
    if (!target) {
      engine::Log::Error("服务器资源文件名不合法：'" + PrintableName(name) + "'");
      finish(ReturnColde::Fail);
      co_return;
    }
    if (!IsSameMD5(target->string(), md5)) toFetch->InsertOrAssign(name, md5);
  }
  if (toFetch->empty()) {
    engine::Log::Error("没有需要更新的资源");
    finish(ReturnColde::DontNeedUpdate);
    co_return;
  }
  engine::Log::Error("开始下载更新资源");
  // The routine's frame can end while the download is still going; a claim still held would then
  // clear the flag too early.
  claim.held = false;  // the download's completion ends the run
  HttpRequest::DownLoadAssetsAsync(
      toFetch, [self = engine::Ref<AssetDownLoadMgr>(this), server = m_serverMD5Info, action](ReturnColde result) {
        // The files are in place whether or not the manager still lives: the list follows them.
        if (result == ReturnColde::Complete) SaveLocalMD5File(*server);
        // Cleared even when the manager is gone, because the flag is static and would block a
        // later manager. It also comes before the callback, which may start the next run.
        running_ = false;
        if (self.Resolve() && action) {
          const DownLoadAction copy = action;
          copy(result);
        }
      });
}

void ABDownloadMgr::Download(std::function<void()> succAct, std::function<void()> failAct) {
  if (succAct) succAct();
}

ENGINE_COMPONENT_DEFINE(AssetDownLoadMgr, engine::Component, "Tovik")
SINGLETON_DEFINE(AssetDownLoadMgr)

}  // namespace Tovik
