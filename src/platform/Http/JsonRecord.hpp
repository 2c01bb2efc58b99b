#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Serializ/JsonFields.hpp"

// A declared record read from or written as JSON text with the strict reader
// and the framework's JSON writer, without files.
namespace Tovik::jsonrecord {

// The record, or null: with why set when the text does not parse or does not
// fit the record, with why empty when the document is JSON null.
template <class T>
std::shared_ptr<T> Parse(std::string_view text, std::string& why) {
  why.clear();
  std::optional<engine::JsonValue> json = engine::ParseJson(text, &why);
  if (!json) return nullptr;
  if (json->IsNull()) return nullptr;
  auto obj = std::make_shared<T>();
  try {
    jsonfields::ObjectFromJson(*json, *obj);
  } catch (const std::exception& e) {
    why = e.what();
    return nullptr;
  }
  return obj;
}

// Compact JSON, keys in declared order; throws on text that is not valid UTF-8.
template <class T>
std::string Text(const T& obj) {
  return jsonfields::ObjectToJson(obj).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
}

}  // namespace Tovik::jsonrecord
