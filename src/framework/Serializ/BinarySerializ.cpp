#include "framework/Serializ/BinarySerializ.hpp"

#include <mutex>
#include <unordered_map>

#include "engine/platform/Files.hpp"
#include "framework/Serializ/FileWriter.hpp"

namespace Tovik {

namespace {

// The failed paths and why, under the write lock.
std::unordered_map<std::string, std::string>& WriteErrors() {
  static std::unordered_map<std::string, std::string> errors;
  return errors;
}

}  // namespace

void BinarySerializ::WriteFileByBinary(const std::string& filePath, std::span<const uint8_t> bytes) {
  std::lock_guard lock(serializ::WriteLock());
  if (filePath.empty() || bytes.empty()) return;
  std::string error;
  if (engine::files::WriteAtomic(filePath, bytes, &error)) {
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

void BinarySerializ::QueueWrite(const std::string& filePath, std::vector<uint8_t> bytes) {
  auto job = [filePath, bytes = std::move(bytes)] { WriteFileByBinary(filePath, bytes); };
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
