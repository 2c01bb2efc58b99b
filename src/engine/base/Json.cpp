/*
 * Turns JSON text into JsonValue trees, hands out the elements of a top-level array one by one,
 * and writes trees back as compact text. ParseJson feeds nlohmann's SAX events into Builder.
 * ParseJsonItems first tries FastReader and, when that gives up, starts over with a Builder in
 * items mode. Both routes have to yield equal values for the same text, so a change to one usually
 * needs its match in the other. Numbers are kept as text, and the Get methods convert them on
 * request.
 */
#include "engine/base/Json.hpp"

#include "engine/base/Utf8.hpp"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Builds a JsonValue tree from nlohmann's SAX events, keeping number text.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}
  // Items mode: the elements of a top-level array go to each instead of into it.
  Builder(int maxDepth, JsonItemFn each, void* context) : maxDepth_(maxDepth), each_(each), context_(context) {}

  bool null() override { return Put(JsonValue{}); }
  bool boolean(bool val) override {
    JsonValue v;
    v.kind = JsonValue::Kind::Bool;
    v.boolean = val;
    return Put(std::move(v));
  }
  // Integers arrive already converted, so they are printed back. One beyond the 64-bit ranges,
  // such as 12345678901234567890123, comes through number_float instead, where s is the literal as
  // written and no digit is lost.
  bool number_integer(number_integer_t val) override { return PutNumber(std::to_string(val)); }
  bool number_unsigned(number_unsigned_t val) override { return PutNumber(std::to_string(val)); }
  bool number_float(number_float_t, const string_t& s) override { return PutNumber(s); }
  bool string(string_t& val) override {
    JsonValue v;
    v.kind = JsonValue::Kind::String;
    v.text = std::move(val);
    return Put(std::move(v));
  }
  // JSON text has no binary values; false would stop the parse.
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::Object); }
  // The key comes before its value, so it waits in pendingKey_ until Put or Open attaches it. Open
  // moves it out before the keys of a nested object arrive.
  bool key(string_t& val) override {
    pendingKey_ = std::move(val);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::Array); }
  bool end_array() override { return Close(); }
  // False makes sax_parse fail too. A number too large for a double is also reported here, not
  // just bad syntax.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    error_ = "JSON error at byte " + std::to_string(position) + ": " + ex.what();
    return false;
  }

  // Call once, after the parse: a moved-from optional still claims to hold a value.
  std::optional<JsonValue> TakeRoot() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  bool PutNumber(std::string text) {
    JsonValue v;
    v.kind = JsonValue::Kind::Number;
    v.text = std::move(text);
    return Put(std::move(v));
  }

  // Stores a finished scalar: as the whole document when no container is open, else at the end of
  // the innermost one.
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
    HandOver();
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    // Counts the containers already open, so with maxDepth 2 the text [[1]] passes and [[[1]]] is
    // refused at its third bracket. Scalars are not counted.
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      error_ = "JSON nesting deeper than " + std::to_string(maxDepth_);
      return false;
    }
    JsonValue v;
    v.kind = kind;
    // The container goes into its parent while still empty and is filled in place through this
    // pointer, so nothing has to be moved when it closes.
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
    // Pop before handing over: HandOver recognises a finished element by the top-level array being
    // the only one left open. When that array itself closes, the stack is empty and nothing is
    // handed out.
    stack_.pop_back();
    HandOver();
    return true;
  }

  // In items mode, a finished element of the top-level array leaves it for each.
  void HandOver() {
    // For {"a":[1]} the stack also has size 1 once the inner array closes, but the root is an
    // object, so it stays whole.
    if (!each_ || stack_.size() != 1 || !root_ || !root_->IsArray() || root_->items.empty()) return;
    // After a refusal the elements are still parsed and dropped, so a fault later in the text is
    // still found.
    if (handing_ && !each_(context_, handed_, root_->items.back())) handing_ = false;
    ++handed_;
    // Keeps at most one element in memory. No pointer in stack_ refers to it, because it has
    // already closed.
    root_->items.clear();
  }

  int maxDepth_;
  std::optional<JsonValue> root_;
  // Pointers stay valid: a container is only appended to while it is the top
  // of the stack, and its parent is not touched until it closes.
  std::vector<JsonValue*> stack_;
  std::string pendingKey_;
  std::string error_;
  // Null when a whole tree is built; HandOver then does nothing.
  JsonItemFn each_ = nullptr;
  void* context_ = nullptr;
  size_t handed_ = 0;
  bool handing_ = true;
};

// The common documents (config tables) read without the general parser: a
// strict recursive reader that writes into values it reuses. It knows only
// well-formed JSON; anything it is unsure of (every fault, a byte-order mark,
// numbers that might overflow, the depth limit) makes it give up, and the
// general parser reads the text again from the start for the exact answer.
class FastReader {
 public:
  // Keeps raw pointers into text, which must outlive the reader.
  FastReader(std::string_view text, int maxDepth)
      : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

  // False: not sure, read it again with the general parser.
  bool ReadItems(JsonItemFn each, void* context) {
    SkipSpace();
    if (p_ == end_ || *p_ != '[') return false;  // other top levels are built by the general parser
    ++p_;
    // One value serves every element, so its strings and vectors keep their capacity. The callback
    // may move texts out, since Become clears the text before it is written again.
    JsonValue item;
    size_t index = 0;
    bool handing = true;
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
    } else {
      for (;;) {
        // The top-level array is depth 1, so a container directly inside it is depth 2.
        if (!Value(item, 2)) return false;
        // Elements are handed out before the rest is known to be well formed. For [1,2,x] the
        // callback gets 1 and 2, the reader gives up at x, and the Builder hands out 1 and 2 again
        // from index 0 before it reports the error.
        if (handing && !each(context, index, item)) handing = false;
        ++index;
        SkipSpace();
        if (p_ == end_) return false;
        if (*p_ == ']') {
          ++p_;
          break;
        }
        if (*p_ != ',') return false;
        ++p_;
      }
    }
    SkipSpace();
    // Text after the closing bracket counts as a failure, as it does in the strict general parser.
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Compares the remaining length first, so it never reads past the end. Extra letters, as in
  // nullx, are caught by the caller, which then finds neither a comma nor a closing bracket.
  bool Word(std::string_view w) {
    if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
    p_ += w.size();
    return true;
  }

  // Makes a reused value look fresh apart from its children. These survive when the kind stays
  // Array or Object, so that their storage can be overwritten; Array and Object must therefore
  // trim the surplus. For other kinds they are cleared, or a string could carry the items of an
  // earlier array.
  static void Become(JsonValue& v, JsonValue::Kind kind) {
    if (v.kind == JsonValue::Kind::Array && kind != JsonValue::Kind::Array) v.items.clear();
    if (v.kind == JsonValue::Kind::Object && kind != JsonValue::Kind::Object) v.members.clear();
    v.kind = kind;
    v.boolean = false;
    v.text.clear();
  }

  // depth: containers open once this value is one (the top-level array is 1).
  bool Value(JsonValue& v, int depth) {
    SkipSpace();
    if (p_ == end_) return false;
    switch (*p_) {
      case 'n':
        // The kind is set before the word is checked. That does no harm, as a mismatch abandons
        // the whole read and the half-made value is not handed out.
        Become(v, JsonValue::Kind::Null);
        return Word("null");
      case 't':
        Become(v, JsonValue::Kind::Bool);
        v.boolean = true;
        return Word("true");
      case 'f':
        Become(v, JsonValue::Kind::Bool);
        return Word("false");
      case '"':
        Become(v, JsonValue::Kind::String);
        return String(v.text);
      case '[':
        return Array(v, depth);
      case '{':
        return Object(v, depth);
      default:
        // Whatever else comes is tried as a number. The ] in [1,] lands here as well and is
        // refused for having no digit.
        Become(v, JsonValue::Kind::Number);
        return Number(v.text);
    }
  }

  bool Array(JsonValue& v, int depth) {
    // The depth already includes this container, so this refuses at the same bracket as the test
    // in Builder::Open, which runs before the container is counted.
    if (depth > maxDepth_) return false;
    Become(v, JsonValue::Kind::Array);
    ++p_;
    size_t n = 0;
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      v.items.clear();
      return true;
    }
    for (;;) {
      // Overwrites the elements left from the last use and adds one only when they run out.
      // Reading [4] into a value that held [1,2,3] reuses the first slot, and the resize below
      // drops the other two.
      if (n == v.items.size()) v.items.emplace_back();
      if (!Value(v.items[n], depth + 1)) return false;
      ++n;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') break;
      if (*p_ != ',') return false;
      ++p_;
    }
    ++p_;
    v.items.resize(n);
    return true;
  }

  bool Object(JsonValue& v, int depth) {
    if (depth > maxDepth_) return false;
    Become(v, JsonValue::Kind::Object);
    ++p_;
    size_t n = 0;
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      v.members.clear();
      return true;
    }
    for (;;) {
      SkipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      if (n == v.members.size()) v.members.emplace_back();
      JsonMember& m = v.members[n];
      // String appends, so the old key has to go first. Repeated keys are kept as separate
      // members, just as Builder keeps them.
      m.first.clear();
      if (!String(m.first)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      if (!Value(m.second, depth + 1)) return false;
      ++n;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') break;
      if (*p_ != ',') return false;
      ++p_;
    }
    ++p_;
    v.members.resize(n);
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Reads four hex digits, highest first: 00e9 gives 0xE9. On failure p_ stays where it was.
  bool Hex4(uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(p_[i]);
      if (h < 0) return false;
      out = (out << 4) | static_cast<uint32_t>(h);
    }
    p_ += 4;
    return true;
  }

  // The length of the well-formed UTF-8 sequence at p_ (lead byte 0x80 or more), or 0.
  size_t Utf8Sequence() const {
    const auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const ptrdiff_t left = end_ - p_;
    const unsigned char c = b(0);
    // Checks the bound before reading the byte. The default range is that of any continuation
    // byte; some lead bytes narrow it for the second one.
    const auto tail = [&](ptrdiff_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
      return i < left && b(i) >= lo && b(i) <= hi;
    };
    // The narrowed ranges keep out what UTF-8 forbids: C0, C1, E0 below A0 and F0 below 90 would
    // be overlong forms, ED above 9F would encode surrogates, and F4 above 8F would pass U+10FFFF.
    // So E2 82 AC gives 3, while ED A0 80 gives 0.
    if (c >= 0xC2 && c <= 0xDF) return tail(1) ? 2 : 0;
    if (c == 0xE0) return tail(1, 0xA0) && tail(2) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return tail(1) && tail(2) ? 3 : 0;
    if (c == 0xED) return tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    if (c == 0xF0) return tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return tail(1) && tail(2) && tail(3) ? 4 : 0;
    if (c == 0xF4) return tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    return 0;
  }

  bool String(std::string& out) {
    ++p_;  // the opening quote
    for (;;) {
      // Plain ASCII is copied in one block up to the next byte that needs a decision. The text
      // ab\ncd is appended as ab, a newline, then cd.
      const char* run = p_;
      while (p_ != end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      out.append(run, static_cast<size_t>(p_ - run));
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      // JSON does not allow raw control characters in a string; they have to be escaped.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const size_t n = Utf8Sequence();
        if (n == 0) return false;
        out.append(p_, n);
        p_ += n;
        continue;
      }
      // An escape.
      if (end_ - p_ < 2) return false;
      const char e = p_[1];
      // Steps over the backslash and the letter, so that for u the four digits start at p_.
      p_ += 2;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          out += e;
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate is valid only right after a high one, so one met here is refused.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, static_cast<char32_t>(cp));
          break;
        }
        default:
          return false;
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // The literal as the general parser reports it: integers in the 64-bit
  // ranges as printed back ("-0" is "0"), anything else as written.
  bool Number(std::string& out) {
    const char* start = p_;
    if (p_ != end_ && *p_ == '-') ++p_;
    if (p_ == end_ || !Digit(*p_)) return false;
    // A leading zero stands alone. In 012 the literal ends after the 0, and the caller refuses the
    // 1 that follows.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    // Includes a minus sign, which only makes the limit of 300 below stricter. A double reaches
    // about 1.8e308, so without an exponent so short an integer part cannot overflow.
    const size_t intDigits = static_cast<size_t>(p_ - start);
    bool fraction = false;
    bool exponent = false;
    if (p_ != end_ && *p_ == '.') {
      fraction = true;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      exponent = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    // What could overflow a double (and be refused) or underflow is left to the general parser.
    if (intDigits > 300) return false;
    const std::string_view literal(start, static_cast<size_t>(p_ - start));
    // With an exponent the length says nothing about the size, so the value is computed, but just
    // for this test. 2e3 passes and stays 2e3; 1e400 is left to the general parser, which refuses
    // it with its message.
    if (exponent) {
      double value = 0;
      auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
      if (ec != std::errc{} || ptr != literal.data() + literal.size() || !std::isfinite(value)) return false;
    }
    if (!fraction && !exponent && literal == "-0")
      out = "0";
    else
      out.assign(literal);
    return true;
  }

  const char* p_;
  const char* end_;
  int maxDepth_;
};

// Lets nlohmann add the quotes and escapes. Invalid UTF-8 is replaced rather than thrown on, and
// other non-ASCII text is written as it is.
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
      // Written unchecked, so a Number built by hand must hold a valid JSON literal.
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

// The whole text must be consumed and the value must fit T: 3000000000 fails for int32_t and
// passes for int64_t. The local value keeps out untouched on failure.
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

// Judges the spelling, not the size or value: 12345678901234567890123 passes here and is refused
// later by GetInt64, while 1e3 fails although it is whole.
bool JsonValue::IsIntegerLiteral() const {
  return kind == Kind::Number && text.find_first_of(".eE") == std::string::npos;
}

// Searches backwards, so {"a":1,"a":2} gives 2 for a. The pointer leads into members and is good
// only until they change.
const JsonValue* JsonValue::Find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (it->first == key) return &it->second;
  return nullptr;
}

bool JsonValue::GetInt32(int32_t& out) const { return IsIntegerLiteral() && ParseIntegerText(text, out); }
bool JsonValue::GetInt64(int64_t& out) const { return IsIntegerLiteral() && ParseIntegerText(text, out); }

// Reads the text straight into a float, so it is rounded once and not first to double. A literal
// such as 1e39 is refused here though GetDouble takes it.
bool JsonValue::GetFloat(float& out) const {
  if (kind != Kind::Number) return false;
  float value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts inf and nan, which a Number built by hand could contain; isfinite
  // turns them away.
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
  // The last argument makes the parse strict: anything but white space after the document is an
  // error.
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  if (!ok || builder.error().size()) {
    if (error) *error = builder.error().empty() ? "JSON parse failed" : builder.error();
    return std::nullopt;
  }
  return builder.TakeRoot();
}

bool ParseJsonItems(std::string_view text, JsonItemFn each, void* context, std::optional<JsonValue>& other,
                    std::string* error, int maxDepth) {
  // Cleared on entry, so after success an empty other means that the top level was an array.
  other.reset();
  // FastReader does not test the top-level array itself against the limit. With maxDepth 0 the
  // Builder has to refuse it.
  if (maxDepth >= 1 && FastReader(text, maxDepth).ReadItems(each, context)) return true;
  Builder builder(maxDepth, each, context);
  bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true);
  if (!ok || builder.error().size()) {
    if (error) *error = builder.error().empty() ? "JSON parse failed" : builder.error();
    return false;
  }
  std::optional<JsonValue> root = builder.TakeRoot();
  // An array root has already given its elements to each, so the empty shell is dropped.
  if (root && !root->IsArray()) other = std::move(root);
  return true;
}

}  // namespace engine
