#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace Tovik {

// A text widget set from a localised-text reference, remembered so that
// SwitchTextLanguage can set it again.
struct TextParm {
  engine::Ref<engine::Text> text;
  int32_t index1 = 0;  // language table
  int32_t index2 = 0;  // row, counted from 1
};

// Localised texts on text widgets. Main thread only.
class TextExtension {
 public:
  // Sets the widget to LanguageMgr.GetTranstion(table, row) with no format
  // arguments and remembers it. A widget keeps one entry, holding its latest
  // reference.
  static engine::Text* SetText(engine::Text* _text, int32_t _index1, int32_t _index2);
  // Sets every remembered widget again, in the order they were first set;
  // widgets that are gone are dropped.
  static void SwitchTextLanguage();

  // Entries of widgets that are gone are dropped before each use.
  static const std::vector<TextParm>& AllTexts();
  static void ClearAllTexts() { allTextList.clear(); }

 private:
  static void Purge();

  static std::vector<TextParm> allTextList;
};

}  // namespace Tovik
