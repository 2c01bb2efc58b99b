/*
 * Implements an arbitrary-precision integer on one GMP value: decimal text in and out, narrowing
 * to machine numbers, division, 32-bit word export and import, and hashing. Parse and FromWords
 * each build a local GMP value and move it into the result only once the input has passed. The
 * narrowing calls test the range before they convert. Division checks the divisor first, so a
 * throw leaves the left operand as it was.
 */
#include "engine/base/BigInteger.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

std::optional<BigInteger> BigInteger::Parse(std::string_view decimal) {
  std::string_view digits = decimal;
  bool negative = false;
  if (!digits.empty() && digits.front() == '-') {
    negative = true;
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  // GMP alone would accept spaces, so the text is checked above first.
  mpz_class value;
  // The explicit base 10 matters: base 0 would read a leading zero as octal, while here "010" is
  // ten.
  if (value.set_str(std::string(digits), 10) != 0) return std::nullopt;
  if (negative) value = -value;
  return BigInteger(std::move(value));
}

std::string BigInteger::ToString() const { return value_.get_str(10); }

bool BigInteger::FitsInt32() const {
  return cmp(value_, static_cast<long>(std::numeric_limits<int32_t>::min())) >= 0 &&
         cmp(value_, static_cast<long>(std::numeric_limits<int32_t>::max())) <= 0;
}

// GMP tests against long, which the header's static_assert pins to 64 bits.
bool BigInteger::FitsInt64() const { return value_.fits_slong_p(); }

int32_t BigInteger::ToInt32Saturating() const {
  if (FitsInt32()) return static_cast<int32_t>(value_.get_si());
  // Zero fits, so the sign alone tells which end was passed.
  return Sign() > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

int64_t BigInteger::ToInt64Saturating() const {
  if (FitsInt64()) return value_.get_si();
  return Sign() > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

double BigInteger::ToDouble() const {
  // mpz_get_d truncates; round to nearest instead, ties to even.
  size_t bits = mpz_sizeinbase(value_.get_mpz_t(), 2);
  // A double holds 53 significant bits exactly, so truncation loses nothing here.
  if (Sign() == 0 || bits <= 53) return value_.get_d();
  mpz_class magnitude = abs(value_);
  // Keeps the top 53 bits and rounds on the rest. 2^53 + 1 has 54 bits: drop is 1, rest equals
  // half and top is even, so it gives 2^53. 2^53 + 3 also ties, but its top is odd and goes up,
  // giving 2^53 + 4.
  mp_bitcnt_t drop = static_cast<mp_bitcnt_t>(bits - 53);
  mpz_class top;
  mpz_tdiv_q_2exp(top.get_mpz_t(), magnitude.get_mpz_t(), drop);
  mpz_class rest;
  mpz_tdiv_r_2exp(rest.get_mpz_t(), magnitude.get_mpz_t(), drop);
  mpz_class half;
  mpz_setbit(half.get_mpz_t(), drop - 1);
  int c = cmp(rest, half);
  if (c > 0 || (c == 0 && mpz_odd_p(top.get_mpz_t()))) top += 1;
  // The cut at 2000 bits keeps drop small enough for ldexp's int exponent; shorter values that are
  // still too large become infinity inside ldexp.
  double result =
      bits > 2000 ? std::numeric_limits<double>::infinity() : std::ldexp(top.get_d(), static_cast<int>(drop));
  return Sign() < 0 ? -result : result;
}

BigInteger& BigInteger::operator/=(const BigInteger& other) {
  if (other.Sign() == 0) throw std::domain_error("BigInteger division by zero");
  // GMP lets the result share storage with an operand, so x /= x works too.
  mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger& BigInteger::operator%=(const BigInteger& other) {
  if (other.Sign() == 0) throw std::domain_error("BigInteger division by zero");
  mpz_tdiv_r(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
  return *this;
}

BigInteger::Words BigInteger::ToWords() const {
  Words words;
  words.sign = Sign();
  if (words.sign == 0) return words;
  // Bits rounded up to whole words: 33 bits give (33 + 31) / 32 = 2.
  size_t count = (mpz_sizeinbase(value_.get_mpz_t(), 2) + 31) / 32;
  words.magnitude.resize(count);
  size_t written = 0;
  // Order -1: least significant word first; endian 0: native words. The sign is ignored.
  mpz_export(words.magnitude.data(), &written, -1, sizeof(uint32_t), 0, 0, value_.get_mpz_t());
  words.magnitude.resize(written);
  return words;
}

BigInteger BigInteger::FromWords(int sign, std::span<const uint32_t> magnitude) {
  mpz_class value;
  // The import yields a non-negative value; the sign is applied below.
  if (!magnitude.empty()) mpz_import(value.get_mpz_t(), magnitude.size(), -1, sizeof(uint32_t), 0, 0, magnitude.data());
  if (sign == 0) {
    if (value != 0) throw std::invalid_argument("BigInteger words: sign 0 with a non-zero magnitude");
    return BigInteger();
  }
  if (sign < 0) value = -value;
  return BigInteger(std::move(value));
}

}  // namespace engine

size_t std::hash<engine::BigInteger>::operator()(const engine::BigInteger& value) const noexcept {
  const mpz_srcptr z = value.mpz().get_mpz_t();
  // The seed is 0, 1 or 2 for negative, zero and positive, so 5 and -5, whose limbs match, start
  // from different seeds.
  size_t h = static_cast<size_t>(value.Sign()) + 1;
  size_t limbs = mpz_size(z);
  for (size_t i = 0; i < limbs; ++i) {
    h ^= std::hash<mp_limb_t>{}(mpz_getlimbn(z, static_cast<mp_size_t>(i))) + 0x9e3779b97f4a7c15ULL + (h << 6) +
         (h >> 2);
  }
  return h;
}
