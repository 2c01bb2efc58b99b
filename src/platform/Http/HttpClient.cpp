/*
 * Performs one blocking HTTP exchange on a libcurl handle of its own and describes the outcome in
 * a Response. Perform first puts the address through IsAllowedUrl, then configures the handle and
 * runs it. During the transfer libcurl calls OnHeader, OnBody and OnProgress on the same thread,
 * and these share one Exchange: the first two record arrivals and store or forward the body, the
 * third applies time limits and cancellation. A callback that ends the transfer leaves its reason
 * in stopReason, which Perform prefers to libcurl's own error text.
 */
#include "platform/Http/HttpClient.hpp"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "platform/Http/NetSetting.hpp"
#include "platform/Http/NetThreads.hpp"

namespace Tovik::http {

namespace {

void GlobalInit() {
  // Exchanges may start on several threads at once; call_once lets one initialise libcurl while
  // the others wait for it to finish.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

// Uses libcurl's own parser, so the scheme and host that get checked are the ones the transfer
// will use. An address without a scheme fails here.
bool ParseUrl(const std::string& url, UrlParts& parts) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  // Both start as null because the second lookup is skipped when the first fails, and curl_free
  // accepts null.
  char* scheme = nullptr;
  char* host = nullptr;
  bool ok = curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
  if (ok) {
    parts.scheme = scheme;
    parts.host = host;
  }
  curl_free(scheme);
  curl_free(host);
  return ok;
}

using Clock = std::chrono::steady_clock;

// State of one exchange, shared by the callbacks through their user pointer. It lives on Perform's
// stack and holds the request by reference, which works because curl_easy_perform returns only
// when the callbacks are finished.
struct Exchange {
  explicit Exchange(const Request& r) : request(r) {}
  const Request& request;
  CURL* curl = nullptr;
  Response response;
  Clock::time_point started = Clock::now();
  // Initialised from started, so it must stay declared after it.
  Clock::time_point lastByte = started;  // the last body byte, or the headers before any
  bool headersSeen = false;
  std::string stopReason;

  long Status() const {
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
  }
};

// Runs once per header line, but just the first one moves lastByte. The stall clock therefore
// starts with the response and not with the last header.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& x = *static_cast<Exchange*>(user);
  if (!x.headersSeen) x.lastByte = Clock::now();
  x.headersSeen = true;
  return size * count;
}

// Returning fewer bytes than were offered makes libcurl abort the transfer, so 0 serves as the
// stop signal here. With a sink the bytes go straight to it and maxBody is not consulted.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto& x = *static_cast<Exchange*>(user);
  const size_t n = size * count;
  x.lastByte = Clock::now();
  if (x.request.sink) {
    if (x.request.sink(x.Status(), std::string_view(data, n))) return n;
    x.response.stopped = true;
    x.stopReason = "stopped by the receiver";
    return 0;
  }
  // Checked before appending: with maxBody 10 and 8 bytes held, 2 more fit, while 3 more give 11
  // and the whole chunk is dropped. The default maxBody of 0 refuses a body of even one byte.
  if (static_cast<int64_t>(x.response.body.size() + n) > x.request.maxBody) {
    x.response.tooLarge = true;
    x.stopReason = "the body is longer than " + std::to_string(x.request.maxBody) + " bytes";
    return 0;
  }
  x.response.body.append(data, n);
  return n;
}

// libcurl asks at least once a second, also while nothing arrives.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& x = *static_cast<Exchange*>(user);
  const auto now = Clock::now();
  const auto ms = [](Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
  const Limits& limits = x.request.limits;
  // Comes before the time limits, so a cancelled exchange is marked as stopped even when a limit
  // has also run out. A non-zero return makes libcurl abort.
  if (netthreads::Stopping() || (x.request.cancelled && x.request.cancelled())) {
    x.response.stopped = true;
    x.stopReason = "cancelled";
    return 1;
  }
  // Measured from the creation of the Exchange, so name lookup and connecting count too.
  if (limits.responseMs > 0 && !x.headersSeen && ms(now - x.started) > limits.responseMs) {
    x.stopReason = "no response within " + std::to_string(limits.responseMs) + " ms";
    return 1;
  }
  if (limits.stallMs > 0 && x.headersSeen && ms(now - x.lastByte) > limits.stallMs) {
    x.stopReason = "no data for " + std::to_string(limits.stallMs) + " ms";
    return 1;
  }
  return 0;
}

}  // namespace

bool IsSuccessStatus(long status) { return status >= 200 && status < 300; }

bool IsAllowedUrl(const std::string& url, std::string* why) {
  GlobalInit();
  UrlParts parts;
  auto refuse = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (!ParseUrl(url, parts)) return refuse("not a usable address");
  if (parts.scheme == "https") return true;
  if (parts.scheme != "http") return refuse("only https is allowed");
  if (parts.host != "127.0.0.1" || !NetSetting::Get().allowLoopbackHttp)
    return refuse("plain http is allowed only to the loopback address in tests");
  return true;
}

Response Perform(const Request& request) {
  Response failed;
  if (!IsAllowedUrl(request.url, &failed.error)) return failed;
  UrlParts parts;
  ParseUrl(request.url, parts);

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    failed.error = "the HTTP client could not start";
    return failed;
  }
  Exchange x(request);
  x.curl = curl.get();
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  // Keeps libcurl from using signals for its timeouts, which would not work reliably with
  // exchanges on several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, parts.scheme.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // The loopback server is never reached through a proxy from the environment.
  if (parts.scheme == "http") curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &x);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &x);
  // libcurl leaves the progress callback off by default; without this line OnProgress would never
  // run, and cancellation, responseMs and stallMs would have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &x);
  const Limits& limits = request.limits;
  if (limits.totalMs > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalMs);
  // The total limit wins, then the response limit, then 15 s: totalMs 0 with responseMs 8000 gives
  // 8000.
  const long connectMs = limits.totalMs > 0 ? limits.totalMs : (limits.responseMs > 0 ? limits.responseMs : 15000);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);

  std::string range;
  if (request.rangeFrom >= 0) {
    // An open-ended range: 3000 becomes "3000-", everything from byte 3000 on.
    range = std::to_string(request.rangeFrom) + "-";
    curl_easy_setopt(c, CURLOPT_RANGE, range.c_str());
  }
  switch (request.method) {
    case Request::Method::Head:
      curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
      break;
    case Request::Method::Get:
      curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
      break;
    case Request::Method::Post:
      curl_easy_setopt(c, CURLOPT_POST, 1L);
      // The explicit size lets the body contain zero bytes. libcurl does not copy POSTFIELDS, so
      // request.body must stay unchanged until the transfer ends.
      curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
      break;
  }
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  for (const std::string& h : request.headers) {
    curl_slist* next = curl_slist_append(headers.get(), h.c_str());
    if (!next) {
      failed.error = "out of memory";
      return failed;
    }
    // Appending returns the head of the list, which from the second header on is the pointer
    // already held. Without the release, reset would free the list it is about to keep.
    headers.release();
    headers.reset(next);
  }
  // A POST would otherwise wait for "100 Continue" before sending its body.
  if (request.method == Request::Method::Post) {
    curl_slist* next = curl_slist_append(headers.get(), "Expect:");
    if (next) {
      headers.release();
      headers.reset(next);
    }
  }
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  const CURLcode code = curl_easy_perform(c);
  // Read even after a failure, so a body cut off for its length can still show status 200 beside
  // ok false.
  x.response.status = x.Status();
  curl_off_t length = -1;
  if (curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) x.response.contentLength = length;
  if (code == CURLE_OK) {
    x.response.ok = true;
  } else {
    x.response.error = !x.stopReason.empty() ? x.stopReason : std::string(curl_easy_strerror(code));
  }
  return std::move(x.response);
}

// Works on bytes, so a multi-byte UTF-8 character becomes several escapes. A slash is escaped as
// well: "a/b" gives "a%2Fb" and remains one path segment.
std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    // As a plain char, a byte above 127 could be negative and would index outside kHex after the
    // shift.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '~' || c == '-';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace Tovik::http
