#include "framework/Serializ/BinarySerializ.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/platform/Files.hpp"
#include "framework/Serializ/FileWriter.hpp"

namespace Tovik {

namespace {

// The tables below are used by writes and never destroyed: the writer's final
// drain at exit may run after the statics made later than it are gone.

// The failed paths and why, under the write lock.
std::unordered_map<std::string, std::string>& WriteErrors() {
  static auto& errors = *new std::unordered_map<std::string, std::string>;
  return errors;
}

// Each written path with its folder and temporary names, under the write lock.
engine::files::AtomicFile& TargetOf(const std::string& filePath) {
  static auto& targets = *new std::unordered_map<std::string, engine::files::AtomicFile>;
  auto it = targets.find(filePath);
  if (it != targets.end()) return it->second;
  if (targets.size() >= 64) targets.clear();  // a run writes a handful; the tests' folders come and go
  return targets.try_emplace(filePath, filePath).first->second;
}

// A queued write. Written ones are kept, with their buffers, for the next.
struct PendingWrite {
  std::string path;
  std::vector<uint8_t> bytes;
  PendingWrite* next = nullptr;
};

class PendingWrites {
 public:
  // A kept write of this path when there is one. Never another path's: which
  // writes are free then would hang on the writer thread's timing, and so
  // would whether a save allocates.
  PendingWrite* Take(const std::string& path) {
    std::lock_guard lock(mutex_);
    PendingWrite** link = &free_;
    while (*link && (*link)->path != path) link = &(*link)->next;
    PendingWrite* w = *link;
    if (!w) return new PendingWrite;
    *link = w->next;
    --kept_;
    return w;
  }
  // Kept first; past a few, the longest unused goes (tests write many folders).
  void Give(PendingWrite* w) {
    std::lock_guard lock(mutex_);
    w->next = free_;
    free_ = w;
    if (++kept_ <= kKept) return;
    PendingWrite** link = &free_;
    while ((*link)->next) link = &(*link)->next;
    delete *link;
    *link = nullptr;
    --kept_;
  }

 private:
  static constexpr size_t kKept = 8;
  std::mutex mutex_;
  PendingWrite* free_ = nullptr;
  size_t kept_ = 0;
};

// Never destroyed: the writer's final drain at exit may still hand writes back.
PendingWrites& Pending() {
  static PendingWrites& pending = *new PendingWrites;
  return pending;
}

// The stream writer the saves share, and whether a save holds it. Never
// destroyed, so a save made as the program ends still finds it.
struct KeptWriter {
  std::atomic<bool> inUse{false};
  engine::nrbf::StreamWriter writer;
};

KeptWriter& Kept() {
  static KeptWriter& kept = *new KeptWriter;
  return kept;
}

}  // namespace

BinarySerializ::Scratch::Scratch() {
  KeptWriter& kept = Kept();
  if (!kept.inUse.exchange(true, std::memory_order_acquire)) {
    writer_ = &kept.writer;
    return;
  }
  own_ = std::make_unique<engine::nrbf::StreamWriter>();
  writer_ = own_.get();
}

BinarySerializ::Scratch::~Scratch() {
  if (!own_) Kept().inUse.store(false, std::memory_order_release);
}

void BinarySerializ::WriteFileByBinary(const std::string& filePath, std::span<const uint8_t> bytes) {
  std::lock_guard lock(serializ::WriteLock());
  if (filePath.empty() || bytes.empty()) return;
  std::string error;
  if (TargetOf(filePath).Write(bytes, &error)) {
    WriteErrors().erase(filePath);
    return;
  }
  engine::Log::Error("写入存档文件失败:" + filePath + ":" + error);
  WriteErrors()[filePath] = error;
}

std::optional<std::string> BinarySerializ::LastWriteError(const std::string& filePath) {
  std::lock_guard lock(serializ::WriteLock());
  auto it = WriteErrors().find(filePath);
  if (it == WriteErrors().end()) return std::nullopt;
  return it->second;
}

void BinarySerializ::QueueWrite(const std::string& filePath, std::vector<uint8_t>& bytes) {
  PendingWrite* write = Pending().Take(filePath);
  if (write->path != filePath) write->path.assign(filePath);
  // The caller gets this write's old buffer back; a new one is sized like its
  // bytes, so the caller's next stream of that size fits as well.
  if (write->bytes.capacity() < bytes.capacity()) {
    write->bytes.clear();
    write->bytes.reserve(bytes.capacity());
  }
  write->bytes.swap(bytes);
  // One pointer: std::function holds it without allocating.
  auto job = [write] {
    struct GiveBack {
      PendingWrite* w;
      ~GiveBack() { Pending().Give(w); }
    } giveBack{write};
    WriteFileByBinary(write->path, write->bytes);
  };
  // Once the writer has shut down the request still reaches its file, inline.
  if (!serializ::Writer().Submit(job)) job();
}

void BinarySerializ::Flush() { serializ::Writer().Drain(); }

bool BinarySerializ::ReadFile(const std::string& filePath, std::vector<uint8_t>& bytes, std::string& error) {
  std::optional<std::vector<uint8_t>> read = engine::files::ReadAll(filePath);
  if (!read) {
    error = engine::files::Exists(filePath) ? "could not read file '" + filePath + "'"
                                            : "could not find file '" + filePath + "'";
    return false;
  }
  bytes = std::move(*read);
  return true;
}

void BinarySerializ::LogReadFailure(std::string_view typeName, std::string_view error) {
  engine::Log::Error("读取" + std::string(typeName) + "数据失败:" + std::string(error));
}

void BinarySerializ::LogSerializeFailure(const std::string& filePath, std::string_view typeName,
                                         std::string_view error) {
  std::string message = "序列化" + std::string(typeName) + "失败:" + std::string(error);
  if (!filePath.empty()) message += " (" + filePath + ")";
  engine::Log::Error(message);
}

}  // namespace Tovik
