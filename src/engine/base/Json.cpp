#include "engine/base/Json.hpp"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Builds a JsonValue tree from nlohmann's SAX events, keeping number text.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() override { return Put(JsonValue{}); }
  bool boolean(bool val) override {
    JsonValue v;
    v.kind = JsonValue::Kind::Bool;
    v.boolean = val;
    return Put(std::move(v));
  }
  bool number_integer(number_integer_t val) override { return PutNumber(std::to_string(val)); }
  bool number_unsigned(number_unsigned_t val) override { return PutNumber(std::to_string(val)); }
  bool number_float(number_float_t, const string_t& s) override { return PutNumber(s); }
  bool string(string_t& val) override {
    JsonValue v;
    v.kind = JsonValue::Kind::String;
    v.text = std::move(val);
    return Put(std::move(v));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  bool key(string_t& val) override {
    pendingKey_ = std::move(val);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    error_ = "JSON error at byte " + std::to_string(position) + ": " + ex.what();
    return false;
  }

  std::optional<JsonValue> TakeRoot() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  bool PutNumber(std::string text) {
    JsonValue v;
    v.kind = JsonValue::Kind::Number;
    v.text = std::move(text);
    return Put(std::move(v));
  }

  bool Put(JsonValue v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return true;
    }
    JsonValue* top = stack_.back();
    if (top->kind == JsonValue::Kind::Array) {
      top->items.push_back(std::move(v));
    } else {
      top->members.push_back(JsonMember{std::move(pendingKey_), std::move(v)});
      pendingKey_.clear();
    }
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      error_ = "JSON nesting deeper than " + std::to_string(maxDepth_);
      return false;
    }
    JsonValue v;
    v.kind = kind;
    JsonValue* slot;
    if (stack_.empty()) {
      root_ = std::move(v);
      slot = &*root_;
    } else {
      JsonValue* top = stack_.back();
      if (top->kind == JsonValue::Kind::Array) {
        top->items.push_back(std::move(v));
        slot = &top->items.back();
      } else {
        top->members.push_back(JsonMember{std::move(pendingKey_), std::move(v)});
        pendingKey_.clear();
        slot = &top->members.back().second;
      }
    }
    stack_.push_back(slot);
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  int maxDepth_;
  std::optional<JsonValue> root_;
  // Pointers stay valid: a container is only appended to while it is the top
  // of the stack, and its parent is not touched until it closes.
  std::vector<JsonValue*> stack_;
  std::string pendingKey_;
  std::string error_;
};

void DumpString(const std::string& s, std::string& out) {
  out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DumpValue(const JsonValue& v, std::string& out) {
  switch (v.kind) {
    case JsonValue::Kind::Null:
      out += "null";
      break;
    case JsonValue::Kind::Bool:
      out += v.boolean ? "true" : "false";
      break;
    case JsonValue::Kind::Number:
      out += v.text;
      break;
    case JsonValue::Kind::String:
      DumpString(v.text, out);
      break;
    case JsonValue::Kind::Array:
      out += '[';
      for (size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ',';
        DumpValue(v.items[i], out);
      }
      out += ']';
      break;
    case JsonValue::Kind::Object:
      out += '{';
      for (size_t i = 0; i < v.members.size(); ++i) {
        if (i) out += ',';
        DumpString(v.members[i].first, out);
        out += ':';
        DumpValue(v.members[i].second, out);
      }
      out += '}';
      break;
  }
}

template <typename T>
bool ParseIntegerText(const std::string& text, T& out) {
  T value{};
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc{} || ptr != last) return false;
  out = value;
  return true;
}

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::~JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;

bool JsonValue::IsIntegerLiteral() const {
  return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

bool JsonValue::GetInt32(int32_t& out) const { return IsIntegerLiteral() && ParseIntegerText(text, out); }
bool JsonValue::GetInt64(int64_t& out) const { return IsIntegerLiteral() && ParseIntegerText(text, out); }

bool JsonValue::GetFloat(float& out) const {
  if (kind != Kind::Number) return false;
  float value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool JsonValue::GetDouble(double& out) const {
  if (kind != Kind::Number) return false;
  double value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

std::string JsonValue::Dump() const {
  std::string out;
  DumpValue(*this, out);
  return out;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error, int maxDepth) {
  Builder builder(maxDepth);
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  if (!ok || builder.error().size()) {
    if (error) *error = builder.error().empty() ? "JSON parse failed" : builder.error();
    return std::nullopt;
  }
  return builder.TakeRoot();
}

}  // namespace engine
