#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The one HTTP client of the network services, on libcurl. Blocking; any
// thread. Only https (with certificate and host checks) or, while the
// settings allow it, plain http to 127.0.0.1; redirects are not followed.
namespace Tovik::http {

struct Limits {
  long totalMs = 0;     // the whole exchange; 0: none
  long responseMs = 0;  // until the response's headers arrive; 0: none
  long stallMs = 0;     // no body byte for this long once the body began; 0: none
};

struct Request {
  enum class Method { Head, Get, Post };
  Method method = Method::Get;
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;                  // sent with a POST
  int64_t rangeFrom = -1;            // asks "Range: bytes=N-" when >= 0
  Limits limits;
  // Without a sink the body is kept in Response::body, at most maxBody bytes
  // (more ends the exchange with tooLarge).
  int64_t maxBody = 0;
  // Receives the body as it arrives with the response's status; false ends the exchange.
  std::function<bool(long status, std::string_view bytes)> sink;
  // Asked while the exchange runs; true ends it.
  std::function<bool()> cancelled;
};

struct Response {
  bool ok = false;  // a whole HTTP exchange took place, whatever its status
  long status = 0;
  int64_t contentLength = -1;  // -1 when the response does not say
  std::string body;
  std::string error;      // why the exchange did not complete
  bool tooLarge = false;  // the body went beyond maxBody
  bool stopped = false;   // the sink or cancelled ended it
};

// True for https, and for http to 127.0.0.1 while NetSetting::allowLoopbackHttp is on.
bool IsAllowedUrl(const std::string& url, std::string* why = nullptr);
Response Perform(const Request& request);
// Every byte outside [A-Za-z0-9._~-] as %XX.
std::string PercentEncode(std::string_view text);
bool IsSuccessStatus(long status);

}  // namespace Tovik::http
