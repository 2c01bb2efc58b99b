#pragma once

#include <cstdint>
#include <string>

// Invariant number text as the game shows it. Floats are first reduced to
// their 7-significant-digit decimal form (what single precision reliably
// holds), and every format rounds that form, never the binary value: so
// 1.005f prints as "1.01" in "F2", as a player would expect.
namespace engine::numtext {

// Default float text: up to 7 significant digits, no trailing zeros;
// scientific ("1E+07", "1.5E-05") when the decimal exponent is >= 7 or < -4.
// Also "NaN", "Infinity", "-Infinity"; -0.0f gives "-0".
std::string G7(float value);

// Fixed decimals, a half rounding away from zero. A negative value that
// rounds to zero prints without its sign ("0.00"), as the game's text did.
std::string F2(float value);
std::string F1(float value);                   // the "0.0" format
std::string F0(float value);                   // the "0" format
std::string Fixed(float value, int decimals);  // decimals clamped to 0..99

// At least two digits, sign first: 5 -> "05", -5 -> "-05".
std::string D2(int32_t value);

// The 7-digit form rounded to `decimals` places with a half going to the
// even neighbour, back as the nearest float (0.135f -> 0.14f, 0.125f -> 0.12f).
float RoundDecimalHalfEven(float value, int decimals);
// RoundDecimalHalfEven(value, 2) in the default float text.
std::string ConvertTwoDecimal(float value);

}  // namespace engine::numtext
