/*
 * Fetches remote sizes and documents, and downloads a set of bundles one file at a time. The main
 * thread fills the shared name list and digest map and claims running_; after that each file gets
 * a thread that resumes its partial copy, checks the digest, renames it into place and starts the
 * next file. The chain ends with an empty address, which means Complete, or with the first
 * failure. Either way the completion is posted to the main thread, where running_ is cleared
 * before the caller hears the result. Quitting sets one flag that the download polls.
 */
#include "platform/Http/HttpRequest.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/base/Log.hpp"
#include "engine/base/MainThread.hpp"
#include "engine/core/Engine.hpp"
#include "engine/platform/Files.hpp"
#include "framework/Asset/PlatformLoadPath.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "platform/Http/HttpClient.hpp"
#include "platform/Http/NetSetting.hpp"
#include "platform/Http/NetThreads.hpp"

namespace fs = std::filesystem;

namespace Tovik {

namespace {

constexpr long kTimeoutMs = 15000;
constexpr long kReadWriteTimeoutMs = 5000;
constexpr size_t kBlock = 1024;

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// The partial copy of one download, kept between runs for resuming.
class PartialFile {
 public:
  explicit PartialFile(const fs::path& path) : path_(path) {
    // Opened without O_TRUNC, because the bytes already there are what a later run resumes from.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error(Errno("cannot open " + path.generic_string()));
  }
  ~PartialFile() { Close(); }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Besides returning the current size, this puts the write position at the end, where resumed
  // data has to go.
  int64_t SeekEnd() {
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (end < 0) throw std::runtime_error(Errno("cannot seek " + path_.generic_string()));
    return end;
  }
  void Restart() {
    // Truncating does not move the write position; without the seek the next write would leave a
    // gap of zero bytes at the front.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
      throw std::runtime_error(Errno("cannot truncate " + path_.generic_string()));
  }
  void Write(const char* data, size_t n) {
    // write may accept fewer bytes than asked, so the loop advances by what was taken. An
    // interrupted call is repeated, and a result of 0 counts as an error so that the loop cannot
    // spin.
    while (n > 0) {
      const ssize_t w = ::write(fd_, data, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) throw std::runtime_error(Errno("cannot write " + path_.generic_string()));
      data += w;
      n -= static_cast<size_t>(w);
    }
  }
  // Flushed to disk first: the rename that installs it must not expose a file a crash could cut.
  void SyncAndClose() {
    if (fd_ >= 0 && ::fsync(fd_) != 0) throw std::runtime_error(Errno("cannot flush " + path_.generic_string()));
    Close();
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    // Makes a second Close harmless, so the destructor can follow an explicit one.
    fd_ = -1;
  }

 private:
  fs::path path_;
  int fd_ = -1;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%2F" gives 2 * 16 + 15 = 47, a slash, so decoded text can contain separators that the address
// did not show. An incomplete or non-hex escape is kept as it stands: "a%2" stays "a%2".
std::string PercentDecode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexDigit(text[i + 1]);
      const int lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The file name an address names: its last path segment, decoded.
std::string LastSegment(const std::string& url) {
  std::string_view path = url;
  // The query goes first, since it may hold a slash of its own: "/x/a%20b?p=/q" gives "a b" and
  // not "q".
  if (const size_t cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
  const size_t slash = path.rfind('/');
  return PercentDecode(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void Refuse(const std::string& name, const HttpRequest::Action& action) {
  engine::Log::Error("下载ab包失败：refused file name '" + PrintableName(name) + "'");
  action(ReturnColde::Fail);
}

}  // namespace

int64_t HttpRequest::GetTotalLenth(const std::string& url) { return TotalLength(url, false); }

// Returns 0 for a failed request, a bad status, an unknown length and an empty file alike, so
// callers cannot tell these apart. With stopOnQuit a quit ends the request early, which also gives
// 0.
int64_t HttpRequest::TotalLength(const std::string& url, bool stopOnQuit) {
  http::Request request;
  request.method = http::Request::Method::Head;
  request.url = url;
  request.limits.totalMs = kTimeoutMs;
  if (stopOnQuit) request.cancelled = [] { return m_gameQuite.load(); };
  const http::Response response = http::Perform(request);
  if (!response.ok || !http::IsSuccessStatus(response.status) || response.contentLength < 0) return 0;
  return response.contentLength;
}

std::optional<std::string> HttpRequest::GetUrlText(const std::string& url, std::string& why) {
  why.clear();
  const int64_t total = GetTotalLenth(url);
  // why is still empty here, so GetUrlStr returns null without logging an error.
  if (total < 1) return std::nullopt;
  const int64_t cap = NetSetting::Get().maxServerListBytes;
  if (total > cap) {
    why = "the document is " + std::to_string(total) + " bytes, more than " + std::to_string(cap);
    return std::nullopt;
  }
  http::Request request;
  request.url = url;
  request.limits.totalMs = kTimeoutMs;
  request.limits.stallMs = kReadWriteTimeoutMs;
  // The announced length is the limit, so a body that outgrows it ends the exchange with an error.
  request.maxBody = total;
  http::Response response = http::Perform(request);
  if (!response.ok) {
    why = response.error;
    return std::nullopt;
  }
  if (!http::IsSuccessStatus(response.status)) {
    why = "HTTP status " + std::to_string(response.status);
    return std::nullopt;
  }
  return std::move(response.body);
}

void HttpRequest::LogUrlStrError(const std::string& why) { engine::Log::Error("读取Server MD5File错误 ：" + why); }

std::string HttpRequest::ServerFolderUrl() {
  const NetSetting setting = NetSetting::Get();
  // No separator is put between the base address and the update folder; the settings have to
  // contain it.
  return setting.contentBaseUrl + setting.contentUpdateFolder + "/" + "MyTestGame/" +
         PlatformLoadPath::GetRunTimePlatformName();
}

std::string HttpRequest::ServerListUrl() { return ServerFolderUrl() + "/MD5File.txt"; }

void HttpRequest::DownLoadAssetsAsync(const std::shared_ptr<MD5Dic>& md5Dic, Action action) {
  ENGINE_ASSERT_MAIN();
  if (!md5Dic || md5Dic->empty()) {
    if (action) action(ReturnColde::DontNeedUpdate);
    return;
  }
  // Tests and claims in one step, so two overlapping calls cannot both start a run. From here on
  // each way out has to clear running_ again.
  if (running_.exchange(true)) {
    engine::Log::Error("下载ab包失败：another download is running");
    if (action) action(ReturnColde::Fail);
    return;
  }
  {
    std::lock_guard guard(stateLock_);
    // The run works on its own copy, so the caller may change or drop the set afterwards. The lock
    // is needed because the download threads read both containers.
    m_md5Dic = MD5Dic(*md5Dic);  // the map copies by construction only
    downLoadList.clear();
    for (const auto& [name, md5] : m_md5Dic) downLoadList.push_back(name);
  }
  // Cleared once per run, not per file: a quit must end the whole run.
  m_gameQuite = false;
  if (engine::Engine::Current()) HttpRequestQuitWatch::Ins();
  // While this is false, OnApplicationQuit returns at once without stopping or waiting for
  // downloads.
  quitRegistered_ = true;
  // Usually called on a download thread, so it only posts; the flags and the caller's action are
  // handled on the main thread.
  Action completion = [action](ReturnColde result) {
    auto finish = [action, result] {
      quitRegistered_ = false;
      engine::Log::Error("下载完毕：" + std::string(ReturnColdeName(result)));
      // Cleared before the action runs, so the action itself may start the next run without being
      // answered Fail.
      running_ = false;
      if (action) {
        const Action copy = action;
        copy(result);
      }
    };
    // The action is not called in this case; the flags are reset so that a later run is not turned
    // away.
    if (!engine::PostToMain(finish)) {  // no engine left to tell
      quitRegistered_ = false;
      running_ = false;
    }
  };
  DownLoadAssetsAsync(GetNextDownloadUrl(), completion);
}

std::string HttpRequest::GetNextDownloadUrl() {
  std::string name;
  {
    std::lock_guard guard(stateLock_);
    if (downLoadList.empty()) return "";
    name = std::move(downLoadList.front());
    downLoadList.pop_front();
  }
  // Encoding keeps the name a single path segment, and LastSegment undoes it: "a b" travels as
  // "a%20b" and is looked up as "a b" again.
  return ServerFolderUrl() + "/AssetBundle/" + http::PercentEncode(name);
}

void HttpRequest::DownLoadAssetsAsync(const std::string& url, Action action) {
  // The list is used up. This is where a run gets its Complete; DownloadOne itself reports
  // failures.
  if (url.empty()) {
    engine::Log::Error("下载完毕");
    action(ReturnColde::Complete);
    return;
  }
  netthreads::Start([url, action] { DownloadOne(url, action); });
}

// Returns a copy because the pointer from Find refers into the shared map, which may be read only
// under the lock.
std::optional<std::string> HttpRequest::ExpectedMD5(const std::string& name) {
  std::lock_guard guard(stateLock_);
  const std::string* md5 = m_md5Dic.Find(name);
  if (!md5) return std::nullopt;
  return *md5;
}

// Runs on a network thread. Each path either reports one result through action or passes action on
// to the next file, which keeps the run's result single.
void HttpRequest::DownloadOne(const std::string& url, const Action& action) {
  try {
    if (m_gameQuite) return action(ReturnColde::Fail);  // quitting: nothing more is read or touched
    const std::string name = LastSegment(url);
    // Tested after decoding, since an escaped slash becomes visible only then.
    if (!IsPlainBundleName(name)) return Refuse(name, action);
    const fs::path dir = PlatformLoadPath::GetAssetBundleLocalPath();
    const std::optional<fs::path> target = engine::files::SafeJoin(dir, name);
    const std::optional<fs::path> partial = engine::files::SafeJoin(dir, name + "Temp");
    if (!target || !partial) return Refuse(name, action);

    PartialFile file(*partial);
    int64_t size = file.SeekEnd();
    const int64_t total = TotalLength(url, true);
    // The partial is left alone, so a server that is briefly unreachable costs no progress. A quit
    // during the size request also ends here.
    if (total <= 0) {
      file.Close();
      return action(ReturnColde::ServerError);
    }
    if (total > NetSetting::Get().maxBundleBytes) {
      file.Close();
      engine::Log::Error("下载ab包失败：" + name + " is " + std::to_string(total) + " bytes, more than allowed");
      return action(ReturnColde::Fail);
    }
    // A partial that already has the full length, for instance from a run that ended before the
    // rename, skips the transfer and goes straight to the digest check.
    if (size < total) {
      bool first = true, overlong = false;
      http::Request request;
      request.url = url;
      request.rangeFrom = size;
      // There is no limit on the total time, so a large bundle may take as long as it needs while
      // bytes keep coming.
      request.limits.responseMs = kTimeoutMs;
      request.limits.stallMs = kReadWriteTimeoutMs;
      request.cancelled = [] { return m_gameQuite.load(); };  // also while the server sends nothing
      request.sink = [&](long status, std::string_view bytes) {
        if (status != 200 && status != 206) return false;  // an error page is never part of the file
        if (first && status == 200 && size > 0) {
          // The server ignored the range: its body is the whole file.
          file.Restart();
          size = 0;
        }
        first = false;
        while (!bytes.empty()) {
          if (m_gameQuite) return false;
          const size_t n = std::min(kBlock, bytes.size());
          // Tested before writing, so the file never grows past total: at 9900 of 10000 bytes, a
          // block of 200 would reach 10100 and is refused.
          if (size + static_cast<int64_t>(n) > total) {
            overlong = true;
            return false;
          }
          file.Write(bytes.data(), n);
          size += static_cast<int64_t>(n);
          bytes.remove_prefix(n);
        }
        return true;
      };
      const http::Response response = http::Perform(request);
      // Must come before the general failure test: the sink's refusal also leaves ok false, and
      // that branch would keep the overlong partial for resuming.
      if (overlong) {
        file.Close();
        engine::files::Remove(*partial);
        engine::Log::Error("下载ab包失败：" + name + " is longer than its length " + std::to_string(total));
        return action(ReturnColde::Fail);
      }
      if (!m_gameQuite && (!response.ok || !http::IsSuccessStatus(response.status))) {
        // The partial stays: the next run resumes it.
        file.Close();
        const std::string why = response.ok ? "HTTP status " + std::to_string(response.status) : response.error;
        engine::Log::Error("下载ab包失败：" + name + ": " + why);
        return action(ReturnColde::Fail);
      }
    }
    file.SyncAndClose();

    // The address may name a file that is not in the current set; with no digest to compare, the
    // data is discarded.
    const std::optional<std::string> expected = ExpectedMD5(name);
    if (!expected) {
      engine::files::Remove(*partial);
      return action(ReturnColde::Fail);
    }
    // The digest is taken from the partial, so a mismatch leaves the installed copy untouched. The
    // partial is removed because resuming from wrong bytes would fail again.
    if (EncryptHelp::GetMD5Hash(partial->string()) != *expected) {
      engine::files::Remove(*partial);
      return action(ReturnColde::Fail);
    }
    std::error_code ec;
    // Both names are in the same folder, so the rename replaces an older copy in one step and
    // readers see either the old file or the new one.
    fs::rename(*partial, *target, ec);
    if (ec) throw std::runtime_error("cannot install " + name + ": " + ec.message());
    // The rename itself reaches the disk with the folder.
    if (const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
      ::fsync(folder);
      ::close(folder);
    }
    engine::Log::Error("下载AB包：" + name);
    // Started from this thread, which then ends; running_ stays true throughout, so no other run
    // can slip in between two files.
    DownLoadAssetsAsync(GetNextDownloadUrl(), action);
  } catch (const std::exception& e) {
    // File errors arrive here with the PartialFile already closed by unwinding, and the partial is
    // kept for the next run.
    engine::Log::Error(std::string("下载ab包失败：") + e.what());
    action(ReturnColde::Fail);
  }
}

void HttpRequest::Application_quitting() {
  engine::Log::Error("退出游戏");
  // Just raises the flag and returns; waiting for the download is left to the caller.
  m_gameQuite = true;
}

void HttpRequestQuitWatch::OnApplicationQuit() {
  if (!HttpRequest::quitRegistered_) return;
  // The flag has to be up before JoinAll, or the join would wait for the rest of the run instead
  // of a download that is stopping.
  HttpRequest::Application_quitting();
  // The download stops within about a second; its result is posted before the engine ends.
  netthreads::JoinAll();
}

ENGINE_COMPONENT_DEFINE(HttpRequestQuitWatch, engine::Component, "Tovik")
SINGLETON_DEFINE(HttpRequestQuitWatch)

}  // namespace Tovik
