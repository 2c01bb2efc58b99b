#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Log.hpp"
#include "engine/nrbf/Nrbf.hpp"

namespace Tovik {

// Whole object graphs in the object-graph stream format: the save files and
// the cloud-save payload. The bytes are always made on the calling thread, so
// the caller may change the graph as soon as a call returns.
class BinarySerializ {
 public:
  // Serialises now, writes on the one file-writer thread; writes land in
  // request order. A graph that cannot be serialised is logged and dropped.
  // Once a path has been saved, saving a graph of unchanged size to it again
  // allocates nothing on either thread.
  template <engine::nrbf::HasSchema T>
  static void SerializeObjUseThread(const std::string& filePath, const T& obj) {
    Scratch scratch;
    if (!TrySerialize(filePath, obj, scratch.writer())) return;
    QueueWrite(filePath, scratch.writer().out.bytes());
  }

  // The same write, finished before it returns (after any queued write).
  template <engine::nrbf::HasSchema T>
  static void SerializeObj(const std::string& filePath, const T& obj) {
    Scratch scratch;
    if (!TrySerialize(filePath, obj, scratch.writer())) return;
    Flush();
    WriteFileByBinary(filePath, scratch.writer().out.bytes());
  }

  // Replaces the file atomically with exactly these bytes, under the write
  // lock; nothing for an empty path or no bytes. Failures are logged.
  static void WriteFileByBinary(const std::string& filePath, std::span<const uint8_t> bytes);

  // Waits for every queued write (focus loss, shutdown, tests).
  static void Flush();

  // Why the latest write to this path failed; nothing when it succeeded or
  // none was made. The timers' writes stay silent; the end of a run reports.
  static std::optional<std::string> LastWriteError(const std::string& filePath);

  // A T, or null with IsSuccess false: silently for a sound stream of another
  // type, with the error "读取{0}数据失败:{1}" for anything else.
  template <engine::nrbf::HasSchema T>
  static std::shared_ptr<T> DeserializeObj(const std::string& filePath, bool& IsSuccess) {
    IsSuccess = false;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!ReadFile(filePath, bytes, error)) {
      LogReadFailure(engine::nrbf::Schema<T>::kName, error);
      return nullptr;
    }
    return BytesDeserializeToObj<T>(bytes, IsSuccess);
  }

  template <engine::nrbf::HasSchema T>
  static std::shared_ptr<T> BytesDeserializeToObj(std::span<const uint8_t> bytes, bool& IsSuccess) {
    engine::nrbf::ReadResult<T> result = engine::nrbf::Deserialize<T>(bytes);
    IsSuccess = result.status == engine::nrbf::ReadStatus::Ok;
    if (result.status == engine::nrbf::ReadStatus::Error) LogReadFailure(engine::nrbf::Schema<T>::kName, result.error);
    return IsSuccess ? std::move(result.value) : nullptr;
  }

  // Exactly the stream's bytes; empty (with an error log) when the graph
  // cannot be serialised, which callers treat as failure.
  template <engine::nrbf::HasSchema T>
  static std::vector<uint8_t> ObjDeserializeToBytes(const T& obj) {
    std::vector<uint8_t> bytes;
    TrySerialize("", obj, bytes);
    return bytes;
  }

 private:
  // The stream writer kept between saves, with its buffers; a save begun
  // while another is under way (another thread) gets a fresh one.
  class Scratch {
   public:
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    engine::nrbf::StreamWriter& writer() { return *writer_; }

   private:
    engine::nrbf::StreamWriter* writer_;
    std::unique_ptr<engine::nrbf::StreamWriter> own_;
  };

  template <class T>
  static bool TrySerialize(const std::string& filePath, const T& obj, engine::nrbf::StreamWriter& w) {
    try {
      engine::nrbf::SerializeInto(w, obj);
      return true;
    } catch (const std::exception& e) {
      LogSerializeFailure(filePath, engine::nrbf::Schema<T>::kName, e.what());
      return false;
    }
  }
  template <class T>
  static bool TrySerialize(const std::string& filePath, const T& obj, std::vector<uint8_t>& bytes) {
    try {
      bytes = engine::nrbf::Serialize(obj);
      return true;
    } catch (const std::exception& e) {
      LogSerializeFailure(filePath, engine::nrbf::Schema<T>::kName, e.what());
      bytes.clear();
      return false;
    }
  }
  // Hands the bytes to the writer thread, leaving a buffer of at least their
  // capacity in their place.
  static void QueueWrite(const std::string& filePath, std::vector<uint8_t>& bytes);
  static bool ReadFile(const std::string& filePath, std::vector<uint8_t>& bytes, std::string& error);
  static void LogReadFailure(std::string_view typeName, std::string_view error);
  static void LogSerializeFailure(const std::string& filePath, std::string_view typeName, std::string_view error);
};

}  // namespace Tovik
