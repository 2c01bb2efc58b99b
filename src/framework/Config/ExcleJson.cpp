/*
 * Turns parsed JSON values into typed table cells and words the error when a value does not fit.
 * The scalar readers hold the rules, and the array readers run them on each element through
 * ReadArray. A refused value is left unchanged, so CellError can still describe it afterwards.
 */
#include "framework/Config/ExcleJson.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace Tovik::ExcleJson {

namespace {

bool IsPlainNumber(const engine::JsonValue& value) {
  // The number's own text is searched, so 1e3 is refused although 1000 passes.
  return value.IsNumber() && value.text.find_first_of("eE") == std::string::npos;
}

template <class T, class ReadOne>
bool ReadArray(const engine::JsonValue& value, std::optional<std::vector<T>>& out, ReadOne readOne) {
  if (value.IsNull()) {
    out.reset();
    return true;
  }
  if (!value.IsArray()) return false;
  // Filled aside and moved to out only at the end: in [1, 2, "x"] the third element fails and out
  // keeps its earlier content.
  std::vector<T> items(value.items.size());
  for (size_t i = 0; i < items.size(); ++i)
    if (!readOne(value.items[i], items[i])) return false;
  out = std::move(items);
  return true;
}

}  // namespace

bool ReadInt(const engine::JsonValue& value, int32_t& out) { return value.GetInt32(out); }

bool ReadFloat(const engine::JsonValue& value, float& out) {
  // A reader that takes every number as a double and then narrows it: the same
  // float for every text that this rule accepts.
  double wide = 0;
  if (!IsPlainNumber(value) || !value.GetDouble(wide)) return false;
  // Must come before the cast, since converting a double outside float's range is undefined
  // behaviour.
  if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(wide);
  return true;
}

bool ReadString(engine::JsonValue& value, std::string& out) {
  if (value.IsNull()) {
    out.clear();
    return true;
  }
  if (!value.IsString()) return false;
  // The value keeps its String kind but its text is moved away, so a second read would not give
  // the same text.
  out = std::move(value.text);
  return true;
}

bool ReadBigInteger(const engine::JsonValue& value, engine::BigInteger& out) {
  // A number such as 5.5 stops here; a string passes and is judged by Parse, which works on the
  // text so no digits are lost.
  if (!(value.IsString() || value.IsIntegerLiteral())) return false;
  std::optional<engine::BigInteger> parsed = engine::BigInteger::Parse(value.text);
  if (!parsed) return false;
  out = std::move(*parsed);
  return true;
}

bool ReadIntArray(const engine::JsonValue& value, std::optional<std::vector<int32_t>>& out) {
  return ReadArray(value, out, [](const engine::JsonValue& v, int32_t& o) { return ReadInt(v, o); });
}

bool ReadFloatArray(const engine::JsonValue& value, std::optional<std::vector<float>>& out) {
  return ReadArray(value, out, [](const engine::JsonValue& v, float& o) { return ReadFloat(v, o); });
}

bool ReadBigIntegerArray(const engine::JsonValue& value, std::optional<std::vector<engine::BigInteger>>& out) {
  return ReadArray(value, out, [](const engine::JsonValue& v, engine::BigInteger& o) { return ReadBigInteger(v, o); });
}

std::string Describe(const engine::JsonValue& value) {
  constexpr size_t kMaxShown = 40;
  // Counts bytes: a text of 40 is shown whole, one of 41 as its first 40 and "...".
  auto clip = [&](const std::string& s) { return s.size() <= kMaxShown ? s : s.substr(0, kMaxShown) + "..."; };
  switch (value.kind) {
    case engine::JsonValue::Kind::Null:
      return "null";
    case engine::JsonValue::Kind::Bool:
      return value.boolean ? "true" : "false";
    case engine::JsonValue::Kind::Number:
      return clip(value.text);
    case engine::JsonValue::Kind::String:
      return "\"" + clip(value.text) + "\"";
    case engine::JsonValue::Kind::Array:
      return "an array of " + std::to_string(value.items.size());
    case engine::JsonValue::Kind::Object:
      return "an object";
  }
  return "?";
}

// The constant false lets a caller report and fail in one return statement.
bool CellError(std::string& error, std::string_view key, std::string_view kind, const engine::JsonValue& value) {
  error = "column \"" + std::string(key) + "\" (" + std::string(kind) + "): cannot take " + Describe(value);
  return false;
}

}  // namespace Tovik::ExcleJson
