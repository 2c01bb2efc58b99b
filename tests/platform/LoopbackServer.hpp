#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

// How the server mishandles one file.
struct ServeFault {
  int headStatus = 200;                // HEAD answered with this status
  bool zeroLength = false;             // HEAD says Content-Length: 0
  std::optional<size_t> dropAfter;     // the GET sends this many bytes, then closes the connection
  std::optional<size_t> holdAfter;     // the GET sends this many bytes, then waits for Release()
  std::optional<std::string> getBody;  // the GET answers this instead of the file
  bool ignoreRange = false;            // the GET answers 200 with the whole file, whatever its range

  static ServeFault HeadStatus(int status) {
    ServeFault f;
    f.headStatus = status;
    return f;
  }
  static ServeFault ZeroLength() {
    ServeFault f;
    f.zeroLength = true;
    return f;
  }
  static ServeFault DropAfter(size_t n) {
    ServeFault f;
    f.dropAfter = n;
    return f;
  }
  static ServeFault HoldAfter(size_t n) {
    ServeFault f;
    f.holdAfter = n;
    return f;
  }
  static ServeFault IgnoreRange() {
    ServeFault f;
    f.ignoreRange = true;
    return f;
  }
  static ServeFault GetBody(std::string body) {
    ServeFault f;
    f.getBody = std::move(body);
    return f;
  }
};

// An HTTP server on 127.0.0.1 and an ephemeral port, inside the test binary,
// serving files from memory with per-file faults, and recording what it was asked.
class LoopbackServer {
 public:
  using Fault = ServeFault;
  struct Seen {
    std::string method;
    std::string path;  // with the query
    std::string range;
    std::string contentType;
    std::string body;
  };

  LoopbackServer();
  ~LoopbackServer();

  int port() const { return port_; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void Serve(const std::string& path, std::string bytes, Fault fault = {});
  // Any method on that path answers with this status and body.
  void Answer(const std::string& path, int status, std::string body);
  void Release();  // lets held bodies go on
  std::vector<Seen> Requests() const;
  size_t Count(const std::string& method, const std::string& path) const;

 private:
  struct File {
    std::string bytes;
    Fault fault;
  };
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::map<std::string, File> files_;
  std::map<std::string, std::pair<int, std::string>> answers_;
  std::vector<Seen> seen_;
};

}  // namespace testsupport
