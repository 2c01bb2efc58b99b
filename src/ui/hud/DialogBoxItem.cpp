/*
 * Types a line of dialog step by step. BeginSetTextDec works out in advance how many bytes are
 * visible after each step and sets begin; Update walks through that table, and StopPrintText jumps
 * to the whole line.
 */
#include "ui/hud/DialogBoxItem.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/scene/Object.hpp"
#include "engine/ui/Text.hpp"
#include "framework/Language/LanguageMgr.hpp"
#include "ui/rooms/kit/PanelKit.hpp"

namespace Tovik {

namespace {

// The UTF-8 length of the sequence a lead byte starts; a stray byte counts alone.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // Lead values of 0xF8 and above also land here and count as one byte.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Characters of 1, 2 and 4 bytes give {1, 3, 3, 7}: the third step repeats 3.
std::vector<size_t> UnitPrefixes(const std::string& text) {
  std::vector<size_t> out;
  size_t at = 0;
  while (at < text.size()) {
    // The limit keeps a sequence cut off at the end of the text from reaching past it.
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
    // Four bytes: a pair of UTF-16 units; the first shows nothing new.
    if (n == 4) out.push_back(at);
    at += n;
    out.push_back(at);
  }
  return out;
}

}  // namespace

void DialogBoxItem::Awake() {
  LanguageMgr::SetTranstion(girlName_text.Resolve(), 40, 1);
  LanguageMgr::SetTranstion(otherRoleName_text.Resolve(), 40, 1);
}

void DialogBoxItem::BeginSetTextDec(const std::string& dec, int roleId, int) {
  kit::SetShown(arrow, false);
  kit::SetText(GuideDec_Text.Resolve(), "");
  descText = dec;
  shownBytes_ = UnitPrefixes(dec);
  i = 0;
  nowTime = 0;
  begin = true;
  kit::SetShown(GirlRole_obj, roleId == 1);
  kit::SetShown(otherRole_obj, roleId != 1);
}

bool DialogBoxItem::StopPrintText() {
  if (!begin) return true;
  kit::SetText(GuideDec_Text.Resolve(), descText);
  begin = false;
  return false;
}

void DialogBoxItem::Update() {
  if (!begin) return;
  nowTime += engine::Time::deltaTime();
  if (!(nowTime > kUnitSeconds)) return;
  // Time beyond the step is dropped, not carried over.
  nowTime = 0;
  const int length = static_cast<int>(shownBytes_.size());
  if (i < length) kit::SetText(GuideDec_Text.Resolve(), descText.substr(0, shownBytes_[static_cast<size_t>(i)]));
  // True on the last unit: with 5 units, when i is 4.
  if (length == i + 1) {
    begin = false;
    kit::SetShown(arrow, true);
  }
  ++i;
}

ENGINE_COMPONENT_DEFINE(DialogBoxItem, engine::Component, "Tovik")

}  // namespace Tovik
