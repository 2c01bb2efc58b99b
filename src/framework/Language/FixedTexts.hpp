#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovik {

// A localised text the code names by constants: its table and its row (from 1).
struct FixedText {
  int32_t table = 0;
  int32_t row = 0;
};

// Every (table, row) pair that code passes to the localisation as constants,
// declared once beside that code, so a content test checks each one against
// every shipped language file.
class FixedTexts {
 public:
  // For a static initialiser: const bool kDeclared = FixedTexts::Declare(...).
  static bool Declare(std::string_view owner, std::vector<FixedText> texts);
  struct Entry {
    std::string owner;
    FixedText text;
  };
  static std::vector<Entry> All();
};

}  // namespace Tovik
