/*
 * Moves finished JSON text between memory and disk for the templates of the class. Direct and
 * queued writes both end in WriteText, which takes the shared write lock, and ReadText undoes the
 * key step applied there, so both need the same key.
 */
#include "framework/Serializ/JsonSerializ.hpp"

#include <mutex>

#include "engine/base/Log.hpp"
#include "engine/platform/Files.hpp"
#include "framework/Encrypt/EncryptHelp.hpp"
#include "framework/Serializ/FileWriter.hpp"

namespace Tovik {

void JsonSerializ::WriteText(const std::string& filePath, const std::string& text) {
  std::lock_guard lock(serializ::WriteLock());
  int key = EncryptHelp::GetKey();
  std::vector<uint8_t> bytes = EncryptHelp::SimpleEncypt(text, key);  // key 0 leaves the bytes as they are
  std::string error;
  if (!engine::files::WriteAtomic(filePath, bytes, &error)) LogWriteFailure(filePath, error);
}

void JsonSerializ::QueueWrite(const std::string& filePath, std::string text) {
  auto job = [filePath, text = std::move(text)] { WriteText(filePath, text); };
  // If the queue refuses the job, it runs here on the calling thread, so the text is still
  // written.
  if (!serializ::Writer().Submit(job)) job();
}

void JsonSerializ::Flush() { serializ::Writer().Drain(); }

// Does not wait for the writer; to read back a text just queued, call Flush first.
bool JsonSerializ::ReadText(const std::string& filePath, std::string& text, std::string& error) {
  std::optional<std::vector<uint8_t>> bytes = engine::files::ReadAll(filePath);
  if (!bytes) {
    error = "could not find file '" + filePath + "'";
    return false;
  }
  int key = EncryptHelp::GetKey();
  // XOR with the same byte twice restores the text: 0x7B ^ 0x05 is 0x7E, and 0x7E ^ 0x05 is 0x7B
  // again.
  if (key != 0) EncryptHelp::SimpleEncypt(*bytes, key);
  text.assign(bytes->begin(), bytes->end());
  return true;
}

void JsonSerializ::LogReadFailure(std::string_view typeName, std::string_view error) {
  engine::Log::Error("读取" + std::string(typeName) + "数据失败:" + std::string(error));
}

void JsonSerializ::LogWriteFailure(const std::string& filePath, std::string_view error) {
  engine::Log::Error("写入文件失败:" + filePath + ":" + std::string(error));
}

}  // namespace Tovik
