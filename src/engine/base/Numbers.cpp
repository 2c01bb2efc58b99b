/*
 * Parses whole strings into integers or floats through two templates, the public functions only
 * choosing the type. Each parse fills a local value and assigns the caller's output last, which is
 * what keeps it untouched on failure. Float text must first pass a grammar check, because
 * from_chars alone would also take "inf" and "nan".
 */
#include "engine/base/Numbers.hpp"

#include <charconv>
#include <system_error>

namespace engine::num {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
  if (text.empty()) return false;
  // from_chars already refuses '+' and spaces; it takes a lone "-" as failure.
  Int value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // from_chars reports success on a valid prefix: "12a" yields 12 with ptr at the 'a', so only the
  // end test rejects it.
  if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

// -?digits*[.digits*]([eE][+-]?digits+)? with at least one mantissa digit.
bool IsDecimalFloatText(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && text[i] == '-') ++i;
  size_t mantissaDigits = 0;
  while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  // Digits on either side of the point count, so "3." and ".5" pass while "-" and "." fail.
  if (mantissaDigits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

template <class F>
bool ParseFloating(std::string_view text, F& out) {
  if (!IsDecimalFloatText(text)) return false;
  F value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // "1e999" fits the grammar but fails here with a range error.
  if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool TryParseInt(std::string_view text, int32_t& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

}  // namespace engine::num
