#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct JsonMember;

// A parsed JSON document that keeps numbers as the literal text they were
// written with, so a big integer never passes through double and an int
// column can tell 3 from 3.0.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // Out of line: members holds a type that is still incomplete here, which
  // clang refuses in inline special members.
  JsonValue();
  ~JsonValue();
  JsonValue(const JsonValue&);
  JsonValue(JsonValue&&) noexcept;
  JsonValue& operator=(const JsonValue&);
  JsonValue& operator=(JsonValue&&) noexcept;

  Kind kind = Kind::Null;
  bool boolean = false;
  // String: the decoded UTF-8 text. Number: the literal, e.g. "-12", "1e3", "12345678901234567890123".
  std::string text;
  std::vector<JsonValue> items;     // Array
  std::vector<JsonMember> members;  // Object, in document order

  bool IsNull() const { return kind == Kind::Null; }
  bool IsBool() const { return kind == Kind::Bool; }
  bool IsNumber() const { return kind == Kind::Number; }
  bool IsString() const { return kind == Kind::String; }
  bool IsArray() const { return kind == Kind::Array; }
  bool IsObject() const { return kind == Kind::Object; }
  // A number literal with no fraction or exponent.
  bool IsIntegerLiteral() const;

  // The member with this key (the last one when a key repeats), or null.
  const JsonValue* Find(std::string_view key) const;

  // Strict conversions: false (and out untouched) unless the value is an
  // integer literal inside the target's range, or any number for the floats.
  bool GetInt32(int32_t& out) const;
  bool GetInt64(int64_t& out) const;
  bool GetFloat(float& out) const;
  bool GetDouble(double& out) const;

  // Writes compact JSON; number literals are written as they were read.
  std::string Dump() const;
};

// An object member; `first`/`second` like a map entry.
struct JsonMember {
  std::string first;
  JsonValue second;
};

// Parses one JSON document. On failure returns nullopt and, if error is given,
// a message with the byte offset. Nesting deeper than maxDepth is refused.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = 256);

// Called with each element of a top-level array as soon as it has been read;
// the element may be consumed (texts moved out). Index 0 means start over:
// the elements may be handed out a second time from the first. Answers false
// to be handed no more elements (the rest of the text is still read).
using JsonItemFn = bool (*)(void* context, size_t index, JsonValue& item);

// Reads a document whose top level is an array without building the array:
// its elements go to each, one at a time, in order. A top level of another
// kind is built whole into other. Accepts and refuses exactly what ParseJson
// does, with its messages; each element equals what ParseJson would hold.
bool ParseJsonItems(std::string_view text, JsonItemFn each, void* context, std::optional<JsonValue>& other,
                    std::string* error = nullptr, int maxDepth = 256);

}  // namespace engine
