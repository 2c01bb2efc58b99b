/*
 * Serves files and canned answers from memory over real sockets, so that client code can be tested
 * against broken downloads. The constructor registers one handler, binds a port and starts the
 * listening thread. A request is recorded first, then looked up among the canned answers and after
 * that among the files, whose fault picks how the reply is sent. One mutex guards the record, both
 * maps and the release flag, because the handler runs on the server's threads while the test calls
 * the other methods.
 */
#include "platform/LoopbackServer.hpp"

#include <httplib.h>

#include <chrono>

namespace testsupport {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
  auto handle = [this](const httplib::Request& req, httplib::Response& res) {
    std::string path = req.path;
    // The recorded path is rebuilt from the parsed parameters, and Count compares against this
    // form, for example "/list?v=1".
    if (!req.params.empty()) {
      std::string query;
      for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
      path += "?" + query;
    }
    File file;
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(
          {req.method, path, req.get_header_value("Range"), req.get_header_value("Content-Type"), req.body});
      // A canned answer hides a file on the same path, faults included. Both lookups leave the
      // query out.
      if (auto a = answers_.find(req.path); a != answers_.end()) {
        res.status = a->second.first;
        res.set_content(a->second.second, "application/json");
        return;
      }
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      file = it->second;
    }
    const Fault& f = file.fault;
    if (req.method == "HEAD") {
      res.status = f.headStatus;
      res.set_content(f.zeroLength ? std::string() : file.bytes, "application/octet-stream");
      return;
    }
    if (f.getBody) {
      res.set_content(*f.getBody, "application/octet-stream");
      return;
    }
    if (f.dropAfter || f.holdAfter) {
      // dropAfter wins when both are set. The reply still declares the full length: with 10 bytes
      // and a cut at 4, the first call writes 4, and the next, at offset 4, ends the connection 6
      // bytes short.
      const size_t cut = f.dropAfter ? *f.dropAfter : *f.holdAfter;
      const bool hold = f.holdAfter.has_value();
      auto bytes = std::make_shared<std::string>(file.bytes);
      res.set_content_provider(bytes->size(), "application/octet-stream",
                               [this, bytes, cut, hold](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < cut) return sink.write(bytes->data() + offset, cut - offset);
                                 if (!hold) return false;  // the connection is cut here
                                 std::unique_lock lock(mutex_);
                                 // The limit keeps a test that never releases from hanging. Once
                                 // set, release_ stays set, so later held bodies pass straight
                                 // through.
                                 released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
                                 lock.unlock();
                                 return sink.write(bytes->data() + offset, bytes->size() - offset);
                               });
      return;
    }
    if (f.ignoreRange) {
      auto bytes = std::make_shared<std::string>(file.bytes);
      // Set by hand because httplib answers a ranged request with 206 when the handler leaves the
      // status open.
      res.status = 200;
      // Without a length the library cannot cut the body to the range.
      res.set_chunked_content_provider("application/octet-stream", [bytes](size_t offset, httplib::DataSink& sink) {
        if (offset < bytes->size()) sink.write(bytes->data() + offset, bytes->size() - offset);
        sink.done();
        return true;
      });
      return;
    }
    res.set_content(file.bytes, "application/octet-stream");
  };
  server_->Get(R"(/.*)", handle);
  server_->Post(R"(/.*)", handle);
  // Binding happens before the thread starts, so port_ is valid when the constructor returns.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop() before the accept loop runs would be lost.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // A held body would otherwise keep its server thread waiting, and the join with it, for up to 20
  // seconds.
  Release();
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Serve(const std::string& path, std::string bytes, Fault fault) {
  std::lock_guard lock(mutex_);
  files_[path] = {std::move(bytes), fault};
}

void LoopbackServer::Answer(const std::string& path, int status, std::string body) {
  std::lock_guard lock(mutex_);
  answers_[path] = {status, std::move(body)};
}

void LoopbackServer::Release() {
  {
    std::lock_guard lock(mutex_);
    release_ = true;
  }
  released_.notify_all();
}

std::vector<LoopbackServer::Seen> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

size_t LoopbackServer::Count(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const Seen& s : seen_) n += s.method == method && s.path == path;
  return n;
}

}  // namespace testsupport
