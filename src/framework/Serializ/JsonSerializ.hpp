#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Serializ/JsonFields.hpp"

namespace Tovik {

// One object as JSON text in a file: its UTF-8 bytes, each XORed with the
// key byte of EncryptHelp when that key is not 0. The object is described by
// the same member declaration as the save streams.
class JsonSerializ {
 public:
  template <class T>
  static void SerializeObj(const std::string& filePath, const T& obj) {
    WirteFile(filePath, obj);
  }

  // The text is made now; a background worker writes it.
  template <class T>
  static void SerializeObjUseThread(const std::string& filePath, const T& obj) {
    std::string text;
    if (!TryText(filePath, obj, text)) return;
    QueueWrite(filePath, std::move(text));
  }

  template <class T>
  static void WirteFile(const std::string& filePath, const T& obj) {
    std::string text;
    if (!TryText(filePath, obj, text)) return;
    Flush();  // an older queued text must not land after this one
    WriteText(filePath, text);
  }

  // A T, or null with IsSuccess false and the error "读取{0}数据失败:{1}".
  template <class T>
  static std::shared_ptr<T> DeserializeObj(const std::string& filePath, bool& IsSuccess) {
    IsSuccess = false;
    std::string text;
    std::string error;
    std::optional<engine::JsonValue> json;
    if (ReadText(filePath, text, error)) json = engine::ParseJson(text, &error);
    if (!json) {
      LogReadFailure(engine::nrbf::Schema<T>::kName, error);
      return nullptr;
    }
    if (json->IsNull()) return nullptr;
    auto obj = std::make_shared<T>();
    try {
      jsonfields::ObjectFromJson(*json, *obj);
    } catch (const std::exception& e) {
      LogReadFailure(engine::nrbf::Schema<T>::kName, e.what());
      return nullptr;
    }
    IsSuccess = true;
    return obj;
  }

  static void Flush();

 private:
  template <class T>
  static bool TryText(const std::string& filePath, const T& obj, std::string& text) {
    if (filePath.empty()) return false;
    try {
      // Kept as UTF-8; text that is not valid UTF-8 throws, and nothing is written.
      text = jsonfields::ObjectToJson(obj).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
      return true;
    } catch (const std::exception& e) {
      LogWriteFailure(filePath, e.what());
      return false;
    }
  }
  static void WriteText(const std::string& filePath, const std::string& text);
  static void QueueWrite(const std::string& filePath, std::string text);
  static bool ReadText(const std::string& filePath, std::string& text, std::string& error);
  static void LogReadFailure(std::string_view typeName, std::string_view error);
  static void LogWriteFailure(const std::string& filePath, std::string_view error);
};

}  // namespace Tovik
