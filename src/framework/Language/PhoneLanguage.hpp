#pragma once

#include <cstdint>
#include <string>

namespace Tovik {

// The device's language, as the phone bridge reports it.
enum class PhoneLanguage : int32_t {
  Unkow = 0,
  English = 1,
  ChineseTraditional = 2,
  Japanese = 3,
  Korean = 4,
  German = 5,
  French = 6,
  Russian = 7,
  Spanish = 8,
  Portuguese = 9,
  Italian = 10,
  Thai = 11,
  India = 12,
  Indonesian = 13,
  Malaysia = 14,
  Vietnamese = 15,
  Dutch = 16,
  Polish = 17,
  Turkish = 18,
  Arabic = 19,
  ChineseSimplified = 20,
};

// The value's name; the number as text for a value outside the enumeration.
std::string PhoneLanguageName(PhoneLanguage value);

}  // namespace Tovik
