#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Same numbering as the log types the game's console filters on.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Log {
 public:
  using Subscriber = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;
  // How a worker thread's message reaches the main thread (the engine installs PostToMain).
  using Poster = std::function<void(std::function<void()>)>;

  static void Info(std::string_view message) { Emit(LogType::Log, message); }
  static void Warning(std::string_view message) { Emit(LogType::Warning, message); }
  static void Error(std::string_view message) { Emit(LogType::Error, message); }
  static void Assertion(std::string_view message) { Emit(LogType::Assert, message); }
  static void Exception(std::string_view message) { Emit(LogType::Exception, message); }
  static void Emit(LogType type, std::string_view message);

  // Off means nothing is emitted or captured (the release model).
  static void SetEnabled(bool enabled);
  static bool IsEnabled();
  static void SetStderr(bool on);

  static int Subscribe(Subscriber subscriber);
  static void Unsubscribe(int id);

  static void SetPoster(Poster poster);

 private:
  static void Deliver(LogType type, const std::string& message);
};

// Records every message while alive; for tests.
class LogCapture {
 public:
  struct Entry {
    LogType type;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> Entries() const;
  bool Contains(LogType type, std::string_view message) const;
  bool ContainsSubstring(LogType type, std::string_view fragment) const;
  size_t Count(LogType type) const;
  std::vector<std::string> Messages(LogType type) const;
  void Clear();
  // False when an error, assertion or exception was logged; pair it with Describe() in test messages.
  bool ExpectNoErrors() const;
  std::string Describe() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  int id_;
};

}  // namespace engine
