#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/BigInteger.hpp"
#include "engine/base/Json.hpp"

namespace Tovik::ExcleJson {

// The value rules of config-table texts. Each reader fills `out` and answers
// true, or answers false and leaves `out` as it was; nothing throws.
//   int     a JSON integer literal in the signed 32-bit range (not 5.5, 2^31, "5", null)
//   float   a plain JSON number, with or without a decimal point, no exponent,
//           read as a double and rounded once to float; beyond the float range fails
//   string  a JSON string, or null (read as the empty text)
//   big     a JSON integer literal of any length, or a string of decimal digits
//           with an optional leading '-'; never passes through a double
//   arrays  a JSON array of the element kind, or null (kept as no array)
bool ReadInt(const engine::JsonValue& value, int32_t& out);
bool ReadFloat(const engine::JsonValue& value, float& out);
bool ReadString(engine::JsonValue& value, std::string& out);  // moves the text out of the document
bool ReadBigInteger(const engine::JsonValue& value, engine::BigInteger& out);
bool ReadIntArray(const engine::JsonValue& value, std::optional<std::vector<int32_t>>& out);
bool ReadFloatArray(const engine::JsonValue& value, std::optional<std::vector<float>>& out);
bool ReadBigIntegerArray(const engine::JsonValue& value, std::optional<std::vector<engine::BigInteger>>& out);

// A short text of what a cell holds, for error messages: 5.5, "5", null, an array of 3, an object.
std::string Describe(const engine::JsonValue& value);
// Sets error to 'column "<key>" (<kind>): cannot take <value>' and answers false.
bool CellError(std::string& error, std::string_view key, std::string_view kind, const engine::JsonValue& value);

// Reads a document into a value of T. T is an array of rows (each row type has
// `ReadExcleRow(JsonValue&, Row&, std::string&)`) or a single record (with
// `ReadExcleRecord(JsonValue&, T&, std::string&)`). The document is consumed:
// texts are moved into the rows, each row is filled in place.
template <class Row>
bool ReadDocument(engine::JsonValue& document, std::vector<Row>& rows, std::string& error) {
  if (!document.IsArray()) {
    error = "expected an array of rows, found " + Describe(document);
    return false;
  }
  std::vector<Row> result;
  result.reserve(document.items.size());
  for (size_t i = 0; i < document.items.size(); ++i) {
    Row& row = result.emplace_back();
    std::string why;
    if (!ReadExcleRow(document.items[i], row, why)) {
      error = "row " + std::to_string(i) + ": " + why;
      return false;
    }
  }
  rows = std::move(result);
  return true;
}

template <class Record>
requires requires(engine::JsonValue& v, Record& r, std::string& e) { ReadExcleRecord(v, r, e); }
bool ReadDocument(engine::JsonValue& document, Record& record, std::string& error) {
  return ReadExcleRecord(document, record, error);
}

// Rows are filled as the reader hands them over, one element at a time, so
// no document of the whole table is built; the refusals and messages are
// those of ReadDocument over the parsed document.
template <class Row>
bool ReadRowsFromText(std::string_view text, std::vector<Row>& rows, std::string& error) {
  struct Fill {
    std::vector<Row> result;
    std::string rowError;
    bool failed = false;
  } fill;
  const auto each = [](void* context, size_t index, engine::JsonValue& item) {
    auto& f = *static_cast<Fill*>(context);
    if (index == 0) {  // handed out from the start (again)
      f.result.clear();
      f.rowError.clear();
      f.failed = false;
    }
    Row& row = f.result.emplace_back();
    std::string why;
    if (!ReadExcleRow(item, row, why)) {
      f.rowError = "row " + std::to_string(index) + ": " + why;
      f.failed = true;
      return false;
    }
    return true;
  };
  std::optional<engine::JsonValue> other;
  if (!engine::ParseJsonItems(text, each, &fill, other, &error)) return false;
  if (other) {
    error = "expected an array of rows, found " + Describe(*other);
    return false;
  }
  if (fill.failed) {
    error = fill.rowError;
    return false;
  }
  rows = std::move(fill.result);
  return true;
}

template <class T>
struct IsRowList : std::false_type {};
template <class Row>
struct IsRowList<std::vector<Row>> : std::true_type {};

// Parses the text and reads it into a T; nothing and the reason when either step fails.
template <class T>
std::optional<T> ParseText(std::string_view text, std::string* error = nullptr) {
  std::string why;
  if constexpr (IsRowList<T>::value) {
    T rows;
    if (!ReadRowsFromText(text, rows, why)) {
      if (error) *error = why;
      return std::nullopt;
    }
    return rows;
  } else {
    std::optional<engine::JsonValue> document = engine::ParseJson(text, &why);
    if (!document) {
      if (error) *error = why;
      return std::nullopt;
    }
    T value{};
    if (!ReadDocument(*document, value, why)) {
      if (error) *error = why;
      return std::nullopt;
    }
    return value;
  }
}

}  // namespace Tovik::ExcleJson
