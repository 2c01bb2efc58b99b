#pragma once

#include <gmpxx.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Arbitrary-precision integer (gold amounts grow without bound). Division
// truncates toward zero and the remainder takes the dividend's sign;
// dividing by zero throws std::domain_error.
class BigInteger {
 public:
  struct Words {
    int sign = 0;                     // -1, 0 or 1
    std::vector<uint32_t> magnitude;  // little-endian 32-bit words, no trailing zero words
  };

  BigInteger() = default;
  BigInteger(int32_t value) : value_(static_cast<long>(value)) {}
  BigInteger(int64_t value) : value_(static_cast<long>(value)) {}
  BigInteger(uint32_t value) : value_(static_cast<unsigned long>(value)) {}
  BigInteger(uint64_t value) : value_(static_cast<unsigned long>(value)) {}
  explicit BigInteger(mpz_class value) : value_(std::move(value)) {}

  // Optional '-', then one or more digits; nothing else ("+1", " 1", "" fail). "-0" is 0.
  static std::optional<BigInteger> Parse(std::string_view decimal);
  std::string ToString() const;

  int Sign() const { return sgn(value_); }
  bool IsZero() const { return Sign() == 0; }
  bool FitsInt32() const;
  bool FitsInt64() const;
  int32_t ToInt32Saturating() const;
  int64_t ToInt64Saturating() const;
  // Nearest double (ties to even); beyond the double range gives +-infinity.
  double ToDouble() const;

  Words ToWords() const;
  // A sign of 0 needs an all-zero magnitude; anything else throws std::invalid_argument.
  static BigInteger FromWords(int sign, std::span<const uint32_t> magnitude);

  const mpz_class& mpz() const { return value_; }

  BigInteger operator-() const { return BigInteger(mpz_class(-value_)); }
  BigInteger& operator+=(const BigInteger& other) {
    value_ += other.value_;
    return *this;
  }
  BigInteger& operator-=(const BigInteger& other) {
    value_ -= other.value_;
    return *this;
  }
  BigInteger& operator*=(const BigInteger& other) {
    value_ *= other.value_;
    return *this;
  }
  BigInteger& operator/=(const BigInteger& other);
  BigInteger& operator%=(const BigInteger& other);

  friend BigInteger operator+(BigInteger a, const BigInteger& b) { return a += b; }
  friend BigInteger operator-(BigInteger a, const BigInteger& b) { return a -= b; }
  friend BigInteger operator*(BigInteger a, const BigInteger& b) { return a *= b; }
  friend BigInteger operator/(BigInteger a, const BigInteger& b) { return a /= b; }
  friend BigInteger operator%(BigInteger a, const BigInteger& b) { return a %= b; }

  friend bool operator==(const BigInteger& a, const BigInteger& b) { return cmp(a.value_, b.value_) == 0; }
  friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
    return cmp(a.value_, b.value_) <=> 0;
  }
  friend bool operator==(const BigInteger& a, int64_t b) { return cmp(a.value_, static_cast<long>(b)) == 0; }
  friend std::strong_ordering operator<=>(const BigInteger& a, int64_t b) {
    return cmp(a.value_, static_cast<long>(b)) <=> 0;
  }

 private:
  mpz_class value_;
};

static_assert(sizeof(long) == sizeof(int64_t), "BigInteger passes int64 values to GMP as long");

}  // namespace engine

template <>
struct std::hash<engine::BigInteger> {
  size_t operator()(const engine::BigInteger& value) const noexcept;
};
