/*
 * Passes log messages to numbered subscribers and, if switched on, to stderr. Emit delivers at
 * once on the main thread; from another thread it gives the poster a job that ends in Deliver. The
 * subscribers and the poster share one mutex, which is released before any of them is called.
 * LogCapture is itself a subscriber and records messages under a mutex of its own.
 */
#include "engine/base/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "engine/base/MainThread.hpp"

namespace engine {

namespace {

// The mutex guards the list, nextId and the poster. The two flags are atomic, so they are read
// without it.
struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Subscriber>> subscribers;
  int nextId = 1;
  Log::Poster poster;
  std::atomic<bool> enabled{true};
  std::atomic<bool> toStderr{false};
};

// Built on first use, so logging already works while other statics are being initialised.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "Error";
    case LogType::Assert:
      return "Assert";
    case LogType::Warning:
      return "Warning";
    case LogType::Log:
      return "Log";
    case LogType::Exception:
      return "Exception";
  }
  // Reached only by a number cast to LogType that names none of its values.
  return "Log";
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetStderr(bool on) { State().toStderr = on; }

int Log::Subscribe(Subscriber subscriber) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not handed out again, so a stale id cannot remove a later subscriber.
  int id = s.nextId++;
  s.subscribers.emplace_back(id, std::move(subscriber));
  return id;
}

void Log::Unsubscribe(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.subscribers, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetPoster(Poster poster) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.poster = std::move(poster);
}

void Log::Emit(LogType type, std::string_view message) {
  auto& s = State();
  if (!s.enabled) return;
  // The job may run after the caller's buffer is gone, so it needs its own copy of the text.
  std::string text(message);
  if (!MainThread::IsCurrent()) {
    Poster poster;
    {
      std::lock_guard lock(s.mutex);
      // Copied under the lock but called after it, so a poster that logs or sets a new poster does
      // not deadlock.
      poster = s.poster;
    }
    if (poster) {
      poster([type, text = std::move(text)] { Deliver(type, text); });
      return;
    }
  }
  // Without a poster, a worker's message is delivered on the worker's own thread.
  Deliver(type, text);
}

void Log::Deliver(LogType type, const std::string& message) {
  auto& s = State();
  // Checked again because logging may have been switched off while the job was waiting.
  if (!s.enabled) return;
  if (s.toStderr) std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), message.c_str());
  // Snapshot: a subscriber may subscribe or unsubscribe while being called.
  std::vector<std::pair<int, Subscriber>> snapshot;
  {
    // The lock ends with this block, so a subscriber may also log, which enters Deliver again.
    std::lock_guard lock(s.mutex);
    snapshot = s.subscribers;
  }
  static const std::string kNoStack;
  for (auto& [id, subscriber] : snapshot) subscriber(message, kNoStack, type);
}

LogCapture::LogCapture() {
  // The callback holds this, so the capture has to stay at one address until its destructor
  // unsubscribes.
  id_ = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
    std::lock_guard lock(mutex_);
    entries_.push_back({type, message});
  });
}

LogCapture::~LogCapture() { Log::Unsubscribe(id_); }

// Returns a copy, which the caller can walk while new messages arrive.
std::vector<LogCapture::Entry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool LogCapture::Contains(LogType type, std::string_view message) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.type == type && e.message == message; });
}

// An empty fragment matches any message of the type.
bool LogCapture::ContainsSubstring(LogType type, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.type == type && e.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogType type) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; }));
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.type == type) out.push_back(e.message);
  return out;
}

// Only the entries go; the subscription stays, so recording continues.
void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

// Warnings do not count, and an empty capture passes.
bool LogCapture::ExpectNoErrors() const {
  std::lock_guard lock(mutex_);
  return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) {
    return e.type == LogType::Error || e.type == LogType::Exception || e.type == LogType::Assert;
  });
}

// Gives one line per entry in order of arrival, such as "[Error] text".
std::string LogCapture::Describe() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const auto& e : entries_) {
    out += '[';
    out += LogTypeName(e.type);
    out += "] ";
    out += e.message;
    out += '\n';
  }
  return out;
}

}  // namespace engine
