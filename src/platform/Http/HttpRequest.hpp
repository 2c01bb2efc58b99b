#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "framework/Singleton/Singleton.hpp"
#include "platform/ContentUpdate/MD5Info.hpp"
#include "platform/Http/JsonRecord.hpp"

namespace Tovik {

// The blocking HTTP calls of the content update: a remote file's size, a
// remote JSON document read into a record, and the download of a set of
// bundles one after another, each resumable from its partial "Temp" file and
// checked against its MD5 before it replaces the persistent copy. A run's
// state lives here, so one download run is active at a time.
class HttpRequest {
 public:
  using Action = std::function<void(ReturnColde)>;

  // HEAD: the response's content length; 0 when the request fails, the status
  // is not a success or the length is not given. 15 s at most.
  static int64_t GetTotalLenth(const std::string& url);

  // The remote JSON document as a T (the strict reader), or none: without a
  // length, or with the error "读取Server MD5File错误 ：" + the reason when the
  // request fails, the document is longer than its length or than
  // NetSetting::maxServerListBytes, or it does not parse. Blocks for at most
  // the HEAD, then 15 s (5 s without data).
  template <class T>
  static std::shared_ptr<T> GetUrlStr(const std::string& url) {
    std::string why;
    if (std::optional<std::string> text = GetUrlText(url, why)) {
      if (std::shared_ptr<T> obj = jsonrecord::Parse<T>(*text, why)) return obj;
    }
    if (!why.empty()) LogUrlStrError(why);
    return nullptr;
  }

  // Main thread. Downloads every file of md5Dic into the persistent bundle
  // folder, one after another, each on a thread of its own. The
  // result reaches action once, posted to the main thread; none or an empty
  // set answers DontNeedUpdate at once, and a call while a run is active
  // answers Fail at once.
  static void DownLoadAssetsAsync(const std::shared_ptr<MD5Dic>& md5Dic, Action action);
  // The next file's address on the content server (removed from the list), or "" when none is left.
  static std::string GetNextDownloadUrl();
  // One file, named by the last segment of url; "" means the list is done (Complete).
  static void DownLoadAssetsAsync(const std::string& url, Action action);
  // The application is quitting: a running download stops after its current block.
  static void Application_quitting();
  static bool IsDownloading() { return running_.load(); }

  // base address + update folder + "/MyTestGame/Andriod"
  static std::string ServerFolderUrl();
  static std::string ServerListUrl();  // ServerFolderUrl() + "/MD5File.txt"

  // Set by Application_quitting, read by the download between blocks; cleared when a run starts.
  static inline std::atomic<bool> m_gameQuite{false};

 private:
  friend class HttpRequestQuitWatch;
  static int64_t TotalLength(const std::string& url, bool stopOnQuit);
  static std::optional<std::string> GetUrlText(const std::string& url, std::string& why);
  static void LogUrlStrError(const std::string& why);
  static void DownloadOne(const std::string& url, const Action& action);
  static std::optional<std::string> ExpectedMD5(const std::string& name);

  static inline std::mutex stateLock_;
  static inline std::deque<std::string> downLoadList;  // names still to download, in order
  static inline MD5Dic m_md5Dic;                       // the expected digest of every file of the run
  static inline std::atomic<bool> running_{false};
  static inline std::atomic<bool> quitRegistered_{false};
};

// Hands the application's quit notification to a running download; kept
// alive across scene loads, so a scene change does not lose it.
class HttpRequestQuitWatch : public SDKSingleton<HttpRequestQuitWatch> {
 protected:
  void OnApplicationQuit() override;
};
ENGINE_COMPONENT_DECL(HttpRequestQuitWatch)
SINGLETON_DECL(HttpRequestQuitWatch)

}  // namespace Tovik
